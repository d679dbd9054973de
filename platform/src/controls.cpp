// Controls: geometry, alignment, colour/font/hint inheritance, messages, and
// the windowless and windowed control classes. The toolkit side of windowed
// controls lives in winwidget.cpp.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "pixel_memory_p.h"
#include "vcl/controls.h"
#include "vcl/sysutils.h"
#include "winwidget_p.h"

namespace vcl {

// ---- Margins and constraints ---------------------------------------------

namespace {
// Whether a coordinate or a margin lies within the toolkit's extent.
bool InExtent(int v) { return v >= -MaxControlExtent && v <= MaxControlExtent; }
}  // namespace

// The four margins are taken together or not at all: one value outside the extent leaves the old
// set untouched. Negative margins within the extent are accepted. The owner is realigned only
// while it uses margins, since the stored values have no effect on its layout otherwise.
void TMargins::Set(int l, int t, int r, int b) {
    if (!CheckGuiThread("vcl::TMargins::Set")) return;
    if (!InExtent(l) || !InExtent(t) || !InExtent(r) || !InExtent(b)) return;
    if (l == left_ && t == top_ && r == right_ && b == bottom_) return;
    left_ = l;
    top_ = t;
    right_ = r;
    bottom_ = b;
    if (control_ && control_->alignWithMargins_) control_->RequestRealign();
}

// A limit of 0 means no limit. The minimum is applied last and so wins over a smaller maximum:
// with a maximum of 50 and a minimum of 80, a width of 60 first becomes 50 and then 80.
int TSizeConstraints::ClampWidth(int w) const {
    if (maxW_ > 0 && w > maxW_) w = maxW_;
    if (minW_ > 0 && w < minW_) w = minW_;
    return w;
}

int TSizeConstraints::ClampHeight(int h) const {
    if (maxH_ > 0 && h > maxH_) h = maxH_;
    if (minH_ > 0 && h < minH_) h = minH_;
    return h;
}

bool TSizeConstraints::Accepts(int v) {
    return CheckGuiThread("vcl::TSizeConstraints") && v >= 0 && v <= MaxControlExtent;
}

void TSizeConstraints::Changed() {
    if (!control_) return;
    // Re-apply the current size so that it is held within the new limits.
    control_->SetBounds(control_->left_, control_->top_, control_->width_, control_->height_);
    // Needed even when the current size already fits the new limits. An alTop control held at 100
    // by its maximum still fits after the maximum is raised to 200, and only a new pass of the
    // parent widens it.
    control_->RequestRealign();
}

// ---- TControl ----------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    // Margins and constraints point back at their control so that their setters can trigger a new
    // layout; the destructor clears both pointers again.
    margins_.control_ = this;
    constraints_.control_ = this;
    font_.OnChange = [this](TObject*) { FontChanged(); };
}

// By now the derived part is gone, so the dynamic_casts in RemoveControl no longer recognise a
// windowed or graphic control. Those classes therefore leave the parent in their own destructors,
// and this removal serves the controls that are neither.
TControl::~TControl() {
    font_.OnChange = nullptr;
    if (parent_) parent_->RemoveControl(this);
    margins_.control_ = nullptr;
    constraints_.control_ = nullptr;
}

