// The needle's record (value-to-angle map and damped spring), the clamp that
// holds the needle near the arc, and the timer-driven motion.
#include <cmath>

#include "Unt_velmorgauge.h"
#include "input_limits.h"

namespace velmor {

void TPointerModel::SetGain(double gain) {
    // A zero gain would make AngleToValue divide by zero.
    if (gain == 0.0) return;
    Gain = gain;
}

bool TPointerModel::Step() {
    // Semi-implicit Euler: the speed first, then the angle with the new speed.
    Velocity = Velocity + ((Target - Angle) * kT - kF * Velocity) * Dt;
    Angle = Angle + Dt * Velocity;
    if (std::fabs(Target - Angle) > 0.01) return true;
    if (std::fabs(Velocity) > 0.001) return true;
    return false;
}

void cls_VelmorGauge::limit_value(double* x, const double lo, const double hi) {
    if (*x < lo)
        *x = lo;
    else if (*x > hi)
        *x = hi;
}

bool cls_VelmorGauge::ClampNeedle() {
    const double lo = FAngleMinRad - FAngleExceedRad;
    const double hi = FAngleMinRad + FAngleRangeRad + FAngleExceedRad;
    const bool held = FModel.Angle < lo || FModel.Angle > hi;
    limit_value(&FModel.Angle, lo, hi);
    return held;
}

void cls_VelmorGauge::DynamicModel(TObject* /*Sender*/) {
    VELMOR_GUI_THREAD_ONLY();
    // Further needles step while they move; among them the main needle, once
    // at rest, waits for a new target.
    const bool others = StepNeedles();
    if (FMainResting && (FNeedles.empty() || !(FModel.Target == FMainRestTarget))) FMainResting = false;
    if (FMainResting) {
        FDynTimer->set_Enabled(others);
    } else if (!std::isfinite(FModel.Target)) {
        // Nothing to swing towards: the needle rests at the end stop on the
        // target's side.
        FDynTimer->set_Enabled(others);
        FModel.Angle = FModel.Target;
        ClampNeedle();
        FModel.Velocity = 0.0;
    } else {
        const bool running = FModel.Step();
        FDynTimer->set_Enabled(running || others);
        if (!running && !FNeedles.empty()) {
            FMainResting = true;
            FMainRestTarget = FModel.Target;
        }
        // A needle held at an end stop loses its speed there, so that it
        // swings back as soon as its target comes within reach again.
        if (ClampNeedle()) FModel.Velocity = 0.0;
    }
    RedrawPointer();
    if (!FDynTimer->get_Enabled() && FOnSettled) FOnSettled(this);
}

void cls_VelmorGauge::set_EnableDynamic(bool v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FEnableDynamic) return;
    FEnableDynamic = v;
    const bool wasMoving = FDynTimer->get_Enabled();
    if (!v) {
        FDynTimer->set_Enabled(false);
        FModel.Angle = FModel.Target;  // no clamp: the next value change or layout applies it
        FMainResting = false;
        for (TFurtherNeedle& n : FNeedles) {
            n.model.Angle = n.model.Target;
            ClampAngle(n.model.Angle);
            n.moving = false;
        }
    }
    RedrawPointer();
    if (wasMoving && !v && FOnSettled) FOnSettled(this);
}

double cls_VelmorGauge::get_kT() const { return FModel.kT; }
void cls_VelmorGauge::set_kT(double v) {
    VELMOR_GUI_THREAD_ONLY();
    FModel.kT = v;
}
double cls_VelmorGauge::get_kF() const { return FModel.kF; }
void cls_VelmorGauge::set_kF(double v) {
    VELMOR_GUI_THREAD_ONLY();
    FModel.kF = v;
}

}  // namespace velmor
