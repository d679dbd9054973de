// Components and controls: owner tree, geometry and alignment, inherited
// colour / font / hint, and message delivery.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/extctrls.h"
#include "vcl/qthost.h"

using namespace vcl;

namespace {

// ---- Owner tree ------------------------------------------------------------

struct Probe : TComponent {
    // The log is borrowed, so it has to outlive the probe, whose destructor still writes to it.
    Probe(TComponent* owner, std::vector<std::string>* log, const std::string& name)
        : TComponent(owner), log_(log) {
        set_Name(name);
    }
    // Logs before the base destructor runs. As the owned components go in that later part, an
    // owner's name comes ahead of theirs: "b", then "b.1".
    ~Probe() override { log_->push_back(get_Name()); }
    std::vector<std::string>* log_;
};

// The owner deletes its components from the last added to the first, and each one finishes its own
// subtree before the next is touched. Adding a, b (which owns b.1) and c therefore logs c, b, b.1,
// a.
TEST(ControlsOwner, OwnedComponentsAreDestroyedNewestFirst) {
    std::vector<std::string> log;
    auto* root = new TComponent(nullptr);
    new Probe(root, &log, "a");
    auto* b = new Probe(root, &log, "b");
    new Probe(b, &log, "b.1");  // owned by b: destroyed inside b's destruction
    new Probe(root, &log, "c");
    // Four probes exist, but b.1 is counted by b alone: the list holds direct components, not the
    // whole subtree.
    ASSERT_EQ(root->get_ComponentCount(), 3);
    delete root;
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "b.1", "a"}));
}

TEST(ControlsOwner, ComponentDeletedEarlyLeavesItsOwnersList) {
    std::vector<std::string> log;
    auto* root = new TComponent(nullptr);
    auto* a = new Probe(root, &log, "a");
    auto* b = new Probe(root, &log, "b");
    auto* c = new Probe(root, &log, "c");
    delete b;
    ASSERT_EQ(root->get_ComponentCount(), 2);
    EXPECT_EQ(root->get_Components(0), a);
    // The list closes up after a removal: c moves from index 2 to index 1, so an index kept across
    // a deletion may name another component.
    EXPECT_EQ(root->get_Components(1), c);
    EXPECT_EQ(root->FindComponent("c"), c);
    EXPECT_EQ(root->FindComponent("b"), nullptr);
    delete root;  // b is not destroyed a second time
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a"}));
}

// Owner and parent are separate links. The owner decides who deletes a control, the parent where
// it is shown; deleting a panel must destroy what it owns but only let go of a child that another
// component owns.
TEST(ControlsOwner, WindowedParentDestroysOwnedChildrenAndReleasesOthers) {
    TComponent keeper(nullptr);
    auto* panel = new TPanel(nullptr);
    auto* owned = new TGraphicControl(panel);
    owned->set_Parent(panel);
    auto* foreign = new TPanel(&keeper);  // owned elsewhere, parented here
    foreign->set_Parent(panel);
    // Both children count here, whoever owns them, because this list follows the parent link.
    ASSERT_EQ(panel->get_ControlCount(), 2);
    delete panel;
    // The foreign child survives, without a parent, and its widget too: it
    // shows up in a new parent.
    EXPECT_EQ(foreign->get_Parent(), nullptr);
    // The keeper still holds the foreign panel and deletes it at the end of the test, so no delete
    // is written here.
    EXPECT_EQ(keeper.get_ComponentCount(), 1);
    QWidget host;
    // Declared after the host widget and thus destroyed before it, while the widget it was made
    // for still exists.
    std::unique_ptr<TWinControl> root(HostInWidget(&host));
    foreign->set_Parent(root.get());
    foreign->SetBounds(1, 2, 30, 40);
    const auto widgets = host.findChildren<QWidget*>();
    // The search is recursive, so a single hit means that the hosting root puts no extra widget of
    // its own below the host.
    ASSERT_EQ(widgets.size(), 1);
    EXPECT_EQ(widgets[0]->geometry(), QRect(1, 2, 30, 40));
    // Taking the parent away also takes the widget out of the host's tree; hiding it would leave
    // it in the search below.
    foreign->set_Parent(nullptr);
    EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty());
}

