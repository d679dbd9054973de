// GaugeWidget for assistive technology: a dial named by the widget's
// accessible name or its caption, described by the band the value lies in (a
// list band's name while a band list is set). Its value is the measured
// value, read-only; while the gauge is interactive it is the setpoint, which
// the assistive technology may set, and the description names the measured
// value before its band.
#include "GaugeAccessible.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QtDebug>
#include <cmath>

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
        case QAccessible::Description: {
            if (!g->accessibleDescription().isEmpty()) return g->accessibleDescription();
            if (!g->validValue()) return QStringLiteral("no value");
            const QString band = BandText(g);
            return Setting(g) ? QStringLiteral("value %1, %2").arg(g->valueText(), band) : band;
        }
        case QAccessible::Value:
            return Setting(g) ? g->locale().toString(g->setpoint(), 'g', 15) : g->valueText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // ---- QAccessibleValueInterface: the value read, or the setpoint set.
    QVariant currentValue() const override {
        const GaugeWidget* g = gauge();
        if (Setting(g)) return g->setpoint();
        return g->validValue() ? QVariant(g->value()) : QVariant();
    }
    void setCurrentValue(const QVariant& value) override {
        GaugeWidget* g = gauge();
        if (!Setting(g)) return;
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            qWarning("velmor: setpoint edit refused: %s is no finite number", qPrintable(value.toString()));
            return;
        }
        // The user's edit, finished at once: held within the limits.
        g->gauge()->EditSetpoint(v);
        g->gauge()->FinishSetpointEdit();
    }
    QVariant maximumValue() const override {
        const GaugeWidget* g = gauge();
        return Setting(g) ? g->gauge()->SetpointHigh() : g->maximum();
    }
    QVariant minimumValue() const override {
        const GaugeWidget* g = gauge();
        return Setting(g) ? g->gauge()->SetpointLow() : g->minimum();
    }
    QVariant minimumStepSize() const override {
        const GaugeWidget* g = gauge();
        // A logarithmic scale's step multiplies: no fixed size.
        return Setting(g) && g->scaleType() == GaugeWidget::Linear ? g->setpointStep() : 0.0;
    }

private:
    GaugeWidget* gauge() const { return static_cast<GaugeWidget*>(widget()); }
    // Whether the value interface stands for the setpoint.
    static bool Setting(const GaugeWidget* g) { return g->interactive() && !std::isnan(g->setpoint()); }
    static QString BandText(const GaugeWidget* g) {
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
    }
};

}  // namespace

AccessibleUpdate gaugeAccessibleUpdate = &QAccessible::updateAccessibility;

QAccessibleInterface* GaugeAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("velmor::GaugeWidget")) return nullptr;
    auto* widget = qobject_cast<GaugeWidget*>(object);
    return widget ? new GaugeAccessible(widget) : nullptr;
}

}  // namespace velmor
