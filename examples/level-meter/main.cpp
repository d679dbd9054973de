// A level meter: the needle follows a signal's level in dB, the largest
// value's marker holds a peak for 1.5 s and then falls back towards the level
// at 12 dB a second (maxValue follows the marker). The signal is made up
// here: bursts that come and go, twenty readings a second.
#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "velmor/GaugeWidget.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Level meter"));
    auto* layout = new QVBoxLayout(&window);

    auto* gauge = new velmor::GaugeWidget;
    gauge->setCaption(QStringLiteral("dB"));
    gauge->setMinimum(-40);
    gauge->setMaximum(6);
    gauge->setTickValues({-40, -30, -20, -10, -6, -3, 0, 3, 6});
    gauge->setBandList({{-40, -6, QColor(0x2E, 0x9D, 0x4F), QStringLiteral("signal")},
                        {-6, 0, QColor(0xF9, 0xA8, 0x25), QStringLiteral("loud")},
                        {0, 6, QColor(0xE5, 0x39, 0x35), QStringLiteral("clipping")}});
    // The largest value's marker, held and falling back.
    gauge->setOptions(velmor::GaugeWidget::AllOptions);
    gauge->setPeakHoldMs(1500);
    gauge->setPeakDecay(12);
    // The level to a tenth of a dB, as meters show it (the value itself is
    // not rounded: the needle stays smooth).
    gauge->setValueTextFormatter([](double db) { return QString::number(db, 'f', 1); });
    gauge->setValue(-40);
    layout->addWidget(gauge, 1);

    // Bursts of a few hundred milliseconds over a quiet floor.
    auto* feed = new QTimer(&window);
    feed->setInterval(50);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(feed, &QTimer::timeout, gauge, [gauge, &clock] {
        const double t = clock.elapsed() / 1000.0;
        const double burst = std::max(0.0, std::sin(t * 1.7) * std::sin(t * 0.45));
        const double flutter = 3 * std::sin(t * 23.0) + 2 * std::sin(t * 37.0);
        gauge->setValue(std::clamp(-34 + 38 * burst + flutter, -40.0, 6.0));
    });
    feed->start();

    window.resize(360, 320);
    window.show();
    return app.exec();
}
