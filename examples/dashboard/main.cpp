// A dashboard: seven gauges in a grid (a plain one, an anti-aliased one, one
// with the damped needle, a quarter arc, a process gauge with five limit
// bands, a logarithmic vacuum gauge and a reversed one), a slider and a spin
// box that set their value, and a status bar that names the band of the
// first one and the limit band of the process gauge. The gauges are in the
// default look (Modern); a box above the slider switches all of them to
// another look at run time (what each program set stays as set).
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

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

    // Five limit bands, each with the name the status bar and assistive
    // technology read.
    auto* process = new velmor::GaugeWidget;
    process->setCaption(QStringLiteral("level %"));
    process->setBandList({{0, 10, QColor(220, 30, 30), QStringLiteral("LoLo")},
                          {10, 25, QColor(255, 170, 0), QStringLiteral("Lo")},
                          {25, 75, QColor(40, 170, 60), QStringLiteral("Normal")},
                          {75, 90, QColor(255, 170, 0), QStringLiteral("Hi")},
                          {90, 100, QColor(220, 30, 30), QStringLiteral("HiHi")}});
    process->setTickValues({0, 10, 25, 50, 75, 90, 100});

    // Six decades of pressure, the labels as powers of ten.
    auto* vacuum = new velmor::GaugeWidget;
    vacuum->setCaption(QStringLiteral("mbar"));
    vacuum->setMinimum(1e-3);
    vacuum->setMaximum(1e3);
    vacuum->setScaleType(velmor::GaugeWidget::Logarithmic);
    vacuum->setTickLabelNotation(velmor::GaugeWidget::Scientific);
    // The value in three significant digits, in the readout and the tooltip.
    vacuum->setValueTextFormatter(
        [](double mbar) { return QLocale().toString(mbar, 'g', 3) + QStringLiteral(" mbar"); });
    vacuum->setAngleMin(-30);
    vacuum->setAngleRange(240);
    vacuum->setBandList({{1e-3, 1e-1, QColor(40, 170, 60), QStringLiteral("high vacuum")},
                         {1e-1, 10, QColor(255, 200, 0), QStringLiteral("rough vacuum")},
                         {10, 1e3, QColor(220, 30, 30), QStringLiteral("near atmosphere")}});

    // Rising counter-clockwise, with the unit in every label.
    auto* reversed = new velmor::GaugeWidget;
    reversed->setCaption(QStringLiteral("reversed"));
    reversed->setReversed(true);
    reversed->setMaximum(60);
    reversed->setNumMainTicks(6);
    reversed->setTickLabelFormat(QStringLiteral("%1 s"));

    const QList<velmor::GaugeWidget*> gauges{speed, smooth, damped, quarter, process, vacuum, reversed};
    for (int i = 0; i < gauges.size(); ++i) grid->addWidget(gauges[i], i / 4, i % 4);

    // One slider and one spin box drive all four, on the percentage of each scale.
    auto* controls = new QHBoxLayout;
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 1000);
    auto* spin = new QDoubleSpinBox;
    spin->setRange(0.0, 100.0);
    spin->setDecimals(1);
    spin->setSuffix(QStringLiteral(" %"));
    auto* look = new QComboBox;
    look->addItem(QStringLiteral("Modern"), velmor::GaugeWidget::Modern);
    look->addItem(QStringLiteral("Flat"), velmor::GaugeWidget::Flat);
    look->addItem(QStringLiteral("Classic"), velmor::GaugeWidget::Classic);
    QObject::connect(look, &QComboBox::currentIndexChanged, &window, [look, gauges](int) {
        const auto chosen = static_cast<velmor::GaugeWidget::Look>(look->currentData().toInt());
        for (velmor::GaugeWidget* g : gauges) g->setLook(chosen);
    });
    controls->addWidget(new QLabel(QStringLiteral("Look")));
    controls->addWidget(look);
    controls->addWidget(new QLabel(QStringLiteral("Level")));
    controls->addWidget(slider, 1);
    controls->addWidget(spin);
    column->addLayout(controls);

    QObject::connect(slider, &QSlider::valueChanged, spin, [spin](int v) { spin->setValue(v / 10.0); });
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, slider,
                     [slider](double v) { slider->setValue(qRound(v * 10.0)); });
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, &window, [gauges](double percent) {
        for (velmor::GaugeWidget* g : gauges) {
            if (g->scaleType() == velmor::GaugeWidget::Logarithmic) {
                // The same share of the decades.
                const double lo = std::log10(g->minimum()), hi = std::log10(g->maximum());
                g->setValue(std::pow(10.0, lo + (hi - lo) * percent / 100.0));
            } else {
                g->setValue(g->minimum() + (g->maximum() - g->minimum()) * percent / 100.0);
            }
        }
    });

    auto* band = new QLabel;
    window.statusBar()->addWidget(band);
    auto* limit = new QLabel;
    window.statusBar()->addPermanentWidget(limit);
    QObject::connect(process, &velmor::GaugeWidget::currentBandNameChanged, limit,
                     [limit](const QString& name) { limit->setText(QStringLiteral("Level: %1").arg(name)); });
    QObject::connect(speed, &velmor::GaugeWidget::bandChanged, band, [band](velmor::GaugeWidget::Band b) {
        band->setText(QStringLiteral("Speed: %1").arg(BandName(b)));
    });
    QObject::connect(speed, &velmor::GaugeWidget::exceeding, band, [band](double v) {
        band->setText(QStringLiteral("Speed beyond the scale: %1").arg(v));
    });

    window.setCentralWidget(central);
    spin->setValue(62.5);
    window.resize(1040, 560);
    window.show();
    return QApplication::exec();
}
