// GaugeWidget's further needles (velmor::GaugeNeedle) and its damped
// needles' rest: the control shows what the needle objects say, in their
// order and in the picture; a needle belongs to one gauge and leaves it when
// either goes; the 17th is refused; settled() comes once per rest; the
// needle's and the spring's bad values are refused.
#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "signal_log.h"
#include "velmor/GaugeNeedle.h"
#include "velmor/GaugeWidget.h"

using velmor::GaugeNeedle;
using velmor::GaugeWidget;
using Log = std::set<std::string>;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

QImage Grab(GaugeWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The control's needle as the needle object says it.
velmor::TNeedle NeedleOf(double value, vcl::TColor color, int width, double length,
                         velmor::TNeedleShape shape) {
    velmor::TNeedle n;
    n.Value = value;
    n.Color = color;
    n.Width = width;
    n.Length = length;
    n.Shape = shape;
    return n;
}

}  // namespace

TEST(GaugeWidgetNeedles, TheControlShowsTheNeedlesAsTheObjectsSayInTheirOrder) {
    GaugeWidget w;
    w.resize(300, 240);
    GaugeNeedle a, b;
    a.setValue(20);
    a.setColor(QColor(0, 0, 255));
    b.setValue(70);
    b.setColor(QColor(255, 0, 0));
    b.setWidth(5.4);
    b.setLength(0.6);
    b.setShape(GaugeNeedle::Triangle);
    QSignalSpy listChanged(&w, &GaugeWidget::needlesChanged);
    QSignalSpy joined(&a, &GaugeNeedle::gaugeChanged);
    ASSERT_TRUE(w.addNeedle(&a));
    ASSERT_TRUE(w.addNeedle(&b));
    EXPECT_TRUE(w.addNeedle(&a)) << "on this gauge already";
    EXPECT_EQ(listChanged.count(), 2);
    EXPECT_EQ(joined.count(), 1);
    EXPECT_EQ(a.gauge(), &w);
    EXPECT_EQ(w.needles(), (QList<GaugeNeedle*>{&a, &b}));
    velmor::cls_VelmorGauge& g = *w.gauge();
    ASSERT_EQ(g.get_NeedleCount(), 2);
    EXPECT_EQ(g.get_Needle(0), NeedleOf(20, 0xFF0000, 2, 1.0, velmor::nsLine));
    EXPECT_EQ(g.get_Needle(1), NeedleOf(70, 0x0000FF, 5, 0.6, velmor::nsTriangle));

    // Each change of a needle reaches the control.
    a.setValue(45);
    a.setShape(GaugeNeedle::Tapered);
    EXPECT_EQ(g.get_Needle(0), NeedleOf(45, 0xFF0000, 2, 1.0, velmor::nsTapered));

    // The picture is the control's with those needles.
    GaugeWidget ref;
    ref.resize(300, 240);
    ref.gauge()->AddNeedle(g.get_Needle(0));
    ref.gauge()->AddNeedle(g.get_Needle(1));
    EXPECT_TRUE(Grab(w) == Grab(ref));
    // Without them it is a plain gauge's again.
    w.removeNeedle(&a);
    EXPECT_EQ(g.get_NeedleCount(), 1);
    EXPECT_EQ(g.get_Needle(0).Value, 70.0);
    EXPECT_EQ(a.gauge(), nullptr);
    EXPECT_FALSE(w.removeNeedle(&a));
    w.clearNeedles();
    EXPECT_EQ(g.get_NeedleCount(), 0);
    EXPECT_EQ(b.gauge(), nullptr);
    GaugeWidget plain;
    plain.resize(300, 240);
    EXPECT_TRUE(Grab(w) == Grab(plain));
    // A needle off the gauge keeps its properties, and shows them on its return.
    b.setValue(90);
    EXPECT_EQ(g.get_NeedleCount(), 0);
    w.addNeedle(&b);
    EXPECT_EQ(g.get_Needle(0).Value, 90.0);
}

