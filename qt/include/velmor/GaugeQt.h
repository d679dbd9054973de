// The Qt face of the gauge, written once for every Qt class that shows one
// (velmor::GaugeWidget in widgets/, the QML item in quick/). Folder qt/,
// CMake target Velmor::gaugeqt; it needs QtCore and QtGui only, never
// QtWidgets or QtQuick.
//
// It holds:
//  - the property list VELMOR_GAUGE_PROPERTIES and the read-only list
//    VELMOR_GAUGE_READ_ONLY_PROPERTIES, from which the Q_PROPERTYs, getters,
//    setter slots, RESET functions and NOTIFY signals of every Qt class are
//    generated;
//  - velmor::GaugeQt::Face, the Qt side of one control: the properties with
//    their conversions (TColor BGR <-> QColor, UTF-8 std::string <-> QString,
//    TFont <-> QFont, TOptions <-> Options, TBand <-> Band), the Qt rules on
//    top of the control's (limits that move each other, bands kept as set, a
//    current band that is always true), which properties the program set,
//    the colours it takes from a palette and the number format from a locale;
//  - the shared enums (velmor::GaugeQt::Band, Option, Options), plain C++
//    types the conversions work with. Each Qt class owns enums of the same
//    values under its own name (Q_ENUM / Q_FLAG in the class), so moc, uic,
//    Designer, QML and qDebug all write velmor::GaugeWidget::ShowHub for the
//    widget.
//
// How a Qt class uses it (GaugeWidget, widgets/, is the worked example):
//
//   // header
//   #include "velmor/GaugeQt.h"
//   namespace velmor {
//   class MyGauge : public QQuickPaintedItem {  // or QWidget, any QObject
//       Q_OBJECT
//       VELMOR_GAUGE_QT_OBJECT(velmor::MyGauge)  // the fully qualified name
//   public:
//       ...
//   private:
//       std::unique_ptr<MyGaugePrivate> d;  // holds the control and its Face
//   };
//   }
//
//   // source
//   VELMOR_GAUGE_QT_DEFINE(velmor::MyGauge)  // every generated member, out of line
//   velmor::GaugeQt::Face& MyGauge::velmorFace() const { return d->face; }
//   MyGauge::MyGauge(...) {
//       ...                    // create the control and its Face first,
//       velmorGaugeConnect();  // then hook its events to the signals
//       velmorGaugeFollowPalette(palette, enabled);  // colours the program never set
//       velmorFace().FollowLocale(locale);           // the numbers' separators
//   }
//
// and links Velmor::gaugeqt (Velmor::widgets brings it along). Nothing in the
// class's header depends on the Face's or the class's private layout: every
// generated member is defined in the class's own library.
//
// The macro in the class body declares, after Q_OBJECT:
//  - per entry of VELMOR_GAUGE_PROPERTIES: Q_PROPERTY(Type name READ name
//    WRITE setName RESET resetName NOTIFY nameChanged FINAL), the getter, the
//    setter and the reset function as public slots and the signal
//    nameChanged(Type);
//  - per entry of VELMOR_GAUGE_READ_ONLY_PROPERTIES: the property, its getter
//    and its signal;
//  - currentBand (NOTIFY bandChanged), exceeding(double value),
//    clicked(double value, int angleDegrees) and the slot resetExtremes();
//  - the enums ScaleType (Linear, Logarithmic), TickLabelNotation (Plain,
//    SI, Scientific), Look and ReadoutPlace (UnderHub, DialCentre); the
//    invokables angleForValue, valueForAngle, pointForValue and tickLabels
//    (tickLabelList typed); bandList and setBandList (the bands as
//    velmor::GaugeBand); setTickLabelFormatter and setValueTextFormatter;
//  - needleSettled (NOTIFY needleSettledChanged) and settled(), once each
//    time the needles come to rest; the further needles: addNeedle(),
//    removeNeedle() (both Q_INVOKABLE), needles(), the slot clearNeedles()
//    and needlesChanged() (see velmor/GaugeNeedle.h);
//  - setpointEdited(double) and setpointEditingFinished(), the user's edits
//    of the setpoint (its setpointChanged is the property's signal);
//  - the enums Band (Q_ENUM: Low, Mid, High) and Option with the flags
//    Options (Q_FLAG: ShowMainTicks ... ShowCaption, AllOptions; each flag's
//    bit is 1 << the control's TOption ordinal) and their | operators;
//  - velmorFace() and velmorNeedleFace() (the Face that holds the further
//    needles, the same one unless the class stages its properties), private,
//    which the class defines (the Face of its
//    control), and the private helpers velmorGaugeConnect(),
//    velmorGaugeNotify() and velmorGaugeFollowPalette().
// moc sees all of it: it expands the macros with the include paths that
// AUTOMOC passes on from the target's link libraries.
//
// The rules every generated setter keeps: the control decides (a value that
// it refuses leaves every property as it was); afterwards each property whose
// value differs from before emits its signal once, with the new value, so a
// refused or unchanged assignment signals nothing and a change that moves
// other properties too signals each of them. Doubles compare with NaN equal
// to NaN. Setting a property marks it as set by the program; its reset
// function clears the mark and gives it its default again (a colour: the
// palette's, see Face::FollowPalette; the others: the control's default).
//
// The limits, as QAbstractSlider's: a minimum at or above the maximum moves
// the maximum up to the smallest span the control accepts above it, a
// maximum at or below the minimum moves the minimum down so; so the order in
// which a form or QML sets them does not matter. A limit the control refuses
// either way (NaN, or a span that is not finite) leaves both as they were.
// The bands stay as set whatever the limits: lowBand and highBand read as
// set, and currentBand lies between them; the control is given them held
// within the limits, so that a band beyond the scale is drawn to the
// scale's end and no further (its get_LowBand and get_HighBand read them so
// held; a band set on the control directly counts as set).
//
// currentBand is the band of the value between the bands as they are now:
// High above highBand, else Low below lowBand, else Mid (so with crossed
// bands a value above highBand is high). It is computed again after every
// change of the value, the limits or the bands made through the class, and
// bandChanged comes once whenever it changed; a value assigned on the
// control directly reports its band when the control's own band changes
// (its OnChangingBand event), otherwise at the next change through the class. exceeding and clicked come
// from the control's events (OnExceeding, OnMouseDown with the left button);
// the Qt class owns these three events of its control. Property signals
// follow only changes made through the Qt class.
//
// `value` reads NaN while the control holds no valid value (after a NaN was
// assigned); the control keeps its last number, which reappears as soon as a
// new valid value is assigned.
#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPalette>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "Unt_velmorgauge.h"
#include "velmor/GaugeNeedle.h"
#include "velmor/gaugeqt_export.h"

namespace velmor::GaugeQt {

/// The band in which the value lies (the control's TBand).
enum Band { Low, Mid, High };

/// The display options; the bit of each is 1 << the control's TOption ordinal.
enum Option {
    ShowMainTicks = 0x001,
    ShowSubTicks = 0x002,
    ShowTickNumbers = 0x004,
    ShowLowBand = 0x008,
    ShowMidBand = 0x010,
    ShowHighBand = 0x020,
    ShowMinMax = 0x040,
    ShowHub = 0x080,
    ShowCaption = 0x100,
    AllOptions = 0x1FF
};
/// A combination of Option flags.
Q_DECLARE_FLAGS(Options, Option)

/// How values map to angles (the control's TScaleType).
enum ScaleType : int { Linear, Logarithmic };

/// How the tick labels write their numbers (the control's TTickLabelNotation).
enum TickLabelNotation : int { Plain, SI, Scientific };

/// A preset of the gauge's look (see qt/src/GaugeLooks.cpp): Classic the
/// control's own look, Modern (the default) and Flat the Qt face's.
enum Look : int { Classic, Modern, Flat };

/// Where the readout is drawn (the control's TReadoutPlace).
enum ReadoutPlace : int { UnderHub, DialCentre };

}  // namespace velmor::GaugeQt

