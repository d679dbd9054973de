// The value side: assigning Value (validity, needle, extremes, band, events,
// hint), the scale and band limits, and the clicked point's angle and value.
#include <cmath>

#include "Unt_velmorgauge.h"
#include "geometry.h"
#include "input_limits.h"
#include "vcl/sysutils.h"

namespace velmor {

namespace {

// High first: with crossed limits a value above HighBand is high even when it
// is below LowBand too. A value on a limit is mid.
TBand BandOf(double v, double low, double high) {
    if (v > high) return bnHigh;
    if (v < low) return bnLow;
    return bnMid;
}

}  // namespace

void cls_VelmorGauge::set_Value(double v) {
    VELMOR_GUI_THREAD_ONLY();
    NoteValue(v);
    if (std::isnan(v)) {
        // The last number, its band, the needle and the timer stay; the
        // needle and the markers are hidden while the value is invalid.
        FValidValue = false;
        set_Hint(ValueText(v));
        RedrawPointer();
        return;
    }
    if (v == FValue) return;

    FValidValue = true;
    FValue = v;

    FModel.Target = AngleOf(FValue);
    if (FEnableDynamic && std::isfinite(FModel.Target)) {
        // Enabling a running timer keeps its period, so fast updates still step.
        FDynTimer->set_Enabled(true);
    } else {
        // Also under dynamics when the value has no finite angle (an infinite
        // value, or one whose angle overflows): the needle goes straight to
        // the end stop on its side and rests there.
        if (FEnableDynamic) {
            FDynTimer->set_Enabled(false);
            FModel.Velocity = 0.0;
        }
        FModel.Angle = FModel.Target;
        ClampNeedle();
    }

    // FValue is read afresh below: a handler may have assigned Value again,
    // and this call then goes on with what that nested call stored.
    if (FValue > FMaxValue)
        FMaxValue = FValue;
    else if (FValue < FMinValue)
        FMinValue = FValue;

    const TBand band = BandOf(FValue, FLowBand, FHighBand);
    try {
        if (band != FCurrentBand) {
            FCurrentBand = band;
            if (FOnChangingBand) FOnChangingBand(this);
        }
        UpdateBandIndex();
        if ((FValue > FFullScaleMax || FValue < FFullScaleMin) && FOnExceeding) FOnExceeding(this);
    } catch (...) {
        // A handler that throws ends the call, but the value is assigned by
        // then: the hint and the needle show it before the exception goes
        // on, so that what the gauge reads and what it shows stay one.
        set_Hint(ValueText(FValue));
        RedrawPointer();
        throw;
    }

    set_Hint(ValueText(FValue));
    RedrawPointer();
}

void cls_VelmorGauge::set_FullScaleMax(double v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FFullScaleMax) return;
    if (!(v >= FFullScaleMin + MinValueRange)) return;  // NaN fails too
    // At ordinary magnitudes the sum above equals FFullScaleMin, so a maximum
    // equal to the minimum would pass; the span must be positive and finite.
    const double span = v - FFullScaleMin;
    if (!(span > 0.0) || !std::isfinite(span)) return;
    if (!FitsScaleType(FScaleType, FFullScaleMin, v)) return;

    FFullScaleMax = v;
    HoldSetpoint();
    if (FHighBand >= FFullScaleMax) FHighBand = FFullScaleMax;
    if (FLowBand > FHighBand) FLowBand = FHighBand;
    UpdateDimensions();
    Redraw();
    UpdateBandIndex();
}

void cls_VelmorGauge::set_FullScaleMin(double v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FFullScaleMin) return;
    if (!(v <= FFullScaleMax - MinValueRange)) return;
    const double span = FFullScaleMax - v;
    if (!(span > 0.0) || !std::isfinite(span)) return;
    if (!FitsScaleType(FScaleType, v, FFullScaleMax)) return;

    FFullScaleMin = v;
    HoldSetpoint();
    if (FLowBand <= FFullScaleMin) FLowBand = FFullScaleMin;
    if (FHighBand < FLowBand) FHighBand = FLowBand;
    UpdateDimensions();
    Redraw();
    UpdateBandIndex();
}

double cls_VelmorGauge::get_ValueRange() const { return FFullScaleMax - FFullScaleMin; }

void cls_VelmorGauge::set_HighBand(double v) {
    VELMOR_GUI_THREAD_ONLY();
    // No bounds; a NaN never equals the stored limit, so it is always stored.
    if (v == FHighBand) return;
    FHighBand = v;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::set_LowBand(double v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FLowBand) return;
    FLowBand = v;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The angle about the dial centre in bitmap pixels of the layout at the
    // anti-aliasing factor alone (the drawing's at a device pixel ratio of
    // 1), whatever the screen's ratio; the distance is unused.
    const auto toBitmap = [this](int c) {
        const long long s = static_cast<long long>(c) * FScale;
        return static_cast<int>(s > 2147483647LL ? 2147483647LL : (s < -2147483647LL ? -2147483647LL : s));
    };
    FClickedAngle = PolarAngle(FClickCenter, toBitmap(X), toBitmap(Y));
    // The inherited handling is not called; the event gets the unscaled press.
    if (const vcl::TMouseEvent handler = get_OnMouseDown()) handler(this, Button, Shift, X, Y);
    // On an interactive gauge a left press on the arc takes the setpoint
    // there and begins a drag.
    if (Button == vcl::mbLeft && SetpointEditable() && OnArc(X, Y)) {
        FSetpointDragging = true;
        try {
            MoveSetpoint(ValueAtPoint(X, Y), true);
        } catch (...) {
            Redraw();
            throw;
        }
    }
    Redraw();
}

double cls_VelmorGauge::get_ClickedValue() const { return ValueAt(FClickedAngle); }

int cls_VelmorGauge::get_ClickedAngle() const { return round(FClickedAngle * kRadToDeg); }

}  // namespace velmor
