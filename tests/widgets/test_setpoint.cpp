// GaugeWidget's setpoint as the user moves it: presses and drags on the arc,
// the keys, the wheel and the accessible value interface, each through the
// real widget and its events; what each action signals, the program's
// changes told apart from the user's, the focus policy, and bad input.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLineF>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "GaugeAccessible.h"
#include "signal_log.h"
#include "velmor/GaugeWidget.h"
#include "warning_log.h"

using velmor::GaugeWidget;
using Log = std::set<std::string>;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// An interactive gauge on 0 .. 100 with its setpoint at 50, steps of 2.
void MakeInteractive(GaugeWidget& w) {
    w.setLook(GaugeWidget::Classic);
    w.resize(300, 240);
    w.setSetpoint(50);
    w.setSetpointStep(2);
    w.setInteractive(true);
}

// The widget point at `value` on the arc, a little inside the dial circle.
QPoint ArcPoint(const GaugeWidget& w, double value) { return w.pointForValue(value, 0.97).toPoint(); }

// Counts the key presses a widget's parent gets: those the gauge passed on.
class Passed : public QObject {
public:
    explicit Passed(QObject* watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) ++count;
        return false;
    }
    int count = 0;
};

// A number as the signal log writes it.
std::string Text(double v) { return QVariant(v).toString().toStdString(); }

// Whether the gauge took the wheel event (Qt passes on only the window
// system's own ones to the parent, so the test looks at the event).
bool Wheel(QWidget* w, QPoint delta, bool inverted = false) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  inverted);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

}  // namespace

TEST(GaugeWidgetSetpoint, APressOnTheArcPutsItThereADragMovesItAndTheReleaseEndsTheEdit) {
    GaugeWidget w;
    MakeInteractive(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    SignalLog log(&w);
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, ArcPoint(w, 20));
    // A pixel of the arc is a fraction of a unit on this scale.
    EXPECT_NEAR(w.setpoint(), 20.0, 1.0);
    const std::string at = Text(w.setpoint());
    Log pressed = log.Take();
    EXPECT_EQ(pressed.count("setpointChanged(" + at + ")"), 1u);
    EXPECT_EQ(pressed.count("setpointEdited(" + at + ")"), 1u);
    EXPECT_EQ(pressed.count("setpointEditingFinished()"), 0u);
    // Two moves along the arc, each one change.
    for (const double target : {60.0, 75.0}) {
        QTest::mouseMove(&w, ArcPoint(w, target));
        EXPECT_NEAR(w.setpoint(), target, 1.0);
        const std::string now = Text(w.setpoint());
        EXPECT_EQ(log.Take(), (Log{"setpointChanged(" + now + ")", "setpointEdited(" + now + ")"}));
    }
    const double dropped = w.setpoint();
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, ArcPoint(w, 75));
    EXPECT_EQ(log.Take().count("setpointEditingFinished()"), 1u);
    EXPECT_EQ(w.setpoint(), dropped);
    // A move after the release drags nothing.
    QTest::mouseMove(&w, ArcPoint(w, 30));
    EXPECT_EQ(w.setpoint(), dropped);
    // Off the arc (the hub) a press moves nothing; so does a press on the
    // arc while the gauge is not interactive.
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, w.pointForValue(50, 0.0).toPoint());
    EXPECT_EQ(w.setpoint(), dropped);
    w.setInteractive(false);
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, ArcPoint(w, 30));
    EXPECT_EQ(w.setpoint(), dropped);
    for (const std::string& s : log.Take()) EXPECT_EQ(s.rfind("setpoint", 0), std::string::npos) << s;
}

TEST(GaugeWidgetSetpoint, InteractiveOffDuringADragEndsIt) {
    GaugeWidget w;
    MakeInteractive(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, ArcPoint(w, 30));
    SignalLog log(&w);
    w.setInteractive(false);
    EXPECT_EQ(log.Take(), (Log{"interactiveChanged(false)", "setpointEditingFinished()"}));
    const double held = w.setpoint();
    QTest::mouseMove(&w, ArcPoint(w, 80));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, ArcPoint(w, 80));
    EXPECT_EQ(w.setpoint(), held);
    EXPECT_EQ(log.Take(), Log{});
}

