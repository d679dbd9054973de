// Stale values: a deadline after the last value, measured by the gauge's
// clock and waited for by one single-shot timer.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "Unt_velmorgauge.h"
#include "input_limits.h"

namespace velmor {

namespace {
// What the value text shows while the value is stale: an em dash.
constexpr const char* kStaleText = "\xE2\x80\x94";
}  // namespace

std::int64_t cls_VelmorGauge::Now() const {
    if (FClock) return FClock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void cls_VelmorGauge::set_Clock(std::function<std::int64_t()> clock) {
    VELMOR_GUI_THREAD_ONLY();
    FClock = std::move(clock);
}

void cls_VelmorGauge::ArmStale(std::int64_t ms) {
    if (!FStaleTimer) {
        FStaleTimer = new TTimer(this);
        FStaleTimer->set_Enabled(false);
        FStaleTimer->set_OnTimer([this](TObject* sender) { StaleCheck(sender); });
    }
    FStaleTimer->set_Enabled(false);
    FStaleTimer->set_Interval(static_cast<unsigned>(std::max<std::int64_t>(1, ms)));
    FStaleTimer->set_Enabled(true);
}

void cls_VelmorGauge::SetStale(bool stale, bool redraw) {
    if (stale == FStale) return;
    FStale = stale;
    set_Hint(stale ? std::string(kStaleText) : ValueText(FValidValue ? FValue : std::nan("")));
    if (redraw) RedrawPointer();
    if (FOnStaleChanged) FOnStaleChanged(this);
}

void cls_VelmorGauge::NoteValue(double v) {
    if (std::isnan(v)) return;
    if (FPeakHoldMs > 0) NotePeaks(v, Now());
    if (FStaleAfterMs == 0) return;
    FLastValueAt = Now();
    // The timer, once armed, checks the clock when it fires and waits again
    // for what is left: a stream of values does not touch it.
    if (!FStaleTimer || !FStaleTimer->get_Enabled()) ArmStale(FStaleAfterMs);
    // The same value again ends the stale state here; a new one is drawn by
    // the setter anyway.
    if (FStale) SetStale(false, v == FValue && FValidValue);
}

void cls_VelmorGauge::StaleCheck(TObject* /*Sender*/) {
    VELMOR_GUI_THREAD_ONLY();
    if (FStaleAfterMs == 0 || FStale) {
        if (FStaleTimer) FStaleTimer->set_Enabled(false);
        return;
    }
    const std::int64_t left = FLastValueAt + FStaleAfterMs - Now();
    if (left > 0) {
        ArmStale(left);
        return;
    }
    FStaleTimer->set_Enabled(false);
    SetStale(true, true);
}

void cls_VelmorGauge::set_StaleAfterMs(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FStaleAfterMs || v < 0) return;
    FStaleAfterMs = v;
    if (v == 0) {
        if (FStaleTimer) FStaleTimer->set_Enabled(false);
        SetStale(false, true);
        return;
    }
    // Counted from the setting: a value that came before it is as fresh.
    FLastValueAt = Now();
    SetStale(false, true);
    ArmStale(v);
}

void cls_VelmorGauge::set_StaleColor(TColor v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FStaleColor) return;
    FStaleColor = v;
    if (FStale) RedrawPointer();
}

}  // namespace velmor
