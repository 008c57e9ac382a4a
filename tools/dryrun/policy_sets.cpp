// The lines over sets on the verdict model of one configuration, with the
// line's own patterns split into the classes: each sender cell inside the
// line's senders and each class inside its entries stands for all of them.
// A send shown against a line is one that the check judges against the line
// and that the line's own patterns, searched by the engine, describe: where
// the model is wider than the engine (a look-around, a back-reference), a
// send it offers may lie outside the line, and such a send refutes nothing.
#include "policy_sets.h"

#include <algorithm>
#include <memory>

#include "allow_list_config.h"
#include "config_languages.h"
#include "field_entries.h"
#include "long_entry_words.h"
#include "send_verdict.h"
#include "verdict_model.h"

namespace {

using Outcome = SetLineResult::Outcome;
using ItemSet = VerdictModel::ItemSet;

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

// The line's own patterns as the engine searches them, compiled once in the
// run's store.
class LineMatcher {
public:
    LineMatcher(const PolicySetLine& line, PatternStore& patterns)
    {
        sender_ = compiled(line.sender, patterns);
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
            for (const std::string& pattern : line.patterns[f]) patterns_[f].push_back(compiled(pattern, patterns));
        }
    }

    // True when the line describes `send`: its sender is one the line names
    // and every entry is one the line names in its field (an `always` line
    // also needs at least one entry; a field with no pattern holds none).
    bool describes(const Send& send) const
    {
        if (!found(sender_, send.from)) return false;
        std::size_t entries = 0;
        bool named = true;
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT && named; ++f) {
            forEachEntry(send.fields[f], [&](const char* first, const char* last) {
                const std::string entry(first, last);
                ++entries;
                named = std::any_of(patterns_[f].begin(), patterns_[f].end(),
                                    [&](const Pattern* p) { return found(p, entry); });
                return named;
            });
        }
        return named && entries > 0;
    }

private:
    static const Pattern* compiled(const std::string& source, PatternStore& patterns)
    {
        const AnalysedPattern& pattern = patterns.pattern(source);
        return pattern.compiles() ? &pattern.compiled() : nullptr;
    }

    // A search that gives up describes nothing.
    static bool found(const Pattern* pattern, const std::string& text)
    {
        return pattern && searchPattern(*pattern, text).found();
    }

    const Pattern* sender_ = nullptr;
    std::vector<const Pattern*> patterns_[RECIPIENT_FIELD_COUNT];
};

bool holdsEntry(const VerdictModel& model, const ItemSet& set)
{
    return std::any_of(set.begin(), set.end(),
                       [&](std::size_t i) { return model.item(i).entryClass != VerdictModel::NO_ENTRY; });
}

// A smallest-found subset of `set` (refused, with an entry) that the
// configuration still refuses and that still holds an entry.
ItemSet shrinkKeepingAnEntry(const VerdictModel& model, std::size_t sender, ItemSet set)
{
    for (const std::size_t i : set) {
        if (model.item(i).entryClass != VerdictModel::NO_ENTRY && !model.allows(0, sender, {i})) return {i};
    }
    for (std::size_t k = set.size(); k-- > 0 && set.size() > 1;) {
        ItemSet without = set;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(k));
        if (holdsEntry(model, without) && !model.allows(0, sender, without)) set = std::move(without);
    }
    return set;
}

bool givesUp(const VerdictModel& model, const ItemSet& set)
{
    return std::any_of(set.begin(), set.end(), [&](std::size_t i) { return model.item(i).failing != 0; });
}

// Why a claim holds only for entries up to the length tried on the engine.
std::string longEntriesWhy(const ConfigLanguages& languages)
{
    std::string why = "for entries of more than " + std::to_string(PROVEN_ENTRY_BYTES) +
                      " bytes: the pattern library may give up its search on long entries";
    if (!languages.longEntries.empty()) {
        const LongEntryRule& rule = languages.longEntries.front();
        why += " at line " + std::to_string(rule.line) + " of the configuration (" + longEntryRiskWords(rule.risk, OutputEncoding::Utf8) + ")";
    }
    return why + ", and a search that gives up counts as not found";
}

}  // namespace

// The configuration's languages, built once for every line, or why they
// could not be.
struct SetLineJudge::Analysis {
    ConfigLanguages languages;
    std::string overBudget;
};

SetLineJudge::SetLineJudge(const AllowListConfig& config, PatternStore& patterns) : config_(config), store_(patterns) {}