TEST(GaugeWidgetNeedles, ANeedleBelongsToOneGaugeAndOutlivesItOrLeavesItWhenDestroyed) {
    auto first = std::make_unique<GaugeWidget>();
    GaugeWidget second;
    auto needle = std::make_unique<GaugeNeedle>();
    auto other = std::make_unique<GaugeNeedle>();
    first->addNeedle(needle.get());
    first->addNeedle(other.get());
    // Added to another gauge, it moves there.
    QSignalSpy firstList(first.get(), &GaugeWidget::needlesChanged);
    ASSERT_TRUE(second.addNeedle(needle.get()));
    EXPECT_EQ(firstList.count(), 1);
    EXPECT_EQ(needle->gauge(), &second);
    EXPECT_EQ(first->gauge()->get_NeedleCount(), 1);
    EXPECT_EQ(second.gauge()->get_NeedleCount(), 1);
    // Its destruction takes it off.
    QSignalSpy secondList(&second, &GaugeWidget::needlesChanged);
    needle.reset();
    EXPECT_EQ(secondList.count(), 1);
    EXPECT_EQ(second.gauge()->get_NeedleCount(), 0);
    EXPECT_TRUE(second.needles().isEmpty());
    // The gauge's destruction leaves it alive, on no gauge, usable again.
    QSignalSpy left(other.get(), &GaugeNeedle::gaugeChanged);
    first.reset();
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(other->gauge(), nullptr);
    other->setValue(33);
    EXPECT_TRUE(second.addNeedle(other.get()));
    EXPECT_EQ(second.gauge()->get_Needle(0).Value, 33.0);
    // A needle whose parent is the gauge goes with it, after it let it go.
    auto* child = new GaugeNeedle(&second);
    second.addNeedle(child);
    EXPECT_EQ(second.gauge()->get_NeedleCount(), 2);
}

TEST(GaugeWidgetNeedles, TheSeventeenthNeedleIsRefusedWithAWarning) {
    GaugeWidget w;
    std::vector<std::unique_ptr<GaugeNeedle>> needles;
    for (int i = 0; i < velmor::cls_VelmorGauge::MaxNeedles; ++i) {
        needles.push_back(std::make_unique<GaugeNeedle>());
        ASSERT_TRUE(w.addNeedle(needles.back().get())) << i;
    }
    GaugeNeedle extra;
    GaugeWidget elsewhere;
    elsewhere.addNeedle(&extra);
    QSignalSpy changed(&w, &GaugeWidget::needlesChanged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("at most 16 further needles"));
    EXPECT_FALSE(w.addNeedle(&extra));
    EXPECT_EQ(extra.gauge(), &elsewhere) << "it stays where it was";
    EXPECT_EQ(w.gauge()->get_NeedleCount(), 16);
    EXPECT_EQ(changed.count(), 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("null needle"));
    EXPECT_FALSE(w.addNeedle(nullptr));
    // Room again after one leaves.
    needles.front().reset();
    EXPECT_TRUE(w.addNeedle(&extra));
}

TEST(GaugeWidgetNeedles, ANeedleRefusesWhatTheGaugeCannotDraw) {
    struct Case {
        const char* name;
        QVariant good, bad;
    };
    const Case cases[] = {
        {"width", 4.0, kNaN},
        {"width", 4.0, kInf},
        {"width", 4.0, -1.0},
        {"width", 4.0, 1e9},
        {"length", 0.5, kInf},
        {"length", 0.5, kNaN},
        {"length", 0.5, 0.0},
        {"length", 0.5, 1.0000001},
        {"length", 0.5, -0.5},
        {"color", QColor(1, 2, 3), QColor()},
        {"shape", QVariant::fromValue(GaugeNeedle::Triangle),
         QVariant::fromValue(static_cast<GaugeNeedle::Shape>(3))},
        {"shape", QVariant::fromValue(GaugeNeedle::Triangle),
         QVariant::fromValue(static_cast<GaugeNeedle::Shape>(-1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.bad.toString().toStdString());
        GaugeWidget w;
        GaugeNeedle n;
        w.addNeedle(&n);
        ASSERT_TRUE(n.setProperty(c.name, c.good));
        const velmor::TNeedle shown = w.gauge()->get_Needle(0);
        SignalLog log(&n);
        n.setProperty(c.name, c.bad);
        EXPECT_EQ(n.property(c.name), c.good);
        EXPECT_EQ(log.Take(), Log{});
        EXPECT_EQ(w.gauge()->get_Needle(0), shown);
    }
    // NaN hides a needle; the value signals once per change, NaN equal to NaN.
    GaugeNeedle n;
    SignalLog log(&n);
    n.setValue(kNaN);
    n.setValue(kNaN);
    EXPECT_EQ(log.Take(), Log{"valueChanged(nan)"});
    // Colours lose their alpha.
    n.setColor(QColor(10, 20, 30, 40));
    EXPECT_EQ(n.color(), QColor(10, 20, 30));
}

TEST(GaugeWidgetNeedles, TheSpringRefusesValuesThatNeverComeToRest) {
    const double refused[] = {kNaN, kInf, -kInf, -1.0, 0.0, 1e6};
    for (const char* name : {"springStiffness", "springDamping"}) {
        for (const double v : refused) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(v));
            GaugeWidget w;
            const QVariant before = w.property(name);
            SignalLog log(&w);
            w.setProperty(name, v);
            EXPECT_EQ(w.property(name), before);
            EXPECT_EQ(log.Take(), Log{});
        }
    }
    // A pair that the 30 ms step brings to rest only in one order: each is
    // checked against the other as it is.
    GaugeWidget w;
    w.setSpringStiffness(4000);  // with damping 10: 3.6 + 0.6 >= 4
    EXPECT_EQ(w.springStiffness(), 100.0);
    w.setSpringDamping(5);
    w.setSpringStiffness(4000);
    EXPECT_EQ(w.springStiffness(), 4000.0);
    EXPECT_EQ(w.gauge()->get_SpringStiffness(), 4000.0);
    EXPECT_EQ(w.gauge()->get_SpringDamping(), 5.0);
    w.resetSpringStiffness();
    EXPECT_EQ(w.springStiffness(), 100.0);
}

