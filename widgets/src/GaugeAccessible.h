// Private: the accessible interface of GaugeWidget.
#pragma once

#include "velmor/widgets_export.h"

class QAccessibleEvent;
class QAccessibleInterface;
class QObject;
class QString;

namespace velmor {

// The factory that QAccessible::installFactory takes: an interface for a
// GaugeWidget (or a subclass), null for anything else.
QAccessibleInterface* GaugeAccessibleFactory(const QString& className, QObject* object);

// Where GaugeWidget sends its accessibility events: QAccessible::
// updateAccessibility, which drops them while no assistive technology is
// active. A test puts its own function here to see them on any platform.
using AccessibleUpdate = void (*)(QAccessibleEvent* event);
VELMOR_WIDGETS_API extern AccessibleUpdate gaugeAccessibleUpdate;

}  // namespace velmor