void TControl::set_Parent(TWinControl* parent) {
    if (!CheckGuiThread("vcl::TControl::set_Parent")) return;
    if (parent == parent_) return;
    // Walks from the new parent up to its root, so a control can be put neither into itself nor
    // into one of its descendants. The check comes before the removal, and a refused call leaves
    // the control with its old parent.
    for (TWinControl* p = parent; p; p = p->parent_)
        if (p == this) throw Exception("A control cannot be a child of itself");
    // The old parent must let go first: InsertControl adds the control to its list without looking
    // at an earlier parent. A null parent only detaches the control.
    if (parent_) parent_->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (!CheckGuiThread("vcl::TControl::SetBounds")) return;
    // Refused whole beyond the toolkit's extent: every edge then stays far
    // inside the int range, also in device pixels.
    if (!InExtent(left) || !InExtent(top) || width > MaxControlExtent || height > MaxControlExtent) return;
    // Negative sizes count as 0 before the constraints apply, so a minimum can still raise them.
    width = constraints_.ClampWidth(std::max(0, width));
    height = constraints_.ClampHeight(std::max(0, height));
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    const TRect old = get_BoundsRect();
    if (parent_ && align_ != alNone && visible_) {
        // The alignment has the last word: store the request (the kept
        // dimension counts) and let the parent place the control.
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
        // The parent is in the middle of a layout pass, for example when a Resize handler sets
        // these bounds. They take effect at once, and the pending flag makes the parent run
        // another pass that puts the control back in line.
        if (parent_->realigning_) {
            parent_->realignPending_ = true;
            ApplyBounds(left, top, width, height, old);
        } else {
            // The old bounds go along because the fields already hold the request. For an alTop
            // control of 300 x 20 in a parent 300 wide, a request for 100 x 40 ends as 300 x 40;
            // compared with the old 300 x 20, that is seen as a resize.
            parent_->AlignControls(this, old);
        }
        return;
    }
    ApplyBounds(left, top, width, height, old);
}

// Sets the bounds without constraints or alignment, which the callers have dealt with. The
// comparison is made with the old rectangle passed in, not with the fields, since SetBounds may
// have stored its request there already.
void TControl::ApplyBounds(int left, int top, int width, int height, const TRect& old) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (get_BoundsRect() == old) return;
    const bool resized = width != old.Width() || height != old.Height();
    try {
        // BoundsChanged comes before Resize, so a resize handler finds the canvas, the widget and
        // the aligned children already at the new size. A plain move calls only BoundsChanged.
        BoundsChanged();
        if (resized) Resize();
    } catch (...) {
        // A change that cannot be carried out (no memory for the new size)
        // is undone whole: the old bounds come back and are laid out and
        // shown again before the exception goes on.
        left_ = old.Left;
        top_ = old.Top;
        width_ = old.Width();
        height_ = old.Height();
        try {
            BoundsChanged();
            if (resized) Resize();
        } catch (...) {
            // The first failure is the one reported.
        }
        throw;
    }
}

TRect TControl::get_ClientRect() const { return TRect(0, 0, width_, height_); }

void TControl::set_Align(TAlign v) {
    if (!CheckGuiThread("vcl::TControl::set_Align")) return;
    if (v == align_) return;
    align_ = v;
    // Also needed when the alignment becomes alNone: the control keeps its last bounds, but its
    // aligned siblings can take over the space it held.
    RequestRealign();
}

void TControl::set_AlignWithMargins(bool v) {
    if (!CheckGuiThread("vcl::TControl::set_AlignWithMargins")) return;
    if (v == alignWithMargins_) return;
    alignWithMargins_ = v;
    if (align_ != alNone) RequestRealign();
}

// Without a parent there is nothing to align within, and the call does nothing.
void TControl::RequestRealign() {
    if (parent_) parent_->Realign();
}

void TControl::set_Visible(bool v) {
    if (!CheckGuiThread("vcl::TControl::set_Visible")) return;
    if (v == visible_) return;
    visible_ = v;
    // A graphic control shows or hides its area of the parent.
    if (parent_ && parent_->impl()) parent_->impl()->RequestRepaint(QRect(left_, top_, width_, height_));
    // AlignPass skips hidden controls, so hiding one gives its space to the siblings and showing
    // it claims the space again.
    if (align_ != alNone) RequestRealign();
}

void TControl::set_Enabled(bool v) {
    if (!CheckGuiThread("vcl::TControl::set_Enabled")) return;
    enabled_ = v;
}

void TControl::set_Color(TColor v) {
    if (!CheckGuiThread("vcl::TControl::set_Color")) return;
    const bool changed = v != color_;
    color_ = v;
    // Setting a colour makes it the control's own even when the value is the same as before. The
    // flag is cleared before ColorUpdated runs, so the control no longer counts as inheriting
    // during the update.
    parentColor_ = false;
    if (changed) ColorUpdated();
}

