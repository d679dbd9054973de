// GaugeWidget for assistive technology: a dial whose value can be read but
// not set, named by the widget's accessible name or its caption, described
// by the band the value lies in (a list band's name while a band list is set).
#include "GaugeAccessible.h"

#include <QAccessibleWidget>
#include <QVariant>

#include "velmor/GaugeWidget.h"

namespace velmor {

namespace {

class GaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit GaugeAccessible(GaugeWidget* widget) : QAccessibleWidget(widget, QAccessible::Dial) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        const GaugeWidget* g = gauge();
        switch (t) {
        case QAccessible::Name:
            return g->accessibleName().isEmpty() ? g->caption() : g->accessibleName();
        case QAccessible::Description:
            if (!g->accessibleDescription().isEmpty()) return g->accessibleDescription();
            if (!g->validValue()) return QStringLiteral("no value");
            // A band list: the name of the band the value lies in.
            if (!g->bands().isEmpty()) {
                const int index = g->currentBandIndex();
                if (index < 0) return QStringLiteral("no band");
                const QString name = g->currentBandName();
                return name.isEmpty() ? QStringLiteral("band %1").arg(index + 1) : name;
            }
            switch (g->currentBand()) {
            case GaugeWidget::Low:
                return QStringLiteral("low");
            case GaugeWidget::Mid:
                return QStringLiteral("mid");
            case GaugeWidget::High:
                return QStringLiteral("high");
            }
            return {};
        case QAccessible::Value:
            return g->valueText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // ---- QAccessibleValueInterface: a gauge displays, it takes no input.
    QVariant currentValue() const override {
        const GaugeWidget* g = gauge();
        return g->validValue() ? QVariant(g->value()) : QVariant();
    }
    void setCurrentValue(const QVariant& /*value*/) override {}
    QVariant maximumValue() const override { return gauge()->maximum(); }
    QVariant minimumValue() const override { return gauge()->minimum(); }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    GaugeWidget* gauge() const { return static_cast<GaugeWidget*>(widget()); }
};

}  // namespace

AccessibleUpdate gaugeAccessibleUpdate = &QAccessible::updateAccessibility;

QAccessibleInterface* GaugeAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("velmor::GaugeWidget")) return nullptr;
    auto* widget = qobject_cast<GaugeWidget*>(object);
    return widget ? new GaugeAccessible(widget) : nullptr;
}

}  // namespace velmor
