// The demonstration window driven in-process: the real TForm1, built from its
// form description, shown on the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <functional>
#include <string>

#include "Unit1.h"
#include "vcl/sysutils.h"
// White-box access to the native widget behind a windowed control.
#include "../../platform/src/winwidget_p.h"

using velmor::cls_VelmorGauge;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Reads protected state of the gauge without instantiating anything: a
// pointer to a protected member may be formed through a derived class.
struct GaugePeek : cls_VelmorGauge {
    // The member pointer has the type of the class that declares the member, so it can be applied
    // to a plain gauge that is not a GaugePeek.
    static vcl::TBitmap* Compose(cls_VelmorGauge* g) { return g->*(&GaugePeek::FComposeBmp); }
    static vcl::TBitmap* Body(cls_VelmorGauge* g) { return g->*(&GaugePeek::FBodyBmp); }
    static int Scale(cls_VelmorGauge* g) { return g->*(&GaugePeek::FScale); }
    static double NeedleAngle(cls_VelmorGauge* g) { return (g->*(&GaugePeek::FModel)).Angle; }
};

// Null both for a null control and for one that has no native side yet.
QWidget* WidgetOf(vcl::TWinControl* c) { return c && c->impl() ? c->impl()->widget.data() : nullptr; }

// The widget that takes the keyboard and the mouse for a control: the widget
// itself when it is of the wanted kind, else its first child of that kind.
template <class W>
W* NativeOf(vcl::TWinControl* c) {
    QWidget* w = WidgetOf(c);
    // Null also comes back when no child of the wanted kind exists; the tests assert on it before
    // sending input.
    if (!w) return nullptr;
    if (W* typed = qobject_cast<W*>(w)) return typed;
    return w->findChild<W*>();
}

// Each test gets a form of its own, so settings changed in one cannot reach the next. The form is
// built but not shown in SetUp: the gauge does not exist until the first Show, and the tests for
// the state before that depend on it.
class Form1Test : public ::testing::Test {
protected:
    TForm1* form = nullptr;

    void SetUp() override { form = new TForm1(nullptr); }
    void TearDown() override { delete form; }

    // Shows the window and stops the simulated signal, so that nothing but
    // the test changes the gauge.
    cls_VelmorGauge* ShowHeld() {
        // The order matters: Show switches the timer on, so stopping it earlier would have no
        // effect. Show does not run the event queue, so no tick comes in between and the gauge is
        // still at its starting value of 50.
        form->Show();
        form->Timer1->set_Enabled(false);
        return form->get_Gauge();
    }
};

// ---- The window as the description builds it --------------------------------

TEST_F(Form1Test, WindowAndPanelsComeFromTheDescription) {
    EXPECT_EQ(form->get_Name(), "Form1");
    EXPECT_EQ(form->get_Caption(), "Velmor Gauge Test");
    EXPECT_EQ(form->get_ClientWidth(), 623);
    EXPECT_EQ(form->get_ClientHeight(), 605);
    EXPECT_EQ(form->get_Color(), vcl::clBtnFace);
    EXPECT_EQ(form->get_Font()->get_Name(), "Tahoma");
    // The two font measures agree at 96 dots per inch: 8 points are 8 * 96 / 72 = 10.67 pixels,
    // rounded to 11, and the minus sign marks a character height without internal leading.
    EXPECT_EQ(form->get_Font()->get_Height(), -11);
    EXPECT_EQ(form->get_Font()->get_Size(), 8);
    EXPECT_EQ(form->get_Font()->get_Color(), vcl::clWindowText);
    EXPECT_TRUE(form->get_Font()->get_Style().Empty());

    // Panel1 takes what the right column leaves, less its margins.
    EXPECT_EQ(form->Panel1->get_BoundsRect(), vcl::TRect(3, 100, 3 + 413, 100 + 405));
    EXPECT_EQ(form->Panel1->get_Align(), vcl::alClient);
    EXPECT_TRUE(form->Panel1->get_AlignWithMargins());
    EXPECT_EQ(form->Panel1->get_Color(), 0x00FFFFDBu);
    EXPECT_EQ(form->Panel1->get_Caption(), "Panel1");
    EXPECT_FALSE(form->Panel1->get_ShowCaption());
    EXPECT_EQ(form->Panel1->get_BevelOuter(), vcl::bvRaised);
    EXPECT_EQ(form->Panel1->get_TabOrder(), 0);

    // The right column is 623 - 419 = 204 wide and the full 605 high. Panel1 ends at 416, and its
    // right margin of 3 fills the gap up to 419.
    EXPECT_EQ(form->Panel2->get_BoundsRect(), vcl::TRect(419, 0, 623, 605));
    EXPECT_EQ(form->Panel2->get_Align(), vcl::alRight);
    EXPECT_EQ(form->Panel2->get_BevelOuter(), vcl::bvNone);
    EXPECT_EQ(form->Panel2->get_Caption(), "Panel2");
    EXPECT_FALSE(form->Panel2->get_ShowCaption());
    EXPECT_EQ(form->Panel2->get_TabOrder(), 1);

    EXPECT_EQ(form->Timer1->get_Interval(), 10u);
    // The description leaves the timer off and holds no gauge; both change with the first show.
    EXPECT_FALSE(form->Timer1->get_Enabled());
    EXPECT_EQ(form->get_Gauge(), nullptr);
}

