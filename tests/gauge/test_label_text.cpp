// Label texts: the three notations at their edges, the format's placeholder,
// the separators, and the formatter that replaces them.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "../../gauge/src/label_text.h"
#include "vcl/sysutils.h"

namespace {

using velmor::ApplyLabelFormat;
using velmor::LabelNumber;
using velmor::LabelText;
using velmor::TLabelTextStyle;
using velmor::tnPlain;
using velmor::tnScientific;
using velmor::tnSI;
using velmor::TTickLabelNotation;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TLabelTextStyle Style(TTickLabelNotation notation, int precision, bool logarithmic = false, char sep = '.') {
    TLabelTextStyle s;
    s.notation = notation;
    s.precision = precision;
    s.exponentDigits = 2;  // as the tick labels are written
    s.logarithmic = logarithmic;
    s.separators.DecimalSeparator = sep;
    return s;
}

struct Case {
    double value;
    TLabelTextStyle style;
    const char* text;
};

void Check(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(LabelNumber(c->value, c->style), c->text)
            << c->value << " notation " << c->style.notation << " precision " << c->style.precision;
}

TEST(LabelText, PlainIsTheTickNumberOfToday) {
    // Every value the general format writes with the gauge's precision and
    // two exponent digits, separators included.
    const double values[] = {0,       -0.0,  1,    -1,     0.5,  2500, 123456,
                             0.00012, 1e-30, 1e30, 999.95, kNaN, kInf, -kInf};
    vcl::TFormatSettings comma;
    comma.DecimalSeparator = ',';
    comma.ThousandSeparator = '.';
    for (const double v : values)
        for (const int precision : {1, 4, 15, 30}) {
            TLabelTextStyle s = Style(tnPlain, precision);
            s.separators = comma;
            EXPECT_EQ(LabelNumber(v, s), vcl::FloatToStrF(v, vcl::ffGeneral, precision, 2, comma)) << v;
        }
    // The value text's style: 15 digits and no padded exponent is FloatToStr.
    TLabelTextStyle value;
    for (const double v : values) EXPECT_EQ(LabelText(v, value), vcl::FloatToStr(v, value.separators)) << v;
}

TEST(LabelText, SIPrefixesRoundFirstAndStopAtTheirEnds) {
    const Case cases[] = {
        {0, Style(tnSI, 4), "0"},
        {-0.0, Style(tnSI, 4), "0"},
        {1, Style(tnSI, 4), "1"},
        {999, Style(tnSI, 4), "999"},
        {1000, Style(tnSI, 4), "1k"},
        {2500000, Style(tnSI, 4), "2.5M"},
        {-2500000, Style(tnSI, 4), "-2.5M"},
        {1e-5, Style(tnSI, 4), "10\xC2\xB5"},
        {0.5, Style(tnSI, 4), "500m"},
        {-0.047, Style(tnSI, 4), "-47m"},
        // Rounded to the precision before the prefix is chosen.
        {999.95, Style(tnSI, 4), "1k"},
        {999.95, Style(tnSI, 5), "999.95"},
        {999949.99, Style(tnSI, 4), "999.9k"},
        {123456, Style(tnSI, 2), "120k"},
        {1234.5678, Style(tnSI, 8), "1.2345678k"},
        {1234.5678, Style(tnSI, 30), "1.23456780000000003k"},  // held at 18 digits
        {1.5e-3, Style(tnSI, 4, false, ','), "1,5m"},
        // The ends of the prefixes, and beyond them the plain text.
        {1e-24, Style(tnSI, 4), "1y"},
        {999e24, Style(tnSI, 4), "999Y"},
        {1e27, Style(tnSI, 4), "1E27"},
        {1e-30, Style(tnSI, 4), "1E-30"},
        {-1e30, Style(tnSI, 4), "-1E30"},
        {9.9996e-25, Style(tnSI, 4), "1y"},
        {kNaN, Style(tnSI, 4), "NaN"},
        {kInf, Style(tnSI, 4), "INF"},
        {-kInf, Style(tnSI, 4), "-INF"},
    };
    Check(std::begin(cases), std::end(cases));
}

TEST(LabelText, ScientificLinearAndDecadesOnLogarithmicScales) {
    const Case cases[] = {
        {0, Style(tnScientific, 4), "0"},
        {0.001, Style(tnScientific, 4), "1e-3"},
        {2500, Style(tnScientific, 4), "2.5e3"},
        {-2500, Style(tnScientific, 4), "-2.5e3"},
        {5, Style(tnScientific, 4), "5e0"},
        {99999, Style(tnScientific, 4), "1e5"},
        {1.5e-300, Style(tnScientific, 4, false, ','), "1,5e-300"},
        // Logarithmic: whole decades as powers of ten in superscript digits.
        {0.001, Style(tnScientific, 4, true), "10\xE2\x81\xBB\xC2\xB3"},
        {1, Style(tnScientific, 4, true), "10\xE2\x81\xB0"},
        {1e12, Style(tnScientific, 4, true), "10\xC2\xB9\xC2\xB2"},
        {2000, Style(tnScientific, 4, true),
         "2\xC3\x97"
         "10\xC2\xB3"},
        {-2.5e-7, Style(tnScientific, 4, true),
         "-2.5\xC3\x97"
         "10\xE2\x81\xBB\xE2\x81\xB7"},
        {kNaN, Style(tnScientific, 4, true), "NaN"},
        {-kInf, Style(tnScientific, 4), "-INF"},
    };
    Check(std::begin(cases), std::end(cases));
}

TEST(LabelText, FormatPlaceholder) {
    struct FormatCase {
        const char* format;
        const char* text;
    } const cases[] = {
        {"", "42"},
        {"%1", "42"},
        {"%1 \xC2\xB0"
         "C",
         "42 \xC2\xB0"
         "C"},
        {"[%1|%1]", "[42|42]"},  // every placeholder
        {"%1 %", "42 %"},        // a lone % stays
        {"%1%%", "42%"},
        {"%%1", "%1"},   // an escaped % is no placeholder
        {"%10", "420"},  // there is only %1
        {"%2 rpm", "%2 rpm"},
        {"no number", "no number"},
        {"%", "%"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(ApplyLabelFormat(c.format, "42"), c.text) << c.format;

    TLabelTextStyle s = Style(tnSI, 4);
    s.format = "%1Hz";
    EXPECT_EQ(LabelText(2500, s), "2.5kHz");
}

TEST(LabelText, FormatterReplacesFormatAndNotation) {
    TLabelTextStyle s = Style(tnSI, 4);
    s.format = "%1 V";
    double seen = 0;
    EXPECT_EQ(LabelText(2500, s, [&](double v) { return seen = v, std::string("two and a half"); }),
              "two and a half");
    EXPECT_EQ(seen, 2500);
    // An empty text is the formatter's answer too (the label is left out).
    EXPECT_EQ(LabelText(2500, s, [](double) { return std::string(); }), "");
    // A formatter that throws: the format's text stands in.
    EXPECT_EQ(LabelText(2500, s, [](double) -> std::string { throw std::runtime_error("no"); }), "2.5k V");
    EXPECT_EQ(LabelText(2500, s, [](double) -> std::string { throw 1; }), "2.5k V");
}

}  // namespace
