// Graphic controls on their parent's widget: painting at the control's
// offset, presses routed to the topmost control in its own coordinates, and
// real tooltips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <memory>
#include <vector>

#include "test_controls_util.h"
#include "vcl/controls.h"
#include "vcl/extctrls.h"
#include "vcl/qthost.h"

using namespace vcl;

namespace {

using gtest_util::Filled;

// Records its presses.
struct Pressed : TGraphicControl {
    explicit Pressed(TComponent* o) : TGraphicControl(o) {}
    struct Press {
        TMouseButton button;
        TShiftState shift;
        int x, y;
    };
    std::vector<Press> presses;

protected:
    // Records the press first, then passes it to the base class, which calls OnMouseDown. Without
    // that call a handler set on this control would not run.
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
        presses.push_back({b, s, x, y});
        TGraphicControl::MouseDown(b, s, x, y);
    }
};

// TColor keeps red in its lowest byte and QRgb keeps it above green and blue, so the channels are
// taken out one by one: 0x00FFFFDB gives red 0xDB, green 0xFF, blue 0xFF. qRgb sets alpha to 0xFF,
// as pixels from Grab have it. System colours must go through ColorToRGB first.
QRgb Rgb(TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A shown toolkit window with a control standing for it.
struct HostFixture : ::testing::Test {
    QWidget host;
    TWinControl* root = nullptr;
    // The window is filled with plain white, so that any pixel no control covers compares equal to
    // qRgb(255, 255, 255).
    void SetUp() override {
        host.resize(200, 150);
        QPalette pal = host.palette();
        pal.setColor(QPalette::Window, Qt::white);
        host.setPalette(pal);
        host.setAutoFillBackground(true);
        host.show();
        root = HostInWidget(&host);
    }
    // root goes while host still exists: host is a member and is destroyed with the fixture, after
    // TearDown.
    void TearDown() override { delete root; }
    // Creates a control with root as both its owner and its parent; extra arguments, such as a
    // colour, follow the owner in the constructor call. The bounds are in root's coordinates,
    // which are also the pixels of host. The caller does not delete the result.
    template <class T, class... A>
    T* Add(int l, int t, int w, int h, A... args) {
        auto* c = new T(root, args...);
        c->set_Parent(root);
        c->SetBounds(l, t, w, h);
        return c;
    }
    // grab renders the window at once, so no test has to wait for a paint event before reading
    // pixels. RGB32 makes pixel() report full alpha, which the comparisons with Rgb and qRgb need.
    QImage Grab() { return host.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

using ControlsPaint = HostFixture;

TEST_F(ControlsPaint, PaintOutputAppearsAtTheControlsOffset) {
    Filled* a = Add<Filled>(30, 20, 40, 25, clRed);
    const QImage img = Grab();
    EXPECT_GE(a->paints, 1);
    // The control covers x 30 to 69 (30 + 40 - 1) and y 20 to 44 (20 + 25 - 1). The first row has
    // two opposite corners and an inner point, the second the neighbours just outside, which must
    // stay white.
    struct Px {
        int x, y;
        QRgb want;
    } pixels[] = {
        {30, 20, Rgb(clRed)},          {69, 44, Rgb(clRed)},          {50, 30, Rgb(clRed)},
        {29, 20, qRgb(255, 255, 255)}, {70, 44, qRgb(255, 255, 255)}, {30, 45, qRgb(255, 255, 255)},
    };
    for (const Px& p : pixels) EXPECT_EQ(img.pixel(p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST_F(ControlsPaint, CanvasStaysInControlPixelsOnAScaledDevice) {
    Filled* a = Add<Filled>(30, 20, 40, 25, clRed);
    // Twice as many device pixels as control pixels.
    QPixmap pm(host.size() * 2);
    // The pixmap is 400 x 300 device pixels; with a ratio of 2 it takes the whole 200 x 150
    // window, each control pixel becoming a 2 x 2 block.
    pm.setDevicePixelRatio(2.0);
    pm.fill(Qt::white);
    host.render(&pm);
    const QImage img = pm.toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(a->get_Canvas()->get_ClipRect(), TRect(0, 0, 40, 25));
    EXPECT_EQ(img.pixel(60, 40), Rgb(clRed));
    // The control's 30 to 70 by 20 to 45 turns into device pixels 60 to 139 by 40 to 89. This is
    // the last red one; the next three checks step just past the right, bottom and left edges.
    EXPECT_EQ(img.pixel(139, 89), Rgb(clRed));
    EXPECT_EQ(img.pixel(140, 89), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(139, 90), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(59, 40), qRgb(255, 255, 255));
}

TEST_F(ControlsPaint, LaterControlsPaintOverEarlierOnesAndHiddenOnesNotAtAll) {
    Filled* under = Add<Filled>(10, 10, 50, 50, clBlue);
    Add<Filled>(40, 40, 50, 50, clLime);
    Filled* hidden = Add<Filled>(100, 10, 20, 20, clRed);
    hidden->set_Visible(false);
    // Counted after hiding, so that only a paint caused by the grab below would make a difference.
    const int hiddenPaints = hidden->paints;
    const QImage img = Grab();
    EXPECT_EQ(img.pixel(20, 20), Rgb(clBlue));
    EXPECT_EQ(img.pixel(45, 45), Rgb(clLime));  // overlap: the later one
    EXPECT_EQ(img.pixel(110, 20), qRgb(255, 255, 255));
    EXPECT_EQ(hidden->paints, hiddenPaints);
    EXPECT_GE(under->paints, 1);
}

TEST_F(ControlsPaint, DrawingOutsidePaintReachesTheScreenAtTheNextPaint) {
    // The default Paint draws nothing: what is on the canvas is shown as is.
    auto* c = Add<TGraphicControl>(60, 70, 30, 20);
    TCanvas* cv = c->get_Canvas();
    cv->get_Brush()->set_Color(clNavy);
    cv->FillRect(TRect(0, 0, 30, 20));
    cv->get_Brush()->set_Color(clYellow);
    // Right and bottom are exclusive: this fills x 10 and 11, y 5 and 6. At the control's offset
    // these are window pixels (70, 75) to (71, 76), so (72, 77) is navy again.
    cv->FillRect(TRect(10, 5, 12, 7));
    const QImage img = Grab();
    EXPECT_EQ(img.pixel(60, 70), Rgb(clNavy));
    EXPECT_EQ(img.pixel(70, 75), Rgb(clYellow));
    EXPECT_EQ(img.pixel(71, 76), Rgb(clYellow));
    EXPECT_EQ(img.pixel(72, 77), Rgb(clNavy));
    // Painting the window must leave the canvas with the clip of the whole control.
    EXPECT_EQ(cv->get_ClipRect(), TRect(0, 0, 30, 20));
}

// Records the areas of the paint events a widget receives.
struct PaintLog : QObject {
    std::vector<QRect> areas;
    // Returning false lets the widget go on to handle the event, so logging does not change what
    // is painted. rect() is the bounding rectangle of the event's region: two separate areas
    // painted in one event are logged as one rectangle around both.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) areas.push_back(static_cast<QPaintEvent*>(e)->rect());
        return false;
    }
};

// A blue control at (60, 70), 30 x 20, whose first paints have settled, and
// the paint events of the widget from then on.
struct RepaintRequests : HostFixture {
    Filled* c = nullptr;
    TCanvas* cv = nullptr;
    PaintLog log;
    // The filter goes in before the wait and the log is emptied after it, so the paints caused by
    // showing the window and adding the control are not counted in the tests.
    void SetUp() override {
        HostFixture::SetUp();
        c = Add<Filled>(60, 70, 30, 20, clBlue);
        cv = c->get_Canvas();
        host.installEventFilter(&log);
        QTest::qWait(50);
        log.areas.clear();
    }
    // The filter comes off before the base class deletes the controls, while host is still there.
    void TearDown() override {
        host.removeEventFilter(&log);
        HostFixture::TearDown();
    }
    // The union of all logged rectangles. Overlaps merge, so it tells where painting happened but
    // not how often; the tests use the size of log.areas for that.
    QRegion Painted() const {
        QRegion r;
        for (const QRect& a : log.areas) r += a;
        return r;
    }
};

TEST_F(RepaintRequests, CanvasDrawingAsksForARepaintOfThatAreaOnly) {
    const int paintsBefore = c->paints;
    cv->get_Brush()->set_Color(clRed);
    // 4 wide and 5 high at (2, 3) in the control, so QRect(62, 73, 4, 5) in the window.
    cv->FillRect(TRect(2, 3, 6, 8));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !log.areas.empty(); }, 5000));
    ASSERT_FALSE(log.areas.empty());
    // The painted area may be somewhat larger than the drawn one, but must hold all of it and stay
    // within the control.
    EXPECT_TRUE(log.areas.front().contains(QRect(62, 73, 4, 5)));
    EXPECT_TRUE(QRect(60, 70, 30, 20).contains(log.areas.front()));
    // The repaint calls Paint, whose own drawing asks for no further repaint.
    EXPECT_EQ(c->paints, paintsBefore + 1);
    // Time for a repaint that Paint's own drawing might have asked for. If it did ask, each paint
    // would lead to another and the counts below would grow.
    QTest::qWait(50);
    EXPECT_EQ(log.areas.size(), 1u);
    EXPECT_EQ(c->paints, paintsBefore + 1);
}

// Drawing in quick succession may be held back for the next display frame,
// but every drawn area reaches a paint, and nothing keeps repainting after.
TEST_F(RepaintRequests, DrawingInQuickSuccessionIsAllPaintedOnce) {
    QRegion drawn;
    for (int k = 0; k < 10; ++k) {
        cv->get_Brush()->set_Color(k % 2 ? clRed : clLime);
        // Ten 2 x 2 squares down the diagonal, none overlapping. The last, for k = 9, is (27, 18,
        // 29, 20) and still fits the 30 x 20 control.
        cv->FillRect(TRect(3 * k, 2 * k, 3 * k + 2, 2 * k + 2));
        drawn += QRect(60 + 3 * k, 70 + 2 * k, 2, 2);
        // Running the event loop halfway lets a paint come between the squares, so the later ones
        // must ask for a repaint again.
        if (k == 4) QCoreApplication::processEvents();  // the first ones may be painted meanwhile
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return (drawn - Painted()).isEmpty(); }, 5000));
    EXPECT_TRUE((Painted() - QRect(60, 70, 30, 20)).isEmpty());
    QTest::qWait(100);
    // After a pause for late paints, the number of events must stay the same for another 100 ms; a
    // control that kept asking for repaints would raise it.
    const std::size_t settled = log.areas.size();
    QTest::qWait(100);
    EXPECT_EQ(log.areas.size(), settled);
}

