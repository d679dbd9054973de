// The Qt face of the gauge, written once for every Qt class that shows one
// (velmor::GaugeWidget in widgets/, the QML item in quick/). Folder qt/,
// CMake target Velmor::gaugeqt; it needs QtCore and QtGui only, never
// QtWidgets or QtQuick.
//
// It holds:
//  - the enums of the Qt interface: Band (Q_ENUM) and Options (Q_FLAGS, the
//    nine display options; each flag's bit is the control's option bit);
//  - the property list VELMOR_GAUGE_PROPERTIES and the read-only list
//    VELMOR_GAUGE_READ_ONLY_PROPERTIES, from which the Q_PROPERTYs, getters,
//    setter slots and NOTIFY signals of every Qt class are generated;
//  - the getters and setters on the control with the conversions (TColor
//    BGR <-> QColor, UTF-8 std::string <-> QString, TFont <-> QFont, TOptions
//    <-> Options, TBand <-> Band), and Snapshot/CaptureAll/CaptureValue, which the
//    generated setters use to signal exactly what a change changed;
//  - Connect, which wires the control's events to the signals bandChanged,
//    exceeding and clicked.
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
//       cls_VelmorGauge* gauge_ = nullptr;  // the one control it shows
//   };
//   }
//
//   // source
//   cls_VelmorGauge& MyGauge::velmorGauge() const { return *gauge_; }
//   MyGauge::MyGauge(...) {
//       gauge_ = ...;          // create the control first,
//       velmorGaugeConnect();  // then hook its events to the signals
//   }
//
// and links Velmor::gaugeqt (Velmor::widgets brings it along).
//
// The macro in the class body declares, after Q_OBJECT:
//  - per entry of VELMOR_GAUGE_PROPERTIES: Q_PROPERTY(Type name READ name
//    WRITE setName NOTIFY nameChanged), the getter, the setter as a public
//    slot and the signal nameChanged(Type);
//  - per entry of VELMOR_GAUGE_READ_ONLY_PROPERTIES: the property, its getter
//    and its signal;
//  - currentBand (NOTIFY bandChanged), exceeding(double value),
//    clicked(double value, int angleDegrees) and the slot resetExtremes();
//  - the types Band, Option and Options as members (MyGauge::Band,
//    MyGauge::High, MyGauge::ShowHub), which are the ones of this header;
//  - velmorGaugeConnect() and velmorGaugeNotify(), private and defined here,
//    and velmorGauge(), private, which the class defines (its control).
// Everything but velmorGauge() is defined inline in the class body.
// moc sees all of it: it expands the macros with the include paths that
// AUTOMOC passes on from the target's link libraries.
//
// The rules every generated setter keeps: the control decides (a value that
// it refuses leaves every property as it was); afterwards each property whose
// value differs from before emits its signal once, with the new value, so a
// refused or unchanged assignment signals nothing and a change that moves
// other properties too (a maximum below the high band moves the band) signals
// each of them. Doubles compare with NaN equal to NaN. bandChanged, exceeding
// and clicked come from the control's events (OnChangingBand, OnExceeding,
// OnMouseDown with the left button) and so also follow changes made on the
// control directly; the Qt class owns these three events of its control.
// Property signals follow only changes made through the Qt class.
//
// `value` reads NaN while the control holds no valid value (after a NaN was
// assigned); the control keeps its last number, which reappears as soon as a
// new valid value is assigned.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "Unt_velmorgauge.h"
#include "velmor/gaugeqt_export.h"

namespace velmor::GaugeQt {
Q_NAMESPACE_EXPORT(VELMOR_GAUGEQT_API)

// The band in which the value lies (the control's TBand).
enum Band { Low, Mid, High };
Q_ENUM_NS(Band)

// The display options; the bit of each is 1 << the control's TOption ordinal.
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
Q_DECLARE_FLAGS(Options, Option)
Q_FLAG_NS(Options)

}  // namespace velmor::GaugeQt

Q_DECLARE_OPERATORS_FOR_FLAGS(velmor::GaugeQt::Options)

