// The Qt Quick dashboard example: it loads from the source tree with the
// build tree's import path, without a single QML warning, and its Slider
// drives its six gauges.
#include <gtest/gtest.h>

#include <QList>
#include <QQmlApplicationEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <cmath>

namespace {

// Collect's way to the test's local list: a Qt message handler is a plain function and cannot
// capture one. While this is null, Collect drops what it gets.
QStringList* gMessages = nullptr;

// Every item below `item`, in the visual tree.
void Descendants(QQuickItem* item, QList<QQuickItem*>& out) {
    // Depth first, each item ahead of its own children; out is appended to, never cleared.
    for (QQuickItem* c : item->childItems()) {
        out.append(c);
        Descendants(c, out);
    }
}

void Collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Debug and info output is let through unrecorded; warnings and anything graver end up in the
    // list that must be empty at the end.
    if (gMessages && type != QtDebugMsg && type != QtInfoMsg) gMessages->append(text);
}

TEST(QuickDashboardExample, LoadsWithoutWarningsAndTheSliderDrivesItsSixGauges) {
    QStringList messages;
    gMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
        // Connected before load() so that errors raised while loading are caught too. A warning
        // that also reaches the message handler may be listed twice, which does no harm: only
        // emptiness is checked.
        QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& errors) {
            for (const QQmlError& e : errors) messages.append(e.toString());
        });
        engine.load(QUrl::fromLocalFile(QStringLiteral(VELMOR_EXAMPLES_DIR "/quick-dashboard/Main.qml")));
        // load() returns nothing; a failure shows as an empty root list, and the messages
        // collected so far say why.
        ASSERT_EQ(engine.rootObjects().size(), 1) << messages.join('\n').toStdString();
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        QList<QQuickItem*> all, gauges;
        Descendants(window->contentItem(), all);
        // QML may add a suffix to the class name of an item it extends, hence contains() and not
        // equality.
        for (QQuickItem* item : all)
            if (QByteArray(item->metaObject()->className()).contains("GaugeItem")) gauges.append(item);
        ASSERT_EQ(gauges.size(), 6);
        QObject* slider = window->findChild<QObject*>(QStringLiteral("slider"));
        ASSERT_NE(slider, nullptr);
        // The gauges that show the slider's value as it is.
        const auto followers = [&gauges] {
            QList<QQuickItem*> out;
            for (QQuickItem* g : gauges)
                if (QStringList{"plain", "smooth", "readout", "process"}.contains(g->objectName())) out << g;
            return out;
        };
        ASSERT_EQ(followers().size(), 4);
        for (QQuickItem* g : gauges) EXPECT_GT(g->width(), 100.0) << "the layout left a gauge without room";
        for (QQuickItem* g : followers()) EXPECT_EQ(g->property("value").toDouble(), 42.0);
        // Bindings on the slider's value are evaluated within this call, so the gauges can be read
        // without running the event loop.
        slider->setProperty("value", 77.0);
        for (QQuickItem* g : followers()) EXPECT_EQ(g->property("value").toDouble(), 77.0);
        // The process gauge's limit band, the vacuum gauge's decades.
        QObject* process = window->findChild<QObject*>(QStringLiteral("process"));
        ASSERT_NE(process, nullptr);
        EXPECT_EQ(process->property("currentBandName").toString(), QStringLiteral("Hi"));
        EXPECT_EQ(process->property("caption").toString(), QStringLiteral("Hi"));
        QObject* vacuum = window->findChild<QObject*>(QStringLiteral("vacuum"));
        ASSERT_NE(vacuum, nullptr);
        // At 77 the exponent is -3 + 6 * 0.77 = 1.62, a value of about 41.7.
        EXPECT_NEAR(vacuum->property("value").toDouble(), std::pow(10.0, -3 + 6 * 0.77), 1e-9);
        EXPECT_EQ(vacuum->property("scaleType").toInt(), 1) << "logarithmic";
        QObject* readout = window->findChild<QObject*>(QStringLiteral("readout"));
        ASSERT_NE(readout, nullptr);
        EXPECT_EQ(readout->property("caption").toString(), QStringLiteral("77.0"));
        // Let it render a few frames (the anti-aliased gauge's needle swings).
        QTest::qWait(200);
        // Renders once more, so that a warning raised while drawing is collected as well.
        window->grabWindow();
    }
    // The engine is gone by now, so warnings from tearing down the QML were still collected.
    qInstallMessageHandler(previous);
    gMessages = nullptr;
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

}  // namespace