TEST_F(Form1Test, ControlColumnStacksItsMembersInOrder) {
    // One expected control of the column, from top to bottom. A row's top is the previous top plus
    // its height and bottom margin, plus the row's own top margin: the check box gives 5 + 17 + 3,
    // and the label's margin of 3 makes 28. A change of one height or margin therefore shifts
    // every row below it.
    struct Row {
        vcl::TWinControl* control;
        const char* caption;     // labels and the check box
        int min, max, position;  // track bars
        int marginLeft, marginTop, marginRight, marginBottom;
        int height, top, tabOrder;  // tab order -1: a label
    };
    TForm1& f = *form;
    const Row rows[] = {
        {f.CheckBox_AntiAlians, "안티알리아싱 (CPU 많이 먹음)", 0, 0, 0, 5, 5, 5, 3, 17, 5, 0},
        {f.Label1, "Full Scale Max", 0, 0, 0, 3, 3, 3, 0, 13, 28, -1},
        {f.TrackBar_FullScaleMax, nullptr, 10, 200, 100, 3, 0, 3, 3, 25, 41, 1},
        {f.Label2, "Length Main Ticks", 0, 0, 0, 3, 3, 3, 0, 13, 72, -1},
        {f.TrackBar_LengthMainTicks, nullptr, 1, 100, 30, 3, 0, 3, 3, 25, 85, 2},
        {f.Label3, "Length Sub Ticks", 0, 0, 0, 3, 3, 3, 0, 13, 116, -1},
        {f.TrackBar_LengthSubTicks, nullptr, 1, 100, 20, 3, 0, 3, 3, 25, 129, 3},
        {f.Label4, "Band Thickness", 0, 0, 0, 3, 3, 3, 0, 13, 160, -1},
        {f.TrackBar_BandThickness, nullptr, 1, 20, 5, 3, 0, 3, 3, 25, 173, 4},
        {f.Label5, "Angle", 0, 0, 0, 3, 3, 3, 0, 13, 204, -1},
        {f.TrackBar_Angle, nullptr, 1, 360, 180, 3, 0, 3, 3, 25, 217, 5},
        {f.Label6, "Ticks Font Size", 0, 0, 0, 3, 3, 3, 0, 13, 248, -1},
        {f.TrackBar_TicksPontSize, nullptr, 1, 30, 10, 3, 0, 3, 3, 25, 261, 6},
        {f.Label7, "Value Font Size", 0, 0, 0, 3, 3, 3, 0, 13, 292, -1},
        {f.TrackBar_ValueFontSize, nullptr, 1, 50, 12, 3, 0, 3, 3, 25, 305, 7},
        {f.Label8, "High Band", 0, 0, 0, 3, 3, 3, 0, 13, 336, -1},
        {f.TrackBar_HighBand, nullptr, 1, 100, 90, 3, 0, 3, 3, 25, 349, 8},
        {f.Label9, "Low Band", 0, 0, 0, 3, 3, 3, 0, 13, 380, -1},
        {f.TrackBar_LowBand, nullptr, 1, 100, 40, 3, 0, 3, 3, 25, 393, 9},
        {f.Label10, "Display Color", 0, 0, 0, 3, 3, 3, 0, 13, 424, -1},
        {f.ColorBox_DisplayColor, nullptr, 0, 0, 0, 3, 3, 3, 3, 22, 440, 10},
        {f.Label11, "Pointer Color", 0, 0, 0, 3, 3, 3, 0, 13, 468, -1},
        {f.ColorBox_PointColor, nullptr, 0, 0, 0, 3, 3, 3, 3, 22, 484, 11},
        {f.Label12, "Font Color", 0, 0, 0, 3, 3, 3, 0, 13, 512, -1},
        {f.ColorBox_FontColor, nullptr, 0, 0, 0, 3, 3, 3, 3, 22, 528, 12},
    };
    // Fatal on a mismatch, because the loop indexes the panel's controls by row. An equal count
    // also shows that the panel holds nothing beyond the table.
    ASSERT_EQ(f.Panel2->get_ControlCount(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        const Row& r = rows[i];
        ASSERT_NE(r.control, nullptr) << "row " << i;
        SCOPED_TRACE(r.control->get_Name());
        // The child order has to match the visual order as well, so the row number serves as the
        // index.
        EXPECT_EQ(f.Panel2->get_Controls(i), r.control);
        EXPECT_EQ(r.control->get_Parent(), f.Panel2);
        EXPECT_EQ(r.control->get_Owner(), &f);
        EXPECT_EQ(r.control->get_Align(), vcl::alTop);
        EXPECT_TRUE(r.control->get_AlignWithMargins());
        EXPECT_EQ(r.control->get_Margins()->get_Left(), r.marginLeft);
        EXPECT_EQ(r.control->get_Margins()->get_Top(), r.marginTop);
        EXPECT_EQ(r.control->get_Margins()->get_Right(), r.marginRight);
        EXPECT_EQ(r.control->get_Margins()->get_Bottom(), r.marginBottom);
        // Top-aligned controls take the panel's width of 204 less their own side margins: the
        // check box runs from 5 to 199, a label from 3 to 201.
        EXPECT_EQ(r.control->get_BoundsRect(),
                  vcl::TRect(r.marginLeft, r.top, 204 - r.marginRight, r.top + r.height));
        if (r.tabOrder >= 0) {
            EXPECT_EQ(r.control->get_TabOrder(), r.tabOrder);
        }
        // The casts pick the checks that fit the control; the zeros and nulls in the other rows
        // only fill columns and are not compared.
        if (auto* label = dynamic_cast<vcl::TLabel*>(r.control)) {
            EXPECT_EQ(label->get_Caption(), r.caption);
        }
        if (auto* bar = dynamic_cast<vcl::TTrackBar*>(r.control)) {
            EXPECT_EQ(bar->get_Min(), r.min);
            EXPECT_EQ(bar->get_Max(), r.max);
            EXPECT_EQ(bar->get_Position(), r.position);
            // Line and page size are both 10, which is why arrow and page keys move a bar equally
            // far in the keyboard test below.
            EXPECT_EQ(bar->get_LineSize(), 10);
            EXPECT_EQ(bar->get_PageSize(), 10);
            EXPECT_EQ(bar->get_Frequency(), 10);
            EXPECT_EQ(bar->get_Orientation(), vcl::trHorizontal);
            // Only that a handler is attached; which setting it drives is checked by the control
            // column tests.
            EXPECT_TRUE(bar->get_OnChange());
        }
    }
    // Written as UTF-8 bytes, so the expected text does not depend on the encoding the compiler
    // assumes for the source.
    EXPECT_EQ(f.CheckBox_AntiAlians->get_Caption(),
              "\xEC\x95\x88\xED\x8B\xB0\xEC\x95\x8C\xEB\xA6\xAC\xEC\x95\x84\xEC\x8B\xB1 (CPU "
              "\xEB\xA7\x8E\xEC\x9D\xB4 \xEB\xA8\xB9\xEC\x9D\x8C)");
    EXPECT_FALSE(f.CheckBox_AntiAlians->get_Checked());
    EXPECT_TRUE(f.CheckBox_AntiAlians->get_OnClick());
    EXPECT_EQ(f.ColorBox_DisplayColor->get_Selected(), vcl::clBlack);
    EXPECT_EQ(f.ColorBox_PointColor->get_Selected(), vcl::clRed);
    EXPECT_EQ(f.ColorBox_FontColor->get_Selected(), vcl::clWhite);
}

// ---- Before the first show -------------------------------------------------

TEST_F(Form1Test, WithoutAGaugeTheTimerAndEveryHandlerDoNothing) {
    TForm1* f = form;
    // The handlers are called directly, so each one surely runs even where the control's value
    // would not change. The form was never shown, so none of them has a gauge to work on.
    const std::function<void()> handlers[] = {
        [f] { f->Timer1Timer(f); },
        [f] { f->CheckBox_AntiAliansClick(f); },
        [f] { f->TrackBar_FullScaleMaxChange(f); },
        [f] { f->TrackBar_LengthMainTicksChange(f); },
        [f] { f->TrackBar_LengthSubTicksChange(f); },
        [f] { f->TrackBar_BandThicknessChange(f); },
        [f] { f->TrackBar_AngleChange(f); },
        [f] { f->TrackBar_TicksPontSizeChange(f); },
        [f] { f->TrackBar_ValueFontSizeChange(f); },
        [f] { f->TrackBar_HighBandChange(f); },
        [f] { f->TrackBar_LowBandChange(f); },
        [f] { f->ColorBox_DisplayColorChange(f); },
        [f] { f->ColorBox_PointColorChange(f); },
        [f] { f->ColorBox_FontColorChange(f); },
    };
    for (const auto& h : handlers) h();
    form->WalkSignal(0);
    // Moving the controls fires their events, which find no gauge either.
    form->TrackBar_Angle->set_Position(90);
    // Differs from the initial unchecked state, so this is a real change of the control.
    form->CheckBox_AntiAlians->set_Checked(true);
    form->ColorBox_PointColor->set_Selected(vcl::clLime);

    // Beyond not crashing, the handlers must not create the gauge or start the timer; both are
    // left to the first show.
    EXPECT_EQ(form->get_Gauge(), nullptr);
    EXPECT_EQ(form->Panel1->get_ControlCount(), 0);
    EXPECT_EQ(form->Panel1->get_ComponentCount(), 0);
    EXPECT_FALSE(form->Timer1->get_Enabled());
}

// ---- The first show ----------------------------------------------------------

TEST_F(Form1Test, FirstShowCreatesAndConfiguresTheGauge) {
    form->Show();
    cls_VelmorGauge* g = form->get_Gauge();
    ASSERT_NE(g, nullptr);
    // Read before any tick can run: Show does not process the event queue.
    EXPECT_EQ(g->get_Value(), 50);
    EXPECT_EQ(g->get_FullScaleMin(), 0);
    EXPECT_EQ(g->get_FullScaleMax(), 100);
    EXPECT_EQ(g->get_HighBand(), 90);
    EXPECT_EQ(g->get_LowBand(), 40);
    EXPECT_EQ(g->get_AngleMin(), 0);
    EXPECT_EQ(g->get_AngleRange(), 180);
    EXPECT_EQ(g->get_PointerWidth(), 2);
    EXPECT_EQ(g->get_LengthMainTicks(), 30);
    EXPECT_EQ(g->get_LengthSubTicks(), 20);
    EXPECT_EQ(g->get_BandThickness(), 5);
    EXPECT_TRUE(g->get_ShowHint());
    EXPECT_TRUE(form->Timer1->get_Enabled());

    // A starting text that stands only until the first tick, which writes the value into the
    // caption.
    EXPECT_EQ(g->get_Caption(), "Adfsafdfdf");
    EXPECT_EQ(g->get_Hint(), "50");
    EXPECT_EQ(g->get_BodyColor(), vcl::clSilver);
    EXPECT_EQ(g->get_DisplayColor(), vcl::clBlack);
    EXPECT_EQ(g->get_PointerColor(), vcl::clRed);
    EXPECT_EQ(g->get_TicksColor(), vcl::clWhite);
    // Yellow and 14 points, although the font colour box holds white and the value size bar stands
    // at 12: the show applies settings of its own, and a control acts on the gauge only once it is
    // changed.
    EXPECT_EQ(g->get_Font()->get_Color(), vcl::clYellow);
    EXPECT_EQ(g->get_Font()->get_Size(), 14);
    EXPECT_EQ(g->get_TicksFont()->get_Color(), vcl::clWhite);
    EXPECT_EQ(g->get_TicksFont()->get_Size(), 10);

    // Owned by Panel1 and filling its client area.
    EXPECT_EQ(g->get_Owner(), form->Panel1);
    EXPECT_EQ(g->get_Parent(), form->Panel1);
    EXPECT_EQ(g->get_Align(), vcl::alClient);
    EXPECT_EQ(g->get_BoundsRect(), form->Panel1->get_ClientRect());
    // The needle points at 50 on the 0..180 degree arc: straight up.
    EXPECT_NEAR(GaugePeek::NeedleAngle(g), kPi / 2, 1e-9);
}

TEST_F(Form1Test, GaugeFollowsTheWindowSize) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    // Resized as the window system does it, through the native window.
    QWidget* window = WidgetOf(form);
    // Fatal, since the next line would go through a null pointer.
    ASSERT_NE(window, nullptr);
    window->resize(723, 705);
    // Lets the native resize reach the form and its aligned children before anything is read.
    QApplication::processEvents();
    EXPECT_EQ(form->get_ClientWidth(), 723);
    // And back through the form's own setters.
    form->set_ClientWidth(623);
    form->set_ClientHeight(605);
    QApplication::processEvents();
    EXPECT_EQ(form->get_ClientWidth(), 623);
    // The setters must reach the native window too. Its size equals the client size, as a widget's
    // size leaves out the window frame.
    EXPECT_EQ(window->size(), QSize(623, 605));
    form->set_ClientWidth(723);
    form->set_ClientHeight(705);
    QApplication::processEvents();
    EXPECT_EQ(form->get_ClientWidth(), 723);
    EXPECT_EQ(form->get_ClientHeight(), 705);
    // The right column keeps its width of 204 and the rest goes to Panel1, whose right edge comes
    // to 723 - 204 - 3 = 516 and whose bottom to 705 - 100 = 605.
    EXPECT_EQ(form->Panel2->get_BoundsRect(), vcl::TRect(723 - 204, 0, 723, 705));
    EXPECT_EQ(form->Panel1->get_BoundsRect(), vcl::TRect(3, 100, 723 - 204 - 3, 705 - 100));
    EXPECT_EQ(g->get_BoundsRect(), form->Panel1->get_ClientRect());
    // Without anti-aliasing the body bitmap has one pixel for each pixel of the control, so it
    // must have been rebuilt at the new size.
    EXPECT_EQ(GaugePeek::Body(g)->get_Width(), g->get_Width());
    EXPECT_EQ(GaugePeek::Body(g)->get_Height(), g->get_Height());
}