// The writable properties:
//   X(Type, SetterArgument, name, setter, notifySignal, Conversion, ControlProperty, Reach)
// Conversion names how the control's get_/set_ControlProperty map to Type:
//   Plain  the same type on both sides
//   Color  TColor <-> QColor (system colours read as the palette's colour;
//          an invalid QColor is refused; alpha is dropped)
//   Text   UTF-8 std::string <-> QString
//   Flags  TOptions <-> Options (bits outside the nine options are dropped)
//   Own    written by hand in the source (value, ticksFont)
// Reach names what an assignment can change, and so what the setter compares
// before and after: All properties, or only the Value ones (value,
// validValue, maxValue, minValue), which spares a value update the rest.
#define VELMOR_GAUGE_PROPERTIES(X)                                                                         \
    X(double, double, value, setValue, valueChanged, Own, Value, Value)                                    \
    X(double, double, minimum, setMinimum, minimumChanged, Plain, FullScaleMin, All)                       \
    X(double, double, maximum, setMaximum, maximumChanged, Plain, FullScaleMax, All)                       \
    X(double, double, lowBand, setLowBand, lowBandChanged, Plain, LowBand, All)                            \
    X(double, double, highBand, setHighBand, highBandChanged, Plain, HighBand, All)                        \
    X(QString, const QString&, caption, setCaption, captionChanged, Text, Caption, All)                    \
    X(int, int, precision, setPrecision, precisionChanged, Plain, Precision, All)                          \
    X(int, int, angleMin, setAngleMin, angleMinChanged, Plain, AngleMin, All)                              \
    X(int, int, angleRange, setAngleRange, angleRangeChanged, Plain, AngleRange, All)                      \
    X(int, int, angleExceed, setAngleExceed, angleExceedChanged, Plain, AngleExceed, All)                  \
    X(bool, bool, antiAliased, setAntiAliased, antiAliasedChanged, Plain, AntiAliased, All)                \
    X(bool, bool, dynamic, setDynamic, dynamicChanged, Plain, EnableDynamic, All)                          \
    X(int, int, numMainTicks, setNumMainTicks, numMainTicksChanged, Plain, NumMainTicks, All)              \
    X(int, int, numSubTicks, setNumSubTicks, numSubTicksChanged, Plain, NumSubTicks, All)                  \
    X(int, int, lengthMainTicks, setLengthMainTicks, lengthMainTicksChanged, Plain, LengthMainTicks, All)  \
    X(int, int, lengthSubTicks, setLengthSubTicks, lengthSubTicksChanged, Plain, LengthSubTicks, All)      \
    X(int, int, bandThickness, setBandThickness, bandThicknessChanged, Plain, BandThickness, All)          \
    X(int, int, pointerWidth, setPointerWidth, pointerWidthChanged, Plain, PointerWidth, All)              \
    X(int, int, hubRadius, setHubRadius, hubRadiusChanged, Plain, HubRadius, All)                          \
    X(QColor, const QColor&, bodyColor, setBodyColor, bodyColorChanged, Color, BodyColor, All)             \
    X(QColor, const QColor&, displayColor, setDisplayColor, displayColorChanged, Color, DisplayColor, All) \
    X(QColor, const QColor&, ticksColor, setTicksColor, ticksColorChanged, Color, TicksColor, All)         \
    X(QColor, const QColor&, pointerColor, setPointerColor, pointerColorChanged, Color, PointerColor, All) \
    X(QColor, const QColor&, hubColor, setHubColor, hubColorChanged, Color, HubColor, All)                 \
    X(QColor, const QColor&, borderColor, setBorderColor, borderColorChanged, Color, BorderColor, All)     \
    X(QColor, const QColor&, lowBandColor, setLowBandColor, lowBandColorChanged, Color, LowBandColor, All) \
    X(QColor, const QColor&, midBandColor, setMidBandColor, midBandColorChanged, Color, MidBandColor, All) \
    X(QColor, const QColor&, highBandColor, setHighBandColor, highBandColorChanged, Color, HighBandColor,  \
      All)                                                                                                 \
    X(QFont, const QFont&, ticksFont, setTicksFont, ticksFontChanged, Own, TicksFont, All)                 \
    X(velmor::GaugeQt::Options, velmor::GaugeQt::Options, options, setOptions, optionsChanged, Flags,      \
      Options, All)

// The read-only properties: X(Type, name, notifySignal, ControlProperty).
// currentBand is declared on its own: its signal, bandChanged, comes from
// the control's event.
#define VELMOR_GAUGE_READ_ONLY_PROPERTIES(X)           \
    X(bool, validValue, validValueChanged, ValidValue) \
    X(double, maxValue, maxValueChanged, MaxValue)     \
    X(double, minValue, minValueChanged, MinValue)

