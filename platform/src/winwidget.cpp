// The toolkit side of windowed controls: the widget of own-kind controls,
// the event filter of native and hosted widgets, painting of graphic
// children, mouse routing, tooltips, and the font-database watch.
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "vcl/forms.h"
#include "winwidget_p.h"

namespace vcl {

void SafeCall(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        if (Application)
            Application->HandleException(e);
        else
            qCritical("Exception in an event handler: %s", e.what());
    } catch (...) {
        const Exception e("");
        if (Application)
            Application->HandleException(e);
        else
            qCritical("Exception of an unknown type in an event handler");
    }
}

void EnsureFontWatch() {
    static QPointer<QCoreApplication> watched;
    QCoreApplication* app = QCoreApplication::instance();
    auto* gui = qobject_cast<QGuiApplication*>(app);
    if (!gui || watched == app) return;
    watched = app;
    QObject::connect(gui, &QGuiApplication::fontDatabaseChanged, gui,
                     [] { SafeCall([] { BroadcastSystemFontChange(); }); });
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, bool dbl) {
    TShiftState s;
    if (mods & Qt::ShiftModifier) s << ssShift;
    if (mods & Qt::AltModifier) s << ssAlt;
    if (mods & Qt::ControlModifier) s << ssCtrl;
    if (buttons & Qt::LeftButton) s << ssLeft;
    if (buttons & Qt::RightButton) s << ssRight;
    if (buttons & Qt::MiddleButton) s << ssMiddle;
    if (dbl) s << ssDouble;
    return s;
}

// ---- Impl ----------------------------------------------------------------------

TWinControl::Impl::~Impl() {
    Disconnect();
    if (widget && filter) widget->removeEventFilter(filter.get());
    if (widget && kind == Own) static_cast<HostWidget*>(widget.data())->impl = nullptr;
}

void TWinControl::Impl::Attach(TWinControl* owner) {
    control = owner;
    if (!widget && kind != Offscreen) {
        kind = Own;
        widget = new HostWidget(this);
        ownsWidget = true;
    }
    if (kind == Offscreen) return;
    if (kind == Own) {
        static_cast<HostWidget*>(widget.data())->impl = this;
    } else {
        filter = std::make_unique<WidgetEventFilter>(this);
        widget->installEventFilter(filter.get());
    }
    if (kind != Hosted) widget->setGeometry(0, 0, 0, 0);
}

void TWinControl::Impl::Disconnect() {
    for (auto& c : connections) QObject::disconnect(c);
    connections.clear();
}

void TWinControl::Impl::RequestRepaint(const QRect& area) {
    if (widget && !area.isEmpty()) widget->update(area);
}

void TWinControl::Impl::RequestRepaintAll() {
    if (widget) widget->update();
}

void TWinControl::Impl::PaintBackground(QPainter& p, const QRect& area) {
    p.fillRect(area, ToQColor(control->get_Color()));
}

void TWinControl::Impl::ApplyFont() {
    if (!widget || !control || kind == Hosted) return;
    widget->setFont(ToQFont(*control->get_Font()));
    QPalette pal = widget->palette();
    const QColor fc = ToQColor(control->get_Font()->get_Color());
    pal.setColor(QPalette::WindowText, fc);
    pal.setColor(QPalette::ButtonText, fc);
    pal.setColor(QPalette::Text, fc);
    widget->setPalette(pal);
    widget->update();
}

void TWinControl::Impl::ApplyColor() {
    if (!widget || !control) return;
    if (kind == Native) {
        // A control that follows its parent's colour lets the parent's
        // background show through; its own colour fills its area.
        const bool own = !control->get_ParentColor();
        if (own) {
            QPalette pal = widget->palette();
            pal.setColor(QPalette::Window, ToQColor(control->get_Color()));
            widget->setPalette(pal);
        }
        widget->setAutoFillBackground(own);
    }
    widget->update();
}

