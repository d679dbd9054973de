// The readout: the value as text inside the dial, under the hub or on the
// dial's centre, in the value text's format with optional units.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "Unt_velmorgauge.h"
#include "input_limits.h"
#include "label_fit.h"
#include "readout.h"
#include "renderer.h"

namespace velmor {

void TReadoutText::Draw(vcl::TCanvas* canvas) const {
    vcl::TFont* font = canvas->get_Font();
    vcl::TFont keep;
    keep.Assign(*font);
    font->set_Name(fontName);
    font->set_Height(fontHeight);
    font->set_Color(fontColor);
    font->set_Style(fontStyle);
    font->set_Pitch(fontPitch);
    font->set_PixelsPerInch(fontPpi);
    canvas->get_Brush()->set_Style(vcl::bsClear);
    canvas->TextOut(at.x, at.y, text);
    font->Assign(keep);
}

void cls_VelmorGauge::set_ReadoutVisible(bool v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FReadoutVisible) return;
    FReadoutVisible = v;
    ReadoutChanged();
}

void cls_VelmorGauge::set_ReadoutPlace(TReadoutPlace v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FReadoutPlace || v < rpUnderHub || v > rpDialCentre) return;
    FReadoutPlace = v;
    if (FReadoutVisible) ReadoutChanged();
}

void cls_VelmorGauge::set_ReadoutSize(double v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FReadoutSize || !(v >= 1.0 && v <= 8.0)) return;
    FReadoutSize = v;
    if (FReadoutVisible) ReadoutChanged();
}

void cls_VelmorGauge::set_ReadoutUnits(const std::string& v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FReadoutUnits) return;
    FReadoutUnits = v;
    if (FReadoutVisible) ReadoutChanged();
}

void cls_VelmorGauge::ReadoutChanged() {
    // Kept inside, the dial may need another radius for the new readout.
    if (FKeepInside)
        Redraw();
    else
        RedrawPointer();
}

std::string cls_VelmorGauge::ReadoutText() const {
    if (!FValidValue) return std::string();
    std::string text = ValueText(FValue);
    if (!FReadoutUnits.empty()) text += " " + FReadoutUnits;
    return text;
}

void cls_VelmorGauge::AddReadout(TPointerPlan& plan, TCanvas* canvas) const {
    if (!FValidValue) return;
    // Above size 1 with units: the number alone, the units on a line of
    // their own under it.
    const bool ownLine = FReadoutSize > 1.0 && !FReadoutUnits.empty();
    const std::string text = ownLine ? ValueText(FValue) : ReadoutText();
    if (text.empty()) return;
    // Anti-aliased, the texts are drawn over the finished picture in its own
    // pixels (`px` of them a control pixel; the toolkit smooths the glyphs),
    // rather than three times as large through the box filter; else in the
    // compose bitmap's. `f` takes the layout's bitmap pixels to the texts'.
    const bool overlay = plan.antiAliasScale != 1;
    const double px = overlay ? plan.deviceRatio : plan.scale;
    const double f = px / plan.scale;
    TDrawnFont drawnFont = TDrawnFont::Of(*get_Font(), 1);
    drawnFont.height = static_cast<int>(std::lround(drawnFont.height * px));
    if (FFontsFollowSize) {
        const int h = FollowedFontHeight(std::abs(drawnFont.height), std::abs(FRadius) * f, px);
        drawnFont.height = drawnFont.height < 0 ? -h : h;
    }
    TDrawnFont numberFont = drawnFont;
    if (FReadoutSize > 1.0) {
        const double h = std::round(std::abs(drawnFont.height) * FReadoutSize);
        const int held = static_cast<int>(std::min<double>(h, vcl::MaxFontHeight));
        numberFont.height = drawnFont.height < 0 ? -held : held;
    }
    const TPoint centre(round(FCenter.x * f), round(FCenter.y * f));
    // Measured in its font on the canvas it is drawn on, whose font stays.
    vcl::TFont* font = canvas->get_Font();
    vcl::TFont keep;
    keep.Assign(*font);
    const auto make = [&](const std::string& t, const TDrawnFont& drawn, int top, bool centred) {
        drawn.ApplyTo(*font);
        TReadoutText r;
        r.text = t;
        r.fontName = drawn.name;
        r.fontHeight = drawn.height;
        r.fontColor = drawn.color;
        r.fontRgb = drawn.rgb;
        r.fontStyle = drawn.style;
        r.fontPitch = drawn.pitch;
        r.fontPpi = drawn.ppi;
        const int w = canvas->TextWidth(t), h = canvas->TextHeight(t);
        r.at = TPoint(centre.x - w / 2, centred ? centre.y - h / 2 : top);
        // Drawn with a clear brush: the glyphs' ink is all it changes, so
        // that a new value restores that much and no more.
        r.bounds = canvas->TextInkBounds(r.at.x, r.at.y, t);
        return std::pair{r, h};
    };
    const int gap = round(2 * px);
    const int hub = std::max(0, round(FHubRadiusPx * f));
    const int under = centre.y + hub + gap;
    const bool centred = FReadoutPlace == rpDialCentre;
    auto [number, numberHeight] = make(text, numberFont, under, centred);
    std::optional<TReadoutText> units;
    if (ownLine) {
        auto [u, unitsHeight] = make(FReadoutUnits, drawnFont, number.at.y + numberHeight, false);
        units = u;
    }
    font->Assign(keep);
    if (overlay) {
        if (!number.bounds.IsEmpty()) plan.overlay.push_back(number);
        if (units && !units->bounds.IsEmpty()) plan.overlay.push_back(*units);
        return;
    }
    TIndicatorList& list = plan.indicators;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [](const TIndicator& i) { return i.slot > kSlotReadoutUnits; });
    std::vector<TIndicator> add;
    if (!number.bounds.IsEmpty()) add.push_back({kSlotReadout, number});
    if (units && !units->bounds.IsEmpty()) add.push_back({kSlotReadoutUnits, *units});
    list.insert(it, add.begin(), add.end());
}

}  // namespace velmor
