// Components and controls: the owner tree, control geometry and alignment,
// windowless (graphic) and windowed controls, message dispatch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/export.h"
#include "vcl/graphics.h"
#include "vcl/types.h"

namespace vcl {

// Root of the class tree. Dispatch routes a message (a TMessage*) to the
// object's handlers; what no handler takes goes to DefaultHandler, which
// ignores it.
class VCL_API TObject {
public:
    virtual ~TObject();
    virtual void Dispatch(void* Message);
    virtual void DefaultHandler(void* Message);
};

// A component belongs to an owner, which destroys it with itself. Owned
// components are destroyed in the reverse order of their creation; a
// component destroyed earlier leaves its owner's list.
class VCL_API TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* get_Owner() const { return owner_; }
    int get_ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* get_Components(int index) const { return components_.at(index); }
    std::string get_Name() const { return name_; }
    void set_Name(const std::string& v) { name_ = v; }
    // The owned component with this name, or null.
    TComponent* FindComponent(const std::string& name) const;

protected:
    // Destroys every owned component now (newest first). Windowed controls
    // call it at the start of their destructor, while they are still whole.
    void DestroyComponents();

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::string name_;
};

// The largest coordinate and size of a control, in either direction (the
// toolkit's own limit on widget sizes). Bounds and margins beyond it are
// refused: every edge, also at three times the size and on a screen of three
// device pixels per pixel, then stays far inside the int range.
inline constexpr int MaxControlExtent = 16777215;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

enum TControlStyleItem {
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents,
    csNeedsBorderPaint,
    csParentBackground,
    csPannable,
    csAlignWithMargins,
    csGestures
};
using TControlStyle = TSet<TControlStyleItem>;

class TControl;
class TWinControl;

// The space kept around an aligned control while its AlignWithMargins is on.
// Defaults: 3 on every side. A change realigns the control's parent.
// A value beyond MaxControlExtent either way is refused.
class VCL_API TMargins {
public:
    int get_Left() const { return left_; }
    int get_Top() const { return top_; }
    int get_Right() const { return right_; }
    int get_Bottom() const { return bottom_; }
    void set_Left(int v) { Set(v, top_, right_, bottom_); }
    void set_Top(int v) { Set(left_, v, right_, bottom_); }
    void set_Right(int v) { Set(left_, top_, v, bottom_); }
    void set_Bottom(int v) { Set(left_, top_, right_, v); }
    void SetBounds(int l, int t, int r, int b) { Set(l, t, r, b); }

private:
    friend class TControl;
    void Set(int l, int t, int r, int b);
    TControl* control_ = nullptr;
    int left_ = 3, top_ = 3, right_ = 3, bottom_ = 3;
};

// Size limits of a control; 0 means "no limit". Every size the control takes
// (set directly or by alignment) is held within them.
class VCL_API TSizeConstraints {
public:
    int get_MaxHeight() const { return maxH_; }
    int get_MaxWidth() const { return maxW_; }
    int get_MinHeight() const { return minH_; }
    int get_MinWidth() const { return minW_; }
    // Values below 0 or above MaxControlExtent are refused.
    void set_MaxHeight(int v) {
        if (!Accepts(v)) return;
        maxH_ = v;
        Changed();
    }
    void set_MaxWidth(int v) {
        if (!Accepts(v)) return;
        maxW_ = v;
        Changed();
    }
    void set_MinHeight(int v) {
        if (!Accepts(v)) return;
        minH_ = v;
        Changed();
    }
    void set_MinWidth(int v) {
        if (!Accepts(v)) return;
        minW_ = v;
        Changed();
    }
    // Holds a width or a height within the limits.
    int ClampWidth(int w) const;
    int ClampHeight(int h) const;

private:
    friend class TControl;
    static bool Accepts(int v);
    void Changed();
    TControl* control_ = nullptr;
    int maxH_ = 0, maxW_ = 0, minH_ = 0, minW_ = 0;
};

