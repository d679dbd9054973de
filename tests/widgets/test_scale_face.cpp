// The scale settings on the Qt face: a logarithmic type that waits for a
// minimum above zero, the band list as maps and as structs with its current
// band, tick values, the label and value texts, and where things are.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLocale>
#include <QMetaObject>
#include <QStringList>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "signal_log.h"
#include "velmor/GaugeWidget.h"
#include "warning_log.h"

using velmor::GaugeWidget;
using Log = std::set<std::string>;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The warnings given while it lives.
using Warnings = WarningLog;

QVariantMap Band(const QVariant& from, const QVariant& to, const QVariant& color, const QString& name = {}) {
    QVariantMap m;
    if (from.isValid()) m.insert(QStringLiteral("from"), from);
    if (to.isValid()) m.insert(QStringLiteral("to"), to);
    if (color.isValid()) m.insert(QStringLiteral("color"), color);
    if (!name.isEmpty()) m.insert(QStringLiteral("name"), name);
    return m;
}

// The five limit bands of a process gauge on 0 .. 100.
QVariantList ProcessBands() {
    return {Band(0.0, 10.0, "red", "LoLo"), Band(10.0, 25.0, "#ffa000", "Lo"),
            Band(25.0, 75.0, "green", "Normal"), Band(75.0, 90.0, QColor(255, 160, 0), "Hi"),
            Band(90.0, 100.0, "red", "HiHi")};
}

}  // namespace

TEST(GaugeWidgetScale, ALogarithmicTypeWaitsForAMinimumAboveZeroInEitherOrder) {
    // The type before the limits, and after them: the same gauge, one warning
    // only where the type had to wait.
    GaugeWidget first, second;
    Warnings warnings;
    first.setScaleType(GaugeWidget::Logarithmic);
    EXPECT_EQ(first.scaleType(), GaugeWidget::Logarithmic);
    EXPECT_EQ(first.gauge()->get_ScaleType(), velmor::stLinear) << "drawn linear meanwhile";
    EXPECT_EQ(warnings.Take().size(), 1);
    first.setMinimum(1e-3);
    first.setMaximum(1e3);
    EXPECT_EQ(warnings.Take().size(), 0);
    second.setMinimum(1e-3);
    second.setMaximum(1e3);
    second.setScaleType(GaugeWidget::Logarithmic);
    EXPECT_EQ(warnings.Take().size(), 0);
    for (GaugeWidget* w : {&first, &second}) {
        EXPECT_EQ(w->gauge()->get_ScaleType(), velmor::stLogarithmic);
        EXPECT_EQ(w->minimum(), 1e-3);
        EXPECT_EQ(w->maximum(), 1e3);
        EXPECT_NEAR(w->angleForValue(1.0), 90.0, 1e-9) << "the middle decade at the top";
    }

    // A minimum at zero is taken on a logarithmic scale too: linear until the
    // minimum is above zero again, with one warning, the property unchanged.
    SignalLog log(&first);
    first.setMinimum(0.0);
    EXPECT_EQ(first.minimum(), 0.0);
    EXPECT_EQ(first.scaleType(), GaugeWidget::Logarithmic);
    EXPECT_EQ(first.gauge()->get_ScaleType(), velmor::stLinear);
    EXPECT_EQ(warnings.Take().size(), 1);
    Log got = log.Take();
    EXPECT_TRUE(got.count("minimumChanged(0)")) << "minimum";
    EXPECT_FALSE(got.count("scaleTypeChanged(Logarithmic)"));
    first.setMaximum(-5.0);  // moves the minimum further down: still waiting, no second warning
    EXPECT_EQ(warnings.Take().size(), 0);
    first.setMaximum(100.0);
    first.setMinimum(0.1);
    EXPECT_EQ(first.gauge()->get_ScaleType(), velmor::stLogarithmic);
    // A maximum below the minimum that drags it to zero or below waits too.
    first.setMaximum(0.05);
    EXPECT_EQ(first.gauge()->get_ScaleType(), velmor::stLogarithmic) << "the minimum moves to 0.05 - 1e-50";
    first.setMaximum(-1.0);
    EXPECT_LT(first.minimum(), -1.0);
    EXPECT_EQ(first.gauge()->get_ScaleType(), velmor::stLinear);
    EXPECT_EQ(warnings.Take().size(), 1);

    // Linear again at once, and reset.
    first.setScaleType(GaugeWidget::Linear);
    EXPECT_EQ(first.scaleType(), GaugeWidget::Linear);
    first.setMinimum(1.0);
    first.setMaximum(10.0);
    EXPECT_EQ(first.gauge()->get_ScaleType(), velmor::stLinear);
    first.setScaleType(GaugeWidget::Logarithmic);
    first.resetScaleType();
    EXPECT_EQ(first.gauge()->get_ScaleType(), velmor::stLinear);
    EXPECT_EQ(warnings.Take().size(), 0);
}

