// Entry of quorvex_bench: registers every suite and runs the ones selected on
// the command line. Refusal notices go to a receiver that only looks at
// their size, so a refused case measures the notice text without a window.
#include <benchmark/benchmark.h>

#include "bench_cases.h"
#include "platform.h"

int main(int argc, char** argv)
{
    setNoticeReceiver([](const std::string& text, const std::string&) { benchmark::DoNotOptimize(text.size()); });
    registerCheckBenchmarks();
    registerLoadBenchmarks();
    registerReloadBenchmarks();
    registerLintBenchmarks();
    registerExplainBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
