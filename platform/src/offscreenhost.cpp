// The offscreen root: repaint requests collected in a region and passed to the
// host's callback, the picture composed into an image at device pixels with
// the same painting as a window's, mouse input routed like a window's.
#include "vcl/offscreenhost.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "winwidget_p.h"

namespace vcl {

struct TOffscreenHost::HostImpl final : TWinControl::Impl {
    explicit HostImpl(TOffscreenHost* h) : Impl(Offscreen), self(h) {}

    bool CanRepaint() const override { return true; }
    void RequestRepaint(const QRect& area) override {
        const QRect r = area & Bounds();
        if (r.isEmpty()) return;
        // Collected as they come (a needle reports a rectangle per band of
        // rows) and joined into a region only when composed; a host that is
        // not composed for long keeps them joined.
        dirty.push_back(r);
        if (dirty.size() >= compactAt) {
            dirty = Banded(std::move(dirty));
            // Joined rectangles that stay many (scattered areas) wait for as
            // many again before the next joining, so that the joining keeps
            // to a constant cost per rectangle.
            compactAt = std::max(kCompactAt, 2 * dirty.size());
        }
        if (onRepaintRequest && self) {
            // Held while it runs: the handler may replace itself. (A needle
            // reports a rectangle per band of rows, so the call is made
            // without copying the function or allocating a wrapper.)
            const std::shared_ptr<const TRepaintRequestEvent> handler = onRepaintRequest;
            const TRect a(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
            const auto call = [&] { (*handler)(self, a); };
            SafeCall(std::cref(call));
        }
    }
    void RequestRepaintAll() override { RequestRepaint(Bounds()); }
    // The scene that shows the picture paces its own frames: no waiting here.
    void RequestChildRepaint(TGraphicControl* /*g*/, const QRect& area) override { RequestRepaint(area); }
    // The children are drawn for the host's own ratio, which the embedding
    // program gives (an override for widgets' screens does not apply).
    qreal DevicePixelRatio() const override { return ratio; }

    QRect Bounds() const { return self ? QRect(0, 0, self->get_Width(), self->get_Height()) : QRect(); }
    QSize DeviceSize() const {
        if (!self) return {};
        return {static_cast<int>(std::lround(self->get_Width() * ratio)),
                static_cast<int>(std::lround(self->get_Height() * ratio))};
    }
    // A picture of the current size and ratio; a new one is wholly due.
    void Reshape() {
        const QSize size = DeviceSize();
        if (surface.size() == size && surface.devicePixelRatio() == ratio) return;
        if (size.isEmpty()) {
            surface = QImage();
        } else {
            surface = QImage(size, QImage::Format_RGB32);
            surface.setDevicePixelRatio(ratio);
            surface.fill(ToQColor(self->get_Color()));
        }
        RequestRepaintAll();
    }

    static constexpr std::size_t kCompactAt = 512;
    std::size_t compactAt = kCompactAt;
    TOffscreenHost* self;                                          // null while the host is being destroyed
    std::shared_ptr<const TRepaintRequestEvent> onRepaintRequest;  // null while none is set
    QImage surface;
    std::vector<QRect> dirty;  // in control pixels, limited to the host
    double ratio = 1.0;
};

TOffscreenHost::TOffscreenHost(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<HostImpl>(this)) {}

TOffscreenHost::~TOffscreenHost() {
    // The children leave after this body: nothing is reported any more.
    host()->onRepaintRequest.reset();
    host()->self = nullptr;
}

TOffscreenHost::HostImpl* TOffscreenHost::host() const { return static_cast<HostImpl*>(impl()); }

TRepaintRequestEvent TOffscreenHost::get_OnRepaintRequest() const {
    const auto& handler = host()->onRepaintRequest;
    return handler ? *handler : TRepaintRequestEvent();
}

void TOffscreenHost::set_OnRepaintRequest(TRepaintRequestEvent v) {
    host()->onRepaintRequest = v ? std::make_shared<const TRepaintRequestEvent>(std::move(v)) : nullptr;
}

double TOffscreenHost::get_DevicePixelRatio() const { return host()->ratio; }

void TOffscreenHost::set_DevicePixelRatio(double v) {
    if (!std::isfinite(v) || v <= 0.0 || v == host()->ratio) return;
    host()->ratio = v;
    host()->Reshape();
    // Children at device resolution draw anew for the new ratio now, not in
    // the middle of the next Render.
    host()->ApplyDevicePixelRatio();
}

void TOffscreenHost::BoundsChanged() {
    TWinControl::BoundsChanged();
    host()->Reshape();
}

TRect TOffscreenHost::Render() {
    HostImpl* h = host();
    const QRegion area = RegionOf(Banded(std::move(h->dirty))) & h->Bounds();
    h->dirty.clear();
    h->compactAt = HostImpl::kCompactAt;
    if (area.isEmpty() || h->surface.isNull()) return {};
    QPainter p(&h->surface);
    p.setClipRegion(area);
    h->PaintArea(p, area);
    p.end();
    const QRect b = area.boundingRect();
    return {b.left(), b.top(), b.right() + 1, b.bottom() + 1};
}

TSurfacePixels TOffscreenHost::get_Surface() const {
    const QImage& s = host()->surface;
    TSurfacePixels out;
    if (s.isNull()) return out;
    out.bits = s.constBits();
    out.width = s.width();
    out.height = s.height();
    out.bytesPerLine = static_cast<int>(s.bytesPerLine());
    out.devicePixelRatio = host()->ratio;
    return out;
}

bool TOffscreenHost::DeliverMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    return host()->DeliverPress(Button, Shift, QPoint(X, Y));
}

bool TOffscreenHost::DeliverMouseMove(TShiftState Shift, int X, int Y) {
    return host()->DeliverMove(Shift, QPoint(X, Y));
}

bool TOffscreenHost::DeliverMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    host()->DeliverUp(&Button, Shift, QPoint(X, Y));
    return host()->DeliverRelease(Button == mbLeft, QPoint(X, Y), host()->Bounds().contains(X, Y));
}

}  // namespace vcl
