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

// The Qt face's looks (qt/src/GaugeLooks.cpp), their settings given to the
// control directly. What Modern and Flat share: no frame, the dial as large
// as the widget allows with all it draws inside (2 px of air), a tapered
// needle, fitted labels following the size, ticks 16 long, the readout.
inline void ApplyLookCommon(velmor::cls_VelmorGauge* g) {
    g->set_Margin(0);
    g->set_BevelInner(vcl::bvNone);
    g->set_BevelOuter(vcl::bvNone);
    g->set_KeepInside(true);
    g->set_Padding(2);
    g->set_LengthMainTicks(16);
    g->set_PointerShape(velmor::nsTapered);
    g->set_AvoidLabelCollisions(true);
    g->set_FontsFollowSize(true);
    g->set_ReadoutVisible(true);
}

// Modern: a 240 degree arc centred on top, bands 6 wide, a tapered needle on
// a hub of its colour, the readout under the hub.
inline void ApplyModernLook(velmor::cls_VelmorGauge* g) {
    ApplyLookCommon(g);
    g->set_AngleMin(-30);
    g->set_AngleRange(240);
    g->set_BandThickness(6);
    g->set_LengthSubTicks(8);
    g->set_PointerWidth(5);
    g->set_HubRadius(6);
    g->set_Options(velmor::AllOptions - velmor::TOptions{velmor::opShowMinMax});
    g->set_ReadoutPlace(velmor::rpUnderHub);
}

// Flat: a 270 degree arc with ticks at its ends only, a thin track and the
// value's arc along it, no needle, a big number on the dial's centre.
inline void ApplyFlatLook(velmor::cls_VelmorGauge* g) {
    ApplyLookCommon(g);
    g->set_AngleMin(-45);
    g->set_AngleRange(270);
    g->set_NumMainTicks(1);
    g->set_BandThickness(2);
    g->set_PointerWidth(3);
    g->set_HubRadius(4);
    g->set_Options(velmor::TOptions{velmor::opShowMainTicks, velmor::opShowTickNumbers, velmor::opShowMinBand,
                                    velmor::opShowMidBand, velmor::opShowHighBand, velmor::opShowCaption});
    g->set_PointerVisible(false);
    g->set_ValueArc(true);
    g->set_ValueArcWidth(8);
    g->set_ValueArcColor(0x00E9AE3D);
    g->set_ReadoutPlace(velmor::rpDialCentre);
    g->set_ReadoutSize(3.0);
}

// Modern over the dashboard's look, anti-aliased.
inline void ApplyModernDashboardLook(velmor::cls_VelmorGauge* g) {
    ApplyDashboardLook(g);
    ApplyModernLook(g);
    g->set_AntiAliased(true);
}
