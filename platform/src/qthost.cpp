#include "vcl/qthost.h"

namespace vcl {

TWinControl* HostInWidget(QWidget*, TComponent* owner) { return new TWinControl(owner); }

}  // namespace vcl