namespace {

// Copies the part `area` (widget pixels) of a control's picture placed at
// `origin`, in strips of at most 64 rows: the raster engine hands larger
// blits to its thread pool, whose start-up costs more than the copy of a few
// rows.
void DrawImageRect(QPainter& p, const QPoint& origin, const QImage& image, const QRect& area) {
    const QRect r = area & QRect(origin, image.size());
    for (int top = r.top(); top <= r.bottom(); top += 64) {
        const QRect target(r.left(), top, r.width(), std::min(64, r.bottom() + 1 - top));
        p.drawImage(target.topLeft(), image, target.translated(-origin));
    }
}

// Draws the part of `image` (placed at `origin`) that lies in `area`.
void DrawImageParts(QPainter& p, const QPoint& origin, const QImage& image, const QRegion& area) {
    for (const QRect& r : area& QRect(origin, image.size())) DrawImageRect(p, origin, image, r);
}

}  // namespace

void TWinControl::Impl::PaintArea(QPainter& p, const QRegion& area) {
    if (!control) return;
    // The graphic children's pictures are opaque and cover their whole
    // rectangles, so the background is drawn only where none of them lies.
    QRegion background = area;
    for (TControl* c : ControlAccess::Children(control)) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !g->get_Visible() || g->get_Width() <= 0 || g->get_Height() <= 0) continue;
        if (ControlAccess::SurfaceOf(g)->image.isNull()) continue;
        background -= QRect(g->get_Left(), g->get_Top(), g->get_Width(), g->get_Height());
    }
    if (!background.isEmpty()) {
        p.save();
        p.setClipRegion(background, Qt::IntersectClip);
        PaintBackground(p, background.boundingRect());
        p.restore();
    }
    PaintGraphicChildren(p, area);
}

void TWinControl::Impl::PaintGraphicChildren(QPainter& p, const QRegion& area) {
    // A changed ratio is always seen here: the toolkit repaints a window
    // whose ratio changed.
    ApplyDevicePixelRatio();
    if (!control) return;
    const std::vector<TControl*> kids = ControlAccess::Children(control);
    for (TControl* c : kids) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !g->get_Visible() || g->get_Width() <= 0 || g->get_Height() <= 0) continue;
        if (!control) return;
        const auto& now = ControlAccess::Children(control);
        if (std::find(now.begin(), now.end(), c) == now.end()) continue;
        const QRect r(g->get_Left(), g->get_Top(), g->get_Width(), g->get_Height());
        if (!area.intersects(r)) continue;
        bool& flag = ControlAccess::InSystemPaint(g);
        flag = true;
        SafeCall([g] { ControlAccess::Paint(g); });
        flag = false;
        TCanvas::Surface* s = ControlAccess::SurfaceOf(g);
        s->End();
        if (s->image.isNull()) continue;
        const double ratio = ControlAccess::SurfaceRatio(g);
        if (ratio == 1.0)
            DrawImageParts(p, r.topLeft(), s->image, area);
        else
            DrawDevicePicture(p, r, s->image, ratio, area);
    }
}

namespace {

// The display's refresh interval, in nanoseconds; 60 Hz when unknown.
qint64 RefreshInterval(const QWidget* w) {
    const QScreen* screen = w ? w->screen() : nullptr;
    const qreal hz = screen ? screen->refreshRate() : 0.0;
    return static_cast<qint64>(1e9 / (hz >= 1.0 ? hz : 60.0));
}

}  // namespace

