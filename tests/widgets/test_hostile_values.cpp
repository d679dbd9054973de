// Hostile values through GaugeWidget's properties: NaN, infinities and
// +-1e308, huge and negative integers, invalid and transparent colours,
// fonts beyond what the control draws and unknown families, empty and very
// long texts, enum values outside their keys, and lists with wrong elements,
// too many of them, unsorted or repeated. Each value is either taken (as
// given, or held where the property documents it) or refused whole with
// exactly one warning that names the property; a refusal changes no
// property and signals nothing.
#include <gtest/gtest.h>

#include <QFont>
#include <QMetaProperty>
#include <QVariant>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "signal_log.h"
#include "velmor/GaugeWidget.h"
#include "warning_log.h"

using velmor::GaugeWidget;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Equal as the properties compare: NaN equals NaN, enums by their values.
bool SameValue(const QVariant& a, const QVariant& b) {
    if (a.metaType().id() == QMetaType::Double && b.metaType().id() == QMetaType::Double &&
        std::isnan(a.toDouble()) && std::isnan(b.toDouble()))
        return true;
    if (a.metaType().flags() & QMetaType::IsEnumeration || b.metaType().flags() & QMetaType::IsEnumeration)
        return a.toInt() == b.toInt();
    return a == b;
}

// The writable properties of the widget's own class: the one list in
// velmor/GaugeQt.h, so a new property is covered here too.
std::vector<QMetaProperty> OwnProperties() {
    const QMetaObject& meta = GaugeWidget::staticMetaObject;
    std::vector<QMetaProperty> out;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) out.push_back(meta.property(i));
    return out;
}

// Every property of the widget's own class, read and written.
std::vector<std::pair<std::string, QVariant>> State(const GaugeWidget& w) {
    std::vector<std::pair<std::string, QVariant>> state;
    for (const QMetaProperty& p : OwnProperties()) state.emplace_back(p.name(), p.read(&w));
    return state;
}

// One property's value in a state.
QVariant ValueIn(const std::vector<std::pair<std::string, QVariant>>& state, const char* name) {
    for (const auto& [n, v] : state)
        if (n == name) return v;
    return {};
}

// The names of the properties whose values differ between two states.
std::string Differences(const std::vector<std::pair<std::string, QVariant>>& a,
                        const std::vector<std::pair<std::string, QVariant>>& b) {
    std::string out;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (!SameValue(a[i].second, b[i].second)) out += a[i].first + " ";
    return out;
}

QVariantList Numbers(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i) list << double(i);
    return list;
}

QVariantMap BandMap(const QVariant& from, const QVariant& to) {
    QVariantMap m;
    if (from.isValid()) m.insert(QStringLiteral("from"), from);
    if (to.isValid()) m.insert(QStringLiteral("to"), to);
    return m;
}

QFont PixelFont(int pixels, const QString& family = QStringLiteral("DejaVu Sans")) {
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}

// The hostile values of a property's kind (its type).
std::vector<QVariant> HostileValues(const QMetaProperty& p) {
    const QMetaType type = p.metaType();
    switch (type.id()) {
    case QMetaType::Double:
        return {kNaN, kInf, -kInf, 1e308, -1e308};
    case QMetaType::Int:
        return {INT_MAX, INT_MIN, 1000000000, -1, -5};
    case QMetaType::Bool:
        return {true, false};
    case QMetaType::QString:
        return {QString(), QString(100000, u'x'), QString(QChar(0xD800))};
    case QMetaType::QColor:
        // Invalid, transparent (taken opaque), a name that is no colour.
        return {QColor(), QColor(12, 34, 56, 0), QStringLiteral("nocolour")};
    case QMetaType::QFont:
        return {PixelFont(1000000), PixelFont(1), PixelFont(9, QStringLiteral("No Such Family 4711"))};
    default:
        break;
    }
    if (type.flags() & QMetaType::IsEnumeration) return {-1, 3, 99, INT_MAX};
    if (type == QMetaType::fromType<GaugeWidget::Options>()) return {-1, 0x7000, 0};
    if (type == QMetaType::fromType<QVariantList>()) {
        QVariantList manyBands;
        for (int i = 0; i < 65; ++i) manyBands << BandMap(i, i + 1);
        return {QVariantList{1, QStringLiteral("x"), 3},
                QVariantList{1.0, QVariant()},
                QVariantList{true},
                QVariantList{kNaN},
                Numbers(201),
                QVariantList{30.0, 10.0, 20.0, 20.0},
                QVariantList{BandMap(0.0, {})},
                QVariantList{BandMap(QStringLiteral("a"), 10.0)},
                QVariantList{BandMap(50.0, 10.0)},
                manyBands};
    }
    return {};
}

