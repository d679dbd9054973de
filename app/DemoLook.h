// The look the demonstration window gives its gauge whenever it is shown,
// apart from its size and alignment: layout, scale, caption, first value,
// hint, colours, fonts, needle width, ticks and bands, in the order the
// window sets them. Header-only, so that benchmarks, tools and tests can
// render the demo's gauge without the window.
#pragma once

#include "Unt_velmorgauge.h"
#include "vcl/graphics.h"

inline void ApplyDemoLook(velmor::cls_VelmorGauge* g) {
    g->SetCenteredLayout(120);
    g->SetRightLayout();
    g->set_AngleMin(0);
    g->set_AngleRange(180);

    g->set_Caption("Adfsafdfdf");

    g->set_FullScaleMin(0);
    g->set_FullScaleMax(100);

    g->set_Value(50);

    g->set_ShowHint(true);

    g->set_BodyColor(vcl::clSilver);
    g->set_DisplayColor(vcl::clBlack);
    g->set_PointerColor(vcl::clRed);
    g->set_TicksColor(vcl::clWhite);

    g->get_Font()->set_Color(vcl::clYellow);
    g->get_Font()->set_Size(14);
    g->get_TicksFont()->set_Color(vcl::clWhite);
    g->get_TicksFont()->set_Size(10);

    g->set_PointerWidth(2);
    g->set_LengthSubTicks(20);
    g->set_LengthMainTicks(30);

    g->set_HighBand(90.0);
    g->set_LowBand(40.0);
    g->set_BandThickness(5);
}