// The union of `rects` as the toolkit keeps a region: bands of rows, each
// band's rectangles sorted, apart and not touching, and no band the same as
// the one right above it. One sweep over the rows where rectangles start or
// end; the rectangles themselves may overlap.
std::vector<QRect> Banded(std::vector<QRect> rects) {
    std::erase_if(rects, [](const QRect& r) { return r.isEmpty(); });
    std::vector<QRect> out;
    if (rects.empty()) return out;
    std::vector<int> edges;
    edges.reserve(2 * rects.size());
    for (const QRect& r : rects) {
        edges.push_back(r.top());
        edges.push_back(r.bottom() + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    std::vector<const QRect*> active;
    std::vector<std::pair<int, int>> spans, above;  // [left, right) of the band and of the one above
    std::size_t next = 0, aboveStart = 0;
    int aboveEnd = 0;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        const int y0 = edges[k], y1 = edges[k + 1];
        while (next < rects.size() && rects[next].top() <= y0) active.push_back(&rects[next++]);
        std::erase_if(active, [y0](const QRect* r) { return r->bottom() < y0; });
        spans.clear();
        for (const QRect* r : active) spans.emplace_back(r->left(), r->right() + 1);
        std::sort(spans.begin(), spans.end());
        std::size_t n = 0;
        for (const auto& sp : spans) {
            if (n > 0 && sp.first <= spans[n - 1].second)
                spans[n - 1].second = std::max(spans[n - 1].second, sp.second);
            else
                spans[n++] = sp;
        }
        spans.resize(n);
        if (spans.empty()) {
            above.clear();
            continue;
        }
        if (!out.empty() && aboveEnd == y0 && spans == above) {
            for (std::size_t i = aboveStart; i < out.size(); ++i) out[i].setBottom(y1 - 1);
        } else {
            aboveStart = out.size();
            for (const auto& sp : spans)
                out.emplace_back(QPoint(sp.first, y0), QPoint(sp.second - 1, y1 - 1));
            above = spans;
        }
        aboveEnd = y1;
    }
    return out;
}

QRegion RegionOf(const std::vector<QRect>& banded) {
    QRegion r;
    if (!banded.empty()) r.setRects(banded.data(), static_cast<int>(banded.size()));
    return r;
}

namespace {

// Where a frame paint may write the pixels itself: the painter's own image
// (the window's backing store), when it takes the pictures' pixels as they
// are (32 bits, opaque) at a whole-pixel offset and nothing clips the paint
// within the frame's region. Copying the rows costs less than a drawImage
// call for each of the many small blocks of a frame.
struct DirectTarget {
    std::uint8_t* bits = nullptr;
    qsizetype bytesPerLine = 0;
    QPoint offset;
    QRect bounds;  // widget pixels that the image holds

    DirectTarget(QPainter& p, bool unclipped) {
        QPaintEngine* engine = p.paintEngine();
        QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
        if (!unclipped || !device || device->devType() != QInternal::Image) return;
        auto* image = static_cast<QImage*>(device);
        const QTransform t = p.deviceTransform();
        const QImage::Format f = image->format();
        if (t.type() > QTransform::TxTranslate || image->devicePixelRatio() != 1.0 ||
            (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied))
            return;
        if (t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) return;
        offset = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
        bits = image->bits();
        bytesPerLine = image->bytesPerLine();
        bounds = image->rect().translated(-offset);
    }
    // Copies `area` (widget pixels) of a 32-bit picture placed at `origin`;
    // false when it cannot.
    bool Copy(const QPoint& origin, const QImage& picture, const QRect& area) const {
        if (!bits || picture.format() != QImage::Format_RGB32 || !bounds.contains(area) ||
            !QRect(origin, picture.size()).contains(area))
            return false;
        const std::size_t bytes = 4 * static_cast<std::size_t>(area.width());
        const qsizetype from = picture.bytesPerLine();
        const std::uint8_t* src = picture.constBits() + (area.top() - origin.y()) * from +
                                  std::ptrdiff_t{4} * (area.left() - origin.x());
        std::uint8_t* dst =
            bits + (area.top() + offset.y()) * bytesPerLine + std::ptrdiff_t{4} * (area.left() + offset.x());
        for (int y = 0; y < area.height(); ++y, src += from, dst += bytesPerLine)
            std::memcpy(dst, src, bytes);
        return true;
    }
};

}  // namespace

// A control that draws more often than the display refreshes (a gauge fed
// at 100 Hz, say, or a hundred gauges each fed at 60 Hz out of step) would
// have the window repainted and sent to the display server for frames that
// never appear. So the graphic children's drawing is collected into frames:
// each change adds its control and its area to the next frame, and the frame
// is handed to the widget as one region, at most one frame in each slot of
// one refresh interval: once the event that drew has been handled when the
// slot of the last frame is over, otherwise when it ends. The slots follow
// one another from the first frame after a pause, so that a source ticking at
// the display's rate keeps every frame and any faster one (a damped needle's
// steps out of step with the values) is shown at the display's rate.
// Everything drawn in one handler (a needle and its caption, a hundred gauges
// at one tick) shares a frame. The canvas always holds the latest drawing;
// only its way to the screen is paced.
void TWinControl::Impl::RequestChildRepaint(TGraphicControl* g, const QRect& area) {
    if (!widget || area.isEmpty()) return;
    frame.push_back({g, area});
    if (!repaintTimer) {
        repaintTimer = std::make_unique<QTimer>();
        repaintTimer->setSingleShot(true);
        repaintTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(repaintTimer.get(), &QTimer::timeout, repaintTimer.get(), [this] { HandOver(); });
    }
    if (repaintTimer->isActive()) return;
    const qint64 now = frameClock.isValid() ? frameClock.nsecsElapsed() : 0;
    const qint64 wait = std::max<qint64>(0, slotEnd - now);
    repaintTimer->start(static_cast<int>((wait + 999999) / 1000000));
}

void TWinControl::Impl::HandOver() {
    if (repaintTimer) repaintTimer->stop();
    if (!widget || frame.empty()) return;
    std::vector<QRect> areas;
    areas.reserve(frame.size());
    for (const ChildChange& c : frame) areas.push_back(c.area);
    const QRegion region = RegionOf(Banded(std::move(areas)));
    if (shown.empty())
        shownRegion = region;
    else
        shownRegion += region;  // the last frame is not painted yet: both go together
    shown.insert(shown.end(), frame.begin(), frame.end());
    frame.clear();
    widget->update(region);
    // Taken anew each time: the window may have moved to another screen.
    refreshInterval = RefreshInterval(widget);
    // The frames keep to slots of one interval; after a pause the slots
    // start anew.
    if (!frameClock.isValid()) frameClock.start();
    const qint64 now = frameClock.nsecsElapsed();
    slotEnd = now >= slotEnd + refreshInterval ? now + refreshInterval : slotEnd + refreshInterval;
}

void TWinControl::Impl::Painted(const QRegion&) {
    shown.clear();
    shownRegion = QRegion();
}

void TWinControl::Impl::ForgetChild(const TControl* c) {
    const auto of = [c](const ChildChange& k) { return k.control == c; };
    std::erase_if(frame, of);
    std::erase_if(shown, of);
    bool beingPainted = false;
    for (ChildChange& k : painting)
        if (k.control == c) {
            k.control = nullptr;
            beingPainted = true;
        }
    // Taken away by its own Paint, during a frame paint: it is no longer in
    // one (the control is still whole here).
    if (auto* g = dynamic_cast<TGraphicControl*>(const_cast<TControl*>(c)); g && beingPainted)
        ControlAccess::InSystemPaint(g) = false;
}

bool TWinControl::Impl::GraphicChildrenOverlap() {
    // The children's boxes in their order; the answer is kept for as long
    // as they stay the same (compared whole: a digest could match a
    // different layout).
    std::vector<QRect>& boxes = childBoxesNow;
    boxes.clear();
    for (TControl* c : ControlAccess::Children(control)) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !g->get_Visible() || g->get_Width() <= 0 || g->get_Height() <= 0) continue;
        boxes.emplace_back(g->get_Left(), g->get_Top(), g->get_Width(), g->get_Height());
    }
    if (childBoxesKnown && boxes == childBoxes) return childrenOverlap;
    childBoxes = boxes;
    childBoxesKnown = true;
    std::sort(boxes.begin(), boxes.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    childrenOverlap = false;
    for (std::size_t i = 0; i < boxes.size() && !childrenOverlap; ++i)
        for (std::size_t j = i + 1; j < boxes.size() && boxes[j].left() <= boxes[i].right(); ++j)
            if (boxes[i].intersects(boxes[j])) {
                childrenOverlap = true;
                break;
            }
    return childrenOverlap;
}

