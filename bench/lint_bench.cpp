// The configuration lint on a 1,000-line file of the shapes the other cases
// use, on an office's file and on a company's file of 200 and 1,000 lines:
// what an administrator waits for after an edit, every pattern's analysis of
// where its mail can go included.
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

// An office's file of about 200 lines: comments in Japanese, the company's
// own domains, and a section for each of 36 people (written for the bare
// address and for the address with a Japanese display name) with their
// partners, two of them in long alternations.
std::string officeOf200Lines()
{
    const std::string yamada = "\x8E\x52\x93\x63";  // 山田 in Shift_JIS
    std::string text = "# Quorvex.conf \x82\xCC\x97\xE1\n# \x8E\xD0\x93\xE0\x82\xCD\x8E\xA9\x97\x52\n";
    text += "ALL=^[^@\\s]+@example\\.co\\.jp$\n";
    text += "ALL=^[^@\\s]+@(tokyo|osaka|nagoya|fukuoka)\\.example\\.co\\.jp$\n";
    text += "BCC=^archive@example\\.co\\.jp$\n";
    std::string many;
    for (int i = 0; i < 40; ++i) many += (i ? "|" : "") + std::string("supplier") + std::to_string(i) + "\\.co\\.jp";
    for (int i = 0; i < 36; ++i) {
        const std::string n = std::to_string(i);
        text += "# " + yamada + n + "\n";
        text += "[^(user" + n + "@example\\.co\\.jp|\"?" + yamada + " " + n + "\"? <user" + n +
                "@example\\.co\\.jp>)$]\n";
        text += "TO=^[^@\\s]+@partner" + n + "\\.co\\.jp$\n";
        text += "CC=^[^@\\s]+@(partner" + n + "|client" + n + ")\\.(co\\.jp|com)$\n";
        text += i % 18 == 0 ? "TO=^[^@\\s]+@(" + many + ")$\n" : "TO=^[a-z0-9._-]+@client" + n + "\\.ne\\.jp$\n";
    }
    return text;
}

// One rule whose search automaton outgrows the state budget: "(a|b)*a"
// followed by fifteen more letters needs a state for every 2^15 tails.
std::string ruleOverBudget()
{
    return "TO=^[^@\\s]+@(a|b)*a(a|b){15}\\.example\\.com$\n";
}

}  // namespace

void registerLintBenchmarks()
{
    registerCase("lint/office200", new LintCase{0, officeOf200Lines()}, runLint, benchmark::kMillisecond);
    registerCase("lint/rule-over-budget", new LintCase{0, ruleOverBudget()}, runLint, benchmark::kMillisecond);
    // One shape at two sizes, for how the lint grows with the file.
    for (const std::size_t lines : {200, 1000}) {
        registerCase("lint/company" + std::to_string(lines), new LintCase{0, workload::companyConfigOfLines(lines)},
                     runLint, benchmark::kMillisecond);
    }
    // Leaked on purpose: the case lives as long as the benchmark run.
    LintCase* c = new LintCase;
    c->lines = 1000;
    registerCase("lint/lines1000", c, runLint, benchmark::kMillisecond);
}