// Two changes made one after the other (a needle and its caption) appear
// in the same frame.
TEST_F(RepaintRequests, DrawingBeforeThePaintGoesIntoTheSameFrame) {
    cv->get_Brush()->set_Color(clRed);
    cv->FillRect(TRect(2, 3, 6, 8));
    cv->FillRect(TRect(20, 12, 26, 18));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !log.areas.empty(); }, 5000));
    ASSERT_FALSE(log.areas.empty());
    EXPECT_TRUE(log.areas.front().contains(QRect(62, 73, 4, 5)));
    // The second rectangle, moved by (60, 70). Both are looked for in the first event, since
    // finding the caption in a later one would mean that the two changes came in separate frames.
    EXPECT_TRUE(log.areas.front().contains(QRect(80, 82, 6, 6)));
}

TEST_F(ControlsPaint, ResizedCanvasKeepsWhatWasDrawnAndTracksTheControlSize) {
    auto* c = Add<TGraphicControl>(0, 0, 10, 10);
    c->get_Canvas()->get_Brush()->set_Color(clRed);
    c->get_Canvas()->FillRect(TRect(0, 0, 10, 10));
    // Moves and widens the control in one call. Its Paint draws nothing, so red at (5, 5) and (14,
    // 14), the corners of the old 10 x 10 area at its new place, can only come from the kept
    // canvas.
    c->SetBounds(5, 5, 20, 10);
    EXPECT_EQ(c->get_Canvas()->get_ClipRect(), TRect(0, 0, 20, 10));
    const QImage img = Grab();
    EXPECT_EQ(img.pixel(5, 5), Rgb(clRed));
    EXPECT_EQ(img.pixel(14, 14), Rgb(clRed));
}

