// Hosting controls of this library inside an application built directly on
// the toolkit: wraps an existing QWidget as a windowed control, so that a
// gauge (or any other control) can be made its child. Only the QWidget type
// is named, by a forward declaration; the toolkit's headers are not needed.
#pragma once

#include "vcl/controls.h"
#include "vcl/export.h"

class QWidget;

namespace vcl {

// A windowed control standing for `widget`, which keeps belonging to the
// host application. Children of the returned control are painted into the
// widget and receive its mouse presses and tooltips; their alignment follows
// the widget's size. The control is owned by `owner` (may be null: then the
// caller deletes it, before the widget).
VCL_API TWinControl* HostInWidget(QWidget* widget, TComponent* owner = nullptr);

}  // namespace vcl
