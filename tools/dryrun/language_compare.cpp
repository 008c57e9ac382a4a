// The comparison on the verdict model of both files together. A send that
// one file allows lies inside one of that file's largest allowed sets for
// its sender, so the other file refuses some allowed send exactly when it
// refuses one of those sets; the set is then cut down to the classes that
// carry the change (one, or two for sections merged or split).
#include "language_compare.h"

#include <algorithm>
#include <map>
#include <optional>

#include "allow_list_config.h"
#include "field_entries.h"
#include "send_verdict.h"
#include "verdict_model.h"

namespace {

using ClassSet = VerdictModel::ClassSet;
const std::size_t BEFORE = 0;
const std::size_t AFTER = 1;
// How many more members of a class and of a sender cell an inexact model
// tries before it gives a change up as unconfirmed.
const std::size_t MORE_ENTRIES = 64;
const std::size_t MORE_SENDERS = 4;

// The change found, keyed by its direction and classes, with the sender
// cells where it shows, in cell order.
using Found = std::map<std::pair<bool, ClassSet>, std::vector<std::size_t>>;

Found findChanges(const VerdictModel& model)
{
    Found found;
    for (std::size_t sender = 0; sender < model.senderCellCount(); ++sender) {
        for (const std::size_t allowing : {BEFORE, AFTER}) {
            const std::size_t refusing = allowing == BEFORE ? AFTER : BEFORE;
            const bool newlyAllowed = allowing == AFTER;
            for (const ClassSet& largest : model.largestAllowed(allowing, sender)) {
                if (model.allows(refusing, sender, largest)) continue;
                bool single = false;
                for (const std::size_t x : largest) {
                    if (model.allows(refusing, sender, {x})) continue;
                    found[{newlyAllowed, {x}}].push_back(sender);
                    single = true;
                }
                if (!single) found[{newlyAllowed, model.shrinkRefused(refusing, sender, largest)}].push_back(sender);
            }
        }
    }
    for (auto& entry : found) {
        std::vector<std::size_t>& senders = entry.second;
        senders.erase(std::unique(senders.begin(), senders.end()), senders.end());
    }
    return found;
}

std::vector<const SenderRule*> sectionsSelecting(const AllowListConfig& config, const std::string& from)
{
    std::vector<const SenderRule*> sections;
    for (const SenderRule& section : config.senderRules) {
        try {
            if (patternFound(*section.sender, from)) sections.push_back(&section);
        } catch (const std::exception&) {
            // a search that gives up selects nothing, as in the check
        }
    }
    return sections;
}

// True when the check under both files shows the change as claimed.
bool confirms(const AllowListConfig& before, const AllowListConfig& after, const Send& send, bool newlyAllowed)
{
    return checkAllows(before, send) != newlyAllowed && checkAllows(after, send) == newlyAllowed;
}

ChangedSenders sendersOf(const AllowListConfig& before, const AllowListConfig& after, Send send)
{
    ChangedSenders senders;
    senders.before = sectionsSelecting(before, send.from);
    senders.after = sectionsSelecting(after, send.from);
    senders.send = std::move(send);
    return senders;
}

// Where the model is wider than the engine its example may miss: a change
// of one entry is tried with more members of the class and of the cell.
std::optional<Send> confirmedMember(const VerdictModel& model, const AllowListConfig& before,
                                    const AllowListConfig& after, std::size_t sender, std::size_t x, bool newlyAllowed)
{
    for (const std::string& from : model.senderMembers(sender, MORE_SENDERS)) {
        for (const std::string& entry : model.entryMembers(x, MORE_ENTRIES)) {
            Send send;
            send.from = from;
            send.fields[model.entryClass(x).field] = fieldTextOf({entry});
            if (confirms(before, after, send, newlyAllowed)) return send;
        }
    }
    return std::nullopt;
}

void confirmModelChanges(const VerdictModel& model, const AllowListConfig& before, const AllowListConfig& after,
                         bool exact, LanguageComparison& comparison)
{
    for (const auto& entry : findChanges(model)) {
        LanguageChange change;
        change.newlyAllowed = entry.first.first;
        for (const std::size_t x : entry.first.second) {
            change.entries.emplace_back(model.entryClass(x).field, model.entryExample(x));
        }
        Send first;
        const ClassSet& classes = entry.first.second;
        for (const std::size_t sender : entry.second) {
            Send send = model.exampleSend(sender, classes);
            if (&sender == &entry.second.front()) first = send;
            if (confirms(before, after, send, change.newlyAllowed)) {
                change.senders.push_back(sendersOf(before, after, std::move(send)));
            } else if (!exact && classes.size() == 1) {
                if (auto other = confirmedMember(model, before, after, sender, classes.front(), change.newlyAllowed)) {
                    change.senders.push_back(sendersOf(before, after, std::move(*other)));
                }
            }
        }
        // The entries shown are those of the first confirmed send.
        if (!change.senders.empty()) {
            change.entries.clear();
            for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
                forEachEntry(change.senders.front().send.fields[f], [&](const char* first, const char* last) {
                    change.entries.emplace_back(f, std::string(first, last));
                    return true;
                });
            }
        }
        if (!change.senders.empty()) {
            comparison.changes.push_back(std::move(change));
        } else {
            change.senders.push_back(sendersOf(before, after, std::move(first)));
            comparison.unconfirmed.push_back(std::move(change));
        }
    }
}

