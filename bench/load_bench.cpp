// Configuration load against the bare compile of the same patterns. The load
// reads the file, parses it and compiles every rule value and section name;
// the bare side only constructs the same regular expressions from strings
// held ready in memory. Both throw the previous round's patterns away first.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "allow_list_config.h"
#include "bench_cases.h"
#include "paired.h"
#include "config_parse.h"
#include "workload.h"

namespace {

struct LoadCase {
    std::size_t lines = 0;
    std::string text;
    std::string path;
    std::vector<std::string> sources;
    bool ready = false;

    void prepare()
    {
        if (ready) return;
        text = workload::configOfLines(lines);
        path = workload::writeTemporaryFile(text, "quorvex-bench-" + std::to_string(lines));
        sources = workload::compiledSources(text);
        ready = true;
    }

    ~LoadCase()
    {
        if (!path.empty()) std::remove(path.c_str());
    }
};

void runLoad(benchmark::State& state, LoadCase& c)
{
    c.prepare();
    AllowListConfig config;
    for (auto _ : state) {
        bool read = config.load(c.path);
        benchmark::DoNotOptimize(read);
    }
    state.counters["patterns"] = static_cast<double>(c.sources.size());
}

void runParse(benchmark::State& state, LoadCase& c)
{
    c.prepare();
    AllowListConfig config;
    for (auto _ : state) {
        config.clear();
        bool parsed = parseConfig(c.text, config);
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["patterns"] = static_cast<double>(c.sources.size());
}

void runCompile(benchmark::State& state, LoadCase& c)
{
    c.prepare();
    std::vector<std::unique_ptr<const Pattern>> compiled;
    compiled.reserve(c.sources.size());
    for (auto _ : state) {
        compiled.clear();
        for (const std::string& source : c.sources) {
            compiled.push_back(std::make_unique<const Pattern>(source, PATTERN_SYNTAX));
        }
        benchmark::DoNotOptimize(compiled.data());
    }
    state.counters["patterns"] = static_cast<double>(c.sources.size());
}

// The load and the bare compile timed in turn in every round. Both start
// from an empty heap of patterns (the tidy step frees what each built,
// untimed), so neither is timed while the other's patterns are alive and
// neither pays for destroying them.
void runPaired(benchmark::State& state, LoadCase& c)
{
    c.prepare();
    AllowListConfig config;
    std::vector<std::unique_ptr<const Pattern>> compiled;
    compiled.reserve(c.sources.size());
    paired::run(
        state,
        [&] {
            bool read = config.load(c.path);
            benchmark::DoNotOptimize(read);
        },
        [&] {
            for (const std::string& source : c.sources) {
                compiled.push_back(std::make_unique<const Pattern>(source, PATTERN_SYNTAX));
            }
            benchmark::DoNotOptimize(compiled.data());
        },
        [&] {
            config.clear();
            compiled.clear();
        });
}

}  // namespace

void registerLoadBenchmarks()
{
    for (const std::size_t lines : {100, 1000, 10000}) {
        // Leaked on purpose: the cases live as long as the benchmark run.
        LoadCase* c = new LoadCase;
        c->lines = lines;
        const std::string suffix = "/lines" + std::to_string(lines);
        registerCase("load" + suffix, c, runLoad, benchmark::kMillisecond);
        registerCase("compile" + suffix, c, runCompile, benchmark::kMillisecond);
        registerCase("parse" + suffix, c, runParse, benchmark::kMillisecond);
        if (lines == 10000) registerCase("paired/load" + suffix, c, runPaired, benchmark::kMillisecond);
    }
}
