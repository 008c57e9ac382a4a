// The comparison of two configurations over every send, as an administrator
// runs it before each roll-out: the sample against an edited copy, two
// generated 200-line office files (the edit widening a default rule and
// giving one sender a second section), and two company files of 200 and
// 1,000 lines (one section per sender; the edit widens one partner rule).
// Timed as the tool runs it: alone, and with the lint of both files that
// the report adds, each file parsed once and each pattern analysed once for
// the lints and the comparison together.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "allow_list_config.h"
#include "bench_cases.h"
#include "config_parse.h"
#include "language_compare.h"
#include "lint.h"
#include "new_findings.h"
#include "pattern_store.h"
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
    std::size_t changes = 0;
    for (auto _ : state) {
        PatternStore patterns;
        AllowListConfig before, after;
        if (pair.lint) {
            LintMemory memory(patterns);
            const std::vector<LintFinding> old = lintConfig(pair.before, before, memory);
            const std::vector<LintFinding> edited = lintConfig(pair.after, after, memory);
            const LanguageComparison comparison = compareLanguages(before, after, patterns);
            benchmark::DoNotOptimize(newLintFindings(old, edited, "after.conf", OutputEncoding::Utf8).size());
            changes = comparison.changes.size() + comparison.notices.size();
        } else {
            // The comparison reads the patterns as written, as the tool's
            // parse keeps them.
            parseConfig(pair.before, before, nullptr, RuleTexts::Keep);
            parseConfig(pair.after, after, nullptr, RuleTexts::Keep);
            const LanguageComparison comparison = compareLanguages(before, after, patterns);
            changes = comparison.changes.size() + comparison.notices.size();
            // Proven for every entry, or for the entries tried on the engine
            // where a rule may give up on longer ones.
            if (!comparison.inexact.empty() || !comparison.overBudget.empty() || !comparison.unconfirmed.empty()) {
                state.SkipWithError("the comparison was not proven");
            }
        }
    }
    state.counters["changes"] = static_cast<double>(changes);
}

// A company's file and the same with one partner rule widened.
ComparePair* companyPair(std::size_t lines, bool lint)
{
    const std::string text = workload::companyConfigOfLines(lines);
    const std::string edited = replaced(text, "@partner0x0\\.co\\.jp$", "@(partner0x0|partner0x0-jp)\\.co\\.jp$");
    return new ComparePair{text, edited, lint};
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
        registerCase("compare/company200" + suffix, companyPair(200, lint), runCompare, benchmark::kMillisecond);
        registerCase("compare/company1000" + suffix, companyPair(1000, lint), runCompare, benchmark::kMillisecond);
    }
}
