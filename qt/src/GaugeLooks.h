// The look presets of the Qt face (Classic, Modern, Flat): what each gives
// the settings that the program never set. Private to the Face.
#pragma once

#include <QColor>
#include <QPalette>
#include <optional>

#include "velmor/GaugeQt.h"

namespace velmor::GaugeQt {

// The colours the Face keeps: the colour properties, then the numbers' and
// the caption's (the fonts' colours, which have no property).
enum class Slot {
    BodyColor,
    DisplayColor,
    TicksColor,
    PointerColor,
    HubColor,
    BorderColor,
    LowBandColor,
    MidBandColor,
    HighBandColor,
    OverRangeColor,
    StaleColor,
    SetpointColor,
    NumbersColor,
    CaptionColor,
    Count
};

// The settings a preset gives that the Qt face has no property for: they are
// set on the control, each only while it still holds what the last preset
// gave it (a program that set one on the control keeps its own).
struct ControlLook {
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0, padding = 0;
    vcl::TBevelCut bevelInner = vcl::bvNone, bevelOuter = vcl::bvNone;
    TColor valueArcColor = 0;  // while the program has not set valueArcColor
    double readoutSize = 1.0;  // the control's ReadoutSize (no property of its own)
    bool keepInside = false;   // the control's KeepInside: all the dial draws inside the widget
    bool operator==(const ControlLook&) const = default;
};

// The control's settings that ControlLook names.
ControlLook ReadControlLook(const cls_VelmorGauge& gauge);
// Gives the control each setting of `to` that it still holds as in `held`
// (as it held them after the last call), and gives back what it holds for
// them now; a setting the program changed on the control keeps `held`'s. A
// margin or padding that does not fit the control's size is turned down by
// the control and stays as held, so that a call after a resize gives it.
ControlLook FollowControlLook(cls_VelmorGauge& gauge, const ControlLook& held, const ControlLook& to);

// The look's values of the Face's properties: the control's own (`classic`)
// with the preset's changes. The look property itself reads Modern, the
// default, in every one.
Snapshot LookDefaults(Look look, const Snapshot& classic);
// The look's settings without a property; `accent` is the needle's colour as
// drawn (the value arc's).
ControlLook LookControl(Look look, const ControlLook& classic, const QColor& accent);
// The colour of `slot` that the look takes from `palette`'s `group` while the
// program has not set it; none for a colour that keeps the control's.
std::optional<QColor> LookColor(Look look, Slot slot, const QPalette& palette, QPalette::ColorGroup group);

// WCAG 2 relative luminance and contrast ratio (1 to 21).
double RelativeLuminance(const QColor& c);
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace velmor::GaugeQt
