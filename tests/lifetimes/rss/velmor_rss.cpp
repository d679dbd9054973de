// The memory of gauges made and destroyed over many cycles: runs the
// lifetime cycles (tests/lifetimes/cycles.h) and prints the resident set
// size at the cycles asked for, and its growth from the first of them to the
// last.
//
//   velmor-lifetime-rss [--quick | --widgets] [--cycles N] [--at C1,C2,...]
//                       [--per-cycle K] [--max-growth PERCENT]
//
// --quick (default): the QML scene of VelmorGauge items (Repeater, ListModel,
// Loader; about four gauges made per cycle); --widgets: K GaugeWidgets per
// cycle in a grid layout (default 2). --cycles: how many (default 10000);
// --at: where to measure (default 1000 and the last cycle). With
// --max-growth the exit status is 1 when the size at the last point exceeds
// the first by more than PERCENT per cent. Each figure is the median of the
// sizes after the ten cycles up to the one named, each taken after the QML
// engine collected its garbage and the allocator gave back its free memory
// (malloc_trim), so that it is what the process holds, not its heap's
// high-water mark. Runs on the offscreen platform with the software scene
// graph unless QT_QPA_PLATFORM and VELMOR_TEST_SCENE_GRAPH=opengl say
// otherwise.
#include <QApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../cycles.h"

namespace {

long Number(const char* s, const char* option) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!end || *end || v <= 0) {
        std::fprintf(stderr, "velmor-lifetime-rss: %s needs a positive whole number, not '%s'\n", option, s);
        std::exit(2);
    }
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Frames as soon as asked for: the offscreen platform otherwise holds
    // each update request back 5 ms.
    if (!std::getenv("QT_QPA_UPDATE_IDLE_TIME")) setenv("QT_QPA_UPDATE_IDLE_TIME", "0", 1);
    bool quick = true;
    long cycles = 10000, perCycle = 2;
    double maxGrowth = -1;
    std::vector<long> at;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--quick") {
            quick = true;
            continue;
        }
        if (a == "--widgets") {
            quick = false;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "velmor-lifetime-rss: unknown or incomplete option '%s'\n", a.c_str());
            return 2;
        }
        const char* v = argv[++i];
        if (a == "--cycles") {
            cycles = Number(v, "--cycles");
        } else if (a == "--per-cycle") {
            perCycle = Number(v, "--per-cycle");
        } else if (a == "--max-growth") {
            maxGrowth = std::atof(v);
        } else if (a == "--at") {
            for (const QByteArray& part : QByteArray(v).split(','))
                at.push_back(Number(part.constData(), "--at"));
        } else {
            std::fprintf(stderr, "velmor-lifetime-rss: unknown option '%s'\n", a.c_str());
            return 2;
        }
    }
    if (at.empty()) at = {std::min(1000L, cycles), cycles};
    const bool gl = qEnvironmentVariable("VELMOR_TEST_SCENE_GRAPH") == QStringLiteral("opengl");
    QQuickWindow::setGraphicsApi(gl ? QSGRendererInterface::OpenGL : QSGRendererInterface::Software);
    QApplication app(argc, argv);

    std::unique_ptr<lifetimes::QuickCycles> qml;
    std::unique_ptr<lifetimes::WidgetCycles> widgets;
    if (quick) {
        qml = std::make_unique<lifetimes::QuickCycles>(QStringLiteral(VELMOR_QML_BUILD_DIR));
        if (!qml->Error().empty()) {
            std::fprintf(stderr, "velmor-lifetime-rss: %s\n", qml->Error().c_str());
            return 2;
        }
    } else {
        widgets = std::make_unique<lifetimes::WidgetCycles>();
    }
    const auto start = std::chrono::steady_clock::now();
    // Each figure is the median of the sizes after the ten cycles up to the
    // one named: the allocator gives memory back in steps, and a single
    // reading can lie a few per cent below its neighbours.
    constexpr long kWindow = 10;
    std::vector<long> sizes, window;
    for (long c = 1; c <= cycles; ++c) {
        if (qml) {
            if (!qml->Cycle(static_cast<int>(c))) {
                std::fprintf(stderr, "velmor-lifetime-rss: no frame in cycle %ld\n", c);
                return 2;
            }
        } else {
            widgets->Cycle(static_cast<int>(c), static_cast<int>(perCycle));
        }
        const auto next = std::find_if(at.begin(), at.end(), [&](long a) { return a >= c; });
        if (next == at.end() || *next - c >= kWindow) continue;
        if (qml) qml->View().engine()->collectGarbage();
        lifetimes::Settle();
        window.push_back(lifetimes::ResidentKiB());
        if (c != *next) continue;
        std::sort(window.begin(), window.end());
        const long kib = window[window.size() / 2];
        window.clear();
        sizes.push_back(kib);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s cycle %ld: %ld gauges made, RSS %ld KiB (%.1f s)\n", quick ? "quick" : "widgets", c,
                    qml ? qml->Made() : widgets->Made(), kib, seconds);
        std::fflush(stdout);
    }
    if (sizes.size() < 2) return 0;
    const double growth =
        100.0 * static_cast<double>(sizes.back() - sizes.front()) / static_cast<double>(sizes.front());
    std::printf("%s: RSS growth from cycle %ld to cycle %ld: %+.2f %%\n", quick ? "quick" : "widgets",
                at.front(), at.back(), growth);
    if (maxGrowth >= 0 && growth > maxGrowth) {
        std::fprintf(stderr, "velmor-lifetime-rss: the RSS grew by %.2f %%, more than %.2f %%\n", growth,
                     maxGrowth);
        return 1;
    }
    return 0;
}