// A visual element with a position and size inside its parent (a windowed
// control). Left/Top are relative to the parent's client area.
class VCL_API TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* get_Parent() const { return parent_; }
    virtual void set_Parent(TWinControl* parent);

    int get_Left() const { return left_; }
    int get_Top() const { return top_; }
    int get_Width() const { return width_; }
    int get_Height() const { return height_; }
    void set_Left(int v) { SetBounds(v, top_, width_, height_); }
    void set_Top(int v) { SetBounds(left_, v, width_, height_); }
    void set_Width(int v) { SetBounds(left_, top_, v, height_); }
    void set_Height(int v) { SetBounds(left_, top_, width_, v); }
    // Moves and sizes the control; the size is held within Constraints
    // (negative sizes become 0). Resize runs only when the width or the
    // height really changed. A position beyond MaxControlExtent either way,
    // or a size above it, is refused: nothing changes.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect get_BoundsRect() const { return TRect(left_, top_, left_ + width_, top_ + height_); }
    // The control's own area: (0, 0, Width, Height) less any border.
    virtual TRect get_ClientRect() const;

    TAlign get_Align() const { return align_; }
    void set_Align(TAlign v);
    bool get_AlignWithMargins() const { return alignWithMargins_; }
    void set_AlignWithMargins(bool v);
    TMargins* get_Margins() { return &margins_; }
    TSizeConstraints* get_Constraints() { return &constraints_; }

    bool get_Visible() const { return visible_; }
    virtual void set_Visible(bool v);
    bool get_Enabled() const { return enabled_; }
    virtual void set_Enabled(bool v);

    // Colour of the control's background. While ParentColor is on the control
    // shows its parent's colour (and follows it); setting Color turns
    // ParentColor off.
    TColor get_Color() const { return color_; }
    void set_Color(TColor v);
    bool get_ParentColor() const { return parentColor_; }
    void set_ParentColor(bool v);

    // The control's font. While ParentFont is on it copies its parent's font;
    // a change of its members turns ParentFont off and sends CM_FONTCHANGED to
    // the control.
    TFont* get_Font() { return &font_; }
    const TFont* get_Font() const { return &font_; }
    bool get_ParentFont() const { return parentFont_; }
    void set_ParentFont(bool v);

    // Tooltip text, shown while the pointer rests over the control and
    // ShowHint is on. While ParentShowHint is on, ShowHint follows the
    // parent's; setting ShowHint turns ParentShowHint off.
    std::string get_Hint() const { return hint_; }
    void set_Hint(const std::string& v);
    bool get_ShowHint() const;
    void set_ShowHint(bool v);
    bool get_ParentShowHint() const { return parentShowHint_; }
    void set_ParentShowHint(bool v);

    TControlStyle get_ControlStyle() const { return controlStyle_; }
    void set_ControlStyle(TControlStyle v) { controlStyle_ = v; }

    TMouseEvent get_OnMouseDown() const { return onMouseDown_; }
    void set_OnMouseDown(TMouseEvent v) { onMouseDown_ = std::move(v); }
    TNotifyEvent get_OnClick() const { return onClick_; }
    void set_OnClick(TNotifyEvent v) { onClick_ = std::move(v); }
    TNotifyEvent get_OnResize() const { return onResize_; }
    void set_OnResize(TNotifyEvent v) { onResize_ = std::move(v); }

    // Asks for the control's area to be painted again at the next paint.
    virtual void Invalidate();
    // Builds a TMessage, dispatches it and returns its Result.
    std::intptr_t Perform(unsigned msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
    // Handles CM_FONTCHANGED (invalidates); everything else goes on to
    // TObject's dispatch.
    void Dispatch(void* Message) override;

    // Delivers a mouse press at (X, Y), control pixels relative to the
    // control's top-left corner, as the windowing system does.
    void SimulateMouseDown(TMouseButton button, TShiftState shift, int X, int Y);
    // Deliver the pointer's moves while a button is held after a press on
    // the control, and the button's release, as the windowing system does
    // (control pixels relative to the control, also beyond its edges).
    void SimulateMouseMove(TShiftState shift, int X, int Y);
    void SimulateMouseUp(TMouseButton button, TShiftState shift, int X, int Y);

protected:
    // Draws the control. Graphic controls draw on their Canvas.
    virtual void Paint();
    // Called after the width or the height changed; the default calls OnResize.
    virtual void Resize();
    // Called when a mouse button is pressed over the control; the default
    // calls OnMouseDown.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    // Called when the pointer moves while a button pressed over the control
    // is held, and when that button is released (the control that took the
    // press gets both, wherever the pointer is); the defaults do nothing.
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // Called when the parent changes its colour or font while the Parent*
    // flags are on; and when the control's bounds change (for the toolkit).
    virtual void ParentColorChanged();
    virtual void ParentFontChanged();
    virtual void BoundsChanged();

private:
    friend class TWinControl;
    friend class TMargins;
    friend class TSizeConstraints;
    friend struct ControlAccess;
    void RequestRealign();
    // Stores the bounds and reports the change (BoundsChanged, and Resize
    // when the size differs from `old`).
    void ApplyBounds(int left, int top, int width, int height, const TRect& old);
    // Reacts to a change of the font's members.
    void FontChanged();
    // Shows a new colour (repaint, widget palette, children that follow it).
    void ColorUpdated();

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    bool alignWithMargins_ = false;
    TMargins margins_;
    TSizeConstraints constraints_;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    TFont font_;
    bool parentFont_ = true;
    bool inFontCopy_ = false;
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TControlStyle controlStyle_;
    TMouseEvent onMouseDown_;
    TNotifyEvent onClick_;
    TNotifyEvent onResize_;
};

