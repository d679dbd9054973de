// Private: the accessible interface of GaugeWidget.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace velmor {

// The factory that QAccessible::installFactory takes: an interface for a
// GaugeWidget (or a subclass), null for anything else.
QAccessibleInterface* GaugeAccessibleFactory(const QString& className, QObject* object);

}  // namespace velmor
