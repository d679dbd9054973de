#include "vcl/stdctrls.h"

namespace vcl {

TLabel::TLabel(TComponent* AOwner) : TWinControl(AOwner) {}
TLabel::~TLabel() {}
void TLabel::set_Caption(const std::string& v) { caption_ = v; }
TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {}
TCheckBox::~TCheckBox() {}
void TCheckBox::set_Caption(const std::string& v) { caption_ = v; }
bool TCheckBox::get_Checked() const { return false; }
void TCheckBox::set_Checked(bool) {}

}  // namespace vcl
