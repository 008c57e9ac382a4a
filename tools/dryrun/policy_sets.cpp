// The lines over sets on the verdict model of one configuration, with the
// line's own patterns split into the classes: each sender cell inside the
// line's senders and each class inside its entries stands for all of them.
#include "policy_sets.h"

#include <algorithm>

#include "allow_list_config.h"
#include "config_languages.h"
#include "send_verdict.h"
#include "verdict_model.h"

namespace {

using Outcome = SetLineResult::Outcome;

SetLineResult refuted(Send send)
{
    SetLineResult result;
    result.outcome = Outcome::Refuted;
    result.hasExample = true;
    result.example = std::move(send);
    return result;
}

SetLineResult undecided(std::string why)
{
    SetLineResult result;
    result.outcome = Outcome::Undecided;
    result.why = std::move(why);
    return result;
}

// Why the model is not exact, naming the first pattern that keeps it so.
std::string inexactWhy(const ConfigLanguages& languages, const LanguageStore::Analysed* lineSender,
                       const std::vector<std::string>& linePatterns, LanguageStore& store)
{
    if (!languages.inexact.empty()) {
        const InexactPattern& p = languages.inexact.front();
        return "line " + std::to_string(p.line) + " of the configuration cannot be analysed exactly (" + p.why + ")";
    }
    if (lineSender && !lineSender->exact) return "the sender pattern cannot be analysed exactly (" + lineSender->why + ")";
    for (const std::string& pattern : linePatterns) {
        if (!store.pattern(pattern).exact) return "an entry pattern cannot be analysed exactly (" + store.pattern(pattern).why + ")";
    }
    return std::string();
}

}  // namespace

SetLineResult judgeSetLine(const AllowListConfig& config, const PolicySetLine& line)
{
    if (line.senderIsSection &&
        std::none_of(config.senderRules.begin(), config.senderRules.end(),
                     [&](const SenderRule& section) { return section.name == line.sender; })) {
        SetLineResult result;
        result.outcome = Outcome::Refuted;
        result.why = "the configuration has no section with that header";
        return result;
    }
    LanguageStore store;
    try {
        const ConfigLanguages languages = buildConfigLanguages(config, store);
        const ByteAutomaton* senders = store.list({line.sender}, LanguageStore::senderTexts());
        std::vector<const ByteAutomaton*> probes[RECIPIENT_FIELD_COUNT];
        std::vector<std::string> linePatterns;
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
            if (line.patterns[f].empty()) continue;
            probes[f].push_back(store.list(line.patterns[f], LanguageStore::entryTexts()));
            linePatterns.insert(linePatterns.end(), line.patterns[f].begin(), line.patterns[f].end());
        }
        const std::string inexact = inexactWhy(languages, &store.pattern(line.sender), linePatterns, store);
        const VerdictModel model({&languages}, probes, {senders});

        std::vector<std::size_t> named;  // the classes of the line's entries
        for (std::size_t x = 0; x < model.classCount(); ++x) {
            if (model.entryInProbe(x, 0)) named.push_back(x);
        }
        bool unconfirmed = false;
        for (std::size_t sender = 0; sender < model.senderCellCount(); ++sender) {
            if (!model.senderInProbe(sender, 0)) continue;
            if (line.never) {
                for (const std::size_t x : named) {
                    if (!model.allows(0, sender, {x})) continue;
                    Send send = model.exampleSend(sender, {x});
                    if (checkAllows(config, send)) return refuted(std::move(send));
                    unconfirmed = true;
                }
            } else if (!named.empty() && !model.allows(0, sender, named)) {
                Send send = model.exampleSend(sender, model.shrinkRefused(0, sender, named));
                if (!checkAllows(config, send)) return refuted(std::move(send));
                unconfirmed = true;
            }
        }
        if (!inexact.empty()) return undecided(inexact);
        if (unconfirmed) return undecided("the analysis found a send that the check does not confirm (an analysis fault)");
        SetLineResult proven;
        proven.outcome = Outcome::Proven;
        return proven;
    } catch (const AutomatonOverBudget& error) {
        return undecided(std::string(error.what()) + ", beyond the analysis' budget");
    } catch (const CellsOverBudget& error) {
        return undecided(std::string(error.what()) + ", beyond the analysis' budget");
    }
}
