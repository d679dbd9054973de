/// \class velmor::cls_VelmorGauge Unt_velmorgauge.h
/// cls_VelmorGauge: a dial gauge. A windowless control that draws a circular
/// arc scale with main and sub ticks, tick numbers, three coloured value bands,
/// a hub, a caption, markers at the largest and smallest value seen and a
/// needle that jumps to its value or swings there on a damped spring.
///
/// Rendering is off-screen: the static body is drawn into FBodyBmp only when
/// the look or the geometry changes; a new value copies the body into
/// FComposeBmp and draws the needle over it; while anti-aliased everything is
/// drawn at three times the size and reduced by a 3 x 3 box filter into
/// FOutputBmp. Paint copies the finished picture onto the control's canvas.
/// The drawing itself is done by a private renderer (gauge/src/renderer.h)
/// from snapshots of the settings.
///
/// On a screen of a device pixel ratio above 1 the bitmaps are drawn at the
/// device resolution: FDeviceScale times larger again, every length scaled
/// with them, so that the picture has the geometry of ratio 1, only finer.
/// Where the bitmaps' scale is not the ratio (a fractional ratio; any ratio
/// other than 1 while anti-aliased) the finished picture is reduced to the
/// device's pixels by area averaging instead of the box filter.
///
/// Angles are radians: 0 points left from the dial centre, pi/2 up, and angles
/// grow clockwise on screen. The public members that speak of angles
/// (AngleMin, AngleRange, AngleExceed, ClickedAngle, AngleForValue,
/// ValueForAngle) take degrees with the same convention: 0 pointing left,
/// rising clockwise over the top (90 is 12 o'clock).
///
/// The scale. One model (gauge/src/scale.cpp) gives every part of the gauge
/// its scale: the map from values to angles and back (linear or logarithmic,
/// either direction), the bands and the ticks with their label texts. The
/// layout, the drawing, the band of the value and the clicked value all read
/// it. The three-band properties (LowBand, HighBand, their colours and
/// options, CurrentBand, OnChangingBand) are a view onto it that holds while
/// no band list is set. Sizes set by the user are control pixels; all
/// geometry is computed and drawn in bitmap pixels (control pixels x FScale x
/// FDeviceScale).
///
/// Inputs. A refused value is ignored silently and the old one stays: a length
/// (hub radius, pointer width above, tick lengths, band thickness, margins,
/// padding, ManualTune's centre, radius and points) beyond 16 777 215 control
/// pixels either way; tick counts whose size, or whose product, exceeds 10 000;
/// and the platform's own limits on the control's bounds and on font sizes.
///
/// Needle dynamics. A needle that the spring carries past an end stop is held
/// there and loses its speed. A value whose angle is not finite (an infinite
/// value, or one so large that its angle overflows) is not stepped: the needle
/// goes straight to the end stop on its side and rests there, also with
/// EnableDynamic on.
///
/// Threads. Every public operation that changes the gauge must be called on the
/// GUI thread. Elsewhere it is refused and reported (vcl::CheckGuiThread: a
/// fatal error in debug builds, a warning and no effect in release builds).
/// Event handlers run inside the gauge's own operations: they may read and
/// assign its properties, but must not delete the gauge or its owner.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "vcl/controls.h"
#include "vcl/extctrls.h"
#include "vcl/graphics.h"
#include "vcl/sysutils.h"
#include "vcl/types.h"
#include "velmorgauge_export.h"
#include "velmorgauge_labels.h"

namespace velmor {

using vcl::TBevelCut;
using vcl::TBitmap;
using vcl::TCanvas;
using vcl::TColor;
using vcl::TComponent;
using vcl::TFont;
using vcl::TMessage;
using vcl::TMouseButton;
using vcl::TNotifyEvent;
using vcl::TObject;
using vcl::TPoint;
using vcl::TRect;
using vcl::TShiftState;
using vcl::TTimer;

class TRenderer;
struct TBodyInputs;
struct TLook;
struct TPointerPlan;
struct TScaleMemo;
struct TLabelFitMemo;
class TDialMeter;
struct TDialFitMemo;

/// Display options; a member's ordinal is its bit in Options.
enum TOption {
    opShowMainTicks,    ///< main tick marks
    opShowSubTicks,     ///< sub tick marks
    opShowTickNumbers,  ///< the scale value at each main tick
    opShowMinBand,      ///< the low band arc
    opShowMidBand,      ///< the mid band arc
    opShowHighBand,     ///< the high band arc
    opShowMinMax,       ///< markers at the largest and smallest value seen
    opShowHub,          ///< the hub disc
    opShowCaption       // the caption text
};
/// A set of TOption.
using TOptions = vcl::TSet<TOption>;
/// Every option: the default of cls_VelmorGauge::set_Options.
inline constexpr TOptions AllOptions = TOptions::FromMask(0x1FF);

/// The band in which a value lies.
enum TBand { bnLow, bnMid, bnHigh };

/// How values are spread over the arc: evenly, or evenly by their decimal
/// logarithm (a decade takes the same angle everywhere; the minimum must lie
/// above zero). Its underlying type is fixed, as that of the other setting
/// enums below, so that any int is a value a setter can be given and refuse.
enum TScaleType : int { stLinear, stLogarithmic };

/// One band of a band list: the closed interval From .. To of scale values
/// (From <= To), drawn in Color as an arc along the dial circle and clipped
/// to the scale when drawn. Name is what the gauge reports for the band (an
/// accessible description, for instance).
struct TGaugeBand {
    double From = 0.0;  ///< the lower end (a scale value)
    double To = 0.0;    ///< the upper end, not below From
    TColor Color = 0;   ///< the arc's colour
    std::string Name;   ///< what the gauge reports for the band (UTF-8)
    /// Field by field.
    bool operator==(const TGaugeBand&) const = default;
};

/// A tick label as drawn last: the tick's value, its text and the box of the
/// text in control pixels (Right and Bottom exclusive, rounded outwards).
struct TTickLabel {
    double Value = 0.0;  ///< the tick's value
    std::string Text;    ///< the text drawn (UTF-8)
    TRect Box;           ///< where it was drawn, control pixels
    /// Field by field.
    bool operator==(const TTickLabel&) const = default;
};

// ---- Needles: shapes and further needles --------------------------------
/// How a needle is drawn from the hub's radius towards the dial circle: a
/// line of its width with round ends (as the main needle always was), a
/// tapered bar (its width at the root, a quarter of it at the tip), or a
/// triangle on a base of its width at the root.
enum TNeedleShape : int { nsLine, nsTapered, nsTriangle };

/// Where the readout is drawn: centred under the hub, or on the dial's centre.
enum TReadoutPlace : int {
    rpUnderHub,   ///< centred under the hub
    rpDialCentre  ///< centred on the dial's centre
};

/// A further needle: its own value (NaN hides it), colour, width (control
/// pixels), length as a share of the dial's radius (0 < Length <= 1) and
/// shape. With EnableDynamic it swings on its own spring, with the main
/// needle's stiffness and damping, and is held at the end stops like it.
struct TNeedle {
    double Value = 0.0;           ///< its value; NaN hides it
    TColor Color = 0;             ///< its colour
    int Width = 2;                ///< its width in control pixels
    double Length = 1.0;          ///< its length as a share of the dial's radius
    TNeedleShape Shape = nsLine;  ///< its shape
    /// Field by field.
    bool operator==(const TNeedle&) const = default;
};

/// The needle's state: the linear value-to-angle map, the drawn angle, the
/// angle it heads for and a damped spring that moves it there in steps of Dt.
/// The map is linear in the scale's coordinate: the value itself on a linear
/// scale, its decimal logarithm on a logarithmic one (the gauge's
/// AngleForValue applies the logarithm first). A reversed scale has a
/// negative gain.
struct VELMOR_GAUGE_API TPointerModel {
    double Angle = 0.0;     ///< radians: where the needle is drawn
    double Target = 0.0;    ///< radians: the current value's angle
    double kT = 100.0;      ///< 1/s^2: spring stiffness
    double kF = 10.0;       ///< 1/s: damping
    double Gain = 1.0;      ///< radians per unit of the scale coordinate
    double Offset = 0.0;    ///< radians: the angle of the coordinate 0
    double Velocity = 0.0;  ///< radians per second
    double Dt = 0.03;       ///< seconds: one step, and the timer period