struct KeyCase {
    Qt::Key key;
    double expected;  // from 50, steps of 2, limits 10 .. 90
    bool reversed = false;
};

TEST(GaugeWidgetSetpoint, EachKeyStepsOnceAndItsReleaseEndsTheEdit) {
    const KeyCase cases[] = {
        {Qt::Key_Up, 52},
        {Qt::Key_Right, 52},
        {Qt::Key_Down, 48},
        {Qt::Key_Left, 48},
        {Qt::Key_PageUp, 70},
        {Qt::Key_PageDown, 30},
        {Qt::Key_Home, 10},
        {Qt::Key_End, 90},
        // Reversed, Left and Right go the marker's way round the dial.
        {Qt::Key_Right, 48, true},
        {Qt::Key_Left, 52, true},
        {Qt::Key_Up, 52, true},
        {Qt::Key_Down, 48, true},
        {Qt::Key_Home, 10, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() + (c.reversed ? " reversed" : ""));
        GaugeWidget w;
        MakeInteractive(w);
        w.setReversed(c.reversed);
        w.setSetpointMinimum(10);
        w.setSetpointMaximum(90);
        SignalLog log(&w);
        QTest::keyPress(&w, c.key);
        EXPECT_EQ(w.setpoint(), c.expected);
        const std::string v = Text(c.expected);
        EXPECT_EQ(log.Take(), (Log{"setpointChanged(" + v + ")", "setpointEdited(" + v + ")"}));
        QTest::keyRelease(&w, c.key);
        EXPECT_EQ(log.Take(), Log{"setpointEditingFinished()"});
    }
}

TEST(GaugeWidgetSetpoint, AHeldKeyRepeatsItsStepAndEndsTheEditOnceAtItsLastRelease) {
    GaugeWidget w;
    MakeInteractive(w);
    QSignalSpy changed(&w, &GaugeWidget::setpointChanged);
    QSignalSpy finished(&w, &GaugeWidget::setpointEditingFinished);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    // The window system's repeats: a release and a press, both marked so.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), true);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&w, &up);
        QApplication::sendEvent(&w, &down);
    }
    EXPECT_EQ(finished.count(), 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&w, &release);
    EXPECT_EQ(w.setpoint(), 58.0);
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(finished.count(), 1);
}

TEST(GaugeWidgetSetpoint, KeysAndTheWheelGoToTheParentUnlessTheGaugeMayTakeThem) {
    QWidget parent;
    auto* w = new GaugeWidget(&parent);
    Passed passed(&parent);
    MakeInteractive(*w);
    // Taken: the setpoint's keys and the wheel; passed on: other keys.
    QTest::keyClick(w, Qt::Key_Up);
    EXPECT_TRUE(Wheel(w, QPoint(0, 120)));
    EXPECT_EQ(passed.count, 0);
    EXPECT_EQ(w->setpoint(), 54.0);
    QTest::keyClick(w, Qt::Key_A);
    EXPECT_EQ(passed.count, 1);
    // Not interactive, or no setpoint to move: everything passed on.
    const auto allPassed = [&] {
        passed.count = 0;
        QTest::keyClick(w, Qt::Key_Up);
        return passed.count == 1 && !Wheel(w, QPoint(0, 120));
    };
    w->setInteractive(false);
    EXPECT_TRUE(allPassed());
    EXPECT_EQ(w->setpoint(), 54.0);
    w->setInteractive(true);
    w->setSetpoint(kNaN);
    EXPECT_TRUE(allPassed());
    EXPECT_TRUE(std::isnan(w->setpoint()));
}

struct WheelCase {
    const char* what;
    std::vector<QPoint> deltas;
    bool inverted;
    double expected;  // from 50, steps of 2, limits 0 .. 100
    int stepped;      // events that moved it (one edit each)
};

