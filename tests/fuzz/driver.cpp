// The seeded random-operation driver: feeds the gauge's operation decoder
// with pseudo-random bytes, one run of operations after another, until the
// asked number of operations or seconds is reached, and fails at the first
// difference between the incremental and the whole-frame picture.
//
//   velmor-gauge-fuzz-driver [--seed N] [--ops N] [--seconds S] [--every K] [--run-length N]
//
// The options are described in fuzz_input.h. Defaults: --seed 1, --ops 2000,
// no time limit, --every 4, --run-length 150. Exit status 0 when no
// difference was found, 1 otherwise, 2 for a usage error.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "gauge_ops.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const velmor::fuzz::RunOptions o = velmor::fuzz::ParseRunOptions(
        argc, argv, "velmor-gauge-fuzz-driver", {.seed = 1, .ops = 2000, .every = 4, .runLength = 150});
    QApplication app(argc, argv);
    const velmor::fuzz::SeededResult r = velmor::fuzz::RunSeeded(
        o, [&o](const std::vector<std::uint8_t>& bytes, std::size_t maxOps, std::size_t& applied) {
            std::string difference =
                velmor::fuzz::Run(bytes.data(), bytes.size(), maxOps, static_cast<int>(o.every));
            applied = velmor::fuzz::LastRunOperations();
            return difference;
        });
    if (!r.difference.empty()) {
        std::fprintf(stderr, "velmor-gauge-fuzz-driver: run with seed %lld: the pictures differ: %s\n",
                     r.failedSeed, r.difference.c_str());
        return 1;
    }
    std::printf(
        "velmor-gauge-fuzz-driver: %lld operations in %lld runs (seeds %lld .. %lld), %.1f s: the "
        "incremental and the whole-frame pictures always agreed\n",
        r.operations, r.runs, o.seed, o.seed + r.runs - 1, r.seconds);
    return 0;
}