namespace velmor {

/// One band of a band list as C++ sees it (the property `bands` holds the same
/// as maps {from, to, color, name}): the closed interval from .. to of scale
/// values, drawn in `color`, reported by `name`.
struct GaugeBand {
    double from = 0.0;  ///< the lower end (a scale value)
    double to = 0.0;    ///< the upper end, not below from
    QColor color;       ///< the arc's colour; an invalid one is refused
    QString name;       ///< what the gauge reports for the band
    /// Field by field.
    bool operator==(const GaugeBand&) const = default;
};

/// A tick label as drawn last: the tick's value, its text and the box it
/// covers in control pixels.
struct GaugeTickLabel {
    double value = 0.0;  ///< the tick's value
    QString text;        ///< the text drawn
    QRect box;           ///< where it was drawn, control pixels
    /// Field by field.
    bool operator==(const GaugeTickLabel&) const = default;
};

}  // namespace velmor

Q_DECLARE_OPERATORS_FOR_FLAGS(velmor::GaugeQt::Options)

// The writable properties:
//   X(Type, SetterArgument, name, setter, resetter, notifySignal, Conversion, ControlProperty, Reach)
// Types `Options`, `ScaleType`, `TickLabelNotation` and `ReadoutPlace` are the class's own
// flags and enums in a Qt class and GaugeQt's in the shared code.
// Conversion names how the control's get_/set_ControlProperty map to Type:
//   Plain  the same type on both sides
//   Color  TColor <-> QColor (an invalid QColor is refused; alpha is
//          dropped, so a transparent colour is taken as opaque); follows
//          the palette while the program has not set it
//   Text   UTF-8 std::string <-> QString
//   Flags  TOptions <-> Options (a value with bits outside the nine options,
//          such as -1, is refused)
//   Enum   the control's enum <-> the Qt enum of the same values (an unknown
//          value is refused)
//   List   a typed list in C++; in the property system (QML, setProperty)
//          a QVariantList whose elements the Face checks itself, so that a
//          list with one wrong element is refused whole (tickValues)
//   Own    written by hand in the source (value, the limits, the bands,
//          ticksFont, scaleType, bands, valueArcOrigin)
// A value that the control refuses leaves the property as it was, with one
// warning naming the property and the value (Face::setWarningHandler says
// where it goes). precision is held to the 2 .. 18 digits the tick numbers
// can show, pointerWidth takes a negative width as 1 (the control's rule):
// both without a warning.
// Reach names what an assignment can change, and so what the setter compares
// before and after: All properties, or only the Value ones (value,
// validValue, maxValue, minValue, currentBandIndex, currentBandName), which
// spares a value update the rest.
// Defaults (the control's): value 0, minimum 0, maximum 100, lowBand 30,
// highBand 80, caption "[u]", precision 4, angleMin 30, angleRange 120,
// angleExceed 6 (degrees), antiAliased and dynamic off, 10 main ticks of 15
// pixels with 5 sub ticks of 8 each, bandThickness 4, pointerWidth 1,
// hubRadius 4, ticksFont Tahoma 8 pt, options AllOptions, scaleType
// Linear, reversed off, tickValues and bands empty (the default ticks and
// the three bands), tickLabelFormat and valueTextFormat empty (the number
// alone), tickLabelNotation and valueTextNotation Plain, fontsFollowSize off, pointerShape Line,
// pointerVisible on, springStiffness 100 (1/s^2), springDamping 10 (1/s); the colours see
// Face::FollowPalette. These are the look Classic's; the look (default
// Modern) gives some of them other values where the program has not set them
// (qt/src/GaugeLooks.cpp has each preset): Modern and Flat turn
// avoidLabelCollisions, fontsFollowSize and antiAliased on, centre a wider
// arc on top and let the dial fill the widget with all it draws inside, for
// any arc (the control's KeepInside). A property's reset gives it
// the current look's value; a look set after the other properties leaves
// them as set, so the order does not matter.
//
// scaleType Logarithmic set while the minimum is not above zero takes effect
// once it is: meanwhile the scale is drawn linear, with one warning, and the
// property reads Logarithmic; a minimum at or below zero set on a
// logarithmic scale is taken the same way. So the order of the properties
// does not matter. tickValues (at most 200 numbers, all finite; kept sorted
// ascending without duplicates, as the control keeps them; in QML and
// setProperty a list with an element that is no number, such as
// [1, 'x', 3], is refused whole) and bands (at
// most 64 maps {from, to, color, name}: from and to finite numbers with from
// <= to, color a QColor or a colour name, the ticks colour when missing,
// name any text) are refused whole with one warning when malformed; an
// empty band list gives the three bands again.
//
// The setpoint (setpoint NaN, the default, for none; an infinity refused
// with a warning) is held within setpointMinimum .. setpointMaximum (NaN,
// their default, for the scale's ends); an infinity or a limit beyond the
// other one is refused with a warning, and so is
// a setpointStep that is not finite or not above 0 (not above 1 on a
// logarithmic scale, where a step multiplies). setpointColor (orange) has
// no palette role. interactive (off) lets the user move the setpoint with
// the mouse, the keys and the wheel (see GaugeWidget and VelmorGauge):
// setpointChanged comes for every change, the program's and the user's,
// setpointEdited(double) after it for the user's, and
// setpointEditingFinished() when the user's edit ends. The setpoint as set
// comes back when a change of the limits allows it again (the user's edits
// replace it), so the order of the setpoint and the limits does not matter.
// readoutVisible (off; the
// look may turn it on), readoutPlace (UnderHub or DialCentre; another value
// is refused with a warning) and readoutUnits (empty) show the value as text
// in the dial, in the locale's decimal separator.
//
// The spring refuses values that are not finite or not
// positive and pairs that the gauge's fixed 30 ms step cannot bring to rest
// (cls_VelmorGauge::SpringSettles): each setter checks its value with the
// other one as it is, so a pair far from the current one may need the two
// set in a certain order (the damping first when it goes down).
#define VELMOR_GAUGE_PROPERTIES(X)                                                                           \
    X(double, double, value, setValue, resetValue, valueChanged, Own, Value, Value)                          \
    X(double, double, minimum, setMinimum, resetMinimum, minimumChanged, Own, FullScaleMin, All)             \
    X(double, double, maximum, setMaximum, resetMaximum, maximumChanged, Own, FullScaleMax, All)             \
    X(double, double, lowBand, setLowBand, resetLowBand, lowBandChanged, Own, LowBand, All)                  \
    X(double, double, highBand, setHighBand, resetHighBand, highBandChanged, Own, HighBand, All)             \
    X(QString, const QString&, caption, setCaption, resetCaption, captionChanged, Text, Caption, All)        \
    X(int, int, precision, setPrecision, resetPrecision, precisionChanged, Plain, Precision, All)            \
    X(int, int, angleMin, setAngleMin, resetAngleMin, angleMinChanged, Plain, AngleMin, All)                 \
    X(int, int, angleRange, setAngleRange, resetAngleRange, angleRangeChanged, Plain, AngleRange, All)       \
    X(int, int, angleExceed, setAngleExceed, resetAngleExceed, angleExceedChanged, Plain, AngleExceed, All)  \
    X(bool, bool, antiAliased, setAntiAliased, resetAntiAliased, antiAliasedChanged, Plain, AntiAliased,     \
      All)                                                                                                   \
    X(bool, bool, dynamic, setDynamic, resetDynamic, dynamicChanged, Plain, EnableDynamic, All)              \
    X(int, int, numMainTicks, setNumMainTicks, resetNumMainTicks, numMainTicksChanged, Plain, NumMainTicks,  \
      All)                                                                                                   \
    X(int, int, numSubTicks, setNumSubTicks, resetNumSubTicks, numSubTicksChanged, Plain, NumSubTicks, All)  \
    X(int, int, lengthMainTicks, setLengthMainTicks, resetLengthMainTicks, lengthMainTicksChanged, Plain,    \
      LengthMainTicks, All)                                                                                  \
    X(int, int, lengthSubTicks, setLengthSubTicks, resetLengthSubTicks, lengthSubTicksChanged, Plain,        \
      LengthSubTicks, All)                                                                                   \
    X(int, int, bandThickness, setBandThickness, resetBandThickness, bandThicknessChanged, Plain,            \
      BandThickness, All)                                                                                    \
    X(int, int, pointerWidth, setPointerWidth, resetPointerWidth, pointerWidthChanged, Plain, PointerWidth,  \
      All)                                                                                                   \
    X(int, int, hubRadius, setHubRadius, resetHubRadius, hubRadiusChanged, Plain, HubRadius, All)            \
    X(QColor, const QColor&, bodyColor, setBodyColor, resetBodyColor, bodyColorChanged, Color, BodyColor,    \
      All)                                                                                                   \
    X(QColor, const QColor&, displayColor, setDisplayColor, resetDisplayColor, displayColorChanged, Color,   \
      DisplayColor, All)                                                                                     \
    X(QColor, const QColor&, ticksColor, setTicksColor, resetTicksColor, ticksColorChanged, Color,           \
      TicksColor, All)                                                                                       \
    X(QColor, const QColor&, pointerColor, setPointerColor, resetPointerColor, pointerColorChanged, Color,   \
      PointerColor, All)                                                                                     \
    X(QColor, const QColor&, hubColor, setHubColor, resetHubColor, hubColorChanged, Color, HubColor, All)    \
    X(QColor, const QColor&, borderColor, setBorderColor, resetBorderColor, borderColorChanged, Color,       \
      BorderColor, All)                                                                                      \
    X(QColor, const QColor&, lowBandColor, setLowBandColor, resetLowBandColor, lowBandColorChanged, Color,   \
      LowBandColor, All)                                                                                     \
    X(QColor, const QColor&, midBandColor, setMidBandColor, resetMidBandColor, midBandColorChanged, Color,   \
      MidBandColor, All)                                                                                     \
    X(QColor, const QColor&, highBandColor, setHighBandColor, resetHighBandColor, highBandColorChanged,      \
      Color, HighBandColor, All)                                                                             \
    X(QFont, const QFont&, ticksFont, setTicksFont, resetTicksFont, ticksFontChanged, Own, TicksFont, All)   \
    X(Options, Options, options, setOptions, resetOptions, optionsChanged, Flags, Options, All)              \
    X(ScaleType, ScaleType, scaleType, setScaleType, resetScaleType, scaleTypeChanged, Own, ScaleType, All)  \
    X(bool, bool, reversed, setReversed, resetReversed, reversedChanged, Plain, Reversed, All)               \
    X(QList<double>, const QList<double>&, tickValues, setTickValues, resetTickValues, tickValuesChanged,    \
      List, TickValues, All)                                                                                 \
    X(QVariantList, const QVariantList&, bands, setBands, resetBands, bandsChanged, Own, Bands, All)         \
    X(QString, const QString&, tickLabelFormat, setTickLabelFormat, resetTickLabelFormat,                    \
      tickLabelFormatChanged, Text, TickLabelFormat, All)                                                    \
    X(TickLabelNotation, TickLabelNotation, tickLabelNotation, setTickLabelNotation, resetTickLabelNotation, \
      tickLabelNotationChanged, Enum, TickLabelNotation, All)                                                \
    X(QString, const QString&, valueTextFormat, setValueTextFormat, resetValueTextFormat,                    \
      valueTextFormatChanged, Text, ValueTextFormat, All)                                                    \
    X(TickLabelNotation, TickLabelNotation, valueTextNotation, setValueTextNotation, resetValueTextNotation, \
      valueTextNotationChanged, Enum, ValueTextNotation, All)                                                \
    X(bool, bool, avoidLabelCollisions, setAvoidLabelCollisions, resetAvoidLabelCollisions,                  \
      avoidLabelCollisionsChanged, Plain, AvoidLabelCollisions, All)                                         \
    X(bool, bool, fontsFollowSize, setFontsFollowSize, resetFontsFollowSize, fontsFollowSizeChanged, Plain,  \
      FontsFollowSize, All)                                                                                  \
    X(velmor::GaugeNeedle::Shape, velmor::GaugeNeedle::Shape, pointerShape, setPointerShape,                 \
      resetPointerShape, pointerShapeChanged, Enum, PointerShape, All)                                       \
    X(bool, bool, pointerVisible, setPointerVisible, resetPointerVisible, pointerVisibleChanged, Plain,      \
      PointerVisible, All)                                                                                   \
    X(double, double, springStiffness, setSpringStiffness, resetSpringStiffness, springStiffnessChanged,     \
      Plain, SpringStiffness, All)                                                                           \
    X(double, double, springDamping, setSpringDamping, resetSpringDamping, springDampingChanged, Plain,      \
      SpringDamping, All)                                                                                    \
    X(bool, bool, valueArc, setValueArc, resetValueArc, valueArcChanged, Plain, ValueArc, All)               \
    X(double, double, valueArcOrigin, setValueArcOrigin, resetValueArcOrigin, valueArcOriginChanged, Own,    \
      ValueArcOrigin, All)                                                                                   \
    X(QColor, const QColor&, valueArcColor, setValueArcColor, resetValueArcColor, valueArcColorChanged, Own, \
      ValueArcColor, All)                                                                                    \
    X(int, int, valueArcWidth, setValueArcWidth, resetValueArcWidth, valueArcWidthChanged, Plain,            \
      ValueArcWidth, All)                                                                                    \
    X(bool, bool, showOverRange, setShowOverRange, resetShowOverRange, showOverRangeChanged, Plain,          \
      ShowOverRange, All)                                                                                    \
    X(QColor, const QColor&, overRangeColor, setOverRangeColor, resetOverRangeColor, overRangeColorChanged,  \
      Color, OverRangeColor, All)                                                                            \
    X(int, int, staleAfterMs, setStaleAfterMs, resetStaleAfterMs, staleAfterMsChanged, Plain, StaleAfterMs,  \
      All)                                                                                                   \
    X(QColor, const QColor&, staleColor, setStaleColor, resetStaleColor, staleColorChanged, Color,           \
      StaleColor, All)                                                                                       \
    X(int, int, peakHoldMs, setPeakHoldMs, resetPeakHoldMs, peakHoldMsChanged, Plain, PeakHoldMs, All)       \
    X(double, double, peakDecay, setPeakDecay, resetPeakDecay, peakDecayChanged, Plain, PeakDecay, All)      \
    X(double, double, setpoint, setSetpoint, resetSetpoint, setpointChanged, Own, Setpoint, All)             \
    X(QColor, const QColor&, setpointColor, setSetpointColor, resetSetpointColor, setpointColorChanged,      \
      Color, SetpointColor, All)                                                                             \
    X(bool, bool, interactive, setInteractive, resetInteractive, interactiveChanged, Plain, Interactive,     \
      All)                                                                                                   \
    X(double, double, setpointStep, setSetpointStep, resetSetpointStep, setpointStepChanged, Own,            \
      SetpointStep, All)                                                                                     \
    X(double, double, setpointMinimum, setSetpointMinimum, resetSetpointMinimum, setpointMinimumChanged,     \
      Own, SetpointMinimum, All)                                                                             \
    X(double, double, setpointMaximum, setSetpointMaximum, resetSetpointMaximum, setpointMaximumChanged,     \
      Own, SetpointMaximum, All)                                                                             \
    X(bool, bool, readoutVisible, setReadoutVisible, resetReadoutVisible, readoutVisibleChanged, Plain,      \
      ReadoutVisible, All)                                                                                   \
    X(ReadoutPlace, ReadoutPlace, readoutPlace, setReadoutPlace, resetReadoutPlace, readoutPlaceChanged,     \
      Enum, ReadoutPlace, All)                                                                               \
    X(QString, const QString&, readoutUnits, setReadoutUnits, resetReadoutUnits, readoutUnitsChanged, Text,  \
      ReadoutUnits, All)                                                                                     \
    VELMOR_GAUGE_LOOK_PROPERTIES(X)