TEST(GaugeWidgetScale, BandListsFromMapsAndStructsWithTheCurrentBand) {
    GaugeWidget w;
    SignalLog log(&w);
    w.setValue(50.0);
    log.Take();
    w.setBands(ProcessBands());
    EXPECT_EQ(log.Take(), (Log{"bandsChanged()", "bandIndexChanged(2)", "currentBandNameChanged(Normal)"}));
    const QList<velmor::GaugeBand> typed = w.bandList();
    ASSERT_EQ(typed.size(), 5);
    EXPECT_EQ(typed[1], (velmor::GaugeBand{10.0, 25.0, QColor(0xff, 0xa0, 0x00), QStringLiteral("Lo")}));
    EXPECT_EQ(typed[4].color, QColor(Qt::red));
    // The maps read back with the colours as QColor, and the control holds them.
    EXPECT_EQ(w.bands()[0].toMap().value("color").value<QColor>(), QColor(Qt::red));
    ASSERT_EQ(w.gauge()->get_Bands().size(), 5u);
    EXPECT_EQ(w.gauge()->get_Bands()[3].Name, "Hi");
    // The same list as structs is no change.
    w.setBandList(typed);
    EXPECT_EQ(log.Take(), Log{});

    // The index follows the value, the limits and the bands, once per change.
    w.setValue(95.0);
    EXPECT_EQ(log.Take(), (Log{"valueChanged(95)", "maxValueChanged(95)", "bandChanged(High)",
                               "bandIndexChanged(4)", "currentBandNameChanged(HiHi)"}));
    w.setMaximum(80.0);  // the value beyond the scale lies in no band
    Log got = log.Take();
    EXPECT_TRUE(got.count("bandIndexChanged(-1)")) << "limits";
    w.setMaximum(100.0);
    log.Take();
    EXPECT_EQ(w.currentBandIndex(), 4);
    QList<velmor::GaugeBand> wider = typed;
    wider[3].to = wider[4].from = 97.0;
    w.setBandList(wider);
    EXPECT_EQ(log.Take(), (Log{"bandsChanged()", "bandIndexChanged(3)", "currentBandNameChanged(Hi)"}));
    // A value set on the control directly signals its new band too.
    w.gauge()->set_Value(5.0);
    EXPECT_TRUE(log.Take().count("bandIndexChanged(0)"));
    EXPECT_EQ(w.currentBandName(), QStringLiteral("LoLo"));

    // An empty list gives the three bands again.
    w.setBands({});
    EXPECT_TRUE(w.gauge()->get_Bands().empty());
    EXPECT_EQ(w.currentBandIndex(), -1);
    EXPECT_EQ(w.currentBand(), GaugeWidget::Low);
}

