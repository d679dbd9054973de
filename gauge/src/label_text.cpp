// Label texts (see label_text.h).
#include "label_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace velmor {

namespace {

// A finite, non-zero magnitude rounded to `precision` significant digits:
// digits d0 d1 ... (trailing zeros dropped, at least one) with the value
// d0.d1... x 10^exponent.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits Decompose(double v, int precision) {
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, precision - 1);
    const std::string s(buf, res.ptr);  // "d.ddde+XX" or "de+XX"
    const std::size_t epos = s.find('e');
    Digits d;
    for (std::size_t i = 0; i < epos; ++i)
        if (s[i] != '.') d.digits += s[i];
    d.exponent = std::atoi(s.c_str() + epos + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

std::string Plain(double value, const TLabelTextStyle& style) {
    return vcl::FloatToStrF(value, vcl::ffGeneral, style.precision, style.exponentDigits, style.separators);
}

// "d0[sep d1 ...]" with `intDigits` digits before the separator (padded with zeros).
std::string Mantissa(std::string digits, std::size_t intDigits, char sep) {
    if (digits.size() < intDigits) digits.append(intDigits - digits.size(), '0');
    std::string out = digits.substr(0, intDigits);
    if (digits.size() > intDigits) out += sep + digits.substr(intDigits);
    return out;
}

std::string SI(double value, const TLabelTextStyle& style) {
    // y z a f p n µ m, none, k M G T P E Z Y.
    static const char* const kPrefixes[] = {"y", "z", "a", "f", "p", "n", "\xC2\xB5", "m", "",
                                            "k", "M", "G", "T", "P", "E", "Z",        "Y"};
    constexpr int kLowest = -8;  // the group of y
    const Digits d = Decompose(value, std::clamp(style.precision, 2, 18));
    // Floor division: 1e-1 is in the group of m.
    const int group = d.exponent >= 0 ? d.exponent / 3 : -((-d.exponent + 2) / 3);
    if (group < kLowest || group > -kLowest) return Plain(value, style);
    const std::size_t intDigits = static_cast<std::size_t>(d.exponent - 3 * group) + 1;
    std::string out = std::signbit(value) ? "-" : "";
    out += Mantissa(d.digits, intDigits, style.separators.DecimalSeparator);
    out += kPrefixes[group - kLowest];
    return out;
}

std::string Superscript(int n) {
    static const char* const kDigits[] = {"\xE2\x81\xB0", "\xC2\xB9",     "\xC2\xB2",     "\xC2\xB3",
                                          "\xE2\x81\xB4", "\xE2\x81\xB5", "\xE2\x81\xB6", "\xE2\x81\xB7",
                                          "\xE2\x81\xB8", "\xE2\x81\xB9"};
    std::string out;
    if (n < 0) out = "\xE2\x81\xBB";  // superscript minus
    for (const char c : std::to_string(n < 0 ? -static_cast<long long>(n) : n)) out += kDigits[c - '0'];
    return out;
}

std::string Scientific(double value, const TLabelTextStyle& style) {
    const Digits d = Decompose(value, std::clamp(style.precision, 2, 18));
    std::string out = std::signbit(value) ? "-" : "";
    const std::string mantissa = Mantissa(d.digits, 1, style.separators.DecimalSeparator);
    if (!style.logarithmic) {
        out += mantissa;
        out += 'e';
        out += std::to_string(d.exponent);
        return out;
    }
    if (d.digits != "1") {
        out += mantissa;
        out += "\xC3\x97";  // U+00D7 multiplication sign
    }
    out += "10";
    out += Superscript(d.exponent);
    return out;
}

}  // namespace

std::string LabelNumber(double value, const TLabelTextStyle& style) {
    if (style.notation == tnPlain || !std::isfinite(value)) return Plain(value, style);
    if (value == 0) return "0";
    return style.notation == tnSI ? SI(value, style) : Scientific(value, style);
}

std::string ApplyLabelFormat(const std::string& format, const std::string& number) {
    if (format.empty()) return number;
    std::string out;
    out.reserve(format.size() + number.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '1') {
                out += number;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

std::string LabelText(double value, const TLabelTextStyle& style, const TLabelTextEvent& formatter) {
    if (formatter) {
        try {
            return formatter(value);
        } catch (...) {
            // The format's text stands in (see label_text.h).
        }
    }
    return ApplyLabelFormat(style.format, LabelNumber(value, style));
}

}  // namespace velmor