void TControl::set_ParentColor(bool v) {
    if (!CheckGuiThread("vcl::TControl::set_ParentColor")) return;
    if (v == parentColor_) return;
    parentColor_ = v;
    // Turning inheritance on takes the parent's colour at once; turning it off keeps the current
    // one.
    if (v) ParentColorChanged();
}

// One step of the colour's way down the tree: ColorUpdated calls this for the children, and this
// calls ColorUpdated in turn. A branch ends at a control that has its own colour or already shows
// the parent's.
void TControl::ParentColorChanged() {
    if (!parentColor_ || !parent_) return;
    if (color_ != parent_->color_) {
        color_ = parent_->color_;
        ColorUpdated();
    }
}

void TControl::ColorUpdated() {
    Invalidate();
    if (auto* w = dynamic_cast<TWinControl*>(this)) {
        if (w->impl_) w->impl_->ApplyColor();
        // The walk uses a copy, so a change to the child list during the updates does not upset
        // the iteration.
        const std::vector<TControl*> kids = w->controls_;
        for (TControl* c : kids) c->ParentColorChanged();
    }
}

void TControl::set_ParentFont(bool v) {
    if (!CheckGuiThread("vcl::TControl::set_ParentFont")) return;
    if (v == parentFont_) return;
    parentFont_ = v;
    if (v) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!parentFont_ || !parent_) return;
    // While the flag is set, FontChanged takes the change as inherited and leaves parentFont_ on.
    // It is reset on an exception as well, as otherwise the control's later font changes would
    // pass for inherited ones.
    inFontCopy_ = true;
    try {
        font_.Assign(parent_->font_);
    } catch (...) {
        inFontCopy_ = false;
        throw;
    }
    inFontCopy_ = false;
}

void TControl::FontChanged() {
    // A change that does not come from the parent makes the font the
    // control's own.
    if (!inFontCopy_) parentFont_ = false;
    if (auto* w = dynamic_cast<TWinControl*>(this)) {
        if (w->impl_) w->impl_->ApplyFont();
    }
    Perform(CM_FONTCHANGED);
    // The child list is read only after CM_FONTCHANGED has been handled, so children added or
    // removed by that handling are taken into account.
    if (auto* w = dynamic_cast<TWinControl*>(this)) {
        const std::vector<TControl*> kids = w->controls_;
        for (TControl* c : kids) c->ParentFontChanged();
    }
}

void TControl::set_Hint(const std::string& v) {
    if (!CheckGuiThread("vcl::TControl::set_Hint")) return;
    hint_ = v;
}

// Goes up through the parents for as long as each control inherits the setting. The first one that
// does not inherit, or has no parent, decides with its own value.
bool TControl::get_ShowHint() const {
    if (parentShowHint_ && parent_) return parent_->get_ShowHint();
    return showHint_;
}

void TControl::set_ShowHint(bool v) {
    if (!CheckGuiThread("vcl::TControl::set_ShowHint")) return;
    showHint_ = v;
    parentShowHint_ = false;
}

void TControl::set_ParentShowHint(bool v) {
    if (!CheckGuiThread("vcl::TControl::set_ParentShowHint")) return;
    if (v == parentShowHint_) return;
    // Turning it off keeps what the control showed until now.
    if (!v) showHint_ = get_ShowHint();
    parentShowHint_ = v;
}

void TControl::Invalidate() {
    if (!CheckGuiThread("vcl::TControl::Invalidate")) return;
    // A control without a window has its picture painted by the parent, so the parent is asked to
    // repaint the area in its own coordinates.
    if (parent_ && parent_->impl()) parent_->impl()->RequestRepaint(QRect(left_, top_, width_, height_));
}

// The message is handled before the call returns, and whatever a handler left in Result is handed
// back.
std::intptr_t TControl::Perform(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    TMessage m;
    m.Msg = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    Dispatch(&m);
    return m.Result;
}

