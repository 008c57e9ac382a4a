// Entry of quorvex_bench: registers every suite and runs the ones selected on
// the command line.
#include <benchmark/benchmark.h>

#include "bench_cases.h"

int main(int argc, char** argv)
{
    registerCheckBenchmarks();
    registerLoadBenchmarks();
    registerReloadBenchmarks();
    registerLintBenchmarks();
    registerExplainBenchmarks();
    registerCompareBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