bool TWinControl::Impl::PaintFrame(QPainter& p, const QRegion& area) {
    if (!control || shown.empty() || kind != Own) return false;
    // A changed ratio is seen here as in PaintGraphicChildren; the children
    // it reaches are drawn again, so the whole paint takes that way.
    const double ratioBefore = appliedRatio;
    ApplyDevicePixelRatio();
    if (!control || appliedRatio != ratioBefore) return false;
    // Only what the frame holds, and each pixel of it belongs to one child.
    if (!(area - shownRegion).isEmpty() || GraphicChildrenOverlap()) return false;
    // A control's Paint may take controls away: ForgetChild clears their
    // entries in `painting`.
    painting = std::move(shown);
    shown.clear();
    std::stable_sort(painting.begin(), painting.end(),
                     [](const ChildChange& a, const ChildChange& b) { return a.control < b.control; });
    const DirectTarget direct(p, area == shownRegion);
    std::vector<QRect> areas;
    for (std::size_t i = 0; i < painting.size();) {
        TGraphicControl* g = painting[i].control;
        areas.clear();
        for (; i < painting.size() && painting[i].control == g; ++i) areas.push_back(painting[i].area);
        if (!g || !g->get_Visible() || g->get_Width() <= 0 || g->get_Height() <= 0) continue;
        // Painted as the system's repaints do, then its changed areas copied.
        bool& flag = ControlAccess::InSystemPaint(g);
        flag = true;
        SafeCall([g] { ControlAccess::Paint(g); });
        if (!control) return true;
        if (!painting[i - 1].control) continue;  // taken away by its own Paint (ForgetChild)
        flag = false;
        TCanvas::Surface* s = ControlAccess::SurfaceOf(g);
        s->End();
        if (s->image.isNull()) continue;
        const QRect bounds(g->get_Left(), g->get_Top(), g->get_Width(), g->get_Height());
        for (const QRect& r : Banded(areas)) {
            const QRect part = r & bounds;
            if (part.isEmpty()) continue;
            const double ratio = ControlAccess::SurfaceRatio(g);
            if (ratio != 1.0)
                DrawDevicePicture(p, bounds, s->image, ratio, QRegion(part));
            else if (!direct.Copy(bounds.topLeft(), s->image, part))
                DrawImageRect(p, bounds.topLeft(), s->image, part);
            framePixels +=
                static_cast<std::uint64_t>(part.width()) * static_cast<std::uint64_t>(part.height());
        }
    }
    painting.clear();
    return true;
}

