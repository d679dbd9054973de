// A thermostat: the needle shows the room's temperature, the orange marker on
// the arc the temperature asked for. Drag the marker, click on the arc, or
// give the gauge the focus and use the arrow keys, Page Up/Down, Home, End or
// the wheel (half a degree a step). The room warms or cools towards the set
// temperature, a tenth of a degree every half second, and rests there.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

#include "velmor/GaugeWidget.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Thermostat"));
    auto* layout = new QVBoxLayout(&window);

    auto* gauge = new velmor::GaugeWidget;
    gauge->setCaption(QStringLiteral("room"));
    gauge->setMinimum(10);
    gauge->setMaximum(30);
    gauge->setNumMainTicks(4);
    gauge->setBandList({{10, 18, QColor(0x42, 0x85, 0xF4), QStringLiteral("cold")},
                        {18, 24, QColor(0x2E, 0x9D, 0x4F), QStringLiteral("comfortable")},
                        {24, 30, QColor(0xE5, 0x39, 0x35), QStringLiteral("warm")}});
    gauge->setDynamic(true);
    gauge->setValue(19.2);
    // The set temperature: between 12 and 28 degrees, in half degrees.
    gauge->setSetpointMinimum(12);
    gauge->setSetpointMaximum(28);
    gauge->setSetpointStep(0.5);
    gauge->setSetpoint(21.5);
    gauge->setInteractive(true);
    gauge->setReadoutVisible(true);
    gauge->setReadoutUnits(QString::fromUtf8("\u00B0C"));
    layout->addWidget(gauge, 1);

    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    const auto showSet = [label, gauge] {
        label->setText(QString::fromUtf8("set to %1 \u00B0C").arg(gauge->setpoint(), 0, 'f', 1));
    };
    showSet();

    // The room follows the set temperature, and the timer stops once it is there.
    auto* room = new QTimer(&window);
    room->setInterval(500);
    QObject::connect(room, &QTimer::timeout, gauge, [gauge, room] {
        const double now = gauge->value(), target = gauge->setpoint();
        if (std::abs(target - now) < 0.05) {
            room->stop();
            return;
        }
        gauge->setValue(std::round((now + (target > now ? 0.1 : -0.1)) * 10) / 10);
    });
    QObject::connect(gauge, &velmor::GaugeWidget::setpointChanged, room, [room, showSet] {
        showSet();
        room->start();
    });
    room->start();

    window.resize(360, 340);
    window.show();
    return app.exec();
}