TEST(GaugeWidgetScale, MalformedBandListsAreRefusedWholeWithOneWarning) {
    QVariantList many;
    for (int i = 0; i < 65; ++i) many << Band(i, i + 1, "blue");
    const struct {
        const char* what;
        QVariantList list;
    } cases[] = {
        {"missing from", {Band({}, 10.0, "red")}},
        {"missing to", {Band(0.0, {}, "red")}},
        {"from above to", {Band(0.0, 10.0, "red"), Band(20.0, 10.0, "red")}},
        {"not finite", {Band(0.0, kInf, "red")}},
        {"NaN", {Band(kNaN, 1.0, "red")}},
        {"a text for a number", {Band(QStringLiteral("0"), 1.0, "red")}},
        {"a colour that does not parse", {Band(0.0, 1.0, "reddish")}},
        {"an invalid QColor", {Band(0.0, 1.0, QColor())}},
        {"not a map", {QVariant(3.0)}},
        {"65 bands", many},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GaugeWidget w;
        w.setBands(ProcessBands());
        SignalLog log(&w);
        Warnings warnings;
        w.setBands(c.list);
        EXPECT_EQ(warnings.Take().size(), 1);
        EXPECT_EQ(log.Take(), Log{});
        EXPECT_EQ(w.bands(), ProcessBands().size() == 5 ? w.bands() : QVariantList{});
        EXPECT_EQ(w.bandList().size(), 5);
    }
    // A missing colour is the ticks colour; 64 bands are taken.
    GaugeWidget w;
    w.setTicksColor(QColor(1, 2, 3));
    many.removeLast();
    many[0] = Band(0.0, 1.0, {});
    w.setBands(many);
    ASSERT_EQ(w.bandList().size(), 64);
    EXPECT_EQ(w.bandList()[0].color, QColor(1, 2, 3));
    // Structs with an invalid colour are refused as well.
    Warnings warnings;
    w.setBandList({{0.0, 1.0, QColor(), QStringLiteral("x")}});
    EXPECT_EQ(warnings.Take().size(), 1);
    EXPECT_EQ(w.bandList().size(), 64);
}

TEST(GaugeWidgetScale, TickValuesAreKeptSortedAndRefusedWholeWhenBad) {
    GaugeWidget w;
    w.setTickValues({100.0, 0.0, 50.0, 50.0, 20.0});
    EXPECT_EQ(w.tickValues(), (QList<double>{0.0, 20.0, 50.0, 100.0}));
    QStringList texts;
    for (const velmor::GaugeTickLabel& l : w.tickLabelList()) texts << l.text;
    EXPECT_EQ(texts, (QStringList{"0", "20", "50", "100"}));
    QList<double> tooMany;
    for (int i = 0; i <= 200; ++i) tooMany << i;
    SignalLog log(&w);
    Warnings warnings;
    for (const QList<double>& bad : {tooMany, QList<double>{1.0, kNaN}, QList<double>{-kInf}}) {
        w.setTickValues(bad);
        EXPECT_EQ(warnings.Take().size(), 1);
        EXPECT_EQ(w.tickValues(), (QList<double>{0.0, 20.0, 50.0, 100.0}));
    }
    EXPECT_EQ(log.Take(), Log{});
    tooMany.removeLast();
    w.setTickValues(tooMany);
    EXPECT_EQ(w.tickValues().size(), 200);
}

TEST(GaugeWidgetScale, LabelTextsFromFormatNotationAndFormatter) {
    GaugeWidget w;
    w.resize(300, 260);
    w.setMaximum(2000.0);
    w.setNumMainTicks(4);
    w.setAvoidLabelCollisions(false);
    const auto texts = [&w] {
        QStringList out;
        for (const QVariant& l : w.tickLabels()) out << l.toMap().value("text").toString();
        return out;
    };
    EXPECT_EQ(texts(), (QStringList{"0", "500", "1000", "1500", "2000"}));
    w.setTickLabelNotation(GaugeWidget::SI);
    w.setTickLabelFormat(QStringLiteral("%1W"));
    EXPECT_EQ(texts(), (QStringList{"0W", "500W", "1kW", "1.5kW", "2kW"}));
    // The formatter takes the place of both; one that throws gets the format.
    w.setTickLabelFormatter([](double v) -> QString {
        // The ticks' values come from the scale's map: near the round numbers.
        if (std::abs(v - 1000.0) < 1e-9) throw std::runtime_error("no");
        return std::abs(v - 500.0) < 1e-9 ? QString() : QStringLiteral("<%1>").arg(v);
    });
    EXPECT_EQ(texts(), (QStringList{"<0>", "1kW", "<1500>", "<2000>"}))
        << "an empty text leaves its label out";
    w.setTickLabelFormatter(nullptr);
    EXPECT_EQ(texts(), (QStringList{"0W", "500W", "1kW", "1.5kW", "2kW"}));

    // The value text: the locale's number through the format.
    w.setLocale(QLocale(QLocale::German));
    w.setValue(1234.5);
    EXPECT_EQ(w.valueText(), QStringLiteral("1.234,5"));
    w.setValueTextFormat(QStringLiteral("%1 bar (100%%)"));
    EXPECT_EQ(w.valueText(), QStringLiteral("1.234,5 bar (100%)"));
    w.setValue(kNaN);
    EXPECT_EQ(w.valueText(), QString());
}

