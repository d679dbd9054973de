// velmor::GaugeWidget: the dial gauge as a Qt widget. It owns one
// cls_VelmorGauge that fills it and follows its size; gauge() gives full
// access to that control.
//
// Properties (Q_PROPERTY, camelCase, QColor/QString/QFont; setters are public
// slots, every property has a NOTIFY signal nameChanged(value)): value,
// minimum, maximum (the full-scale limits), lowBand, highBand, caption,
// precision, angleMin, angleRange, angleExceed (degrees), antiAliased,
// dynamic (the damped needle), numMainTicks, numSubTicks, lengthMainTicks,
// lengthSubTicks, bandThickness, pointerWidth, hubRadius, the nine colours
// (bodyColor, displayColor, ticksColor, pointerColor, hubColor, borderColor,
// lowBandColor, midBandColor, highBandColor), ticksFont, options; read-only
// currentBand (NOTIFY bandChanged), validValue, maxValue, minValue. The
// caption is drawn in the widget's own font.
//
// A setter keeps the control's rules: a value the control refuses leaves
// every property as it was and signals nothing, an unchanged value signals
// nothing, and a change signals each property it changed once. value reads
// NaN while the gauge shows no value.
//
// Signals besides the NOTIFY ones: bandChanged(velmor::GaugeWidget::Band),
// exceeding(double value) for each value outside the scale, clicked(double
// value, int angleDegrees) for a left press (the scale value and angle under
// the pointer). Slot resetExtremes() restarts the max/min markers.
//
// The tooltip shows the value (with the locale's decimal separator) unless a
// tooltip was set with setToolTip. Accessibility: a dial with the value's
// range (read-only), named by accessibleName() or else the caption and
// described by its band; keyboard focus is off by default
// (setFocusPolicy(Qt::TabFocus) turns it on).
#pragma once

#include <QWidget>
#include <memory>

#include "Unt_velmorgauge.h"
#include "velmor/GaugeQt.h"
#include "velmor/widgets_export.h"

namespace vcl {
class TWinControl;
}

namespace velmor {

class VELMOR_WIDGETS_API GaugeWidget : public QWidget {
    Q_OBJECT
    VELMOR_GAUGE_QT_OBJECT(velmor::GaugeWidget)

public:
    explicit GaugeWidget(QWidget* parent = nullptr);
    ~GaugeWidget() override;
    GaugeWidget(const GaugeWidget&) = delete;
    GaugeWidget& operator=(const GaugeWidget&) = delete;

    // The control itself. Changes made on it directly are shown at once but
    // signal only through its events (bandChanged, exceeding, clicked); the
    // widget uses the control's OnChangingBand, OnExceeding and OnMouseDown.
    cls_VelmorGauge* gauge() const { return gauge_; }

    // Room for the arc, its ticks, numbers and hub at the current settings;
    // the minimum keeps the numbers clear of the hub.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The value as the default tooltip shows it: the locale's decimal
    // separator, up to 15 significant digits; empty while there is no value.
    QString valueText() const;

protected:
    // The widget's font becomes the caption's; a new palette repaints.
    void changeEvent(QEvent* e) override;

private:
    class TipFilter;
    // The radius that the ticks, the numbers and the hub need.
    int NeededRadius() const;
    // The widget size whose dial gets `radius` at the current arc.
    QSize SizeForRadius(double radius) const;
    // Tooltip and accessibility after a new value.
    void ValueShown();

    vcl::TWinControl* host_ = nullptr;  // stands for this widget; owns gauge_
    cls_VelmorGauge* gauge_ = nullptr;
    std::unique_ptr<TipFilter> tipFilter_;
};

}  // namespace velmor