// These controls have no owner, so the test deletes them itself. The list of the parent must
// shrink on both ways out: by the destructor for a, by set_Parent(nullptr) for b.
TEST(ControlsOwner, DestroyedControlLeavesItsParent) {
    TWinControl parent(nullptr);
    auto* a = new TGraphicControl(nullptr);
    auto* b = new TGraphicControl(nullptr);
    a->set_Parent(&parent);
    b->set_Parent(&parent);
    delete a;
    ASSERT_EQ(parent.get_ControlCount(), 1);
    EXPECT_EQ(parent.get_Controls(0), b);
    b->set_Parent(nullptr);
    EXPECT_EQ(parent.get_ControlCount(), 0);
    delete b;
}

// A cycle of parents would make walks up or down the tree endless. The refusal has to come before
// anything is changed, so the outer control still has no parent afterwards.
TEST(ControlsOwner, ControlCannotBecomeItsOwnAncestor) {
    TWinControl outer(nullptr);
    auto* inner = new TWinControl(&outer);
    inner->set_Parent(&outer);
    EXPECT_THROW(outer.set_Parent(inner), Exception);
    EXPECT_EQ(outer.get_Parent(), nullptr);
}

// ---- Resize only on real size changes --------------------------------------

struct Counting : TGraphicControl {
    explicit Counting(TComponent* o) : TGraphicControl(o) {}
    // Counts calls of Resize, not requests for a size: a request that ends at the size already
    // held leaves it alone.
    int resizes = 0;
    std::vector<TRect> seen;  // bounds at each Resize

protected:
    // Records first, then lets the base class do its part. The new bounds are already in place
    // when Resize is called, so what is stored is the result and not the size before.
    void Resize() override {
        ++resizes;
        seen.push_back(get_BoundsRect());
        TGraphicControl::Resize();
    }
};

TEST(ControlsResize, ResizeRunsOnlyWhenTheSizeReallyChanges) {
    Counting c(nullptr);
    // The steps run in order on one control, each starting from the bounds that the one before
    // left; inserting or moving a step changes the figures expected after it.
    struct Step {
        const char* what;
        std::function<void()> act;
        // The running total since the control was made, not the calls of this step. An unchanged
        // number means that the step caused no Resize.
        int resizes;
        // Left, top, right, bottom, with the far edges exclusive: SetBounds(7, 8, 100, 50) reads
        // back as {7, 8, 107, 58}.
        TRect bounds;
    } steps[] = {
        {"width set", [&] { c.set_Width(100); }, 1, {0, 0, 100, 0}},
        {"same width", [&] { c.set_Width(100); }, 1, {0, 0, 100, 0}},
        {"move only", [&] { c.set_Left(5); }, 1, {5, 0, 105, 0}},
        {"height set", [&] { c.set_Height(50); }, 2, {5, 0, 105, 50}},
        {"same bounds", [&] { c.SetBounds(5, 0, 100, 50); }, 2, {5, 0, 105, 50}},
        {"move by SetBounds", [&] { c.SetBounds(7, 8, 100, 50); }, 2, {7, 8, 107, 58}},
        {"negative width is 0", [&] { c.set_Width(-20); }, 3, {7, 8, 7, 58}},
        {"minimum width raises it", [&] { c.get_Constraints()->set_MinWidth(40); }, 4, {7, 8, 47, 58}},
        {"below the minimum", [&] { c.set_Width(10); }, 4, {7, 8, 47, 58}},
        {"maximum height", [&] { c.get_Constraints()->set_MaxHeight(30); }, 5, {7, 8, 47, 38}},
        {"0 is no maximum",
         [&] {
             // Lifting the limit alone resizes nothing, since height 30 is still allowed. The one
             // Resize of this step comes from the 500 that follows: 8 + 500 puts the bottom at
             // 508.
             c.get_Constraints()->set_MaxHeight(0);
             c.set_Height(500);
         },
         6,
         {7, 8, 47, 508}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(c.resizes, s.resizes) << s.what;
        EXPECT_EQ(c.get_BoundsRect(), s.bounds) << s.what;
    }
}

TEST(ControlsResize, ASizeThatCannotBeCarriedOutIsUndoneWhole) {
    // A control whose Resize fails from some width on, as when the memory
    // for its pictures cannot be had.
    struct Failing : Counting {
        using Counting::Counting;

    protected:
        // The base records the bounds before the throw, so the failed attempt is in the list too
        // and the last entry can show whether another layout followed it.
        void Resize() override {
            Counting::Resize();
            // Between the sizes used here: 600 fails, while 300 and the old 100 pass. The old
            // width must pass, because going back to it runs Resize again.
            if (get_Width() >= 500) throw Exception("Not enough memory");
        }
    };
    Failing c(nullptr);
    c.SetBounds(1, 2, 100, 50);
    c.get_Canvas()->get_Brush()->set_Color(clRed);
    // Fills the canvas with a known colour, so that a canvas made anew or cleared during the
    // failed resize would show.
    c.get_Canvas()->FillRect(TRect(0, 0, 100, 50));
    // Only the width is too large, yet position and height must go back as well: the four values
    // count as one change.
    EXPECT_THROW(c.SetBounds(5, 6, 600, 70), Exception);
    // The old bounds, laid out again; the canvas keeps its size and pixels.
    EXPECT_EQ(c.get_BoundsRect(), TRect(1, 2, 101, 52));
    // The failed attempt would have left (5, 6, 605, 76) as the last entry. Finding the old bounds
    // there proves that Resize ran once more after they were restored, so a layout made for the
    // wide size does not stay.
    EXPECT_EQ(c.seen.back(), TRect(1, 2, 101, 52));
    EXPECT_EQ(c.get_Canvas()->get_ClipRect(), TRect(0, 0, 100, 50));
    TBitmap shot;
    shot.SetSize(100, 50);
    BitBlt(shot.get_Canvas(), 0, 0, 100, 50, c.get_Canvas(), 0, 0, SRCCOPY);
    // The last pixel of the last row, at four bytes a pixel: offset 4 * 99 = 396. The far corner
    // is looked at because a canvas that had shrunk or been partly redrawn would lose it first.
    const std::uint8_t* corner = shot.ScanLine(49) + std::ptrdiff_t{4} * 99;  // blue, green, red
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[2], 255);
    // Smaller sizes still go through.
    c.set_Width(300);
    EXPECT_EQ(c.get_Width(), 300);
}