TEST_F(Form1Test, TimerRunsTheSignalThroughTheEventLoop) {
    form->Show();
    cls_VelmorGauge* g = form->get_Gauge();
    ASSERT_NE(g, nullptr);
    // Wait for the first tick to replace the initial caption.
    EXPECT_TRUE(QTest::qWaitFor([&] { return g->get_Caption() != "Adfsafdfdf"; }, 5000));
    // No events run between the end of the wait and these reads, so caption and value come from
    // the same tick.
    EXPECT_EQ(g->get_Caption(), vcl::FloatToStr(g->get_Value()));
    // Holds after any number of ticks, because a step that leaves 0 to 100 ends at 50 within the
    // same tick.
    EXPECT_GE(g->get_Value(), 0);
    EXPECT_LE(g->get_Value(), 100);
}

// ---- The simulated signal ----------------------------------------------------

TEST(WalkDirection, EvenMillisecondsStepUpOddOnesDown) {
    struct Case {
        unsigned short msec;
        int step;
    } const cases[] = {{0, 1}, {1, -1}, {2, 1}, {501, -1}, {998, 1}, {999, -1}};
    for (const Case& c : cases) EXPECT_EQ(TForm1::WalkDirection(c.msec), c.step) << c.msec;
}

TEST_F(Form1Test, WalkStepsByOneAndRestartsOutsideZeroToHundred) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    // The limits themselves are allowed: 99 steps up to 100 and stays. From 100 an even
    // millisecond gives 101, which is outside, so the walk restarts at 50; from 0 an odd one does
    // the same through -1. The last case shows that a fraction survives the step and appears in
    // the caption.
    struct Case {
        double from;
        unsigned short msec;
        double to;
        const char* caption;
    } const cases[] = {
        {50, 0, 51, "51"},  {50, 1, 49, "49"},  {99, 0, 100, "100"},
        {1, 1, 0, "0"},     {100, 0, 50, "50"}, {0, 1, 50, "50"},
        {100, 1, 99, "99"}, {0, 0, 1, "1"},     {50.5, 1, 49.5, "49.5"},
    };
    for (const Case& c : cases) {
        // Sets the start anew, so no case depends on the one before it.
        g->set_Value(c.from);
        form->WalkSignal(c.msec);
        // Exact comparison is sound here: whole numbers and halves of this size have exact binary
        // forms.
        EXPECT_EQ(g->get_Value(), c.to) << c.from << " at " << c.msec << " ms";
        EXPECT_EQ(g->get_Caption(), c.caption) << c.from << " at " << c.msec << " ms";
    }
}

