// The setpoint: a value marked on the arc's edge, set by the program or, on
// an interactive gauge, by the user with the mouse and the keys.
#include <algorithm>
#include <cmath>

#include "Unt_velmorgauge.h"
#include "geometry.h"
#include "input_limits.h"
#include "renderer.h"

namespace velmor {

namespace {

// The marker is drawn over the value's arc and under every needle.
constexpr int kSlotSetpoint = 15;

// The marker's size in control pixels: from its tip on the band's outer edge
// out to its base, and half its base.
constexpr double kMarkerLength = 8.0, kMarkerHalfBase = 5.0;
static_assert(kMarkerLength + 1 == cls_VelmorGauge::SetpointMarkerReach);

bool SameSetpoint(double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; }

}  // namespace

double cls_VelmorGauge::SetpointLow() const {
    return std::isnan(FSetpointMinimum) ? FFullScaleMin : FSetpointMinimum;
}

double cls_VelmorGauge::SetpointHigh() const {
    return std::isnan(FSetpointMaximum) ? FFullScaleMax : FSetpointMaximum;
}

bool cls_VelmorGauge::MoveSetpoint(double v, bool user) {
    if (!std::isnan(v)) {
        const double lo = SetpointLow(), hi = SetpointHigh();
        if (lo <= hi) v = std::clamp(v, lo, hi);
    }
    if (SameSetpoint(v, FSetpoint)) return false;
    FSetpoint = v;
    if (FOnSetpointChanged) FOnSetpointChanged(this);
    if (user) {
        FSetpointEdited = true;
        if (FOnSetpointEdited) FOnSetpointEdited(this);
    }
    return true;
}

void cls_VelmorGauge::set_Setpoint(double v) {
    VELMOR_GUI_THREAD_ONLY();
    if (std::isinf(v)) return;
    try {
        if (!MoveSetpoint(v, false)) return;
    } catch (...) {
        // A handler that throws: the setpoint is stored, and shown.
        RedrawPointer();
        throw;
    }
    RedrawPointer();
}

void cls_VelmorGauge::UserSetpoint(double v) {
    try {
        if (!MoveSetpoint(v, true)) return;
    } catch (...) {
        RedrawPointer();
        throw;
    }
    RedrawPointer();
}

void cls_VelmorGauge::HoldSetpoint() {
    if (!std::isnan(FSetpoint)) MoveSetpoint(FSetpoint, false);
}

void cls_VelmorGauge::set_SetpointColor(TColor v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FSetpointColor) return;
    FSetpointColor = v;
    if (!std::isnan(FSetpoint)) RedrawPointer();
}

void cls_VelmorGauge::set_Interactive(bool v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FInteractive) return;
    FInteractive = v;
    if (!v && FSetpointDragging) {
        FSetpointDragging = false;
        FSetpointEdited = false;
        if (FOnSetpointEditingFinished) FOnSetpointEditingFinished(this);
    }
}

void cls_VelmorGauge::set_SetpointStep(double v) {
    VELMOR_GUI_THREAD_ONLY();
    if (!std::isfinite(v) || !(v > 0.0) || (FScaleType == stLogarithmic && !(v > 1.0))) return;
    FSetpointStep = v;
}

void cls_VelmorGauge::set_SetpointMinimum(double v) { SetSetpointLimit(FSetpointMinimum, v, true); }

void cls_VelmorGauge::set_SetpointMaximum(double v) { SetSetpointLimit(FSetpointMaximum, v, false); }

void cls_VelmorGauge::SetSetpointLimit(double& limit, double v, bool lower) {
    VELMOR_GUI_THREAD_ONLY();
    if (std::isinf(v) || SameSetpoint(v, limit)) return;
    // Not beyond the other limit as set.
    const double other = lower ? FSetpointMaximum : FSetpointMinimum;
    if (!std::isnan(v) && !std::isnan(other) && (lower ? v > other : v < other)) return;
    limit = v;
    try {
        HoldSetpoint();
    } catch (...) {
        RedrawPointer();
        throw;
    }
    // Only a setpoint that moved looks different.
    RedrawPointer();
}

// ---- The user's edits ------------------------------------------------------------

bool cls_VelmorGauge::SetpointEditable() const { return FInteractive && !std::isnan(FSetpoint); }

void cls_VelmorGauge::StepSetpoint(int steps) {
    VELMOR_GUI_THREAD_ONLY();
    if (!SetpointEditable() || steps == 0) return;
    double v = 0.0;
    if (FScaleType == stLogarithmic) {
        const double factor = FSetpointStep > 1.0 ? FSetpointStep : std::pow(10.0, 0.1);
        v = FSetpoint * std::pow(factor, steps);
    } else {
        v = FSetpoint + steps * FSetpointStep;
    }
    // Held within the limits; a step that overflows ends at the limit.
    if (std::isnan(v)) return;
    UserSetpoint(v);
}