// A class that overrides Resize without calling the base version would silence this event. The
// same width again and a mere move must not raise it, hence one call for three setters.
TEST(ControlsResize, OnResizeIsCalledByTheDefaultResize) {
    TGraphicControl c(nullptr);
    int calls = 0;
    c.set_OnResize([&](TObject* s) {
        ++calls;
        EXPECT_EQ(s, &c);
    });
    c.set_Width(10);
    c.set_Width(10);
    c.set_Top(3);
    EXPECT_EQ(calls, 1);
}

TEST(ControlsResize, AlignedChildResizesOncePerParentSizeChangeAndKeepsItsAlignedSize) {
    TWinControl parent(nullptr);
    parent.SetBounds(0, 0, 200, 100);
    auto* c = new Counting(&parent);
    c->set_Parent(&parent);
    c->set_Align(alClient);
    // The one call is the step from the empty size to 200 x 100 on aligning; setting the parent
    // alone resizes nothing.
    ASSERT_EQ(c->resizes, 1);
    EXPECT_EQ(c->get_BoundsRect(), TRect(0, 0, 200, 100));
    parent.SetBounds(10, 10, 200, 100);  // moved, same size
    EXPECT_EQ(c->resizes, 1);
    parent.set_Width(300);
    EXPECT_EQ(c->resizes, 2);
    EXPECT_EQ(c->get_BoundsRect(), TRect(0, 0, 300, 100));
    // A size asked of an alClient child is overruled by the alignment, and
    // the child is not resized back and forth on the way.
    c->set_Width(50);
    // The count would betray a detour through width 50 and back to 300, which the final bounds
    // alone could not show.
    EXPECT_EQ(c->resizes, 2);
    EXPECT_EQ(c->get_BoundsRect(), TRect(0, 0, 300, 100));
    EXPECT_EQ(c->seen.back(), TRect(0, 0, 300, 100));
}

// ---- Alignment with margins --------------------------------------------------

TGraphicControl* Aligned(TWinControl* parent, TAlign a, int w, int h, bool margins, int l = 3, int t = 3,
                         int r = 3, int b = 3) {
    // The parent owns the control, so the tests need not delete what this returns, and it must not
    // be used after the parent is gone.
    auto* c = new TGraphicControl(parent);
    c->set_Parent(parent);
    // The size is set before the alignment, which keeps one part of it: the height for alTop and
    // alBottom, the width for alLeft and alRight. Set later, it would go through a realignment
    // first.
    c->SetBounds(0, 0, w, h);
    c->get_Margins()->SetBounds(l, t, r, b);
    c->set_AlignWithMargins(margins);
    c->set_Align(a);
    return c;
}