TEST(GaugeWidgetNeedles, SettledComesOncePerRest) {
    GaugeWidget w;
    w.setDynamic(true);
    EXPECT_TRUE(w.needleSettled());
    QSignalSpy settled(&w, &GaugeWidget::settled);
    QSignalSpy settledChanged(&w, &GaugeWidget::needleSettledChanged);
    const auto restOf = [&](const char* what, const std::function<void()>& start) {
        SCOPED_TRACE(what);
        settled.clear();
        settledChanged.clear();
        start();
        EXPECT_FALSE(w.needleSettled());
        ASSERT_EQ(settledChanged.count(), 1);
        EXPECT_FALSE(settledChanged.takeFirst().at(0).toBool());
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled.count() > 0; }, 10000));
        EXPECT_TRUE(w.needleSettled());
        ASSERT_EQ(settledChanged.count(), 1);
        EXPECT_TRUE(settledChanged.takeFirst().at(0).toBool());
        // Nothing more while it rests.
        QTest::qWait(100);
        EXPECT_EQ(settled.count(), 1);
        EXPECT_TRUE(settledChanged.isEmpty());
    };
    restOf("the main needle", [&] { w.setValue(80); });
    GaugeNeedle a, b;
    w.addNeedle(&a);
    w.addNeedle(&b);
    restOf("two further needles", [&] {
        a.setValue(60);
        b.setValue(10);
    });
    restOf("all three", [&] {
        w.setValue(5);
        a.setValue(95);
    });
    // Dynamic switched off mid-swing: at rest at once, signalled once.
    settled.clear();
    settledChanged.clear();
    w.setValue(50);
    ASSERT_FALSE(w.needleSettled());
    w.setDynamic(false);
    EXPECT_TRUE(w.needleSettled());
    EXPECT_EQ(settled.count(), 1);
    EXPECT_EQ(settledChanged.count(), 2);
    // Without dynamic nothing swings: no rest to report.
    settled.clear();
    w.setValue(10);
    a.setValue(20);
    EXPECT_EQ(settled.count(), 0);
}

TEST(GaugeWidgetNeedles, TheMainNeedleTakesTheShapes) {
    GaugeWidget w, ref;
    w.setLook(GaugeWidget::Classic);  // a line needle by default
    ref.setLook(GaugeWidget::Classic);
    w.resize(300, 240);
    ref.resize(300, 240);
    w.setValue(60);
    ref.setValue(60);
    w.setPointerWidth(9);
    ref.setPointerWidth(9);
    const QImage line = Grab(w);
    w.setPointerShape(GaugeNeedle::Triangle);
    EXPECT_EQ(w.gauge()->get_PointerShape(), velmor::nsTriangle);
    ref.gauge()->set_PointerShape(velmor::nsTriangle);
    const QImage triangle = Grab(w);
    EXPECT_FALSE(triangle == line);
    EXPECT_TRUE(triangle == Grab(ref));
    w.resetPointerShape();
    EXPECT_EQ(w.pointerShape(), GaugeNeedle::Line);
    EXPECT_TRUE(Grab(w) == line);
    // An enum that Designer and uic can name: velmor::GaugeNeedle::Tapered.
    const QMetaObject& meta = GaugeWidget::staticMetaObject;
    const QMetaProperty p = meta.property(meta.indexOfProperty("pointerShape"));
    ASSERT_TRUE(p.isEnumType());
    EXPECT_STREQ(p.enumerator().scope(), "velmor::GaugeNeedle");
    EXPECT_EQ(p.enumerator().keyToValue("Tapered"), GaugeNeedle::Tapered);
}
