// A form whose gauges hold values they cannot take (bad_values.ui), loaded
// through the Designer plugin as Designer's runtime loader (QUiLoader) and
// the form builder (QFormBuilder) load it: no crash, the form and its gauges
// made by the plugin, Qt's warning for each name it cannot resolve, the
// refused values leaving the gauge as it was made, and the good values in
// the same form applied.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QUiLoader>
#include <QWidget>
#include <QtDesigner/QFormBuilder>
#include <cmath>
#include <memory>

namespace {

QStringList* gWarnings = nullptr;

void Collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (gWarnings && type != QtDebugMsg && type != QtInfoMsg) gWarnings->append(text);
}

// The warnings printed while it lives.
struct Warnings {
    QStringList list;
    QtMessageHandler previous;
    Warnings() : previous(qInstallMessageHandler(Collect)) { gWarnings = &list; }
    ~Warnings() {
        qInstallMessageHandler(previous);
        gWarnings = nullptr;
    }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;
    bool Has(const QString& part) const {
        return std::any_of(list.begin(), list.end(), [&](const QString& w) { return w.contains(part); });
    }
};

const QString kPluginDir = QFileInfo(QStringLiteral(VELMOR_DESIGNER_PLUGIN)).absolutePath();
constexpr int kAllOptions = 0x1FF;

// Loads the form and checks it; `fresh` is a gauge as the plugin makes it.
template <class Loader>
void ExpectTheFormAsTheGaugesTakeIt(Loader& loader, const QWidget& fresh) {
    QFile file(QStringLiteral(VELMOR_BAD_FORM));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Warnings warnings;
    const std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_NE(form, nullptr) << warnings.list.join('\n').toStdString();
    const std::string said = warnings.list.join('\n').toStdString();
    // Qt warns about the misspelt names of set-type and enum-type
    // properties (others become dynamic properties of that name).
    EXPECT_TRUE(warnings.Has(QStringLiteral("optoins"))) << said;
    EXPECT_TRUE(warnings.Has(QStringLiteral("focusPolicyy"))) << said;
    // And nothing says the plugin's class was replaced by a stand-in.
    EXPECT_FALSE(warnings.Has(QStringLiteral("unable to create a custom widget"))) << said;

    auto* gauge = form->findChild<QWidget*>(QStringLiteral("gauge"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_STREQ(gauge->metaObject()->className(), "velmor::GaugeWidget");
    // Refused: a tick count beyond the gauge's limit, an invalid colour, a
    // negative font size. A minimum of 1e308 moves the maximum just above it;
    // the misspelt maximum is a dynamic property of that name.
    for (const char* name : {"numSubTicks", "pointerColor"})
        EXPECT_EQ(gauge->property(name), fresh.property(name)) << name;
    EXPECT_EQ(gauge->property("minimum").toDouble(), 1e308);
    EXPECT_GT(gauge->property("maximum").toDouble(), 1e308);
    EXPECT_EQ(gauge->property("maximun").toDouble(), 250.0);
    EXPECT_GT(gauge->property("ticksFont").value<QFont>().pointSizeF(), 0.0);
    // Whatever the loader made of unknown flag names, no bit outside the
    // nine options reaches the gauge.
    for (const char* name : {"gauge", "scoped"}) {
        auto* g = form->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(g->property("options").toInt() & ~kAllOptions, 0) << name;
    }
    // The good values around them are applied.
    EXPECT_EQ(gauge->property("caption").toString(), QStringLiteral("still read"));
    EXPECT_EQ(gauge->property("value").toDouble(), 42.5);
    EXPECT_TRUE(
        std::isnan(form->findChild<QWidget*>(QStringLiteral("scoped"))->property("value").toDouble()));
    // And the form draws.
    form->resize(320, 260);
    EXPECT_FALSE(form->grab().toImage().isNull());
}

TEST(DesignerBadForm, TheUiLoaderOpensItWithWarnings) {
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(kPluginDir);
    ASSERT_TRUE(loader.availableWidgets().contains(QStringLiteral("velmor::GaugeWidget")));
    const std::unique_ptr<QWidget> fresh(loader.createWidget(QStringLiteral("velmor::GaugeWidget")));
    ASSERT_NE(fresh, nullptr);
    ExpectTheFormAsTheGaugesTakeIt(loader, *fresh);
}

TEST(DesignerBadForm, TheFormBuilderOpensItWithWarnings) {
    QFormBuilder builder;
    builder.setPluginPath({kPluginDir});
    QUiLoader maker;
    maker.clearPluginPaths();
    maker.addPluginPath(kPluginDir);
    const std::unique_ptr<QWidget> fresh(maker.createWidget(QStringLiteral("velmor::GaugeWidget")));
    ASSERT_NE(fresh, nullptr);
    ExpectTheFormAsTheGaugesTakeIt(builder, *fresh);
}

}  // namespace
