// The libFuzzer entry: each input is one run of the gauge's operation decoder
// (at most 300 operations, compared every 4); a difference between the
// incremental and the whole-frame picture aborts with the operations that
// led to it. Built by scripts/fuzz.sh with clang.
#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gauge_ops.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string difference = velmor::fuzz::Run(data, size, 300, 4);
    if (!difference.empty()) {
        std::fprintf(stderr, "the pictures differ: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