// The look preset (qt/src/GaugeLooks.cpp), kept apart from the list above:
// Own, its value is the Face's and no control setting.
#define VELMOR_GAUGE_LOOK_PROPERTIES(X) X(Look, Look, look, setLook, resetLook, lookChanged, Own, Look, All)

// The read-only properties: X(Type, name, notifySignal, ControlProperty).
// currentBand is declared on its own: its signal, bandChanged, follows the
// Face's band.
#define VELMOR_GAUGE_READ_ONLY_PROPERTIES(X)                             \
    X(bool, validValue, validValueChanged, ValidValue)                   \
    X(double, maxValue, maxValueChanged, MaxValue)                       \
    X(double, minValue, minValueChanged, MinValue)                       \
    X(int, currentBandIndex, bandIndexChanged, CurrentBandIndex)         \
    X(QString, currentBandName, currentBandNameChanged, CurrentBandName) \
    X(int, overRange, overRangeChanged, OverRange)                       \
    X(bool, stale, staleChanged, Stale)

namespace velmor::GaugeQt {

// ---- Conversions --------------------------------------------------------------

/// A control colour as the colour it draws with (system colours resolved).
VELMOR_GAUGEQT_API QColor ToQColor(TColor color);
/// A Qt colour as a plain control colour; false (and `out` untouched) for an
/// invalid colour.
VELMOR_GAUGEQT_API bool FromQColor(const QColor& color, TColor* out);
/// UTF-8 text as a QString, and back.
///@{
VELMOR_GAUGEQT_API QString ToQString(const std::string& text);
VELMOR_GAUGEQT_API std::string FromQString(const QString& text);
///@}
/// Family, point size (or pixel height), bold, italic, underline, strike-out
/// and fixed pitch.
VELMOR_GAUGEQT_API QFont ToQFont(const TFont& font);
/// Gives `target` the family, size, style and pitch of `font` in one change
/// (one OnChange); its colour and pixels per inch stay. A font larger than
/// the control draws (vcl::MaxFontHeight pixels) is refused whole with a
/// warning: `target` stays as it was and the result is false.
VELMOR_GAUGEQT_API bool AssignFont(TFont* target, const QFont& font);
/// The control's font from a Qt widget's or application's font, and its body
/// drawn again for it (as for a change of the system's font).
VELMOR_GAUGEQT_API void SetControlFont(cls_VelmorGauge& gauge, const QFont& font);
/// The control's options as flags, and back (bits outside the nine options
/// are dropped).
///@{
VELMOR_GAUGEQT_API Options ToOptions(TOptions options);
VELMOR_GAUGEQT_API TOptions FromOptions(Options options);
///@}
/// The control's band as the Qt band.
VELMOR_GAUGEQT_API Band ToBand(TBand band);
/// Tick labels as QML reads them: maps {value, text, box} (box a QRect).
VELMOR_GAUGEQT_API QVariantList ToVariantList(const QList<GaugeTickLabel>& labels);
/// A band list as maps {from, to, color, name}, and back: false (and `out`
/// untouched) for a malformed list, with `why` saying what is wrong.
///@{
VELMOR_GAUGEQT_API QVariantList ToVariantList(const QList<GaugeBand>& bands);
VELMOR_GAUGEQT_API bool FromVariantList(const QVariantList& list, const QColor& missingColor,
                                        QList<GaugeBand>* out, QString* why);
///@}

/// Equality as the property signals see it: NaN equals NaN.
///@{
inline bool Same(double a, double b) { return a == b || (a != a && b != b); }
template <class T>
bool Same(const T& a, const T& b) {
    return a == b;
}
///@}

/// Between a Qt class's own enums and flags and the shared ones (the same
/// values); other types pass as they are.
///@{
template <class T, class U>
T FromShared(const U& u) {
    if constexpr (std::is_same_v<T, U>)
        return u;
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(u);
    else
        return T::fromInt(u.toInt());
}
/// A Qt class's enum on its way to the shared code: converts to any enum.
template <class E>
struct EnumValue {
    E e;  ///< the class's enumerator
    /// The same value as another enum.
    template <class T>
    requires std::is_enum_v<T>
    operator T() const {  // NOLINT(google-explicit-constructor)
        return static_cast<T>(e);
    }
};
template <class U>
decltype(auto) ToShared(const U& u) {
    if constexpr (std::is_enum_v<U>)
        return EnumValue<U>{u};
    else
        return (u);
}
template <class E>
Options ToShared(const QFlags<E>& u) {
    return Options::fromInt(u.toInt());
}
///@}

// ---- The properties -------------------------------------------------------------

/// One enumerator per writable property, in the list's order.
enum class Property {
#define VELMOR_GAUGE_QT_ENUMERATOR(Type, Arg, name, ...) name,
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_ENUMERATOR)
#undef VELMOR_GAUGE_QT_ENUMERATOR
        Count
};

