// The main needle's shape, the further needles (each a value on its own
// spring), the checked spring settings, the value's arc and the over-range
// tell-tale.
#include <cmath>

#include "Unt_velmorgauge.h"
#include "input_limits.h"

namespace velmor {

void cls_VelmorGauge::set_PointerShape(TNeedleShape v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FPointerShape || v < nsLine || v > nsTriangle) return;
    FPointerShape = v;
    RedrawPointer();
}

void cls_VelmorGauge::set_PointerVisible(bool v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FPointerVisible) return;
    FPointerVisible = v;
    RedrawPointer();
}

bool cls_VelmorGauge::NeedleFits(const TNeedle& n) {
    return n.Width >= 0 && limits::IsLength(n.Width) && std::isfinite(n.Length) && n.Length > 0.0 &&
           n.Length <= 1.0 && n.Shape >= nsLine && n.Shape <= nsTriangle;
}

TNeedle cls_VelmorGauge::get_Needle(int index) const {
    if (index < 0 || index >= get_NeedleCount()) return TNeedle{};
    return FNeedles[static_cast<std::size_t>(index)].settings;
}

bool cls_VelmorGauge::ClampAngle(double& angle) const {
    const double lo = FAngleMinRad - FAngleExceedRad;
    const double hi = FAngleMinRad + FAngleRangeRad + FAngleExceedRad;
    const bool held = angle < lo || angle > hi;
    limit_value(&angle, lo, hi);
    return held;
}

void cls_VelmorGauge::AimNeedle(TFurtherNeedle& n) {
    TPointerModel& m = n.model;
    m.Target = AngleOf(n.settings.Value);
    if (FEnableDynamic && std::isfinite(m.Target)) {
        n.moving = true;
        FDynTimer->set_Enabled(true);
        return;
    }
    // Direct, or a value whose angle is not finite: at once (held at the end
    // stop on its side).
    m.Angle = m.Target;
    ClampAngle(m.Angle);
    m.Velocity = 0.0;
    n.moving = false;
}

int cls_VelmorGauge::AddNeedle(const TNeedle& needle) {
    if (!vcl::CheckGuiThread(__PRETTY_FUNCTION__)) return -1;
    if (get_NeedleCount() >= MaxNeedles || !NeedleFits(needle)) return -1;
    TFurtherNeedle n;
    n.settings = needle;
    n.model.kT = FModel.kT;
    n.model.kF = FModel.kF;
    // A new needle appears at its value; it swings only when that changes.
    n.model.Target = n.model.Angle = AngleOf(needle.Value);
    ClampAngle(n.model.Angle);
    FNeedles.push_back(n);
    RedrawPointer();
    return get_NeedleCount() - 1;
}

void cls_VelmorGauge::set_Needle(int index, const TNeedle& needle) {
    VELMOR_GUI_THREAD_ONLY();
    if (index < 0 || index >= get_NeedleCount() || !NeedleFits(needle)) return;
    TFurtherNeedle& n = FNeedles[static_cast<std::size_t>(index)];
    if (n.settings == needle) return;
    const bool moved =
        !(n.settings.Value == needle.Value) && !(std::isnan(n.settings.Value) && std::isnan(needle.Value));
    n.settings = needle;
    if (moved) AimNeedle(n);
    RedrawPointer();
}

void cls_VelmorGauge::set_NeedleValue(int index, double value) {
    TNeedle n = get_Needle(index);
    n.Value = value;
    set_Needle(index, n);
}

void cls_VelmorGauge::RemoveNeedle(int index) {
    VELMOR_GUI_THREAD_ONLY();
    if (index < 0 || index >= get_NeedleCount()) return;
    FNeedles.erase(FNeedles.begin() + index);
    RedrawPointer();
}

void cls_VelmorGauge::ClearNeedles() {
    VELMOR_GUI_THREAD_ONLY();
    if (FNeedles.empty()) return;
    FNeedles.clear();
    RedrawPointer();
}

void cls_VelmorGauge::PlaceNeedles() {
    // Under a new map a further needle goes straight to its value's angle.
    for (TFurtherNeedle& n : FNeedles) {
        n.model.Target = n.model.Angle = AngleOf(n.settings.Value);
        ClampAngle(n.model.Angle);
        n.model.Velocity = 0.0;
        n.moving = false;
    }
}

bool cls_VelmorGauge::StepNeedles() {
    bool any = false;
    for (TFurtherNeedle& n : FNeedles) {
        if (!n.moving) continue;
        n.model.kT = FModel.kT;
        n.model.kF = FModel.kF;
        n.moving = n.model.Step();
        // Held at an end stop, a needle loses its speed there.
        if (ClampAngle(n.model.Angle)) n.model.Velocity = 0.0;
        any = any || n.moving;
    }
    return any;
}

bool cls_VelmorGauge::get_NeedleSettled() const { return !FDynTimer->get_Enabled(); }

bool cls_VelmorGauge::SpringSettles(double stiffness, double damping, double dt) {
    if (!std::isfinite(stiffness) || !std::isfinite(damping) || !std::isfinite(dt) || !(dt > 0.0))
        return false;
    // The step maps (offset, speed) by a matrix of trace 2 - k dt^2 - c dt
    // and determinant 1 - c dt; both eigenvalues lie inside the unit circle
    // exactly when |det| < 1, 1 - trace + det > 0 and 1 + trace + det > 0.
    return stiffness > 0.0 && damping > 0.0 && damping * dt < 2.0 &&
           stiffness * dt * dt + 2.0 * damping * dt < 4.0;
}

void cls_VelmorGauge::set_SpringStiffness(double v) {
    VELMOR_GUI_THREAD_ONLY();
    if (!SpringSettles(v, FModel.kF, FModel.Dt)) return;
    FModel.kT = v;
}

void cls_VelmorGauge::set_SpringDamping(double v) {
    VELMOR_GUI_THREAD_ONLY();
    if (!SpringSettles(FModel.kT, v, FModel.Dt)) return;
    FModel.kF = v;
}

// ---- The value's arc ----------------------------------------------------------------

void cls_VelmorGauge::set_ValueArc(bool v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FValueArc) return;
    FValueArc = v;
    RedrawPointer();
}

void cls_VelmorGauge::set_ValueArcOrigin(double v) {
    VELMOR_GUI_THREAD_ONLY();
    if (std::isnan(v) ? std::isnan(FValueArcOrigin) : v == FValueArcOrigin) return;
    if (!std::isnan(v) && !(FFullScaleMin <= v && v <= FFullScaleMax)) return;
    FValueArcOrigin = v;
    RedrawPointer();
}

void cls_VelmorGauge::set_ValueArcColor(TColor v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FValueArcColor) return;
    FValueArcColor = v;
    RedrawPointer();
}

void cls_VelmorGauge::set_ValueArcWidth(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FValueArcWidth || v < 1 || !limits::IsLength(v)) return;
    FValueArcWidth = v;
    RedrawPointer();
}

// ---- Over range -----------------------------------------------------------------

int cls_VelmorGauge::get_OverRange() const {
    if (!FValidValue) return 0;
    return FValue > FFullScaleMax ? 1 : FValue < FFullScaleMin ? -1 : 0;
}

void cls_VelmorGauge::set_ShowOverRange(bool v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FShowOverRange) return;
    FShowOverRange = v;
    RedrawPointer();
}

void cls_VelmorGauge::set_OverRangeColor(TColor v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FOverRangeColor) return;
    FOverRangeColor = v;
    RedrawPointer();
}

}  // namespace velmor
