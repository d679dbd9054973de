// Placeholder: the dial body drawing lands here.
#include "Unt_velmorgauge.h"

namespace velmor {
void cls_VelmorGauge::DrawBody(TCanvas*) {}
}  // namespace velmor
