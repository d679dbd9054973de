// The Qt side of one control: the property accessors with their conversions
// and Qt rules, the program's marks, the palette's colours and the locale's
// number format.
#include "velmor/GaugeQt.h"

#include "GaugeLooks.h"

#include <QtDebug>
#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <QtGlobal>

#include "vcl/types.h"

namespace velmor::GaugeQt {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
// The significant digits the tick numbers can show.
constexpr int kMinPrecision = 2;
constexpr int kMaxPrecision = 18;
}  // namespace

static_assert(ShowMainTicks == 1 << opShowMainTicks && ShowSubTicks == 1 << opShowSubTicks &&
              ShowTickNumbers == 1 << opShowTickNumbers && ShowLowBand == 1 << opShowMinBand &&
              ShowMidBand == 1 << opShowMidBand && ShowHighBand == 1 << opShowHighBand &&
              ShowMinMax == 1 << opShowMinMax && ShowHub == 1 << opShowHub &&
              ShowCaption == 1 << opShowCaption && AllOptions == static_cast<int>(velmor::AllOptions.Mask()));
static_assert(GaugeNeedle::Line == static_cast<int>(nsLine) &&
              GaugeNeedle::Tapered == static_cast<int>(nsTapered) &&
              GaugeNeedle::Triangle == static_cast<int>(nsTriangle));
static_assert(Low == static_cast<int>(bnLow) && Mid == static_cast<int>(bnMid) &&
              High == static_cast<int>(bnHigh));
static_assert(UnderHub == static_cast<int>(rpUnderHub) && DialCentre == static_cast<int>(rpDialCentre));

// ---- Conversions ----------------------------------------------------------------

QColor ToQColor(TColor color) {
    const TColor rgb = vcl::ColorToRGB(color);
    return QColor(static_cast<int>(vcl::GetRValue(rgb)), static_cast<int>(vcl::GetGValue(rgb)),
                  static_cast<int>(vcl::GetBValue(rgb)));
}

bool FromQColor(const QColor& color, TColor* out) {
    if (!color.isValid()) return false;
    const QColor rgb = color.toRgb();
    *out = vcl::RGB(static_cast<unsigned>(rgb.red()), static_cast<unsigned>(rgb.green()),
                    static_cast<unsigned>(rgb.blue()));
    return true;
}

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

std::string FromQString(const QString& text) { return text.toStdString(); }

QFont ToQFont(const TFont& font) {
    QFont f(QString::fromStdString(font.get_Name()));
    if (font.get_Size() > 0)
        f.setPointSize(font.get_Size());
    else if (font.get_Height() != 0)
        f.setPixelSize(std::abs(font.get_Height()));
    const vcl::TFontStyles style = font.get_Style();
    f.setBold(style.Contains(vcl::fsBold));
    f.setItalic(style.Contains(vcl::fsItalic));
    f.setUnderline(style.Contains(vcl::fsUnderline));
    f.setStrikeOut(style.Contains(vcl::fsStrikeOut));
    if (font.get_Pitch() == vcl::fpFixed) f.setFixedPitch(true);
    return f;
}

namespace {

// AssignFont, saying in `why` why a font is refused.
bool AssignFontOrSay(TFont* target, const QFont& font, QString* why) {
    TFont next;
    next.Assign(*target);  // colour and pixels per inch stay
    next.set_Name(font.family().toStdString());
    // A size the control cannot draw leaves the whole font as it was.
    if (font.pointSize() > 0) {
        next.set_Size(font.pointSize());
        if (next.get_Size() != font.pointSize()) {
            *why = QStringLiteral("%1 points is beyond the %2 pixels a font may have")
                       .arg(font.pointSize())
                       .arg(vcl::MaxFontHeight);
            return false;
        }
    } else if (font.pixelSize() > 0) {
        next.set_Height(-font.pixelSize());
        if (next.get_Height() != -font.pixelSize()) {
            *why = QStringLiteral("%1 pixels is beyond the %2 pixels a font may have")
                       .arg(font.pixelSize())
                       .arg(vcl::MaxFontHeight);
            return false;
        }
    }
    vcl::TFontStyles style;
    if (font.bold()) style << vcl::fsBold;
    if (font.italic()) style << vcl::fsItalic;
    if (font.underline()) style << vcl::fsUnderline;
    if (font.strikeOut()) style << vcl::fsStrikeOut;
    next.set_Style(style);
    next.set_Pitch(font.fixedPitch() ? vcl::fpFixed : vcl::fpDefault);
    target->Assign(next);
    return true;
}

}  // namespace

bool AssignFont(TFont* target, const QFont& font) {
    QString why;
    if (AssignFontOrSay(target, font, &why)) return true;
    qWarning("velmor: font refused: %s", qPrintable(why));
    return false;
}

Options ToOptions(TOptions options) { return Options::fromInt(static_cast<int>(options.Mask())); }

TOptions FromOptions(Options options) {
    return TOptions::FromMask(static_cast<std::uint32_t>(options.toInt()) & velmor::AllOptions.Mask());
}

Band ToBand(TBand band) {
    switch (band) {
    case bnLow:
        return Low;
    case bnMid:
        return Mid;
    case bnHigh:
        return High;
    }
    return Low;
}

namespace {

// Each item of `items` as the map `map` makes of it.
template <class T, class F>
QVariantList MapsOf(const QList<T>& items, F map) {
    QVariantList list;
    list.reserve(items.size());
    for (const T& item : items) list.push_back(QVariantMap(map(item)));
    return list;
}

}  // namespace

QVariantList ToVariantList(const QList<GaugeTickLabel>& labels) {
    return MapsOf(labels, [](const GaugeTickLabel& l) {
        return QVariantMap{{QStringLiteral("value"), l.value},
                           {QStringLiteral("text"), l.text},
                           {QStringLiteral("box"), l.box}};
    });
}

QVariantList ToVariantList(const QList<GaugeBand>& bands) {
    return MapsOf(bands, [](const GaugeBand& b) {
        return QVariantMap{{QStringLiteral("from"), b.from},
                           {QStringLiteral("to"), b.to},
                           {QStringLiteral("color"), b.color},
                           {QStringLiteral("name"), b.name}};
    });
}

namespace {

constexpr qsizetype kMaxBands = 64;
constexpr qsizetype kMaxTickValues = 200;

// Why the control would refuse `bands` (empty: it takes them).
QString BandListFault(const QList<GaugeBand>& bands) {
    if (bands.size() > kMaxBands)
        return QStringLiteral("%1 bands, more than %2").arg(bands.size()).arg(kMaxBands);
    for (qsizetype i = 0; i < bands.size(); ++i) {
        const GaugeBand& b = bands[i];
        if (!std::isfinite(b.from) || !std::isfinite(b.to))
            return QStringLiteral("band %1: from and to must be finite").arg(i);
        if (b.from > b.to) return QStringLiteral("band %1: from %2 above to %3").arg(i).arg(b.from).arg(b.to);
        if (!b.color.isValid()) return QStringLiteral("band %1: not a colour").arg(i);
    }
    return {};
}

// A list element as a number: false for anything else (a text, even one
// that reads as a number, a bool, a missing or null value).
bool AsNumber(const QVariant& v, double* out) {
    const QMetaType type = v.metaType();
    if (!v.isValid() || v.isNull() || type == QMetaType::fromType<QString>() ||
        type == QMetaType::fromType<bool>())
        return false;
    bool ok = false;
    *out = v.toDouble(&ok);
    return ok;
}

// A number of a band map: false when it is missing or no number.
bool NumberOf(const QVariantMap& map, const char* key, double* out) {
    const auto it = map.constFind(QLatin1String(key));
    return it != map.constEnd() && AsNumber(*it, out);
}

}  // namespace