namespace {

TGraphicControl* GraphicChildAt(TWinControl* parent, const QPoint& pos) {
    const auto& kids = ControlAccess::Children(parent);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* g = dynamic_cast<TGraphicControl*>(*it);
        if (!g || !g->get_Visible() || !g->get_Enabled()) continue;
        if (QRect(g->get_Left(), g->get_Top(), g->get_Width(), g->get_Height()).contains(pos)) return g;
    }
    return nullptr;
}

bool ButtonFromQt(Qt::MouseButton b, TMouseButton& out) {
    switch (b) {
    case Qt::LeftButton:
        out = mbLeft;
        return true;
    case Qt::RightButton:
        out = mbRight;
        return true;
    case Qt::MiddleButton:
        out = mbMiddle;
        return true;
    default:
        return false;
    }
}

}  // namespace

bool TWinControl::Impl::DeliverPress(TMouseButton b, TShiftState s, const QPoint& pos) {
    if (!control) return false;
    if (TGraphicControl* g = GraphicChildAt(control, pos)) {
        pressed = g;
        const int x = pos.x() - g->get_Left(), y = pos.y() - g->get_Top();
        SafeCall([=] { ControlAccess::MouseDown(g, b, s, x, y); });
        return true;
    }
    pressed = nullptr;
    TWinControl* self = control;
    SafeCall([=] { ControlAccess::MouseDown(self, b, s, pos.x(), pos.y()); });
    return false;
}

bool TWinControl::Impl::DeliverRelease(bool left, const QPoint& pos, bool clickSelf) {
    if (!control) return false;
    if (TControl* g = pressed) {
        pressed = nullptr;
        if (left && QRect(g->get_Left(), g->get_Top(), g->get_Width(), g->get_Height()).contains(pos))
            SafeCall([g] { ControlAccess::Click(g); });
        return true;
    }
    if (left && clickSelf) {
        TWinControl* self = control;
        SafeCall([self] { ControlAccess::Click(self); });
    }
    return false;
}

bool TWinControl::Impl::DeliverMove(TShiftState s, const QPoint& pos) {
    TControl* g = control ? pressed : nullptr;
    if (!g) return false;
    const int x = pos.x() - g->get_Left(), y = pos.y() - g->get_Top();
    SafeCall([=] { ControlAccess::MouseMove(g, s, x, y); });
    return true;
}

void TWinControl::Impl::DeliverUp(const TMouseButton* b, TShiftState s, const QPoint& pos) {
    TControl* g = control ? pressed : nullptr;
    if (!g || !b) return;
    const TMouseButton button = *b;
    const int x = pos.x() - g->get_Left(), y = pos.y() - g->get_Top();
    SafeCall([=] { ControlAccess::MouseUp(g, button, s, x, y); });
}

