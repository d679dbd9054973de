// The gauge object itself: construction with every default, destruction,
// copying another gauge's settings, restarting the max/min tracking, message
// routing and the setters that only store a value and refresh.
#include "Unt_velmorgauge.h"
#include "geometry.h"
#include "input_limits.h"
#include "renderer.h"
#include "scale.h"

namespace velmor {

cls_VelmorGauge::cls_VelmorGauge(TComponent* AOwner) : vcl::TGraphicControl(AOwner) {
    // The canvas at the screen's device pixels, which the bitmaps are drawn for.
    set_DeviceResolution(true);
    // FModel carries its own defaults; every rectangle and point starts at zero.
    FScaledMargins = FContentRect = FInnerRect = FDialRect = TRect();
    FCenter = FMidPoint = FEndPoint = FStartPoint = FHighBandPoint = FLowBandPoint = TPoint();
    FPointerSegment = FMarkerSegment = TRect();
    FExtCenter = TPoint();
    FLockResize = true;  // the size changes below must not reach Resize yet
    FCaption.clear();
    FOptions = TOptions();

    set_Width(225);
    set_Height(180);
    set_ParentColor(true);

    vcl::TSizeConstraints* constraints = get_Constraints();
    constraints->set_MaxHeight(0);
    constraints->set_MaxWidth(0);
    constraints->set_MinHeight(40);
    constraints->set_MinWidth(40);

    // The inherited style is replaced whole: no mouse capture, not opaque.
    set_ControlStyle(vcl::TControlStyle{vcl::csClickEvents, vcl::csDoubleClicks, vcl::csReplicatable});
    set_ParentShowHint(false);
    // Only a windowed owner can hold the gauge.
    set_Parent(dynamic_cast<vcl::TWinControl*>(AOwner));

    FCaption = "[u]";

    FValidValue = true;
    FValue = 0.0;
    FMaxValue = FMinValue = FValue;

    FFullScaleMax = 100.0;
    FFullScaleMin = 0.0;
    FHighBand = 0.8 * FFullScaleMax;
    FLowBand = 0.3 * FFullScaleMax;
    FCurrentBand = bnLow;
    FClickedAngle = 0.0;

    FAngleRangeRad = 120 * kDegToRad;
    FAngleMinRad = kHalfPi - 0.5 * FAngleRangeRad;
    FAngleExceedRad = 0.05 * FAngleRangeRad;

    FPointerWidth = 1;
    FPadding = constraints->get_MinHeight() / 4;
    FMarginRight = FMarginLeft = FMarginBottom = FMarginTop = FPadding;
    FHubRadius = 4;
    FPrecision = 4;
    FNumMainTicks = 10;
    FNumSubTicks = 5;
    FTickCount = FNumMainTicks * FNumSubTicks;
    FLengthMainTicks = 15;
    FLengthSubTicks = 8;
    FBandThickness = 4;

    FOptions = AllOptions;
    FScale = 1;
    FEnableDynamic = false;

    FTicksFont = std::make_unique<TFont>();
    FTicksFont->set_Name("Tahoma");
    FTicksFont->set_Size(8);

    FBackgroundBmp = std::make_unique<TBitmap>();

    FBevelOuter = vcl::bvNone;
    FBevelInner = vcl::bvLowered;

    FBodyColor = get_Color();
    FDisplayColor = vcl::cl3DLight;
    FBorderColor = 0x00C0C0C0;
    FTicksColor = 0x00000000;
    FPointerColor = 0x00000000;
    FHubColor = 0x00C0C0C0;
    FLowBandColor = 0x0013AF13;
    FMidBandColor = 0x0007F7F7;
    FHighBandColor = 0x000F0FEF;

    FOnChangingBand = nullptr;
    FOnExceeding = nullptr;

    FModel.Target = FAngleMinRad;
    FModel.Angle = FAngleMinRad;

    FRenderer = std::make_unique<TRenderer>();  // the body and compose bitmaps, no output bitmap
    ViewBitmaps();
    FBodyBmp->SetSize(get_Width(), get_Height());
    TCanvas* body = FBodyBmp->get_Canvas();
    body->get_Brush()->set_Style(vcl::bsClear);
    body->get_Brush()->set_Color(get_Color());  // turns the brush solid again
    body->set_Font(get_Font());
    FBodyBmp->set_Transparent(true);
    FBodyBmp->set_TransparentColor(FBodyColor);

    ComposeLikeBody();

    FPointerSegment = TRect(0, 0, 0, 0);
    FMarkerSegment = TRect(0, 0, 0, 0);

    FDynTimer = new TTimer(this);
    FDynTimer->set_Enabled(false);
    FDynTimer->set_Interval(static_cast<unsigned>(round(FModel.get_Dt() * 1000.0)));
    FDynTimer->set_OnTimer([this](TObject* Sender) { DynamicModel(Sender); });

    FExtCenter = TPoint(0, 0);
    FExtRadius = 0;

    UpdateDimensions();
    // Made on a screen of a device pixel ratio above 1: the bitmaps at the
    // device resolution from the start.
    if (FDeviceScale != 1) SizeBitmaps();
    FLockResize = false;
}

cls_VelmorGauge::~cls_VelmorGauge() {
    FTicksFont.reset();
    // Owned by this gauge as a component too; deleting it here takes it out
    // of the owner's list before the inherited destructor runs.
    delete FDynTimer;
    FDynTimer = nullptr;
    FBackgroundBmp.reset();
    // The body, compose and output bitmaps, in this order, with the renderer.
    FRenderer.reset();
    FBodyBmp = FComposeBmp = FOutputBmp = nullptr;
    FCaption.clear();
}

void cls_VelmorGauge::AssignGauge(const cls_VelmorGauge* Source) {
    VELMOR_GUI_THREAD_ONLY();
    if (!Source) return;
    const bool self = Source == this;

    set_Width(Source->get_Width());
    set_Height(Source->get_Height());
    set_Color(Source->get_Color());

    if (!self) get_Font()->Assign(*Source->get_Font());
    set_ShowHint(Source->get_ShowHint());

    set_Caption(Source->get_Caption());
    // May fire this gauge's own events: they are copied only at the end.
    set_Value(Source->get_Value());
    FMaxValue = Source->FMaxValue;
    FMinValue = Source->FMinValue;

    // A logarithmic scale takes only positive limits: linear first when the
    // source is, its own type once the limits are in.
    if (Source->get_ScaleType() == stLinear) set_ScaleType(stLinear);
    set_FullScaleMax(Source->get_FullScaleMax());
    set_FullScaleMin(Source->get_FullScaleMin());
    set_ScaleType(Source->get_ScaleType());
    set_Reversed(Source->get_Reversed());
    set_TickValues(Source->get_TickValues());
    set_Bands(Source->get_Bands());
    set_HighBand(Source->get_HighBand());
    set_LowBand(Source->get_LowBand());

    set_Options(Source->get_Options());
    set_EnableDynamic(Source->get_EnableDynamic());
    set_kT(Source->get_kT());
    set_kF(Source->get_kF());

    set_AngleMin(Source->get_AngleMin());
    set_AngleRange(Source->get_AngleRange());
    set_AngleExceed(Source->get_AngleExceed());

    set_Padding(Source->get_Padding());
    set_MarginLeft(Source->get_MarginLeft());
    set_MarginTop(Source->get_MarginTop());
    set_MarginRight(Source->get_MarginRight());
    set_MarginBottom(Source->get_MarginBottom());
    set_PointerWidth(Source->get_PointerWidth());
    set_KeepInside(Source->get_KeepInside());
    set_PointerShape(Source->get_PointerShape());
    set_PointerVisible(Source->get_PointerVisible());
    set_ValueArcOrigin(Source->get_ValueArcOrigin());
    set_ValueArcColor(Source->get_ValueArcColor());
    set_ValueArcWidth(Source->get_ValueArcWidth());
    set_ValueArc(Source->get_ValueArc());
    set_StaleColor(Source->get_StaleColor());
    set_StaleAfterMs(Source->get_StaleAfterMs());
    set_PeakDecay(Source->get_PeakDecay());
    set_PeakHoldMs(Source->get_PeakHoldMs());
    if (!self) {
        ClearNeedles();
        for (int i = 0; i < Source->get_NeedleCount(); ++i) AddNeedle(Source->get_Needle(i));
    }
    set_HubRadius(Source->get_HubRadius());
    set_NumMainTicks(Source->get_NumMainTicks());
    set_NumSubTicks(Source->get_NumSubTicks());
    set_LengthMainTicks(Source->get_LengthMainTicks());
    set_LengthSubTicks(Source->get_LengthSubTicks());
    set_BandThickness(Source->get_BandThickness());
    set_TickLabelFormat(Source->get_TickLabelFormat());
    set_TickLabelNotation(Source->get_TickLabelNotation());
    set_ValueTextFormat(Source->get_ValueTextFormat());
    set_ValueTextNotation(Source->get_ValueTextNotation());
    set_AvoidLabelCollisions(Source->get_AvoidLabelCollisions());
    set_FontsFollowSize(Source->get_FontsFollowSize());

    // Copied object to object: the background goes around its setter, so
    // neither the control's size nor the body bitmap changes here.
    if (!self) {
        FTicksFont->Assign(*Source->FTicksFont);
        FBackgroundBmp->Assign(Source->FBackgroundBmp.get());
    }

    set_BevelOuter(Source->get_BevelOuter());
    set_BevelInner(Source->get_BevelInner());
    set_BodyColor(Source->get_BodyColor());
    set_BorderColor(Source->get_BorderColor());
    set_DisplayColor(Source->get_DisplayColor());
    set_TicksColor(Source->get_TicksColor());
    set_PointerColor(Source->get_PointerColor());
    set_HubColor(Source->get_HubColor());
    set_LowBandColor(Source->get_LowBandColor());
    set_MidBandColor(Source->get_MidBandColor());
    set_HighBandColor(Source->get_HighBandColor());

    // The setpoint, its limits opened first so that the source's are taken
    // in either order.
    const double none = std::numeric_limits<double>::quiet_NaN();
    set_SetpointMinimum(none);
    set_SetpointMaximum(none);
    set_SetpointMinimum(Source->get_SetpointMinimum());
    set_SetpointMaximum(Source->get_SetpointMaximum());
    set_SetpointStep(Source->get_SetpointStep());
    set_SetpointColor(Source->get_SetpointColor());
    set_Interactive(Source->get_Interactive());
    set_Setpoint(Source->get_Setpoint());
    set_ReadoutPlace(Source->get_ReadoutPlace());
    set_ReadoutUnits(Source->get_ReadoutUnits());
    set_ReadoutSize(Source->get_ReadoutSize());
    set_ReadoutVisible(Source->get_ReadoutVisible());

    if (!self) {
        FOnChangingBand = Source->FOnChangingBand;
        FOnExceeding = Source->FOnExceeding;
        FOnChangingBandIndex = Source->FOnChangingBandIndex;
        FOnTickLabel = Source->FOnTickLabel;  // drawn by the Redraw below
        set_OnValueText(Source->FOnValueText);
    }

    FNumberFormat = Source->FNumberFormat;
    set_AntiAliased(Source->get_AntiAliased());
    Redraw();
}

void cls_VelmorGauge::Reset() {
    VELMOR_GUI_THREAD_ONLY();
    FMaxValue = FValue;
    FMinValue = FValue;
}

void cls_VelmorGauge::ResetExtremes() {
    VELMOR_GUI_THREAD_ONLY();
    const bool moved = FMaxValue != FValue || FMinValue != FValue;
    Reset();
    if (moved && FValidValue) RedrawPointer();
}

void cls_VelmorGauge::Dispatch(void* Message) {
    VELMOR_GUI_THREAD_ONLY();
    auto* message = static_cast<TMessage*>(Message);
    if (message && message->Msg == vcl::CM_SYSFONTCHANGED) {
        CMFontChanged(*message);
        return;
    }
    vcl::TGraphicControl::Dispatch(Message);
}

// ---- Setters that store and refresh --------------------------------------

void cls_VelmorGauge::set_Caption(const std::string& v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FCaption) return;
    FCaption = v;
    Redraw();
}

