// velmor-gauge-snapshot: renders one gauge off-screen with the property values
// given on the command line and writes its finished picture to an image file
// (PNG or BMP by the extension): the compose bitmap at single resolution, the
// filtered output bitmap while anti-aliased; with --device-pixel-ratio the
// picture at that device resolution, as the control's canvas shows it. A file is written whole or not at
// all. Exit status: 0 when every picture was written, 2 for a usage error
// (an unknown option, a malformed value, an output name that does not end in
// .png or .bmp), 1 for any other failure (the picture could not be made or
// written); each failure prints its reason to the standard error.
//
//   velmor-gauge-snapshot [options] -o out.png
//
// The options are applied in the order given, each through the gauge's own
// setter, exactly as a program would set them one after another; --demo
// applies the demonstration window's start-up settings. Run with --help for
// the list. Needs no display: the toolkit's offscreen platform is used unless
// QT_QPA_PLATFORM says otherwise.
//
// The pictures in docs/images were made with:
/*
   velmor-gauge-snapshot --size 413x405 --demo --value 49 --value 50 --caption 50 \
       -o docs/images/gauge-demo.png
   velmor-gauge-snapshot --size 413x405 --demo --value 49 --value 50 --caption 50 \
       --antialiased -o docs/images/gauge-demo-antialiased.png
   velmor-gauge-snapshot --size 413x405 --demo --value 49 --value 50 --caption 50 \
       --device-pixel-ratio 2 -o docs/images/gauge-demo-2x.png
   velmor-gauge-snapshot --size 413x405 --demo --value 49 --value 50 --caption 50 \
       --antialiased --device-pixel-ratio 2 -o docs/images/gauge-demo-antialiased-2x.png
   velmor-gauge-snapshot --size 300x240 --right-layout --display-color clBlack \
       --body-color clSilver --ticks-color clWhite --ticks-font-color clWhite \
       --font-color clYellow --font-size 12 --pointer-color clRed --pointer-width 2 \
       --caption Quarter --value 20 --value 80 --value 62 -o docs/images/gauge-quarter-right.png
*/
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "DemoLook.h"
#include "Unt_velmorgauge.h"
#include "vcl/forms.h"
#include "vcl/sysutils.h"

namespace {

using velmor::cls_VelmorGauge;

// Opens the finished bitmaps of the gauge.
class SnapshotGauge : public cls_VelmorGauge {
public:
    using cls_VelmorGauge::cls_VelmorGauge;
    vcl::TBitmap* Finished() const { return FScale == 1 ? FComposeBmp : FOutputBmp; }
    vcl::TBitmap* Compose() const { return FComposeBmp; }
    void Refresh() { Redraw(); }
};

struct UsageError {
    std::string message;
};

const char kUsage[] =
    "usage: velmor-gauge-snapshot [options] -o FILE.png\n"
    "Options are applied in the order given.\n"
    "  -o, --output FILE           image to write (.png or .bmp)\n"
    "  --compose-output FILE       also write the compose bitmap (3x size while anti-aliased)\n"
    "  --size WxH                  control size in pixels (default 225x180)\n"
    "  --demo                      the demo window's start-up settings (arc, colours, fonts,\n"
    "                              lengths, bands, value 50, caption)\n"
    "  --centered-layout DEG       SetCenteredLayout(DEG)\n"
    "  --right-layout, --left-layout\n"
    "  --angle-min DEG, --angle-range DEG, --angle-exceed DEG\n"
    "  --value V                   may be repeated; the markers show the largest and\n"
    "                              smallest value seen\n"
    "  --reset                     Reset(): restart the largest/smallest value\n"
    "  --full-scale-min V, --full-scale-max V, --low-band V, --high-band V\n"
    "  --caption TEXT, --precision N, --hub-radius N, --pointer-width N\n"
    "  --num-main-ticks N, --num-sub-ticks N, --length-main-ticks N,\n"
    "  --length-sub-ticks N, --band-thickness N, --margin N, --padding N\n"
    "  --body-color C, --display-color C, --ticks-color C, --pointer-color C,\n"
    "  --border-color C, --hub-color C, --low-band-color C, --mid-band-color C,\n"
    "  --high-band-color C         C: 0xBBGGRR, a decimal number or a name (clRed, ...)\n"
    "  --font-color C, --font-size PT, --font-name NAME\n"
    "  --ticks-font-color C, --ticks-font-size PT, --ticks-font-name NAME\n"
    "  --bevel-outer K, --bevel-inner K   K: none, lowered, raised, space\n"
    "  --options LIST              comma list of main,sub,numbers,low,mid,high,minmax,hub,\n"
    "                              caption; 'all' or 'none'\n"
    "  --scale-type T              T: linear or log (a logarithmic scale needs a minimum\n"
    "                              above zero: give --full-scale-min first)\n"
    "  --reversed, --no-reversed   the minimum at the far end of the arc, or at its start\n"
    "  --tick-values LIST          comma list of main tick values; empty for the default\n"
    "  --bands LIST                comma list of FROM:TO:C[:NAME] bands in place of the\n"
    "                              three; empty for the three again\n"
    "  --antialiased, --no-antialiased\n"
    "  --device-pixel-ratio R      draw for a screen of R device pixels per control pixel\n"
    "                              (0.5 .. 8, fractions too) and write the picture at that\n"
    "                              resolution, (width x R) x (height x R) rounded up\n"
    "  --background FILE           BackgroundBmp from an image file\n"
    "  --manual-tune CX,CY,R,HUB,SX,SY,EX,EY,XX,YY   ManualTune (picture pixels)\n"
    "  -h, --help\n";

int ToInt(const std::string& s) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(s, &used, 0);
        if (used == s.size()) return v;
    } catch (const std::exception&) {}
    throw UsageError{"not a whole number: " + s};
}