// Message must point to a TMessage, as no type is checked. CM_FONTCHANGED ends here with a
// repaint; other messages go on to TObject.
void TControl::Dispatch(void* Message) {
    auto* m = static_cast<TMessage*>(Message);
    if (m && m->Msg == CM_FONTCHANGED) {
        Invalidate();
        return;
    }
    TObject::Dispatch(Message);
}

void TControl::Paint() {}

void TControl::Resize() {
    if (onResize_) onResize_(this);
}

// Runs the same virtual handler a real mouse press would, with X and Y passed on unchanged, so
// derived overrides and the event handler both take part.
void TControl::SimulateMouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
    if (!CheckGuiThread("vcl::TControl::SimulateMouseDown")) return;
    MouseDown(button, shift, X, Y);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (onMouseDown_) onMouseDown_(this, Button, Shift, X, Y);
}

void TControl::SimulateMouseMove(TShiftState shift, int X, int Y) {
    if (!CheckGuiThread("vcl::TControl::SimulateMouseMove")) return;
    MouseMove(shift, X, Y);
}

void TControl::SimulateMouseUp(TMouseButton button, TShiftState shift, int X, int Y) {
    if (!CheckGuiThread("vcl::TControl::SimulateMouseUp")) return;
    MouseUp(button, shift, X, Y);
}

void TControl::MouseMove(TShiftState, int, int) {}

void TControl::MouseUp(TMouseButton, TShiftState, int, int) {}

void TControl::BoundsChanged() {}

// ---- TGraphicControl -----------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), surface_(std::make_unique<TCanvas::Surface>()) {
    TCanvas::Surface* s = surface_.get();
    // Turns a change on the canvas into a repaint of the parent. The changed area is brought to
    // control units, moved by the control's position and cut to its bounds: for a control at (10,
    // 20) of 50 x 30, a change at (40, 0) of 20 x 10 repaints (50, 20) of 10 x 10. Changes made
    // while inSystemPaint_ is set ask for nothing.
    s->changed = [this](const QRect& r) {
        if (inSystemPaint_) return;
        TWinControl* p = get_Parent();
        if (!p || !p->impl() || !p->impl()->CanRepaint() || !get_Visible()) return;
        const QRect inControl = deviceResolution_ ? ControlPixelsOf(r, devicePixelRatio_) : r;
        const QRect area = inControl.translated(get_Left(), get_Top()) &
                           QRect(get_Left(), get_Top(), get_Width(), get_Height());
        if (!area.isEmpty()) p->impl()->RequestChildRepaint(this, area);
    };
    canvas_ = CreateCanvas(s);
}

TGraphicControl::~TGraphicControl() {
    // Leave the parent before the picture goes, so nothing paints it.
    if (get_Parent()) get_Parent()->RemoveControl(this);
    // The canvas was created on this surface and must go before it. The callback is dropped first,
    // so that nothing done while they are torn down calls back into the control.
    surface_->changed = nullptr;
    canvas_.reset();
    surface_.reset();
}

TCanvas* TGraphicControl::get_Canvas() { return canvas_.get(); }

void TGraphicControl::Paint() {}

// Fits the picture to the canvas size. With keep, the old drawing stays at the top left and new
// space gets the control's colour: going from 100 to 120 pixels wide fills 20 columns. Without
// keep, the picture starts afresh even at the same size. A width or height of 0 leaves a null
// image.
void TGraphicControl::SizeSurface(bool keep) {
    TCanvas::Surface* s = surface_.get();
    const int w = get_CanvasWidth(), h = get_CanvasHeight();
    if (s->image.width() == w && s->image.height() == h && keep) return;
    QImage next;
    if (w > 0 && h > 0) {
        next = pixelmemory::NewImage(w, h, QImage::Format_RGB32);
        // The old picture stays when the new one cannot be had.
        if (next.isNull())
            throw Exception("Not enough memory for a canvas of " + std::to_string(w) + " x " +
                            std::to_string(h) + " pixels");
        next.fill(ToQColor(get_Color()));
        if (keep && !s->image.isNull()) {
            s->End();
            QPainter p(&next);
            p.drawImage(0, 0, s->image);
        }
    }
    // The surface's image is replaced only here, after the new one has been obtained and filled,
    // so a failed allocation leaves the old picture in use.
    s->End();
    s->image = next;
    s->ForgetRows();
    s->Modified();
}

void TGraphicControl::BoundsChanged() {
    // This may throw for lack of memory. It comes before shownBounds_ is touched, so when
    // ApplyBounds restores the old bounds and calls again, the remembered area is still the one on
    // screen.
    SizeSurface(true);
    // Repaint where the control was and where it is now.
    TWinControl* p = get_Parent();
    if (p && p->impl() && get_Visible()) {
        p->impl()->RequestRepaint(
            QRect(shownBounds_.Left, shownBounds_.Top, shownBounds_.Width(), shownBounds_.Height()));
        p->impl()->RequestRepaint(QRect(get_Left(), get_Top(), get_Width(), get_Height()));
    }
    shownBounds_ = get_BoundsRect();
}

// The canvas is measured in device pixels with deviceResolution_ on and in the control's own units
// otherwise.
int TGraphicControl::get_CanvasWidth() const {
    return deviceResolution_ ? DeviceLength(get_Width(), devicePixelRatio_) : get_Width();
}

int TGraphicControl::get_CanvasHeight() const {
    return deviceResolution_ ? DeviceLength(get_Height(), devicePixelRatio_) : get_Height();
}

void TGraphicControl::set_DeviceResolution(bool v) {
    if (v == deviceResolution_) return;
    deviceResolution_ = v;
    // The old drawing is dropped, not kept, because its pixels belong to the other resolution.
    SizeSurface(false);
    Invalidate();
}

void TGraphicControl::ApplyDevicePixelRatio(double ratio) {
    // Written as a negated comparison so that NaN is refused along with 0 and negative ratios.
    if (!(ratio > 0) || ratio == devicePixelRatio_) return;
    // Stored even while the canvas does not use device pixels, so that turning deviceResolution_
    // on later sizes it with the current ratio.
    devicePixelRatio_ = ratio;
    if (deviceResolution_) SizeSurface(false);
    DevicePixelRatioChanged();
}

void TGraphicControl::DevicePixelRatioChanged() { Invalidate(); }

// ---- TWinControl -----------------------------------------------------------

namespace {
// Every live windowed control. Never destroyed, so that controls that
// outlive static destruction can still leave it.
std::unordered_set<TWinControl*>& Registry() {
    static auto* all = new std::unordered_set<TWinControl*>;
    return *all;
}
}  // namespace

// Every windowed control without a parent receives CM_SYSFONTCHANGED and
// passes it on to its descendants.
void BroadcastSystemFontChange() {
    // The roots are gathered before any message goes out, because a handler may create or destroy
    // controls and so change the registry during the walk.
    std::vector<TWinControl*> roots;
    for (TWinControl* w : Registry())
        if (!w->get_Parent()) roots.push_back(w);
    for (TWinControl* w : roots) {
        if (!Registry().count(w)) continue;  // destroyed by an earlier handler
        w->Perform(CM_SYSFONTCHANGED);
    }
}

TWinControl::TWinControl(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<Impl>(Impl::Own)) {}

// Derived classes can pass an Impl that already holds a toolkit widget, as the track bar does with
// its slider; a null one is replaced by the plain kind. Attach comes before the font and colour
// are applied through the Impl.
TWinControl::TWinControl(TComponent* AOwner, std::unique_ptr<Impl> impl)
    : TControl(AOwner), impl_(std::move(impl)) {
    if (!impl_) impl_ = std::make_unique<Impl>(Impl::Own);
    impl_->Attach(this);
    Registry().insert(this);
    EnsureFontWatch();
    impl_->ApplyFont();
    impl_->ApplyColor();
}

TWinControl::~TWinControl() {
    // Owned components first, while this control is still whole.
    DestroyComponents();
    Registry().erase(this);
    // From here on the widget's events no longer reach this control.
    if (impl_) impl_->control = nullptr;
    // Children owned elsewhere stay alive: take them (and their widgets)
    // out, so the toolkit does not delete their widgets with ours.
    const std::vector<TControl*> kids = controls_;
    // With impl_->control already null, RemoveControl starts no new layout for these removals.
    for (TControl* c : kids) RemoveControl(c);
    if (get_Parent()) get_Parent()->RemoveControl(this);
    if (impl_) {
        impl_->Disconnect();
        QWidget* w = impl_->widget;
        if (w && impl_->ownsWidget) {
            // The pointer is cleared before the delete, so code that runs while the widget is
            // being destroyed finds no widget here. A widget the Impl does not own is left alone.
            impl_->widget = nullptr;
            delete w;
        }
    }
}

void SetDevicePixelRatioOverride(double ratio) {
    // Zero, negative and NaN ratios are all stored as 0.0, so changing from one of them to another
    // counts as no change.
    const double next = ratio > 0 ? ratio : 0.0;
    if (next == DevicePixelRatioOverride()) return;
    DevicePixelRatioOverride() = next;
    std::vector<TWinControl*> all(Registry().begin(), Registry().end());
    for (TWinControl* w : all) {
        if (!Registry().count(w)) continue;  // destroyed by an earlier handler
        if (w->impl()) w->impl()->ApplyDevicePixelRatio();
    }
}

double GetDevicePixelRatioOverride() { return DevicePixelRatioOverride(); }

void TWinControl::InsertControl(TControl* c) {
    controls_.push_back(c);
    c->parent_ = this;
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        // A negative tab order means none has been assigned yet. The control goes behind its
        // windowed siblings: with two of them and a label-like control present, it gets 2. It is
        // in the list already, hence the test that leaves it out of the count.
        if (w->tabOrder_ < 0) {
            int n = 0;
            for (TControl* k : controls_)
                if (k != c && dynamic_cast<TWinControl*>(k)) ++n;
            w->tabOrder_ = n;
        }
        QWidget* cw = w->impl_ ? w->impl_->widget.data() : nullptr;
        if (cw && impl_->widget && !w->impl_->IsTopLevel() && w->impl_->kind != Impl::Hosted) {
            // Qt hides a widget when its parent changes, so the visibility has to be set again
            // afterwards; the geometry is set first, so it appears in the right place.
            cw->setParent(impl_->widget);
            cw->setGeometry(c->left_, c->top_, c->width_, c->height_);
            cw->setVisible(c->visible_);
        }
        ApplyTabOrder();
    } else if (auto* g = dynamic_cast<TGraphicControl*>(c)) {
        // The remembered bounds start at the current position, so the first move repaints the
        // place the control really leaves.
        g->shownBounds_ = g->get_BoundsRect();
        g->ApplyDevicePixelRatio(impl_->DevicePixelRatio());
    }
    // Inherited looks follow the new parent.
    c->ParentColorChanged();
    c->ParentFontChanged();
    if (c->align_ != alNone) Realign();
    c->Invalidate();
}

void TWinControl::RemoveControl(TControl* c) {
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end()) return;
    // Has to happen while parent_ is still set, as the repaint of the vacated area is asked for
    // through the parent.
    c->Invalidate();
    controls_.erase(it);
    c->parent_ = nullptr;
    // Drops the references to the child, so that later mouse events are not sent to a control that
    // has left.
    if (impl_ && impl_->pressed == c) impl_->pressed = nullptr;
    if (impl_) impl_->ForgetChild(c);
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        QWidget* cw = w->impl_ ? w->impl_->widget.data() : nullptr;
        if (cw && w->impl_->kind != Impl::Hosted && cw->parentWidget()) {
            cw->hide();
            cw->setParent(nullptr);
        }
    }
    // During destruction impl_->control is null, and no layout is started on a control that is
    // going away.
    if (c->align_ != alNone && c->visible_ && impl_ && impl_->control) Realign();
}

void TWinControl::set_TabOrder(int v) {
    if (v == tabOrder_) return;
    tabOrder_ = v;
    if (get_Parent()) get_Parent()->ApplyTabOrder();
}

