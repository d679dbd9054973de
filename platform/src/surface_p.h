// Private: the pixels behind a canvas. A bitmap and a graphic control each own
// one Surface; their TCanvas draws on it through a painter that is opened on
// first use and kept open between drawing calls. Whoever reads or writes the
// image directly (scan lines, bit-block copies, resizing, painting a control
// onto its parent) calls End() first.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <functional>
#include <memory>

#include "vcl/graphics.h"

namespace vcl {

struct TCanvas::Surface {
    QImage image;
    // Called after a drawing call changed pixels inside `rect` (surface
    // coordinates); a control canvas uses it to ask its parent for a repaint.
    std::function<void(const QRect& rect)> changed;
    // The clip rectangle set by TCanvas::SetClipRect, or null rect for none.
    QRect clip;

    // The open painter on `image`, opened when needed.
    QPainter* Begin();
    // Closes the painter (if open), so that `image` may be touched directly.
    void End();
    bool Active() const { return painter_ != nullptr; }
    ~Surface();

private:
    std::unique_ptr<QPainter> painter_;
};

// A canvas drawing on `surface` (which outlives it). Used by the controls for
// their control canvas.
std::unique_ptr<TCanvas> CreateCanvas(TCanvas::Surface* surface);

}  // namespace vcl
