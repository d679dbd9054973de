// Private: the toolkit side of windowed controls.
//
// Every TWinControl has an Impl that holds its QWidget. Three kinds exist:
//  - own widgets (HostWidget): panels, forms and plain windowed controls; the
//    widget paints the control's background, then its graphic children;
//  - native widgets (QLabel, QCheckBox, QSlider, QComboBox): the toolkit
//    paints them; an event filter routes presses and tooltips;
//  - hosted widgets (HostInWidget): a widget of the host application; an
//    event filter paints the graphic children after the widget itself and
//    follows the widget's size;
//  - offscreen roots (TOffscreenHost, offscreenhost.cpp): no widget at all;
//    repaint requests go to the host's callback, which composes the
//    picture into an image of its own.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "surface_p.h"
#include "vcl/controls.h"

class QPainter;
class QEvent;

namespace vcl {

// ToQColor and ToQFont (surface_p.h) convert colours and fonts.

// Runs an event handler of user code that the toolkit called; an escaping
// exception goes to Application->HandleException (logged unless the program
// set OnException) instead of unwinding through the toolkit.
void SafeCall(const std::function<void()>& fn);

// Connects the toolkit's font-database notification once (needs the
// application object).
void EnsureFontWatch();
// Sends CM_SYSFONTCHANGED to every windowed control without a parent; each
// passes it on to its descendants.
void BroadcastSystemFontChange();

class WidgetEventFilter;

struct TWinControl::Impl {
    enum Kind { Own, Native, Hosted, Offscreen };

    explicit Impl(Kind k = Own) : kind(k) {}
    virtual ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Creates the widget (HostWidget for Own) unless one is given, and hooks
    // it up. Called once by the TWinControl constructor.
    void Attach(TWinControl* owner);
    // Cuts the signal connections (a derived control calls it first thing
    // in its destructor, so no signal reaches a half-destroyed object).
    void Disconnect();

    // Own widgets: draws background and frame.
    virtual void PaintBackground(QPainter& p, const QRect& area);
    // Applies the control's font and colour to the widget.
    virtual void ApplyFont();
    virtual void ApplyColor();
    // Own widgets: the window was shown / hidden / is closing.
    virtual void Shown() {}
    virtual void Hidden() {}
    virtual void Closed() {}
    // The widget's geometry follows the control (false for hosted widgets
    // whose position belongs to the host).
    virtual bool IsTopLevel() const { return false; }

    // Whether repaint requests lead anywhere (a widget, or an offscreen
    // root's callback).
    virtual bool CanRepaint() const { return widget != nullptr; }
    // Asks for `area` (control pixels of this control; nothing when empty)
    // or for all of the control to be painted again.
    virtual void RequestRepaint(const QRect& area);
    virtual void RequestRepaintAll();

    // Handles the events common to all kinds; true when consumed.
    bool HandleEvent(QWidget* w, QEvent* e);
    // A mouse press at `pos` (control pixels): the topmost visible, enabled
    // graphic child under it takes it, else the control itself. True when a
    // graphic child took it.
    bool DeliverPress(TMouseButton b, TShiftState s, const QPoint& pos);
    // The release of a press: a left release over the graphic child that
    // took the press clicks it; `clickSelf` lets a left release that no
    // child took click the control itself. True when a graphic child had
    // taken the press.
    bool DeliverRelease(bool left, const QPoint& pos, bool clickSelf);
    // The pointer moved to `pos` with a button held, and a button's release
    // (`b`, when it is one of the three), told to the graphic child that took
    // the press (MouseMove, MouseUp, relative to it). True when one had.
    bool DeliverMove(TShiftState s, const QPoint& pos);
    void DeliverUp(const TMouseButton* b, TShiftState s, const QPoint& pos);
    // Paints `area`: the background where no graphic child lies, then the
    // graphic children.
    void PaintArea(QPainter& p, const QRegion& area);
    // Paints the visible graphic children that meet `area`, in z-order.
    void PaintGraphicChildren(QPainter& p, const QRegion& area);
    // Graphic child `g` drew on its canvas outside a paint: `area` (widget
    // pixels) goes into the next frame, which is handed to the widget at the
    // pace of the display (see there).
    virtual void RequestChildRepaint(TGraphicControl* g, const QRect& area);
    // Hands the frame's areas to the widget now, as one region.
    void HandOver();
    // A paint of `area` happened: the frame handed over is shown.
    void Painted(const QRegion& area);
    // `c` leaves the control: nothing of it is painted from the frames.
    void ForgetChild(const TControl* c);
    // Paints a paint of `area` from the frame handed over, when that is all
    // it needs: only the changed areas of the graphic children that changed
    // are copied. False (nothing painted) otherwise.
    bool PaintFrame(QPainter& p, const QRegion& area);
    // Whether any two visible graphic children overlap (kept until their
    // geometry changes).
    bool GraphicChildrenOverlap();

    // The device pixel ratio the graphic children are drawn for: the
    // override when one is set, else the widget's (its screen's).
    virtual qreal DevicePixelRatio() const;
    // Gives every graphic child the current ratio (each one whose ratio
    // changes is told). Called when the widget may have changed screens and
    // before each paint.
    void ApplyDevicePixelRatio();