TEST_F(Form1Test, TouchingMinusOneAndHundredAndOneLeavesThemAsExtremes) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    g->set_Value(100);
    form->WalkSignal(0);  // 101, then back to 50 in the same tick
    EXPECT_EQ(g->get_Value(), 50);
    // The restart hides 101 from the value, but the recorded maximum proves that the gauge was
    // really given it before 50.
    EXPECT_EQ(g->get_MaxValue(), 101);
    g->set_Value(0);
    form->WalkSignal(1);  // -1, then 50
    EXPECT_EQ(g->get_Value(), 50);
    EXPECT_EQ(g->get_MinValue(), -1);
    // The second restart adds a minimum and must leave the earlier maximum alone.
    EXPECT_EQ(g->get_MaxValue(), 101);
}

TEST_F(Form1Test, TimerHandlerReadsTheClockForItsDirection) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    form->Timer1Timer(form->Timer1);
    // The handler takes its direction from the current time, so the test cannot know it and
    // accepts either single step from 50.
    EXPECT_TRUE(g->get_Value() == 51 || g->get_Value() == 49) << g->get_Value();
    EXPECT_EQ(g->get_Caption(), vcl::FloatToStr(g->get_Value()));
}

// ---- The control column --------------------------------------------------------

TEST_F(Form1Test, AngleBarKeepsTheArcCentredOnTwelveOClock) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    // The start is (180 - span) / 2 in whole degrees, cut towards zero: 183 gives -3 / 2 = -1 and
    // 179 gives 1 / 2 = 0. The cases share one gauge and their order counts: at position 1 the
    // start still moves to 179 / 2 = 89, while the range keeps the 6 of the case before.
    struct Case {
        int position, angleMin, angleRange;
    } const cases[] = {
        {183, -1, 183}, {360, -90, 360}, {6, 87, 6},    {1, 89, 6},  // span 1 refused: 6 stays
        {181, 0, 181},  {179, 0, 179},   {180, 0, 180},
    };
    for (const Case& c : cases) {
        form->TrackBar_Angle->set_Position(c.position);
        EXPECT_EQ(g->get_AngleMin(), c.angleMin) << "position " << c.position;
        EXPECT_EQ(g->get_AngleRange(), c.angleRange) << "position " << c.position;
    }
}

