// Helpers of the tests that look at a form's window as the window system has
// it: the toolkit window of a shown form, the pixels it last put on the
// screen, and a log of the areas of its paints.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <cstdint>
#include <string>

#include "vcl/graphics.h"

namespace window_pixels {

// The visible top-level window titled `title`, or null.
inline QWidget* WindowTitled(const std::string& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QString::fromStdString(title)) return w;
    return nullptr;
}

// What the window last handed to the screen (its backing store), not a
// fresh paint of it.
inline QImage OnScreen(QWidget* window) {
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether `screen` shows exactly the pixels of `canvas` (control pixels) at
// (left, top).
inline bool ShowsCanvas(const QImage& screen, int left, int top, vcl::TCanvas* canvas, int w, int h) {
    vcl::TBitmap copy;
    copy.SetSize(w, h);
    vcl::BitBlt(copy.get_Canvas(), 0, 0, w, h, canvas, 0, 0, vcl::SRCCOPY);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = copy.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const QRgb s = screen.pixel(left + x, top + y);
            if (qBlue(s) != row[4 * x] || qGreen(s) != row[4 * x + 1] || qRed(s) != row[4 * x + 2])
                return false;
        }
    }
    return true;
}

// Collects the areas of the paints that a widget receives.
class PaintRegions : public QObject {
public:
    QRegion painted;
    long paints = 0;
    // Pixels painted, counted over every paint (a pixel painted twice
    // counts twice).
    long long pixels = 0;
    void Clear() {
        painted = QRegion();
        paints = 0;
        pixels = 0;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            const QRegion& r = static_cast<QPaintEvent*>(e)->region();
            painted += r;
            ++paints;
            for (const QRect& rect : r) pixels += static_cast<long long>(rect.width()) * rect.height();
        }
        return false;
    }
};

// The number of pixels in a region.
inline long long Area(const QRegion& r) {
    long long n = 0;
    for (const QRect& rect : r) n += static_cast<long long>(rect.width()) * rect.height();
    return n;
}

}  // namespace window_pixels