    /// The angle of a scale coordinate, and the coordinate at an angle.
    ///@{
    double ValueToAngle(double value) const { return Gain * value + Offset; }
    double AngleToValue(double angle) const { return (angle - Offset) / Gain; }
    ///@}
    /// Stores the gain unless it is exactly 0.0 (a NaN is stored).
    void SetGain(double gain);
    /// Stores the offset.
    void SetOffset(double offset) { Offset = offset; }
    /// The step, Dt.
    double get_Dt() const { return Dt; }
    /// One semi-implicit Euler step of the spring; true while the needle is
    /// still moving (more than 0.01 rad from its target, or faster than
    /// 0.001 rad/s; both tests strict).
    bool Step();
};

class VELMOR_GAUGE_API cls_VelmorGauge : public vcl::TGraphicControl {
public:
    static constexpr int MinAngleRange = 5;         ///< degrees; AngleRange must be greater
    static constexpr double MinValueRange = 1e-50;  ///< the smallest full-scale span

    /// A gauge of the defaults below, owned by AOwner and placed on it when
    /// it is a windowed control.
    explicit cls_VelmorGauge(TComponent* AOwner);
    /// Stops the dynamics timer and frees the bitmaps.
    ~cls_VelmorGauge() override;

    /// Makes this gauge look and behave like Source, copying its settings
    /// through the setters. A null Source is refused without effect.
    void AssignGauge(const cls_VelmorGauge* Source);
    /// Restarts the largest and smallest value seen at the current value.
    void Reset();
    /// Reset, with the markers drawn at the value at once (Reset leaves them
    /// drawn where they were until the needle is drawn again). Draws nothing
    /// when the extremes equal the value already or the value is invalid.
    void ResetExtremes();
    /// Routes CM_SYSFONTCHANGED (0xB026) to CMFontChanged; the rest goes on.
    void Dispatch(void* Message) override;
    /// Batched changes: between BeginUpdate and its EndUpdate (the pairs
    /// nest) every setter stores, checks and lays out as usual and fires its
    /// events, but the refresh levels draw nothing; the outermost EndUpdate
    /// then draws once what the calls in between asked for (the body again
    /// when any of them did), leaving the very pixels and state that drawing
    /// after every call would have left. Meanwhile the control shows its
    /// picture from before. An EndUpdate without a BeginUpdate does nothing.
    ///@{
    void BeginUpdate();
    void EndUpdate();
    ///@}
    /// Whether a BeginUpdate is open.
    bool get_Updating() const { return FUpdateDepth > 0; }

    // ---- Published properties -------------------------------------------
    /// The caption: UTF-8 text drawn under the hub in the control's font. Default "[u]"; any text.
    ///@{
    std::string get_Caption() const { return FCaption; }
    void set_Caption(const std::string& v);
    ///@}
    /// Whether the gauge shows a value: false after a NaN was assigned, until the next number.
    bool get_ValidValue() const { return FValidValue; }
    /// The value the needle shows. Default 0. Any number; NaN hides the needle and the markers (ValidValue
    /// false) and keeps the last number; values beyond the scale hold the needle at the end stops and fire
    /// OnExceeding.
    ///@{
    double get_Value() const { return FValue; }
    void set_Value(double v);
    ///@}
    /// The largest value seen since the gauge was made or Reset() (the max marker). Default 0.
    double get_MaxValue() const { return FMaxValue; }
    /// The smallest value seen since the gauge was made or Reset() (the min marker). Default 0.
    double get_MinValue() const { return FMinValue; }
    /// The scale's upper end. Default 100. Refused: NaN, a value below FullScaleMin + MinValueRange, a span
    /// that is not finite; the bands are pulled below it.
    ///@{
    double get_FullScaleMax() const { return FFullScaleMax; }
    void set_FullScaleMax(double v);
    ///@}
    /// The scale's lower end. Default 0. Refused: NaN, a value above FullScaleMax - MinValueRange, a span
    /// that is not finite, and on a logarithmic scale a value at or below zero; the bands are pulled above
    /// it.
    ///@{
    double get_FullScaleMin() const { return FFullScaleMin; }
    void set_FullScaleMin(double v);
    ///@}
    /// FullScaleMax - FullScaleMin.
    double get_ValueRange() const;
    /// Where the mid band ends and the high band begins. Default 80; any number.
    ///@{
    double get_HighBand() const { return FHighBand; }
    void set_HighBand(double v);
    ///@}
    /// Where the low band ends and the mid band begins. Default 30; any number.
    ///@{
    double get_LowBand() const { return FLowBand; }
    void set_LowBand(double v);
    ///@}
    /// The band the value lies in by LowBand and HighBand (bnLow at first); OnChangingBand fires when it
    /// changes.
    TBand get_CurrentBand() const { return FCurrentBand; }
    /// The scale value at the angle of the last left press.
    double get_ClickedValue() const;
    /// The angle of the last left press about the dial centre, in degrees (0 left, rising clockwise over the
    /// top).
    int get_ClickedAngle() const;
    /// Which parts are drawn (TOption). Default AllOptions; any set.
    ///@{
    TOptions get_Options() const { return FOptions; }
    void set_Options(TOptions v);
    ///@}
    /// Whether the gauge draws at three times the size and reduces it by the 3 x 3 box filter. Default false;
    /// refused when the anti-aliased bitmaps would exceed 64 M pixels each.
    ///@{
    bool get_AntiAliased() const;
    void set_AntiAliased(bool v);
    ///@}
    /// Whether the needle swings to a new value on a damped spring (the dynamics timer runs only while it
    /// moves). Default false.
    ///@{
    bool get_EnableDynamic() const { return FEnableDynamic; }
    void set_EnableDynamic(bool v);
    ///@}
    /// The spring's stiffness in 1/s^2 (TPointerModel::kT). Default 100; any value is stored.
    ///@{
    double get_kT() const;
    void set_kT(double v);
    ///@}
    /// The spring's damping in 1/s (TPointerModel::kF). Default 10; any value is stored.
    ///@{
    double get_kF() const;
    void set_kF(double v);
    ///@}
    /// Where the scale begins, in degrees (0 left, rising clockwise over the top). Default 30; -360 to 360,
    /// others refused.
    ///@{
    int get_AngleMin() const;
    void set_AngleMin(int v);
    ///@}
    /// The scale's span in degrees. Default 120; above MinAngleRange up to 360, others refused.
    ///@{
    int get_AngleRange() const;
    void set_AngleRange(int v);
    ///@}
    /// How far the needle may pass an end of the scale, in degrees. Default 6; -359 to 359, others refused.
    ///@{
    int get_AngleExceed() const;
    void set_AngleExceed(int v);
    ///@}
    /// The room between the bevels and the dial, in control pixels. Default 10; up to 16 777 215 either way,
    /// and refused when it leaves no room inside the margins.
    ///@{
    int get_Padding() const { return FPadding; }
    void set_Padding(int v);
    ///@}
    /// Sets all four margins at once (set_MarginLeft ... set_MarginBottom); refused when it leaves no room.
    void set_Margin(int v);
    /// The margin on the left in control pixels. Default 10; up to 16 777 215 either way, refused when it
    /// leaves no room.
    ///@{
    int get_MarginLeft() const { return FMarginLeft; }
    void set_MarginLeft(int v);
    ///@}
    /// The margin at the top in control pixels. Default 10; as MarginLeft.
    ///@{
    int get_MarginTop() const { return FMarginTop; }
    void set_MarginTop(int v);
    ///@}
    /// The margin on the right in control pixels. Default 10; as MarginLeft.
    ///@{
    int get_MarginRight() const { return FMarginRight; }
    void set_MarginRight(int v);
    ///@}
    /// The margin at the bottom in control pixels. Default 10; as MarginLeft.
    ///@{
    int get_MarginBottom() const { return FMarginBottom; }
    void set_MarginBottom(int v);
    ///@}
    /// The needle's width in control pixels. Default 1; up to 16 777 215, a negative width is stored as 1.
    ///@{
    int get_PointerWidth() const { return FPointerWidth; }
    void set_PointerWidth(int v);
    ///@}
    /// The hub's radius in control pixels. Default 4; up to 16 777 215 either way.
    ///@{
    int get_HubRadius() const { return FHubRadius; }
    void set_HubRadius(int v);
    ///@}
    /// Significant digits of the tick numbers. Default 4; any value is taken (2 to 18 are used).
    ///@{
    int get_Precision() const { return FPrecision; }
    void set_Precision(int v);
    ///@}
    /// Divisions of the main ticks on a linear scale without TickValues. Default 10; not 0, refused when it
    /// or its product with NumSubTicks exceeds 10 000.
    ///@{
    int get_NumMainTicks() const { return FNumMainTicks; }
    void set_NumMainTicks(int v);
    ///@}
    /// Divisions of the sub ticks between two main ticks. Default 5; not 0, refused when it or its product
    /// with NumMainTicks exceeds 10 000.
    ///@{
    int get_NumSubTicks() const { return FNumSubTicks; }
    void set_NumSubTicks(int v);
    ///@}
    /// The main ticks' length in control pixels. Default 15; up to 16 777 215 either way.
    ///@{
    int get_LengthMainTicks() const { return FLengthMainTicks; }
    void set_LengthMainTicks(int v);
    ///@}
    /// The sub ticks' length in control pixels. Default 8; up to 16 777 215 either way.
    ///@{
    int get_LengthSubTicks() const { return FLengthSubTicks; }
    void set_LengthSubTicks(int v);
    ///@}
    /// The band arcs' thickness in control pixels. Default 4; up to 16 777 215 either way.
    ///@{
    int get_BandThickness() const { return FBandThickness; }
    void set_BandThickness(int v);
    ///@}
    /// The font of the tick numbers (Tahoma 8 pt at first); assign to it to change it.
    TFont* get_TicksFont() const { return FTicksFont.get(); }
    /// The decimal and thousand separators of the tick numbers and of the
    /// value text (the readout's; the hint takes them with the next value).
    /// Until one is set, those of vcl::FormatSettings() as it is when drawn.
    ///@{
    vcl::TFormatSettings get_NumberFormat() const;
    void set_NumberFormat(const vcl::TFormatSettings& v);
    ///@}
    /// A background picture drawn in place of the body (empty at first); set_BackgroundBmp copies it
    /// (ManualTune matches the dial to it).
    ///@{
    TBitmap* get_BackgroundBmp() const { return FBackgroundBmp.get(); }
    void set_BackgroundBmp(TBitmap* v);
    ///@}
    /// The outer bevel. Default bvNone.
    ///@{
    TBevelCut get_BevelOuter() const { return FBevelOuter; }
    void set_BevelOuter(TBevelCut v);
    ///@}
    /// The inner bevel around the face. Default bvLowered.
    ///@{
    TBevelCut get_BevelInner() const { return FBevelInner; }
    void set_BevelInner(TBevelCut v);
    ///@}
    /// The colour of the frame around the dial. Default the control's Color (clBtnFace).
    ///@{
    TColor get_BodyColor() const { return FBodyColor; }
    void set_BodyColor(TColor v);
    ///@}
    /// The colour of the flat frame of a bvSpace bevel. Default silver 0xC0C0C0.
    ///@{
    TColor get_BorderColor() const { return FBorderColor; }
    void set_BorderColor(TColor v);
    ///@}
    /// The colour of the dial's face. Default cl3DLight.
    ///@{
    TColor get_DisplayColor() const { return FDisplayColor; }
    void set_DisplayColor(TColor v);
    ///@}
    /// The colour of the ticks, numbers and arc. Default black.
    ///@{
    TColor get_TicksColor() const { return FTicksColor; }
    void set_TicksColor(TColor v);
    ///@}
    /// The needle's colour. Default black.
    ///@{
    TColor get_PointerColor() const { return FPointerColor; }
    void set_PointerColor(TColor v);
    ///@}
    /// The hub's colour. Default silver 0xC0C0C0.
    ///@{
    TColor get_HubColor() const { return FHubColor; }
    void set_HubColor(TColor v);
    ///@}
    /// The low band's colour. Default green 0x13AF13 (TColor is BGR).
    ///@{
    TColor get_LowBandColor() const { return FLowBandColor; }
    void set_LowBandColor(TColor v);
    ///@}
    /// The mid band's colour. Default yellow 0x07F7F7.
    ///@{
    TColor get_MidBandColor() const { return FMidBandColor; }
    void set_MidBandColor(TColor v);
    ///@}
    /// The high band's colour. Default red 0x0F0FEF.
    ///@{
    TColor get_HighBandColor() const { return FHighBandColor; }
    void set_HighBandColor(TColor v);
    ///@}
    /// Fired when CurrentBand changes (none at first).
    ///@{
    TNotifyEvent get_OnChangingBand() const { return FOnChangingBand; }
    void set_OnChangingBand(TNotifyEvent v) { FOnChangingBand = std::move(v); }
    ///@}
    /// Fired for each value outside the scale (none at first).
    ///@{
    TNotifyEvent get_OnExceeding() const { return FOnExceeding; }
    void set_OnExceeding(TNotifyEvent v) { FOnExceeding = std::move(v); }
    ///@}