TEST_F(Form1Test, FullScaleBarSetsTheScaleThenBothBands) {
    struct Case {
        int position;
        double max, high, low;
    } const cases[] = {{150, 150, 135, 60}, {10, 10, 9, 4}, {50, 50, 45, 20}, {200, 200, 180, 80}};
    for (const Case& c : cases) {
        // A new form for each case, so every scale is reached from 100 with the bands at 90 and 40
        // and not from the previous case. This local form is shown; the fixture's own stays
        // hidden.
        TForm1 f(nullptr);
        f.Show();
        f.Timer1->set_Enabled(false);
        cls_VelmorGauge* g = f.get_Gauge();
        ASSERT_NE(g, nullptr);
        f.TrackBar_FullScaleMax->set_Position(c.position);
        EXPECT_EQ(g->get_FullScaleMax(), c.max) << c.position;
        // The bands come out at 90 and 40 percent of the new scale, for example 135 and 60 of 150.
        // The comparison allows for floating-point rounding of such products.
        EXPECT_DOUBLE_EQ(g->get_HighBand(), c.high) << c.position;
        EXPECT_DOUBLE_EQ(g->get_LowBand(), c.low) << c.position;
        EXPECT_EQ(g->get_FullScaleMin(), 0);
        // The band bars are not moved.
        EXPECT_EQ(f.TrackBar_HighBand->get_Position(), 90);
        EXPECT_EQ(f.TrackBar_LowBand->get_Position(), 40);
    }
}

