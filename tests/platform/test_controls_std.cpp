// Standard controls on their real widgets: labels, check boxes, track bars
// and colour boxes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QWidget>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/qthost.h"
#include "vcl/stdctrls.h"

using namespace vcl;

namespace {

// A shown window with root standing for it, on which each test puts a control and then compares
// two sides: the control's properties, and the Qt widget that Only finds for it. Changes are made
// from both sides, through setters and through simulated keys and clicks.
struct StdFixture : ::testing::Test {
    QWidget host;
    TWinControl* root = nullptr;
    void SetUp() override {
        host.resize(300, 200);
        host.show();
        root = HostInWidget(&host);
    }
    // Deleted while host, a member of the fixture, is still alive.
    void TearDown() override { delete root; }
    template <class T>
    T* Add() {
        auto* c = new T(root);
        c->set_Parent(root);
        return c;
    }
    // Finds the widget behind the test's single control. Only direct children of the window are
    // searched, so widgets nested in another one are not counted. A wrong count fails the test but
    // does not stop it, and with no match the result is null, which is why callers check it before
    // use.
    template <class W>
    W* Only() {
        const auto all = host.findChildren<W*>(QString(), Qt::FindDirectChildrenOnly);
        EXPECT_EQ(all.size(), 1);
        return all.isEmpty() ? nullptr : all.first();
    }
};

// ---- Label -------------------------------------------------------------------

using StdLabel = StdFixture;

TEST_F(StdLabel, CaptionFontAndGeometryReachTheWidget) {
    TLabel* l = Add<TLabel>();
    l->set_Caption("Full Scale Max");
    l->SetBounds(3, 28, 198, 13);
    // A negative height is the character height in pixels, so -20 gives a pixel size of 20 below.
    l->get_Font()->set_Height(-20);
    l->get_Font()->set_Color(clRed);
    QLabel* w = Only<QLabel>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text(), QString("Full Scale Max"));
    EXPECT_EQ(w->geometry(), QRect(3, 28, 198, 13));
    EXPECT_EQ(w->font().pixelSize(), 20);
    EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(w->isVisible());
    l->set_Visible(false);
    EXPECT_FALSE(w->isVisible());
}

// ---- Check box ---------------------------------------------------------------

using StdCheckBox = StdFixture;

TEST_F(StdCheckBox, EveryToggleIsAClick) {
    TCheckBox* c = Add<TCheckBox>();
    c->SetBounds(5, 5, 194, 17);
    c->set_Caption("안티알리아싱 (CPU 많이 먹음)");
    int clicks = 0;
    c->set_OnClick([&](TObject* s) {
        EXPECT_EQ(s, c);
        ++clicks;
    });
    QCheckBox* w = Only<QCheckBox>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text(), QString::fromUtf8("안티알리아싱 (CPU 많이 먹음)"));
    EXPECT_FALSE(c->get_Checked());
    // The point is in the widget's own coordinates, near its left end, where the box is drawn.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    EXPECT_TRUE(c->get_Checked());
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(w, Qt::Key_Space);
    EXPECT_FALSE(c->get_Checked());
    EXPECT_EQ(clicks, 2);
    c->set_Checked(false);  // no change
    EXPECT_EQ(clicks, 2);
    // A change made in code counts as a click just like one by mouse or key, but setting the value
    // it already has does not.
    c->set_Checked(true);
    EXPECT_EQ(clicks, 3);
}

// ---- Track bar ---------------------------------------------------------------

using StdTrackBar = StdFixture;

TEST_F(StdTrackBar, DefaultsAsAClassicTrackBar) {
    TTrackBar* t = Add<TTrackBar>();
    EXPECT_EQ(t->get_Min(), 0);
    EXPECT_EQ(t->get_Max(), 10);
    EXPECT_EQ(t->get_Position(), 0);
    EXPECT_EQ(t->get_LineSize(), 1);
    EXPECT_EQ(t->get_PageSize(), 2);
    EXPECT_EQ(t->get_Frequency(), 1);
    EXPECT_EQ(t->get_Orientation(), trHorizontal);
    EXPECT_TRUE(t->get_TabStop());
}

