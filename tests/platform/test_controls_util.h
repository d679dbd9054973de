// Graphic controls shared by the platform's control tests.
#pragma once

#include "vcl/controls.h"

namespace gtest_util {

// Fills itself with one colour in Paint; counts the calls.
struct Filled : vcl::TGraphicControl {
    Filled(vcl::TComponent* o, vcl::TColor c) : vcl::TGraphicControl(o), colour(c) {}
    vcl::TColor colour;
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        get_Canvas()->get_Brush()->set_Color(colour);
        get_Canvas()->FillRect(vcl::TRect(0, 0, get_Width(), get_Height()));
    }
};

}  // namespace gtest_util