SetLineJudge::~SetLineJudge() = default;

SetLineResult judgeSetLine(const AllowListConfig& config, const PolicySetLine& line)
{
    PatternStore patterns;
    return SetLineJudge(config, patterns).judge(line);
}

SetLineResult SetLineJudge::judge(const PolicySetLine& line)
{
    const AllowListConfig& config = config_;
    if (line.senderIsSection &&
        std::none_of(config.senderRules.begin(), config.senderRules.end(),
                     [&](const SenderRule& section) { return section.name == line.sender; })) {
        SetLineResult result;
        result.outcome = Outcome::Refuted;
        result.why = "the configuration has no section with that header";
        return result;
    }
    if (!analysis_) {
        analysis_ = std::make_unique<Analysis>();
        try {
            analysis_->languages = buildConfigLanguages(config, store_);
        } catch (const AutomatonOverBudget& error) {
            analysis_->overBudget = error.what();
        }
    }
    if (!analysis_->overBudget.empty()) return undecided(analysis_->overBudget + ", beyond the analysis' budget");
    LanguageStore& store = store_;
    try {
        const ConfigLanguages& languages = analysis_->languages;
        const ByteAutomaton* senders = store.texts(line.sender);
        std::vector<VerdictModel::Probe> probes[RECIPIENT_FIELD_COUNT];
        std::vector<std::string> linePatterns;
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
            if (line.patterns[f].empty()) continue;
            VerdictModel::Probe probe;
            for (const std::string& pattern : line.patterns[f]) probe.push_back(store.texts(pattern));
            probes[f].push_back(std::move(probe));
            linePatterns.insert(linePatterns.end(), line.patterns[f].begin(), line.patterns[f].end());
        }
        const std::string inexact = inexactWhy(languages, &store.pattern(line.sender), linePatterns, store);
        const VerdictModel model({&languages}, probes, {senders});
        const LineMatcher matcher(line, store.patterns());
        const auto confirmed = [&](const Send& send) {
            return checkAllows(config, send) == line.never && matcher.describes(send);
        };

        // The items of the line's sends: an entry of a class inside its
        // patterns, and (for `always`) a field that holds no entry. Sends
        // whose searches all finish come first; one that needs a search to
        // give up cannot be shown with an entry of a few hundred bytes.
        ItemSet finishing, all;
        for (std::size_t i = 0; i < model.itemCount(); ++i) {
            const VerdictModel::Item& item = model.item(i);
            const bool entry = item.entryClass != VerdictModel::NO_ENTRY;
            if (!(entry ? model.entryInProbe(item.entryClass, 0) : !line.never)) continue;
            all.push_back(i);
            if (!item.failing) finishing.push_back(i);
        }
        bool unconfirmed = false;
        bool longEntries = false;
        for (std::size_t sender = 0; sender < model.senderCellCount(); ++sender) {
            if (!model.senderInProbe(sender, 0)) continue;
            if (line.never) {
                // A search that gives up only refuses more.
                for (const std::size_t i : finishing) {
                    if (!model.allows(0, sender, {i})) continue;
                    Send send = model.exampleSend(sender, ItemSet{i});
                    if (confirmed(send)) return refuted(std::move(send));
                    unconfirmed = true;
                }
                continue;
            }
            for (const ItemSet* named : {&finishing, &all}) {
                bool refusedHere = false;
                for (const ItemSet& send : model.realizable(*named)) {
                    if (!holdsEntry(model, send) || model.allows(0, sender, send)) continue;
                    refusedHere = true;
                    const ItemSet smallest = shrinkKeepingAnEntry(model, sender, send);
                    if (givesUp(model, smallest)) {
                        longEntries = true;
                        continue;
                    }
                    Send example = model.exampleSend(sender, smallest);
                    if (confirmed(example)) return refuted(std::move(example));
                    unconfirmed = true;
                }
                if (refusedHere) break;
            }
        }
        if (!inexact.empty()) return undecided(inexact);
        if (unconfirmed) return undecided("the analysis found a send that the check does not confirm (an analysis fault)");
        if (longEntries) return undecided(longEntriesWhy(languages));
        SetLineResult proven;
        proven.outcome = Outcome::Proven;
        return proven;
    } catch (const AutomatonOverBudget& error) {
        return undecided(std::string(error.what()) + ", beyond the analysis' budget");
    } catch (const CellsOverBudget& error) {
        return undecided(std::string(error.what()) + ", beyond the analysis' budget");
    }
}