TEST(GaugeWidgetSetpoint, TheWheelStepsOncePerNotchSummingFineDeltas) {
    const WheelCase cases[] = {
        {"a notch up", {{0, 120}}, false, 52, 1},
        {"a notch down", {{0, -120}}, false, 48, 1},
        {"three notches at once", {{0, 360}}, false, 56, 1},
        {"eighths of a notch summed", {{0, 15}, {0, 45}, {0, 60}}, false, 52, 1},
        {"fine deltas both ways cancel", {{0, 100}, {0, -100}, {0, 100}}, false, 50, 0},
        {"a remainder carried over", {{0, 180}, {0, 60}}, false, 54, 2},
        {"inverted", {{0, 120}}, true, 48, 1},
        {"a sideways wheel", {{-240, 0}}, false, 46, 1},
        {"a huge turn stops at the maximum", {{0, INT_MAX}}, false, 100, 1},
        {"the most negative turn inverted", {{0, INT_MIN}}, true, 100, 1},
        {"and down to the minimum", {{0, INT_MIN}}, false, 0, 1},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.what);
        GaugeWidget w;
        MakeInteractive(w);
        QSignalSpy edited(&w, &GaugeWidget::setpointEdited);
        QSignalSpy finished(&w, &GaugeWidget::setpointEditingFinished);
        for (const QPoint& d : c.deltas) Wheel(&w, d, c.inverted);
        EXPECT_EQ(w.setpoint(), c.expected);
        EXPECT_EQ(edited.count(), c.stepped);
        EXPECT_EQ(finished.count(), c.stepped);
    }
}

TEST(GaugeWidgetSetpoint, TheProgramsChangesAreNoEdits) {
    GaugeWidget w;
    MakeInteractive(w);
    SignalLog log(&w);
    w.setSetpoint(30);
    EXPECT_EQ(log.Take(), Log{"setpointChanged(30)"});
    // Limits that hold it: a change, no edit; the setpoint as set comes back.
    w.setSetpointMinimum(40);
    EXPECT_EQ(log.Take(), (Log{"setpointChanged(40)", "setpointMinimumChanged(40)"}));
    w.resetSetpointMinimum();
    EXPECT_EQ(log.Take(), (Log{"setpointChanged(30)", "setpointMinimumChanged(nan)"}));
    // The scale's ends are the limits until they are set.
    w.setMaximum(20);
    EXPECT_TRUE(std::isnan(w.setpointMaximum()));
    EXPECT_EQ(w.setpoint(), 20.0);
    EXPECT_EQ(log.Take().count("setpointChanged(20)"), 1u);
    w.setMaximum(100);
    EXPECT_EQ(w.setpoint(), 30.0);
    // After the user's edit, the edited setpoint is the one kept.
    QTest::keyClick(&w, Qt::Key_Up);
    log.Take();
    w.setSetpointMaximum(25);
    w.resetSetpointMaximum();
    EXPECT_EQ(w.setpoint(), 32.0);
}

TEST(GaugeWidgetSetpoint, TheSetpointAndItsLimitsGiveTheSameInAnyOrder) {
    // setpoint 70, setpointMaximum 60, maximum 200: each of the six orders.
    using Setter = void (*)(GaugeWidget&);
    const Setter setters[] = {[](GaugeWidget& w) { w.setSetpoint(70); },
                              [](GaugeWidget& w) { w.setSetpointMaximum(60); },
                              [](GaugeWidget& w) { w.setMaximum(200); }};
    int order[] = {0, 1, 2};
    do {
        GaugeWidget w;
        for (const int i : order) setters[i](w);
        EXPECT_EQ(w.setpoint(), 60.0) << order[0] << order[1] << order[2];
        w.resetSetpointMaximum();
        EXPECT_EQ(w.setpoint(), 70.0) << order[0] << order[1] << order[2];
    } while (std::next_permutation(std::begin(order), std::end(order)));
}

