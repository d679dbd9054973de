#include "vcl/extctrls.h"

namespace vcl {

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {}
TPanel::~TPanel() {}
void TPanel::set_Caption(const std::string& v) { caption_ = v; }
void TPanel::set_ShowCaption(bool v) { showCaption_ = v; }
void TPanel::set_BevelOuter(TBevelCut v) { bevelOuter_ = v; }
void TPanel::set_BevelInner(TBevelCut v) { bevelInner_ = v; }
void TPanel::set_BevelWidth(int v) { bevelWidth_ = v; }
TRect TPanel::get_ClientRect() const { return TWinControl::get_ClientRect(); }

TColorBox::TColorBox(TComponent* AOwner) : TWinControl(AOwner) {}
TColorBox::~TColorBox() {}
TColor TColorBox::get_Selected() const { return clBlack; }
void TColorBox::set_Selected(TColor) {}
int TColorBox::get_ItemCount() const { return 0; }
std::string TColorBox::get_ColorName(int) const { return {}; }
TColor TColorBox::get_Colors(int) const { return clBlack; }

}  // namespace vcl
