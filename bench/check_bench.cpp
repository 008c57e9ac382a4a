// Check latency against the bare searches it cannot avoid: every case is a
// check/ benchmark (the real evaluation, with the notice text of a refusal)
// and a bare/ benchmark (the bare evaluator) on the same configuration and
// send, in the same run; the headline cases are also paired/ benchmarks that
// time both in every round.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "bench_cases.h"
#include "paired.h"
#include "config_parse.h"
#include "rejection_notice.h"
#include "send_evaluation.h"
#include "workload.h"

namespace {

struct Prepared {
    workload::Scenario scenario;
    RuleStore config;
    std::unique_ptr<workload::BareEvaluator> bare;
    std::string error;  // empty when the check and the bare evaluator agree with the scenario
};

// Builds a case once, on first use, so that filtered-out cases cost nothing.
class LazyCase {
public:
    explicit LazyCase(std::function<workload::Scenario()> make) : make_(std::move(make)) {}

    Prepared& get()
    {
        if (!prepared_) {
            prepared_ = std::make_unique<Prepared>();
            Prepared& p = *prepared_;
            p.scenario = make_();
            parseConfig(p.scenario.configText, p.config);
            const workload::CheckInput& in = p.scenario.input;
            p.bare = std::make_unique<workload::BareEvaluator>(p.config, in);
            const bool checked = evaluateRecipients(p.config, SendTexts{in.from, {in.to, in.cc, in.bcc}}).allowed;
            const bool bare = p.bare->evaluate();
            if (checked != p.scenario.expectAllowed || bare != p.scenario.expectAllowed) {
                p.error = "verdicts disagree: check " + std::to_string(checked) + ", bare " + std::to_string(bare) +
                          ", want " + std::to_string(p.scenario.expectAllowed);
            }
        }
        return *prepared_;
    }

private:
    std::function<workload::Scenario()> make_;
    std::unique_ptr<Prepared> prepared_;
};

// One send as the plug-in's check makes it, without the reload test and
// the box: the four texts copied as the plug-in copies them, the
// evaluation, and the notice's text of a refusal.
void checkOnce(const Prepared& p)
{
    const workload::CheckInput& in = p.scenario.input;
    const CheckVerdict verdict = evaluateRecipients(p.config, SendTexts{in.from, {in.to, in.cc, in.bcc}});
    if (!verdict.allowed) {
        const std::string notice = buildNoticeText(listedEntriesText(verdict.listed));
        benchmark::DoNotOptimize(notice.data());
    }
    benchmark::DoNotOptimize(verdict.allowed);
}

// The same send through the bare evaluator.
void bareOnce(const Prepared& p)
{
    bool allowed = p.bare->evaluate();
    benchmark::DoNotOptimize(allowed);
}

// The case, built on first use; null, with the run marked failed, when the
// check and the bare evaluator do not both give the scenario's verdict.
Prepared* ready(benchmark::State& state, LazyCase& lazy)
{
    Prepared& p = lazy.get();
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return nullptr;
    }
    return &p;
}

// One side alone, round after round.
template <void (*once)(const Prepared&)>
void runSide(benchmark::State& state, LazyCase& lazy)
{
    const Prepared* p = ready(state, lazy);
    if (!p) return;
    for (auto _ : state) once(*p);
    state.counters["searches"] = static_cast<double>(p->bare->searches());
}

// The check and the bare evaluator timed in turn in every round.
void runPaired(benchmark::State& state, LazyCase& lazy)
{
    const Prepared* p = ready(state, lazy);
    if (!p) return;
    paired::run(state, [p] { checkOnce(*p); }, [p] { bareOnce(*p); });
}

void registerPair(const std::string& name, std::function<workload::Scenario()> make, bool alsoPaired = false)
{
    // Leaked on purpose: the cases live as long as the benchmark run.
    LazyCase* lazy = new LazyCase(std::move(make));
    if (alsoPaired) registerCase("paired/" + name, lazy, runPaired, benchmark::kMicrosecond);
    registerCase("check/" + name, lazy, runSide<checkOnce>, benchmark::kMicrosecond);
    registerCase("bare/" + name, lazy, runSide<bareOnce>, benchmark::kMicrosecond);
}

}  // namespace

void registerCheckBenchmarks()
{
    for (const bool allowed : {true, false}) {
        const std::string outcome = allowed ? "allowed" : "refused";
        for (const std::size_t entries : {1, 10, 100, 1000}) {
            for (const std::size_t patterns : {1, 10, 100, 1000}) {
                const std::string name = "default/e" + std::to_string(entries) + "/p" + std::to_string(patterns) +
                                         "/" + outcome;
                // The headline case is also measured round by round against its baseline.
                const bool headline = entries == 100 && patterns == 100;
                registerPair(
                    name, [=] { return workload::defaultRulesScenario(entries, patterns, allowed); }, headline);
            }
        }
        for (const std::size_t sections : {1, 10, 100}) {
            const std::string name = "sections/s" + std::to_string(sections) + "/" + outcome;
            registerPair(name, [=] { return workload::senderSectionsScenario(sections, allowed); });
        }
    }
}