/// Every property's value at one moment.
struct Snapshot {
#define VELMOR_GAUGE_QT_FIELD(Type, Arg, name, ...) Type name{};
#define VELMOR_GAUGE_QT_READ_FIELD(Type, name, ...) Type name{};
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_FIELD)
    VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_READ_FIELD)
#undef VELMOR_GAUGE_QT_FIELD
#undef VELMOR_GAUGE_QT_READ_FIELD
    /// Whether every property was read, or only the Value ones (value,
    /// validValue, maxValue, minValue; the others keep their defaults).
    bool all = true;
};

/// What the Qt class does with the control's events and the band.
struct Events {
    std::function<void(Band band)> bandChanged;                   ///< the value's band changed
    std::function<void(int index)> bandIndexChanged;              ///< the value's list band changed
    std::function<void(double value)> exceeding;                  ///< a value outside the scale
    std::function<void(double value, int angleDegrees)> clicked;  ///< a left press: value and angle
    std::function<void(bool needleSettled)> settledChanged;       ///< the needles began or ended a motion
    std::function<void()> settled;                                ///< the needles came to rest
    std::function<void()> needlesChanged;                         ///< a needle joined or left
    std::function<void(bool stale)> staleChanged;                 ///< the value became stale or fresh
    std::function<void(double setpoint)> setpointChanged;         ///< the setpoint moved outside a setter
    std::function<void(double setpoint)> setpointEdited;          ///< the user moved the setpoint
    std::function<void()> setpointEditingFinished;                ///< the user's edit ended
    /// maxValue or minValue (or both, as told) moved by themselves: a peak
    /// falling back (the control's OnExtremesChanged).
    std::function<void(bool maxChanged, bool minChanged)> extremesChanged;
};