TEST_F(Form1Test, BandBarsSetPercentagesOfTheCurrentScale) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    // The scale goes first, since a band bar is read as a percentage of the scale in force when it
    // moves: 50 percent of 150 is 75, and 20 percent is 30.
    form->TrackBar_FullScaleMax->set_Position(150);
    form->TrackBar_HighBand->set_Position(50);
    EXPECT_DOUBLE_EQ(g->get_HighBand(), 75);
    form->TrackBar_LowBand->set_Position(20);
    EXPECT_DOUBLE_EQ(g->get_LowBand(), 30);
}

TEST_F(Form1Test, CrossedBandsPutTheMiddleInTheHighBand) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    form->TrackBar_HighBand->set_Position(10);
    form->TrackBar_LowBand->set_Position(90);
    EXPECT_DOUBLE_EQ(g->get_HighBand(), 10);
    EXPECT_DOUBLE_EQ(g->get_LowBand(), 90);
    // The gauge already stands at 50, so a step to 49 makes the next assignment a real change. At
    // 50 the value is above the high band's 10 and also below the low band's 90; the high band has
    // to win.
    g->set_Value(49);
    g->set_Value(50);
    EXPECT_EQ(g->get_CurrentBand(), velmor::bnHigh);
}

TEST_F(Form1Test, ScaleBelowTheSignalHoldsTheNeedleBeyondTheArc) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    // Shrinks the scale to 0 to 10 while the value stays at 50, far above it.
    form->TrackBar_FullScaleMax->set_Position(10);
    form->WalkSignal(0);
    // The walk ignores the scale: 51 is accepted and lies above it.
    EXPECT_EQ(g->get_Value(), 51);
    // The needle stops 4.5 degrees past the arc's end at 180. Carried on in proportion, 51 on a
    // scale of 10 would be 918 degrees, several turns round.
    EXPECT_NEAR(GaugePeek::NeedleAngle(g), 184.5 * kPi / 180, 1e-9);
}

TEST_F(Form1Test, SimpleBarsCopyTheirPositionIntoTheGauge) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    // Pairs a bar with the getter of the setting it drives. Each position differs from what the
    // first show sets, so a bar without effect cannot pass.
    struct Case {
        vcl::TTrackBar* bar;
        int position;
        std::function<int()> read;
    } const cases[] = {
        {form->TrackBar_LengthMainTicks, 55, [g] { return g->get_LengthMainTicks(); }},
        {form->TrackBar_LengthSubTicks, 7, [g] { return g->get_LengthSubTicks(); }},
        {form->TrackBar_BandThickness, 12, [g] { return g->get_BandThickness(); }},
        {form->TrackBar_TicksPontSize, 21, [g] { return g->get_TicksFont()->get_Size(); }},
        {form->TrackBar_ValueFontSize, 33, [g] { return g->get_Font()->get_Size(); }},
    };
    for (const Case& c : cases) {
        c.bar->set_Position(c.position);
        EXPECT_EQ(c.read(), c.position) << c.bar->get_Name();
    }
}

