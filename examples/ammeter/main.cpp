// A bipolar ammeter: -10 .. 10 A with the zero on top. The value arc fills
// from 0 towards the needle, to the right for a positive current and to the
// left for a negative one; the readout under the hub shows the current.
// The slider sets it.
#include <QApplication>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

#include "velmor/GaugeWidget.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Ammeter"));
    auto* layout = new QVBoxLayout(&window);

    auto* gauge = new velmor::GaugeWidget;
    gauge->setCaption(QStringLiteral("A"));
    gauge->setMinimum(-10);
    gauge->setMaximum(10);
    gauge->setNumMainTicks(4);
    // No bands: the arc says all there is.
    gauge->setOptions(velmor::GaugeWidget::ShowMainTicks | velmor::GaugeWidget::ShowSubTicks |
                      velmor::GaugeWidget::ShowTickNumbers | velmor::GaugeWidget::ShowHub |
                      velmor::GaugeWidget::ShowCaption);
    gauge->setValueArc(true);
    gauge->setValueArcOrigin(0);
    gauge->setValueArcColor(QColor(0x1E, 0x88, 0xE5));
    gauge->setReadoutVisible(true);
    gauge->setReadoutUnits(QStringLiteral("A"));
    gauge->setValue(-4.2);
    layout->addWidget(gauge, 1);

    // Tenths of an ampere.
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(-100, 100);
    slider->setValue(-42);
    QObject::connect(slider, &QSlider::valueChanged, gauge, [gauge](int v) { gauge->setValue(v / 10.0); });
    layout->addWidget(slider);

    window.resize(360, 340);
    window.show();
    return app.exec();
}
