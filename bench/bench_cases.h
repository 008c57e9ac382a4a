// The benchmark suites of quorvex_bench; each registers its cases with
// Google Benchmark before the run starts.
#pragma once

void registerCheckBenchmarks();
void registerLoadBenchmarks();
void registerReloadBenchmarks();