/// The Qt side of one control, shared by every Qt class that shows one. The
/// control must outlive it.
class VELMOR_GAUGEQT_API Face {
public:
    /// The Qt side of `gauge`, which must outlive it. With `held` the
    /// control's drawing is held from the start (see ReleaseDrawing): a Qt
    /// class whose picture nobody sees yet (a widget not shown, an item
    /// without a window) lets its settings pile up without drawing each.
    explicit Face(cls_VelmorGauge& gauge, bool held = false);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    /// The control.
    cls_VelmorGauge& gauge() const;

    /// Where the Face's warnings go (a refused value, a list or font refused
    /// whole, a logarithmic scale waiting for its minimum): `handler` gets
    /// the message without a prefix. None (the default): qWarning, prefixed
    /// "velmor: ". The QML item passes them to qmlWarning, which names the
    /// item's QML file and line.
    void setWarningHandler(std::function<void(const QString& message)> handler);
    /// Gives the handler (or qWarning) one warning.
    void warn(const QString& message) const;
    /// tickValues from the property system: every element a number (an int
    /// or a double; no text, no bool), else the whole list is refused with
    /// one warning; then as setTickValues.
    void setTickValuesFromList(const QVariantList& values);

#define VELMOR_GAUGE_QT_FACE_ACCESS(Type, Arg, name, setter, resetter, ...) \
    Type name() const;                                                      \
    void setter(Arg v);                                                     \
    void resetter();
#define VELMOR_GAUGE_QT_FACE_READ(Type, name, ...) Type name() const;
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_FACE_ACCESS)
    VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_FACE_READ)
#undef VELMOR_GAUGE_QT_FACE_ACCESS
#undef VELMOR_GAUGE_QT_FACE_READ
    /// The band of the value between the bands as they are now.
    Band currentBand() const;
    /// Restarts the largest and smallest value seen at the current value,
    /// with the markers drawn there at once.
    void resetExtremes();
    /// Whether no needle moves (the control's NeedleSettled).
    bool needleSettled() const;

    /// The further needles. addNeedle shows `needle` on the control (moving
    /// it from the Face it was on) for the Qt object `owner`; false, with a
    /// warning, for a null needle or when the control holds MaxNeedles
    /// already (the needle stays where it was); true for a needle on this
    /// Face already. removeNeedle takes one off (false if it is not here),
    /// clearNeedles all of them; needles lists them in the control's order.
    /// DetachNeedles lets them go without touching the control (the control
    /// is going). Each change calls events.needlesChanged.
    ///@{
    bool addNeedle(GaugeNeedle* needle, QObject* owner);
    bool removeNeedle(GaugeNeedle* needle);
    void clearNeedles();
    QList<GaugeNeedle*> needles() const;
    void DetachNeedles();
    ///@}
    /// The Face `needle` is on, or null while it is on none.
    static Face* FaceOf(const GaugeNeedle& needle);
    /// Shows a needle's new properties on the control (GaugeNeedle's setters
    /// call it), or takes a needle that is being destroyed off it.
    ///@{
    void NeedleChanged(GaugeNeedle* needle);
    void NeedleDestroyed(GaugeNeedle* needle);
    ///@}

    /// The user's keys and wheel on an interactive gauge with a setpoint:
    /// Up and Right one setpointStep up, Down and Left one down (on a
    /// reversed scale Right down and Left up: they follow the marker's way
    /// round the dial), Page Up and
    /// Page Down cls_VelmorGauge::SetpointPageSteps, Home and End to the
    /// setpoint's minimum and maximum; the release of such a key (not an
    /// automatic repeat's) ends the edit. The wheel steps once per 120
    /// eighths of a degree, summed over events (`inverted`: the other way),
    /// and each event that stepped ends its edit. True when the gauge took
    /// the event; false (for the parent to have) when it is not interactive,
    /// has no setpoint or the key is none of these.
    ///@{
    bool UserKey(int key, bool release, bool autoRepeat);
    bool UserWheel(QPoint angleDelta, bool inverted);
    ///@}
    /// Whether the user may edit the setpoint now (interactive, and one set).
    bool setpointEditable() const;

    /// The band list as typed values (the property bands as structs), and
    /// set so (with bands' rules: refused whole with a warning).
    ///@{
    QList<GaugeBand> bandList() const;
    void setBandList(const QList<GaugeBand>& bands);
    ///@}
    /// Gives each tick label's text from its value in place of
    /// tickLabelFormat and tickLabelNotation (none: those again). An empty
    /// text leaves that label out; a formatter that throws gets that label
    /// the format's text.
    void setTickLabelFormatter(std::function<QString(double value)> formatter);
    /// Whether a tick label formatter is set.
    bool hasTickLabelFormatter() const;
    /// Gives the value text (tooltip, accessible value text and readout)
    /// from the value in place of valueTextFormat and valueTextNotation
    /// (none: those again); a formatter that throws gets the format's text.
    void setValueTextFormatter(std::function<QString(double value)> formatter);
    /// Whether a value text formatter is set.
    bool hasValueTextFormatter() const;
    /// The value text of `value` (empty for NaN): the formatter's text when
    /// one is set; otherwise its number through valueTextFormat ("%1" the
    /// number, "%%" a "%"), the number written by `locale` with up to 15
    /// significant digits in the Plain notation, or as the control writes it
    /// in SI and Scientific (15 digits, the locale's decimal point).
    QString valueText(double value, const QLocale& locale) const;
    /// The angle in degrees (0 left, rising clockwise over the top) that the
    /// scale gives `value`, and the value at an angle (the control's
    /// AngleForValue and ValueForAngle).
    ///@{
    double angleForValue(double value) const;
    double valueForAngle(double degrees) const;
    ///@}
    /// The point at `value`'s angle and `radiusShare` times the dial radius
    /// from the dial centre, in control pixels.
    QPointF pointForValue(double value, double radiusShare) const;
    /// The tick labels as drawn last, in the order drawn (none while the
    /// numbers are hidden); a held drawing is released first, so that they
    /// are those of the current settings.
    QList<GaugeTickLabel> tickLabelList() const;

    /// Ends the hold of a Face made `held`: the control draws once what the
    /// settings since asked for (as the control's EndUpdate), and from then
    /// on as usual. Nothing once released or without a hold.
    void ReleaseDrawing() const;
    /// Whether the control's drawing is held still.
    bool drawingHeld() const;

    /// Whether the program set the property (by its setter, since the last
    /// reset); a colour that the program set on the control directly counts
    /// as set from the next FollowPalette on.
    bool isSet(Property property) const;

    /// Every property's value now (CaptureAll), or only value, validValue,
    /// maxValue and minValue (CaptureValue; Snapshot::all false).
    ///@{
    Snapshot CaptureAll() const;
    Snapshot CaptureValue() const;
    ///@}

    /// Sets the control's OnChangingBand, OnExceeding and OnMouseDown to call
    /// `events` (a left press calls `clicked` with the control's clicked value
    /// and angle; a new band of a value assigned on the control, bandChanged).
    void Connect(Events events);
    /// Calls events.bandChanged when currentBand differs from the band it
    /// last reported (the generated setters call it after each change).
    void SignalBand();
    /// Calls events.settledChanged when needleSettled differs from what it
    /// last reported, then events.settled if the needles came to rest since
    /// (the control's OnSettled, which calls it at once outside a setter).
    void SignalSettled();
    /// Takes maxValue and minValue as told by the signals of a change made
    /// through the Face (the generated setters call it after each change):
    /// the control's OnExtremesChanged then signals what differs from them.
    void NoteExtremesSignalled();

    /// The colours that the program never set, from `palette`, as the look
    /// takes them (Modern and Flat: the face Base, the text and ticks Text,
    /// needle and hub Highlight, each held to a readable contrast against
    /// the face, and bands that read on it; see GaugeLooks.cpp). Classic: the face
    /// (displayColor) Midlight, the frame around it (bodyColor, the widget's
    /// background) Window, ticksColor, the numbers and the caption
    /// WindowText, the needle (pointerColor) WindowText, hubColor Mid,
    /// borderColor (the flat frame of a bvSpace bevel) Mid; the lowered bevel
    /// around the face is the control's own Dark and Light. The band colours
    /// have no role and keep the control's green, yellow and red. `enabled`
    /// false draws the palette's Disabled group instead and blends every
    /// colour without a role or set by the program half-way towards the face.
    /// The getters read the colours as set or as the palette's Active group
    /// gives them, never the greyed ones. One redraw at most.
    void FollowPalette(const QPalette& palette, bool enabled);
    /// The tick numbers' decimal and group separators from `locale` (a
    /// separator outside ASCII becomes '.' for the decimal point and a space
    /// for the groups).
    void FollowLocale(const QLocale& locale);

