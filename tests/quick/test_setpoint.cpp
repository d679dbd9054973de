// VelmorGauge's setpoint as the user moves it in a Qt Quick window: a drag
// on the arc, the keys and the wheel through the window's event delivery,
// the signals as QML handlers count them, the tab focus while interactive,
// and the readout in the item's locale.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>
#include <limits>
#include <memory>

namespace {

// A window with a text field and an interactive gauge after it, whose
// handlers count each signal.
struct SetpointScene : ::testing::Test {
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    QQuickItem* gauge = nullptr;
    QQuickItem* field = nullptr;

    void SetUp() override {
        engine.addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import Velmor.Gauge
Window {
    width: 400; height: 320; visible: true
    TextInput { objectName: "field"; width: 100; height: 20; activeFocusOnTab: true; text: "x" }
    VelmorGauge {
        objectName: "gauge"
        y: 40; width: 300; height: 240
        look: VelmorGauge.Classic
        setpoint: 50; setpointStep: 2; interactive: true
        property int changes: 0
        property int edits: 0
        property int finished: 0
        onSetpointChanged: changes++
        onSetpointEdited: edits++
        onSetpointEditingFinished: finished++
    }
})",
                          QUrl(QStringLiteral("file:///setpoint_test.qml")));
        root.reset(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window = qobject_cast<QQuickWindow*>(root.get());
        ASSERT_NE(window, nullptr);
        gauge = window->findChild<QQuickItem*>(QStringLiteral("gauge"));
        field = window->findChild<QQuickItem*>(QStringLiteral("field"));
        ASSERT_TRUE(gauge && field);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    int Count(const char* name) const { return gauge->property(name).toInt(); }
    double Setpoint() const { return gauge->property("setpoint").toDouble(); }
    // The window point at `value` on the arc, a little inside the dial circle.
    QPoint ArcPoint(double value) const {
        QPointF p;
        QMetaObject::invokeMethod(gauge, "pointForValue", Q_RETURN_ARG(QPointF, p), Q_ARG(double, value),
                                  Q_ARG(double, 0.97));
        return gauge->mapToScene(p).toPoint();
    }
    bool Wheel(QPoint delta) {
        const QPointF at = gauge->mapToScene(QPointF(gauge->width() / 2, gauge->height() / 2));
        QWheelEvent e(at, window->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window, &e);
        return e.isAccepted();
    }
};

}  // namespace

TEST_F(SetpointScene, ADragOnTheArcMovesItAndTheReleaseEndsTheEditOnce) {
    EXPECT_EQ(Count("changes"), 0) << "the declared setpoint is no change";
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, ArcPoint(20));
    EXPECT_NEAR(Setpoint(), 20.0, 1.0);
    EXPECT_TRUE(gauge->hasActiveFocus()) << "a press gives it the focus";
    QTest::mouseMove(window, ArcPoint(45));
    EXPECT_NEAR(Setpoint(), 45.0, 1.0);
    QTest::mouseMove(window, ArcPoint(70));
    EXPECT_NEAR(Setpoint(), 70.0, 1.0);
    EXPECT_EQ(Count("finished"), 0);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, ArcPoint(70));
    EXPECT_EQ(Count("changes"), 3);
    EXPECT_EQ(Count("edits"), 3);
    EXPECT_EQ(Count("finished"), 1);
    // The program's change: no edit.
    gauge->setProperty("setpoint", 10.0);
    EXPECT_EQ(Count("changes"), 4);
    EXPECT_EQ(Count("edits"), 3);
}

TEST_F(SetpointScene, KeysAndTheWheelStepItWhileInteractiveAndPassOtherwise) {
    gauge->forceActiveFocus();
    ASSERT_TRUE(gauge->hasActiveFocus());
    const struct {
        Qt::Key key;
        double expected;
    } keys[] = {{Qt::Key_Up, 52},       {Qt::Key_Left, 50}, {Qt::Key_PageUp, 70},
                {Qt::Key_PageDown, 50}, {Qt::Key_End, 100}, {Qt::Key_Home, 0}};
    int n = 0;
    for (const auto& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
        QTest::keyClick(window, k.key);
        ++n;
        EXPECT_EQ(Setpoint(), k.expected);
        EXPECT_EQ(Count("edits"), n);
        EXPECT_EQ(Count("finished"), n);
    }
    EXPECT_TRUE(Wheel(QPoint(0, 60)));
    EXPECT_EQ(Setpoint(), 0.0) << "half a notch";
    EXPECT_TRUE(Wheel(QPoint(0, 60)));
    EXPECT_EQ(Setpoint(), 2.0);
    EXPECT_EQ(Count("finished"), n + 1);
    gauge->setProperty("interactive", false);
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_FALSE(Wheel(QPoint(0, 120)));
    EXPECT_EQ(Setpoint(), 2.0);
}

TEST_F(SetpointScene, TabReachesTheGaugeOnlyWhileInteractive) {
    field->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_TRUE(gauge->hasActiveFocus());
    EXPECT_TRUE(gauge->activeFocusOnTab());
    // Off, it lets the focus go (keys would reach nothing) and is out of the
    // tab chain as before.
    gauge->setProperty("interactive", false);
    EXPECT_FALSE(gauge->hasActiveFocus());
    EXPECT_FALSE(gauge->activeFocusOnTab());
    field->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_FALSE(gauge->hasActiveFocus());
    // Nor does a press take the focus then.
    field->forceActiveFocus();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, ArcPoint(30));
    EXPECT_FALSE(gauge->hasActiveFocus());
    EXPECT_EQ(Setpoint(), 50.0);
}

TEST_F(SetpointScene, TheReadoutWritesTheNumberInTheItemsLocaleAndBadValuesAreRefused) {
    // Whole tick numbers, which no locale changes: only the readout can.
    gauge->setProperty("value", 1.25);
    const QLocale french(QLocale::French, QLocale::France);
    const auto picture = [&](const QLocale& locale) {
        gauge->setProperty("locale", locale);
        return window->grabWindow();
    };
    const QImage plainC = picture(QLocale::c());
    EXPECT_EQ(picture(french), plainC) << "no readout, nothing in the locale";
    gauge->setProperty("readoutVisible", true);
    gauge->setProperty("readoutUnits", QStringLiteral("A"));
    const QImage readoutC = picture(QLocale::c());
    EXPECT_NE(picture(french), readoutC);
    EXPECT_EQ(gauge->property("valueText").toString(), QStringLiteral("1,25"));
    gauge->setProperty("readoutPlace", 5);
    EXPECT_EQ(gauge->property("readoutPlace").toInt(), 0) << "out of range";
    gauge->setProperty("setpoint", std::numeric_limits<double>::infinity());
    EXPECT_EQ(Setpoint(), 50.0);
}