namespace velmor::GaugeQt {

// ---- Conversions --------------------------------------------------------------

// A control colour as the colour it draws with (system colours resolved).
VELMOR_GAUGEQT_API QColor ToQColor(TColor color);
// A Qt colour as a plain control colour; false (and `out` untouched) for an
// invalid colour.
VELMOR_GAUGEQT_API bool FromQColor(const QColor& color, TColor* out);
VELMOR_GAUGEQT_API QString ToQString(const std::string& text);
VELMOR_GAUGEQT_API std::string FromQString(const QString& text);
// Family, point size (or pixel height), bold, italic, underline, strike-out
// and fixed pitch.
VELMOR_GAUGEQT_API QFont ToQFont(const TFont& font);
// Gives `target` the family, size, style and pitch of `font` in one change
// (one OnChange); its colour and pixels per inch stay.
VELMOR_GAUGEQT_API void AssignFont(TFont* target, const QFont& font);
// The control's font from a Qt widget's or application's font, and its body
// drawn again for it (as for a change of the system's font).
VELMOR_GAUGEQT_API void SetControlFont(cls_VelmorGauge& gauge, const QFont& font);
VELMOR_GAUGEQT_API Options ToOptions(TOptions options);
VELMOR_GAUGEQT_API TOptions FromOptions(Options options);
VELMOR_GAUGEQT_API Band ToBand(TBand band);

// Equality as the property signals see it: NaN equals NaN.
inline bool Same(double a, double b) { return a == b || (a != a && b != b); }
template <class T>
bool Same(const T& a, const T& b) {
    return a == b;
}

// ---- Properties on the control ------------------------------------------------

#define VELMOR_GAUGE_QT_DECLARE_ACCESS(Type, Arg, name, setter, ...) \
    VELMOR_GAUGEQT_API Type name(const cls_VelmorGauge& gauge);      \
    VELMOR_GAUGEQT_API void setter(cls_VelmorGauge& gauge, Arg v);
#define VELMOR_GAUGE_QT_DECLARE_READ(Type, name, signal, ctl) \
    VELMOR_GAUGEQT_API Type name(const cls_VelmorGauge& gauge);
VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_DECLARE_ACCESS)
VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_DECLARE_READ)
#undef VELMOR_GAUGE_QT_DECLARE_ACCESS
#undef VELMOR_GAUGE_QT_DECLARE_READ
VELMOR_GAUGEQT_API Band currentBand(const cls_VelmorGauge& gauge);

// Every property's value at one moment.
struct Snapshot {
#define VELMOR_GAUGE_QT_FIELD(Type, Arg, name, ...) Type name{};
#define VELMOR_GAUGE_QT_READ_FIELD(Type, name, ...) Type name{};
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_FIELD)
    VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_READ_FIELD)
#undef VELMOR_GAUGE_QT_FIELD
#undef VELMOR_GAUGE_QT_READ_FIELD
};
// CaptureAll reads every property; CaptureValue only value, validValue,
// maxValue and minValue (the others keep their defaults).
VELMOR_GAUGEQT_API Snapshot CaptureAll(const cls_VelmorGauge& gauge);
VELMOR_GAUGEQT_API Snapshot CaptureValue(const cls_VelmorGauge& gauge);
using CaptureFunction = Snapshot (*)(const cls_VelmorGauge& gauge);

// What the Qt class does with the control's events.
struct Events {
    std::function<void(Band band)> bandChanged;
    std::function<void(double value)> exceeding;
    std::function<void(double value, int angleDegrees)> clicked;
};
// Sets the control's OnChangingBand, OnExceeding and OnMouseDown to call
// `events` (a left press calls `clicked` with the control's clicked value
// and angle).
VELMOR_GAUGEQT_API void Connect(cls_VelmorGauge& gauge, Events events);

}  // namespace velmor::GaugeQt

// ---- The declarations inside a Qt class ------------------------------------------

#define VELMOR_GAUGE_QT_Q_PROPERTY(Type, Arg, name, setter, signal, ...) \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY signal)
#define VELMOR_GAUGE_QT_Q_READ_PROPERTY(Type, name, signal, ...) Q_PROPERTY(Type name READ name NOTIFY signal)
#define VELMOR_GAUGE_QT_GETTER(Type, Arg, name, ...) \
    Type name() const { return ::velmor::GaugeQt::name(velmorGauge()); }