// Without a model: single-entry sends made of a member of every pattern of
// both files, from a member of every section's sender pattern and from an
// empty sender, each judged under both files.
void compareExamples(const AllowListConfig& before, const AllowListConfig& after, LanguageStore& store,
                     LanguageComparison& comparison)
{
    const auto member = [&](const std::string& source, const ByteAutomaton& universe) {
        return ByteAutomaton::intersect(store.pattern(source).texts, universe).shortestMember();
    };
    std::vector<std::string> senders{""};
    std::vector<std::string> entries[RECIPIENT_FIELD_COUNT];
    for (const AllowListConfig* config : {&before, &after}) {
        const auto addRules = [&](const RuleSet& rules) {
            for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
                for (const PatternList* list : {&rules.all, &(rules.*RECIPIENT_FIELDS[f].own)}) {
                    for (const PatternRule& rule : *list) {
                        if (auto text = member(rule.source, LanguageStore::entryTexts())) entries[f].push_back(*text);
                    }
                }
            }
        };
        if (config->defaultRules) addRules(*config->defaultRules);
        for (const SenderRule& section : config->senderRules) {
            if (auto text = member(section.name, LanguageStore::senderTexts())) senders.push_back(*text);
            addRules(*section.rules);
        }
    }
    std::sort(senders.begin(), senders.end());
    senders.erase(std::unique(senders.begin(), senders.end()), senders.end());
    std::map<std::pair<bool, std::pair<std::size_t, std::string>>, std::size_t> seen;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        std::sort(entries[f].begin(), entries[f].end());
        entries[f].erase(std::unique(entries[f].begin(), entries[f].end()), entries[f].end());
        for (const std::string& entry : entries[f]) {
            for (const std::string& from : senders) {
                Send send;
                send.from = from;
                send.fields[f] = fieldTextOf({entry});
                const bool allowedBefore = checkAllows(before, send);
                if (allowedBefore == checkAllows(after, send)) continue;
                const auto key = std::make_pair(!allowedBefore, std::make_pair(f, entry));
                if (!seen.count(key)) {
                    seen[key] = comparison.changes.size();
                    comparison.changes.push_back(LanguageChange{!allowedBefore, {{f, entry}}, {}});
                }
                comparison.changes[seen[key]].senders.push_back(sendersOf(before, after, std::move(send)));
            }
        }
    }
}

void fallBackToExamples(const std::string& budget, const AllowListConfig& before, const AllowListConfig& after,
                        LanguageStore& store, LanguageComparison& comparison)
{
    comparison.overBudget = budget;
    comparison.changes.clear();
    comparison.unconfirmed.clear();
    compareExamples(before, after, store, comparison);
}

}  // namespace

LanguageComparison compareLanguages(const AllowListConfig& before, const AllowListConfig& after, std::size_t cellBudget)
{
    LanguageComparison comparison;
    LanguageStore store;
    try {
        const ConfigLanguages old = buildConfigLanguages(before, store);
        const ConfigLanguages edited = buildConfigLanguages(after, store);
        comparison.inexact = old.inexact;
        comparison.inexact.insert(comparison.inexact.end(), edited.inexact.begin(), edited.inexact.end());
        const std::vector<const ByteAutomaton*> noProbes[RECIPIENT_FIELD_COUNT];
        const VerdictModel model({&old, &edited}, noProbes, {}, cellBudget);
        confirmModelChanges(model, before, after, comparison.inexact.empty(), comparison);
        // What an inexact model claims is only a candidate: drop what the
        // check does not bear out.
        if (!comparison.inexact.empty()) comparison.unconfirmed.clear();
    } catch (const AutomatonOverBudget& error) {
        fallBackToExamples(error.what(), before, after, store, comparison);
    } catch (const CellsOverBudget& error) {
        fallBackToExamples(error.what(), before, after, store, comparison);
    }
    return comparison;
}
