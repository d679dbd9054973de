#include "vcl/sysutils.h"

namespace vcl {

TFormatSettings& FormatSettings() {
    static TFormatSettings s;
    return s;
}
void ReloadFormatSettings() {}
std::string FloatToStr(double) { return "0"; }
std::string FloatToStr(double, const TFormatSettings&) { return "0"; }
std::string FloatToStrF(double, TFloatFormat, int, int) { return "0"; }
std::string FloatToStrF(double, TFloatFormat, int, int, const TFormatSettings&) { return "0"; }
TDateTime Now() { return 0; }
void DecodeTime(TDateTime, unsigned short& h, unsigned short& m, unsigned short& s, unsigned short& ms) {
    h = m = s = ms = 0;
}

}  // namespace vcl
