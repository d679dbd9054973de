// TTimer on a precise toolkit timer of the user-interface thread's loop.
#include <QObject>
#include <QTimer>
#include <algorithm>

#include "vcl/extctrls.h"
#include "winwidget_p.h"

namespace vcl {

struct TTimer::Impl {
    QTimer timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), impl_(std::make_unique<Impl>()) {
    impl_->timer.setTimerType(Qt::PreciseTimer);
    impl_->timer.setSingleShot(false);
    QObject::connect(&impl_->timer, &QTimer::timeout, &impl_->timer, [this] {
        // A copy: the handler may replace the event or delete the timer.
        TNotifyEvent fn = onTimer_;
        if (fn) SafeCall([&fn, this] { fn(this); });
    });
    Update();
}

TTimer::~TTimer() { impl_->timer.stop(); }

void TTimer::set_Interval(unsigned ms) {
    if (ms == interval_) return;
    interval_ = ms;
    // A running timer starts a new period at the new interval.
    if (impl_->timer.isActive()) impl_->timer.stop();
    Update();
}

void TTimer::set_Enabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    Update();
}

void TTimer::set_OnTimer(TNotifyEvent v) { onTimer_ = std::move(v); }

void TTimer::Update() {
    const bool run = enabled_ && interval_ > 0;
    if (!run) {
        impl_->timer.stop();
        return;
    }
    // Already running: keep the period that is under way.
    if (impl_->timer.isActive()) return;
    impl_->timer.start(static_cast<int>(std::min<unsigned>(interval_, 0x7FFFFFFF)));
}

}  // namespace vcl