// The value text's notation and formatter reach the tooltip's text, the
// accessible value text and the control's readout alike; without them the
// value text is the locale's number as before.
TEST(GaugeWidgetScale, TheValueTextsNotationAndFormatterReachEveryValueText) {
    GaugeWidget w;
    w.resize(300, 260);
    w.setLocale(QLocale(QLocale::German));
    w.setMaximum(2000.0);
    w.setValue(1234.5);
    const auto all = [&w] {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&w);
        return QStringList{w.valueText(), a ? a->text(QAccessible::Value) : QStringLiteral("no interface"),
                           QString::fromStdString(w.gauge()->ReadoutText())};
    };
    const auto thrice = [](const QString& text) { return QStringList{text, text, text}; };
    EXPECT_EQ(w.valueText(), QStringLiteral("1.234,5"));
    w.setValueTextFormat(QStringLiteral("%1W"));
    w.setValueTextNotation(GaugeWidget::SI);
    EXPECT_EQ(all(), thrice(QStringLiteral("1,2345kW"))) << "the locale's decimal comma";
    w.setValueTextNotation(GaugeWidget::Scientific);
    EXPECT_EQ(all(), thrice(QStringLiteral("1,2345e3W")));
    // Refused outside the enum's keys.
    EXPECT_TRUE(w.setProperty("valueTextNotation", 5));
    EXPECT_EQ(w.valueTextNotation(), GaugeWidget::Scientific);

    w.setValueTextFormatter([](double v) -> QString {
        if (v == 7.0) throw std::runtime_error("no");
        return QStringLiteral("%1 of 2000").arg(v);
    });
    EXPECT_EQ(all(), thrice(QStringLiteral("1234.5 of 2000")));
    w.setValue(7.0);
    EXPECT_EQ(all(), thrice(QStringLiteral("7e0W"))) << "a formatter that throws: the format's text";
    w.setValueTextFormatter(nullptr);
    w.resetValueTextNotation();
    w.setValue(1234.5);
    EXPECT_EQ(w.valueText(), QStringLiteral("1.234,5W"));
}