// The kind of alignment decides the order, not the order of creation: right is made before bottom
// and left after client. With margins, top1 uses up 28 rows (5 + 20 + 3) and top2 ends at 44;
// bottom starts at 267 and its margin at 264. The sides get 44 to 264, and client what lies
// between them: 46 + 3 = 49 to 350 - 3 = 347.
TEST(ControlsAlign, StacksTopsThenBottomsThenSidesThenClient) {
    TWinControl parent(nullptr);
    parent.SetBounds(0, 0, 400, 300);
    TGraphicControl* top1 = Aligned(&parent, alTop, 10, 20, true, 5, 5, 5, 3);
    TGraphicControl* top2 = Aligned(&parent, alTop, 10, 13, true, 3, 3, 3, 0);
    TGraphicControl* right = Aligned(&parent, alRight, 50, 10, false);
    TGraphicControl* bottom = Aligned(&parent, alBottom, 10, 30, true);
    TGraphicControl* client = Aligned(&parent, alClient, 10, 10, true, 3, 10, 3, 10);
    TGraphicControl* left = Aligned(&parent, alLeft, 40, 10, true, 2, 0, 4, 0);
    TGraphicControl* loose = Aligned(&parent, alNone, 17, 19, true);
    // Without an alignment the bounds are taken as given, and the margins have no say although
    // they are switched on.
    loose->SetBounds(11, 12, 17, 19);

    struct Case {
        const char* name;
        TGraphicControl* c;
        TRect at400;  // parent 400 x 300
        TRect at500;  // parent 500 x 320
    } cases[] = {
        {"top1", top1, {5, 5, 395, 25}, {5, 5, 495, 25}},
        {"top2", top2, {3, 31, 397, 44}, {3, 31, 497, 44}},
        // alBottom comes before the sides: it spans the whole width.
        {"bottom", bottom, {3, 267, 397, 297}, {3, 287, 497, 317}},
        {"left", left, {2, 44, 42, 264}, {2, 44, 42, 284}},
        {"right keeps its width", right, {350, 44, 400, 264}, {450, 44, 500, 284}},
        {"client takes the rest less margins", client, {49, 54, 347, 254}, {49, 54, 447, 274}},
        {"alNone stays", loose, {11, 12, 28, 31}, {11, 12, 28, 31}},
    };
    for (const Case& k : cases) EXPECT_EQ(k.c->get_BoundsRect(), k.at400) << k.name;
    // One size change of the parent must realign the whole set: right edges move by 100 and bottom
    // edges by 20, while kept widths and heights stay.
    parent.SetBounds(0, 0, 500, 320);
    for (const Case& k : cases) EXPECT_EQ(k.c->get_BoundsRect(), k.at500) << k.name;
}

TEST(ControlsAlign, MarginsCountOnlyWithAlignWithMargins) {
    TWinControl parent(nullptr);
    parent.SetBounds(0, 0, 100, 80);
    TGraphicControl* c = Aligned(&parent, alClient, 1, 1, false, 7, 8, 9, 10);
    EXPECT_EQ(c->get_BoundsRect(), TRect(0, 0, 100, 80));
    c->set_AlignWithMargins(true);
    // The right and bottom margins are taken from the far edges: 100 - 9 = 91 and 80 - 10 = 70.
    EXPECT_EQ(c->get_BoundsRect(), TRect(7, 8, 91, 70));
    c->get_Margins()->set_Left(1);  // a margin change realigns
    EXPECT_EQ(c->get_BoundsRect(), TRect(1, 8, 91, 70));
}

TEST(ControlsAlign, ConstraintsHoldAlignedSizes) {
    TWinControl parent(nullptr);
    parent.SetBounds(0, 0, 400, 300);
    TGraphicControl* c = Aligned(&parent, alClient, 1, 1, false);
    c->get_Constraints()->set_MaxWidth(150);
    c->get_Constraints()->set_MinHeight(350);
    EXPECT_EQ(c->get_Width(), 150);
    // The limits win over the alignment: the parent is only 300 high, so the child reaches 50
    // pixels past its lower edge.
    EXPECT_EQ(c->get_Height(), 350);
    c->get_Constraints()->set_MaxWidth(0);  // no maximum again
    EXPECT_EQ(c->get_Width(), 400);
}

