#include "vcl/controls.h"
#include "winwidget_p.h"

namespace vcl {

void TMargins::Set(int l, int t, int r, int b) { left_ = l; top_ = t; right_ = r; bottom_ = b; }
int TSizeConstraints::ClampWidth(int w) const { return w; }
int TSizeConstraints::ClampHeight(int h) const { return h; }
void TSizeConstraints::Changed() {}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}
TControl::~TControl() {}
void TControl::set_Parent(TWinControl* p) { parent_ = p; }
void TControl::SetBounds(int l, int t, int w, int h) { left_ = l; top_ = t; width_ = w; height_ = h; }
TRect TControl::get_ClientRect() const { return TRect(0, 0, width_, height_); }
void TControl::set_Align(TAlign v) { align_ = v; }
void TControl::set_AlignWithMargins(bool v) { alignWithMargins_ = v; }
void TControl::set_Visible(bool v) { visible_ = v; }
void TControl::set_Enabled(bool v) { enabled_ = v; }
void TControl::set_Color(TColor v) { color_ = v; }
void TControl::set_ParentColor(bool v) { parentColor_ = v; }
void TControl::set_ParentFont(bool v) { parentFont_ = v; }
void TControl::set_Hint(const std::string& v) { hint_ = v; }
bool TControl::get_ShowHint() const { return showHint_; }
void TControl::set_ShowHint(bool v) { showHint_ = v; }
void TControl::set_ParentShowHint(bool v) { parentShowHint_ = v; }
void TControl::Invalidate() {}
std::intptr_t TControl::Perform(unsigned msg, std::intptr_t w, std::intptr_t l) {
    TMessage m{msg, w, l, 0};
    Dispatch(&m);
    return m.Result;
}
void TControl::Dispatch(void* Message) { TObject::Dispatch(Message); }
void TControl::Paint() {}
void TControl::Resize() {}
void TControl::MouseDown(TMouseButton, TShiftState, int, int) {}
void TControl::ParentColorChanged() {}
void TControl::ParentFontChanged() {}
void TControl::BoundsChanged() {}
void TControl::RequestRealign() {}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
TGraphicControl::~TGraphicControl() {}
TCanvas* TGraphicControl::get_Canvas() { return canvas_.get(); }
void TGraphicControl::Paint() {}
void TGraphicControl::BoundsChanged() {}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), impl_(std::make_unique<Impl>()) {}
TWinControl::TWinControl(TComponent* AOwner, std::unique_ptr<Impl> impl)
    : TControl(AOwner), impl_(std::move(impl)) {}
TWinControl::~TWinControl() {}
void TWinControl::set_TabOrder(int v) { tabOrder_ = v; }
void TWinControl::set_TabStop(bool v) { tabStop_ = v; }
bool TWinControl::Focused() const { return false; }
void TWinControl::SetFocus() {}
void TWinControl::Broadcast(void*) {}
void TWinControl::Realign() {}
void TWinControl::Dispatch(void* Message) { TControl::Dispatch(Message); }
void TWinControl::set_Visible(bool v) { TControl::set_Visible(v); }
void TWinControl::set_Enabled(bool v) { TControl::set_Enabled(v); }
void TWinControl::Invalidate() {}
void TWinControl::BoundsChanged() {}
void TWinControl::ParentColorChanged() {}
void TWinControl::InsertControl(TControl* c) { controls_.push_back(c); }
void TWinControl::RemoveControl(TControl*) {}

}  // namespace vcl
