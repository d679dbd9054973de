// Private: the native side of a windowed control.
#pragma once

#include <QPointer>
#include <QWidget>

#include "vcl/controls.h"

namespace vcl {

struct TWinControl::Impl {
    QPointer<QWidget> widget;
    bool ownsWidget = true;
    TWinControl* control = nullptr;
    virtual ~Impl() = default;
};

}  // namespace vcl