TEST(ControlsAlign, VisibilityAndAlignChangesRealignSiblings) {
    TWinControl parent(nullptr);
    parent.SetBounds(0, 0, 200, 100);
    TGraphicControl* top = Aligned(&parent, alTop, 10, 30, false);
    TGraphicControl* client = Aligned(&parent, alClient, 10, 10, false);
    EXPECT_EQ(client->get_BoundsRect(), TRect(0, 30, 200, 100));
    // A hidden control gives up its strip but keeps its height, so showing it again brings back
    // the same layout.
    top->set_Visible(false);
    EXPECT_EQ(client->get_BoundsRect(), TRect(0, 0, 200, 100));
    top->set_Visible(true);
    EXPECT_EQ(client->get_BoundsRect(), TRect(0, 30, 200, 100));
    top->set_Height(50);  // the kept dimension of an alTop child
    EXPECT_EQ(top->get_BoundsRect(), TRect(0, 0, 200, 50));
    EXPECT_EQ(client->get_BoundsRect(), TRect(0, 50, 200, 100));
    // The control stays in the parent and keeps its bounds, but no longer reserves room, so it now
    // overlaps the client.
    top->set_Align(alNone);
    EXPECT_EQ(client->get_BoundsRect(), TRect(0, 0, 200, 100));
    delete client;
    EXPECT_EQ(parent.get_ControlCount(), 1);
}

TEST(ControlsAlign, PanelAlignsInsideItsBevels) {
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 100, 60);
    TGraphicControl* c = Aligned(&panel, alClient, 1, 1, false);
    EXPECT_EQ(panel.get_ClientRect(), TRect(1, 1, 99, 59));  // default: raised, 1 pixel
    EXPECT_EQ(c->get_BoundsRect(), TRect(1, 1, 99, 59));
    // Each bevel that is not bvNone takes one pixel from every side: the outer one alone leaves 1
    // to 99, both together 2 to 98.
    panel.set_BevelInner(bvLowered);
    EXPECT_EQ(c->get_BoundsRect(), TRect(2, 2, 98, 58));
    panel.set_BevelOuter(bvNone);
    panel.set_BevelInner(bvNone);
    EXPECT_EQ(c->get_BoundsRect(), TRect(0, 0, 100, 60));
}

TEST(ControlsAlign, ParentOfTheDemonstrationWindowShape) {
    // A 623 x 605 window with a 204-wide right column and a client panel
    // kept 3/100/3/100 from it.
    TWinControl window(nullptr);
    window.SetBounds(0, 0, 623, 605);
    auto* panel1 = new TPanel(&window);
    panel1->set_Parent(&window);
    panel1->set_AlignWithMargins(true);
    panel1->get_Margins()->SetBounds(3, 100, 3, 100);
    panel1->set_Align(alClient);
    auto* panel2 = new TPanel(&window);
    panel2->set_Parent(&window);
    // The width must be set before the alignment to the right, which keeps it: 623 - 204 = 419 is
    // the left edge. The client panel, aligned earlier, then shrinks to 419 - 3 = 416.
    panel2->set_Width(204);
    panel2->set_Align(alRight);
    EXPECT_EQ(panel2->get_BoundsRect(), TRect(419, 0, 623, 605));
    EXPECT_EQ(panel1->get_BoundsRect(), TRect(3, 100, 416, 505));
}

// ---- Parent, ParentColor, ParentFont, ParentShowHint ---------------------------

TEST(ControlsParent, ParentColorFollowsTheParentUntilColorIsSet) {
    TWinControl root(nullptr);
    root.set_Color(clRed);
    auto* mid = new TWinControl(&root);
    mid->set_ParentColor(true);
    auto* leaf = new TGraphicControl(&root);
    leaf->set_ParentColor(true);
    EXPECT_EQ(leaf->get_Color(), clBtnFace);  // no parent yet
    // The leaf joins a branch that is not yet attached. When the middle control gets its parent,
    // the colour has to travel on through it to the leaf.
    leaf->set_Parent(mid);
    mid->set_Parent(&root);
    EXPECT_EQ(mid->get_Color(), clRed);
    EXPECT_EQ(leaf->get_Color(), clRed);
    root.set_Color(clBlue);
    EXPECT_EQ(leaf->get_Color(), clBlue);
    leaf->set_Color(clLime);
    // Setting a colour of one's own cuts the link; later changes above pass the control by until
    // ParentColor is set again, which fetches the current colour at once.
    EXPECT_FALSE(leaf->get_ParentColor());
    root.set_Color(clYellow);
    EXPECT_EQ(mid->get_Color(), clYellow);
    EXPECT_EQ(leaf->get_Color(), clLime);
    leaf->set_ParentColor(true);
    EXPECT_EQ(leaf->get_Color(), clYellow);
}

