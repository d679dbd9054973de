// The root object and the owner tree of components.
#include <algorithm>

#include "vcl/controls.h"

namespace vcl {

TObject::~TObject() = default;

void TObject::Dispatch(void* Message) { DefaultHandler(Message); }

void TObject::DefaultHandler(void*) {}

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) {
        auto& list = owner_->components_;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) list.erase(it);
        owner_ = nullptr;
    }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (c->name_ == name) return c;
    return nullptr;
}

void TComponent::DestroyComponents() {
    // Newest first. The component is taken off the list before it is
    // deleted, so its destructor finds nothing to remove, and components
    // that its destruction deletes as a side effect leave the list as usual.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        c->owner_ = nullptr;
        delete c;
    }
}

}  // namespace vcl
