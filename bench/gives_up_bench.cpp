// The lint's search for entries the pattern library gives up on, timed on a
// configuration of 1,000 lines an office might write (ordinary rules only,
// and the same with some runaway patterns among them), and pattern by pattern,
// short texts and long ones.
#include <benchmark/benchmark.h>

#include <string>

#include "lint.h"
#include "lint_words.h"
#include "pattern.h"
#include "gives_up_text.h"

namespace {

// 1,000 lines: sections, tight rules of every usual shape, and, when
// `runaway`, one pattern in a hundred that the library gives up on.
std::string office(bool runaway)
{
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 10) {
        case 0: text += "[^User" + n + " <user" + n + "@office\\.example>$]\n"; break;
        case 1: text += "TO=^[^@\\s]+@([a-z0-9-]+\\.)*partner" + n + "\\.example$\n"; break;
        case 2: text += "CC=^(bob|alice|carol" + n + ")@example\\.com$\n"; break;
        case 3: text += "TO=^[a-z0-9._-]+@client" + n + "\\.co\\.jp$\n"; break;
        case 4: text += "BCC=^archive" + n + "@backup\\.example$\n"; break;
        case 5: text += "TO=^[a-z]+[a-z0-9]*@x" + n + "\\.example$\n"; break;
        case 6: text += "TO=^[\\w.+-]{1,64}@shop" + n + "\\.example$\n"; break;
        case 7: text += "ALL=^[^@\\s]+@office\\.example$\n"; break;
        case 8:
            text += runaway && i % 100 == 8 ? "TO=^([a-z0-9]+[._-]?)+@bad" + n + "\\.example$\n"
                                            : "TO=^taro\\.yamada" + n + "@example\\.com$\n";
            break;
        default: text += "CC=^[a-z]+\\.[a-z]+@example" + n + "\\.com$\n"; break;
        }
    }
    return text;
}

void lintOffice(benchmark::State& state, bool runaway)
{
    const std::string config = office(runaway);
    std::size_t findings = 0;
    for (auto _ : state) {
        const std::vector<LintFinding> found = lintConfig(config);
        for (const LintFinding& f : found) benchmark::DoNotOptimize(lintMessage(f, OutputEncoding::Utf8));
        findings = found.size();
    }
    state.counters["findings"] = static_cast<double>(findings);
}

void givesUpOne(benchmark::State& state, const char* source)
{
    const auto compiled = compilePattern(source);
    bool found = false;
    for (auto _ : state) {
        found = findGivesUpText(AnalysedPattern(source, *compiled)).has_value();
        benchmark::DoNotOptimize(found);
    }
    state.counters["gives_up"] = found ? 1 : 0;
}

// The long texts of one risky pattern: a miss costs a few searches of long
// texts; a text found costs the search that gives up (the whole step budget
// for shared repeats, a full stack for a repeated group).
void longGivesUpOne(benchmark::State& state, const char* source)
{
    const auto compiled = compilePattern(source);
    bool found = false;
    for (auto _ : state) {
        const AnalysedPattern pattern(source, *compiled);
        found = findLongGivesUpText(pattern, longTextRisk(pattern), LONG_TEXT_MAX_BYTES).has_value();
        benchmark::DoNotOptimize(found);
    }
    state.counters["gives_up"] = found ? 1 : 0;
}

}  // namespace

BENCHMARK_CAPTURE(lintOffice, ordinary_1000_lines, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lintOffice, with_10_runaway_1000_lines, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(givesUpOne, tight, "^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(givesUpOne, quadratic, "^[a-z]+[a-z0-9]*@example\\.com$")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(givesUpOne, bounded_class, "^[\\w.+-]{1,64}@example\\.com$")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(givesUpOne, nested, "^([a-z0-9]+[._-]?)+@example\\.com$")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(givesUpOne, bounded_nested, "^([\\w.]{1,64}\\.?){1,8}@example\\.com$")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(givesUpOne, polynomial, "^[a-z]*[a-z]*[a-z]*@example\\.com$")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(longGivesUpOne, quadratic_miss, "^[a-z]+[a-z0-9]*@example\\.com$")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(longGivesUpOne, display_name_miss, "^\"?[^\"]*\"? *<?sales@shop\\.example\\.jp>?$")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(longGivesUpOne, sub_domains_stack, "^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(longGivesUpOne, shared_repeats_budget, "^(?:a*a*b|a*)$")->Unit(benchmark::kMillisecond);
