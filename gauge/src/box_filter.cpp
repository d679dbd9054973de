// Placeholder: the 3 x 3 box filter lands here.
#include "Unt_velmorgauge.h"

namespace velmor {
void cls_VelmorGauge::ResizeBitmap(TBitmap*, TBitmap*) {}
}  // namespace velmor
