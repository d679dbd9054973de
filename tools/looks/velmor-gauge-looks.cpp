// Pictures of the look presets: one gauge per look in a light and a dark
// palette, written as PNG files (the README's table). Run under a display or
// the offscreen platform; QT_SCALE_FACTOR=2 gives the pictures at ratio 2.
//
//   velmor-gauge-looks OUTDIR [SUFFIX]   writes OUTDIR/look-<look>-<palette>SUFFIX.png
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMetaEnum>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <cstdio>

#include "velmor/GaugeWidget.h"

namespace {

// A dark palette as a desktop's dark theme has it.
QPalette DarkPalette() {
    QPalette p;
    const QColor window(0x2B, 0x2D, 0x31), base(0x1E, 0x20, 0x24), text(0xE8, 0xEA, 0xED);
    // Active and Inactive get the same colours, so a picture does not depend on whether the
    // widget's window has the focus.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, window);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::Button, window);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
        p.setColor(g, QPalette::HighlightedText, QColor(0x10, 0x10, 0x10));
        p.setColor(g, QPalette::Light, QColor(0x4A, 0x4D, 0x52));
        p.setColor(g, QPalette::Midlight, QColor(0x3A, 0x3D, 0x42));
        p.setColor(g, QPalette::Mid, QColor(0x55, 0x58, 0x5E));
        p.setColor(g, QPalette::Dark, QColor(0x18, 0x19, 0x1C));
        p.setColor(g, QPalette::Shadow, QColor(0x0A, 0x0A, 0x0A));
    }
    // Disabled differs on purpose: Base takes the window colour and both text roles turn grey.
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    // QApplication takes the Qt options it knows, such as -platform, out of argc and argv, so the
    // arguments are counted only after it.
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: velmor-gauge-looks OUTDIR [SUFFIX]\n", stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString suffix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(dir);
    // The style must be set before the next line, which takes the light palette from it; a fixed
    // style also keeps the desktop's own out of the pictures.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette light = QApplication::style()->standardPalette();
    // The looks come from the enum's meta-object, so a look added to the enum gets its two
    // pictures with no change here.
    const QMetaEnum looks = QMetaEnum::fromType<velmor::GaugeWidget::Look>();
    for (int i = 0; i < looks.keyCount(); ++i) {
        for (const bool dark : {false, true}) {
            // A new widget for each picture, so no setting carries over from the look or palette
            // before.
            velmor::GaugeWidget w;
            w.setPalette(dark ? DarkPalette() : light);
            w.setLook(static_cast<velmor::GaugeWidget::Look>(looks.value(i)));
            w.setCaption(QStringLiteral("km/h"));
            // The maximum comes first, so that 160 and 124 do not exceed the scale's end when they
            // are set; 124 then lies between the two bands' limits.
            w.setMaximum(200);
            w.setLowBand(40);
            w.setHighBand(160);
            w.setValue(124);
            w.resize(260, 220);
            // grab() renders the widget without showing it; at a device pixel ratio of 2 the image
            // is 520 x 440 pixels.
            const QImage image = w.grab().toImage();
            const QString name = QStringLiteral("%1/look-%2-%3%4.png")
                                     .arg(dir, QString::fromLatin1(looks.key(i)).toLower(),
                                          dark ? QStringLiteral("dark") : QStringLiteral("light"), suffix);
            // The first failed write ends the run with status 1; pictures already written stay.
            if (!image.save(name)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                return 1;
            }
        }
    }
    return 0;
}
