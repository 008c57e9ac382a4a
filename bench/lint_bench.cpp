// The configuration lint on a 1,000-line file of the shapes the other cases
// use: what an administrator waits for after an edit, every pattern's
// analysis of where its mail can go included.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_cases.h"
#include "lint.h"
#include "lint_words.h"
#include "workload.h"

namespace {

struct LintCase {
    std::size_t lines = 0;
    std::string text;
};

void runLint(benchmark::State& state, LintCase& c)
{
    if (c.text.empty()) c.text = workload::configOfLines(c.lines);
    std::size_t findings = 0;
    for (auto _ : state) {
        // The findings and their words, as the administrator reads them.
        const std::vector<LintFinding> found = lintConfig(c.text);
        for (const LintFinding& f : found) benchmark::DoNotOptimize(lintMessage(f, OutputEncoding::Utf8));
        findings = found.size();
    }
    state.counters["findings"] = static_cast<double>(findings);
}

}  // namespace

void registerLintBenchmarks()
{
    // Leaked on purpose: the case lives as long as the benchmark run.
    LintCase* c = new LintCase;
    c->lines = 1000;
    registerCase("lint/lines1000", c, runLint, benchmark::kMillisecond);
}
