// The look of a dashboard's gauge of 200 x 200 in the benchmarks: the demo's,
// with its fonts and ticks sized for the smaller dial.
#pragma once

#include "DemoLook.h"
#include "Unt_velmorgauge.h"

inline void ApplyDashboardLook(velmor::cls_VelmorGauge* g) {
    ApplyDemoLook(g);
    g->get_Font()->set_Size(9);
    g->get_TicksFont()->set_Size(7);
    g->set_LengthMainTicks(15);
    g->set_LengthSubTicks(10);
}
