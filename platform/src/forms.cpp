#include "vcl/forms.h"

namespace vcl {

TApplication* Application = nullptr;

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {}
TForm::~TForm() {}
void TForm::set_Caption(const std::string& v) { caption_ = v; }
int TForm::get_ClientWidth() const { return get_Width(); }
void TForm::set_ClientWidth(int v) { set_Width(v); }
int TForm::get_ClientHeight() const { return get_Height(); }
void TForm::set_ClientHeight(int v) { set_Height(v); }
void TForm::Show() { DoShow(); }
void TForm::Hide() {}
void TForm::Close() {}
void TForm::DoShow() { if (onShow_) onShow_(this); }

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}
TApplication::~TApplication() {}
void TApplication::Initialize() {}
void TApplication::Run() {}
void TApplication::ProcessMessages() {}
void TApplication::Terminate() {}
void TApplication::ShowException(const std::exception&) {}

}  // namespace vcl