#define VELMOR_GAUGE_QT_READ_GETTER(Type, name, ...) \
    Type name() const { return ::velmor::GaugeQt::name(velmorGauge()); }
#define VELMOR_GAUGE_QT_SETTER(Type, Arg, name, setter, signal, conv, ctl, reach)                    \
    void setter(Arg v) {                                                                             \
        const ::velmor::GaugeQt::Snapshot before = ::velmor::GaugeQt::Capture##reach(velmorGauge()); \
        ::velmor::GaugeQt::setter(velmorGauge(), v);                                                 \
        velmorGaugeNotify(before, &::velmor::GaugeQt::Capture##reach);                               \
    }
#define VELMOR_GAUGE_QT_SIGNAL(Type, Arg, name, setter, signal, ...) void signal(Type name);
#define VELMOR_GAUGE_QT_READ_SIGNAL(Type, name, signal, ...) void signal(Type name);
#define VELMOR_GAUGE_QT_EMIT_IF_CHANGED(Type, Arg, name, setter, signal, ...) \
    if (!::velmor::GaugeQt::Same(before.name, after.name)) Q_EMIT signal(after.name);
#define VELMOR_GAUGE_QT_EMIT_READ_IF_CHANGED(Type, name, signal, ...) \
    if (!::velmor::GaugeQt::Same(before.name, after.name)) Q_EMIT signal(after.name);

// Placed right after Q_OBJECT; `Class` is the class's fully qualified name.
// The class defines velmorGauge() (its control) in its source.
#define VELMOR_GAUGE_QT_OBJECT(Class)                                                              \
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_Q_PROPERTY)                                            \
    VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_Q_READ_PROPERTY)                             \
    Q_PROPERTY(velmor::GaugeQt::Band currentBand READ currentBand NOTIFY bandChanged)              \
public:                                                                                            \
    using Band = ::velmor::GaugeQt::Band;                                                          \
    using enum ::velmor::GaugeQt::Band;                                                            \
    using Option = ::velmor::GaugeQt::Option;                                                      \
    using enum ::velmor::GaugeQt::Option;                                                          \
    using Options = ::velmor::GaugeQt::Options;                                                    \
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_GETTER)                                                \
    VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_READ_GETTER)                                 \
    Band currentBand() const { return ::velmor::GaugeQt::currentBand(velmorGauge()); }             \
public Q_SLOTS:                                                                                    \
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_SETTER)                                                \
    /* Restarts the largest and smallest value seen at the current value. */                       \
    void resetExtremes() {                                                                         \
        const ::velmor::GaugeQt::Snapshot before = ::velmor::GaugeQt::CaptureValue(velmorGauge()); \
        velmorGauge().Reset();                                                                     \
        velmorGaugeNotify(before, &::velmor::GaugeQt::CaptureValue);                               \
    }                                                                                              \
Q_SIGNALS:                                                                                         \
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_SIGNAL)                                                \
    VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_READ_SIGNAL)                                 \
    void bandChanged(Class::Band band);                                                            \
    void exceeding(double value);                                                                  \
    void clicked(double value, int angleDegrees);                                                  \
                                                                                                   \
private:                                                                                           \
    ::velmor::cls_VelmorGauge& velmorGauge() const;                                                \
    /* Emits the signal of every property that differs from `before`, both read by `capture`. */   \
    void velmorGaugeNotify(const ::velmor::GaugeQt::Snapshot& before,                              \
                           ::velmor::GaugeQt::CaptureFunction capture) {                           \
        const ::velmor::GaugeQt::Snapshot after = capture(velmorGauge());                          \
        VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_EMIT_IF_CHANGED)                                   \
        VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_EMIT_READ_IF_CHANGED)                    \
    }                                                                                              \
    /* Hooks the control's events to bandChanged, exceeding and clicked. */                        \
    void velmorGaugeConnect() {                                                                    \
        ::velmor::GaugeQt::Events events;                                                          \
        events.bandChanged = [this](::velmor::GaugeQt::Band band) { Q_EMIT bandChanged(band); };   \
        events.exceeding = [this](double value) { Q_EMIT exceeding(value); };                      \
        events.clicked = [this](double value, int angle) { Q_EMIT clicked(value, angle); };        \
        ::velmor::GaugeQt::Connect(velmorGauge(), std::move(events));                              \
    }                                                                                              \
                                                                                                   \
public:
