// The benchmark suites of quorvex_bench; each registers its cases with
// Google Benchmark before the run starts.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

// Registers `run(state, *subject)` under `name`, timed in `unit`. The
// subject lives as long as the benchmark run.
template <typename Subject>
void registerCase(const std::string& name, Subject* subject, void (*run)(benchmark::State&, Subject&),
                  benchmark::TimeUnit unit)
{
    benchmark::RegisterBenchmark(name.c_str(), [subject, run](benchmark::State& s) { run(s, *subject); })->Unit(unit);
}

void registerCheckBenchmarks();
void registerLoadBenchmarks();
void registerReloadBenchmarks();
void registerLintBenchmarks();
void registerExplainBenchmarks();
void registerCompareBenchmarks();