TEST_F(ControlsPaint, PanelDrawsItsColourRaisedBevelAndGraphicChildren) {
    auto* panel = Add<TPanel>(10, 10, 60, 40);
    panel->set_Color(0x00FFFFDB);
    auto* inner = new Filled(panel, clMaroon);
    inner->set_Parent(panel);
    inner->set_Align(alClient);
    // Client alignment alone would fill the panel inside its bevel. With at most 20 pixels of
    // width the child leaves the point (40, 30) free to show the panel's own colour.
    inner->get_Constraints()->set_MaxWidth(20);
    const QImage img = Grab();
    EXPECT_EQ(img.pixel(10, 10), Rgb(ColorToRGB(clBtnHighlight)));  // top-left: light
    EXPECT_EQ(img.pixel(69, 49), Rgb(ColorToRGB(clBtnShadow)));     // bottom-right: shadow
    EXPECT_EQ(img.pixel(69, 10), Rgb(ColorToRGB(clBtnShadow)));     // top-right corner
    EXPECT_EQ(img.pixel(11, 11), Rgb(clMaroon));                    // child inside the bevel
    EXPECT_EQ(img.pixel(40, 30), Rgb(0x00FFFFDB));                  // panel colour
}

TEST_F(ControlsPaint, PanelCaptionIsDrawnOnlyWhileShowCaptionIsOn) {
    auto* panel = Add<TPanel>(10, 10, 120, 40);
    panel->set_Color(clWhite);
    // Without a bevel and on white, the caption is the only thing that can give dark pixels.
    panel->set_BevelOuter(bvNone);
    panel->set_Caption("WWWW");
    // Grabs the window anew at each call and counts the dark pixels over the panel's 120 x 40
    // area.
    auto darkInside = [&] {
        const QImage img = Grab();
        int dark = 0;
        for (int y = 10; y < 50; ++y)
            for (int x = 10; x < 130; ++x)
                if (qGray(img.pixel(x, y)) < 128) ++dark;
        return dark;
    };
    EXPECT_GT(darkInside(), 10);
    panel->set_ShowCaption(false);
    EXPECT_EQ(darkInside(), 0);
}

