// The look presets. Classic is the control's own look: its settings as they
// are, and the colours from the palette as a control of the toolkit takes
// them (the face Midlight, the frame Window, the text WindowText; the bands
// the control's green, yellow and red). Modern and Flat are the Qt face's:
// anti-aliased, the arc centred on top and the dial filling the widget, the
// face the palette's Base, the text its Text, the needle (and Flat's value
// arc) its Highlight, every one held to a readable contrast against the face
// (text and ticks 4.5:1, needle and bands 3:1, as WCAG 2 asks of text and of
// the parts of a graphic one must see).
#include "GaugeLooks.h"

#include <algorithm>
#include <cmath>

namespace velmor::GaugeQt {

namespace {

// The dial keeps all it draws inside the widget (the control's KeepInside),
// this many pixels of air from the widget's edges.
constexpr int kAir = 2;
constexpr int kModernBand = 6;
constexpr int kFlatTrack = 2;
constexpr int kFlatArc = 8;
// The value as text: under the hub in Modern; in Flat a big number on the
// dial's centre, this many times the text's height, with the units under it,
// as a dashboard shows it.
constexpr bool kReadout = true;
constexpr double kFlatReadoutSize = 3.0;

double Channel(int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    const QColor x = a.toRgb(), y = b.toRgb();
    const auto m = [t](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * t)); };
    return QColor(m(x.red(), y.red()), m(x.green(), y.green()), m(x.blue(), y.blue()));
}

// `c`, or `c` moved towards black or white (whichever the face sets off
// better) until it reaches `ratio` against `face`.
QColor Readable(const QColor& c, const QColor& face, double ratio) {
    if (ContrastRatio(c, face) >= ratio) return c;
    const QColor black(0, 0, 0), white(255, 255, 255);
    const QColor far = ContrastRatio(black, face) >= ContrastRatio(white, face) ? black : white;
    for (int step = 1; step <= 20; ++step) {
        const QColor next = Mix(c, far, step / 20.0);
        if (ContrastRatio(next, face) >= ratio) return next;
    }
    return far;
}

bool DarkFace(const QColor& face) { return RelativeLuminance(face) < 0.18; }

// The band colours that read on a light face, and on a dark one.
QColor BandColor(Slot slot, bool dark) {
    switch (slot) {
    case Slot::LowBandColor:
        return dark ? QColor(0x66, 0xBB, 0x6A) : QColor(0x2E, 0x7D, 0x32);
    case Slot::MidBandColor:
        return dark ? QColor(0xFF, 0xCA, 0x28) : QColor(0xB2, 0x6A, 0x00);
    default:
        return dark ? QColor(0xEF, 0x53, 0x50) : QColor(0xC6, 0x28, 0x28);
    }
}

std::optional<QColor> ClassicColor(Slot slot, const QPalette& palette, QPalette::ColorGroup group) {
    switch (slot) {
    case Slot::BodyColor:
        return palette.color(group, QPalette::Window);
    case Slot::DisplayColor:
        return palette.color(group, QPalette::Midlight);
    case Slot::HubColor:
    case Slot::BorderColor:
        return palette.color(group, QPalette::Mid);
    case Slot::LowBandColor:
    case Slot::MidBandColor:
    case Slot::HighBandColor:
    case Slot::OverRangeColor:
    case Slot::StaleColor:
    case Slot::SetpointColor:
    case Slot::Count:
        return std::nullopt;
    default:  // ticks, needle, numbers, caption
        return palette.color(group, QPalette::WindowText);
    }
}

}  // namespace

double RelativeLuminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * Channel(rgb.red()) + 0.7152 * Channel(rgb.green()) + 0.0722 * Channel(rgb.blue());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double x = RelativeLuminance(a), y = RelativeLuminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

std::optional<QColor> LookColor(Look look, Slot slot, const QPalette& palette, QPalette::ColorGroup group) {
    if (look == Classic) return ClassicColor(slot, palette, group);
    const QColor face = palette.color(group, QPalette::Base);
    // The disabled group is drawn as the palette has it: greyed on purpose.
    const bool active = group != QPalette::Disabled;
    const auto readable = [&](QPalette::ColorRole role, double ratio) {
        const QColor c = palette.color(group, role);
        return active ? Readable(c, face, ratio) : c;
    };
    switch (slot) {
    case Slot::BodyColor:
    case Slot::DisplayColor:
        return face;
    case Slot::BorderColor:
        return palette.color(group, QPalette::Mid);
    case Slot::PointerColor:
    case Slot::HubColor:
        return readable(QPalette::Highlight, 3.0);
    case Slot::LowBandColor:
    case Slot::MidBandColor:
    case Slot::HighBandColor: {
        if (look == Flat) {
            // The track under the value arc: a quiet ring, the text colour
            // a quarter of the way from the face.
            return Mix(face, palette.color(group, QPalette::Text), 0.25);
        }
        const QColor band = BandColor(slot, DarkFace(face));
        return active ? Readable(band, face, 3.0) : Mix(band, face, 0.5);
    }
    case Slot::OverRangeColor:  // the control's, as in Classic
    case Slot::StaleColor:
    case Slot::SetpointColor:
    case Slot::Count:
        return std::nullopt;
    default:  // ticks, numbers, caption
        return readable(QPalette::Text, 4.5);
    }
}

