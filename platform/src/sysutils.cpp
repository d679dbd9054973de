// Number formatting, the format settings and the clock.
//
// Digits come from std::to_chars, which rounds correctly and never looks at
// the C library's global locale (the toolkit's application object calls
// setlocale(LC_ALL, ""), after which printf-style formatting could emit the
// locale's separator). The separator is then put in from FormatSettings().
#include "vcl/sysutils.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace vcl {

namespace {

// Reads a one-byte LC_NUMERIC item of the environment's locale; `fallback`
// when the locale is missing or the item is empty or longer than one byte.
char LocaleChar(nl_item item, char fallback, bool allowEmpty) {
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc) return fallback;
    const char* s = nl_langinfo_l(item, loc);
    char c = fallback;
    if (s && s[0] && !s[1])
        c = s[0];
    else if (s && !s[0] && allowEmpty)
        c = '\0';
    freelocale(loc);
    return c;
}

TFormatSettings FromEnvironment() {
    TFormatSettings s;
    s.DecimalSeparator = LocaleChar(RADIXCHAR, '.', false);
    s.ThousandSeparator = LocaleChar(THOUSEP, s.DecimalSeparator == ',' ? '.' : ',', true);
    return s;
}

// A finite, non-zero value as 0.d1 d2 ... dk x 10^e, rounded to `precision`
// significant digits, trailing zeros dropped (k >= 1).
struct Decimal {
    bool negative = false;
    std::string digits;
    int e = 0;
};

Decimal Decompose(double v, int precision) {
    Decimal d;
    d.negative = std::signbit(v);
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, precision - 1);
    const std::string s(buf, res.ptr);  // "d.ddde+XX" or "de+XX"
    const std::size_t epos = s.find('e');
    for (std::size_t i = 0; i < epos; ++i)
        if (s[i] != '.') d.digits += s[i];
    d.e = std::atoi(s.c_str() + epos + 1) + 1;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

std::string SpecialText(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-INF" : "INF";
}

std::string ExponentText(int x, int minDigits, bool plusSign) {
    std::string out = x < 0 ? "-" : (plusSign ? "+" : "");
    std::string n = std::to_string(x < 0 ? -static_cast<long long>(x) : x);
    if (static_cast<int>(n.size()) < minDigits) n.insert(0, minDigits - n.size(), '0');
    return out + n;
}

// General format: fixed notation while -3 <= e <= precision, else scientific.
std::string General(double v, int precision, int expDigits, char sep) {
    if (!std::isfinite(v)) return SpecialText(v);
    if (v == 0) return "0";
    const Decimal d = Decompose(v, precision);
    const int k = static_cast<int>(d.digits.size());
    std::string out = d.negative ? "-" : "";
    if (d.e >= -3 && d.e <= precision) {
        if (d.e > 0) {
            out += d.digits.substr(0, std::min(k, d.e));
            if (k < d.e) out.append(d.e - k, '0');
            if (k > d.e) out += sep + d.digits.substr(d.e);
        } else {
            out += '0';
            out += sep;
            out.append(-d.e, '0');
            out += d.digits;
        }
        return out;
    }
    out += d.digits[0];
    if (k > 1) out += sep + d.digits.substr(1);
    out += 'E';
    out += ExponentText(d.e - 1, expDigits, false);
    return out;
}

// Scientific with exactly `precision` significant digits and a signed exponent.
std::string Exponent(double v, int precision, int expDigits, char sep) {
    if (!std::isfinite(v)) return SpecialText(v);
    Decimal d;
    if (v == 0) {
        d.digits = "0";
        d.e = 1;
    } else {
        d = Decompose(v, precision);
    }
    d.digits.resize(precision, '0');
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (precision > 1) out += sep + d.digits.substr(1);
    out += 'E';
    out += ExponentText(v == 0 ? 0 : d.e - 1, expDigits, true);
    return out;
}