bool TWinControl::Impl::HandleEvent(QWidget* w, QEvent* e) {
    if (!control) return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        TMouseButton b;
        if (!ButtonFromQt(me->button(), b)) return false;
        const TShiftState s =
            ShiftFromQt(me->modifiers(), me->buttons(), e->type() == QEvent::MouseButtonDblClick);
        // The widget under a graphic control does not see its presses.
        return DeliverPress(b, s, ControlPixelAt(me->position()));
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint pos = ControlPixelAt(me->position());
        TMouseButton b;
        const bool known = ButtonFromQt(me->button(), b);
        DeliverUp(known ? &b : nullptr, ShiftFromQt(me->modifiers(), me->buttons(), false), pos);
        return DeliverRelease(me->button() == Qt::LeftButton, pos, kind == Own && w->rect().contains(pos));
    }
    case QEvent::MouseMove: {
        // Without mouse tracking the widget sees moves only while a button is held.
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->buttons() == Qt::NoButton) return false;
        return DeliverMove(ShiftFromQt(me->modifiers(), me->buttons(), false),
                           ControlPixelAt(me->position()));
    }
    case QEvent::ToolTip: {
        auto* he = static_cast<QHelpEvent*>(e);
        TControl* target = GraphicChildAt(control, he->pos());
        QRect area;
        if (target) {
            area = QRect(target->get_Left(), target->get_Top(), target->get_Width(), target->get_Height());
        } else {
            target = control;
            area = w->rect();
        }
        if (target->get_ShowHint() && !target->get_Hint().empty()) {
            QToolTip::showText(he->globalPos(), QString::fromStdString(target->get_Hint()), w, area);
        } else {
            QToolTip::hideText();
            e->ignore();
        }
        return true;
    }
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        // The window moved to another screen, or the screen's scale changed.
        ApplyDevicePixelRatio();
        return false;
    case QEvent::Resize:
    case QEvent::Move:
        // Geometry changed by the window system or the host's layout.
        if (kind == Hosted || w->isWindow()) {
            TWinControl* self = control;
            const QRect g(w->pos(), w->size());
            SafeCall([self, g] { ControlAccess::SyncFromWidget(self, g); });
        }
        return false;
    default:
        return false;
    }
}

// ---- HostWidget ------------------------------------------------------------------

HostWidget::HostWidget(TWinControl::Impl* i, QWidget* parent) : QWidget(parent), impl(i) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

bool HostWidget::event(QEvent* e) {
    if (impl && impl->control) {
        switch (e->type()) {
        case QEvent::Show:
            if (!e->spontaneous()) impl->Shown();
            break;
        case QEvent::Hide:
            if (!e->spontaneous()) impl->Hidden();
            break;
        case QEvent::Close:
            impl->Closed();
            break;
        default:
            break;
        }
        if (impl && impl->HandleEvent(this, e)) return true;
    }
    return QWidget::event(e);
}

void HostWidget::paintEvent(QPaintEvent* e) {
    if (!impl || !impl->control) return;
    QPainter p(this);
    const QRegion& area = e->region();
    if (impl->PaintFrame(p, area)) {
        impl->Painted(area);
        return;
    }
    impl->Painted(area);
    impl->PaintArea(p, area);
}

// ---- WidgetEventFilter -----------------------------------------------------------

bool WidgetEventFilter::eventFilter(QObject* watched, QEvent* e) {
    TWinControl::Impl* impl = impl_;
    if (!impl->control || watched != impl->widget) return false;
    QWidget* w = impl->widget;
    if (e->type() == QEvent::Paint && impl->kind == TWinControl::Impl::Hosted) {
        bool hasGraphic = false;
        for (TControl* c : ControlAccess::Children(impl->control))
            if (dynamic_cast<TGraphicControl*>(c)) hasGraphic = true;
        if (!hasGraphic) return false;
        // The widget paints itself first; the graphic children go on top.
        static_cast<QObject*>(w)->event(e);
        impl->Painted(static_cast<QPaintEvent*>(e)->region());
        QPainter p(w);
        impl->PaintGraphicChildren(p, static_cast<QPaintEvent*>(e)->region());
        return true;
    }
    return impl->HandleEvent(w, e);
}

}  // namespace vcl