// A windowless control. It paints into its parent's area through its Canvas,
// which may be drawn on at any time: what is drawn there reaches the screen at
// the next paint of the parent, and the system's repaints call Paint. Drawing
// comes to the screen at most about once per display refresh: a change made
// sooner after the last one waits for the next frame (one refresh interval
// at the most), while the canvas holds it at once.
// The canvas has its origin at the control's top-left corner and is clipped
// to the control. It works in control pixels, or with DeviceResolution on in
// the device pixels of the screen the control is shown on (see there). It
// keeps its picture between paints (a resize keeps the old pixels at the top
// left and fills the rest with Color); a control without a parent can be
// drawn on, nothing is shown.
// The parent paints its visible graphic children in the order of insertion
// (later ones on top): a picture in control pixels scaled by the toolkit to
// the screen's device pixels, one in device pixels copied 1:1.
// A mouse press on the parent goes to the topmost visible, enabled graphic
// child under the pointer (MouseDown with coordinates relative to it); a
// left press and release on the same control is a click (OnClick). When the
// pointer rests over it with ShowHint on and a non-empty Hint, the hint is
// shown as a tooltip.
class VCL_API TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* get_Canvas();

    // The device pixel ratio of the screen the control is shown on: how many
    // device pixels one control pixel spans in each direction (1, 1.25, 1.5,
    // 2, ...; a ratio set with SetDevicePixelRatioOverride instead), taken
    // from the parent; 1 until the control first has one. It follows the parent's window to another
    // screen and a change of the screen's scale; DevicePixelRatioChanged
    // tells the control.
    double get_DevicePixelRatio() const { return devicePixelRatio_; }
    // Off (the default): the canvas works in control pixels and its picture
    // is Width x Height pixels, scaled to the screen by the toolkit. On: the
    // canvas works in device pixels, its picture is CanvasWidth x
    // CanvasHeight pixels and is painted 1:1 onto the device pixels that the
    // control covers, so that a control drawing at that size is as sharp as
    // the screen. Switching keeps nothing of the picture (it is filled with
    // Color) and invalidates the control.
    bool get_DeviceResolution() const { return deviceResolution_; }
    void set_DeviceResolution(bool v);
    // The size of the canvas's picture in its own pixels: Width and Height,
    // or with DeviceResolution on, Width and Height x DevicePixelRatio
    // rounded up (exactly Width and Height at a ratio of 1).
    int get_CanvasWidth() const;
    int get_CanvasHeight() const;

protected:
    void Paint() override;
    void BoundsChanged() override;
    // Called after DevicePixelRatio changed; with DeviceResolution on the
    // canvas has its new size by then (filled with Color). The default
    // invalidates the control, so that the next paint calls Paint; a control
    // that draws outside Paint draws its picture again here.
    virtual void DevicePixelRatioChanged();