bool FromVariantList(const QVariantList& list, const QColor& missingColor, QList<GaugeBand>* out,
                     QString* why) {
    QList<GaugeBand> bands;
    if (list.size() > kMaxBands) {
        *why = QStringLiteral("%1 bands, more than %2").arg(list.size()).arg(kMaxBands);
        return false;
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QVariant& item = list[i];
        if (!item.canConvert<QVariantMap>()) {
            *why = QStringLiteral("band %1: not a map {from, to, color, name}").arg(i);
            return false;
        }
        const QVariantMap map = item.toMap();
        GaugeBand b;
        if (!NumberOf(map, "from", &b.from) || !NumberOf(map, "to", &b.to)) {
            *why = QStringLiteral("band %1: from and to must be numbers").arg(i);
            return false;
        }
        const QVariant color = map.value(QStringLiteral("color"));
        if (!color.isValid())
            b.color = missingColor;
        else if (color.metaType() == QMetaType::fromType<QColor>())
            b.color = color.value<QColor>();
        else if (color.metaType() == QMetaType::fromType<QString>())
            b.color = QColor(color.toString());
        b.name = map.value(QStringLiteral("name")).toString();
        bands.push_back(b);
    }
    *why = BandListFault(bands);
    if (!why->isEmpty()) return false;
    *out = bands;
    return true;
}

void SetControlFont(cls_VelmorGauge& gauge, const QFont& font) {
    AssignFont(gauge.get_Font(), font);
    gauge.Perform(vcl::CM_SYSFONTCHANGED);
}

// ---- The Face's state -------------------------------------------------------------