// ---- Mouse --------------------------------------------------------------------

using ControlsMouse = HostFixture;

TEST_F(ControlsMouse, PressGoesToTheTopmostControlInItsOwnCoordinates) {
    Pressed* under = Add<Pressed>(10, 10, 60, 60);
    Pressed* over = Add<Pressed>(40, 40, 60, 60);
    // Added last and as large as the window, so it would take both presses if hidden controls were
    // not skipped.
    Pressed* hidden = Add<Pressed>(0, 0, 200, 150);
    hidden->set_Visible(false);
    std::vector<std::pair<TObject*, TPoint>> events;
    over->set_OnMouseDown([&](TObject* s, TMouseButton, TShiftState, int x, int y) {
        events.push_back({s, TPoint(x, y)});
    });

    // Only the first control lies here: (15, 17) less its origin (10, 10) gives (5, 7).
    QTest::mouseClick(&host, Qt::LeftButton, Qt::ShiftModifier, QPoint(15, 17));
    // Both visible controls cover this point; the later one gets the press, at (45, 50) - (40, 40)
    // = (5, 10).
    QTest::mouseClick(&host, Qt::RightButton, Qt::NoModifier, QPoint(45, 50));

    ASSERT_EQ(under->presses.size(), 1u);
    EXPECT_EQ(under->presses[0].button, mbLeft);
    EXPECT_EQ(under->presses[0].x, 5);
    EXPECT_EQ(under->presses[0].y, 7);
    EXPECT_TRUE(under->presses[0].shift.Contains(ssShift));
    // The shift state of a press includes the pressed button itself, next to the modifier keys.
    EXPECT_TRUE(under->presses[0].shift.Contains(ssLeft));
    ASSERT_EQ(over->presses.size(), 1u);
    EXPECT_EQ(over->presses[0].button, mbRight);
    EXPECT_EQ(over->presses[0].x, 5);
    EXPECT_EQ(over->presses[0].y, 10);
    EXPECT_FALSE(over->presses[0].shift.Contains(ssShift));
    ASSERT_EQ(events.size(), 1u);  // the default MouseDown calls OnMouseDown
    EXPECT_EQ(events[0].first, over);
    EXPECT_EQ(events[0].second, TPoint(5, 10));
    EXPECT_TRUE(hidden->presses.empty());
}