void cls_VelmorGauge::SetpointToMinimum() {
    VELMOR_GUI_THREAD_ONLY();
    if (SetpointEditable()) UserSetpoint(SetpointLow());
}

void cls_VelmorGauge::SetpointToMaximum() {
    VELMOR_GUI_THREAD_ONLY();
    if (SetpointEditable()) UserSetpoint(SetpointHigh());
}

void cls_VelmorGauge::EditSetpoint(double value) {
    VELMOR_GUI_THREAD_ONLY();
    if (!SetpointEditable() || std::isnan(value)) return;
    UserSetpoint(value);
}

void cls_VelmorGauge::FinishSetpointEdit() {
    VELMOR_GUI_THREAD_ONLY();
    if (!FSetpointEdited) return;
    FSetpointEdited = false;
    if (FOnSetpointEditingFinished) FOnSetpointEditingFinished(this);
}

namespace {

// The press's angle as close as whole turns bring it to the arc's middle.
double NearArc(double angle, double from, double span) {
    const double middle = from + span / 2;
    return middle + std::remainder(angle - middle, kTwoPi);
}

}  // namespace

bool cls_VelmorGauge::OnArc(int X, int Y) const {
    // At the anti-aliasing factor alone, where presses are measured.
    const double s = FScale, device = FDeviceScale;
    const double dx = X * s - FClickCenter.x, dy = Y * s - FClickCenter.y;
    const double d = std::hypot(dx, dy);
    const double r = std::abs(FRadius) / device;
    const double inner = r - std::max(FMainTickPx, FSubTickPx) / device - 2 * s;
    const double outer = r + std::max(FBandPx, 0) / device / 2 + (kMarkerLength + 3) * s;
    if (!(d >= inner && d <= outer)) return false;
    const double a = NearArc(FClickedAngle, FAngleMinRad, FAngleRangeRad);
    return a >= FAngleMinRad && a <= FAngleMinRad + FAngleRangeRad;
}

double cls_VelmorGauge::ValueAtPoint(int X, int Y) const {
    const auto toBitmap = [this](int c) {
        const long long v = static_cast<long long>(c) * FScale;
        return static_cast<int>(std::clamp<long long>(v, -2147483647LL, 2147483647LL));
    };
    const double a =
        NearArc(PolarAngle(FClickCenter, toBitmap(X), toBitmap(Y)), FAngleMinRad, FAngleRangeRad);
    return ValueAt(std::clamp(a, FAngleMinRad, FAngleMinRad + FAngleRangeRad));
}

void cls_VelmorGauge::MouseMove(TShiftState, int X, int Y) {
    if (FSetpointDragging && SetpointEditable()) UserSetpoint(ValueAtPoint(X, Y));
}

void cls_VelmorGauge::MouseUp(TMouseButton Button, TShiftState, int, int) {
    if (Button != vcl::mbLeft || !FSetpointDragging) return;
    FSetpointDragging = false;
    FSetpointEdited = false;
    if (FOnSetpointEditingFinished) FOnSetpointEditingFinished(this);
}

// ---- The marker -------------------------------------------------------------------

void cls_VelmorGauge::AddSetpointMarker(TPointerPlan& plan) const {
    if (!(FFullScaleMin <= FSetpoint && FSetpoint <= FFullScaleMax)) return;
    const double a = AngleOf(FSetpoint);
    if (!std::isfinite(a)) return;
    const double s = plan.scale;
    // Its tip just outside the band arcs, its base further out.
    const double tip = std::abs(FRadius) + std::max(FBandPx, 0) / 2.0 + s;
    const double base = tip + kMarkerLength * s, half = kMarkerHalfBase * s;
    const double cx = FCenter.x, cy = FCenter.y, ux = -std::cos(a), uy = -std::sin(a);
    // Across the ray (a quarter turn from it).
    const double nx = -uy, ny = ux;
    const auto at = [](double x, double y) { return TPoint(round(x), round(y)); };
    TNeedlePolygon p;
    p.points = {at(cx + ux * base + nx * half, cy + uy * base + ny * half), at(cx + ux * tip, cy + uy * tip),
                at(cx + ux * base - nx * half, cy + uy * base - ny * half), TPoint()};
    p.count = 3;
    p.color = vcl::ColorToRGB(FSetpointColor);
    TIndicatorList& list = plan.indicators;
    const auto it =
        std::find_if(list.begin(), list.end(), [](const TIndicator& i) { return i.slot > kSlotSetpoint; });
    list.insert(it, {kSlotSetpoint, p});
}

TPointerPlan cls_VelmorGauge::Plan(TCanvas* canvas) const {
    TPointerPlan plan = PointerPlan(canvas);
    if (!std::isnan(FSetpoint)) AddSetpointMarker(plan);
    if (FReadoutVisible) AddReadout(plan, canvas);
    return plan;
}

}  // namespace velmor
