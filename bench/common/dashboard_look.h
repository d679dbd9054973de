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

// The Qt face's Modern look over the dashboard's, its settings given to the
// control directly (qt/src/GaugeLooks.cpp): anti-aliased, no frame, a 240
// degree arc filling the cell, a tapered needle, bands 6 wide, fitted
// labels following the size and the readout under the hub.
inline void ApplyModernDashboardLook(velmor::cls_VelmorGauge* g) {
    ApplyDashboardLook(g);
    g->set_Margin(0);
    g->set_BevelInner(vcl::bvNone);
    g->set_BevelOuter(vcl::bvNone);
    g->set_AngleMin(-30);
    g->set_AngleRange(240);
    g->set_Padding(5);
    g->set_BandThickness(6);
    g->set_LengthMainTicks(16);
    g->set_LengthSubTicks(8);
    g->set_PointerShape(velmor::nsTapered);
    g->set_PointerWidth(5);
    g->set_HubRadius(6);
    g->set_Options(velmor::AllOptions - velmor::TOptions{velmor::opShowMinMax});
    g->set_AvoidLabelCollisions(true);
    g->set_FontsFollowSize(true);
    g->set_ReadoutVisible(true);
    g->set_ReadoutPlace(velmor::rpUnderHub);
    g->set_AntiAliased(true);
}