TEST_F(ControlsMouse, PressOutsideGraphicControlsGoesToTheWindowedControl) {
    Pressed* c = Add<Pressed>(10, 10, 20, 20);
    std::vector<TPoint> onRoot;
    root->set_OnMouseDown(
        [&](TObject*, TMouseButton, TShiftState, int x, int y) { onRoot.push_back(TPoint(x, y)); });
    QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    EXPECT_TRUE(c->presses.empty());
    EXPECT_EQ(onRoot, std::vector<TPoint>{TPoint(150, 100)});
}

TEST_F(ControlsMouse, LeftPressAndReleaseOnTheSameControlIsAClick) {
    Pressed* a = Add<Pressed>(10, 10, 20, 20);
    Pressed* b = Add<Pressed>(50, 10, 20, 20);
    int clicksA = 0, clicksB = 0;
    a->set_OnClick([&](TObject* s) {
        EXPECT_EQ(s, a);
        ++clicksA;
    });
    b->set_OnClick([&](TObject*) { ++clicksB; });
    QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    EXPECT_EQ(clicksA, 1);
    // Pressed on a, released on b: no click for either.
    QTest::mousePress(&host, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    // The press was at (15, 15) on a; this point is on b. A click needs both on one control.
    QTest::mouseRelease(&host, Qt::LeftButton, Qt::NoModifier, QPoint(55, 15));
    QTest::mouseClick(&host, Qt::RightButton, Qt::NoModifier, QPoint(55, 15));
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    // The one press on b is the right click, which makes no click; the release that ended over b
    // does not count as a press.
    EXPECT_EQ(b->presses.size(), 1u);
}

TEST_F(ControlsMouse, PressInsideAPanelReachesItsGraphicChild) {
    auto* panel = Add<TPanel>(20, 30, 100, 80);
    auto* c = new Pressed(panel);
    c->set_Parent(panel);
    c->SetBounds(10, 5, 30, 30);
    // The panel has a widget of its own at (20, 30), found here through the window. Its graphic
    // child has none, so the press must be sent to the panel's widget.
    QWidget* panelWidget = host.childAt(25, 35);
    ASSERT_NE(panelWidget, nullptr);
    // The point is relative to the panel: (12, 9) less the child's origin (10, 5) gives (2, 4).
    QTest::mouseClick(panelWidget, Qt::LeftButton, Qt::NoModifier, QPoint(12, 9));
    ASSERT_EQ(c->presses.size(), 1u);
    EXPECT_EQ(c->presses[0].x, 2);
    EXPECT_EQ(c->presses[0].y, 4);
}

// ---- Tooltips --------------------------------------------------------------------

using ControlsHint = HostFixture;

// The tooltip text shown after a tooltip request at p (empty: none shown).
QString TipAt(QWidget* w, QPoint p) {
    // A tooltip fades out after hideText: wait until it is really gone.
    QToolTip::hideText();
    // A tip still fading out from the request before would be taken for the answer to this one.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
    QHelpEvent e(QEvent::ToolTip, p, w->mapToGlobal(p));
    // sendEvent returns only after the event was handled, so the tooltip can be read straight
    // away.
    QApplication::sendEvent(w, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(ControlsHint, TooltipShowsTheHintOfTheControlUnderThePointer) {
    auto* a = Add<TGraphicControl>(10, 10, 50, 50);
    auto* b = Add<TGraphicControl>(100, 10, 50, 50);
    a->set_Hint("42.5");
    a->set_ShowHint(true);
    b->set_Hint("not shown");
    b->set_ShowHint(false);
    EXPECT_EQ(TipAt(&host, QPoint(20, 20)), QString("42.5"));
    EXPECT_EQ(TipAt(&host, QPoint(110, 20)), QString());
    // A point on neither control.
    EXPECT_EQ(TipAt(&host, QPoint(80, 120)), QString());
    // Empty hint: nothing, even with ShowHint on.
    a->set_Hint("");
    EXPECT_EQ(TipAt(&host, QPoint(20, 20)), QString());
}

TEST_F(ControlsHint, ParentShowHintTakesTheParentsSetting) {
    auto* a = Add<TGraphicControl>(10, 10, 50, 50);
    // The control's own ShowHint is left alone, so root's setting decides: off at first, then on.
    a->set_Hint("from parent");
    EXPECT_EQ(TipAt(&host, QPoint(20, 20)), QString());
    root->set_ShowHint(true);
    EXPECT_EQ(TipAt(&host, QPoint(20, 20)), QString("from parent"));
}

}  // namespace