namespace {

constexpr std::size_t kPropertyCount = static_cast<std::size_t>(Property::Count);
constexpr std::size_t Index(Property p) { return static_cast<std::size_t>(p); }

constexpr std::size_t kSlots = static_cast<std::size_t>(Slot::Count);

// Each slot's palette colour comes from the look (GaugeLooks.cpp).
struct SlotInfo {
    int property;  // Property index, -1 for the font colours
    bool font;     // a font's colour: the body is drawn again after a change
    TColor (*get)(const cls_VelmorGauge&);
    void (*set)(cls_VelmorGauge&, TColor);
};

#define VELMOR_GAUGE_QT_SLOT(prop, ctl)                                                                  \
    {                                                                                                    \
        static_cast<int>(Property::prop), false, [](const cls_VelmorGauge& g) { return g.get_##ctl(); }, \
            [](cls_VelmorGauge& g, TColor c) { g.set_##ctl(c); }                                         \
    }
const std::array<SlotInfo, kSlots> kSlotInfo = {{
    VELMOR_GAUGE_QT_SLOT(bodyColor, BodyColor),
    VELMOR_GAUGE_QT_SLOT(displayColor, DisplayColor),
    VELMOR_GAUGE_QT_SLOT(ticksColor, TicksColor),
    VELMOR_GAUGE_QT_SLOT(pointerColor, PointerColor),
    VELMOR_GAUGE_QT_SLOT(hubColor, HubColor),
    VELMOR_GAUGE_QT_SLOT(borderColor, BorderColor),
    VELMOR_GAUGE_QT_SLOT(lowBandColor, LowBandColor),
    VELMOR_GAUGE_QT_SLOT(midBandColor, MidBandColor),
    VELMOR_GAUGE_QT_SLOT(highBandColor, HighBandColor),
    VELMOR_GAUGE_QT_SLOT(overRangeColor, OverRangeColor),
    VELMOR_GAUGE_QT_SLOT(staleColor, StaleColor),
    VELMOR_GAUGE_QT_SLOT(setpointColor, SetpointColor),
    {-1, true, [](const cls_VelmorGauge& g) { return g.get_TicksFont()->get_Color(); },
     [](cls_VelmorGauge& g, TColor c) { g.get_TicksFont()->set_Color(c); }},
    {-1, true, [](const cls_VelmorGauge& g) { return g.get_Font()->get_Color(); },
     [](cls_VelmorGauge& g, TColor c) { g.get_Font()->set_Color(c); }},
}};
#undef VELMOR_GAUGE_QT_SLOT

QColor Blend(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// Whether the control takes the limits lo .. hi (its own test); on a
// logarithmic scale their logarithms must differ too.
bool Accepts(double lo, double hi, bool logarithmic = false) {
    if (!(hi >= lo + cls_VelmorGauge::MinValueRange)) return false;
    const double span = hi - lo;
    if (!(span > 0.0) || !std::isfinite(span)) return false;
    if (!logarithmic) return true;
    const double decades = std::log10(hi) - std::log10(lo);
    return lo > 0.0 && decades > 0.0 && std::isfinite(decades);
}

// The smallest maximum the control takes above the minimum `lo`; on a
// logarithmic scale, where the logarithms must differ too, the span is
// doubled until they do (within twice the smallest).
double SmallestAbove(double lo, bool logarithmic = false) {
    double hi = lo + cls_VelmorGauge::MinValueRange;
    if (!(hi > lo)) hi = std::nextafter(lo, kInf);
    for (int i = 0; i < 4 && !Accepts(lo, hi) && std::isfinite(hi); ++i) hi = std::nextafter(hi, kInf);
    for (double span = hi - lo; logarithmic && !Accepts(lo, hi, true) && std::isfinite(hi) && span > 0;)
        hi = lo + (span *= 2);
    return hi;
}

// The largest minimum the control takes below the maximum `hi` (as above).
double LargestBelow(double hi, bool logarithmic = false) {
    double lo = hi - cls_VelmorGauge::MinValueRange;
    if (!(lo < hi)) lo = std::nextafter(hi, -kInf);
    for (int i = 0; i < 4 && !Accepts(lo, hi) && std::isfinite(lo); ++i) lo = std::nextafter(lo, -kInf);
    for (double span = hi - lo; logarithmic && !Accepts(lo, hi, true) && lo > 0 && span > 0;)
        lo = hi - (span *= 2);
    return lo;
}

// A value as a warning names it.
QString Describe(double v) { return QString::number(v, 'g', 17); }
QString Describe(int v) { return QString::number(v); }
QString Describe(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString Describe(const QString& v) {
    constexpr qsizetype kShown = 40;
    if (v.size() <= kShown) return u'"' + v + u'"';
    return u'"' + v.left(kShown) + QStringLiteral("...\" (%1 characters)").arg(v.size());
}
QString Describe(Options v) { return QString::number(v.toInt()); }
template <class E>
requires std::is_enum_v<E> QString Describe(E v) { return QString::number(static_cast<int>(v)); }

// What the Face gives the control for a value: the value itself, but for
// precision, held to the digits the tick numbers show (2 .. 18), and
// pointerWidth, whose negative widths the control stores as 1.
template <class T>
const T& Taken(Property, const T& v) {
    return v;
}
int Taken(Property p, int v) {
    if (p == Property::precision) return std::clamp(v, kMinPrecision, kMaxPrecision);
    if (p == Property::pointerWidth && v < 0) return 1;
    return v;
}

// Why a value is refused before the control sees it (empty: it is not):
// options with bits outside the nine (an int from QML or a form: -1, 0x7000).
template <class T>
QString Fault(const T&) {
    return {};
}
QString Fault(Options v) {
    if ((v.toInt() & ~static_cast<int>(AllOptions)) == 0) return {};
    return QStringLiteral("%1 has bits outside the nine options").arg(Describe(v));
}

// The control draws once for a compound change.
class Batch {
public:
    explicit Batch(cls_VelmorGauge& gauge) : gauge_(gauge) { gauge_.BeginUpdate(); }
    ~Batch() { gauge_.EndUpdate(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    cls_VelmorGauge& gauge_;
};

}  // namespace

struct Face::Data {
    explicit Data(cls_VelmorGauge& g) : gauge(g) {}

    cls_VelmorGauge& gauge;
    std::function<void(const QString&)> warnHandler;  // none: qWarning
    std::bitset<kPropertyCount> marks;                // set by the program
    std::array<bool, kSlots> ownFont{};               // a font colour the program set on the control
    Snapshot defaults;                                // the control's, when the Face was made
    Events events;
    // The bands as set, and as last given to the control (held within the limits).
    double low = 0.0, high = 0.0, givenLow = 0.0, givenHigh = 0.0;
    // The value arc's origin likewise (NaN: the scale's minimum).
    double arcOrigin = 0.0, givenArcOrigin = 0.0;
    Band shown = Low;  // the band last reported
    // The scale type as set; a logarithmic one waits while the minimum is not
    // above zero (warned: the warning for that wait is given).
    ScaleType scale = Linear;
    bool warned = false;
    bool formatter = false;       // a tick label formatter is set
    bool valueFormatter = false;  // a value text formatter is set
    // The further needles in the control's order, whether the needles were
    // last reported at rest, and a rest the control reported since.
    std::vector<GaugeNeedle*> needles;
    bool shownSettled = true;
    bool settledPending = false;
    long long wheel = 0;  // the wheel's eighths of a degree not yet stepped
    int busy = 0;         // inside a setter: the control's band event waits for its end
    // The largest and smallest values as the signals last told them.
    double lastMax = 0.0, lastMin = 0.0;
    // The look: the last palette given, whether the control is enabled, the
    // colours as set or as the Active group gives them, the control's colours
    // as first seen and as last written.
    bool haveLook = false;
    bool enabled = true;
    QPalette palette;
    std::array<QColor, kSlots> logical;
    std::array<TColor, kSlots> initial{};
    std::array<TColor, kSlots> written{};
    // The look preset, the property values it gives (and Classic's, the
    // control's own), the settings without a property as last given, and as
    // the control held them then (it turns down margins that do not fit its
    // size: those are given again after a resize).
    Look look = Classic;
    Snapshot classic;
    ControlLook classicControl, givenControl, heldControl;
    // The control's drawing held (a BeginUpdate of the Face's own is open).
    bool held = false;

    // The palette colour of a slot in the current look; none: the control's.
    std::optional<QColor> RoleColor(std::size_t slot, QPalette::ColorGroup group) const {
        return LookColor(look, static_cast<Slot>(slot), palette, group);
    }
    void Mark(Property p) { marks.set(Index(p)); }
    void Warn(const QString& message) const {
        if (warnHandler)
            warnHandler(message);
        else
            qWarning("velmor: %s", qPrintable(message));
    }
    // Warns when the control left a property as it was rather than take
    // `given` (a value it stores otherwise, as it documents, is taken).
    template <class T>
    void WarnIfRefused(const char* name, const T& before, const T& given, const T& now) const {
        if (Same(now, given) || !Same(now, before)) return;
        Warn(QStringLiteral("%1 refused: %2; it stays %3")
                 .arg(QLatin1String(name), Describe(given), Describe(now)));
    }
    bool Own(std::size_t slot) const {
        const int p = kSlotInfo[slot].property;
        return p >= 0 ? marks.test(static_cast<std::size_t>(p)) : ownFont[slot];
    }
    QColor ColorOf(Slot s) const {
        const auto i = static_cast<std::size_t>(s);
        return enabled ? ToQColor(kSlotInfo[i].get(gauge)) : logical[i];
    }
    // The bands as set: the control's own where it no longer holds what it
    // was given (set on it directly).
    double LowAsSet() const { return Same(gauge.get_LowBand(), givenLow) ? low : gauge.get_LowBand(); }
    double HighAsSet() const { return Same(gauge.get_HighBand(), givenHigh) ? high : gauge.get_HighBand(); }
    // Gives the control the bands as set, held within the limits.
    void GiveBands(double lowBand, double highBand) {
        low = lowBand;
        high = highBand;
        const double lo = gauge.get_FullScaleMin(), hi = gauge.get_FullScaleMax();
        // A NaN stays NaN (the control takes it).
        gauge.set_LowBand(lowBand < lo ? lo : lowBand > hi ? hi : lowBand);
        gauge.set_HighBand(highBand < lo ? lo : highBand > hi ? hi : highBand);
        givenLow = gauge.get_LowBand();
        givenHigh = gauge.get_HighBand();
    }
    // The setpoint as set, and as the control took it (held within its
    // limits): a change of the limits gives it the setpoint as set again,
    // so the order of the setpoint and its limits does not matter. A
    // setpoint the control holds otherwise (the user's edit, or one set on
    // it directly) is the one as set from then on.
    double setpoint = std::numeric_limits<double>::quiet_NaN();
    double givenSetpoint = std::numeric_limits<double>::quiet_NaN();
    double SetpointAsSet() const {
        return Same(gauge.get_Setpoint(), givenSetpoint) ? setpoint : gauge.get_Setpoint();
    }
    void GiveSetpoint(double v) {
        const bool hadMarker = !std::isnan(gauge.get_Setpoint());
        setpoint = v;
        gauge.set_Setpoint(v);
        givenSetpoint = gauge.get_Setpoint();
        if (hadMarker != !std::isnan(givenSetpoint)) FollowControl();  // the marker's room
    }
    // Gives the control the setpoint as set when a limit setter is done.
    class SetpointAfter {
    public:
        explicit SetpointAfter(Data& d) : d_(d), setpoint_(d.SetpointAsSet()) {}
        ~SetpointAfter() { d_.GiveSetpoint(setpoint_); }
        SetpointAfter(const SetpointAfter&) = delete;
        SetpointAfter& operator=(const SetpointAfter&) = delete;

    private:
        Data& d_;
        double setpoint_;
    };
    double ArcOriginAsSet() const {
        return Same(gauge.get_ValueArcOrigin(), givenArcOrigin) ? arcOrigin : gauge.get_ValueArcOrigin();
    }
    // Gives the control the origin as set, held within the limits.
    void GiveArcOrigin(double origin) {
        arcOrigin = origin;
        gauge.set_ValueArcOrigin(
            std::isnan(origin) ? origin
                               : std::clamp(origin, gauge.get_FullScaleMin(), gauge.get_FullScaleMax()));
        givenArcOrigin = gauge.get_ValueArcOrigin();
    }
    ScaleType ScaleAsSet() const { return gauge.get_ScaleType() == stLogarithmic ? Logarithmic : scale; }
    // Gives the control the scale type as set, where the minimum allows it.
    void ApplyScale() {
        if (scale != Logarithmic) return;
        if (gauge.get_FullScaleMin() > 0) {
            gauge.set_ScaleType(stLogarithmic);
            warned = false;
            return;
        }
        gauge.set_ScaleType(stLinear);
        if (warned) return;
        warned = true;
        Warn(QStringLiteral("a logarithmic scale needs a minimum above zero (minimum %1): drawn linear until "
                            "it is")
                 .arg(gauge.get_FullScaleMin()));
    }
    // Gives the control the scale type as set when a limit setter is done.
    class ScaleAfter {
    public:
        explicit ScaleAfter(Data& d) : d_(d) {
            if (d_.gauge.get_ScaleType() == stLogarithmic) d_.scale = Logarithmic;
        }
        ~ScaleAfter() { d_.ApplyScale(); }
        ScaleAfter(const ScaleAfter&) = delete;
        ScaleAfter& operator=(const ScaleAfter&) = delete;

    private:
        Data& d_;
    };
    // Warns, once a limit setter is done, if the limit did not take `given`.
    class LimitCheck {
    public:
        LimitCheck(const Data& d, const char* name, double given, double (cls_VelmorGauge::*get)() const)
            : d_(d), name_(name), given_(given), get_(get), before_((d.gauge.*get)()) {}
        ~LimitCheck() { d_.WarnIfRefused(name_, before_, given_, (d_.gauge.*get_)()); }
        LimitCheck(const LimitCheck&) = delete;
        LimitCheck& operator=(const LimitCheck&) = delete;

    private:
        const Data& d_;
        const char* name_;
        double given_;
        double (cls_VelmorGauge::*get_)() const;
        double before_;
    };
    void SetColor(Slot s, const QColor& v);
    void ResetColor(Slot s);
    void ApplyLook();
    // The settings without a property for the current look and palette.
    ControlLook LookOfControl() const {
        const std::size_t pointer = static_cast<std::size_t>(Slot::PointerColor);
        ControlLook c =
            LookControl(look, classicControl, haveLook ? logical[pointer] : ToQColor(written[pointer]));
        // Where the look leaves the dial no margin, room for the setpoint's
        // marker beyond the band ring.
        if (look != Classic && !std::isnan(gauge.get_Setpoint()))
            c.padding += cls_VelmorGauge::SetpointMarkerReach;
        return c;
    }
    void FollowControl() {
        ControlLook next = LookOfControl();
        // A value arc colour that the program set is its own.
        if (marks.test(Index(Property::valueArcColor))) next.valueArcColor = heldControl.valueArcColor;
        heldControl = FollowControlLook(gauge, heldControl, next);
        givenControl = next;
    }
};

namespace {

// Counts a Face setter in progress.
class Busy {
public:
    explicit Busy(int& count) : count_(count) { ++count_; }
    ~Busy() { --count_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    int& count_;
};

}  // namespace

void Face::Data::SetColor(Slot s, const QColor& v) {
    TColor c = 0;
    if (!FromQColor(v, &c)) return;
    const auto i = static_cast<std::size_t>(s);
    marks.set(static_cast<std::size_t>(kSlotInfo[i].property));
    logical[i] = ToQColor(c);
    if (haveLook) {
        ApplyLook();
        return;
    }
    kSlotInfo[i].set(gauge, c);
    written[i] = kSlotInfo[i].get(gauge);
}

void Face::Data::ResetColor(Slot s) {
    const auto i = static_cast<std::size_t>(s);
    marks.reset(static_cast<std::size_t>(kSlotInfo[i].property));
    if (haveLook) {
        ApplyLook();
        return;
    }
    kSlotInfo[i].set(gauge, initial[i]);
    written[i] = kSlotInfo[i].get(gauge);
    logical[i] = ToQColor(written[i]);
}

void Face::Data::ApplyLook() {
    if (!haveLook) return;
    // A colour the program put on the control directly is its own from now on.
    for (std::size_t i = 0; i < kSlots; ++i) {
        const TColor now = kSlotInfo[i].get(gauge);
        if (now == written[i]) continue;
        written[i] = now;
        logical[i] = ToQColor(now);
        if (kSlotInfo[i].property >= 0)
            marks.set(static_cast<std::size_t>(kSlotInfo[i].property));
        else
            ownFont[i] = true;
    }
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    // A colour without a palette role in this look is the control's own.
    for (std::size_t i = 0; i < kSlots; ++i)
        if (!Own(i)) logical[i] = RoleColor(i, QPalette::Active).value_or(ToQColor(initial[i]));
    const auto display = static_cast<std::size_t>(Slot::DisplayColor);
    const QColor face = !Own(display) ? RoleColor(display, group).value_or(logical[display])
                        : enabled
                            ? logical[display]
                            : Blend(logical[display], palette.color(QPalette::Disabled, QPalette::Window));
    const Batch batch(gauge);
    bool fonts = false;
    for (std::size_t i = 0; i < kSlots; ++i) {
        const SlotInfo& info = kSlotInfo[i];
        QColor drawn;
        const std::optional<QColor> role = Own(i) ? std::nullopt : RoleColor(i, group);
        if (role)
            drawn = *role;
        else if (enabled)
            drawn = logical[i];
        else
            drawn = i == display ? face : Blend(logical[i], face);
        TColor c = 0;
        if (!FromQColor(drawn, &c)) continue;
        if (info.get(gauge) != c) {
            info.set(gauge, c);
            fonts = fonts || info.font;
        }
        written[i] = info.get(gauge);
    }
    if (fonts) gauge.Perform(vcl::CM_SYSFONTCHANGED);
    FollowControl();
}

// ---- The Face ----------------------------------------------------------------------

Face::Face(cls_VelmorGauge& gauge, bool held) : d_(std::make_unique<Data>(gauge)) {
    if (held) {
        gauge.BeginUpdate();
        d_->held = true;
    }
    // A List property reads as a QVariantList; property("tickValues")
    // .value<QList<double>>() gives its numbers.
    static const bool listConverts =
        QMetaType::hasRegisteredConverterFunction<QVariantList, QList<double>>() ||
        QMetaType::registerConverter<QVariantList, QList<double>>([](const QVariantList& l) {
            QList<double> out;
            out.reserve(l.size());
            for (const QVariant& v : l) out.push_back(v.toDouble());
            return out;
        });
    Q_UNUSED(listConverts)
    for (std::size_t i = 0; i < kSlots; ++i) {
        d_->initial[i] = d_->written[i] = kSlotInfo[i].get(gauge);
        d_->logical[i] = ToQColor(d_->initial[i]);
    }
    d_->low = d_->givenLow = gauge.get_LowBand();
    d_->high = d_->givenHigh = gauge.get_HighBand();
    d_->arcOrigin = d_->givenArcOrigin = gauge.get_ValueArcOrigin();
    d_->scale = gauge.get_ScaleType() == stLogarithmic ? Logarithmic : Linear;
    d_->setpoint = d_->givenSetpoint = gauge.get_Setpoint();
    // The control's own settings are the Classic look; the Qt face's
    // default look fills in what the program does not set.
    d_->classic = CaptureAll();
    d_->classicControl = d_->givenControl = d_->heldControl = ReadControlLook(gauge);
    // What the control turned down for its size then, it may take now.
    gauge.set_OnResize([d = d_.get()](vcl::TObject*) {
        if (d->heldControl != d->givenControl) d->FollowControl();
    });
    d_->defaults = LookDefaults(Classic, d_->classic);
    FollowLook(Modern);
    d_->shown = currentBand();
}

Face::~Face() { DetachNeedles(); }

cls_VelmorGauge& Face::gauge() const { return d_->gauge; }

void Face::setWarningHandler(std::function<void(const QString& message)> handler) {
    d_->warnHandler = std::move(handler);
}

void Face::warn(const QString& message) const { d_->Warn(message); }

bool Face::isSet(Property property) const { return d_->marks.test(Index(property)); }

namespace {
// A read-only property's value as Qt reads it.
template <class T>
T ReadOnly(const T& v) {
    return v;
}
QString ReadOnly(const std::string& v) { return ToQString(v); }
}  // namespace

// The generic accessors, one set per conversion.
#define VELMOR_GAUGE_QT_GET_Plain(ctl) d_->gauge.get_##ctl()
#define VELMOR_GAUGE_QT_SET_Plain(ctl) d_->gauge.set_##ctl(taken)
#define VELMOR_GAUGE_QT_GET_Text(ctl) ToQString(d_->gauge.get_##ctl())
#define VELMOR_GAUGE_QT_SET_Text(ctl) d_->gauge.set_##ctl(FromQString(taken))
#define VELMOR_GAUGE_QT_GET_Flags(ctl) ToOptions(d_->gauge.get_##ctl())
#define VELMOR_GAUGE_QT_SET_Flags(ctl) d_->gauge.set_##ctl(FromOptions(taken))

#define VELMOR_GAUGE_QT_FACE_Plain(Type, Arg, name, setter, resetter, conv, ctl) \
    Type Face::name() const { return VELMOR_GAUGE_QT_GET_##conv(ctl); }          \
    void Face::setter(Arg v) {                                                   \
        if (const QString fault = Fault(v); !fault.isEmpty()) {                  \
            d_->Warn(QStringLiteral(#name " refused: ") + fault);                \
            return;                                                              \
        }                                                                        \
        const Busy busy(d_->busy);                                               \
        d_->Mark(Property::name);                                                \
        const Type before = name();                                              \
        const Type taken = Taken(Property::name, v);                             \
        VELMOR_GAUGE_QT_SET_##conv(ctl);                                         \
        d_->WarnIfRefused(#name, before, taken, name());                         \
    }                                                                            \
    void Face::resetter() {                                                      \
        setter(d_->defaults.name);                                               \
        d_->marks.reset(Index(Property::name));                                  \
    }
#define VELMOR_GAUGE_QT_FACE_Text VELMOR_GAUGE_QT_FACE_Plain
#define VELMOR_GAUGE_QT_FACE_Flags VELMOR_GAUGE_QT_FACE_Plain
// A value outside the enum's keys (an int from QML or a form) is refused
// before it becomes one of the control's enums, where it would have no value.
constexpr bool EnumInRange(TickLabelNotation v) { return v >= Plain && v <= Scientific; }
constexpr bool EnumInRange(GaugeNeedle::Shape v) {
    return v >= GaugeNeedle::Line && v <= GaugeNeedle::Triangle;
}
constexpr bool EnumInRange(ReadoutPlace v) { return v == UnderHub || v == DialCentre; }
#define VELMOR_GAUGE_QT_FACE_Enum(Type, Arg, name, setter, resetter, conv, ctl)                    \
    Type Face::name() const { return static_cast<Type>(d_->gauge.get_##ctl()); }                   \
    void Face::setter(Arg v) {                                                                     \
        if (!EnumInRange(v)) {                                                                     \
            d_->Warn(QStringLiteral(#name " refused: %1 is none of its values").arg(Describe(v))); \
            return;                                                                                \
        }                                                                                          \
        const Busy busy(d_->busy);                                                                 \
        d_->Mark(Property::name);                                                                  \
        d_->gauge.set_##ctl(static_cast<std::remove_cvref_t<decltype(d_->gauge.get_##ctl())>>(v)); \
    }                                                                                              \
    void Face::resetter() {                                                                        \
        setter(d_->defaults.name);                                                                 \
        d_->marks.reset(Index(Property::name));                                                    \
    }
#define VELMOR_GAUGE_QT_FACE_Color(Type, Arg, name, setter, resetter, conv, ctl) \
    Type Face::name() const { return d_->ColorOf(Slot::ctl); }                   \
    void Face::setter(Arg v) {                                                   \
        if (!v.isValid()) {                                                      \
            d_->Warn(QStringLiteral(#name " refused: not a valid colour"));      \
            return;                                                              \
        }                                                                        \
        d_->SetColor(Slot::ctl, v);                                              \
    }                                                                            \
    void Face::resetter() { d_->ResetColor(Slot::ctl); }
// value, minimum, maximum and ticksFont: written out below, their resets here.
#define VELMOR_GAUGE_QT_FACE_Own(Type, Arg, name, setter, resetter, conv, ctl) \
    void Face::resetter() {                                                    \
        setter(d_->defaults.name);                                             \
        d_->marks.reset(Index(Property::name));                                \
    }
#define VELMOR_GAUGE_QT_FACE_List VELMOR_GAUGE_QT_FACE_Own
#define VELMOR_GAUGE_QT_FACE(Type, Arg, name, setter, resetter, signal, conv, ctl, reach) \
    VELMOR_GAUGE_QT_FACE_##conv(Type, Arg, name, setter, resetter, conv, ctl)
#define VELMOR_GAUGE_QT_FACE_READ(Type, name, signal, ctl) \
    Type Face::name() const { return ReadOnly(d_->gauge.get_##ctl()); }

VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_FACE)
VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_FACE_READ)

double Face::value() const {
    return d_->gauge.get_ValidValue() ? d_->gauge.get_Value() : std::numeric_limits<double>::quiet_NaN();
}

void Face::setValue(double v) {
    const Busy busy(d_->busy);
    d_->Mark(Property::value);
    d_->gauge.set_Value(v);
}

double Face::minimum() const { return d_->gauge.get_FullScaleMin(); }

double Face::maximum() const { return d_->gauge.get_FullScaleMax(); }

// A limit as QAbstractSlider takes it: beyond the other limit, it moves the
// other one to the smallest span the control takes. The bands stay as set.
void Face::setMinimum(double v) {
    const Busy busy(d_->busy);
    d_->Mark(Property::minimum);
    cls_VelmorGauge& g = d_->gauge;
    const Data::LimitCheck check(*d_, "minimum", v, &cls_VelmorGauge::get_FullScaleMin);
    if (std::isnan(v) || v == g.get_FullScaleMin()) return;
    const double low = d_->LowAsSet(), high = d_->HighAsSet(), origin = d_->ArcOriginAsSet();
    const Batch batch(g);
    const Data::ScaleAfter scale(*d_);
    const Data::SetpointAfter setpoint(*d_);
    // A logarithmic scale waits for a minimum above zero again.
    if (d_->scale == Logarithmic && !(v > 0)) g.set_ScaleType(stLinear);
    const bool log = g.get_ScaleType() == stLogarithmic;
    if (Accepts(v, g.get_FullScaleMax(), log)) {
        g.set_FullScaleMin(v);
    } else {
        const double hi = SmallestAbove(v, log);
        if (!(hi > g.get_FullScaleMax()) || !Accepts(v, hi, log)) return;  // refused either way
        g.set_FullScaleMax(hi);
        if (g.get_FullScaleMax() != hi) return;  // the span from the old minimum is not finite
        g.set_FullScaleMin(v);
    }
    d_->GiveBands(low, high);
    d_->GiveArcOrigin(origin);
}

void Face::setMaximum(double v) {
    const Busy busy(d_->busy);
    d_->Mark(Property::maximum);
    cls_VelmorGauge& g = d_->gauge;
    const Data::LimitCheck check(*d_, "maximum", v, &cls_VelmorGauge::get_FullScaleMax);
    if (std::isnan(v) || v == g.get_FullScaleMax()) return;
    const double low = d_->LowAsSet(), high = d_->HighAsSet(), origin = d_->ArcOriginAsSet();
    const Batch batch(g);
    const Data::ScaleAfter scale(*d_);
    const Data::SetpointAfter setpoint(*d_);
    if (d_->scale == Logarithmic && !Accepts(g.get_FullScaleMin(), v) && !(LargestBelow(v) > 0))
        g.set_ScaleType(stLinear);
    const bool log = g.get_ScaleType() == stLogarithmic;
    if (Accepts(g.get_FullScaleMin(), v, log)) {
        g.set_FullScaleMax(v);
    } else {
        const double lo = LargestBelow(v, log);
        if (!(lo < g.get_FullScaleMin()) || !Accepts(lo, v, log)) return;
        g.set_FullScaleMin(lo);
        if (g.get_FullScaleMin() != lo) return;
        g.set_FullScaleMax(v);
    }
    d_->GiveBands(low, high);
    d_->GiveArcOrigin(origin);
}

double Face::valueArcOrigin() const { return d_->ArcOriginAsSet(); }

// Stored as set, so that the order of it and the limits does not matter;
// the control draws it held within them. Infinities are refused.
void Face::setValueArcOrigin(double v) {
    if (std::isinf(v)) {
        d_->Warn(QStringLiteral("valueArcOrigin refused: %1; it stays %2")
                     .arg(Describe(v), Describe(d_->ArcOriginAsSet())));
        return;
    }
    const Busy busy(d_->busy);
    d_->Mark(Property::valueArcOrigin);
    d_->GiveArcOrigin(v);
}

double Face::lowBand() const { return d_->LowAsSet(); }

double Face::highBand() const { return d_->HighAsSet(); }

void Face::setLowBand(double v) {
    const Busy busy(d_->busy);
    d_->Mark(Property::lowBand);
    const Batch batch(d_->gauge);
    d_->GiveBands(v, d_->HighAsSet());
}

void Face::setHighBand(double v) {
    const Busy busy(d_->busy);
    d_->Mark(Property::highBand);
    const Batch batch(d_->gauge);
    d_->GiveBands(d_->LowAsSet(), v);
}

QFont Face::ticksFont() const { return ToQFont(*d_->gauge.get_TicksFont()); }

void Face::setTicksFont(const QFont& v) {
    const Busy busy(d_->busy);
    d_->Mark(Property::ticksFont);
    TFont* font = d_->gauge.get_TicksFont();
    const QFont before = ToQFont(*font);
    QString why;
    if (!AssignFontOrSay(font, v, &why)) d_->Warn(QStringLiteral("ticksFont: font refused: ") + why);
    // The control draws its body again for a font that may draw differently.
    if (ToQFont(*font) != before) d_->gauge.Perform(vcl::CM_SYSFONTCHANGED);
}

// High first: with crossed bands a value above highBand is high even when it
// is below lowBand too; a value on a band's limit is mid (the control's rule).
Band Face::currentBand() const {
    const double v = d_->gauge.get_Value();
    if (v > d_->HighAsSet()) return High;
    if (v < d_->LowAsSet()) return Low;
    return Mid;
}

void Face::resetExtremes() {
    const Busy busy(d_->busy);
    d_->gauge.ResetExtremes();
}

Look Face::look() const { return d_->look; }

void Face::setLook(Look v) {
    const Busy busy(d_->busy);
    if (v != Classic && v != Modern && v != Flat) {
        d_->Warn(QStringLiteral("look refused: %1 is none of its values").arg(Describe(v)));
        return;
    }
    d_->Mark(Property::look);
    FollowLook(v);
}

// Every property that the program never set and that still holds what the
// last look gave it takes the new look's value; so do the settings without
// a property, and the palette's colours.
void Face::FollowLook(Look v) {
    if (v == d_->look) return;
    const Snapshot before = d_->defaults;
    d_->defaults = LookDefaults(v, d_->classic);
    d_->look = v;
    const Snapshot& after = d_->defaults;
    const Batch batch(d_->gauge);
#define VELMOR_GAUGE_QT_FOLLOW_Plain(name, setter)                                  \
    if (!d_->marks.test(Index(Property::name)) && !Same(before.name, after.name) && \
        Same(name(), before.name)) {                                                \
        setter(after.name);                                                         \
        d_->marks.reset(Index(Property::name));                                     \
    }
#define VELMOR_GAUGE_QT_FOLLOW_Text VELMOR_GAUGE_QT_FOLLOW_Plain
#define VELMOR_GAUGE_QT_FOLLOW_Flags VELMOR_GAUGE_QT_FOLLOW_Plain
#define VELMOR_GAUGE_QT_FOLLOW_Enum VELMOR_GAUGE_QT_FOLLOW_Plain
#define VELMOR_GAUGE_QT_FOLLOW_Own VELMOR_GAUGE_QT_FOLLOW_Plain
#define VELMOR_GAUGE_QT_FOLLOW_List VELMOR_GAUGE_QT_FOLLOW_Plain
#define VELMOR_GAUGE_QT_FOLLOW_Color(name, setter)  // the palette's, below
#define VELMOR_GAUGE_QT_FOLLOW(Type, Arg, name, setter, resetter, signal, conv, ...) \
    VELMOR_GAUGE_QT_FOLLOW_##conv(name, setter)
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_FOLLOW)
#undef VELMOR_GAUGE_QT_FOLLOW
    if (d_->haveLook)
        d_->ApplyLook();  // follows the control's settings too
    else
        d_->FollowControl();
}

ScaleType Face::scaleType() const { return d_->ScaleAsSet(); }

void Face::setScaleType(ScaleType v) {
    const Busy busy(d_->busy);
    if (v != Linear && v != Logarithmic) {
        d_->Warn(QStringLiteral("scaleType refused: %1 is none of its values").arg(Describe(v)));
        return;
    }
    d_->Mark(Property::scaleType);
    d_->scale = v;
    d_->warned = false;
    if (v == Linear)
        d_->gauge.set_ScaleType(stLinear);
    else
        d_->ApplyScale();
}

QList<double> Face::tickValues() const {
    const std::vector<double> v = d_->gauge.get_TickValues();
    return {v.begin(), v.end()};
}

void Face::setTickValues(const QList<double>& v) {
    const Busy busy(d_->busy);
    d_->Mark(Property::tickValues);
    if (v.size() > kMaxTickValues) {
        d_->Warn(
            QStringLiteral("tickValues refused: %1 values, more than %2").arg(v.size()).arg(kMaxTickValues));
        return;
    }
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (!std::isfinite(v[i])) {
            d_->Warn(
                QStringLiteral("tickValues refused: value %1 is not finite (%2)").arg(i).arg(Describe(v[i])));
            return;
        }
    }
    d_->gauge.set_TickValues(std::vector<double>(v.begin(), v.end()));
}

void Face::setTickValuesFromList(const QVariantList& values) {
    if (values.size() > kMaxTickValues) {
        const Busy busy(d_->busy);
        d_->Mark(Property::tickValues);
        d_->Warn(QStringLiteral("tickValues refused: %1 values, more than %2")
                     .arg(values.size())
                     .arg(kMaxTickValues));
        return;
    }
    QList<double> numbers;
    numbers.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        double x = 0.0;
        if (!AsNumber(values[i], &x)) {
            const Busy busy(d_->busy);
            d_->Mark(Property::tickValues);
            d_->Warn(QStringLiteral("tickValues refused: value %1 is no number (%2)")
                         .arg(i)
                         .arg(QString::fromLatin1(values[i].metaType().name() ? values[i].metaType().name()
                                                                              : "undefined")));
            return;
        }
        numbers.push_back(x);
    }
    setTickValues(numbers);
}

QVariantList Face::bands() const { return ToVariantList(bandList()); }

void Face::setBands(const QVariantList& v) {
    const Busy busy(d_->busy);
    d_->Mark(Property::bands);
    QList<GaugeBand> list;
    QString why;
    if (!FromVariantList(v, ticksColor(), &list, &why)) {
        d_->Warn(QStringLiteral("bands refused: ") + why);
        return;
    }
    setBandList(list);
}

QList<GaugeBand> Face::bandList() const {
    QList<GaugeBand> list;
    for (const TGaugeBand& b : d_->gauge.get_Bands())
        list.push_back({b.From, b.To, ToQColor(b.Color), ToQString(b.Name)});
    return list;
}

void Face::setBandList(const QList<GaugeBand>& bands) {
    const Busy busy(d_->busy);
    d_->Mark(Property::bands);
    const QString why = BandListFault(bands);
    if (!why.isEmpty()) {
        d_->Warn(QStringLiteral("bands refused: ") + why);
        return;
    }
    std::vector<TGaugeBand> list;
    list.reserve(static_cast<std::size_t>(bands.size()));
    for (const GaugeBand& b : bands) {
        TGaugeBand t;
        t.From = b.from;
        t.To = b.to;
        FromQColor(b.color, &t.Color);
        t.Name = FromQString(b.name);
        list.push_back(std::move(t));
    }
    d_->gauge.set_Bands(std::move(list));
}

void Face::setTickLabelFormatter(std::function<QString(double value)> formatter) {
    const Busy busy(d_->busy);
    if (!formatter && !d_->formatter) return;
    d_->formatter = static_cast<bool>(formatter);
    if (!formatter) {
        d_->gauge.set_OnTickLabel(nullptr);
        return;
    }
    d_->gauge.set_OnTickLabel([f = std::move(formatter)](double value) { return FromQString(f(value)); });
}

bool Face::hasTickLabelFormatter() const { return d_->formatter; }

void Face::setValueTextFormatter(std::function<QString(double value)> formatter) {
    const Busy busy(d_->busy);
    if (!formatter && !d_->valueFormatter) return;
    d_->valueFormatter = static_cast<bool>(formatter);
    if (!formatter) {
        d_->gauge.set_OnValueText(nullptr);
        return;
    }
    d_->gauge.set_OnValueText([f = std::move(formatter)](double value) { return FromQString(f(value)); });
}

bool Face::hasValueTextFormatter() const { return d_->valueFormatter; }

QString Face::valueText(double value, const QLocale& locale) const {
    if (std::isnan(value)) return {};
    // The formatter and the other notations: the control's value text, as
    // its readout shows it.
    if (d_->valueFormatter || valueTextNotation() != Plain) return ToQString(d_->gauge.ValueText(value));
    QString number = locale.toString(value, 'g', 15);
    const QString format = valueTextFormat();
    if (format.isEmpty()) return number;
    // The control's rule for its formats: "%1" the number, "%%" a "%".
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && (format[i + 1] == u'1' || format[i + 1] == u'%')) {
            out += format[i + 1] == u'1' ? number : QStringLiteral("%");
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

double Face::angleForValue(double value) const { return d_->gauge.AngleForValue(value); }

double Face::valueForAngle(double degrees) const { return d_->gauge.ValueForAngle(degrees); }

QPointF Face::pointForValue(double value, double radiusShare) const {
    const TPoint p = d_->gauge.PointForValue(value, radiusShare);
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

void Face::ReleaseDrawing() const {
    if (!d_->held) return;
    d_->held = false;
    d_->gauge.EndUpdate();
}

bool Face::drawingHeld() const { return d_->held; }

QList<GaugeTickLabel> Face::tickLabelList() const {
    ReleaseDrawing();
    QList<GaugeTickLabel> list;
    for (const TTickLabel& l : d_->gauge.TickLabels())
        list.push_back({l.Value, ToQString(l.Text),
                        QRect(l.Box.Left, l.Box.Top, l.Box.Right - l.Box.Left, l.Box.Bottom - l.Box.Top)});
    return list;
}

// The value's arc takes the band's colour while it has none of its own (an
// invalid QColor).
QColor Face::valueArcColor() const {
    const TColor c = d_->gauge.get_ValueArcColor();
    return c == vcl::clNone ? QColor() : ToQColor(c);
}

void Face::setValueArcColor(const QColor& v) {
    const Busy busy(d_->busy);
    d_->Mark(Property::valueArcColor);
    TColor c = vcl::clNone;
    if (v.isValid()) FromQColor(v, &c);
    d_->gauge.set_ValueArcColor(c);
}

// ---- The setpoint ------------------------------------------------------------------

double Face::setpoint() const { return d_->gauge.get_Setpoint(); }

void Face::setSetpoint(double v) {
    const Busy busy(d_->busy);
    d_->Mark(Property::setpoint);
    if (std::isinf(v)) {
        d_->Warn(QStringLiteral("setpoint refused: %1 is not finite (NaN shows none)").arg(Describe(v)));
        return;
    }
    d_->GiveSetpoint(v);
}

double Face::setpointStep() const { return d_->gauge.get_SetpointStep(); }

void Face::setSetpointStep(double v) {
    const Busy busy(d_->busy);
    d_->Mark(Property::setpointStep);
    cls_VelmorGauge& g = d_->gauge;
    const bool log = g.get_ScaleType() == stLogarithmic;
    if (!std::isfinite(v) || !(v > (log ? 1.0 : 0.0))) {
        d_->Warn(QStringLiteral("setpointStep refused: %1 is not a finite number above %2")
                     .arg(Describe(v),
                          log ? QStringLiteral("1 (a factor on a logarithmic scale)") : QStringLiteral("0")));
        return;
    }
    g.set_SetpointStep(v);
}

// NaN while they follow the scale's ends.
double Face::setpointMinimum() const { return d_->gauge.get_SetpointMinimum(); }

double Face::setpointMaximum() const { return d_->gauge.get_SetpointMaximum(); }

namespace {

// Sets one end of the setpoint's limits on `g`; why a limit is refused (an
// infinity, or beyond the other one as set), empty when it was taken.
QString SetSetpointLimit(cls_VelmorGauge& g, double v, bool lower) {
    const QString name = lower ? QStringLiteral("setpointMinimum") : QStringLiteral("setpointMaximum");
    if (std::isinf(v))
        return QStringLiteral("%1 refused: %2 is not finite (NaN follows the scale)").arg(name, Describe(v));
    const double other = lower ? g.get_SetpointMaximum() : g.get_SetpointMinimum();
    if (!std::isnan(v) && !std::isnan(other) && (lower ? v > other : v < other))
        return QStringLiteral("%1 refused: %2 is %3 %4 %5")
            .arg(name, Describe(v), lower ? QStringLiteral("above") : QStringLiteral("below"),
                 lower ? QStringLiteral("setpointMaximum") : QStringLiteral("setpointMinimum"),
                 Describe(other));
    if (lower)
        g.set_SetpointMinimum(v);
    else
        g.set_SetpointMaximum(v);
    return {};
}

}  // namespace

void Face::setSetpointMinimum(double v) {
    const Busy busy(d_->busy);
    d_->Mark(Property::setpointMinimum);
    const Batch batch(d_->gauge);
    const Data::SetpointAfter setpoint(*d_);
    if (const QString why = SetSetpointLimit(d_->gauge, v, true); !why.isEmpty()) d_->Warn(why);
}

void Face::setSetpointMaximum(double v) {
    const Busy busy(d_->busy);
    d_->Mark(Property::setpointMaximum);
    const Batch batch(d_->gauge);
    const Data::SetpointAfter setpoint(*d_);
    if (const QString why = SetSetpointLimit(d_->gauge, v, false); !why.isEmpty()) d_->Warn(why);
}

bool Face::setpointEditable() const {
    return d_->gauge.get_Interactive() && !std::isnan(d_->gauge.get_Setpoint());
}

bool Face::UserKey(int key, bool release, bool autoRepeat) {
    if (!setpointEditable()) return false;
    // Steps, or an end: -1 the minimum, +1 the maximum.
    int steps = 0, end = 0;
    // Left and Right move the marker that way round the dial, as a slider's
    // handle follows its appearance: on a reversed scale, where the values
    // fall clockwise, Right steps down. Up and Down always step up and down.
    const int clockwise = d_->gauge.get_Reversed() ? -1 : 1;
    switch (key) {
    case Qt::Key_Up:
        steps = 1;
        break;
    case Qt::Key_Right:
        steps = clockwise;
        break;
    case Qt::Key_Down:
        steps = -1;
        break;
    case Qt::Key_Left:
        steps = -clockwise;
        break;
    case Qt::Key_PageUp:
        steps = cls_VelmorGauge::SetpointPageSteps;
        break;
    case Qt::Key_PageDown:
        steps = -cls_VelmorGauge::SetpointPageSteps;
        break;
    case Qt::Key_Home:
        end = -1;
        break;
    case Qt::Key_End:
        end = 1;
        break;
    default:
        return false;
    }
    cls_VelmorGauge& g = d_->gauge;
    if (release) {
        if (!autoRepeat) g.FinishSetpointEdit();
    } else if (end < 0) {
        g.SetpointToMinimum();
    } else if (end > 0) {
        g.SetpointToMaximum();
    } else {
        g.StepSetpoint(steps);
    }
    return true;
}

bool Face::UserWheel(QPoint angleDelta, bool inverted) {
    if (!setpointEditable()) return false;
    // The wheel's own axis, or the other one for a sideways wheel.
    const long long x = angleDelta.x(), y = angleDelta.y();
    long long delta = std::llabs(x) > std::llabs(y) ? x : y;
    if (inverted) delta = -delta;
    d_->wheel += delta;
    const long long steps = d_->wheel / 120;
    if (steps == 0) return true;
    d_->wheel -= steps * 120;
    // A step count beyond int ends at a limit all the same.
    constexpr long long most = std::numeric_limits<int>::max();
    d_->gauge.StepSetpoint(static_cast<int>(std::clamp(steps, -most, most)));
    d_->gauge.FinishSetpointEdit();
    return true;
}

bool Face::needleSettled() const { return d_->gauge.get_NeedleSettled(); }

namespace {

TNeedle NeedleOf(const GaugeNeedle& n) {
    TNeedle settings;
    settings.Value = n.value();
    FromQColor(n.color(), &settings.Color);
    settings.Width = static_cast<int>(std::lround(n.width()));
    settings.Length = n.length();
    settings.Shape = static_cast<TNeedleShape>(static_cast<int>(n.shape()));
    return settings;
}

}  // namespace

bool Face::addNeedle(GaugeNeedle* needle, QObject* owner) {
    if (!needle) {
        d_->Warn(QStringLiteral("a null needle cannot be added to a gauge"));
        return false;
    }
    if (needle->face_ == this) return true;
    if (static_cast<int>(d_->needles.size()) >= cls_VelmorGauge::MaxNeedles) {
        d_->Warn(QStringLiteral("a gauge shows at most %1 further needles; the needle was not added")
                     .arg(cls_VelmorGauge::MaxNeedles));
        return false;
    }
    // Moved from the gauge it was on.
    if (needle->face_) needle->face_->removeNeedle(needle);
    if (d_->gauge.AddNeedle(NeedleOf(*needle)) < 0) {
        d_->Warn(QStringLiteral("the gauge refused the needle"));
        Q_EMIT needle->gaugeChanged();
        return false;
    }
    d_->needles.push_back(needle);
    needle->face_ = this;
    needle->gauge_ = owner;
    Q_EMIT needle->gaugeChanged();
    if (d_->events.needlesChanged) d_->events.needlesChanged();
    return true;
}

bool Face::removeNeedle(GaugeNeedle* needle) {
    const auto it = std::find(d_->needles.begin(), d_->needles.end(), needle);
    if (it == d_->needles.end()) return false;
    d_->gauge.RemoveNeedle(static_cast<int>(it - d_->needles.begin()));
    d_->needles.erase(it);
    needle->face_ = nullptr;
    needle->gauge_ = nullptr;
    Q_EMIT needle->gaugeChanged();
    if (d_->events.needlesChanged) d_->events.needlesChanged();
    SignalSettled();
    return true;
}

void Face::clearNeedles() {
    if (d_->needles.empty()) return;
    d_->gauge.ClearNeedles();
    const std::vector<GaugeNeedle*> gone = std::move(d_->needles);
    d_->needles.clear();
    for (GaugeNeedle* n : gone) {
        n->face_ = nullptr;
        n->gauge_ = nullptr;
    }
    for (GaugeNeedle* n : gone) Q_EMIT n->gaugeChanged();
    if (d_->events.needlesChanged) d_->events.needlesChanged();
    SignalSettled();
}

QList<GaugeNeedle*> Face::needles() const { return {d_->needles.begin(), d_->needles.end()}; }

Face* Face::FaceOf(const GaugeNeedle& needle) { return needle.face_; }

void Face::DetachNeedles() {
    const std::vector<GaugeNeedle*> gone = std::move(d_->needles);
    d_->needles.clear();
    for (GaugeNeedle* n : gone) {
        n->face_ = nullptr;
        n->gauge_ = nullptr;
    }
    for (GaugeNeedle* n : gone) Q_EMIT n->gaugeChanged();
}

void Face::NeedleChanged(GaugeNeedle* needle) {
    const auto it = std::find(d_->needles.begin(), d_->needles.end(), needle);
    if (it == d_->needles.end()) return;
    d_->gauge.set_Needle(static_cast<int>(it - d_->needles.begin()), NeedleOf(*needle));
    SignalSettled();
}

void Face::NeedleDestroyed(GaugeNeedle* needle) {
    const auto it = std::find(d_->needles.begin(), d_->needles.end(), needle);
    if (it == d_->needles.end()) return;
    d_->gauge.RemoveNeedle(static_cast<int>(it - d_->needles.begin()));
    d_->needles.erase(it);
    if (d_->events.needlesChanged) d_->events.needlesChanged();
    SignalSettled();
}

Snapshot Face::CaptureAll() const {
    Snapshot s;
#define VELMOR_GAUGE_QT_CAPTURE(Type, Arg, name, ...) s.name = name();
#define VELMOR_GAUGE_QT_CAPTURE_READ(Type, name, ...) s.name = name();
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_CAPTURE)
    VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_CAPTURE_READ)
    return s;
}

Snapshot Face::CaptureValue() const {
    Snapshot s;
    s.all = false;
    s.value = value();
    s.validValue = validValue();
    s.maxValue = maxValue();
    s.minValue = minValue();
    s.currentBandIndex = currentBandIndex();
    s.currentBandName = currentBandName();
    s.overRange = overRange();
    s.stale = stale();
    return s;
}

void Face::Connect(Events events) {
    d_->events = std::move(events);
    Data* d = d_.get();
    cls_VelmorGauge& gauge = d->gauge;
    gauge.set_OnChangingBand([this, d](vcl::TObject*) {
        // A change made through the Face reports its band when it is done.
        if (d->busy == 0) SignalBand();
    });
    gauge.set_OnChangingBandIndex([d, &gauge](vcl::TObject*) {
        if (d->busy == 0 && d->events.bandIndexChanged)
            d->events.bandIndexChanged(gauge.get_CurrentBandIndex());
    });
    gauge.set_OnStaleChanged([d, &gauge](vcl::TObject*) {
        // A change made through the Face signals when it is done.
        if (d->busy == 0 && d->events.staleChanged) d->events.staleChanged(gauge.get_Stale());
    });
    // The setpoint's changes made through the Face signal when it is done;
    // the user's edits come from the control's mouse and key handling.
    gauge.set_OnSetpointChanged([d, &gauge](vcl::TObject*) {
        if (d->busy == 0 && d->events.setpointChanged) d->events.setpointChanged(gauge.get_Setpoint());
    });
    gauge.set_OnSetpointEdited([d, &gauge](vcl::TObject*) {
        if (d->events.setpointEdited) d->events.setpointEdited(gauge.get_Setpoint());
    });
    gauge.set_OnSetpointEditingFinished([d](vcl::TObject*) {
        if (d->events.setpointEditingFinished) d->events.setpointEditingFinished();
    });
    d->lastMax = gauge.get_MaxValue();
    d->lastMin = gauge.get_MinValue();
    gauge.set_OnExtremesChanged([d, &gauge](vcl::TObject*) {
        const bool maxChanged = !Same(gauge.get_MaxValue(), d->lastMax);
        const bool minChanged = !Same(gauge.get_MinValue(), d->lastMin);
        d->lastMax = gauge.get_MaxValue();
        d->lastMin = gauge.get_MinValue();
        if ((maxChanged || minChanged) && d->events.extremesChanged)
            d->events.extremesChanged(maxChanged, minChanged);
    });
    gauge.set_OnExceeding([d, &gauge](vcl::TObject*) {
        if (d->events.exceeding) d->events.exceeding(gauge.get_Value());
    });
    gauge.set_OnMouseDown([d, &gauge](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState, int, int) {
        if (button == vcl::mbLeft && d->events.clicked)
            d->events.clicked(gauge.get_ClickedValue(), gauge.get_ClickedAngle());
    });
    gauge.set_OnSettled([this, d](vcl::TObject*) {
        d->settledPending = true;
        // A rest reached inside a setter (dynamic switched off) is reported
        // when it is done.
        if (d->busy == 0) SignalSettled();
    });
}

void Face::NoteExtremesSignalled() {
    d_->lastMax = d_->gauge.get_MaxValue();
    d_->lastMin = d_->gauge.get_MinValue();
}

void Face::SignalSettled() {
    const bool now = d_->gauge.get_NeedleSettled();
    if (now != d_->shownSettled) {
        d_->shownSettled = now;
        if (d_->events.settledChanged) d_->events.settledChanged(now);
    }
    if (d_->settledPending && d_->gauge.get_NeedleSettled()) {
        d_->settledPending = false;
        if (d_->events.settled) d_->events.settled();
    }
}

void Face::SignalBand() {
    const Band band = currentBand();
    if (band == d_->shown) return;
    d_->shown = band;
    if (d_->events.bandChanged) d_->events.bandChanged(band);
}

void Face::FollowPalette(const QPalette& palette, bool enabled) {
    d_->haveLook = true;
    d_->palette = palette;
    d_->enabled = enabled;
    d_->ApplyLook();
}

void Face::FollowLocale(const QLocale& locale) {
    const auto ascii = [](const QString& s, char other) {
        if (s.isEmpty()) return '\0';
        return s.size() == 1 && s.at(0).unicode() < 128 ? static_cast<char>(s.at(0).unicode()) : other;
    };
    vcl::TFormatSettings format;
    format.DecimalSeparator = ascii(locale.decimalPoint(), '.');
    if (format.DecimalSeparator == '\0') format.DecimalSeparator = '.';
    format.ThousandSeparator = ascii(locale.groupSeparator(), ' ');
    d_->gauge.set_NumberFormat(format);
}

}  // namespace velmor::GaugeQt