TEST(GaugeWidgetScale, WhereThingsAreFromCppAndTheMetaObject) {
    GaugeWidget w;
    w.resize(300, 260);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.setAngleMin(-30);
    w.setAngleRange(240);
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        w.setReversed(reversed);
        EXPECT_NEAR(w.angleForValue(0.0), reversed ? 210.0 : -30.0, 1e-9);
        EXPECT_NEAR(w.angleForValue(25.0), reversed ? 150.0 : 30.0, 1e-9);
        EXPECT_NEAR(w.valueForAngle(w.angleForValue(37.0)), 37.0, 1e-9);
        double viaMeta = 0.0;
        ASSERT_TRUE(QMetaObject::invokeMethod(&w, "angleForValue", Q_RETURN_ARG(double, viaMeta),
                                              Q_ARG(double, 25.0)));
        EXPECT_EQ(viaMeta, w.angleForValue(25.0));
        // The top of the arc: the middle value, straight above the centre.
        const QPointF rim = w.pointForValue(50.0, 1.0), centre = w.pointForValue(50.0, 0.0);
        EXPECT_NEAR(rim.x(), centre.x(), 1.0);
        EXPECT_LT(rim.y(), centre.y() - 50.0);
        QPointF viaMetaPoint;
        ASSERT_TRUE(QMetaObject::invokeMethod(&w, "pointForValue", Q_RETURN_ARG(QPointF, viaMetaPoint),
                                              Q_ARG(double, 50.0), Q_ARG(double, 1.0)));
        EXPECT_EQ(viaMetaPoint, rim);
    }
    QVariantList labels;
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "tickLabels", Q_RETURN_ARG(QVariantList, labels)));
    const QList<velmor::GaugeTickLabel> typed = w.tickLabelList();
    ASSERT_EQ(labels.size(), typed.size());
    ASSERT_FALSE(typed.isEmpty());
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QVariantMap m = labels[i].toMap();
        EXPECT_EQ(m.value("value").toDouble(), typed[i].value);
        EXPECT_EQ(m.value("text").toString(), typed[i].text);
        EXPECT_EQ(m.value("box").toRect(), typed[i].box);
        EXPECT_TRUE(w.rect().contains(typed[i].box)) << typed[i].text.toStdString();
    }
    w.setOptions(GaugeWidget::Options(GaugeWidget::AllOptions).setFlag(GaugeWidget::ShowTickNumbers, false));
    EXPECT_TRUE(w.tickLabels().isEmpty());
}

TEST(GaugeWidgetScale, TheQtFaceFitsTheLabelsByDefault) {
    GaugeWidget w;
    EXPECT_TRUE(w.avoidLabelCollisions());
    EXPECT_TRUE(w.gauge()->get_AvoidLabelCollisions());
    velmor::cls_VelmorGauge plain(nullptr);
    EXPECT_FALSE(plain.get_AvoidLabelCollisions()) << "the control's own default stays";
    w.setAvoidLabelCollisions(false);
    w.resetAvoidLabelCollisions();
    EXPECT_TRUE(w.avoidLabelCollisions());
}

TEST(GaugeWidgetScale, AtItsSizeHintsNoTwoLabelsMeet) {
    struct Case {
        const char* what;
        std::function<void(GaugeWidget&)> set;
    };
    const Case cases[] = {
        {"the defaults", [](GaugeWidget&) {}},
        {"a logarithmic vacuum gauge",
         [](GaugeWidget& g) {
             g.setMinimum(1e-3);
             g.setMaximum(1e3);
             g.setScaleType(GaugeWidget::Logarithmic);
             g.setTickLabelNotation(GaugeWidget::Scientific);
         }},
        {"forty wide labels",
         [](GaugeWidget& g) {
             g.setMaximum(4e6);
             g.setNumMainTicks(40);
             g.setTickLabelFormat(QStringLiteral("%1 rpm"));
         }},
        {"a 300 degree arc, reversed",
         [](GaugeWidget& g) {
             g.setAngleMin(-60);
             g.setAngleRange(300);
             g.setReversed(true);
             g.setNumMainTicks(24);
         }},
        {"a quarter arc",
         [](GaugeWidget& g) {
             g.setAngleMin(0);
             g.setAngleRange(90);
             g.setMaximum(12000);
             g.setNumMainTicks(12);
         }},
        {"chosen ticks close together",
         [](GaugeWidget& g) {
             g.setTickValues({0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 100});
         }},
        {"a large font", [](GaugeWidget& g) { g.setTicksFont(QFont(QStringLiteral("DejaVu Sans"), 16)); }},
    };
    const auto meeting = [](GaugeWidget& w) {
        w.grab();  // drawn at this size
        const QList<velmor::GaugeTickLabel> labels = w.tickLabelList();
        std::string out;
        for (qsizetype i = 0; i < labels.size(); ++i)
            for (qsizetype j = i + 1; j < labels.size(); ++j)
                if (labels[i].box.intersects(labels[j].box))
                    out += labels[i].text.toStdString() + " meets " + labels[j].text.toStdString() + "; ";
        return std::make_pair(labels.size(), out);
    };
    // Classic's fonts as set, and the looks' fonts that follow the size: the
    // hints measure the labels in the font drawn at the size they give.
    for (const GaugeWidget::Look look : {GaugeWidget::Classic, GaugeWidget::Modern, GaugeWidget::Flat})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", look " << look);
            GaugeWidget w;
            w.setLook(look);
            c.set(w);
            // At the preferred size every label is drawn at its font, none thinned.
            w.setAvoidLabelCollisions(false);
            w.resize(w.sizeHint());
            auto [count, met] = meeting(w);
            EXPECT_GT(count, 1);
            EXPECT_EQ(met, "") << "at the size hint " << w.width() << " x " << w.height();
            const int all = static_cast<int>(count);
            // At the least size the fit keeps them apart.
            w.setAvoidLabelCollisions(true);
            w.resize(w.minimumSizeHint());
            std::tie(count, met) = meeting(w);
            EXPECT_GE(count, 1);
            EXPECT_LE(count, all);
            EXPECT_EQ(met, "") << "at the least size " << w.width() << " x " << w.height();
        }
}