TEST(GaugeWidgetSetpoint, BadValuesAreRefusedWithOneWarningEach) {
    GaugeWidget w;
    MakeInteractive(w);
    w.setSetpointMinimum(10);
    w.setSetpointMaximum(90);
    WarningLog warnings;
    SignalLog log(&w);
    const std::function<void()> refused[] = {
        [&] { w.setSetpoint(kInf); },
        [&] { w.setSetpoint(-kInf); },
        [&] { w.setSetpointStep(kNaN); },
        [&] { w.setSetpointStep(kInf); },
        [&] { w.setSetpointStep(0); },
        [&] { w.setSetpointStep(-1); },
        [&] { w.setSetpointMinimum(kInf); },
        [&] { w.setSetpointMinimum(95); },
        [&] { w.setSetpointMaximum(-kInf); },
        [&] { w.setSetpointMaximum(5); },
        [&] { w.setReadoutPlace(static_cast<GaugeWidget::ReadoutPlace>(2)); },
        [&] { w.setReadoutPlace(static_cast<GaugeWidget::ReadoutPlace>(-1)); },
    };
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(i);
        refused[i]();
        EXPECT_EQ(warnings.Take().size(), 1);
        EXPECT_EQ(log.Take(), Log{});
    }
    EXPECT_EQ(w.setpoint(), 50.0);
    EXPECT_EQ(w.setpointStep(), 2.0);
    EXPECT_EQ(w.setpointMinimum(), 10.0);
    EXPECT_EQ(w.setpointMaximum(), 90.0);
    EXPECT_EQ(w.readoutPlace(), GaugeWidget::UnderHub);
    // A logarithmic scale's step is a factor above 1.
    w.setMinimum(1);
    w.setScaleType(GaugeWidget::Logarithmic);
    w.setSetpointStep(1);
    EXPECT_EQ(warnings.Take().size(), 1);
    w.setSetpointStep(3);
    EXPECT_EQ(warnings.Take().size(), 0);
    EXPECT_EQ(w.setpointStep(), 3.0);
    QTest::keyClick(&w, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(w.setpoint(), 90.0) << "50 x 3, held at the maximum";
    QTest::keyClick(&w, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(w.setpoint(), 30.0);
}

TEST(GaugeWidgetSetpoint, InteractiveGaugesTakeClickAndTabFocusAndGiveBackTheOldPolicy) {
    GaugeWidget w;
    EXPECT_EQ(w.focusPolicy(), Qt::NoFocus);
    w.setFocusPolicy(Qt::TabFocus);
    w.setInteractive(true);
    EXPECT_EQ(w.focusPolicy(), Qt::StrongFocus);
    w.setInteractive(false);
    EXPECT_EQ(w.focusPolicy(), Qt::TabFocus);

    // A click on it and a tab to it give it the focus.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit;
    auto* gauge = new GaugeWidget;
    layout->addWidget(edit);
    layout->addWidget(gauge);
    gauge->setMinimumSize(200, 160);
    gauge->setSetpoint(50);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::mouseClick(gauge, Qt::LeftButton, Qt::NoModifier, gauge->rect().center());
    EXPECT_TRUE(edit->hasFocus()) << "not interactive: no focus";
    gauge->setInteractive(true);
    QTest::mouseClick(gauge, Qt::LeftButton, Qt::NoModifier, gauge->rect().center());
    EXPECT_TRUE(gauge->hasFocus());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(gauge->hasFocus());
    // The focus reaches the keys.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_End);
    EXPECT_EQ(gauge->setpoint(), 100.0);
}

namespace {

std::vector<double> accessibleValues;

void RecordValue(QAccessibleEvent* e) {
    if (e->type() == QAccessible::ValueChanged)
        accessibleValues.push_back(static_cast<QAccessibleValueChangeEvent*>(e)->value().toDouble());
}

}  // namespace

TEST(GaugeWidgetSetpoint, TheAccessibleValueIsTheSetpointWhileInteractiveOneEventPerStep) {
    GaugeWidget w;
    MakeInteractive(w);
    w.setSetpointMaximum(60);
    w.setValue(12.5);
    const velmor::AccessibleUpdate before = velmor::gaugeAccessibleUpdate;
    velmor::gaugeAccessibleUpdate = &RecordValue;
    accessibleValues.clear();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(a, nullptr);
    QAccessibleValueInterface* v = a->valueInterface();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentValue().toDouble(), 50.0);
    EXPECT_EQ(v->maximumValue().toDouble(), 60.0);
    EXPECT_EQ(v->minimumValue().toDouble(), 0.0);
    EXPECT_EQ(v->minimumStepSize().toDouble(), 2.0);
    EXPECT_EQ(a->text(QAccessible::Description).toStdString(), "value 12.5, low");

    QSignalSpy edited(&w, &GaugeWidget::setpointEdited);
    QSignalSpy finished(&w, &GaugeWidget::setpointEditingFinished);
    v->setCurrentValue(42.0);
    EXPECT_EQ(w.setpoint(), 42.0);
    v->setCurrentValue(99.0);  // held at the limit
    EXPECT_EQ(w.setpoint(), 60.0);
    EXPECT_EQ(edited.count(), 2);
    EXPECT_EQ(finished.count(), 2);
    QTest::keyClick(&w, Qt::Key_Down);
    QTest::keyClick(&w, Qt::Key_Down);
    // One event per step, the measured value's changes none meanwhile.
    w.setValue(20);
    EXPECT_EQ(accessibleValues, (std::vector<double>{42.0, 60.0, 58.0, 56.0}));
    {
        WarningLog warnings;
        v->setCurrentValue(QStringLiteral("warm"));
        v->setCurrentValue(kInf);
        EXPECT_EQ(warnings.Take().size(), 2);
        EXPECT_EQ(w.setpoint(), 56.0);
    }
    // Not interactive: the measured value again, read-only.
    w.setInteractive(false);
    EXPECT_EQ(v->currentValue().toDouble(), 20.0);
    v->setCurrentValue(10.0);
    EXPECT_EQ(w.setpoint(), 56.0);
    accessibleValues.clear();
    w.setValue(30);
    EXPECT_EQ(accessibleValues, std::vector<double>{30.0});
    velmor::gaugeAccessibleUpdate = before;
}