private:
    // Gives the properties the program never set the values of `look`.
    void FollowLook(Look look);

    struct Data;
    std::unique_ptr<Data> d_;
};

}  // namespace velmor::GaugeQt

// ---- The declarations inside a Qt class ------------------------------------------

#define VELMOR_GAUGE_QT_Q_PROPERTY_Typed(Type, name, setter, resetter, signal) \
    Q_PROPERTY(Type name READ name WRITE setter RESET resetter NOTIFY signal FINAL)
#define VELMOR_GAUGE_QT_Q_PROPERTY_Plain VELMOR_GAUGE_QT_Q_PROPERTY_Typed
#define VELMOR_GAUGE_QT_Q_PROPERTY_Color VELMOR_GAUGE_QT_Q_PROPERTY_Typed
#define VELMOR_GAUGE_QT_Q_PROPERTY_Text VELMOR_GAUGE_QT_Q_PROPERTY_Typed
#define VELMOR_GAUGE_QT_Q_PROPERTY_Flags VELMOR_GAUGE_QT_Q_PROPERTY_Typed
#define VELMOR_GAUGE_QT_Q_PROPERTY_Enum VELMOR_GAUGE_QT_Q_PROPERTY_Typed
#define VELMOR_GAUGE_QT_Q_PROPERTY_Own VELMOR_GAUGE_QT_Q_PROPERTY_Typed
// A List property is a QVariantList to the property system, read and written
// through name##AsList and setter##FromList.
#define VELMOR_GAUGE_QT_Q_PROPERTY_List(Type, name, setter, resetter, signal) \
    Q_PROPERTY(QVariantList name READ name##AsList WRITE setter##FromList RESET resetter NOTIFY signal FINAL)
#define VELMOR_GAUGE_QT_Q_PROPERTY(Type, Arg, name, setter, resetter, signal, conv, ...) \
    VELMOR_GAUGE_QT_Q_PROPERTY_##conv(Type, name, setter, resetter, signal)
#define VELMOR_GAUGE_QT_Q_READ_PROPERTY(Type, name, signal, ...) \
    Q_PROPERTY(Type name READ name NOTIFY signal FINAL)
#define VELMOR_GAUGE_QT_GETTER_DECL(Type, Arg, name, ...) Type name() const;
#define VELMOR_GAUGE_QT_READ_GETTER_DECL(Type, name, ...) Type name() const;
#define VELMOR_GAUGE_QT_SETTER_DECL(Type, Arg, name, setter, resetter, ...) \
    void setter(Arg v);                                                     \
    void resetter();
#define VELMOR_GAUGE_QT_SIGNAL(Type, Arg, name, setter, resetter, signal, ...) void signal(Type name);
// The property system's side of a List property (none for the others).
#define VELMOR_GAUGE_QT_LIST_DECL_Plain(name, setter)
#define VELMOR_GAUGE_QT_LIST_DECL_Color(name, setter)
#define VELMOR_GAUGE_QT_LIST_DECL_Text(name, setter)
#define VELMOR_GAUGE_QT_LIST_DECL_Flags(name, setter)
#define VELMOR_GAUGE_QT_LIST_DECL_Enum(name, setter)
#define VELMOR_GAUGE_QT_LIST_DECL_Own(name, setter)
#define VELMOR_GAUGE_QT_LIST_DECL_List(name, setter) \
    QVariantList name##AsList() const;               \
    void setter##FromList(const QVariantList& v);
#define VELMOR_GAUGE_QT_LIST_DECL(Type, Arg, name, setter, resetter, signal, conv, ...) \
    VELMOR_GAUGE_QT_LIST_DECL_##conv(name, setter)
#define VELMOR_GAUGE_QT_READ_SIGNAL(Type, name, signal, ...) void signal(Type name);

// Placed right after Q_OBJECT; `Class` is the class's fully qualified name.
// The class defines velmorFace() in its source, next to
// VELMOR_GAUGE_QT_DEFINE(Class).
#define VELMOR_GAUGE_QT_OBJECT(Class)                                                             \
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_Q_PROPERTY)                                           \
    VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_Q_READ_PROPERTY)                            \
    Q_PROPERTY(Band currentBand READ currentBand NOTIFY bandChanged FINAL)                        \
    Q_PROPERTY(bool needleSettled READ needleSettled NOTIFY needleSettledChanged FINAL)           \
