// The property accessors on the control and the conversions between the
// control's types and Qt's.
#include "velmor/GaugeQt.h"

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "vcl/types.h"

namespace velmor::GaugeQt {

static_assert(ShowMainTicks == 1 << opShowMainTicks && ShowSubTicks == 1 << opShowSubTicks &&
              ShowTickNumbers == 1 << opShowTickNumbers && ShowLowBand == 1 << opShowMinBand &&
              ShowMidBand == 1 << opShowMidBand && ShowHighBand == 1 << opShowHighBand &&
              ShowMinMax == 1 << opShowMinMax && ShowHub == 1 << opShowHub &&
              ShowCaption == 1 << opShowCaption && AllOptions == static_cast<int>(velmor::AllOptions.Mask()));
static_assert(Low == static_cast<int>(bnLow) && Mid == static_cast<int>(bnMid) &&
              High == static_cast<int>(bnHigh));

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

void AssignFont(TFont* target, const QFont& font) {
    TFont next;
    next.Assign(*target);  // colour and pixels per inch stay
    next.set_Name(font.family().toStdString());
    if (font.pointSize() > 0)
        next.set_Size(font.pointSize());
    else if (font.pixelSize() > 0)
        next.set_Height(-font.pixelSize());
    vcl::TFontStyles style;
    if (font.bold()) style << vcl::fsBold;
    if (font.italic()) style << vcl::fsItalic;
    if (font.underline()) style << vcl::fsUnderline;
    if (font.strikeOut()) style << vcl::fsStrikeOut;
    next.set_Style(style);
    next.set_Pitch(font.fixedPitch() ? vcl::fpFixed : vcl::fpDefault);
    target->Assign(next);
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

// ---- Properties -------------------------------------------------------------------

// The generic accessors, one pair per conversion.
#define VELMOR_GAUGE_QT_GET_Plain(ctl) gauge.get_##ctl()
#define VELMOR_GAUGE_QT_SET_Plain(ctl) gauge.set_##ctl(v);
#define VELMOR_GAUGE_QT_GET_Color(ctl) ToQColor(gauge.get_##ctl())
#define VELMOR_GAUGE_QT_SET_Color(ctl) \
    if (TColor c = 0; FromQColor(v, &c)) gauge.set_##ctl(c);
#define VELMOR_GAUGE_QT_GET_Text(ctl) ToQString(gauge.get_##ctl())
#define VELMOR_GAUGE_QT_SET_Text(ctl) gauge.set_##ctl(FromQString(v));
#define VELMOR_GAUGE_QT_GET_Flags(ctl) ToOptions(gauge.get_##ctl())
#define VELMOR_GAUGE_QT_SET_Flags(ctl) gauge.set_##ctl(FromOptions(v));

#define VELMOR_GAUGE_QT_ACCESS_Plain(Type, Arg, name, setter, conv, ctl)                \
    Type name(const cls_VelmorGauge& gauge) { return VELMOR_GAUGE_QT_GET_##conv(ctl); } \
    void setter(cls_VelmorGauge& gauge, Arg v) { VELMOR_GAUGE_QT_SET_##conv(ctl) }
#define VELMOR_GAUGE_QT_ACCESS_Color VELMOR_GAUGE_QT_ACCESS_Plain
#define VELMOR_GAUGE_QT_ACCESS_Text VELMOR_GAUGE_QT_ACCESS_Plain
#define VELMOR_GAUGE_QT_ACCESS_Flags VELMOR_GAUGE_QT_ACCESS_Plain
#define VELMOR_GAUGE_QT_ACCESS_Own(...)  // written out below
#define VELMOR_GAUGE_QT_ACCESS(Type, Arg, name, setter, signal, conv, ctl, reach) \
    VELMOR_GAUGE_QT_ACCESS_##conv(Type, Arg, name, setter, conv, ctl)
#define VELMOR_GAUGE_QT_READ(Type, name, signal, ctl) \
    Type name(const cls_VelmorGauge& gauge) { return gauge.get_##ctl(); }

VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_ACCESS)
VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_READ)

double value(const cls_VelmorGauge& gauge) {
    return gauge.get_ValidValue() ? gauge.get_Value() : std::numeric_limits<double>::quiet_NaN();
}

void setValue(cls_VelmorGauge& gauge, double v) { gauge.set_Value(v); }

void SetControlFont(cls_VelmorGauge& gauge, const QFont& font) {
    AssignFont(gauge.get_Font(), font);
    gauge.Perform(vcl::CM_SYSFONTCHANGED);
}

QFont ticksFont(const cls_VelmorGauge& gauge) { return ToQFont(*gauge.get_TicksFont()); }

void setTicksFont(cls_VelmorGauge& gauge, const QFont& v) {
    TFont* font = gauge.get_TicksFont();
    const QFont before = ToQFont(*font);
    AssignFont(font, v);
    // The control draws its body again for a font that may draw differently.
    if (ToQFont(*font) != before) gauge.Perform(vcl::CM_SYSFONTCHANGED);
}

Band currentBand(const cls_VelmorGauge& gauge) { return ToBand(gauge.get_CurrentBand()); }

Snapshot CaptureAll(const cls_VelmorGauge& gauge) {
    Snapshot s;
#define VELMOR_GAUGE_QT_CAPTURE(Type, Arg, name, ...) s.name = name(gauge);
#define VELMOR_GAUGE_QT_CAPTURE_READ(Type, name, ...) s.name = name(gauge);
    VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_QT_CAPTURE)
    VELMOR_GAUGE_READ_ONLY_PROPERTIES(VELMOR_GAUGE_QT_CAPTURE_READ)
    return s;
}

Snapshot CaptureValue(const cls_VelmorGauge& gauge) {
    Snapshot s;
    s.value = value(gauge);
    s.validValue = validValue(gauge);
    s.maxValue = maxValue(gauge);
    s.minValue = minValue(gauge);
    return s;
}

void Connect(cls_VelmorGauge& gauge, Events events) {
    auto shared = std::make_shared<Events>(std::move(events));
    gauge.set_OnChangingBand([shared, &gauge](vcl::TObject*) {
        if (shared->bandChanged) shared->bandChanged(ToBand(gauge.get_CurrentBand()));
    });
    gauge.set_OnExceeding([shared, &gauge](vcl::TObject*) {
        if (shared->exceeding) shared->exceeding(gauge.get_Value());
    });
    gauge.set_OnMouseDown(
        [shared, &gauge](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState, int, int) {
            if (button == vcl::mbLeft && shared->clicked)
                shared->clicked(gauge.get_ClickedValue(), gauge.get_ClickedAngle());
        });
}

}  // namespace velmor::GaugeQt
