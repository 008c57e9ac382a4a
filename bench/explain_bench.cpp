// The dry run with --explain against the bare searches it cannot avoid: a
// send of 1,000 To entries that no rule allows, against 1,000 default rules,
// judged as quorvex-check --explain judges it (the check, its record, the
// lines and the search for a rule that would allow each entry ignoring
// case, each rule's case-insensitive form compiled afresh as in a new run),
// timed round by round against the bare evaluator on the same send.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "allow_list_config.h"
#include "bench_cases.h"
#include "config_parse.h"
#include "explain.h"
#include "paired.h"
#include "send_check.h"
#include "workload.h"

namespace {

constexpr std::size_t ENTRIES = 1000;
constexpr std::size_t PATTERNS = 1000;

void runExplained(benchmark::State& state)
{
    const workload::Scenario scenario = workload::everyEntryRefusedScenario(ENTRIES, PATTERNS);
    const auto config = std::make_unique<AllowListConfig>();
    parseConfig(scenario.configText, *config, nullptr, RuleTexts::Keep);
    const workload::CheckInput& in = scenario.input;
    const Send send{in.from, {in.to, in.cc, in.bcc}};
    workload::BareEvaluator bare(*config, in);

    CaseVariants variants;
    const SendVerdict verdict = dryRunSend(*config, send, OutputEncoding::Utf8, &variants);
    if (verdict.allowed || bare.evaluate() || verdict.explanation.size() != ENTRIES) {
        state.SkipWithError("the explained send is not the refusal of every entry it was built for");
        return;
    }
    paired::run(
        state,
        [&] {
            CaseVariants fresh;
            const SendVerdict explained = dryRunSend(*config, send, OutputEncoding::Utf8, &fresh);
            benchmark::DoNotOptimize(explained.explanation.data());
        },
        [&] {
            bool allowed = bare.evaluate();
            benchmark::DoNotOptimize(allowed);
        });
}

}  // namespace

void registerExplainBenchmarks()
{
    benchmark::RegisterBenchmark("paired/explain/e1000/p1000/refused", runExplained)->Unit(benchmark::kMillisecond);
}