Snapshot LookDefaults(Look look, const Snapshot& classic) {
    Snapshot s = classic;
    s.look = Modern;
    if (look != Modern && look != Flat) return s;  // Classic
    // What Modern and Flat share: anti-aliased, ticks short enough to leave
    // the numbers room, labels kept apart, fonts that follow the dial and a
    // tapered needle.
    s.antiAliased = true;
    s.lengthMainTicks = 16;
    s.avoidLabelCollisions = true;
    s.fontsFollowSize = true;
    s.pointerShape = GaugeNeedle::Tapered;
    s.readoutVisible = kReadout;
    s.readoutPlace = UnderHub;
    if (look == Modern) {
        // A 240 degree arc centred on top; a tapered needle on a hub of its
        // colour.
        s.angleMin = -30;
        s.angleRange = 240;
        s.lengthSubTicks = 8;
        s.bandThickness = kModernBand;
        s.pointerWidth = 5;
        s.hubRadius = 6;
        s.options = Options(AllOptions) & ~Options(ShowMinMax);
        return s;
    }
    // Flat: a 270 degree arc with ticks at its ends only, a thin track and
    // the value arc along it. The value arc is the indicator, with the big
    // number on the dial's centre: no needle (it would cross the number)
    // and so no hub.
    s.angleMin = -45;
    s.angleRange = 270;
    s.numMainTicks = 1;
    s.bandThickness = kFlatTrack;
    s.pointerWidth = 3;
    s.hubRadius = 4;
    s.options =
        Options(ShowMainTicks) | ShowTickNumbers | ShowLowBand | ShowMidBand | ShowHighBand | ShowCaption;
    s.pointerVisible = false;
    s.valueArc = true;
    s.valueArcWidth = kFlatArc;
    s.readoutPlace = DialCentre;
    return s;
}

ControlLook LookControl(Look look, const ControlLook& classic, const QColor& accent) {
    ControlLook c = classic;
    if (look == Classic) return c;
    // No frame: the face fills the widget, the dial fills the face.
    c.marginLeft = c.marginTop = c.marginRight = c.marginBottom = 0;
    c.bevelInner = c.bevelOuter = vcl::bvNone;
    // The dial as large as the widget allows with all it draws inside, for
    // any arc (a quarter arc's centre is not in the corner).
    c.keepInside = true;
    if (look == Modern) {
        c.padding = kAir;
        return c;
    }
    c.padding = kAir;
    c.readoutSize = kFlatReadoutSize;
    TColor arc = 0;
    if (FromQColor(accent, &arc)) c.valueArcColor = arc;
    return c;
}

ControlLook ReadControlLook(const cls_VelmorGauge& gauge) {
    ControlLook c;
    c.marginLeft = gauge.get_MarginLeft();
    c.marginTop = gauge.get_MarginTop();
    c.marginRight = gauge.get_MarginRight();
    c.marginBottom = gauge.get_MarginBottom();
    c.padding = gauge.get_Padding();
    c.bevelInner = gauge.get_BevelInner();
    c.bevelOuter = gauge.get_BevelOuter();
    c.valueArcColor = gauge.get_ValueArcColor();
    c.readoutSize = gauge.get_ReadoutSize();
    c.keepInside = gauge.get_KeepInside();
    return c;
}

ControlLook FollowControlLook(cls_VelmorGauge& gauge, const ControlLook& held, const ControlLook& to) {
    const ControlLook now = ReadControlLook(gauge);
    // Smaller margins first, so that the room never runs out on the way.
    if (now.padding == held.padding && to.padding < held.padding) gauge.set_Padding(to.padding);
    if (now.marginLeft == held.marginLeft) gauge.set_MarginLeft(to.marginLeft);
    if (now.marginTop == held.marginTop) gauge.set_MarginTop(to.marginTop);
    if (now.marginRight == held.marginRight) gauge.set_MarginRight(to.marginRight);
    if (now.marginBottom == held.marginBottom) gauge.set_MarginBottom(to.marginBottom);
    if (now.padding == held.padding) gauge.set_Padding(to.padding);
    if (now.bevelInner == held.bevelInner) gauge.set_BevelInner(to.bevelInner);
    if (now.bevelOuter == held.bevelOuter) gauge.set_BevelOuter(to.bevelOuter);
    if (now.valueArcColor == held.valueArcColor) gauge.set_ValueArcColor(to.valueArcColor);
    if (now.readoutSize == held.readoutSize) gauge.set_ReadoutSize(to.readoutSize);
    if (now.keepInside == held.keepInside) gauge.set_KeepInside(to.keepInside);
    const ControlLook after = ReadControlLook(gauge);
    ControlLook next = held;
    const auto take = [&](auto ControlLook::*field) {
        if (now.*field == held.*field) next.*field = after.*field;
    };
    take(&ControlLook::marginLeft);
    take(&ControlLook::marginTop);
    take(&ControlLook::marginRight);
    take(&ControlLook::marginBottom);
    take(&ControlLook::padding);
    take(&ControlLook::bevelInner);
    take(&ControlLook::bevelOuter);
    take(&ControlLook::valueArcColor);
    take(&ControlLook::readoutSize);
    take(&ControlLook::keepInside);
    return next;
}

}  // namespace velmor::GaugeQt