    // ---- The scale -------------------------------------------------------
    /// ScaleType (default stLinear). stLogarithmic is refused while
    /// FullScaleMin is not above zero; on a logarithmic scale FullScaleMin
    /// refuses values at or below zero. There a value at or below zero holds
    /// the needle at the minimum's end stop, as values below the scale do
    /// (and fires OnExceeding as they do); its angle is that end stop's.
    /// Default ticks on a logarithmic scale: a main tick at every power of
    /// ten within the scale, sub ticks at 2 .. 9 times it (over more than 50
    /// decades a main tick every so many decades, so that at most 50 are
    /// drawn, and sub ticks at the decades between); NumMainTicks and
    /// NumSubTicks do not apply to them.
    ///@{
    TScaleType get_ScaleType() const { return FScaleType; }
    void set_ScaleType(TScaleType v);
    ///@}
    /// Reversed (default false): the minimum at the far end of the arc
    /// (AngleMin + AngleRange) and values rising counter-clockwise. The
    /// needle, bands, markers, ticks and the clicked value follow.
    ///@{
    bool get_Reversed() const { return FReversed; }
    void set_Reversed(bool v);
    ///@}
    /// TickValues (default empty): the values of the main ticks. The list is
    /// kept sorted ascending and without duplicates (the setter sorts it);
    /// more than 200 values, or a value that is not finite, is refused
    /// whole. Values outside the scale are kept but not drawn. Between two
    /// neighbouring main ticks NumSubTicks - 1 sub ticks divide the angle
    /// evenly (none for a negative NumSubTicks, and none at all where they
    /// would exceed 10 000), and a sub tick lies under every main tick. An
    /// empty list gives the default ticks: NumMainTicks equal divisions of
    /// the arc (linear) or the decades (logarithmic).
    ///@{
    std::vector<double> get_TickValues() const { return FTickValues; }
    void set_TickValues(std::vector<double> v);
    ///@}
    /// Bands (default empty): a list of up to 64 bands drawn in its order, a
    /// later band over an earlier one, in place of the three bands. An empty
    /// list is no list: the three bands are drawn again (ClearBands does the
    /// same). Refused whole: more than 64 bands, or a band whose From is
    /// above its To or either is not a number. Bands are kept as set and
    /// clipped to the scale when drawn and when classifying; the band
    /// options (opShowMinBand, opShowMidBand, opShowHighBand) belong to the
    /// three bands and do not hide list bands. CurrentBand and
    /// OnChangingBand keep the three-band classification by LowBand and
    /// HighBand also while a list is set.
    ///@{
    std::vector<TGaugeBand> get_Bands() const { return FBands; }
    void set_Bands(std::vector<TGaugeBand> v);
    void ClearBands() { set_Bands({}); }
    ///@}
    /// The index in Bands of the band the value lies in (clipped to the
    /// scale, ends included; where bands overlap the later one), -1 for none
    /// and whenever no list is set. Evaluated afresh after every change of
    /// the value (after OnChangingBand, before OnExceeding), of the scale
    /// limits and of the bands; OnChangingBandIndex fires when it changes.
    /// While the value is invalid (NaN) it stays.
    int get_CurrentBandIndex() const { return FCurrentBandIndex; }
    /// The name of that band, empty for none.
    std::string get_CurrentBandName() const;
    /// Fired when CurrentBandIndex changes (none at first).
    ///@{
    TNotifyEvent get_OnChangingBandIndex() const { return FOnChangingBandIndex; }
    void set_OnChangingBandIndex(TNotifyEvent v) { FOnChangingBandIndex = std::move(v); }
    ///@}

    // ---- Label texts and their fit ---------------------------------------
    /// TickLabelFormat (default empty, the number alone): the tick labels'
    /// text, "%1" standing for the number ("%1 °C"); "%%" writes a "%", a
    /// format without "%1" shows its own text only. UTF-8.
    ///@{
    std::string get_TickLabelFormat() const { return FTickLabelFormat; }
    void set_TickLabelFormat(const std::string& v);
    ///@}
    /// TickLabelNotation (default tnPlain, the general format with Precision
    /// digits): tnSI writes SI prefixes ("1k", "2.5M", "10µ"), tnScientific
    /// powers of ten ("1e-3"; "10⁻³" on a logarithmic scale). Precision
    /// applies to the mantissa. Other values are refused.
    ///@{
    TTickLabelNotation get_TickLabelNotation() const { return FTickLabelNotation; }
    void set_TickLabelNotation(TTickLabelNotation v);
    ///@}
    /// OnTickLabel (default none): gives each tick label's text from its
    /// value, in place of the format and the notation; an empty text leaves
    /// that label out. Called while the body is drawn, and so while laying out
    /// and painting: a handler that throws gets that label the format's text
    /// (the exception goes no further). Every assignment draws the labels
    /// again, but that of none while none is set.
    ///@{
    TLabelTextEvent get_OnTickLabel() const { return FOnTickLabel; }
    void set_OnTickLabel(TLabelTextEvent v);
    ///@}
    /// ValueTextFormat (default empty, the number alone): the value text's
    /// format (see TickLabelFormat). The value text is the hint's text (the
    /// value's, "NaN" while it is invalid) and the readout's (see ValueText).
    ///@{
    std::string get_ValueTextFormat() const { return FValueTextFormat; }
    void set_ValueTextFormat(const std::string& v);
    ///@}
    /// ValueTextNotation (default tnPlain, the general format with 15
    /// digits as always): how the value text writes its number, as
    /// TickLabelNotation does the tick labels' (tnSI "1.5k", tnScientific
    /// "1.5e3", on a logarithmic scale "1.5×10³"), with 15 significant digits
    /// (trailing zeros dropped) and NumberFormat's decimal separator. Other
    /// values are refused.
    ///@{
    TTickLabelNotation get_ValueTextNotation() const { return FValueTextNotation; }
    void set_ValueTextNotation(TTickLabelNotation v);
    ///@}
    /// OnValueText (default none): gives the value text from the value (NaN
    /// while it is invalid), in place of ValueTextFormat and
    /// ValueTextNotation. A handler that throws gets the format's text (the
    /// exception goes no further). Assigning one makes the hint and the
    /// readout anew, but that of none while none is set.
    ///@{
    TLabelTextEvent get_OnValueText() const { return FOnValueText; }
    void set_OnValueText(TLabelTextEvent v);
    ///@}
    /// The value text of `value`: OnValueText's text when one is set,
    /// otherwise the number in ValueTextNotation (tnPlain: the general
    /// format with 15 digits and NumberFormat's decimal separator, "NaN"
    /// for a NaN) through ValueTextFormat.
    std::string ValueText(double value) const;
    /// AvoidLabelCollisions (default false): the tick labels drawn so that no
    /// two of them meet, nor any the caption, leaving a control pixel between
    /// them: where they would, every 2nd, 5th, 10th ... label is drawn (whole
    /// decades on a logarithmic scale), the scale's ends where they fit, and
    /// the ticks font is made smaller, down to 7 control pixels; the densest
    /// step wins, with the largest font that fits it (gauge/src/label_fit.h).
    /// A caption that changes the fit draws the body again. Off, the labels
    /// are all drawn unless they lie on one another beyond reading (some
    /// label meeting each of the 16 after it): then they are thinned all the
    /// same, at the font as set.
    ///@{
    bool get_AvoidLabelCollisions() const { return FAvoidLabelCollisions; }
    void set_AvoidLabelCollisions(bool v);
    ///@}
    /// FontsFollowSize (default false): the ticks font and the caption's font
    /// scaled with the dial's radius, as set at a radius of 100 control
    /// pixels, at least 7 control pixels (or as set, when that is smaller) and
    /// at most four times as set; while the ticks font is grown beyond its
    /// size each tick label lies so far inside its main tick that its whole
    /// box keeps clear of the tick's end (the font grows, the ticks do not).
    ///@{
    bool get_FontsFollowSize() const { return FFontsFollowSize; }
    void set_FontsFollowSize(bool v);
    ///@}
    /// KeepInside (default false): the dial's centre and radius chosen so
    /// that all the dial draws lies inside the room within the margins and
    /// the padding, as large as that allows, for every arc: the band ring
    /// and the needle's reach over the arc and its exceed angles, the min/max
    /// markers, the tick labels (all of them, before any thinning, in the
    /// font as drawn at that radius), the hub, the caption and the readout
    /// (its number as wide as the text of the wider limit). Off, the dial
    /// circle alone is fitted to the arc (a quarter arc's centre in a corner
    /// of the room, a half arc's on the middle of an edge), as always. With
    /// it on, a change of what the dial shows that can change that room (the
    /// caption, the labels, the fonts, the readout's settings) lays the dial
    /// out again.
    ///@{
    bool get_KeepInside() const { return FKeepInside; }
    void set_KeepInside(bool v);
    ///@}
    /// The pixels that the caption's text can cover as drawn last (its text
    /// box with the glyphs' overhang), in control pixels, rounded outwards;
    /// empty while no caption is drawn or a background picture is set.
    TRect CaptionBox() const;

    // ---- Where things are ------------------------------------------------
    /// The angle in degrees (0 left, rising clockwise over the top) that the
    /// scale gives `value`, before the end stops hold the needle: values
    /// beyond the scale lie beyond its ends (on a logarithmic scale values at
    /// or below zero give the minimum's end stop). Not finite for a value
    /// whose angle overflows.
    double AngleForValue(double value) const;
    /// The value that the scale shows at `degrees` (the inverse of
    /// AngleForValue; angles beyond the ends give values beyond the scale).
    double ValueForAngle(double degrees) const;
    /// The point at `value`'s angle and `radiusShare` times the dial radius
    /// from the dial centre, in control pixels (rounded to the nearest).
    TPoint PointForValue(double value, double radiusShare) const;
    /// The tick labels as the body was drawn last, in the order drawn: empty
    /// while the numbers are not shown or a background picture is set.
    /// Labels left out (by AvoidLabelCollisions, or an empty text of
    /// OnTickLabel) are not among them. A label's value, as OnTickLabel gets
    /// it too, is its tick's: a chosen tick value as given, a decade, or on
    /// the even divisions Min + i (Max - Min) / NumMainTicks with both ends
    /// exactly the limits.
    std::vector<TTickLabel> TickLabels() const;

    // ---- Needles ----------------------------------------------------------
    /// PointerShape (default nsLine): the main needle's shape.
    ///@{
    TNeedleShape get_PointerShape() const { return FPointerShape; }
    void set_PointerShape(TNeedleShape v);
    /// PointerVisible (default true): the main needle drawn. Off, the value
    /// shows by the value arc, the readout and the markers alone; the
    /// needle keeps moving (its angle, its events and its segment stay).
    ///@{
    bool get_PointerVisible() const { return FPointerVisible; }
    void set_PointerVisible(bool v);
    ///@}
    ///@}
    /// Up to MaxNeedles further needles, drawn under the main needle in the
    /// order of their indexes. AddNeedle returns the new needle's index, or
    /// -1 when the list is full or the needle is refused (a width beyond the
    /// length limit, a length outside 0 < Length <= 1 or not finite, an
    /// unknown shape); set_Needle refuses the same and bad indexes. A needle
    /// whose value changes swings there with EnableDynamic on, else jumps.
    static constexpr int MaxNeedles = 16;
    /// How many further needles there are.
    int get_NeedleCount() const { return static_cast<int>(FNeedles.size()); }
    /// The needle at `index`; a default TNeedle for a bad index.
    TNeedle get_Needle(int index) const;
    /// Adds a needle (its index, or -1), replaces the one at `index`, sets its
    /// value, removes it (the later ones move down), removes them all; bad
    /// indexes and refused needles change nothing.
    ///@{
    int AddNeedle(const TNeedle& needle);
    void set_Needle(int index, const TNeedle& needle);
    void set_NeedleValue(int index, double value);
    void RemoveNeedle(int index);
    void ClearNeedles();
    ///@}
    /// NeedleSettled: no needle is moving (the dynamics timer is off).
    /// OnSettled is called once each time the needles come to rest after a
    /// motion: when the last of them settles, or when EnableDynamic is
    /// switched off while one moves.
    bool get_NeedleSettled() const;
    /// Called once each time the needles come to rest (none at first).
    ///@{
    TNotifyEvent get_OnSettled() const { return FOnSettled; }
    void set_OnSettled(TNotifyEvent v) { FOnSettled = std::move(v); }
    ///@}
    /// The spring of the needles, checked: SpringStiffness (kT, 1/s^2) and
    /// SpringDamping (kF, 1/s) refuse values that are not finite or not
    /// positive, and pairs that the fixed step of Dt cannot bring to rest
    /// (see SpringSettles). kT and kF store any value unchecked.
    ///@{
    double get_SpringStiffness() const { return FModel.kT; }
    void set_SpringStiffness(double v);
    double get_SpringDamping() const { return FModel.kF; }
    void set_SpringDamping(double v);
    ///@}
    /// Whether the spring step (semi-implicit Euler, step dt) brings a needle
    /// to rest from any start: stiffness > 0, damping > 0, damping * dt < 2
    /// and stiffness * dt^2 + 2 * damping * dt < 4 (both eigenvalues of the
    /// step inside the unit circle).
    static bool SpringSettles(double stiffness, double damping, double dt);

    // ---- The value's arc ----------------------------------------------------
    /// ValueArc (default false): a ring arc just inside the dial circle from
    /// ValueArcOrigin to the needle, following it as it moves (hidden with
    /// the needle while the value is invalid).
    ///@{
    bool get_ValueArc() const { return FValueArc; }
    void set_ValueArc(bool v);
    ///@}
    /// ValueArcOrigin: NaN (the default) for the scale's minimum, or a value
    /// within the scale (0 for a bipolar meter); values outside it and
    /// infinities are refused, and an origin that a later scale leaves out
    /// is held at the scale's end.
    ///@{
    double get_ValueArcOrigin() const { return FValueArcOrigin; }
    void set_ValueArcOrigin(double v);
    ///@}
    /// ValueArcColor: clNone (the default) for the colour of the band the
    /// value lies in (the pointer's colour outside every band of a band
    /// list), or a colour of its own.
    ///@{
    TColor get_ValueArcColor() const { return FValueArcColor; }
    void set_ValueArcColor(TColor v);
    ///@}
    /// ValueArcWidth: control pixels, default 6; refused below 1 or beyond
    /// the length limit.
    ///@{
    int get_ValueArcWidth() const { return FValueArcWidth; }
    void set_ValueArcWidth(int v);
    ///@}

    // ---- Over range ---------------------------------------------------------
    /// OverRange: +1 while the value lies above the scale, -1 below it, 0
    /// within it and while the value is invalid.
    int get_OverRange() const;
    /// ShowOverRange (default false): a tell-tale, a small triangle in
    /// OverRangeColor (default clRed), at the end of the arc beyond which
    /// the value lies, while it does.
    ///@{
    bool get_ShowOverRange() const { return FShowOverRange; }
    void set_ShowOverRange(bool v);
    TColor get_OverRangeColor() const { return FOverRangeColor; }
    void set_OverRangeColor(TColor v);
    ///@}

    // ---- Stale values ---------------------------------------------------------
    /// StaleAfterMs (default 0, off): milliseconds without a new value after
    /// which the value is stale: the main needle is drawn in StaleColor and
    /// the value text (the hint) is an em dash. The next value ends it, the
    /// same value again too (a steady sensor is not stale); a NaN does not.
    /// Negative values are refused. One single-shot timer waits for the
    /// deadline; none runs while the value is stale or the setting off.
    ///@{
    int get_StaleAfterMs() const { return FStaleAfterMs; }
    void set_StaleAfterMs(int v);
    ///@}
    /// Stale: whether the value is stale now; OnStaleChanged is called on
    /// each change.
    ///@{
    bool get_Stale() const { return FStale; }
    TNotifyEvent get_OnStaleChanged() const { return FOnStaleChanged; }
    void set_OnStaleChanged(TNotifyEvent v) { FOnStaleChanged = std::move(v); }
    ///@}
    /// StaleColor (default clGray): the main needle's colour while stale.
    ///@{
    TColor get_StaleColor() const { return FStaleColor; }
    void set_StaleColor(TColor v);
    ///@}
    /// The clock the stale deadline is measured by, in milliseconds (a
    /// steady clock by default; an empty function restores it). For tests
    /// and for programs with a clock of their own; set it before
    /// StaleAfterMs (the last value's time is kept as it was read).
    void set_Clock(std::function<std::int64_t()> clock);
    /// The stale timer's handler: marks the value stale once its deadline
    /// has passed by the clock, or waits again for the time left.
    void StaleCheck(TObject* Sender);

    // ---- Peak hold -------------------------------------------------------------
    /// PeakHoldMs (default 0: the largest and smallest values hold until
    /// Reset, as always): milliseconds for which MaxValue and MinValue, and
    /// their markers, hold a peak (from the moment the value leaves it)
    /// before they fall back towards the current value at PeakDecay scale
    /// units per second (default 10; refused when not finite or not
    /// positive), until they meet it. Measured by the
    /// stale deadline's clock (set_Clock). A timer runs only while a marker
    /// holds or moves: single-shot until a hold ends, every 30 ms while it
    /// falls back. Negative hold times are refused.
    ///@{
    int get_PeakHoldMs() const { return FPeakHoldMs; }
    void set_PeakHoldMs(int v);
    double get_PeakDecay() const { return FPeakDecay; }
    void set_PeakDecay(double v);
    ///@}
    /// The peak timer's handler: moves the markers as the clock says.
    void PeakCheck(TObject* Sender);
    /// OnExtremesChanged is called when MaxValue or MinValue change by
    /// themselves, after each step of a peak falling back (see PeakHoldMs).
    /// Changes made by a call (a new value beyond them, Reset, Assign) are
    /// the caller's to know, as for every other property.
    ///@{
    TNotifyEvent get_OnExtremesChanged() const { return FOnExtremesChanged; }
    void set_OnExtremesChanged(TNotifyEvent v) { FOnExtremesChanged = std::move(v); }
    ///@}

    // ---- The setpoint ------------------------------------------------------
    /// Setpoint: a value marked by a small triangle just outside the dial
    /// circle, pointing at the arc. NaN (the default) for none; an infinity
    /// is refused and a number is held within SetpointMinimum ..
    /// SetpointMaximum. Drawn while it lies within the scale, also while the
    /// value is invalid. Every change fires OnSetpointChanged.
    ///@{
    double get_Setpoint() const { return FSetpoint; }
    void set_Setpoint(double v);
    ///@}
    /// SetpointColor: the marker's colour. Default orange 0x0000A0FF (TColor is BGR).
    ///@{
    TColor get_SetpointColor() const { return FSetpointColor; }
    void set_SetpointColor(TColor v);
    ///@}
    /// Interactive (default false): the user may move the setpoint (while
    /// one is set) with the mouse and the keys. A left press on the arc (the
    /// ring from the main ticks' inner ends to the marker's outer edge,
    /// within the arc's angles) moves the setpoint to the value there, a
    /// drag that began so moves it along, and the release ends the edit; the
    /// Qt face maps the arrow keys, Page Up/Down, Home and End and the wheel
    /// to StepSetpoint, SetpointToMinimum and SetpointToMaximum. Switched
    /// off, a drag in progress ends (OnSetpointEditingFinished). The press
    /// itself is reported as before (ClickedAngle, OnMouseDown).
    ///@{
    bool get_Interactive() const { return FInteractive; }
    void set_Interactive(bool v);
    ///@}
    /// SetpointStep (default 1): what one step adds on a linear scale; on a
    /// logarithmic scale the factor one step multiplies by (a step not above
    /// 1 there moves a tenth of a decade, a factor of 10^0.1). Refused: NaN,
    /// infinities, values at or below 0, and on a logarithmic scale values at
    /// or below 1.
    ///@{
    double get_SetpointStep() const { return FSetpointStep; }
    void set_SetpointStep(double v);
    ///@}
    /// The steps of a page (Page Up and Page Down).
    static constexpr int SetpointPageSteps = 10;
    /// How far the setpoint's marker reaches beyond the band ring's outer
    /// edge, in control pixels (a gap of one and the marker's length).
    static constexpr int SetpointMarkerReach = 9;
    /// SetpointMinimum and SetpointMaximum: the limits the setpoint is held
    /// within, NaN (the default) for the scale's own end. Refused:
    /// infinities, and a limit beyond the other one's value as set. A change
    /// holds the setpoint within the new limits (OnSetpointChanged when it
    /// moves).
    ///@{
    double get_SetpointMinimum() const { return FSetpointMinimum; }
    void set_SetpointMinimum(double v);
    double get_SetpointMaximum() const { return FSetpointMaximum; }
    void set_SetpointMaximum(double v);
    ///@}
    /// The limits in effect: SetpointMinimum and SetpointMaximum, or the
    /// scale's ends where they are NaN.
    ///@{
    double SetpointLow() const;
    double SetpointHigh() const;
    ///@}
    /// User edits, refused while Interactive is off or no setpoint is set:
    /// `steps` steps up (negative: down), held within the limits; the
    /// setpoint to its lower or upper limit; the setpoint to `value` (the
    /// accessible value interface's setting, held within the limits). Each
    /// change fires OnSetpointChanged, then OnSetpointEdited.
    ///@{
    void StepSetpoint(int steps);
    void SetpointToMinimum();
    void SetpointToMaximum();
    void EditSetpoint(double value);
    ///@}
    /// Ends an edit by keys or the wheel (the key's release): fires
    /// OnSetpointEditingFinished once when the user changed the setpoint
    /// since the last end, else nothing.
    void FinishSetpointEdit();
    /// Whether a drag of the setpoint is in progress.
    bool get_SetpointDragging() const { return FSetpointDragging; }
    /// OnSetpointChanged: fired for every change of the setpoint, the
    /// program's and the user's (none at first).
    ///@{
    TNotifyEvent get_OnSetpointChanged() const { return FOnSetpointChanged; }
    void set_OnSetpointChanged(TNotifyEvent v) { FOnSetpointChanged = std::move(v); }
    ///@}
    /// OnSetpointEdited: fired after OnSetpointChanged for the changes the
    /// user made (none at first).
    ///@{
    TNotifyEvent get_OnSetpointEdited() const { return FOnSetpointEdited; }
    void set_OnSetpointEdited(TNotifyEvent v) { FOnSetpointEdited = std::move(v); }
    ///@}
    /// OnSetpointEditingFinished: fired when the user's edit ends, at the
    /// release of a drag or by FinishSetpointEdit (none at first).
    ///@{
    TNotifyEvent get_OnSetpointEditingFinished() const { return FOnSetpointEditingFinished; }
    void set_OnSetpointEditingFinished(TNotifyEvent v) { FOnSetpointEditingFinished = std::move(v); }
    ///@}

    // ---- The readout ---------------------------------------------------------
    /// ReadoutVisible (default false): the value as text inside the dial
    /// (ReadoutText), drawn over the needles in the control's Font (its
    /// size following the dial's with FontsFollowSize, as the caption's);
    /// a change of Font alone shows with the next value, as the caption's.
    /// Nothing is drawn while the value is invalid.
    ///@{
    bool get_ReadoutVisible() const { return FReadoutVisible; }
    void set_ReadoutVisible(bool v);
    ///@}
    /// ReadoutPlace (default rpUnderHub): centred under the hub (its top a
    /// little below the hub's edge) or centred on the dial's centre. Other
    /// values are refused.
    ///@{
    TReadoutPlace get_ReadoutPlace() const { return FReadoutPlace; }
    void set_ReadoutPlace(TReadoutPlace v);
    ///@}
    /// ReadoutUnits (default empty): UTF-8 text appended to the readout's
    /// number after a space ("42 kPa"); any text.
    ///@{
    std::string get_ReadoutUnits() const { return FReadoutUnits; }
    void set_ReadoutUnits(const std::string& v);
    ///@}
    /// ReadoutSize (default 1): the readout's number drawn this many times
    /// the height of the Font (after FontsFollowSize), a big number as on a
    /// dashboard; above 1 the units, when set, go on a line of their own
    /// under the number in the Font's own height. From 1 to 8; other
    /// values (and NaN) are refused.
    ///@{
    double get_ReadoutSize() const { return FReadoutSize; }
    void set_ReadoutSize(double v);
    ///@}
    /// The readout's text: ValueText of the value, then a space and
    /// ReadoutUnits when they are set; empty while the value is invalid.
    std::string ReadoutText() const;

    // ---- Layout operations ----------------------------------------------
    /// The room (control pixels, from the origin: Right the width, Bottom
    /// the height) whose fit gives the dial `radius` control pixels at the
    /// current arc, margins and padding: the inverse of the layout's fit.
    TRect SizeForRadius(double radius) const;
    /// The smallest dial radius (control pixels) at which the ticks, the
    /// tick labels and the hub fit inside the dial with the labels clear of
    /// the hub; with `labelsApart` also no two of the labels (all of them,
    /// unthinned) meet. The labels are measured in the ticks font as set or,
    /// with FontsFollowSize, as it is drawn at the radius found (a radius at
    /// which the grown font fits; where a larger font needs more room than
    /// the radius gains, the radius at which the font reaches its largest).
    /// Without a background picture.
    int NeededRadius(bool labelsApart) const;
    /// Sets the span (degrees, with AngleRange's rules) and centres the arc on
    /// 12 o'clock with an exceed of 5 % of the span.
    void SetCenteredLayout(const int span);
    /// Arc from 9 o'clock clockwise, at most a quarter turn; centre bottom right.
    void SetRightLayout();
    /// Arc from 12 o'clock clockwise, at most a quarter turn; centre bottom left.
    void SetLeftLayout();
    /// Matches the dial to a background picture (control pixels of the picture).
    void ManualTune(const TPoint& center, const int radius, const int hubRadius, const TPoint& startPoint,
                    const TPoint& endPoint, const TPoint& exceedPoint);

    // ---- Class-level helpers --------------------------------------------
    /// Nearest integer, halves away from zero, limited to +-2147483647; NaN gives 0.
    static int round(double a);
    /// The first argument when it is smaller than the second, otherwise the second.
    template <class T>
    static T min(T a, T b) {
        return a < b ? a : b;
    }
    /// Whether the points differ in x or y.
    static bool AreDifferent(const TPoint& a, const TPoint& b);
    /// 1: [0, pi/2), 2: [pi/2, pi), 3: [pi, 3pi/2), 4: everything else, of the
    /// angle's remainder by 2 pi (the sign kept).
    static int GetAngleQuadrant(double angle);
    /// Holds *x within lo .. hi: below lo becomes lo, else above hi becomes hi.
    static void limit_value(double* x, const double lo, const double hi);
    /// The 3 x 3 box filter: every destination pixel is the per-channel integer
    /// mean of the source block (3x .. 3x+2, 3y .. 3y+2). Both bitmaps pf24bit,
    /// the source exactly three times the destination.
    static void ResizeBitmap(TBitmap* source, TBitmap* destination);

    // ---- Polar conversions about FCenter (bitmap pixels) -----------------
    /// The point at `radius` and `angle` (radians) from the dial centre, and
    /// the segment from radius1 to radius2 on that ray (its two ends as a
    /// rectangle's corners); in bitmap pixels.
    ///@{
    void PolarToCartesian(double radius, double angle, TPoint* p) const;
    void PolarToCartesian(double radius1, double radius2, double angle, TRect* segment) const;
    ///@}
    /// The angle (radians) of the bitmap pixel (x, y) about the dial centre.
    void CartesianToPolar(int x, int y, double* angle) const;

    /// The dynamics timer's handler: one spring step, clamp (a needle held at
    /// an end stop loses its speed), recompose.
    void DynamicModel(TObject* Sender);