TEST_F(StdTrackBar, KeysMoveByLineAndPageSizeWhileSingleStepsStayOne) {
    TTrackBar* t = Add<TTrackBar>();
    t->SetBounds(3, 217, 198, 25);
    t->set_Min(1);
    t->set_Max(360);
    t->set_Position(180);
    t->set_LineSize(10);
    t->set_PageSize(10);
    t->set_Frequency(10);
    std::vector<int> changes;
    // Reads the position inside the handler, so the new value must be in place before OnChange
    // runs.
    t->set_OnChange([&](TObject*) { changes.push_back(t->get_Position()); });
    QSlider* s = Only<QSlider>();
    ASSERT_NE(s, nullptr);
    // The line size of 10 is not handed on to the slider's single step, although the arrow keys
    // below move by 10.
    EXPECT_EQ(s->singleStep(), 1);
    EXPECT_EQ(s->tickInterval(), 10);
    EXPECT_EQ(s->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(s->orientation(), Qt::Horizontal);

    // The keys are sent in this order and each starts where the one before ended, so rows cannot
    // be moved alone. Down and Page Down raise the position, the opposite of a plain QSlider.
    // Right at 360 and Left at 1 stay where they are.
    struct Key {
        Qt::Key key;
        int position;
    } keys[] = {
        {Qt::Key_Right, 190},    {Qt::Key_Left, 180},   {Qt::Key_Down, 190}, {Qt::Key_Up, 180},
        {Qt::Key_PageDown, 190}, {Qt::Key_PageUp, 180}, {Qt::Key_End, 360},  {Qt::Key_Right, 360},
        {Qt::Key_Home, 1},       {Qt::Key_Left, 1},
    };
    std::vector<int> expected;
    int last = 180;
    for (const Key& k : keys) {
        QTest::keyClick(s, k.key);
        EXPECT_EQ(t->get_Position(), k.position) << "key " << k.key;
        // Only rows that move the position add an entry: Right after End (360 to 360) and Left
        // after Home (1 to 1) add none, so eight changes are expected from ten keys.
        if (k.position != last) expected.push_back(k.position);
        last = k.position;
    }
    EXPECT_EQ(changes, expected);  // one OnChange per real change, none at the ends

    // A single step of the slider (dragging, the wheel) moves by 1.
    changes.clear();
    // The last keys left the position at 1, so one step gives 2.
    s->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(t->get_Position(), 2);
    EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(StdTrackBar, OnChangeAtEveryChangeWhoeverMadeIt) {
    TTrackBar* t = Add<TTrackBar>();
    t->set_Max(100);
    int changes = 0;
    t->set_OnChange([&](TObject*) { ++changes; });
    t->set_Position(50);
    // The same value again raises no second event.
    t->set_Position(50);
    EXPECT_EQ(changes, 1);
    t->set_Max(40);  // clamps the position
    EXPECT_EQ(t->get_Position(), 40);
    EXPECT_EQ(changes, 2);
    // 500 is limited to the maximum of 40, which is already the position, so nothing changes and
    // OnChange stays quiet.
    t->set_Position(500);
    EXPECT_EQ(t->get_Position(), 40);
    EXPECT_EQ(changes, 2);
}

// ---- Colour box --------------------------------------------------------------

using StdColorBox = StdFixture;

TEST_F(StdColorBox, ListsTheStandardAndExtendedColoursWithSwatchesAndNames) {
    TColorBox* b = Add<TColorBox>();
    // The order matters: row i is compared with entry i of both the control and its combo box. The
    // sixteen standard colours come first, then the four extended ones.
    const struct {
        TColor c;
        const char* name;
    } want[] = {
        {clBlack, "Black"},
        {clMaroon, "Maroon"},
        {clGreen, "Green"},
        {clOlive, "Olive"},
        {clNavy, "Navy"},
        {clPurple, "Purple"},
        {clTeal, "Teal"},
        {clGray, "Gray"},
        {clSilver, "Silver"},
        {clRed, "Red"},
        {clLime, "Lime"},
        {clYellow, "Yellow"},
        {clBlue, "Blue"},
        {clFuchsia, "Fuchsia"},
        {clAqua, "Aqua"},
        {clWhite, "White"},
        {clMoneyGreen, "Money Green"},
        {clSkyBlue, "Sky Blue"},
        {clCream, "Cream"},
        {clMedGray, "Medium Gray"},
    };
    QComboBox* w = Only<QComboBox>();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(b->get_ItemCount(), 20);
    ASSERT_EQ(w->count(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(b->get_Colors(i), want[i].c) << i;
        EXPECT_EQ(b->get_ColorName(i), want[i].name) << i;
        EXPECT_EQ(w->itemText(i), QString(want[i].name)) << i;
        // The swatch shows the colour itself.
        const QImage sw = w->itemIcon(i).pixmap(16, 12).toImage();
        ASSERT_FALSE(sw.isNull()) << i;
        // The middle of the 16 x 12 swatch, away from any border. The mask drops alpha, and the
        // expected value is put together with red on top, because TColor has red in its lowest
        // byte: clMaroon, 0x000080, must read as 0x800000.
        EXPECT_EQ(sw.pixel(8, 6) & 0xFFFFFF,
                  (GetRValue(want[i].c) << 16) | (GetGValue(want[i].c) << 8) | GetBValue(want[i].c))
            << i;
    }
    // 20 is one past the last entry and -1 one before the first; both must throw.
    EXPECT_THROW(b->get_Colors(20), Exception);
    EXPECT_THROW(b->get_ColorName(-1), Exception);
}

TEST_F(StdColorBox, SelectedAndOnChange) {
    TColorBox* b = Add<TColorBox>();
    int changes = 0;
    b->set_OnChange([&](TObject* s) {
        EXPECT_EQ(s, b);
        ++changes;
    });
    EXPECT_EQ(b->get_Selected(), clBlack);
    // Selecting from code raises OnChange too, once for each real change.
    b->set_Selected(clRed);
    EXPECT_EQ(b->get_Selected(), clRed);
    EXPECT_EQ(changes, 1);
    b->set_Selected(clRed);  // the colour it already has
    EXPECT_EQ(changes, 1);
    b->set_Selected(0x123456);  // not in the list: ignored
    EXPECT_EQ(b->get_Selected(), clRed);
    EXPECT_EQ(changes, 1);
    // The user picks the next colour with the keyboard.
    QComboBox* w = Only<QComboBox>();
    ASSERT_NE(w, nullptr);
    // Red is entry 9 of the list, so one step down selects entry 10, Lime. This also shows that
    // the ignored colour did not move the combo box away from red.
    QTest::keyClick(w, Qt::Key_Down);
    EXPECT_EQ(b->get_Selected(), clLime);
    EXPECT_EQ(changes, 2);
}

}  // namespace