// A value as the property documents taking it: precision held to 2 .. 18,
// a negative pointer width as 1.
QVariant AsTaken(const char* name, const QVariant& v) {
    if (qstrcmp(name, "precision") == 0) return std::clamp(v.toInt(), 2, 18);
    if (qstrcmp(name, "pointerWidth") == 0 && v.toInt() < 0) return 1;
    return v;
}

// A gauge of the control's own defaults, as the rows expect them.
struct Fixture {
    GaugeWidget w;
    Fixture() {
        w.setLook(GaugeWidget::Classic);
        w.resize(300, 260);
    }
};

TEST(GaugeWidgetHostileValues, EachIsTakenOrRefusedWholeWithOneWarningNamingTheProperty) {
    int tried = 0;
    for (const QMetaProperty& p : OwnProperties()) {
        if (!p.isWritable()) continue;
        const std::vector<QVariant> values = HostileValues(p);
        ASSERT_FALSE(values.empty()) << "no hostile values for " << p.name() << " of type " << p.typeName();
        for (const QVariant& v : values) {
            SCOPED_TRACE(std::string(p.name()) + " = " + v.toString().left(40).toStdString() + " (" +
                         v.typeName() + ")");
            Fixture f;
            const auto before = State(f.w);
            SignalLog log(&f.w);
            WarningLog warnings;
            const bool written = f.w.setProperty(p.name(), v);
            const QStringList said = warnings.Take();
            const auto after = State(f.w);
            ASSERT_LE(said.size(), 1) << said.join('\n').toStdString();
            if (!written) {
                // Qt found no value of the property's type in it (a colour
                // name that is no colour): the caller is told by the result.
                EXPECT_EQ(said.size(), 0);
                EXPECT_EQ(Differences(before, after), "");
                EXPECT_EQ(log.Take(), std::set<std::string>{});
            } else if (said.size() == 1) {
                EXPECT_TRUE(said.front().contains(QLatin1String(p.name()))) << said.front().toStdString();
                EXPECT_EQ(Differences(before, after), "") << "changed by a refusal";
                EXPECT_EQ(log.Take(), std::set<std::string>{}) << "signalled by a refusal";
            } else {
                // Taken: the property reads the value or what the property
                // makes of it, never the old value in silence.
                const QVariant now = p.read(&f.w);
                EXPECT_TRUE(SameValue(now, AsTaken(p.name(), v)) ||
                            !SameValue(now, ValueIn(before, p.name())))
                    << "refused without a warning: still " << now.toString().left(40).toStdString();
            }
            ++tried;
        }
    }
    EXPECT_GT(tried, 0);
}