    /// Whether a background picture is set (ExtBackground) or not
    /// (NoExtBackground).
    ///@{
    bool ExtBackground() const;
    bool NoExtBackground() const;
    ///@}

protected:
    // ---- Refresh levels, cheapest first ----------------------------------
    /// Every setter ends with the cheapest level that shows its change:
    /// RedrawPointer for the needle alone, Redraw for a new look of the body
    /// (it ends with RedrawPointer), UpdateDimensions and then Redraw for a new
    /// layout. They are virtual as the gauge's extension point: a subclass
    /// that overrides one and calls the inherited member observes every
    /// refresh of that level and can extend it, as a slider's change hook
    /// lets its user follow each change (keeping a dependent display up to
    /// date, drawing its own marks onto the control after the gauge's picture
    /// is painted).
    virtual void RedrawPointer();     ///< recompose the needle over the body, then Paint
    virtual void Redraw();            ///< draw the body again, then RedrawPointer
    virtual void UpdateDimensions();  ///< recompute the layout from the settings
    void Paint() override;            ///< copy the finished picture onto the canvas
    /// \cond INTERNAL
    // Left out of the API reference from here to the end of the protected
    // members: the overrides, the drawing steps and the state a subclass and
    // the tests reach (documented here).
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    /// The screen's device pixel ratio changed: lays out, resizes the bitmaps
    /// and draws everything again at the new resolution.
    void DevicePixelRatioChanged() override;

    void DrawBody(TCanvas* canvas);
    void DrawPointer(TCanvas* canvas);
    void CMFontChanged(TMessage& Message);

    // ---- Incremental rendering -------------------------------------------
    /// Redraw and RedrawPointer redraw, copy, filter and paint only what
    /// changed since the last time (the caption's box for a new caption, the
    /// places the needle and the markers left and entered for a new value),
    /// with exactly the pixels and state that the whole-frame steps give.
    /// Whatever they cannot account for (the first picture, new or resized
    /// bitmaps, drawing by others on any of the bitmaps or on the control's
    /// canvas, any other change of look) takes the whole-frame steps. True
    /// here makes every refresh take them.
    bool FFullRefresh = false;
    /// How many body redraws and compositions took the incremental way (for
    /// tests and measurements).
    unsigned FIncrementalBodyRedraws = 0;
    unsigned FIncrementalCompositions = 0;
    /// Bytes of the compose bitmap that incremental compositions restored
    /// from the body (and so drew over, and filtered while anti-aliased),
    /// and while anti-aliased of the finished picture restored under the
    /// readout's texts.
    std::uint64_t TouchedBytes() const;

    // ---- State (see the class comment for units) -------------------------
    TPointerModel FModel;
    int FBmpWidth = 0, FBmpHeight = 0;
    TRect FScaledMargins;
    int FScaledPadding = 0;
    double FRadius = 0.0;
    double FHubRadiusPx = 0.0;
    int FBandPx = 0, FSubTickPx = 0, FMainTickPx = 0;
    TRect FContentRect;
    TRect FInnerRect;
    TRect FDialRect;
    TPoint FCenter;
    TPoint FMidPoint;
    TPoint FEndPoint, FStartPoint;
    TPoint FHighBandPoint, FLowBandPoint;
    bool FLockResize = false;
    /// The drawing bitmaps. The renderer owns them and alone replaces them;
    /// these name them for the gauge's code and for subclasses.
    TBitmap* FBodyBmp = nullptr;
    TBitmap* FComposeBmp = nullptr;
    TBitmap* FOutputBmp = nullptr;  ///< only while anti-aliased
    TRect FPointerSegment;
    TRect FMarkerSegment;
    TTimer* FDynTimer = nullptr;
    int FTickCount = 0;
    TPoint FExtCenter;
    int FExtRadius = 0;
    std::string FCaption;
    bool FValidValue = true;
    double FValue = 0.0, FMaxValue = 0.0, FMinValue = 0.0;
    double FFullScaleMax = 100.0, FFullScaleMin = 0.0;
    double FLowBand = 30.0, FHighBand = 80.0;
    TBand FCurrentBand = bnLow;
    double FClickedAngle = 0.0;
    TOptions FOptions;
    int FScale = 1;
    /// How many times larger than FScale alone the drawing bitmaps are for the
    /// screen's device pixel ratio (1 at a ratio of 1): the ratio rounded up,
    /// or while anti-aliased half of it rounded up (see DeviceScale).
    int FDeviceScale = 1;
    /// The dial centre of the layout at FScale alone (FCenter while
    /// FDeviceScale is 1). Presses are measured about it, so that the same
    /// control pixel gives the same angle at every device pixel ratio.
    TPoint FClickCenter;
    bool FEnableDynamic = false;
    double FAngleMinRad = 0.0, FAngleRangeRad = 0.0, FAngleExceedRad = 0.0;
    int FHubRadius = 0, FPadding = 0, FMarginLeft = 0, FMarginTop = 0, FMarginRight = 0, FMarginBottom = 0,
        FPointerWidth = 0, FPrecision = 0, FNumMainTicks = 0, FNumSubTicks = 0, FLengthMainTicks = 0,
        FLengthSubTicks = 0, FBandThickness = 0;
    TBevelCut FBevelOuter = vcl::bvNone, FBevelInner = vcl::bvLowered;
    std::unique_ptr<TFont> FTicksFont;
    std::unique_ptr<TBitmap> FBackgroundBmp;
    TColor FBodyColor = 0, FDisplayColor = 0, FTicksColor = 0, FPointerColor = 0, FBorderColor = 0,
           FHubColor = 0, FLowBandColor = 0, FMidBandColor = 0, FHighBandColor = 0;
    TNotifyEvent FOnChangingBand;
    TNotifyEvent FOnExceeding;
    TScaleType FScaleType = stLinear;
    bool FReversed = false;
    std::vector<double> FTickValues;
    std::vector<TGaugeBand> FBands;
    int FCurrentBandIndex = -1;
    TNotifyEvent FOnChangingBandIndex;
    std::string FTickLabelFormat, FValueTextFormat;
    TTickLabelNotation FValueTextNotation = tnPlain;
    TLabelTextEvent FOnValueText;
    TTickLabelNotation FTickLabelNotation = tnPlain;
    TLabelTextEvent FOnTickLabel;
    bool FAvoidLabelCollisions = false, FFontsFollowSize = false, FKeepInside = false;

