// reloadConfigIfChanged on a file that has not changed since the last load:
// its cost, and what it asked of the file system, counted through the
// platform seam (metadata calls and file reads per reload).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "allow_list_config.h"
#include "bench_cases.h"
#include "workload.h"

namespace {

void runReloadUnchanged(benchmark::State& state)
{
    AllowListConfig* config = AllowListConfig::instance();
    const std::string path = workload::writeTemporaryFile(workload::configOfLines(1000), "quorvex-bench-reload");
    if (!config || !config->load(path)) {
        state.SkipWithError("cannot load the reload fixture");
        std::remove(path.c_str());
        return;
    }
    const std::size_t sections = config->senderRules.size();
    const FileServiceCounts before = fileServiceCounts();
    for (auto _ : state) {
        bool ok = reloadConfigIfChanged();
        benchmark::DoNotOptimize(ok);
    }
    const FileServiceCounts after = fileServiceCounts();
    const double rounds = static_cast<double>(state.iterations());
    state.counters["metadata_calls_per_reload"] = static_cast<double>(after.metadataCalls - before.metadataCalls) / rounds;
    state.counters["file_reads_per_reload"] = static_cast<double>(after.fileReads - before.fileReads) / rounds;
    if (config->senderRules.size() != sections || !config->defaultRules) {
        state.SkipWithError("the unchanged reload lost rules");
    }
    config->clear();
    std::remove(path.c_str());
}

}  // namespace

void registerReloadBenchmarks()
{
    benchmark::RegisterBenchmark("reload/unchanged", runReloadUnchanged)->Unit(benchmark::kNanosecond);
}
