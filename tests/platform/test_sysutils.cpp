// Number formats, format settings from the locale, the clock.
#include <gtest/gtest.h>

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "vcl/sysutils.h"

using namespace vcl;

// The C library's newlocale() leaks its copy of the LOCPATH list on every call
// while LOCPATH is set (as the private locale below sets it); that leak is not
// ours, so the leak checker of sanitizer builds is told to ignore it.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime looks this name up.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TextCase {
    double value;
    const char* text;
};

TEST(FloatToStrTest, GeneralFormatWithFifteenDigits) {
    const TFormatSettings dot{'.'};
    const TextCase cases[] = {
        {50, "50"},
        {-1, "-1"},
        {0, "0"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-5"},
        {0.00000015, "1.5E-7"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {1.5e15, "1.5E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {30.000000000000004, "30"},
        {-1234.5678, "-1234.5678"},
        {100, "100"},
        {1e100, "1E100"},
        {-2.5e-300, "-2.5E-300"},
        {kInf, "INF"},
        {-kInf, "-INF"},
        {kNaN, "NaN"},
    };
    for (const TextCase& k : cases) EXPECT_EQ(FloatToStr(k.value, dot), k.text) << k.text;
}

struct GeneralCase {
    double value;
    int precision, digits;
    const char* text;
};

TEST(FloatToStrFTest, GeneralFormatWithPrecisionAndExponentDigits) {
    const TFormatSettings dot{'.'};
    const GeneralCase cases[] = {
        // Tick numbers: precision 4, 2 exponent digits.
        {0, 4, 2, "0"},
        {10, 4, 2, "10"},
        {30.000000000000004, 4, 2, "30"},
        {100, 4, 2, "100"},
        {0.00012, 4, 2, "0.00012"},
        {0.00001, 4, 2, "1E-05"},
        {123456, 4, 2, "1.235E05"},
        {9999, 4, 2, "9999"},
        {99999, 4, 2, "1E05"},  // rounding carries into the next power
        {-2.5, 4, 2, "-2.5"},
        // Precision below 2 counts as 2, above 18 as 18.
        {100, 1, 2, "1E02"},
        {150, 1, 2, "1.5E02"},
        {150, 2, 2, "1.5E02"},
        {99, 2, 2, "99"},
        {0.126, 0, 2, "0.13"},
        {0.125, 2, 2, "0.12"},  // an exact binary tie goes to the even digit, as printf does
        {1.0 / 3.0, 30, 2, "0.333333333333333315"},
        // Exponent digits.
        {1e-7, 4, 0, "1E-7"},
        {1e-7, 4, 4, "1E-0007"},
        {1.5e123, 4, 2, "1.5E123"},
        {kInf, 4, 2, "INF"},
        {-kInf, 4, 2, "-INF"},
        {kNaN, 4, 2, "NaN"},
    };
    for (const GeneralCase& k : cases)
        EXPECT_EQ(FloatToStrF(k.value, ffGeneral, k.precision, k.digits, dot), k.text)
            << k.value << " p" << k.precision << " d" << k.digits;
}

TEST(FloatToStrFTest, OtherFormats) {
    const TFormatSettings s{'.', ','};
    struct Case {
        double value;
        TFloatFormat format;
        int precision, digits;
        const char* text;
    };
    const Case cases[] = {
        {1234.5678, ffExponent, 4, 2, "1.235E+03"},
        {-0.00012, ffExponent, 3, 0, "-1.20E-4"},
        {0, ffExponent, 3, 2, "0.00E+00"},
        {1234.5678, ffFixed, 15, 2, "1234.57"},
        {1.23456, ffFixed, 3, 4, "1.2300"},
        {0.51, ffFixed, 15, 0, "1"},
        {-0.001, ffFixed, 15, 2, "0.00"},
        {123456, ffFixed, 4, 2, "1.235E5"},
        {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {-999.5, ffNumber, 15, 0, "-1,000"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(FloatToStrF(k.value, k.format, k.precision, k.digits, s), k.text) << k.value;
}

TEST(FormatSettingsTest, TheSeparatorIsPutInForTheDecimalPoint) {
    const TFormatSettings comma{','};
    EXPECT_EQ(FloatToStr(0.5, comma), "0,5");
    EXPECT_EQ(FloatToStr(-1234.5678, comma), "-1234,5678");
    EXPECT_EQ(FloatToStr(0.00000015, comma), "1,5E-7");
    EXPECT_EQ(FloatToStr(2.0 / 3.0, comma), "0,666666666666667");
    EXPECT_EQ(FloatToStrF(150, ffGeneral, 1, 2, comma), "1,5E02");
    EXPECT_EQ(FloatToStrF(0.00012, ffGeneral, 4, 2, comma), "0,00012");
    EXPECT_EQ(FloatToStrF(123456, ffGeneral, 4, 2, comma), "1,235E05");
    EXPECT_EQ(FloatToStr(50, comma), "50");

    // The overloads without settings use FormatSettings().
    TFormatSettings& global = FormatSettings();
    const TFormatSettings saved = global;
    global.DecimalSeparator = ',';
    EXPECT_EQ(FloatToStr(0.25), "0,25");
    EXPECT_EQ(FloatToStrF(1.5, ffGeneral, 4, 2), "1,5");
    global = saved;
}

// Sets one environment variable for the lifetime of the object.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

bool HasCommaRadix(const char* name) {
    locale_t loc = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (!loc) return false;
    const std::string radix = nl_langinfo_l(RADIXCHAR, loc);
    freelocale(loc);
    return radix == ",";
}

// Where no comma locale is installed but the locale sources are, compiles
// de_DE.UTF-8 into a private directory and points LOCPATH at it, so that the
// locale tests can run on a minimal system too.
class PrivateLocale {
public:
    PrivateLocale() {
        if (std::getenv("LOCPATH") || !std::filesystem::exists("/usr/share/i18n/locales/de_DE")) return;
        std::error_code ec;
        dir_ = std::filesystem::temp_directory_path(ec) / ("velmor-locale-" + std::to_string(getpid()));
        if (ec || !std::filesystem::create_directories(dir_, ec)) return;
        const std::string cmd =
            "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return;
        setenv("LOCPATH", dir_.c_str(), 1);
    }
    ~PrivateLocale() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

// The first available locale whose decimal separator is a comma.
std::optional<std::string> CommaLocale() {
    static const bool installed = HasCommaRadix("de_DE.UTF-8");
    if (!installed) static PrivateLocale compiled;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8",
                             "ru_RU.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "de_DE", "fr_FR"})
        if (HasCommaRadix(name)) return std::string(name);
    return std::nullopt;
}

class LocaleTest : public ::testing::Test {
protected:
    void TearDown() override { ReloadFormatSettings(); }
};

TEST_F(LocaleTest, TheCLocaleUsesAFullStop) {
    EnvVar all("LC_ALL", "C");
    ReloadFormatSettings();
    EXPECT_EQ(FormatSettings().DecimalSeparator, '.');
    EXPECT_EQ(FloatToStr(0.5), "0.5");
}

TEST_F(LocaleTest, AMissingLocaleFallsBackToAFullStop) {
    EnvVar all("LC_ALL", "xx_NOWHERE.UTF-8");
    ReloadFormatSettings();
    EXPECT_EQ(FormatSettings().DecimalSeparator, '.');
}

TEST_F(LocaleTest, TheEnvironmentsNumericLocaleGivesTheSeparator) {
    const auto name = CommaLocale();
    if (!name) GTEST_SKIP() << "no locale with a decimal comma is installed";
    {
        EnvVar all("LC_ALL", nullptr);
        EnvVar numeric("LC_NUMERIC", name->c_str());
        EnvVar lang("LANG", "C");
        ReloadFormatSettings();
        EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
        EXPECT_EQ(FloatToStr(0.1 + 0.2), "0,3");
        EXPECT_EQ(FloatToStrF(150, ffGeneral, 1, 2), "1,5E02");
    }
    {
        EnvVar all("LC_ALL", name->c_str());
        ReloadFormatSettings();
        EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
    }
}

TEST_F(LocaleTest, TheProcessWideLocaleDoesNotLeakIntoTheDigits) {
    // The toolkit sets the C library's global locale from the environment;
    // the formatting must still come out with the settings' separator only.
    const auto name = CommaLocale();
    if (!name) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, name->c_str()), nullptr);
    const TFormatSettings dot{'.'};
    EXPECT_EQ(FloatToStr(2.0 / 3.0, dot), "0.666666666666667");
    EXPECT_EQ(FloatToStrF(123456, ffGeneral, 4, 2, dot), "1.235E05");
    EXPECT_EQ(FloatToStr(1234.5, TFormatSettings{','}), "1234,5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// ---------------------------------------------------------------------------
// Clock

constexpr double kMsPerDay = 86400000.0;

TEST(DecodeTimeTest, SplitsTheTimeOfDay) {
    struct Case {
        TDateTime t;
        unsigned short h, m, s, ms;
    };
    const Case cases[] = {
        {0.0, 0, 0, 0, 0},
        {0.5, 12, 0, 0, 0},
        {45000.75, 18, 0, 0, 0},
        {(13 * 3600000.0 + 14 * 60000.0 + 15 * 1000.0 + 300) / kMsPerDay, 13, 14, 15, 300},
        {46000 + (23 * 3600000.0 + 59 * 60000.0 + 59 * 1000.0 + 999) / kMsPerDay, 23, 59, 59, 999},
        {46000 + (86400000.0 - 0.2) / kMsPerDay, 0, 0, 0, 0},  // rounds up to the next midnight
        {-1.25, 6, 0, 0, 0},  // before 1899-12-30: the fraction counts from midnight
        {kNaN, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        unsigned short h = 99, m = 99, s = 99, ms = 9999;
        DecodeTime(k.t, h, m, s, ms);
        EXPECT_EQ(h, k.h) << k.t;
        EXPECT_EQ(m, k.m) << k.t;
        EXPECT_EQ(s, k.s) << k.t;
        EXPECT_EQ(ms, k.ms) << k.t;
    }
}

TEST(DecodeTimeTest, EveryMillisecondComesBackExactly) {
    // The days part of a present-day date leaves ~1e-11 days of precision;
    // the milliseconds must not lose one to truncation.
    for (int ms = 0; ms < 1000; ++ms) {
        const double of_day = 10 * 3600000.0 + 7 * 60000.0 + 31 * 1000.0 + ms;
        const TDateTime t = 46021.0 + of_day / kMsPerDay;
        unsigned short h, m, s, msec;
        DecodeTime(t, h, m, s, msec);
        ASSERT_EQ(h, 10);
        ASSERT_EQ(m, 7);
        ASSERT_EQ(s, 31);
        ASSERT_EQ(msec, ms) << "at " << ms;
    }
}

TEST(NowTest, IsTheLocalTimeInDaysSince18991230) {
    EnvVar tz("TZ", "XYZ-3");  // three hours east of UTC, no daylight saving
    tzset();
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The system clock, not time(): time() may read a coarse clock that
        // lags a few milliseconds behind, so that just after a second boundary
        // it still names the second before the one Now() sees.
        const auto seconds = [] {
            return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        };
        const std::time_t before = seconds();
        const TDateTime now = Now();
        const std::time_t after = seconds();
        if (before != after) continue;  // a second boundary passed: try again
        const std::time_t local = before + std::time_t{3} * 3600;
        const double wantDays = std::floor(static_cast<double>(local) / 86400.0) + 25569.0;  // 1970-01-01
        EXPECT_EQ(std::floor(now), wantDays);
        unsigned short h, m, s, ms;
        DecodeTime(now, h, m, s, ms);
        const long secsOfDay = static_cast<long>(local % 86400);
        EXPECT_EQ(h, secsOfDay / 3600);
        EXPECT_EQ(m, secsOfDay / 60 % 60);
        EXPECT_EQ(s, secsOfDay % 60);
        EXPECT_LT(ms, 1000);
        tzset();
        return;
    }
    ADD_FAILURE() << "the clock crossed a second boundary on every attempt";
}

}  // namespace