TEST(GaugeWidgetSetpoint, TheReadoutWritesTheValueInTheWidgetsLocale) {
    GaugeWidget w;
    w.resize(300, 240);
    w.setReadoutVisible(true);
    w.setReadoutUnits(QStringLiteral("bar"));
    w.setValue(2.5);
    EXPECT_EQ(w.gauge()->ReadoutText(), "2.5 bar");
    const QImage point = w.grab().toImage();
    w.setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(w.gauge()->ReadoutText(), "2,5 bar");
    EXPECT_NE(w.grab().toImage(), point) << "drawn again";
    w.setReadoutPlace(GaugeWidget::DialCentre);
    EXPECT_EQ(w.gauge()->get_ReadoutPlace(), velmor::rpDialCentre);
}

TEST(GaugeWidgetSetpoint, TheMarkerHasRoomInsideTheWidgetInEveryLook) {
    // The setpoint on the top of each look's arc: its marker, orange, lies
    // beyond the band ring, where Modern and Flat leave no margin of their own.
    for (const GaugeWidget::Look look : {GaugeWidget::Classic, GaugeWidget::Modern, GaugeWidget::Flat}) {
        SCOPED_TRACE(static_cast<int>(look));
        GaugeWidget w;
        w.setLook(look);
        w.resize(300, 300);
        const QRect room = w.rect().adjusted(1, 1, -1, -1);
        const double top = w.valueForAngle(90);
        w.setSetpoint(top);
        w.setSetpointColor(QColor(255, 0, 255));
        const QImage picture = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QRect marker;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == qRgb(255, 0, 255)) marker |= QRect(x, y, 1, 1);
        EXPECT_FALSE(marker.isEmpty());
        EXPECT_TRUE(room.contains(marker)) << marker.top();
        // Without a setpoint the dial takes the room again.
        const double radius = QLineF(w.pointForValue(top, 0), w.pointForValue(top, 1)).length();
        w.setSetpoint(kNaN);
        EXPECT_GE(QLineF(w.pointForValue(top, 0), w.pointForValue(top, 1)).length(), radius);
    }
}