TEST(ControlsParent, ParentFontFollowsTheParentUntilTheFontIsChanged) {
    TWinControl root(nullptr);
    auto* leaf = new TGraphicControl(&root);
    leaf->set_Parent(&root);
    root.get_Font()->set_Size(14);
    // A negative height stands for the size in points turned into pixels: 14 * 96 / 72 = 18.67,
    // rounded to 19 at 96 pixels per inch.
    EXPECT_EQ(leaf->get_Font()->get_Height(), -19);
    EXPECT_TRUE(leaf->get_ParentFont());
    // Changing the colour alone unhooks the whole font: the size no longer follows either and
    // stays at 14 below.
    leaf->get_Font()->set_Color(clRed);
    EXPECT_FALSE(leaf->get_ParentFont());
    root.get_Font()->set_Size(20);
    EXPECT_EQ(leaf->get_Font()->get_Size(), 14);
    leaf->set_ParentFont(true);
    EXPECT_EQ(leaf->get_Font()->get_Size(), 20);
    // Following again copies the parent's whole font, so the red set on the leaf is lost.
    EXPECT_EQ(leaf->get_Font()->get_Color(), root.get_Font()->get_Color());
}

TEST(ControlsParent, ShowHintFollowsTheParentWhileParentShowHintIsOn) {
    TWinControl root(nullptr);
    auto* leaf = new TGraphicControl(&root);
    EXPECT_TRUE(leaf->get_ParentShowHint());
    EXPECT_FALSE(leaf->get_ShowHint());
    leaf->set_Parent(&root);
    root.set_ShowHint(true);
    EXPECT_TRUE(leaf->get_ShowHint());
    // The explicit call cuts the link to the parent even when it asks for the value that a control
    // starts with.
    leaf->set_ShowHint(false);
    EXPECT_FALSE(leaf->get_ParentShowHint());
    EXPECT_FALSE(leaf->get_ShowHint());
    leaf->set_ParentShowHint(true);
    EXPECT_TRUE(leaf->get_ShowHint());
    // Turning ParentShowHint off keeps what was shown.
    leaf->set_ParentShowHint(false);
    // The leaf no longer follows, so it goes on showing hints after its parent stopped.
    root.set_ShowHint(false);
    EXPECT_TRUE(leaf->get_ShowHint());
}

TEST(ControlsParent, ControlStyleIsReplacedWhole) {
    TGraphicControl c(nullptr);
    c.set_ControlStyle(TControlStyle{csClickEvents, csDoubleClicks, csReplicatable});
    EXPECT_TRUE(c.get_ControlStyle().Contains(csReplicatable));
    EXPECT_FALSE(c.get_ControlStyle().Contains(csOpaque));
    // Comparing the whole set shows that no flag from the constructor was left mixed in with the
    // three given.
    EXPECT_EQ(c.get_ControlStyle(), (TControlStyle{csClickEvents, csDoubleClicks, csReplicatable}));
}

// ---- Messages --------------------------------------------------------------------

struct MessageProbe : TGraphicControl {
    explicit MessageProbe(TComponent* o) : TGraphicControl(o) {}
    // Every message that passes through Dispatch, handled or not; one that nobody handled appears
    // in the other list as well.
    std::vector<unsigned> got;
    std::vector<unsigned> unhandled;
    int count(unsigned m) const { return static_cast<int>(std::count(got.begin(), got.end(), m)); }
    // Notes the message and then passes it to the base class, so that the normal handling still
    // takes place and the control behaves as it would without the probe.
    void Dispatch(void* m) override {
        got.push_back(static_cast<TMessage*>(m)->Msg);
        TGraphicControl::Dispatch(m);
    }
    // The end of the line for messages without a handler; the base version is not called.
    void DefaultHandler(void* m) override { unhandled.push_back(static_cast<TMessage*>(m)->Msg); }
};