// Fixed notation with `decimals` decimals, the integer part grouped in
// thousands when `thousands` is not 0; scientific (general) beyond precision.
std::string Fixed(double v, int precision, int decimals, char sep, char thousands) {
    if (!std::isfinite(v)) return SpecialText(v);
    const int e = v == 0 ? 1 : Decompose(v, precision).e;
    if (e > precision) return General(v, precision, 0, sep);
    std::string digits;  // the value's digits with an implied point before the last `decimals`
    if (v == 0 || e + decimals <= precision) {
        char buf[400];
        const auto res =
            std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, decimals);
        for (const char* p = buf; p != res.ptr; ++p)
            if (*p != '.') digits += *p;
    } else {
        // Precision is the limit: the significant digits, then zeros.
        const Decimal d = Decompose(v, precision);
        if (d.e <= 0) digits.push_back('0');
        digits += std::string(std::max(0, -d.e), '0') + d.digits;
        const int have = static_cast<int>(d.digits.size()) - d.e;  // digits after the point
        if (have < decimals)
            digits.append(decimals - have, '0');
        else
            digits.resize(digits.size() - (have - decimals));
    }
    std::string intPart = digits.substr(0, digits.size() - decimals);
    const std::string fracPart = digits.substr(digits.size() - decimals);
    intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size() - 1));
    if (thousands)
        for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(i, 1, thousands);
    const bool allZero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = (std::signbit(v) && !allZero) ? "-" : "";
    out += intPart;
    if (decimals > 0) out += sep + fracPart;
    return out;
}

long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Days since 1970-01-01 of a proleptic Gregorian date.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

constexpr long long kMSecsPerDay = 86400000;

}  // namespace

TFormatSettings& FormatSettings() {
    static TFormatSettings settings = FromEnvironment();
    return settings;
}

void ReloadFormatSettings() { FormatSettings() = FromEnvironment(); }

std::string FloatToStr(double value) { return FloatToStr(value, FormatSettings()); }

std::string FloatToStr(double value, const TFormatSettings& settings) {
    // Whole numbers of up to 15 digits (a value's text, a caption) are their
    // digits in fixed notation; zero keeps the general path for its sign.
    if (value != 0 && value > -1e15 && value < 1e15 && value == std::trunc(value)) {
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
        return std::string(buf, res.ptr);
    }
    return General(value, 15, 0, settings.DecimalSeparator);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(value, format, precision, digits, FormatSettings());
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings) {
    const char sep = settings.DecimalSeparator;
    switch (format) {
    case ffExponent:
        return Exponent(value, std::clamp(precision, 1, 18), std::clamp(digits, 0, 4), sep);
    case ffFixed:
        return Fixed(value, std::clamp(precision, 1, 18), std::clamp(digits, 0, 18), sep, '\0');
    case ffNumber:
        return Fixed(value, std::clamp(precision, 1, 18), std::clamp(digits, 0, 18), sep,
                     settings.ThousandSeparator);
    case ffGeneral:
    default:
        return General(value, std::clamp(precision, 2, 18), std::clamp(digits, 0, 4), sep);
    }
}

TDateTime Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t secs = ts.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    const long long days = DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                                         static_cast<unsigned>(local.tm_mday)) -
                           DaysFromCivil(1899, 12, 30);
    const long long ms = ((local.tm_hour * 60LL + local.tm_min) * 60 + std::min(local.tm_sec, 59)) * 1000 +
                         ts.tv_nsec / 1000000;
    return static_cast<double>(days) + static_cast<double>(ms) / kMSecsPerDay;
}

void DecodeTime(TDateTime t, unsigned short& hour, unsigned short& min, unsigned short& sec,
                unsigned short& msec) {
    hour = min = sec = msec = 0;
    if (!std::isfinite(t)) return;
    // Whole milliseconds, rounded once: truncating each unit would turn a
    // stored 0.3 s into 299 ms. The time of day of a negative date is its
    // fraction's absolute value.
    const double total = std::round(std::fabs(t) * static_cast<double>(kMSecsPerDay));
    if (total >= 9.0e15) return;  // beyond the exact range of a double
    const long long ms = static_cast<long long>(total) % kMSecsPerDay;
    hour = static_cast<unsigned short>(ms / 3600000);
    min = static_cast<unsigned short>(ms / 60000 % 60);
    sec = static_cast<unsigned short>(ms / 1000 % 60);
    msec = static_cast<unsigned short>(ms % 1000);
}

}  // namespace vcl
