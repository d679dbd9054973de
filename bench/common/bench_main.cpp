// Entry point shared by the benchmark programs: the offscreen platform unless
// QT_QPA_PLATFORM says otherwise, the application object, then the benchmarks.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "vcl/forms.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::Application->Initialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
