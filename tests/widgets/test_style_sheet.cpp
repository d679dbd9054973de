// A style sheet's background on a GaugeWidget: drawn by the style around the
// dial (a colour, a gradient, an image), as the style draws it for a plain
// widget of the same size, in a fresh paint and on the screen after the
// needle moved; the face keeps the palette's colour underneath the style
// sheet (Classic: Midlight inside the frame; Modern: Base inside the dial's
// circle).
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "velmor/GaugeWidget.h"

using velmor::GaugeWidget;

namespace {

QImage Rgb32(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_RGB32); }

int Count(const QImage& image, const QColor& c) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == c.rgb();
    return n;
}

// A checkerboard of two colours, 8 pixels a square, as a PNG file.
QString Tile(const QTemporaryDir& dir) {
    QImage tile(16, 16, QImage::Format_RGB32);
    tile.fill(QColor(200, 30, 30));
    QPainter p(&tile);
    p.fillRect(0, 0, 8, 8, QColor(30, 200, 30));
    p.fillRect(8, 8, 8, 8, QColor(30, 200, 30));
    p.end();
    const QString path = dir.filePath(QStringLiteral("tile.png"));
    EXPECT_TRUE(tile.save(path));
    return path;
}

struct Sheet {
    const char* name;
    QString background;  // the declarations, with %1 for the tile's path
};

const Sheet kSheets[] = {
    {"colour", QStringLiteral("background: rgb(10, 100, 200);")},
    {"gradient",
     QStringLiteral("background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 rgb(255, 0, 0), "
                    "stop: 1 rgb(0, 0, 255));")},
    {"image", QStringLiteral("background-image: url(%1);")},
    {"image and colour", QStringLiteral("background: rgb(250, 250, 0) url(%1) no-repeat;")},
};

const GaugeWidget::Look kLooks[] = {GaugeWidget::Classic, GaugeWidget::Modern};

// The parts of the widget that lie around the dial in every look: the four
// corners, and in Classic the frame's top strip; in device pixels.
std::vector<QRect> AroundTheDial(const GaugeWidget& g) {
    const int w = g.width(), h = g.height(), s = 8;
    std::vector<QRect> parts = {QRect(0, 0, s, s), QRect(w - s, 0, s, s), QRect(0, h - s, s, s),
                                QRect(w - s, h - s, s, s)};
    if (g.look() == GaugeWidget::Classic) parts.emplace_back(0, 0, w, g.gauge()->get_MarginTop());
    const qreal ratio = g.devicePixelRatioF();
    for (QRect& r : parts)
        r = QRect((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
    return parts;
}

// How many pixels of `parts` differ between the two pictures.
int Differing(const QImage& a, const QImage& b, const std::vector<QRect>& parts) {
    int n = 0;
    for (const QRect& r : parts)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(GaugeWidgetStyleSheet, TheBackgroundIsTheStylesDrawingAroundTheDialAndTheFaceStays) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tile = Tile(dir);
    for (const GaugeWidget::Look look : kLooks) {
        for (const Sheet& sheet : kSheets) {
            SCOPED_TRACE(std::string(sheet.name) + (look == GaugeWidget::Classic ? " Classic" : " Modern"));
            const QString declarations = sheet.background.contains(QLatin1String("%1"))
                                             ? sheet.background.arg(tile)
                                             : sheet.background;
            QWidget window;
            auto* layout = new QHBoxLayout(&window);
            auto* gauge = new GaugeWidget;
            gauge->setLook(look);
            gauge->setValue(20);
            layout->addWidget(gauge);
            window.resize(300, 240);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            const QColor face = gauge->displayColor();
            window.setStyleSheet(QStringLiteral("velmor--GaugeWidget { %1 }").arg(declarations));
            QApplication::processEvents();

            // The style's drawing of the same background on a plain widget.
            QWidget plain;
            plain.setStyleSheet(declarations);
            plain.resize(gauge->size());
            const QImage expected = Rgb32(plain.grab());
            const std::vector<QRect> around = AroundTheDial(*gauge);
            ASSERT_GT(Differing(expected, QImage(expected.size(), QImage::Format_RGB32), around), 0)
                << "the sheet draws something";

            const QImage shown = Rgb32(gauge->grab());
            EXPECT_EQ(Differing(shown, expected, around), 0);
            EXPECT_EQ(gauge->displayColor(), face) << "the face keeps the palette's colour";
            EXPECT_GT(Count(shown, face), 4000) << "the face is drawn";
            EXPECT_GT(Count(shown, face), Count(expected, face) + 4000) << "the face is not the background";

            // A moving needle repaints only its part; what the window shows
            // keeps the background. (The offscreen screen gives a window's
            // pixels at its logical size only, so this looks at ratio 1.)
            if (window.devicePixelRatioF() != 1.0) continue;
            const QRect place(gauge->mapTo(&window, QPoint(0, 0)), gauge->size());
            const auto onScreen = [&] {
                return Rgb32(window.screen()->grabWindow(window.winId())).copy(place);
            };
            for (const double v : {35.0, 60.0, 85.0}) {
                gauge->setValue(v);
                const QImage fresh = Rgb32(gauge->grab());
                ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen() == fresh; }, 5000)) << v;
                EXPECT_EQ(Differing(onScreen(), expected, around), 0) << v;
            }
        }
    }
}

TEST(GaugeWidgetStyleSheet, WithoutABackgroundInTheSheetTheGaugeIsAsWithoutASheet) {
    for (const GaugeWidget::Look look : kLooks) {
        SCOPED_TRACE(look == GaugeWidget::Classic ? "Classic" : "Modern");
        GaugeWidget plain;
        plain.setLook(look);
        plain.resize(240, 200);
        plain.setValue(40);
        GaugeWidget styled;
        styled.setLook(look);
        styled.resize(240, 200);
        styled.setValue(40);
        // A sheet that draws nothing for the gauge, and one that draws only
        // for another type.
        styled.setStyleSheet(QStringLiteral("font-weight: normal;"));
        EXPECT_EQ(Rgb32(styled.grab()), Rgb32(plain.grab()));
        styled.setStyleSheet(QStringLiteral("QLabel { background: red; }"));
        EXPECT_EQ(Rgb32(styled.grab()), Rgb32(plain.grab()));
        // Taking the sheet away again gives the plain picture back.
        styled.setStyleSheet(QStringLiteral("background: rgb(10, 100, 200);"));
        EXPECT_NE(Rgb32(styled.grab()), Rgb32(plain.grab()));
        styled.setStyleSheet(QString());
        EXPECT_EQ(Rgb32(styled.grab()), Rgb32(plain.grab()));
        EXPECT_EQ(styled.bodyColor(), plain.bodyColor());
        EXPECT_EQ(styled.displayColor(), plain.displayColor());
    }
}

}  // namespace