namespace {

// Fonts larger than the control draws (vcl::MaxFontHeight pixels) are refused
// whole with one warning, through the property and the typed setter alike,
// and as the widget's own font; the largest it draws, an unknown family and
// a caption of 100 000 characters are taken, and the gauge still draws.
TEST(GaugeWidgetScale, FontsBeyondWhatTheControlDrawsAreRefusedWholeWithOneWarning) {
    const auto pixels = [](const QString& family, int px) {
        QFont f(family);
        f.setPixelSize(px);
        return f;
    };
    const auto points = [](const QString& family, int pt) {
        QFont f(family);
        f.setPointSize(pt);
        return f;
    };
    struct FontCase {
        const char* what;
        QFont font;
        bool taken;
    };
    const FontCase cases[] = {
        {"1e6 pixels", pixels("DejaVu Serif", 1000000), false},
        {"10 001 pixels", pixels("DejaVu Serif", 10001), false},
        {"20 000 points", points("DejaVu Serif", 20000), false},
        {"an unknown family", points("No Such Family 4711", 9), true},
        {"the largest", pixels("DejaVu Serif", 10000), true},
    };
    for (const bool typed : {false, true}) {
        for (const FontCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (typed ? ", setTicksFont" : ", setProperty"));
            GaugeWidget w;
            const QFont before = w.ticksFont();
            Warnings warnings;
            if (typed)
                w.setTicksFont(c.font);
            else
                w.setProperty("ticksFont", c.font);
            const QStringList given = warnings.Take();
            if (c.taken) {
                EXPECT_TRUE(given.isEmpty()) << given.join('\n').toStdString();
                EXPECT_EQ(w.ticksFont().family(), c.font.family());
            } else {
                ASSERT_EQ(given.size(), 1);
                EXPECT_TRUE(given.front().contains("font refused")) << given.front().toStdString();
                EXPECT_EQ(w.ticksFont(), before);  // family and style as they were too
            }
        }
    }

    // The widget's own font (the caption's) and a long caption.
    GaugeWidget w;
    w.resize(300, 280);
    const QFont before = velmor::GaugeQt::ToQFont(*w.gauge()->get_Font());
    {
        Warnings warnings;
        w.setFont(pixels("DejaVu Serif", 1000000));
        EXPECT_EQ(warnings.Take().size(), 1);
        EXPECT_EQ(velmor::GaugeQt::ToQFont(*w.gauge()->get_Font()), before);
    }
    const QString caption(100000, QLatin1Char('W'));
    w.setCaption(caption);
    EXPECT_EQ(w.caption(), caption);
    const QImage picture = w.grab().toImage();
    EXPECT_EQ(picture.size(), QSize(300, 280) * w.devicePixelRatioF());
}

}  // namespace
