// Peak hold: the largest and smallest values hold a peak for PeakHoldMs and
// then fall back towards the value at PeakDecay units a second, on the
// gauge's clock, with a timer only while a marker holds or moves.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Unt_velmorgauge.h"
#include "input_limits.h"

namespace velmor {

namespace {
// The period of the fall back, as the needle's dynamics.
constexpr std::int64_t kDecayStepMs = 30;
}  // namespace

void cls_VelmorGauge::NotePeaks(double v, std::int64_t now) {
    // A new peak, or a marker that sat at the value the value now leaves:
    // its hold starts now.
    if (v >= FMaxValue || FMaxValue == FValue) {
        FMaxPeak = std::max(v, FMaxValue);
        FMaxPeakAt = now;
    }
    if (v <= FMinValue || FMinValue == FValue) {
        FMinPeak = std::min(v, FMinValue);
        FMinPeakAt = now;
    }
    if (!FPeakTimer || !FPeakTimer->get_Enabled()) {
        // Armed once the setter has stored the value: the markers may then
        // lie away from it. The timer's first check comes at the hold's end.
        if (!FPeakTimer) {
            FPeakTimer = new TTimer(this);
            FPeakTimer->set_Enabled(false);
            FPeakTimer->set_OnTimer([this](TObject* sender) { PeakCheck(sender); });
        }
        FPeakTimer->set_Interval(static_cast<unsigned>(std::max(1, FPeakHoldMs)));
        FPeakTimer->set_Enabled(true);
    }
}

void cls_VelmorGauge::ArmPeaks(std::int64_t now) {
    if (!FPeakTimer) return;
    const bool maxAway = FValidValue && FMaxValue > FValue, minAway = FValidValue && FMinValue < FValue;
    if (FPeakHoldMs == 0 || (!maxAway && !minAway)) {
        FPeakTimer->set_Enabled(false);
        return;
    }
    // The next change: the end of a hold, or the next step of a fall back.
    std::int64_t wait = std::numeric_limits<std::int64_t>::max();
    const auto consider = [&](bool away, std::int64_t peakAt) {
        const std::int64_t left = peakAt + FPeakHoldMs - now;  // of the hold
        if (away) wait = std::min(wait, left > 0 ? left : kDecayStepMs);
    };
    consider(maxAway, FMaxPeakAt);
    consider(minAway, FMinPeakAt);
    FPeakTimer->set_Enabled(false);
    FPeakTimer->set_Interval(static_cast<unsigned>(std::max<std::int64_t>(1, wait)));
    FPeakTimer->set_Enabled(true);
}

void cls_VelmorGauge::PeakCheck(TObject* /*Sender*/) {
    VELMOR_GUI_THREAD_ONLY();
    const std::int64_t now = Now();
    if (FPeakHoldMs == 0 || !FValidValue) {
        if (FPeakTimer) FPeakTimer->set_Enabled(false);
        return;
    }
    // Where each marker stands by the clock: its peak while held, then
    // falling back, never past the value.
    const auto fall = [&](std::int64_t peakAt) {
        const std::int64_t since = now - peakAt - FPeakHoldMs;
        return since <= 0 ? 0.0 : FPeakDecay * static_cast<double>(since) / 1000.0;
    };
    const double maxNow = std::max(FValue, FMaxPeak - fall(FMaxPeakAt));
    const double minNow = std::min(FValue, FMinPeak + fall(FMinPeakAt));
    const bool moved = maxNow < FMaxValue || minNow > FMinValue;
    if (maxNow < FMaxValue) FMaxValue = maxNow;
    if (minNow > FMinValue) FMinValue = minNow;
    ArmPeaks(now);
    if (!moved) return;
    RedrawPointer();
    if (FOnExtremesChanged) FOnExtremesChanged(this);
}

void cls_VelmorGauge::set_PeakHoldMs(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FPeakHoldMs || v < 0) return;
    FPeakHoldMs = v;
    if (v == 0) {
        // Holding until Reset again, where they stand.
        if (FPeakTimer) FPeakTimer->set_Enabled(false);
        return;
    }
    // The present extremes are peaks from now.
    const std::int64_t now = Now();
    FMaxPeak = FMaxValue;
    FMinPeak = FMinValue;
    FMaxPeakAt = FMinPeakAt = now;
    if (!FPeakTimer) {
        FPeakTimer = new TTimer(this);
        FPeakTimer->set_Enabled(false);
        FPeakTimer->set_OnTimer([this](TObject* sender) { PeakCheck(sender); });
    }
    ArmPeaks(now);
}

void cls_VelmorGauge::set_PeakDecay(double v) {
    VELMOR_GUI_THREAD_ONLY();
    if (!std::isfinite(v) || !(v > 0.0)) return;
    FPeakDecay = v;
}

}  // namespace velmor
