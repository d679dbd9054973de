// The seeded random-operation driver: feeds the gauge's operation decoder
// with pseudo-random bytes, one run of operations after another, until the
// asked number of operations or seconds is reached, and fails at the first
// difference between the incremental and the whole-frame picture.
//
//   velmor-gauge-fuzz-driver [--seed N] [--ops N] [--seconds S] [--every K] [--run-length N]
//
// --seed: the first run's seed (default 1); run i uses seed N + i, so a
// failing run is repeated with --seed of that run and --ops of its length.
// --ops: operations in all (default 2000); --seconds: stop after this long
// instead (0: no time limit); --every: compare after every K operations
// (default 4); --run-length: operations per run, each run on new gauges
// (default 150). Exit status 0 when no difference was found, 1 otherwise, 2
// for a usage error.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "gauge_ops.h"

namespace {

long long Number(const char* s, const char* option) {
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    if (!end || *end || v < 0) {
        std::fprintf(stderr, "velmor-gauge-fuzz-driver: %s needs a whole number, not '%s'\n", option, s);
        std::exit(2);
    }
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    long long seed = 1, ops = 2000, seconds = 0, every = 4, runLength = 150;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "velmor-gauge-fuzz-driver: unknown or incomplete option '%s'\n", a.c_str());
            return 2;
        }
        const char* v = argv[++i];
        if (a == "--seed")
            seed = Number(v, "--seed");
        else if (a == "--ops")
            ops = Number(v, "--ops");
        else if (a == "--seconds")
            seconds = Number(v, "--seconds");
        else if (a == "--every")
            every = Number(v, "--every");
        else if (a == "--run-length")
            runLength = Number(v, "--run-length");
        else {
            std::fprintf(stderr, "velmor-gauge-fuzz-driver: unknown option '%s'\n", a.c_str());
            return 2;
        }
    }
    if (seconds > 0) ops = 0;  // the time decides
    QApplication app(argc, argv);

    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    long long total = 0, runs = 0;
    while (seconds > 0 ? elapsed() < static_cast<double>(seconds) : total < ops) {
        const long long runSeed = seed + runs;
        std::mt19937 random(static_cast<std::mt19937::result_type>(runSeed));
        // About twelve bytes per operation; the decoder stops at runLength.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(runLength) * 12);
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random() & 0xFF);
        const long long left = seconds > 0 ? runLength : std::min(runLength, ops - total);
        const std::string difference = velmor::fuzz::Run(
            bytes.data(), bytes.size(), static_cast<std::size_t>(left), static_cast<int>(every));
        total += static_cast<long long>(velmor::fuzz::LastRunOperations());
        ++runs;
        if (!difference.empty()) {
            std::fprintf(stderr, "velmor-gauge-fuzz-driver: run with seed %lld: the pictures differ: %s\n",
                         runSeed, difference.c_str());
            return 1;
        }
    }
    std::printf(
        "velmor-gauge-fuzz-driver: %lld operations in %lld runs (seeds %lld .. %lld), %.1f s: the "
        "incremental "
        "and the whole-frame pictures always agreed\n",
        total, runs, seed, seed + runs - 1, elapsed());
    return 0;
}
