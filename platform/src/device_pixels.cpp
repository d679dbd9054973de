// Device pixels: the screen's device pixel ratio for the graphic children of
// a windowed control, the conversions between device and control pixels, and
// the 1:1 painting of pictures drawn at the device resolution.
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>

#include "winwidget_p.h"

namespace vcl {

double& DevicePixelRatioOverride() {
    static double ratio = 0.0;
    return ratio;
}

int DeviceLength(int length, double ratio) {
    if (ratio == 1.0 || length <= 0) return length;
    // The small allowance keeps products such as 3 x 1.1 (3.3000000000000003)
    // from taking one more pixel.
    const double device = std::ceil(length * ratio - 1e-9);
    return device >= INT_MAX ? INT_MAX : static_cast<int>(device);
}

QRect ControlPixelsOf(const QRect& devicePixels, double ratio) {
    if (devicePixels.isEmpty()) return {};
    const int left = static_cast<int>(std::floor(devicePixels.left() / ratio));
    const int top = static_cast<int>(std::floor(devicePixels.top() / ratio));
    const int right = static_cast<int>(std::ceil((devicePixels.right() + 1) / ratio));
    const int bottom = static_cast<int>(std::ceil((devicePixels.bottom() + 1) / ratio));
    return {QPoint(left, top), QPoint(right - 1, bottom - 1)};
}

QPoint ControlPixelAt(const QPointF& position) {
    // A device pixel's position divided by a ratio such as 1.25 may come out
    // a hair below the whole number it stands for.
    constexpr double kAllowance = 1e-6;
    return {static_cast<int>(std::floor(position.x() + kAllowance)),
            static_cast<int>(std::floor(position.y() + kAllowance))};
}

void DrawDevicePicture(QPainter& p, const QRect& bounds, const QImage& picture, double ratio,
                       const QRegion& area) {
    const QRegion parts = area & bounds;
    if (parts.isEmpty() || picture.isNull()) return;
    const QTransform device = p.deviceTransform();
    p.save();
    if (device.type() > QTransform::TxScale || device.m11() != ratio || device.m22() != ratio) {
        // The painter does not draw at the picture's ratio (a grab at
        // another ratio, a forced ratio): the toolkit scales the picture.
        p.setClipRegion(parts, Qt::IntersectClip);
        p.drawImage(QRectF(bounds.x(), bounds.y(), picture.width() / ratio, picture.height() / ratio),
                    picture, QRectF(picture.rect()));
        p.restore();
        return;
    }
    // Coordinates in device pixels: the painter's transform becomes a pure
    // translation, and every pixel of the picture lands on one device pixel.
    p.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio), true);
    const QPoint origin(static_cast<int>(std::lround(bounds.x() * ratio)),
                        static_cast<int>(std::lround(bounds.y() * ratio)));
    for (const QRect& r : parts) {
        // The device pixels that the part touches, in the picture.
        const QPoint from(static_cast<int>(std::floor(r.left() * ratio)),
                          static_cast<int>(std::floor(r.top() * ratio)));
        const QPoint to(static_cast<int>(std::ceil((r.right() + 1) * ratio)),
                        static_cast<int>(std::ceil((r.bottom() + 1) * ratio)));
        const QRect source = QRect(from - origin, to - origin - QPoint(1, 1)) & picture.rect();
        // Strips of at most 64 rows, as for pictures in control pixels: the
        // raster engine hands larger blits to its thread pool.
        for (int top = source.top(); top <= source.bottom(); top += 64) {
            const int rows = std::min(64, source.bottom() + 1 - top);
            p.drawImage(origin + QPoint(source.left(), top), picture,
                        QRect(source.left(), top, source.width(), rows));
        }
    }
    p.restore();
}

qreal TWinControl::Impl::DevicePixelRatio() const {
    if (DevicePixelRatioOverride() > 0) return DevicePixelRatioOverride();
    return widget ? widget->devicePixelRatioF() : 1.0;
}

void TWinControl::Impl::ApplyDevicePixelRatio() {
    if (!control) return;
    const double ratio = DevicePixelRatio();
    // Children that arrive take the ratio then, so all of them have it.
    if (ratio == appliedRatio) return;
    appliedRatio = ratio;
    const std::vector<TControl*> kids = ControlAccess::Children(control);
    for (TControl* c : kids) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !control) continue;
        // A handler may have taken a sibling away.
        const auto& now = ControlAccess::Children(control);
        if (std::find(now.begin(), now.end(), c) == now.end()) continue;
        SafeCall([g, ratio] { ControlAccess::ApplyDevicePixelRatio(g, ratio); });
    }
}

}  // namespace vcl