TEST_F(Form1Test, ColourBoxesSetTheirColours) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    // Each colour differs from the one set by the first show, so every check needs its handler to
    // have run.
    form->ColorBox_DisplayColor->set_Selected(vcl::clNavy);
    EXPECT_EQ(g->get_DisplayColor(), vcl::clNavy);
    form->ColorBox_PointColor->set_Selected(vcl::clLime);
    EXPECT_EQ(g->get_PointerColor(), vcl::clLime);
    form->ColorBox_FontColor->set_Selected(vcl::clAqua);
    EXPECT_EQ(g->get_Font()->get_Color(), vcl::clAqua);
    // One box drives two fonts: the value's font and that of the tick labels, which start out
    // yellow and white.
    EXPECT_EQ(g->get_TicksFont()->get_Color(), vcl::clAqua);
}

// Marks the composed picture; any redraw of the needle or the body recomposes
// it and wipes the mark.
void Mark(cls_VelmorGauge* g) {
    // Writes into the bitmap's own memory without telling the gauge, so the marking itself causes
    // no redraw. The row must hold at least three bytes, which is why the test first asserts that
    // the bitmap is not empty.
    std::uint8_t* p = GaugePeek::Compose(g)->ScanLine(0);
    p[0] = 0x12, p[1] = 0x34, p[2] = 0x56;
}
bool Marked(cls_VelmorGauge* g) {
    const std::uint8_t* p = GaugePeek::Compose(g)->ScanLine(0);
    return p[0] == 0x12 && p[1] == 0x34 && p[2] == 0x56;
}

TEST_F(Form1Test, PickingTheColourTheGaugeHasChangesNothing) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    ASSERT_FALSE(GaugePeek::Compose(g)->Empty());

    Mark(g);
    // Called directly because the boxes already hold these colours; this way the handlers run
    // although no selection changes.
    form->ColorBox_DisplayColorChange(form->ColorBox_DisplayColor);  // clBlack, as held
    form->ColorBox_PointColorChange(form->ColorBox_PointColor);      // clRed, as held
    EXPECT_TRUE(Marked(g)) << "an unchanged colour redrew the gauge";
    EXPECT_EQ(g->get_DisplayColor(), vcl::clBlack);
    EXPECT_EQ(g->get_PointerColor(), vcl::clRed);

    // A different colour does redraw (the mark is a fair witness).
    form->ColorBox_PointColor->set_Selected(vcl::clLime);
    EXPECT_FALSE(Marked(g));
}

TEST_F(Form1Test, AntiAliasingOnAndOffReturnsToSingleResolution) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    form->CheckBox_AntiAlians->set_Checked(true);
    EXPECT_TRUE(g->get_AntiAliased());
    // Anti-aliasing draws at three times the size in each direction, so the body bitmap is three
    // times as wide as the control.
    EXPECT_EQ(GaugePeek::Scale(g), 3);
    EXPECT_EQ(GaugePeek::Body(g)->get_Width(), 3 * g->get_Width());

    form->CheckBox_AntiAlians->set_Checked(false);
    EXPECT_FALSE(g->get_AntiAliased());
    EXPECT_EQ(GaugePeek::Scale(g), 1);
    // Switching off has to rebuild the bitmap at the control's size, not merely reset the factor.
    EXPECT_EQ(GaugePeek::Body(g)->get_Width(), g->get_Width());
    EXPECT_EQ(GaugePeek::Body(g)->get_Height(), g->get_Height());
}

// ---- Through the real widgets ------------------------------------------------

TEST_F(Form1Test, ArrowKeyOnTheAngleBarMovesItByTen) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    // Key events go to the native slider, since the control's outermost widget may be only a
    // container around it.
    QAbstractSlider* slider = NativeOf<QAbstractSlider>(form->TrackBar_Angle);
    ASSERT_NE(slider, nullptr);
    // As on the classic track bar: Right and PageDown increase, Left and
    // PageUp decrease, each by 10 here.
    struct Step {
        // The steps build on one another from the initial 180, and each expected start follows
        // from the span: at 190 it is (180 - 190) / 2 = -5. The last step returns to 180 and so to
        // a start of 0.
        Qt::Key key;
        int position, angleMin;
    } const steps[] = {{Qt::Key_Right, 190, -5},
                       {Qt::Key_PageDown, 200, -10},
                       {Qt::Key_Left, 190, -5},
                       {Qt::Key_PageUp, 180, 0}};
    for (const Step& s : steps) {
        QTest::keyClick(slider, s.key);
        EXPECT_EQ(form->TrackBar_Angle->get_Position(), s.position) << s.key;
        EXPECT_EQ(g->get_AngleMin(), s.angleMin) << s.key;
        EXPECT_EQ(g->get_AngleRange(), s.position) << s.key;
    }
}

