// VelmorGauge's colours from the application's palette: the colours the
// program never set follow a new application palette at once (Qt Quick's
// plain items get no palette event), those it set stay as set, and a
// disabled item is drawn with the palette's Disabled group. Each picture is
// GaugeWidget's with the same palette, look and colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

#include "gauge_view.h"
#include "velmor/GaugeWidget.h"

using velmor::GaugeWidget;

namespace {

// A dark palette as programs make one.
QPalette Dark() {
    QPalette p(QColor(60, 63, 65), QColor(43, 43, 43));
    p.setColor(QPalette::Base, QColor(30, 32, 36));
    p.setColor(QPalette::Text, QColor(232, 234, 237));
    p.setColor(QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(QPalette::Midlight, QColor(70, 73, 75));
    p.setColor(QPalette::Mid, QColor(90, 90, 90));
    p.setColor(QPalette::WindowText, QColor(220, 220, 220));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::Midlight, QColor(50, 50, 50));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(43, 43, 43));
    return p;
}

const QColor kMine(250, 0, 250);

struct Case {
    const char* qmlLook;
    GaugeWidget::Look look;
};

const Case kLooks[] = {{"Classic", GaugeWidget::Classic}, {"Modern", GaugeWidget::Modern}};

struct GaugePalette : ::testing::Test {
    QPalette saved;
    velmor_test::GaugeView window;

    void SetUp() override {
        saved = QGuiApplication::palette();
        ASSERT_TRUE(window.Show());
    }
    void TearDown() override {
        window.view.reset();
        QApplication::setPalette(saved);
    }

    // An item of `look` whose ticks colour the program set.
    std::unique_ptr<QQuickItem> Make(const char* look) {
        return window.Make(QByteArray("value: 40; ticksColor: \"#fa00fa\"; look: VelmorGauge.") + look,
                           "file:///gauge_palette.qml");
    }
    QImage Grab() { return window.Grab(); }
};

// The widget's gauge of the same settings in the application's palette now.
struct Reference {
    GaugeWidget widget;

    Reference(GaugeWidget::Look look, bool enabled) {
        widget.setLook(look);
        widget.resize(240, 200);
        widget.setValue(40);
        widget.setTicksColor(kMine);
        widget.setEnabled(enabled);
    }
    QImage Grab() { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(GaugePalette, ANewApplicationPaletteReachesTheColoursTheProgramNeverSet) {
    for (const Case& c : kLooks) {
        SCOPED_TRACE(c.qmlLook);
        std::unique_ptr<QQuickItem> item = Make(c.qmlLook);
        ASSERT_TRUE(item);
        const QImage light = Grab();
        EXPECT_TRUE(light == Reference(c.look, true).Grab());
        QSignalSpy display(item.get(), SIGNAL(displayColorChanged(QColor)));
        QSignalSpy ticks(item.get(), SIGNAL(ticksColorChanged(QColor)));

        QApplication::setPalette(Dark());
        Reference dark(c.look, true);
        ASSERT_NE(dark.widget.displayColor(), saved.color(QPalette::Midlight));
        // At once: the properties and their signals ...
        EXPECT_EQ(item->property("displayColor").value<QColor>(), dark.widget.displayColor());
        EXPECT_EQ(item->property("pointerColor").value<QColor>(), dark.widget.pointerColor());
        EXPECT_EQ(item->property("ticksColor").value<QColor>(), kMine) << "set by the program";
        ASSERT_EQ(display.count(), 1);
        EXPECT_EQ(display.at(0).at(0).value<QColor>(), dark.widget.displayColor());
        EXPECT_EQ(ticks.count(), 0);
        // ... and the next frame, without a resize or a property change.
        const QImage shown = Grab();
        EXPECT_FALSE(shown == light);
        EXPECT_TRUE(shown == dark.Grab());

        QApplication::setPalette(saved);
        EXPECT_TRUE(Grab() == light);
        EXPECT_EQ(display.count(), 2);
    }
}

TEST_F(GaugePalette, ADisabledItemIsDrawnWithTheDisabledGroup) {
    QApplication::setPalette(Dark());
    for (const Case& c : kLooks) {
        SCOPED_TRACE(c.qmlLook);
        std::unique_ptr<QQuickItem> item = Make(c.qmlLook);
        ASSERT_TRUE(item);
        const QImage enabled = Grab();
        EXPECT_TRUE(enabled == Reference(c.look, true).Grab());
        QSignalSpy display(item.get(), SIGNAL(displayColorChanged(QColor)));
        // Disabled through its parent, as a disabled panel disables its items.
        window.view->contentItem()->setEnabled(false);
        const QImage disabled = Grab();
        EXPECT_FALSE(disabled == enabled);
        EXPECT_TRUE(disabled == Reference(c.look, false).Grab());
        EXPECT_EQ(item->property("ticksColor").value<QColor>(), kMine) << "read as set, drawn greyed";
        EXPECT_EQ(display.count(), 0) << "the properties keep the Active group's colours";
        window.view->contentItem()->setEnabled(true);
        EXPECT_TRUE(Grab() == enabled);
    }
}

}  // namespace
