// Hostile values from QML (qml/hostile_values.qml, one gauge a line, each
// given one value declared or assigned from JavaScript): each is taken, or
// refused whole with exactly one warning that names the file and the line of
// its gauge and the property, leaving the property as a fresh gauge has it.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <memory>
#include <string>

#include "warning_log.h"

namespace {

const QString kFile = QStringLiteral(VELMOR_QML_TESTS_DIR "/hostile_values.qml");

// The line of the gauge named `name` in the file (its objectName is on it).
int LineOf(const QString& name) {
    QFile file(kFile);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QStringLiteral("objectName: \"%1\"").arg(name))) return static_cast<int>(i) + 1;
    return -1;
}

bool SameValue(const QVariant& a, const QVariant& b) {
    if (a.metaType().id() == QMetaType::Double && std::isnan(a.toDouble()))
        return b.metaType().id() == QMetaType::Double && std::isnan(b.toDouble());
    if (a.metaType().flags() & QMetaType::IsEnumeration || b.metaType().flags() & QMetaType::IsEnumeration)
        return a.toInt() == b.toInt();
    return a == b;
}

TEST(GaugeItemHostileValues, EachIsTakenOrRefusedWithOneWarningNamingTheFileAndLine) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
    WarningLog warnings;
    QQmlComponent component(&engine, QUrl::fromLocalFile(kFile));
    const std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    const QStringList said = warnings.Take();
    const QObject* fresh = root->findChild<QObject*>(QStringLiteral("fresh"));
    ASSERT_NE(fresh, nullptr);

    const QVariant refused;  // refused with one warning: as on the fresh gauge
    const struct {
        const char* gauge;
        const char* property;
        QVariant after;  // what it reads afterwards; invalid: refused
    } rows[] = {
        {"minimumNaN", "minimum", refused},
        {"maximumInfinity", "maximum", refused},
        {"minimumHuge", "minimum", 1e308},
        {"bodyColorNoColour", "bodyColor", refused},
        {"ticksColorTransparent", "ticksColor", QColor(0, 0, 0)},
        {"optionsMinusOne", "options", refused},
        {"optionsMinusOneLater", "options", refused},
        {"notation99", "tickLabelNotation", refused},
        {"notation99Later", "tickLabelNotation", refused},
        {"precisionHuge", "precision", 18},
        {"precisionNegative", "precision", 2},
        {"mainTicksHuge", "numMainTicks", refused},
        {"springNaN", "springStiffness", refused},
        {"captionLong", "caption", QString(100000, u'x')},
        {"captionEmpty", "caption", QString()},
        {"fontHuge", "ticksFont", refused},
        {"tickValuesMixed", "tickValues", refused},
        {"tickValuesMixedLater", "tickValues", refused},
        {"tickValuesNull", "tickValues", refused},
        {"tickValuesUnsorted", "tickValues", QVariantList{10.0, 20.0, 30.0}},
        {"tickValuesTooMany", "tickValues", refused},
        {"bandsMissingKey", "bands", refused},
        {"bandsWrongType", "bands", refused},
        {"bandsTooMany", "bands", refused},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.gauge);
        const QObject* gauge = root->findChild<QObject*>(QLatin1String(row.gauge));
        ASSERT_NE(gauge, nullptr);
        const int line = LineOf(QLatin1String(row.gauge));
        ASSERT_GT(line, 0);
        // The warnings that name this gauge's line of the file.
        const QRegularExpression here(QStringLiteral("hostile_values\\.qml:%1:\\d+: ").arg(line));
        const QStringList mine = said.filter(here);
        const QVariant now = gauge->property(row.property);
        if (!row.after.isValid()) {
            EXPECT_EQ(mine.size(), 1) << said.join('\n').toStdString();
            if (mine.size() != 1) continue;
            EXPECT_TRUE(mine.front().contains(QLatin1String(row.property))) << mine.front().toStdString();
            EXPECT_TRUE(SameValue(now, fresh->property(row.property))) << now.toString().toStdString();
        } else {
            EXPECT_EQ(mine.size(), 0) << mine.join('\n').toStdString();
            if (row.after.metaType() == QMetaType::fromType<QVariantList>())
                EXPECT_EQ(now.toList(), row.after.toList());
            else
                EXPECT_TRUE(SameValue(now, row.after)) << now.toString().left(40).toStdString();
        }
    }
    // The unknown family is taken as named (Qt's font matching draws it).
    const QObject* unknown = root->findChild<QObject*>(QStringLiteral("fontUnknown"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->property("ticksFont").value<QFont>().family(), QStringLiteral("No Such Family 4711"));
}

}  // namespace