// Qt's setTabOrder places its second widget right after its first, so linking neighbours from
// front to back builds the whole chain. Equal tab orders keep insertion order: A, B and C with 2,
// 0 and 0 are linked as B, C, A.
void TWinControl::ApplyTabOrder() {
    std::vector<TWinControl*> kids;
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (w->impl_ && w->impl_->widget && w->impl_->kind != Impl::Hosted && !w->impl_->IsTopLevel())
                kids.push_back(w);
    std::stable_sort(kids.begin(), kids.end(),
                     [](TWinControl* a, TWinControl* b) { return a->tabOrder_ < b->tabOrder_; });
    for (size_t i = 1; i < kids.size(); ++i)
        QWidget::setTabOrder(kids[i - 1]->impl_->widget, kids[i]->impl_->widget);
}

void TWinControl::set_TabStop(bool v) {
    tabStop_ = v;
    // StrongFocus takes the focus by Tab and by click, NoFocus by neither.
    if (impl_->widget) impl_->widget->setFocusPolicy(v ? Qt::StrongFocus : Qt::NoFocus);
}

bool TWinControl::Focused() const { return impl_->widget && impl_->widget->hasFocus(); }

void TWinControl::SetFocus() {
    if (impl_->widget) impl_->widget->setFocus(Qt::OtherFocusReason);
}

// The children share one message object, so what one of them writes into it is seen by the next.
void TWinControl::Broadcast(void* Message) {
    const std::vector<TControl*> kids = controls_;
    for (TControl* c : kids) {
        // A handler may destroy a sibling: only still-present children get it.
        if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
        c->Dispatch(Message);
    }
}

void TWinControl::Realign() { AlignControls(nullptr, TRect()); }

// Runs one layout at a time. A request that arrives during a pass only sets the pending flag, and
// the running call then makes up to four more passes. The limit keeps handlers that ask again on
// every pass from looping forever.
void TWinControl::AlignControls(TControl* requester, const TRect& requesterOld) {
    if (realigning_) {
        realignPending_ = true;
        return;
    }
    realigning_ = true;
    try {
        realignPending_ = false;
        AlignPass(requester, requesterOld);
        // Handlers (Resize of a child) may have asked for another pass.
        for (int pass = 0; realignPending_ && pass < 4; ++pass) {
            realignPending_ = false;
            AlignPass(nullptr, TRect());
        }
    } catch (...) {
        // Without this reset, an exception from a child would leave later requests merely pending
        // and the layout would never run again.
        realigning_ = false;
        throw;
    }
    realigning_ = false;
}

