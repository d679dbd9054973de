// A dashboard: four gauges in a grid (a plain one, an anti-aliased one, one
// with the damped needle and a quarter arc), a slider and a spin box that
// set their value, and a status bar that names the band of the first one.
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>

#include "velmor/GaugeWidget.h"

namespace {

QString BandName(velmor::GaugeWidget::Band band) {
    switch (band) {
    case velmor::GaugeWidget::Low:
        return QStringLiteral("low");
    case velmor::GaugeWidget::Mid:
        return QStringLiteral("normal");
    case velmor::GaugeWidget::High:
        return QStringLiteral("high");
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velmor Gauge dashboard"));

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    auto* grid = new QGridLayout;
    column->addLayout(grid, 1);

    auto* speed = new velmor::GaugeWidget;
    speed->setCaption(QStringLiteral("km/h"));
    speed->setMaximum(200);
    speed->setLowBand(40);
    speed->setHighBand(160);
    speed->setPrecision(3);

    auto* smooth = new velmor::GaugeWidget;
    smooth->setCaption(QStringLiteral("anti-aliased"));
    smooth->setAntiAliased(true);
    smooth->setBodyColor(QColor(40, 44, 52));
    smooth->setDisplayColor(QColor(24, 26, 31));
    smooth->setTicksColor(Qt::white);
    smooth->setPointerColor(QColor(255, 120, 0));
    smooth->setPointerWidth(3);
    // What has no property is set on the control itself: the colours of the
    // caption and of the tick numbers are those of its fonts (0x00BBGGRR).
    smooth->gauge()->get_Font()->set_Color(0x00F0F0F0);
    smooth->gauge()->get_TicksFont()->set_Color(0x00F0F0F0);

    auto* damped = new velmor::GaugeWidget;
    damped->setCaption(QStringLiteral("damped"));
    damped->setDynamic(true);
    damped->setAngleMin(-30);
    damped->setAngleRange(240);

    auto* quarter = new velmor::GaugeWidget;
    quarter->setCaption(QStringLiteral("quarter"));
    quarter->setAngleMin(0);
    quarter->setAngleRange(90);
    quarter->setAngleExceed(4);
    quarter->setNumMainTicks(5);

    const QList<velmor::GaugeWidget*> gauges{speed, smooth, damped, quarter};
    for (int i = 0; i < gauges.size(); ++i) grid->addWidget(gauges[i], i / 2, i % 2);

    // One slider and one spin box drive all four, on the percentage of each scale.
    auto* controls = new QHBoxLayout;
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 1000);
    auto* spin = new QDoubleSpinBox;
    spin->setRange(0.0, 100.0);
    spin->setDecimals(1);
    spin->setSuffix(QStringLiteral(" %"));
    controls->addWidget(new QLabel(QStringLiteral("Level")));
    controls->addWidget(slider, 1);
    controls->addWidget(spin);
    column->addLayout(controls);

    QObject::connect(slider, &QSlider::valueChanged, spin, [spin](int v) { spin->setValue(v / 10.0); });
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, slider,
                     [slider](double v) { slider->setValue(qRound(v * 10.0)); });
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, &window, [gauges](double percent) {
        for (velmor::GaugeWidget* g : gauges)
            g->setValue(g->minimum() + (g->maximum() - g->minimum()) * percent / 100.0);
    });

    auto* band = new QLabel;
    window.statusBar()->addWidget(band);
    QObject::connect(speed, &velmor::GaugeWidget::bandChanged, band, [band](velmor::GaugeWidget::Band b) {
        band->setText(QStringLiteral("Speed: %1").arg(BandName(b)));
    });
    QObject::connect(speed, &velmor::GaugeWidget::exceeding, band, [band](double v) {
        band->setText(QStringLiteral("Speed beyond the scale: %1").arg(v));
    });

    window.setCentralWidget(central);
    spin->setValue(62.5);
    window.resize(720, 560);
    window.show();
    return QApplication::exec();
}
