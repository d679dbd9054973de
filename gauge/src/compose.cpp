// Placeholder: needle drawing, compositing and anti-aliasing land here.
#include "Unt_velmorgauge.h"

namespace velmor {
void cls_VelmorGauge::Redraw() { RedrawPointer(); }
void cls_VelmorGauge::RedrawPointer() { Paint(); }
void cls_VelmorGauge::Paint() {}
void cls_VelmorGauge::DrawPointer(TCanvas*) {}
bool cls_VelmorGauge::get_AntiAliased() const { return FScale != 1; }
void cls_VelmorGauge::set_AntiAliased(bool) {}
void cls_VelmorGauge::set_BackgroundBmp(TBitmap*) {}
bool cls_VelmorGauge::ExtBackground() const { return FBackgroundBmp && FBackgroundBmp->get_Width() > 0; }
bool cls_VelmorGauge::NoExtBackground() const { return !ExtBackground(); }
void cls_VelmorGauge::CMFontChanged(TMessage&) { Redraw(); }
}  // namespace velmor