public:                                                                                           \
    /* The band in which the value lies. */                                                       \
    enum Band { Low, Mid, High };                                                                 \
    Q_ENUM(Band)                                                                                  \
    /* The display options; the bit of each is 1 << the control's TOption ordinal. */             \
    enum Option {                                                                                 \
        ShowMainTicks = 0x001,                                                                    \
        ShowSubTicks = 0x002,                                                                     \
        ShowTickNumbers = 0x004,                                                                  \
        ShowLowBand = 0x008,                                                                      \
        ShowMidBand = 0x010,                                                                      \
        ShowHighBand = 0x020,                                                                     \
        ShowMinMax = 0x040,                                                                       \
        ShowHub = 0x080,                                                                          \
        ShowCaption = 0x100,                                                                      \
        AllOptions = 0x1FF                                                                        \
    };                                                                                            \
    Q_DECLARE_FLAGS(Options, Option)                                                              \
    Q_FLAG(Options)                                                                               \
    friend constexpr Options operator|(Option a, Option b) noexcept { return Options(a) | b; }    \
    friend constexpr Options operator|(Option a, Options b) noexcept { return b | a; }            \
    /* How values map to angles. */                                                               \
    enum ScaleType : int { Linear, Logarithmic };                                                 \
    Q_ENUM(ScaleType)                                                                             \
    /* How the tick labels write their numbers. */                                                \
    enum TickLabelNotation : int { Plain, SI, Scientific };                                       \
    Q_ENUM(TickLabelNotation)                                                                     \
    /* A preset of the look: the control's own, or one of the Qt face's. */                       \
    enum Look : int { Classic, Modern, Flat };                                                    \
    Q_ENUM(Look)                                                                                  \
    /* Where the readout is drawn: under the hub, or on the dial's centre. */                     \
    enum ReadoutPlace : int { UnderHub, DialCentre };                                             \
    Q_ENUM(ReadoutPlace)                                                                          \
    /* Where things are, for overlays and tests. */                                               \
    Q_INVOKABLE double angleForValue(double value) const;                                         \
    Q_INVOKABLE double valueForAngle(double degrees) const;                                       \
    Q_INVOKABLE QPointF pointForValue(double value, double radiusShare = 1.0) const;              \
    Q_INVOKABLE QVariantList tickLabels() const;                                                  \
    QList<::velmor::GaugeTickLabel> tickLabelList() const;                                        \
    /* The band list as structs. */                                                               \
    QList<::velmor::GaugeBand> bandList() const;                                                  \
    void setBandList(const QList<::velmor::GaugeBand>& bands);                                    \
    /* The tick labels' text from a function (none: the format again). */                         \
    void setTickLabelFormatter(std::function<QString(double value)> formatter);                   \
    /* The value text from a function (none: the format and notation again). */                   \
    void setValueTextFormatter(std::function<QString(double value)> formatter);                   \
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_GETTER_DECL)                                          \
    VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_READ_GETTER_DECL)                           \
    Band currentBand() const;                                                                     \
    bool needleSettled() const;                                                                   \
    Q_INVOKABLE bool addNeedle(velmor::GaugeNeedle* needle);                                      \
    Q_INVOKABLE bool removeNeedle(velmor::GaugeNeedle* needle);                                   \
    QList<velmor::GaugeNeedle*> needles() const;                                                  \
public Q_SLOTS:                                                                                   \
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_SETTER_DECL)                                          \
    /* Restarts the largest and smallest value seen at the current value. */                      \
    void resetExtremes();                                                                         \
    /* Takes every further needle off the gauge. */                                               \
    void clearNeedles();                                                                          \
Q_SIGNALS:                                                                                        \
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_SIGNAL)                                               \
    VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_READ_SIGNAL)                                \
    void bandChanged(Class::Band band);                                                           \
    void exceeding(double value);                                                                 \
    void clicked(double value, int angleDegrees);                                                 \
    void needleSettledChanged(bool needleSettled);                                                \
    void settled();                                                                               \
    void needlesChanged();                                                                        \
    /* The user moved the setpoint (after setpointChanged). */                                    \
    void setpointEdited(double setpoint);                                                         \
    /* The user's edit of the setpoint ended: a release, a key's release, a wheel's turn. */      \
    void setpointEditingFinished();                                                               \
                                                                                                  \
private:                                                                                          \
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_LIST_DECL)                                            \
    ::velmor::GaugeQt::Face& velmorFace() const;                                                  \
    /* The Face that holds the needles (velmorFace() unless the class stages its properties). */  \
    ::velmor::GaugeQt::Face& velmorNeedleFace() const;                                            \
    /* Emits the signal of every property that differs from `before`, then bandChanged if due. */ \
    void velmorGaugeNotify(const ::velmor::GaugeQt::Snapshot& before);                            \
    /* Hooks the control's events to bandChanged, exceeding and clicked. */                       \
    void velmorGaugeConnect();                                                                    \
    /* Face::FollowPalette with the signals of the colours it changed. */                         \
    void velmorGaugeFollowPalette(const QPalette& palette, bool enabled);                         \
                                                                                                  \
public:

// ---- The definitions, in the Qt class's source ------------------------------------

#define VELMOR_GAUGE_QT_GETTER_DEF(Class, Type, name) \
    auto Class::name() const->Type { return ::velmor::GaugeQt::FromShared<Type>(velmorFace().name()); }
#define VELMOR_GAUGE_QT_DEF(Class, Type, Arg, name, setter, resetter, signal, conv, ctl, reach) \
    VELMOR_GAUGE_QT_GETTER_DEF(Class, Type, name)                                               \
    void Class::setter(Arg v) {                                                                 \
        const ::velmor::GaugeQt::Snapshot before = velmorFace().Capture##reach();               \
        velmorFace().setter(::velmor::GaugeQt::ToShared(v));                                    \
        velmorGaugeNotify(before);                                                              \
    }                                                                                           \
    void Class::resetter() {                                                                    \
        const ::velmor::GaugeQt::Snapshot before = velmorFace().Capture##reach();               \
        velmorFace().resetter();                                                                \
        velmorGaugeNotify(before);                                                              \
    }
#define VELMOR_GAUGE_QT_LIST_DEF_Plain(Class, name, setter, reach)
#define VELMOR_GAUGE_QT_LIST_DEF_Color(Class, name, setter, reach)
#define VELMOR_GAUGE_QT_LIST_DEF_Text(Class, name, setter, reach)
#define VELMOR_GAUGE_QT_LIST_DEF_Flags(Class, name, setter, reach)
#define VELMOR_GAUGE_QT_LIST_DEF_Enum(Class, name, setter, reach)
#define VELMOR_GAUGE_QT_LIST_DEF_Own(Class, name, setter, reach)
#define VELMOR_GAUGE_QT_LIST_DEF_List(Class, name, setter, reach)                 \
    QVariantList Class::name##AsList() const {                                    \
        QVariantList list;                                                        \
        for (const auto& e : velmorFace().name()) list.push_back(QVariant(e));    \
        return list;                                                              \
    }                                                                             \
    void Class::setter##FromList(const QVariantList& v) {                         \
        const ::velmor::GaugeQt::Snapshot before = velmorFace().Capture##reach(); \
        velmorFace().setter##FromList(v);                                         \
        velmorGaugeNotify(before);                                                \
    }
#define VELMOR_GAUGE_QT_LIST_DEF(Class, Type, Arg, name, setter, resetter, signal, conv, ctl, reach) \
    VELMOR_GAUGE_QT_LIST_DEF_##conv(Class, name, setter, reach)
#define VELMOR_GAUGE_QT_READ_DEF(Class, Type, name, signal, ctl) VELMOR_GAUGE_QT_GETTER_DEF(Class, Type, name)
#define VELMOR_GAUGE_QT_EMIT_IF_CHANGED(Type, Arg, name, setter, resetter, signal, ...) \
    if (!::velmor::GaugeQt::Same(before.name, after.name))                              \
        Q_EMIT signal(::velmor::GaugeQt::FromShared<Type>(after.name));