    Kind kind;
    QPointer<QWidget> widget;
    bool ownsWidget = true;
    TWinControl* control = nullptr;  // null once the control is being destroyed
    TControl* pressed = nullptr;     // graphic child that took the last press
    std::vector<QMetaObject::Connection> connections;
    std::unique_ptr<WidgetEventFilter> filter;
    // Graphic children's drawing, frame by frame: each change is its
    // control and an area of it in widget pixels.
    struct ChildChange {
        TGraphicControl* control;
        QRect area;
    };
    std::vector<ChildChange> frame;        // drawn since the last hand-over
    std::vector<ChildChange> shown;        // handed over, not painted yet
    QRegion shownRegion;                   // their region, as handed over
    std::vector<ChildChange> painting;     // being painted from (a forgotten control: null)
    QElapsedTimer frameClock;              // started with the first hand-over
    qint64 slotEnd = 0;                    // ns on it: when the last frame's slot ends
    qint64 refreshInterval = 0;            // the display's, in ns, taken then
    std::unique_ptr<QTimer> repaintTimer;  // runs HandOver when it is due
    // The visible graphic children's boxes when childrenOverlap was found
    // (childBoxesNow: scratch for the comparison).
    std::vector<QRect> childBoxes, childBoxesNow;
    bool childBoxesKnown = false;
    bool childrenOverlap = true;  // for that geometry
    // Pixels of graphic children that frame paints copied (for tests and
    // measurements).
    std::uint64_t framePixels = 0;
    double appliedRatio = 0.0;  // the device pixel ratio last given to the children
};

// The widget of own-kind controls.
class HostWidget : public QWidget {
public:
    explicit HostWidget(TWinControl::Impl* impl, QWidget* parent = nullptr);
    TWinControl::Impl* impl;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// Event filter of native and hosted widgets.
class WidgetEventFilter : public QObject {
public:
    explicit WidgetEventFilter(TWinControl::Impl* impl) : impl_(impl) {}
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TWinControl::Impl* impl_;
};

// Access to the protected and private parts of controls from the toolkit
// side (declared a friend by the control classes).
struct ControlAccess {
    static void Paint(TControl* c) { c->Paint(); }
    static void MouseDown(TControl* c, TMouseButton b, TShiftState s, int x, int y) {
        c->MouseDown(b, s, x, y);
    }
    static void MouseMove(TControl* c, TShiftState s, int x, int y) { c->MouseMove(s, x, y); }
    static void MouseUp(TControl* c, TMouseButton b, TShiftState s, int x, int y) { c->MouseUp(b, s, x, y); }
    static void Click(TControl* c) {
        if (c->onClick_) c->onClick_(c);
    }
    static const std::vector<TControl*>& Children(const TWinControl* w) { return w->controls_; }
    static TCanvas::Surface* SurfaceOf(TGraphicControl* g) { return g->surface_.get(); }
    static bool& InSystemPaint(TGraphicControl* g) { return g->inSystemPaint_; }
    static void ApplyDevicePixelRatio(TGraphicControl* g, double r) { g->ApplyDevicePixelRatio(r); }
    // How many of the surface's pixels one control pixel spans: 1 in
    // control pixels, the device pixel ratio in device pixels.
    static double SurfaceRatio(const TGraphicControl* g) {
        return g->deviceResolution_ ? g->devicePixelRatio_ : 1.0;
    }
    static void SetVisibleFlag(TControl* c, bool v) { c->visible_ = v; }
    // The widget changed its geometry by itself (window manager, host layout).
    static void SyncFromWidget(TWinControl* w, const QRect& geometry);
    static void SetParentFontFlag(TControl* c, bool v) { c->parentFont_ = v; }
    static void SetParentColorFlag(TControl* c, bool v) { c->parentColor_ = v; }
    static void SetColorField(TControl* c, TColor v) { c->color_ = v; }
    static void SetTabStopField(TWinControl* w, bool v) { w->tabStop_ = v; }
    static void InitBounds(TControl* c, int l, int t, int w, int h) {
        c->left_ = l;
        c->top_ = t;
        c->width_ = w;
        c->height_ = h;
    }
};

// The union of `rects` as the toolkit keeps a region (bands of rows), in one
// sweep, and the region made of such bands (winwidget.cpp).
std::vector<QRect> Banded(std::vector<QRect> rects);
QRegion RegionOf(const std::vector<QRect>& banded);

// Converts toolkit mouse state to the library's.
TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, bool dbl);

// ---- Device pixels (device_pixels.cpp) ----
// The ratio set through SetDevicePixelRatioOverride (0 for none).
double& DevicePixelRatioOverride();
// A length of control pixels in device pixels: rounded up, exact at 1.
int DeviceLength(int length, double ratio);
// The control pixels that a rectangle of device pixels touches.
QRect ControlPixelsOf(const QRect& devicePixels, double ratio);
// The control pixel under a position in control pixels (which the toolkit
// gives with fractions on a scaled screen): every device pixel maps to the
// control pixel it lies in.
QPoint ControlPixelAt(const QPointF& position);
// Paints the part of a picture in device pixels (`ratio` of them to a
// control pixel) that lies in `area`, the control being at `bounds`
// (widget pixels): 1:1 onto the device pixels when the painter draws at
// that ratio, else scaled by the toolkit.
void DrawDevicePicture(QPainter& p, const QRect& bounds, const QImage& picture, double ratio,
                       const QRegion& area);

}  // namespace vcl