    /// \endcond
private:
    /// The drawing bitmaps, what the incremental rendering remembers between
    /// refreshes, and the drawing (gauge/src/renderer.h).
    std::unique_ptr<TRenderer> FRenderer;
    /// The scale's drawn data as last made, and what it was made from
    /// (gauge/src/scale.cpp): a caption's redraw takes it again.
    mutable std::unique_ptr<TScaleMemo> FScaleMemo;
    /// The label fit last made (labels.cpp), for redraws that read the same.
    mutable std::unique_ptr<TLabelFitMemo> FLabelFitMemo;
    /// Points FBodyBmp, FComposeBmp and FOutputBmp at the renderer's bitmaps.
    void ViewBitmaps();
    /// FComposeBmp made like FBodyBmp: its pixel format, size, font and
    /// transparency.
    void ComposeLikeBody();
    /// Everything DrawBody reads, taken from the settings as they are now,
    /// for drawing on `canvas`.
    TBodyInputs BodyInputs(TCanvas* canvas) const;
    /// What DrawPointer draws on `canvas`, with its pen and brush as they are now.
    TPointerPlan PointerPlan(TCanvas* canvas) const;
    /// The needle's and markers' segments that drawing `plan` leaves.
    void TakeSegments(const TPointerPlan& plan);
    // ---- The scale model (gauge/src/scale.cpp) ----
    /// The angle (radians) of a value and the value at an angle.
    double AngleOf(double value) const;
    double ValueAt(double angle) const;
    /// The map's gain and offset from the limits, the arc, the type and the
    /// direction (kept when they would not be finite).
    void MakeMap();
    /// The ticks, the band arcs and the label texts of the look in `look`.
    void ScaleLook(TBodyInputs& in) const;
    /// The same made anew into `look`.
    void MakeScaleLook(TLook& look) const;
    /// Whether the limits suit the scale type.
    bool FitsScaleType(TScaleType type, double lo, double hi) const;
    // ---- Labels (gauge/src/labels.cpp) ----
    /// The text of the tick label of `value`; the plain notation writes
    /// `plain` (the value at the tick's angle, for the even divisions).
    std::string TickLabelText(double value, double plain, const TLook& look) const;
    /// The hint and the readout made anew after a change of the value
    /// text's settings (the hint left alone while the value is stale).
    void NoteValueText();
    /// The fonts that follow the dial's radius, then the tick labels fitted,
    /// in the look of `in` (with AvoidLabelCollisions and FontsFollowSize).
    void FitLabels(TBodyInputs& in) const;
    /// A fit's decision put into the look: the labels it leaves out emptied,
    /// its font height given to the ticks font.
    static void ApplyLabelFit(const TLabelFitMemo& fit, TLook& look);
    /// CurrentBandIndex evaluated afresh; OnChangingBandIndex on a change.
    void UpdateBandIndex();
    /// The last listed band that holds the value, each held within the
    /// limits; -1 for none.
    int BandIndexOfValue() const;
    /// Holds the needle's angle within the arc widened by the exceed angle;
    /// true when it lay beyond (a NaN stays and is not beyond).
    bool ClampNeedle();
    /// Steps 5 onwards of UpdateDimensions: sizes, rectangles, centre, radius
    /// and reference points at `scale` bitmap pixels per control pixel.
    void LayOut(int scale);
    /// The centre and radius of LayOut with KeepInside: the largest dial
    /// whose drawing (TDialMeter) fits FInnerRect, centred in it.
    void FitInside(int scale);
    /// The fit itself: the radius, and the centre from the room's top-left
    /// corner, for a room of `w` x `h` control pixels.
    static std::tuple<int, double, double> FitInside(TDialMeter& meter, double w, double h);
    /// The fit last made and what it read (layout.cpp), for layouts that
    /// read the same.
    mutable std::unique_ptr<TDialFitMemo> FDialFitMemo;
    /// LayOut again at the current scales (KeepInside: before a redraw of
    /// the body, whose new content may need another radius).
    void Refit();
    friend class TDialMeter;
    /// FComposeBmp's and FBodyBmp's sizes from the layout, and FOutputBmp's
    /// (while anti-aliased) from the control's size at the device scale.
    void SizeBitmaps();
    /// FDeviceScale for the current device pixel ratio and FScale (or the
    /// given anti-aliasing scale).
    int DeviceScale() const { return DeviceScale(FScale); }
    int DeviceScale(int scale) const;
    /// Whether the anti-aliased bitmaps at the current size and device pixel
    /// ratio stay within their pixel budget.
    bool AntiAliasingFits() const;

    // ---- Needles (gauge/src/needles.cpp) ----
    struct TFurtherNeedle {
        TNeedle settings;
        TPointerModel model;
        bool moving = false;
    };
    TNeedleShape FPointerShape = nsLine;
    bool FPointerVisible = true;
    int FPeakHoldMs = 0;
    double FPeakDecay = 10.0;
    // Each marker's peak: its value and when its hold began.
    double FMaxPeak = 0.0, FMinPeak = 0.0;
    std::int64_t FMaxPeakAt = 0, FMinPeakAt = 0;
    TTimer* FPeakTimer = nullptr;  // made when first needed, owned as a component
    // A value comes (from NoteValue): the peaks it starts.
    void NotePeaks(double v, std::int64_t now);
    // The timer armed for the next change of a marker, or stopped.
    void ArmPeaks(std::int64_t now);
    TNotifyEvent FOnExtremesChanged;
    bool FShowOverRange = false;
    TColor FOverRangeColor = vcl::clRed;
    int FStaleAfterMs = 0;
    bool FStale = false;
    TColor FStaleColor = vcl::clGray;
    TNotifyEvent FOnStaleChanged;
    std::function<std::int64_t()> FClock;
    std::int64_t FLastValueAt = 0;
    TTimer* FStaleTimer = nullptr;  // made when first needed, owned as a component
    // Milliseconds by the clock.
    std::int64_t Now() const;
    // A value came (from set_Value, before anything else; a NaN is none).
    void NoteValue(double v);
    // The stale state set; the event on a change, and the needle redrawn
    // when `redraw`.
    void SetStale(bool stale, bool redraw);
    // The deadline timer waiting `ms` milliseconds.
    void ArmStale(std::int64_t ms);
    // The value arc's colour as set, or that of the band the value lies in
    // by the bands as they are now.
    TColor ValueArcColorNow() const;
    bool FValueArc = false;
    double FValueArcOrigin = std::numeric_limits<double>::quiet_NaN();
    TColor FValueArcColor = vcl::clNone;
    int FValueArcWidth = 6;
    std::vector<TFurtherNeedle> FNeedles;
    TNotifyEvent FOnSettled;
    /// The main needle came to rest at this target while further needles
    /// kept the timer running: it is not stepped until its target changes.
    bool FMainResting = false;
    double FMainRestTarget = 0.0;
    /// Whether a needle setting is one the gauge takes.
    static bool NeedleFits(const TNeedle& needle);
    /// A further needle's angles for its value: placed at once (direct) or
    /// sent on its way (dynamic, the timer started).
    void AimNeedle(TFurtherNeedle& needle);
    /// Re-places the further needles under a new map (from UpdateDimensions).
    void PlaceNeedles();
    /// One spring step of every moving further needle; true while one moves.
    bool StepNeedles();
    /// Holds an angle within the arc widened by the exceed angle; true when
    /// it lay beyond.
    bool ClampAngle(double& angle) const;

    // ---- The setpoint (gauge/src/setpoint.cpp) ----
    double FSetpoint = std::numeric_limits<double>::quiet_NaN();
    TColor FSetpointColor = 0x0000A0FF;
    bool FInteractive = false;
    double FSetpointStep = 1.0;
    double FSetpointMinimum = std::numeric_limits<double>::quiet_NaN();
    double FSetpointMaximum = std::numeric_limits<double>::quiet_NaN();
    TNotifyEvent FOnSetpointChanged, FOnSetpointEdited, FOnSetpointEditingFinished;
    /// A drag that began on the arc is in progress; the user changed the
    /// setpoint since the last end of an edit.
    bool FSetpointDragging = false;
    bool FSetpointEdited = false;
    /// Stores `v` held within the limits and fires the events (OnSetpointEdited
    /// too for the user's changes); true when it changed. Draws nothing.
    bool MoveSetpoint(double v, bool user);
    /// The user's change to `v`, drawn.
    void UserSetpoint(double v);
    /// Whether the user may edit the setpoint now.
    bool SetpointEditable() const;
    /// The setpoint held within the limits again (after a change of them).
    void HoldSetpoint();
    /// Sets `limit` (FSetpointMinimum when `lower`, else FSetpointMaximum)
    /// to `v` unless refused, and holds the setpoint within the limits.
    void SetSetpointLimit(double& limit, double v, bool lower);
    /// Whether the press at (X, Y), control pixels, lies on the arc.
    bool OnArc(int X, int Y) const;
    /// The value at the angle of (X, Y), control pixels, held to the arc's ends.
    double ValueAtPoint(int X, int Y) const;
    /// The plan of PointerPlan with the setpoint's marker and the readout added.
    TPointerPlan Plan(TCanvas* canvas) const;
    void AddSetpointMarker(TPointerPlan& plan) const;
    // ---- The readout (gauge/src/readout.cpp) ----
    bool FReadoutVisible = false;
    TReadoutPlace FReadoutPlace = rpUnderHub;
    std::string FReadoutUnits;
    double FReadoutSize = 1.0;
    /// The readout's text measured on `canvas` and added to the plan.
    void AddReadout(TPointerPlan& plan, TCanvas* canvas) const;
    /// The readout drawn anew after a change of its settings or its text:
    /// the needles' layer, or with KeepInside the whole dial, laid out again.
    void ReadoutChanged();

    /// Batched changes: the depth of BeginUpdate calls and what the refresh
    /// levels were asked for meanwhile.
    int FUpdateDepth = 0;
    bool FDeferredRedraw = false;
    bool FDeferredPointer = false;
    /// The tick numbers' separators once set (get_NumberFormat).
    std::optional<vcl::TFormatSettings> FNumberFormat;
    /// True (and the request noted) while a batch is open.
    bool Deferred(bool body);
};

}  // namespace velmor
