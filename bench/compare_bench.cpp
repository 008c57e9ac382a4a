// The comparison of two configurations over every send, as an administrator
// runs it before each roll-out: the sample against an edited copy, and two
// generated 200-line office files, the edit widening a default rule and
// giving one sender a second section. Timed with and without the lint of
// both files that the report adds.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "allow_list_config.h"
#include "bench_cases.h"
#include "compare_report.h"
#include "config_parse.h"
#include "language_compare.h"
#include "workload.h"

namespace {

struct ComparePair {
    std::string before;  // file texts
    std::string after;
    bool lint = false;
};

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string sampleText()
{
    std::ifstream in(QUORVEX_SAMPLE_CONFIG, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void runCompare(benchmark::State& state, ComparePair& pair)
{
    AllowListConfig before, after;
    // The comparison reads the patterns as written, as the tool's load keeps them.
    parseConfig(pair.before, before, nullptr, RuleTexts::Keep);
    parseConfig(pair.after, after, nullptr, RuleTexts::Keep);
    std::size_t changes = 0;
    for (auto _ : state) {
        const LanguageComparison comparison = compareLanguages(before, after);
        changes = comparison.changes.size();
        if (pair.lint) benchmark::DoNotOptimize(newLintFindings(pair.before, pair.after, CompareNames{}).size());
        if (!comparison.proven()) state.SkipWithError("the comparison was not proven");
    }
    state.counters["changes"] = static_cast<double>(changes);
}

}  // namespace

void registerCompareBenchmarks()
{
    // Leaked on purpose: the cases live as long as the benchmark run.
    const std::string sample = sampleText();
    const std::string widenedSample =
        replaced(sample, "TO=^[^@\\s]+@partner\\.example\\.net$", "TO=partner\\.example\\.net");
    const std::string office = workload::configOfLines(200);
    const std::string editedOffice =
        replaced(replaced(office, "ALL=^user0@", "ALL=user0@"), "[^boss2@corp", "[^boss1@corp");
    for (const bool lint : {false, true}) {
        const std::string suffix = lint ? "/with-lint" : "";
        registerCase("compare/sample" + suffix, new ComparePair{sample, widenedSample, lint}, runCompare,
                     benchmark::kMillisecond);
        registerCase("compare/office200" + suffix, new ComparePair{office, editedOffice, lint}, runCompare,
                     benchmark::kMillisecond);
    }
}
