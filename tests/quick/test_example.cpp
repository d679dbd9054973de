// The Qt Quick dashboard example: it loads from the source tree with the
// build tree's import path, without a single QML warning, and its Slider
// drives its three gauges.
#include <gtest/gtest.h>

#include <QList>
#include <QQmlApplicationEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QUrl>

namespace {

QStringList* gMessages = nullptr;

// Every item below `item`, in the visual tree.
void Descendants(QQuickItem* item, QList<QQuickItem*>& out) {
    for (QQuickItem* c : item->childItems()) {
        out.append(c);
        Descendants(c, out);
    }
}

void Collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (gMessages && type != QtDebugMsg && type != QtInfoMsg) gMessages->append(text);
}

TEST(QuickDashboardExample, LoadsWithoutWarningsAndTheSliderDrivesItsThreeGauges) {
    QStringList messages;
    gMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
        QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& errors) {
            for (const QQmlError& e : errors) messages.append(e.toString());
        });
        engine.load(QUrl::fromLocalFile(QStringLiteral(VELMOR_EXAMPLES_DIR "/quick-dashboard/Main.qml")));
        ASSERT_EQ(engine.rootObjects().size(), 1) << messages.join('\n').toStdString();
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        QList<QQuickItem*> all, gauges;
        Descendants(window->contentItem(), all);
        for (QQuickItem* item : all)
            if (QByteArray(item->metaObject()->className()).contains("GaugeItem")) gauges.append(item);
        ASSERT_EQ(gauges.size(), 3);
        QObject* slider = window->findChild<QObject*>(QStringLiteral("slider"));
        ASSERT_NE(slider, nullptr);
        for (QQuickItem* g : gauges) {
            EXPECT_EQ(g->property("value").toDouble(), 42.0);
            EXPECT_GT(g->width(), 100.0) << "the layout left a gauge without room";
        }
        slider->setProperty("value", 77.0);
        for (QQuickItem* g : gauges) EXPECT_EQ(g->property("value").toDouble(), 77.0);
        QObject* readout = window->findChild<QObject*>(QStringLiteral("readout"));
        ASSERT_NE(readout, nullptr);
        EXPECT_EQ(readout->property("caption").toString(), QStringLiteral("77.0"));
        // Let it render a few frames (the anti-aliased gauge's needle swings).
        QTest::qWait(200);
        window->grabWindow();
    }
    qInstallMessageHandler(previous);
    gMessages = nullptr;
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

}  // namespace
