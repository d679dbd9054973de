// Label texts: a value written as a tick label or as the gauge's value text
// (its hint), from a format with a placeholder, a notation and an optional
// formatter that replaces both. Texts are UTF-8.
//
// The format. Every "%1" in it is replaced by the number and every "%%" by
// one "%"; any other "%" stays as written ("%1 %" gives "50 %", "%10" the
// number and a 0). A format without "%1" shows its own text only, as
// QString::arg leaves a string without its placeholder; an empty format is
// the number alone.
//
// The notations (the number only; the format adds the rest):
// - Plain: the general format with `precision` significant digits and at
//   least `exponentDigits` exponent digits ("2500", "0.001", "1.5E07"), the
//   decimal separator of `separators`; the general format groups no digits.
// - SI: the mantissa in 1 .. 999 with `precision` significant digits and a
//   prefix from y (1e-24) to Y (1e24) put straight after it: "1k", "2.5M",
//   "10µ" (µ is U+00B5), "-470m". The value is rounded first, so 999.95 with
//   4 digits is "1k". Zero is "0"; values beyond the prefixes are written
//   plainly ("1E30").
// - Scientific: on a linear scale "mantissa e exponent" ("1e-3", "2.5e3",
//   "5e0"); on a logarithmic scale a power of ten in superscript digits,
//   "10⁻³" for a whole decade and "2×10³" otherwise. Zero is "0".
// Not-a-number and the infinities are "NaN", "INF" and "-INF" in every
// notation.
//
// The formatter. When set, its text is the label's text and the format and
// the notation play no part. A formatter that throws gives that label the
// format's text instead: labels are made while laying out and painting,
// where an exception would cross the toolkit's event loop.
#pragma once

#include <string>

#include "vcl/sysutils.h"
#include "velmorgauge_export.h"
#include "velmorgauge_labels.h"

namespace velmor {

struct TLabelTextStyle {
    std::string format;  // "%1 °C"; empty: the number alone
    TTickLabelNotation notation = tnPlain;
    int precision = 15;      // significant digits, held within 2 .. 18
    int exponentDigits = 0;  // Plain: at least this many exponent digits, 0 .. 4
    bool logarithmic = false;
    vcl::TFormatSettings separators;
};

// The number alone in the style's notation.
VELMOR_GAUGE_API std::string LabelNumber(double value, const TLabelTextStyle& style);
// `format` with its placeholders replaced by `number` (see above).
VELMOR_GAUGE_API std::string ApplyLabelFormat(const std::string& format, const std::string& number);
// The text of the label of `value`: the formatter's text when one is set,
// otherwise the style's format around the style's number.
VELMOR_GAUGE_API std::string LabelText(double value, const TLabelTextStyle& style,
                                       const TLabelTextEvent& formatter = {});

}  // namespace velmor