double ToDouble(const std::string& s) {
    try {
        std::size_t used = 0;
        const double v = std::stod(s, &used);
        if (used == s.size()) return v;
    } catch (const std::exception&) {}
    throw UsageError{"not a number: " + s};
}

vcl::TColor ToColor(const std::string& s) {
    static const std::map<std::string, vcl::TColor> names = {
        {"clBlack", vcl::clBlack},         {"clMaroon", vcl::clMaroon},
        {"clGreen", vcl::clGreen},         {"clOlive", vcl::clOlive},
        {"clNavy", vcl::clNavy},           {"clPurple", vcl::clPurple},
        {"clTeal", vcl::clTeal},           {"clGray", vcl::clGray},
        {"clSilver", vcl::clSilver},       {"clRed", vcl::clRed},
        {"clLime", vcl::clLime},           {"clYellow", vcl::clYellow},
        {"clBlue", vcl::clBlue},           {"clFuchsia", vcl::clFuchsia},
        {"clAqua", vcl::clAqua},           {"clWhite", vcl::clWhite},
        {"clBtnFace", vcl::clBtnFace},     {"cl3DLight", vcl::cl3DLight},
        {"clBtnShadow", vcl::clBtnShadow}, {"clBtnHighlight", vcl::clBtnHighlight},
    };
    if (auto it = names.find(s); it != names.end()) return it->second;
    try {
        std::size_t used = 0;
        const unsigned long v = std::stoul(s, &used, 0);
        if (used == s.size() && v <= 0xFFFFFFFFul) return static_cast<vcl::TColor>(v);
    } catch (const std::exception&) {}
    throw UsageError{"not a colour: " + s};
}

