// Puts velmor::GaugeWidget in a layout, reads and writes its properties and
// connects to its signals; exits with 1 at the first thing that does not hold.
#include <QApplication>
#include <QGridLayout>
#include <QObject>
#include <cstdio>

#include "velmor/GaugeWidget.h"

namespace {

// A failed check does not end the run: the later ones still execute, and main returns 1 if this is
// not zero.
int failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "widgets consumer: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    auto* grid = new QGridLayout(&window);
    auto* gauge = new velmor::GaugeWidget;
    // The gauge is made without a parent; adding it to the layout makes it a child of the window,
    // which deletes it.
    grid->addWidget(gauge, 0, 0);

    double lastValue = 0.0;
    velmor::GaugeWidget::Band lastBand = velmor::GaugeWidget::Low;
    // Connected before any setter runs, so that the changes below are caught. The start values 0
    // and Low differ from the expected 170 and High, so a signal that never came fails its check.
    QObject::connect(gauge, &velmor::GaugeWidget::valueChanged, [&](double v) { lastValue = v; });
    QObject::connect(gauge, &velmor::GaugeWidget::bandChanged,
                     [&](velmor::GaugeWidget::Band b) { lastBand = b; });

    gauge->setMaximum(200.0);
    gauge->setHighBand(150.0);
    gauge->setCaption(QStringLiteral("km/h"));
    // 170 lies above the high band's start of 150 and below the maximum of 200.
    gauge->setValue(170.0);
    Check(lastValue == 170.0, "valueChanged did not carry the new value");
    Check(lastBand == velmor::GaugeWidget::High, "bandChanged did not report the high band");
    Check(gauge->property("caption").toString() == QStringLiteral("km/h"), "caption property");
    Check(gauge->gauge()->get_FullScaleMax() == 200.0, "the control does not hold the maximum");

    window.resize(400, 300);
    window.show();
    // Lets pending layout and resize events run before the sizes are compared.
    QApplication::processEvents();
    Check(gauge->gauge()->get_Width() == gauge->width() && gauge->gauge()->get_Height() == gauge->height(),
          "the control does not fill the widget in the layout");
    return failures == 0 ? 0 : 1;
}
