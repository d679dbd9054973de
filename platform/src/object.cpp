#include "vcl/controls.h"

namespace vcl {

TObject::~TObject() = default;
void TObject::Dispatch(void* Message) { DefaultHandler(Message); }
void TObject::DefaultHandler(void*) {}

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {}
TComponent::~TComponent() {}
TComponent* TComponent::FindComponent(const std::string&) const { return nullptr; }
void TComponent::DestroyComponents() {}

}  // namespace vcl
