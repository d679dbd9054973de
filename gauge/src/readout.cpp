// The readout: the value as text inside the dial, under the hub or on the
// dial's centre, in the value text's format with optional units.
#include <algorithm>
#include <cmath>
#include <cstdlib>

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
    RedrawPointer();
}

void cls_VelmorGauge::set_ReadoutPlace(TReadoutPlace v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FReadoutPlace || v < rpUnderHub || v > rpDialCentre) return;
    FReadoutPlace = v;
    if (FReadoutVisible) RedrawPointer();
}

void cls_VelmorGauge::set_ReadoutUnits(const std::string& v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FReadoutUnits) return;
    FReadoutUnits = v;
    if (FReadoutVisible) RedrawPointer();
}

std::string cls_VelmorGauge::ReadoutText() const {
    if (!FValidValue) return std::string();
    std::string text = ValueText(FValue);
    if (!FReadoutUnits.empty()) text += " " + FReadoutUnits;
    return text;
}

void cls_VelmorGauge::AddReadout(TPointerPlan& plan, TCanvas* canvas) const {
    const std::string text = ReadoutText();
    if (text.empty()) return;
    TFontSpec fontSpec = TFontSpec::Of(*get_Font(), plan.scale);
    if (FFontsFollowSize) {
        const int h = FollowedFontHeight(std::abs(fontSpec.height), std::abs(FRadius), plan.scale);
        fontSpec.height = fontSpec.height < 0 ? -h : h;
    }
    TReadoutText r;
    r.text = text;
    r.fontName = fontSpec.name;
    r.fontHeight = fontSpec.height;
    r.fontColor = fontSpec.color;
    r.fontRgb = fontSpec.rgb;
    r.fontStyle = fontSpec.style;
    r.fontPitch = fontSpec.pitch;
    r.fontPpi = fontSpec.ppi;
    // Measured in its font on the canvas it is drawn on, whose font stays.
    vcl::TFont* font = canvas->get_Font();
    vcl::TFont keep;
    keep.Assign(*font);
    fontSpec.ApplyTo(*font);
    const int w = canvas->TextWidth(text), h = canvas->TextHeight(text);
    const int gap = 2 * plan.scale;
    const int hub = std::max(0, round(FHubRadiusPx));
    r.at = FReadoutPlace == rpDialCentre ? TPoint(FCenter.x - w / 2, FCenter.y - h / 2)
                                         : TPoint(FCenter.x - w / 2, FCenter.y + hub + gap);
    // Drawn with a clear brush: the glyphs' ink is all it changes, so that
    // a new value restores and filters that much and no more.
    r.bounds = canvas->TextInkBounds(r.at.x, r.at.y, text);
    font->Assign(keep);
    if (r.bounds.IsEmpty()) return;
    TIndicatorList& list = plan.indicators;
    const auto it =
        std::find_if(list.begin(), list.end(), [](const TIndicator& i) { return i.slot > kSlotReadout; });
    list.insert(it, {kSlotReadout, r});
}

}  // namespace velmor