TEST(ControlsMessages, FontChangeSendsFontChangedToTheControl) {
    MessageProbe p(nullptr);
    p.get_Font()->set_Size(12);
    EXPECT_EQ(p.count(CM_FONTCHANGED), 1);
    p.get_Font()->set_Size(12);  // no change, no message
    EXPECT_EQ(p.count(CM_FONTCHANGED), 1);
    // Handled by the control (it invalidates); it does not reach the default handler.
    EXPECT_TRUE(p.unhandled.empty());
}

TEST(ControlsMessages, ParentFontChangeReachesChildrenThatFollowIt) {
    TWinControl root(nullptr);
    auto* p = new MessageProbe(&root);
    p->set_Parent(&root);
    // Taken after parenting, so that font messages sent while the leaf joined its parent do not
    // count.
    const int before = p->count(CM_FONTCHANGED);
    root.get_Font()->set_Name("DejaVu Sans");
    EXPECT_EQ(p->count(CM_FONTCHANGED), before + 1);
    EXPECT_EQ(p->get_Font()->get_Name(), "DejaVu Sans");
}

TEST(ControlsMessages, UnknownMessagesGoToTheDefaultHandler) {
    MessageProbe p(nullptr);
    // With no handler to set a result, Perform returns 0.
    EXPECT_EQ(p.Perform(0x1234, 5, 6), 0);
    EXPECT_EQ(p.unhandled, std::vector<unsigned>{0x1234});
}

// Root owns all three controls, but the leaf sits inside the panel. A message that reaches the
// leaf must therefore have come down the parent links through the panel, not along the owner's
// list.
struct Tree {
    TWinControl root{nullptr};
    TPanel* mid;
    MessageProbe* leaf;
    MessageProbe* sibling;
    Tree() {
        mid = new TPanel(&root);
        mid->set_Parent(&root);
        leaf = new MessageProbe(&root);
        leaf->set_Parent(mid);
        sibling = new MessageProbe(&root);
        sibling->set_Parent(&root);
    }
};

TEST(ControlsMessages, SysFontChangedIsPassedDownToGrandchildren) {
    Tree t;
    // Exactly one each: a control that got the message both from its parent and by another way
    // would count two.
    t.root.Perform(CM_SYSFONTCHANGED);
    EXPECT_EQ(t.leaf->count(CM_SYSFONTCHANGED), 1);
    EXPECT_EQ(t.sibling->count(CM_SYSFONTCHANGED), 1);
    TMessage m;
    m.Msg = 0x4321;
    t.root.Broadcast(&m);  // one level only: the panel does not pass other messages on
    EXPECT_EQ(t.sibling->count(0x4321), 1);
    EXPECT_EQ(t.leaf->count(0x4321), 0);
}

// Returns the first font file that the directory walk meets, which may differ between machines, or
// an empty string when there is none.
QString AnyFontFile() {
    QDirIterator it("/usr/share/fonts", {"*.ttf", "*.otf"}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

TEST(ControlsMessages, InstallingAFontBroadcastsSysFontChanged) {
    const QString file = AnyFontFile();
    if (file.isEmpty()) GTEST_SKIP() << "no font file under /usr/share/fonts";
    // The tree has to exist before the font is added, or there would be no control to receive the
    // broadcast.
    Tree t;
    const int id = QFontDatabase::addApplicationFont(file);
    ASSERT_GE(id, 0) << file.toStdString();
    // Runs the event loop once, so that a change notice that was queued is delivered before the
    // counts are read.
    QCoreApplication::processEvents();
    // At least one, not exactly one, since the number of notices for a single font is up to Qt.
    EXPECT_GE(t.leaf->count(CM_SYSFONTCHANGED), 1);
    EXPECT_GE(t.sibling->count(CM_SYSFONTCHANGED), 1);
    const int before = t.leaf->count(CM_SYSFONTCHANGED);
    // Removal changes the set of fonts too and must be broadcast as well; it also keeps the font
    // from staying installed for the tests that follow.
    QFontDatabase::removeApplicationFont(id);
    QCoreApplication::processEvents();
    EXPECT_GT(t.leaf->count(CM_SYSFONTCHANGED), before);
}

}  // namespace