// What becomes of the values that the issue reports and of the values whose
// property documents a rule of its own.
TEST(GaugeWidgetHostileValues, WhatTheGaugeMakesOfEachKnownHostileValue) {
    QVariantList hundreds = Numbers(200);
    const QVariant refused;  // the row's value is refused with one warning
    const struct {
        const char* name;
        QVariant value;
        QVariant after;  // what the property reads after it; invalid: refused
    } rows[] = {
        {"minimum", kNaN, refused},
        {"minimum", kInf, refused},
        {"maximum", -kInf, refused},
        {"minimum", -1e308, -1e308},
        {"lowBand", kNaN, kNaN},  // any number, NaN too
        {"value", kInf, kInf},    // held at the end stop
        {"springStiffness", kNaN, refused},
        {"springDamping", -1.0, refused},
        {"bodyColor", QColor(), refused},
        {"ticksColor", QColor(12, 34, 56, 0), QColor(12, 34, 56)},
        {"valueArcColor", QColor(), QColor()},  // none of its own: the band's
        {"options", -1, refused},
        {"options", 0x7000, refused},
        {"options", 0, QVariant::fromValue(GaugeWidget::Options())},
        {"tickLabelNotation", 99, refused},
        {"scaleType", -1, refused},
        {"pointerShape", 3, refused},
        {"look", 3, refused},
        {"precision", 1000000000, 18},
        {"precision", -5, 2},
        {"numMainTicks", 1000000000, refused},
        {"numSubTicks", 0, refused},
        {"numMainTicks", -5, -5},  // counted the other way, as the control takes it
        {"angleMin", INT_MAX, refused},
        {"pointerWidth", -5, 1},
        {"hubRadius", INT_MIN, refused},
        {"staleAfterMs", -1, refused},
        {"caption", QString(100000, u'x'), QString(100000, u'x')},
        {"caption", QString(), QString()},
        {"ticksFont", PixelFont(1000000), refused},
        {"ticksFont", QFont(QStringLiteral("No Such Family 4711"), 9),
         QFont(QStringLiteral("No Such Family 4711"), 9)},
        {"tickValues", QVariantList{1, QStringLiteral("x"), 3}, refused},
        {"tickValues", QVariantList{1.0, QVariant()}, refused},
        {"tickValues", QVariantList{kInf}, refused},
        {"tickValues", Numbers(201), refused},
        {"tickValues", hundreds, hundreds},
        {"tickValues", QVariantList{30.0, 10.0, 20, 20.0}, QVariantList{10.0, 20.0, 30.0}},
        {"bands", QVariantList{BandMap(0.0, {})}, refused},
        {"bands", QVariantList{BandMap(QStringLiteral("a"), 10.0)}, refused},
        {"bands", QVariantList{3.0}, refused},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " = " + row.value.toString().left(40).toStdString());
        Fixture f;
        const QVariant before = f.w.property(row.name);
        const auto all = State(f.w);
        WarningLog warnings;
        f.w.setProperty(row.name, row.value);
        const QStringList said = warnings.Take();
        if (!row.after.isValid()) {
            EXPECT_EQ(said.size(), 1) << said.join('\n').toStdString();
            if (said.size() != 1) continue;
            EXPECT_TRUE(said.front().contains(QLatin1String(row.name))) << said.front().toStdString();
            EXPECT_EQ(Differences(all, State(f.w)), "");
        } else {
            EXPECT_EQ(said.size(), 0) << said.join('\n').toStdString();
            const QVariant now = f.w.property(row.name);
            if (row.after.metaType() == QMetaType::fromType<QVariantList>())
                EXPECT_EQ(now.toList(), row.after.toList());
            else
                EXPECT_TRUE(SameValue(now, row.after)) << now.toString().left(40).toStdString();
        }
    }
}

// Anti-aliasing, the one flag the control can refuse: at a size whose
// bitmaps it will not hold.
TEST(GaugeWidgetHostileValues, AntiAliasingTooLargeForTheControlIsRefusedWithOneWarning) {
    Fixture f;
    f.w.resize(2800, 2800);  // 8400 x 8400 bitmap pixels: beyond the 64 M
    f.w.show();
    ASSERT_EQ(f.w.gauge()->get_Width(), 2800);
    WarningLog warnings;
    f.w.setAntiAliased(true);
    const QStringList said = warnings.Take();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.front().contains(QLatin1String("antiAliased")));
    EXPECT_FALSE(f.w.antiAliased());
}

// A maximum set below the minimum on a logarithmic scale moves the minimum
// down as far as the logarithms need (it was refused in silence).
TEST(GaugeWidgetHostileValues, AMaximumBelowTheMinimumOfALogarithmicScaleMovesTheMinimum) {
    for (const double max : {0.05, 3e-40, 7e10, 1e300}) {
        SCOPED_TRACE(max);
        Fixture f;
        f.w.setMaximum(max * 4);
        f.w.setMinimum(max * 2);
        f.w.setScaleType(GaugeWidget::Logarithmic);
        WarningLog warnings;
        f.w.setMaximum(max);
        EXPECT_EQ(warnings.Take().size(), 0);
        EXPECT_EQ(f.w.maximum(), max);
        EXPECT_LT(f.w.minimum(), max);
        EXPECT_GT(f.w.minimum(), 0.0);
        EXPECT_EQ(f.w.gauge()->get_ScaleType(), velmor::stLogarithmic);
    }
}

}  // namespace
