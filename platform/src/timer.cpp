#include "vcl/extctrls.h"

namespace vcl {

struct TTimer::Impl {};
TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}
TTimer::~TTimer() {}
void TTimer::set_Interval(unsigned ms) { interval_ = ms; }
void TTimer::set_Enabled(bool v) { enabled_ = v; }
void TTimer::set_OnTimer(TNotifyEvent v) { onTimer_ = std::move(v); }
void TTimer::Update() {}

}  // namespace vcl