TEST_F(Form1Test, ClickOnTheCheckBoxTogglesAntiAliasing) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    QCheckBox* box = NativeOf<QCheckBox>(form->CheckBox_AntiAlians);
    ASSERT_NE(box, nullptr);
    // A check box reacts only to clicks on its indicator or text, so the point lies near the left
    // edge at half height and not in the middle of the widget.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_TRUE(form->CheckBox_AntiAlians->get_Checked());
    EXPECT_TRUE(g->get_AntiAliased());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_FALSE(form->CheckBox_AntiAlians->get_Checked());
    EXPECT_FALSE(g->get_AntiAliased());
}

// ---- A later show ----------------------------------------------------------------

TEST_F(Form1Test, SecondShowRestoresTheSettingsButNotTheControls) {
    cls_VelmorGauge* g = ShowHeld();
    ASSERT_NE(g, nullptr);
    // Moves every bar and colour box away from its initial state, so that the second show has
    // something to restore in each setting they drive.
    form->TrackBar_FullScaleMax->set_Position(150);
    form->TrackBar_Angle->set_Position(300);
    form->TrackBar_LengthMainTicks->set_Position(60);
    form->TrackBar_LengthSubTicks->set_Position(5);
    form->TrackBar_BandThickness->set_Position(15);
    form->TrackBar_HighBand->set_Position(20);
    form->TrackBar_LowBand->set_Position(80);
    form->TrackBar_TicksPontSize->set_Position(25);
    form->TrackBar_ValueFontSize->set_Position(40);
    form->ColorBox_DisplayColor->set_Selected(vcl::clNavy);
    form->ColorBox_PointColor->set_Selected(vcl::clLime);
    form->ColorBox_FontColor->set_Selected(vcl::clAqua);
    // One even step takes the value from 50 to 51 and replaces the starting caption.
    form->WalkSignal(0);
    // Pointer width, body colour and tick colour have no control in the column, so they are
    // changed on the gauge itself.
    g->set_PointerWidth(7);
    g->set_BodyColor(vcl::clGray);
    g->set_TicksColor(vcl::clMaroon);
    // Without this the later check for 50 would pass even if the show restored nothing.
    ASSERT_NE(g->get_Value(), 50);

    form->Hide();
    form->Show();
    // The second show starts the timer again; it is stopped before any event runs, so the restored
    // value is still untouched.
    form->Timer1->set_Enabled(false);

    // The same object with Panel1 still owning one component: the second show configures the
    // existing gauge again and does not create another.
    EXPECT_EQ(form->get_Gauge(), g);
    EXPECT_EQ(form->Panel1->get_ComponentCount(), 1);
    EXPECT_EQ(g->get_Value(), 50);
    EXPECT_EQ(g->get_Caption(), "Adfsafdfdf");
    EXPECT_EQ(g->get_FullScaleMax(), 100);
    EXPECT_EQ(g->get_HighBand(), 90);
    EXPECT_EQ(g->get_LowBand(), 40);
    // The arc is back to 0 and 180, although the angle bar was left at 300.
    EXPECT_EQ(g->get_AngleMin(), 0);
    EXPECT_EQ(g->get_AngleRange(), 180);
    EXPECT_EQ(g->get_LengthMainTicks(), 30);
    EXPECT_EQ(g->get_LengthSubTicks(), 20);
    EXPECT_EQ(g->get_BandThickness(), 5);
    EXPECT_EQ(g->get_PointerWidth(), 2);
    EXPECT_EQ(g->get_BodyColor(), vcl::clSilver);
    EXPECT_EQ(g->get_DisplayColor(), vcl::clBlack);
    EXPECT_EQ(g->get_PointerColor(), vcl::clRed);
    EXPECT_EQ(g->get_TicksColor(), vcl::clWhite);
    EXPECT_EQ(g->get_Font()->get_Color(), vcl::clYellow);
    EXPECT_EQ(g->get_Font()->get_Size(), 14);
    EXPECT_EQ(g->get_TicksFont()->get_Color(), vcl::clWhite);
    EXPECT_EQ(g->get_TicksFont()->get_Size(), 10);

    // The controls keep what the user set.
    EXPECT_EQ(form->TrackBar_FullScaleMax->get_Position(), 150);
    // From here bar and gauge disagree, 300 against a range of 180, and stay so until the bar is
    // moved again.
    EXPECT_EQ(form->TrackBar_Angle->get_Position(), 300);
    EXPECT_EQ(form->TrackBar_HighBand->get_Position(), 20);
    EXPECT_EQ(form->ColorBox_DisplayColor->get_Selected(), vcl::clNavy);
    EXPECT_EQ(form->ColorBox_FontColor->get_Selected(), vcl::clAqua);
}

}  // namespace
