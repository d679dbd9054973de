// The toolkit side of windowed controls: the widget of own-kind controls,
// the event filter of native and hosted widgets, painting of graphic
// children, mouse routing, tooltips, and the font-database watch.
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "vcl/forms.h"
#include "winwidget_p.h"

namespace vcl {

void SafeCall(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        if (Application)
            Application->ShowException(e);
        else
            std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        const Exception e("");
        if (Application) Application->ShowException(e);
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
    if (!widget) {
        kind = Own;
        widget = new HostWidget(this);
        ownsWidget = true;
    }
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

// Draws the part of `image` (placed at `origin`) that lies in `area`, in
// strips of at most 64 rows: the raster engine hands larger blits to its
// thread pool, whose start-up costs more than the copy of a few rows.
void DrawImageParts(QPainter& p, const QPoint& origin, const QImage& image, const QRegion& area) {
    const QRegion parts = area & QRect(origin, image.size());
    for (const QRect& r : parts) {
        for (int top = r.top(); top <= r.bottom(); top += 64) {
            const int rows = std::min(64, r.bottom() + 1 - top);
            const QRect target(r.left(), top, r.width(), rows);
            p.drawImage(target.topLeft(), image, target.translated(-origin));
        }
    }
}

}  // namespace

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

// A control that draws more often than the display refreshes (a gauge fed
// at 100 Hz, say) would have the window repainted and sent to the display
// server for frames that never appear. So drawing is passed on at once when
// the last request is at least three quarters of a refresh interval old (a
// source that ticks close to the display's rate keeps every frame);
// otherwise it waits for the next request that may pass, or one interval at
// the most. Drawing done while a passed-on request is not painted yet joins
// it, so that one frame shows all of it (a needle and its caption). A steady
// 100 Hz source on a 60 Hz display is shown 50 times a second, and the
// waiting costs no wake-ups of its own. The canvas always holds the latest
// drawing; only its way to the screen is paced.
void TWinControl::Impl::RequestChildRepaint(const QRect& area) {
    if (!widget || area.isEmpty()) return;
    if (awaitingPaint) {
        widget->update(area);
        return;
    }
    const bool due = !sinceRepaint.isValid() || sinceRepaint.nsecsElapsed() >= refreshInterval / 4 * 3;
    if (due && pendingRepaint.isEmpty()) {
        widget->update(area);
        Passed();
        return;
    }
    pendingRepaint += area;
    if (due) {
        ShowPendingRepaints();
        return;
    }
    if (!repaintTimer) {
        repaintTimer = std::make_unique<QTimer>();
        repaintTimer->setSingleShot(true);
        repaintTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(repaintTimer.get(), &QTimer::timeout, repaintTimer.get(),
                         [this] { ShowPendingRepaints(); });
    }
    if (!repaintTimer->isActive())
        repaintTimer->start(static_cast<int>((refreshInterval + 999999) / 1000000));
}

void TWinControl::Impl::ShowPendingRepaints() {
    if (widget && !pendingRepaint.isEmpty()) widget->update(pendingRepaint);
    pendingRepaint = QRegion();
    Passed();
}

void TWinControl::Impl::Passed() {
    if (repaintTimer) repaintTimer->stop();
    awaitingPaint = true;
    sinceRepaint.start();
    // Taken anew each time: the window may have moved to another screen.
    refreshInterval = RefreshInterval(widget);
}

void TWinControl::Impl::Painted(const QRegion& area) {
    awaitingPaint = false;
    if (pendingRepaint.isEmpty()) return;
    pendingRepaint -= area;
    if (pendingRepaint.isEmpty() && repaintTimer) repaintTimer->stop();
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

bool TWinControl::Impl::HandleEvent(QWidget* w, QEvent* e) {
    if (!control) return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        TMouseButton b;
        if (!ButtonFromQt(me->button(), b)) return false;
        const QPoint pos = ControlPixelAt(me->position());
        const TShiftState s =
            ShiftFromQt(me->modifiers(), me->buttons(), e->type() == QEvent::MouseButtonDblClick);
        if (TGraphicControl* g = GraphicChildAt(control, pos)) {
            pressed = g;
            const int x = pos.x() - g->get_Left(), y = pos.y() - g->get_Top();
            SafeCall([=] { ControlAccess::MouseDown(g, b, s, x, y); });
            return true;  // the widget under the graphic control does not see it
        }
        pressed = nullptr;
        TWinControl* self = control;
        SafeCall([=] { ControlAccess::MouseDown(self, b, s, pos.x(), pos.y()); });
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint pos = ControlPixelAt(me->position());
        if (TControl* g = pressed) {
            pressed = nullptr;
            if (me->button() == Qt::LeftButton &&
                QRect(g->get_Left(), g->get_Top(), g->get_Width(), g->get_Height()).contains(pos))
                SafeCall([g] { ControlAccess::Click(g); });
            return true;
        }
        if (kind == Own && me->button() == Qt::LeftButton && w->rect().contains(pos)) {
            TWinControl* self = control;
            SafeCall([self] { ControlAccess::Click(self); });
        }
        return false;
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
    impl->Painted(e->region());
    QPainter p(this);
    // The graphic children's pictures are opaque and cover their whole
    // rectangles, so the background is drawn only where none of them lies.
    QRegion background = e->region();
    for (TControl* c : ControlAccess::Children(impl->control)) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !g->get_Visible() || g->get_Width() <= 0 || g->get_Height() <= 0) continue;
        if (ControlAccess::SurfaceOf(g)->image.isNull()) continue;
        background -= QRect(g->get_Left(), g->get_Top(), g->get_Width(), g->get_Height());
    }
    if (!background.isEmpty()) {
        p.save();
        p.setClipRegion(background, Qt::IntersectClip);
        impl->PaintBackground(p, background.boundingRect());
        p.restore();
    }
    impl->PaintGraphicChildren(p, e->region());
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
