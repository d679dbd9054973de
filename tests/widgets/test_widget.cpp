// GaugeWidget as a widget: the control fills it and follows it in layouts,
// size hints that hold the dial, the tooltip, and the widget's font and
// palette.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QHelpEvent>
#include <QLocale>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

#include "velmor/GaugeWidget.h"

using velmor::GaugeWidget;

namespace {

QSize ControlSize(const GaugeWidget& w) { return {w.gauge()->get_Width(), w.gauge()->get_Height()}; }

TEST(GaugeWidget, TheControlFollowsTheWidgetInGridAndBoxLayouts) {
    QWidget window;
    auto* grid = new QGridLayout(&window);
    auto* a = new GaugeWidget;
    auto* b = new GaugeWidget;
    grid->addWidget(a, 0, 0);
    grid->addWidget(b, 0, 1);
    auto* column = new QVBoxLayout;
    auto* c = new GaugeWidget;
    column->addWidget(c);
    grid->addLayout(column, 1, 0, 1, 2);
    window.resize(640, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QSize size : {QSize(640, 480), QSize(900, 700), QSize(500, 400)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        // No event loop turn: the layout and the control follow at once.
        for (GaugeWidget* g : {a, b, c}) {
            EXPECT_EQ(ControlSize(*g), g->size());
            EXPECT_EQ(g->gauge()->get_Left(), 0);
            EXPECT_EQ(g->gauge()->get_Top(), 0);
        }
        EXPECT_GT(a->width() * 2, size.width() - 60);
    }
    // Shrunk below what the gauges need, the window keeps their minimum.
    window.resize(50, 50);
    QTest::qWait(10);
    for (GaugeWidget* g : {a, b, c}) {
        EXPECT_GE(g->width(), g->minimumSizeHint().width());
        EXPECT_GE(g->height(), g->minimumSizeHint().height());
        EXPECT_EQ(ControlSize(*g), g->size());
    }
}

TEST(GaugeWidget, SizeHintsHoldTheDialAndGrowWithWhatItShows) {
    GaugeWidget w;
    w.setLook(GaugeWidget::Classic);  // the control's own layout
    const QSize hint = w.sizeHint(), least = w.minimumSizeHint();
    ASSERT_TRUE(hint.isValid() && least.isValid());
    EXPECT_GE(hint.width(), least.width());
    EXPECT_GE(hint.height(), least.height());
    // The control's own lower limit.
    EXPECT_GE(least.width(), 40);
    EXPECT_GE(least.height(), 40);
    // The default arc is a half arc over the top: wider than high.
    EXPECT_GT(hint.width(), hint.height());

    struct Case {
        const char* what;
        std::function<void(GaugeWidget&)> change;
    };
    const Case larger[] = {
        {"larger tick numbers", [](GaugeWidget& g) { g.setTicksFont(QFont("DejaVu Sans", 20)); }},
        {"wider tick numbers", [](GaugeWidget& g) { g.setMaximum(123456789); }},
        {"longer main ticks", [](GaugeWidget& g) { g.setLengthMainTicks(60); }},
        {"a larger hub", [](GaugeWidget& g) { g.setHubRadius(40); }},
    };
    for (const Case& c : larger) {
        SCOPED_TRACE(c.what);
        GaugeWidget g;
        c.change(g);
        EXPECT_GT(g.minimumSizeHint().width(), least.width());
        EXPECT_GT(g.sizeHint().height(), hint.height());
    }
    // A full circle needs as much height as width.
    GaugeWidget circle;
    circle.setAngleRange(300);
    EXPECT_EQ(circle.sizeHint().width(), circle.sizeHint().height());
}

// The text of the tooltip that a pointer resting on the widget shows.
QString ToolTipShown(GaugeWidget& w) {
    QHelpEvent help(QEvent::ToolTip, QPoint(20, 20), w.mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(&w, &help);
    // An ignored event is a tooltip refused (the one on show fades out).
    return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(GaugeWidget, TheTooltipShowsTheValueUnlessTheUserSetOne) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    GaugeWidget w;
    w.resize(225, 180);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.setValue(42.5);
    EXPECT_EQ(w.valueText(), "42,5");
    EXPECT_EQ(ToolTipShown(w), "42,5");
    w.setValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(ToolTipShown(w), "");

    w.setToolTip("Oil pressure");
    w.setValue(7);
    EXPECT_EQ(w.toolTip(), "Oil pressure");
    EXPECT_EQ(ToolTipShown(w), "Oil pressure");
    w.setToolTip({});
    EXPECT_EQ(ToolTipShown(w), "7");
    QToolTip::hideText();
    QLocale::setDefault(saved);
}

TEST(GaugeWidget, TheWidgetsFontDrawsTheCaptionAndAPaletteChangeRepaints) {
    GaugeWidget w;
    w.setLook(GaugeWidget::Classic);  // the control's own layout
    w.resize(225, 180);
    w.setCaption("km/h");
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QImage before = w.grab().toImage();
    QFont big("DejaVu Sans");
    big.setPointSize(20);
    big.setBold(true);
    w.setFont(big);
    EXPECT_EQ(w.gauge()->get_Font()->get_Name(), "DejaVu Sans");
    EXPECT_EQ(w.gauge()->get_Font()->get_Size(), 20);
    EXPECT_TRUE(w.gauge()->get_Font()->get_Style().Contains(vcl::fsBold));
    EXPECT_NE(w.grab().toImage(), before);

    // A new palette repaints; the colours the program never set follow it.
    int paints = 0;
    struct PaintCounter : QObject {
        int* n;
        explicit PaintCounter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++*n;
            return false;
        }
    } counter(&paints);
    w.installEventFilter(&counter);
    QPalette p = w.palette();
    p.setColor(QPalette::Window, Qt::darkBlue);
    w.setPalette(p);
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints > 0; }, 2000));
    EXPECT_EQ(w.bodyColor(), QColor(Qt::darkBlue));
    w.removeEventFilter(&counter);
}

TEST(GaugeWidget, KeyboardFocusIsAnOptionOffByDefault) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* gauge = new GaugeWidget;
    auto* other = new QWidget;
    other->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(other);
    layout->addWidget(gauge);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(gauge->focusPolicy(), Qt::NoFocus);
    other->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(gauge->hasFocus());
    gauge->setFocusPolicy(Qt::TabFocus);
    other->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(gauge->hasFocus());
}

TEST(GaugeWidget, AnExceptionFromASlotIsLoggedAndOpensNoDialog) {
    // A plain Qt program: nobody set vcl::Application->OnException.
    GaugeWidget w;
    w.resize(225, 180);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QObject::connect(&w, &GaugeWidget::clicked, [](double, int) { throw std::runtime_error("slot failed"); });
    // A modal dialog would hold the press in its own loop: this closes it.
    bool dialog = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(top); d && d->isVisible()) {
                dialog = true;
                d->reject();
            }
    });
    poll.start();
    static QStringList critical;
    critical.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg) critical << text;
        });
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(112, 40));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(112, 40));
    QTest::qWait(30);
    qInstallMessageHandler(previous);
    poll.stop();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(critical, QStringList{"Exception in an event handler: slot failed"});
    // The widget goes on working.
    w.setValue(30);
    EXPECT_EQ(w.value(), 30.0);
}

}  // namespace