vcl::TBevelCut ToBevel(const std::string& s) {
    if (s == "none") return vcl::bvNone;
    if (s == "lowered") return vcl::bvLowered;
    if (s == "raised") return vcl::bvRaised;
    if (s == "space") return vcl::bvSpace;
    throw UsageError{"not a bevel kind: " + s};
}

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = s.find(',', start);
        parts.push_back(s.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

std::vector<double> ToNumbers(const std::string& s) {
    std::vector<double> v;
    if (s.empty()) return v;
    for (const std::string& part : Split(s)) v.push_back(ToDouble(part));
    return v;
}

// FROM:TO:COLOUR[:NAME] bands, comma-separated.
std::vector<velmor::TGaugeBand> ToBands(const std::string& s) {
    std::vector<velmor::TGaugeBand> bands;
    if (s.empty()) return bands;
    for (const std::string& part : Split(s)) {
        std::vector<std::string> f;
        std::size_t start = 0;
        while (true) {
            const std::size_t colon = part.find(':', start);
            f.push_back(part.substr(start, colon - start));
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        if (f.size() < 3 || f.size() > 4) throw UsageError{"a band is FROM:TO:COLOUR[:NAME]: " + part};
        bands.push_back(
            {ToDouble(f[0]), ToDouble(f[1]), ToColor(f[2]), f.size() == 4 ? f[3] : std::string()});
    }
    return bands;
}

velmor::TOptions ToOptions(const std::string& s) {
    if (s == "all") return velmor::AllOptions;
    velmor::TOptions set;
    if (s == "none" || s.empty()) return set;
    static const std::map<std::string, velmor::TOption> names = {
        {"main", velmor::opShowMainTicks},      {"sub", velmor::opShowSubTicks},
        {"numbers", velmor::opShowTickNumbers}, {"low", velmor::opShowMinBand},
        {"mid", velmor::opShowMidBand},         {"high", velmor::opShowHighBand},
        {"minmax", velmor::opShowMinMax},       {"hub", velmor::opShowHub},
        {"caption", velmor::opShowCaption},
    };
    for (const std::string& part : Split(s)) {
        auto it = names.find(part);
        if (it == names.end()) throw UsageError{"not an option: " + part};
        set << it->second;
    }
    return set;
}

// The output's name must say PNG or BMP: the format follows it.
void CheckPictureName(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of('/');
    std::string ext =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : name.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".png" && ext != ".bmp")
        throw UsageError{"the picture's name must end in .png or .bmp: " + name};
}

// Applies a setting, and fails when the gauge refuses it: its setters keep
// the old value when they cannot take a new one (a scale's end beyond the
// other, a count out of range), and the picture would silently not be the
// one asked for. A value the setter adjusts (a negative pen width made 1) is
// taken, unless it comes out as the value the gauge had: from outside that
// looks the same as a refusal.
template <class T, class Get, class Set>
void Apply(const std::string& option, const std::string& text, T want, Get get, Set set) {
    const T before = get();
    set(want);
    if (!(get() == before) || before == want) return;
    std::ostringstream kept;
    kept << before;
    throw std::runtime_error(option + " " + text + " refused: the gauge keeps " + kept.str() +
                             " (a setting it depends on may come later on the command line)");
}

// The options of the scale's settings, each refused setting reported.
std::map<std::string, std::function<void(const std::string&)>> ScaleOptions(cls_VelmorGauge* gauge) {
    return {
        {"--scale-type",
         [&](const std::string& v) {
             if (v != "linear" && v != "log") throw UsageError{"not a scale type: " + v};
             const velmor::TScaleType want = v == "log" ? velmor::stLogarithmic : velmor::stLinear;
             gauge->set_ScaleType(want);
             if (gauge->get_ScaleType() != want)
                 throw std::runtime_error("--scale-type " + v +
                                          " refused: a logarithmic scale needs a minimum above zero");
         }},
        {"--tick-values",
         [&](const std::string& v) {
             std::vector<double> values = ToNumbers(v);
             gauge->set_TickValues(values);
             // The gauge keeps the list sorted and without duplicates.
             std::sort(values.begin(), values.end());
             values.erase(std::unique(values.begin(), values.end()), values.end());
             if (gauge->get_TickValues() != values)
                 throw std::runtime_error("--tick-values refused: at most 200 finite values");
         }},
        {"--bands",
         [&](const std::string& v) {
             const std::vector<velmor::TGaugeBand> bands = ToBands(v);
             gauge->set_Bands(bands);
             if (!(gauge->get_Bands() == bands))
                 throw std::runtime_error("--bands refused: at most 64 bands, each FROM no greater than TO");
         }},
    };
}

int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args)
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }

    vcl::Application->Initialize();
    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->set_ClientWidth(2000);
    form->set_ClientHeight(2000);
    auto* gauge = new SnapshotGauge(form.get());
    std::unique_ptr<vcl::TBitmap> background;
    std::string output, composeOutput;
    bool antiAliased = false;

    using Setter = std::function<void(const std::string&)>;
    // An option for one of the gauge's numeric properties, refusals reported
    // (Apply).
    using G = velmor::cls_VelmorGauge;
    const auto Checked = [&gauge]<class T>(const char* option, T (G::*get)() const,
                                           void (G::*set)(T)) -> std::pair<const std::string, Setter> {
        return {option, [&gauge, option, get, set](const std::string& v) {
                    T want{};
                    if constexpr (std::is_same_v<T, int>)
                        want = ToInt(v);
                    else
                        want = ToDouble(v);
                    Apply(
                        option, v, want, [&] { return (gauge->*get)(); }, [&](T x) { (gauge->*set)(x); });
                }};
    };
    std::map<std::string, Setter> withValue = {
        {"-o", [&](const std::string& v) { output = v; }},
        {"--output", [&](const std::string& v) { output = v; }},
        {"--compose-output", [&](const std::string& v) { composeOutput = v; }},
        {"--size",
         [&](const std::string& v) {
             const std::size_t x = v.find('x');
             if (x == std::string::npos) throw UsageError{"size must be WxH: " + v};
             gauge->set_Width(ToInt(v.substr(0, x)));
             gauge->set_Height(ToInt(v.substr(x + 1)));
         }},
        {"--centered-layout", [&](const std::string& v) { gauge->SetCenteredLayout(ToInt(v)); }},
        Checked("--angle-min", &G::get_AngleMin, &G::set_AngleMin),
        Checked("--angle-range", &G::get_AngleRange, &G::set_AngleRange),
        Checked("--angle-exceed", &G::get_AngleExceed, &G::set_AngleExceed),
        Checked("--value", &G::get_Value, &G::set_Value),
        Checked("--full-scale-min", &G::get_FullScaleMin, &G::set_FullScaleMin),
        Checked("--full-scale-max", &G::get_FullScaleMax, &G::set_FullScaleMax),
        Checked("--low-band", &G::get_LowBand, &G::set_LowBand),
        Checked("--high-band", &G::get_HighBand, &G::set_HighBand),
        {"--caption", [&](const std::string& v) { gauge->set_Caption(v); }},
        Checked("--precision", &G::get_Precision, &G::set_Precision),
        Checked("--hub-radius", &G::get_HubRadius, &G::set_HubRadius),
        Checked("--pointer-width", &G::get_PointerWidth, &G::set_PointerWidth),
        Checked("--num-main-ticks", &G::get_NumMainTicks, &G::set_NumMainTicks),
        Checked("--num-sub-ticks", &G::get_NumSubTicks, &G::set_NumSubTicks),
        Checked("--length-main-ticks", &G::get_LengthMainTicks, &G::set_LengthMainTicks),
        Checked("--length-sub-ticks", &G::get_LengthSubTicks, &G::set_LengthSubTicks),
        Checked("--band-thickness", &G::get_BandThickness, &G::set_BandThickness),
        {"--margin", [&](const std::string& v) { gauge->set_Margin(ToInt(v)); }},
        Checked("--padding", &G::get_Padding, &G::set_Padding),
        {"--body-color", [&](const std::string& v) { gauge->set_BodyColor(ToColor(v)); }},
        {"--display-color", [&](const std::string& v) { gauge->set_DisplayColor(ToColor(v)); }},
        {"--ticks-color", [&](const std::string& v) { gauge->set_TicksColor(ToColor(v)); }},
        {"--pointer-color", [&](const std::string& v) { gauge->set_PointerColor(ToColor(v)); }},
        {"--border-color", [&](const std::string& v) { gauge->set_BorderColor(ToColor(v)); }},
        {"--hub-color", [&](const std::string& v) { gauge->set_HubColor(ToColor(v)); }},
        {"--low-band-color", [&](const std::string& v) { gauge->set_LowBandColor(ToColor(v)); }},
        {"--mid-band-color", [&](const std::string& v) { gauge->set_MidBandColor(ToColor(v)); }},
        {"--high-band-color", [&](const std::string& v) { gauge->set_HighBandColor(ToColor(v)); }},
        {"--font-color", [&](const std::string& v) { gauge->get_Font()->set_Color(ToColor(v)); }},
        {"--font-size", [&](const std::string& v) { gauge->get_Font()->set_Size(ToInt(v)); }},
        {"--font-name", [&](const std::string& v) { gauge->get_Font()->set_Name(v); }},
        {"--ticks-font-color", [&](const std::string& v) { gauge->get_TicksFont()->set_Color(ToColor(v)); }},
        {"--ticks-font-size", [&](const std::string& v) { gauge->get_TicksFont()->set_Size(ToInt(v)); }},
        {"--ticks-font-name", [&](const std::string& v) { gauge->get_TicksFont()->set_Name(v); }},
        {"--bevel-outer", [&](const std::string& v) { gauge->set_BevelOuter(ToBevel(v)); }},
        {"--bevel-inner", [&](const std::string& v) { gauge->set_BevelInner(ToBevel(v)); }},
        {"--options", [&](const std::string& v) { gauge->set_Options(ToOptions(v)); }},
        {"--device-pixel-ratio",
         [&](const std::string& v) {
             const double r = ToDouble(v);
             if (!(r >= 0.5 && r <= 8.0)) throw UsageError{"device pixel ratio out of 0.5 .. 8: " + v};
             vcl::SetDevicePixelRatioOverride(r);
         }},
        {"--background",
         [&](const std::string& v) {
             background = std::make_unique<vcl::TBitmap>();
             background->LoadFromFile(v);
             gauge->set_BackgroundBmp(background.get());
         }},
        {"--manual-tune",
         [&](const std::string& v) {
             const auto p = Split(v);
             if (p.size() != 10) throw UsageError{"manual-tune needs ten numbers: " + v};
             int n[10];
             for (int i = 0; i < 10; ++i) n[i] = ToInt(p[i]);
             gauge->ManualTune(vcl::TPoint(n[0], n[1]), n[2], n[3], vcl::TPoint(n[4], n[5]),
                               vcl::TPoint(n[6], n[7]), vcl::TPoint(n[8], n[9]));
         }},
    };
    withValue.merge(ScaleOptions(gauge));
    const std::map<std::string, std::function<void()>> flags = {
        {"--demo", [&] { ApplyDemoLook(gauge); }},
        {"--right-layout", [&] { gauge->SetRightLayout(); }},
        {"--left-layout", [&] { gauge->SetLeftLayout(); }},
        {"--reset", [&] { gauge->Reset(); }},
        {"--reversed", [&] { gauge->set_Reversed(true); }},
        {"--no-reversed", [&] { gauge->set_Reversed(false); }},
        {"--antialiased",
         [&] {
             gauge->set_AntiAliased(true);
             antiAliased = true;
         }},
        {"--no-antialiased",
         [&] {
             gauge->set_AntiAliased(false);
             antiAliased = false;
         }},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (auto f = flags.find(a); f != flags.end()) {
            f->second();
        } else if (auto s = withValue.find(a); s != withValue.end()) {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            s->second(args[++i]);
        } else {
            throw UsageError{"unknown option: " + a};
        }
    }
    if (output.empty()) throw UsageError{"no output file (-o FILE.png)"};
    CheckPictureName(output);
    if (!composeOutput.empty()) CheckPictureName(composeOutput);

    // The fonts are read at every body redraw; draw once more so that font
    // options given last are in the picture too.
    // Asked for but not taken: the 3x bitmaps would exceed the gauge's
    // pixel budget (or the size changed after --antialiased beyond it).
    if (antiAliased && !gauge->get_AntiAliased())
        throw std::runtime_error(std::string("anti-aliasing refused at ") +
                                 std::to_string(gauge->get_Width()) + " x " +
                                 std::to_string(gauge->get_Height()) +
                                 " pixels: three times that is beyond the gauge's 64 M pixels");
    gauge->Refresh();
    if (gauge->get_DevicePixelRatio() == 1.0) {
        gauge->Finished()->SaveToFile(output);
    } else {
        // At another ratio the picture at the device resolution is what the
        // control's canvas shows.
        vcl::TBitmap device;
        device.SetSize(gauge->get_CanvasWidth(), gauge->get_CanvasHeight());
        vcl::BitBlt(device.get_Canvas(), 0, 0, device.get_Width(), device.get_Height(), gauge->get_Canvas(),
                    0, 0, vcl::SRCCOPY);
        device.SaveToFile(output);
    }
    if (!composeOutput.empty()) gauge->Compose()->SaveToFile(composeOutput);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Past a file size limit a write then fails and is reported, instead of
    // the signal ending the program with a part of the picture written.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return Run(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "velmor-gauge-snapshot: %s\n%s", e.message.c_str(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmor-gauge-snapshot: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "velmor-gauge-snapshot: failed (an unknown error)\n");
        return 1;
    }
}
