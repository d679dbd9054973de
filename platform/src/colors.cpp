#include "vcl/types.h"

namespace vcl {

TColor ColorToRGB(TColor color) { return color & 0x00FFFFFFu; }

}  // namespace vcl