void cls_VelmorGauge::set_Options(TOptions v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FOptions) return;
    FOptions = v;
    Redraw();
}

void cls_VelmorGauge::set_PointerWidth(int v) {
    VELMOR_GUI_THREAD_ONLY();
    // The comparison sees the value as given; only then is a negative width made 1.
    if (v == FPointerWidth || v > limits::kMaxLength) return;
    FPointerWidth = v < 0 ? 1 : v;
    RedrawPointer();
}

void cls_VelmorGauge::set_HubRadius(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FHubRadius || !limits::IsLength(v)) return;
    FHubRadius = v;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::set_Precision(int v) {
    VELMOR_GUI_THREAD_ONLY();
    FPrecision = v;
    Redraw();
}

void cls_VelmorGauge::set_NumMainTicks(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FNumMainTicks || v == 0 || !limits::AreTickCounts(v, FNumSubTicks)) return;
    FNumMainTicks = v;
    FTickCount = FNumMainTicks * FNumSubTicks;
    Redraw();
}

void cls_VelmorGauge::set_NumSubTicks(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FNumSubTicks || v == 0 || !limits::AreTickCounts(FNumMainTicks, v)) return;
    FNumSubTicks = v;
    FTickCount = FNumMainTicks * FNumSubTicks;
    Redraw();
}