private:
    friend class TWinControl;
    friend struct ControlAccess;
    // Takes on the ratio of the screen (from the parent); tells the control
    // when it differs from the ratio it had.
    void ApplyDevicePixelRatio(double ratio);
    // Gives the picture the canvas's size; `keep` keeps the old pixels at
    // the top left.
    void SizeSurface(bool keep);
    // The picture behind the canvas, CanvasWidth x CanvasHeight.
    std::unique_ptr<TCanvas::Surface> surface_;
    std::unique_ptr<TCanvas> canvas_;
    // The area last reported to the parent (to repaint it after a move).
    TRect shownBounds_;
    // Set while the parent's paint handler runs Paint: drawing then needs
    // no further repaint request.
    bool inSystemPaint_ = false;
    double devicePixelRatio_ = 1.0;
    bool deviceResolution_ = false;
};

// Makes every graphic control with a parent take `ratio` as its screen's
// device pixel ratio, as if all windows had moved to a screen of that ratio
// (controls whose ratio changes are told at once); 0 or less gives them the
// ratios of their screens again. For tests and tools that render at a given
// ratio without such a screen; the toolkit still paints at the screens' own
// ratios.
VCL_API void SetDevicePixelRatioOverride(double ratio);
// The ratio in force through SetDevicePixelRatioOverride, 0 for none.
VCL_API double GetDevicePixelRatioOverride();

// A control with a native window that can hold child controls. Children with
// an Align other than alNone are arranged inside the client area: alTop,
// alBottom, alLeft and alRight in that order, each in the order of insertion,
// then alClient in what is left; AlignWithMargins keeps the Margins free
// around a child. alTop/alBottom children keep their Height, alLeft/alRight
// their Width; the other dimension fills the space (within Constraints).
// Invisible children take no space. The arrangement is made again whenever
// the control's size changes and whenever a child's Align, AlignWithMargins,
// Margins, size, Constraints or visibility changes; a size asked of an aligned
// child is only kept where its alignment leaves it free.
// Destroying a windowed control destroys the components it owns first; other
// children are released (they stay alive without a parent).
// Exceptions that escape event handlers called by the toolkit (OnTimer,
// OnChange, OnClick, OnShow, Paint, MouseDown ...) are reported through
// Application->HandleException (logged with qCritical unless the program set
// Application->OnException) and do not unwind through the message loop.
class VCL_API TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int get_ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* get_Controls(int index) const { return controls_.at(index); }
    int get_TabOrder() const { return tabOrder_; }
    void set_TabOrder(int v);
    bool get_TabStop() const { return tabStop_; }
    void set_TabStop(bool v);
    bool Focused() const;
    void SetFocus();

    // Dispatches the message to every child control.
    void Broadcast(void* Message);
    // Arranges the aligned children again.
    void Realign();
    // Passes CM_SYSFONTCHANGED on to the children; the rest as TControl.
    void Dispatch(void* Message) override;

    void set_Visible(bool v) override;
    void set_Enabled(bool v) override;
    void Invalidate() override;

    // Implementation access (used inside the platform only).
    struct Impl;
    Impl* impl() const { return impl_.get(); }

protected:
    // Subclasses that wrap a particular native widget pass its implementation.
    TWinControl(TComponent* AOwner, std::unique_ptr<Impl> impl);
    void BoundsChanged() override;
    void ParentColorChanged() override;

private:
    friend class TControl;
    friend class TGraphicControl;
    friend struct ControlAccess;
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    // Places the aligned children; `requester` (may be null) is a child whose
    // new size was stored already, with `requesterOld` its bounds before.
    void AlignControls(TControl* requester, const TRect& requesterOld);
    void AlignPass(TControl* requester, const TRect& requesterOld);
    // Orders the toolkit's focus chain of the children by TabOrder.
    void ApplyTabOrder();
    std::vector<TControl*> controls_;
    std::unique_ptr<Impl> impl_;
    int tabOrder_ = -1;
    bool tabStop_ = false;
    bool realigning_ = false;
    bool realignPending_ = false;
};

}  // namespace vcl
