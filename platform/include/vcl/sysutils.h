// Number formatting, the clock, the format settings and the GUI thread.
#pragma once

#include <string>

#include "vcl/export.h"

namespace vcl {

// The user's formatting conventions. The decimal separator is read from the
// locale's LC_NUMERIC settings (the environment's LC_ALL / LC_NUMERIC / LANG)
// the first time it is needed; it may also be set directly.
struct TFormatSettings {
    char DecimalSeparator = '.';
    // Groups the integer digits of ffNumber; '\0' for none.
    char ThousandSeparator = ',';
};
VCL_API TFormatSettings& FormatSettings();
// Reads the separator anew from the environment's locale.
VCL_API void ReloadFormatSettings();

// ffGeneral: see FloatToStrF below. ffExponent: "-d.ddd...E+dd", exactly
// `precision` digits and a signed exponent of at least `digits` digits.
// ffFixed: `digits` decimals (the value first limited to `precision`
// significant digits); general format when the integer part needs more
// than `precision` digits. ffNumber: ffFixed with thousand separators.
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// Digits are rounded to nearest from the exact binary value (an exact tie,
// such as 0.125 to two digits, goes to the even digit). The C library's
// global locale plays no part.
//
// General format with 15 significant digits: the shortest of fixed notation
// (decimal exponent -3 .. 15) and scientific notation ("1E-5", "1.5E-7",
// "1E15": no plus sign, no leading zeros in the exponent); "INF", "-INF",
// "NaN"; trailing zeros dropped; the decimal separator of FormatSettings().
VCL_API std::string FloatToStr(double value);
VCL_API std::string FloatToStr(double value, const TFormatSettings& settings);
// General format with the given precision (held within 2 .. 18) and at least
// `digits` exponent digits ("1.235E05" for precision 4, 2 digits); fixed
// notation while the exponent lies within -3 .. precision.
VCL_API std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
VCL_API std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                                const TFormatSettings& settings);

// Days since 1899-12-30 with the time of day as the fraction.
using TDateTime = double;
// The current local date and time.
VCL_API TDateTime Now();
// Splits the time of day into hours, minutes, seconds and milliseconds.
VCL_API void DecodeTime(TDateTime t, unsigned short& hour, unsigned short& min, unsigned short& sec,
                        unsigned short& msec);

// Controls, canvases, bitmaps and timers belong to the thread that runs the
// application's GUI (the thread of the toolkit's application object) and may
// be used from that thread only. True on it, and on any thread while the
// process has no application object.
VCL_API bool InGuiThread();
// The public entry points of controls call this first. On the GUI thread it
// returns true. On any other thread it reports the misuse with `where` in the
// message: a debug build stops the program there (a fatal error), a release
// build writes a warning and returns false, and the caller then returns
// without any effect.
VCL_API bool CheckGuiThread(const char* where);

}  // namespace vcl