#define VELMOR_GAUGE_QT_EMIT_READ_IF_CHANGED(Type, name, signal, ...) \
    if (!::velmor::GaugeQt::Same(before.name, after.name)) Q_EMIT signal(after.name);
// The list's entries bound to the class being defined (velmor_gauge_qt_self::Self).
#define VELMOR_GAUGE_QT_BIND_DEF(...) VELMOR_GAUGE_QT_DEF(velmor_gauge_qt_self::Self, __VA_ARGS__)
#define VELMOR_GAUGE_QT_BIND_LIST_DEF(...) VELMOR_GAUGE_QT_LIST_DEF(velmor_gauge_qt_self::Self, __VA_ARGS__)
#define VELMOR_GAUGE_QT_BIND_READ_DEF(...) VELMOR_GAUGE_QT_READ_DEF(velmor_gauge_qt_self::Self, __VA_ARGS__)

// Defines every member that VELMOR_GAUGE_QT_OBJECT declared except
// velmorFace(). Placed once at global scope in the class's source; `Class`
// is the fully qualified name.
#define VELMOR_GAUGE_QT_DEFINE(Class)                                                                     \
    namespace velmor_gauge_qt_self {                                                                      \
    using Self = Class;                                                                                   \
    }                                                                                                     \
    static_assert(static_cast<int>(Class::High) == ::velmor::GaugeQt::High &&                             \
                  static_cast<int>(Class::AllOptions) == ::velmor::GaugeQt::AllOptions &&                 \
                  static_cast<int>(Class::ShowCaption) == ::velmor::GaugeQt::ShowCaption &&               \
                  static_cast<int>(Class::Logarithmic) == ::velmor::GaugeQt::Logarithmic &&               \
                  static_cast<int>(Class::Scientific) == ::velmor::GaugeQt::Scientific &&                 \
                  static_cast<int>(Class::Flat) == ::velmor::GaugeQt::Flat &&                             \
                  static_cast<int>(Class::DialCentre) == ::velmor::GaugeQt::DialCentre);                  \
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_BIND_DEF)                                                     \
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_BIND_LIST_DEF)                                                \
    VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_BIND_READ_DEF)                                      \
    auto Class::currentBand() const->Band { return static_cast<Band>(velmorFace().currentBand()); }       \
    void Class::resetExtremes() {                                                                         \
        const ::velmor::GaugeQt::Snapshot before = velmorFace().CaptureValue();                           \
        velmorFace().resetExtremes();                                                                     \
        velmorGaugeNotify(before);                                                                        \
    }                                                                                                     \
    double Class::angleForValue(double value) const { return velmorFace().angleForValue(value); }         \
    double Class::valueForAngle(double degrees) const { return velmorFace().valueForAngle(degrees); }     \
    QPointF Class::pointForValue(double value, double radiusShare) const {                                \
        return velmorFace().pointForValue(value, radiusShare);                                            \
    }                                                                                                     \
    QVariantList Class::tickLabels() const { return ::velmor::GaugeQt::ToVariantList(tickLabelList()); }  \
    QList<::velmor::GaugeTickLabel> Class::tickLabelList() const { return velmorFace().tickLabelList(); } \
    QList<::velmor::GaugeBand> Class::bandList() const { return velmorFace().bandList(); }                \
    void Class::setBandList(const QList<::velmor::GaugeBand>& bands) {                                    \
        const ::velmor::GaugeQt::Snapshot before = velmorFace().CaptureAll();                             \
        velmorFace().setBandList(bands);                                                                  \
        velmorGaugeNotify(before);                                                                        \
    }                                                                                                     \
    void Class::setTickLabelFormatter(std::function<QString(double value)> formatter) {                   \
        velmorFace().setTickLabelFormatter(std::move(formatter));                                         \
    }                                                                                                     \
    void Class::setValueTextFormatter(std::function<QString(double value)> formatter) {                   \
        velmorFace().setValueTextFormatter(std::move(formatter));                                         \
    }                                                                                                     \
    bool Class::needleSettled() const { return velmorNeedleFace().needleSettled(); }                      \
    bool Class::addNeedle(::velmor::GaugeNeedle* needle) {                                                \
        return velmorNeedleFace().addNeedle(needle, this);                                                \
    }                                                                                                     \
    bool Class::removeNeedle(::velmor::GaugeNeedle* needle) {                                             \
        return velmorNeedleFace().removeNeedle(needle);                                                   \
    }                                                                                                     \
    QList<velmor::GaugeNeedle*> Class::needles() const { return velmorNeedleFace().needles(); }           \
    void Class::clearNeedles() { velmorNeedleFace().clearNeedles(); }                                     \
    void Class::velmorGaugeNotify(const ::velmor::GaugeQt::Snapshot& before) {                            \
        const ::velmor::GaugeQt::Snapshot after =                                                         \
            before.all ? velmorFace().CaptureAll() : velmorFace().CaptureValue();                         \
        VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_EMIT_IF_CHANGED)                                          \
        VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_EMIT_READ_IF_CHANGED)                           \
        velmorFace().SignalBand();                                                                        \
        velmorNeedleFace().SignalSettled();                                                               \
        velmorFace().NoteExtremesSignalled();                                                             \
    }                                                                                                     \
    void Class::velmorGaugeConnect() {                                                                    \
        ::velmor::GaugeQt::Events events;                                                                 \
        events.bandChanged = [this](::velmor::GaugeQt::Band band) {                                       \
            Q_EMIT bandChanged(static_cast<Band>(band));                                                  \
        };                                                                                                \
        events.exceeding = [this](double value) { Q_EMIT exceeding(value); };                             \
        events.bandIndexChanged = [this](int index) {                                                     \
            Q_EMIT bandIndexChanged(index);                                                               \
            Q_EMIT currentBandNameChanged(velmorFace().currentBandName());                                \
        };                                                                                                \
        events.clicked = [this](double value, int angle) { Q_EMIT clicked(value, angle); };               \
        events.settledChanged = [this](bool settledNow) { Q_EMIT needleSettledChanged(settledNow); };     \
        events.settled = [this] { Q_EMIT settled(); };                                                    \
        events.needlesChanged = [this] { Q_EMIT needlesChanged(); };                                      \
        events.staleChanged = [this](bool staleNow) { Q_EMIT staleChanged(staleNow); };                   \
        events.setpointChanged = [this](double v) { Q_EMIT setpointChanged(v); };                         \
        events.setpointEdited = [this](double v) { Q_EMIT setpointEdited(v); };                           \
        events.setpointEditingFinished = [this] { Q_EMIT setpointEditingFinished(); };                    \
        events.extremesChanged = [this](bool maxChanged, bool minChanged) {                               \
            if (maxChanged) Q_EMIT maxValueChanged(velmorFace().maxValue());                              \
            if (minChanged) Q_EMIT minValueChanged(velmorFace().minValue());                              \
        };                                                                                                \
        velmorFace().Connect(std::move(events));                                                          \
    }                                                                                                     \
    void Class::velmorGaugeFollowPalette(const QPalette& palette, bool enabled) {                         \
        const ::velmor::GaugeQt::Snapshot before = velmorFace().CaptureAll();                             \
        velmorFace().FollowPalette(palette, enabled);                                                     \
        velmorGaugeNotify(before);                                                                        \
    }