// Each placed edge control cuts its strip off the rectangle r, and alClient gets the rest. In 400
// x 300, an alTop of height 30 takes (0, 0) 400 x 30, an alLeft of width 100 takes (0, 30) 100 x
// 270, and alClient gets (100, 30) 300 x 270. Within one kind, the order of the child list
// decides.
void TWinControl::AlignPass(TControl* requester, const TRect& requesterOld) {
    TRect r = get_ClientRect();
    const std::vector<TControl*> kids = controls_;
    static const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign kind : order) {
        for (TControl* c : kids) {
            if (c->align_ != kind || !c->visible_) continue;
            if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
            int ml = 0, mt = 0, mr = 0, mb = 0;
            if (c->alignWithMargins_) {
                ml = c->margins_.get_Left();
                mt = c->margins_.get_Top();
                mr = c->margins_.get_Right();
                mb = c->margins_.get_Bottom();
            }
            const TSizeConstraints& k = c->constraints_;
            int x = 0, y = 0, w = 0, h = 0;
            switch (kind) {
            case alTop:
                // With margins of 3, a width of 400 and a height of 30, the control lands at (3,
                // 3) with a width of 394, and the free area then starts at 36. The width cannot
                // fall below 0 when the margins exceed the space.
                w = k.ClampWidth(std::max(0, r.Width() - ml - mr));
                h = c->height_;
                x = r.Left + ml;
                y = r.Top + mt;
                r.Top = y + h + mb;
                break;
            case alBottom:
                w = k.ClampWidth(std::max(0, r.Width() - ml - mr));
                h = c->height_;
                x = r.Left + ml;
                // Measured upwards from the lower edge: with Bottom at 300, margins of 3 and a
                // height of 20, y is 277 and the free area then ends at 274.
                y = r.Bottom - mb - h;
                r.Bottom = y - mt;
                break;
            case alLeft:
                w = c->width_;
                h = k.ClampHeight(std::max(0, r.Height() - mt - mb));
                x = r.Left + ml;
                y = r.Top + mt;
                r.Left = x + w + mr;
                break;
            case alRight:
                w = c->width_;
                h = k.ClampHeight(std::max(0, r.Height() - mt - mb));
                x = r.Right - mr - w;
                y = r.Top + mt;
                r.Right = x - ml;
                break;
            case alClient:
                // The client area is not used up, so several alClient controls are given the same
                // rectangle and lie on top of each other.
                w = k.ClampWidth(std::max(0, r.Width() - ml - mr));
                h = k.ClampHeight(std::max(0, r.Height() - mt - mb));
                x = r.Left + ml;
                y = r.Top + mt;
                break;
            case alNone:
                break;
            }
            // The requester's fields already hold its request, so its true previous bounds come
            // from the caller; the other controls' fields are still what they were last given.
            const TRect old = c == requester ? requesterOld : c->get_BoundsRect();
            c->ApplyBounds(x, y, w, h, old);
        }
    }
}

void TWinControl::Dispatch(void* Message) {
    auto* m = static_cast<TMessage*>(Message);
    // The children get the message before this control handles it. Windowed children come through
    // this same method, so it travels down the whole tree.
    if (m && m->Msg == CM_SYSFONTCHANGED) Broadcast(Message);
    TControl::Dispatch(Message);
}

void TWinControl::set_Visible(bool v) {
    if (v == get_Visible()) return;
    // The base method realigns the parent first, so an aligned widget already has its place when
    // it is shown below.
    TControl::set_Visible(v);
    QWidget* w = impl_->widget;
    if (!w || impl_->kind == Impl::Hosted) return;
    // A child widget shows with its parent; a window only when asked.
    if (impl_->IsTopLevel() || w->parentWidget()) w->setVisible(v);
}

void TWinControl::set_Enabled(bool v) {
    TControl::set_Enabled(v);
    if (impl_->widget) impl_->widget->setEnabled(v);
}

void TWinControl::Invalidate() {
    if (impl_) impl_->RequestRepaintAll();
}

void TWinControl::BoundsChanged() {
    QWidget* w = impl_->widget;
    if (w) {
        // Moves or resizes the widget only where it differs, so bounds that came from the widget
        // through SyncFromWidget are not sent back to it.
        if (w->pos() != QPoint(get_Left(), get_Top())) w->move(get_Left(), get_Top());
        if (w->size() != QSize(get_Width(), get_Height())) w->resize(get_Width(), get_Height());
    }
    // Runs after a plain move too; children whose bounds come out the same are not notified, as
    // ApplyBounds returns early for them.
    Realign();
}

void TWinControl::ParentColorChanged() { TControl::ParentColorChanged(); }

// Takes over a geometry that the widget already has. It uses ApplyBounds and not SetBounds, so the
// parent's alignment is not consulted. Constraints still hold: if the widget goes from 100 to 50
// wide with a minimum of 80, the control becomes 80 and BoundsChanged resizes the widget to match.
void ControlAccess::SyncFromWidget(TWinControl* w, const QRect& g) {
    const TRect old = w->get_BoundsRect();
    const int width = w->constraints_.ClampWidth(std::max(0, g.width()));
    const int height = w->constraints_.ClampHeight(std::max(0, g.height()));
    if (TRect(g.x(), g.y(), g.x() + width, g.y() + height) == old) return;
    w->ApplyBounds(g.x(), g.y(), width, height, old);
}

}  // namespace vcl
