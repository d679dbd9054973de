#include "GaugeItem.h"

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTransform>
#include <cmath>

#include "GlPictureNode.h"
#include "Unt_velmorgauge.h"
#include "vcl/offscreenhost.h"

VELMOR_GAUGE_QT_DEFINE(velmor::GaugeItem)

namespace velmor {

namespace {

bool ButtonOf(Qt::MouseButton b, vcl::TMouseButton& out) {
    switch (b) {
    case Qt::LeftButton:
        out = vcl::mbLeft;
        return true;
    case Qt::RightButton:
        out = vcl::mbRight;
        return true;
    case Qt::MiddleButton:
        out = vcl::mbMiddle;
        return true;
    default:
        return false;
    }
}

vcl::TShiftState ShiftOf(const QMouseEvent& e) {
    vcl::TShiftState s;
    const Qt::KeyboardModifiers mods = e.modifiers();
    const Qt::MouseButtons buttons = e.buttons();
    if (mods & Qt::ShiftModifier) s << vcl::ssShift;
    if (mods & Qt::AltModifier) s << vcl::ssAlt;
    if (mods & Qt::ControlModifier) s << vcl::ssCtrl;
    if (buttons & Qt::LeftButton) s << vcl::ssLeft;
    if (buttons & Qt::RightButton) s << vcl::ssRight;
    if (buttons & Qt::MiddleButton) s << vcl::ssMiddle;
    if (e.type() == QEvent::MouseButtonDblClick) s << vcl::ssDouble;
    return s;
}

QPoint ControlPoint(const QMouseEvent& e) {
    const QPointF p = e.position();
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

}  // namespace

GaugeQt::Face& GaugeItem::velmorFace() const { return *face_; }

GaugeItem::GaugeItem(QQuickItem* parent)
    : QQuickPaintedItem(parent), host_(std::make_unique<vcl::TOffscreenHost>()) {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    host_->set_Color(vcl::RGB(window.red(), window.green(), window.blue()));
    gauge_ = new cls_VelmorGauge(host_.get());
    host_->SetBounds(0, 0, gauge_->get_Width(), gauge_->get_Height());
    gauge_->set_Align(vcl::alClient);
    face_ = std::make_unique<GaugeQt::Face>(*gauge_);
    GaugeQt::SetControlFont(*gauge_, QGuiApplication::font());
    // Whatever the host must compose again is composed before the next
    // frame, on this thread; the render thread only copies pixels. The item
    // asks for that frame here, not from the polish: an update() made while
    // the window polishes asks the software render loop for one frame more,
    // an empty one, after the one that shows the change.
    host_->set_OnRepaintRequest([this](vcl::TObject*, const vcl::TRect&) {
        polish();
        QQuickItem::update();
    });
    velmorGaugeConnect();
    // The colours the program never set, as a GaugeWidget with the
    // application's palette has them, and the numbers in the default locale.
    velmorGaugeFollowPalette(QGuiApplication::palette(), true);
    face_->FollowLocale(QLocale());
    setOpaquePainting(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
    setImplicitSize(gauge_->get_Width(), gauge_->get_Height());
}

GaugeItem::~GaugeItem() {
    host_->set_OnRepaintRequest(nullptr);
    // The host owns the control and goes first.
    host_.reset();
    gauge_ = nullptr;
    face_.reset();
}

void GaugeItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size()) return;
    host_->SetBounds(0, 0, static_cast<int>(std::lround(newGeometry.width())),
                     static_cast<int>(std::lround(newGeometry.height())));
}

void GaugeItem::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) FollowWindowRatio();
}

void GaugeItem::FollowWindowRatio() {
    if (QQuickWindow* w = window()) host_->set_DevicePixelRatio(w->effectiveDevicePixelRatio());
}

void GaugeItem::updatePolish() {
    FollowWindowRatio();
    const vcl::TRect r = host_->Render();
    if (r.IsEmpty()) return;
    // The device pixels that the control pixels touch.
    const double ratio = host_->get_DevicePixelRatio();
    const QPoint from(static_cast<int>(std::floor(r.Left * ratio)),
                      static_cast<int>(std::floor(r.Top * ratio)));
    const QPoint to(static_cast<int>(std::ceil(r.Right * ratio)),
                    static_cast<int>(std::ceil(r.Bottom * ratio)));
    changed_ += QRect(from, to - QPoint(1, 1));
    // The item is marked for this frame already: this only adds the part to
    // paint.
    update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

QSGNode* GaugeItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) {
    QQuickWindow* w = window();
    const bool gl = w && w->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
    if (!gl || paintOnly_) return UpdatePaintedNode(old, data);
    const vcl::TSurfacePixels s = host_->get_Surface();
    if (!s.bits || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto* node = dynamic_cast<GlPictureNode*>(old);
    if (old && !node) return UpdatePaintedNode(old, data);  // painted so far
    if (!node) {
        node = GlPictureNode::Create(w);
        if (!node) {
            paintOnly_ = true;
            return UpdatePaintedNode(old, data);
        }
    }
    const QImage picture(s.bits, s.width, s.height, s.bytesPerLine, QImage::Format_RGB32);
    node->Update(picture, changed_,
                 QRectF(0, 0, s.width / s.devicePixelRatio, s.height / s.devicePixelRatio));
    changed_ = QRegion();
    return node;
}

QSGNode* GaugeItem::UpdatePaintedNode(QSGNode* old, UpdatePaintNodeData* data) {
    // The painted item's node paints the whole picture again when asked
    // without a part to paint; a frame asked for a change that composed
    // nothing leaves it as it is.
    const QSize texture = (size() * window()->effectiveDevicePixelRatio()).toSize();
    if (old && changed_.isEmpty() && texture == paintedSize_) return old;
    changed_ = QRegion();
    paintedSize_ = texture;
    return QQuickPaintedItem::updatePaintNode(old, data);
}

void GaugeItem::paint(QPainter* painter) {
    const vcl::TSurfacePixels s = host_->get_Surface();
    if (!s.bits) return;
    const QImage picture(s.bits, s.width, s.height, s.bytesPerLine, QImage::Format_RGB32);
    // The texture is the item's size times the window's ratio, as the
    // picture is: the part to paint goes over pixel for pixel, unscaled.
    const QRectF area = painter->hasClipping() ? painter->clipBoundingRect() : boundingRect();
    const QRect device = painter->transform().mapRect(area).toAlignedRect() & picture.rect();
    if (device.isEmpty()) return;
    painter->save();
    painter->resetTransform();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(device.topLeft(), picture, device);
    painter->restore();
}

void GaugeItem::mousePressEvent(QMouseEvent* event) {
    vcl::TMouseButton b;
    if (!ButtonOf(event->button(), b)) {
        event->ignore();
        return;
    }
    const QPoint p = ControlPoint(*event);
    host_->DeliverMouseDown(b, ShiftOf(*event), p.x(), p.y());
    event->accept();
}

void GaugeItem::mouseReleaseEvent(QMouseEvent* event) {
    vcl::TMouseButton b;
    if (!ButtonOf(event->button(), b)) {
        event->ignore();
        return;
    }
    const QPoint p = ControlPoint(*event);
    host_->DeliverMouseUp(b, ShiftOf(*event), p.x(), p.y());
    event->accept();
}

}  // namespace velmor