void cls_VelmorGauge::set_LengthMainTicks(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FLengthMainTicks || !limits::IsLength(v)) return;
    FLengthMainTicks = v;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::set_LengthSubTicks(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FLengthSubTicks || !limits::IsLength(v)) return;
    FLengthSubTicks = v;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::set_BandThickness(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FBandThickness || !limits::IsLength(v)) return;
    FBandThickness = v;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::set_BevelOuter(TBevelCut v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FBevelOuter) return;
    FBevelOuter = v;
    Redraw();
}

void cls_VelmorGauge::set_BevelInner(TBevelCut v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FBevelInner) return;
    FBevelInner = v;
    Redraw();
}

namespace {
// Stores a colour that shows in the body; true when it changed.
bool StoreColor(TColor& field, TColor v) {
    if (v == field) return false;
    field = v;
    return true;
}
}  // namespace

void cls_VelmorGauge::set_BodyColor(TColor v) {
    VELMOR_GUI_THREAD_ONLY();
    // The bitmaps' transparent colour is refreshed by the drawing code.
    if (StoreColor(FBodyColor, v)) Redraw();
}
void cls_VelmorGauge::set_BorderColor(TColor v) {
    VELMOR_GUI_THREAD_ONLY();
    if (StoreColor(FBorderColor, v)) Redraw();
}
void cls_VelmorGauge::set_DisplayColor(TColor v) {
    VELMOR_GUI_THREAD_ONLY();
    if (StoreColor(FDisplayColor, v)) Redraw();
}
void cls_VelmorGauge::set_TicksColor(TColor v) {
    VELMOR_GUI_THREAD_ONLY();
    if (StoreColor(FTicksColor, v)) Redraw();
}
void cls_VelmorGauge::set_PointerColor(TColor v) {
    VELMOR_GUI_THREAD_ONLY();
    if (StoreColor(FPointerColor, v)) RedrawPointer();
}
void cls_VelmorGauge::set_HubColor(TColor v) {
    VELMOR_GUI_THREAD_ONLY();
    if (StoreColor(FHubColor, v)) Redraw();
}
vcl::TFormatSettings cls_VelmorGauge::get_NumberFormat() const {
    return FNumberFormat ? *FNumberFormat : vcl::FormatSettings();
}

void cls_VelmorGauge::set_NumberFormat(const vcl::TFormatSettings& v) {
    VELMOR_GUI_THREAD_ONLY();
    if (FNumberFormat && FNumberFormat->DecimalSeparator == v.DecimalSeparator &&
        FNumberFormat->ThousandSeparator == v.ThousandSeparator)
        return;
    FNumberFormat = v;
    Redraw();
}

void cls_VelmorGauge::set_LowBandColor(TColor v) {
    VELMOR_GUI_THREAD_ONLY();
    if (StoreColor(FLowBandColor, v)) Redraw();
}
void cls_VelmorGauge::set_MidBandColor(TColor v) {
    VELMOR_GUI_THREAD_ONLY();
    if (StoreColor(FMidBandColor, v)) Redraw();
}
void cls_VelmorGauge::set_HighBandColor(TColor v) {
    VELMOR_GUI_THREAD_ONLY();
    if (StoreColor(FHighBandColor, v)) Redraw();
}

}  // namespace velmor
