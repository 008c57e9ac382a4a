// The comparison on the verdict model of both files together, one group of
// senders at a time; a group whose rules are the same in both files (the
// same default rules, the same selecting sections' rules in order) is judged
// alike by both and skipped.
// - Verdicts: a send that one file allows lies inside one of that file's
//   largest allowed sets for its sender, so the other file refuses some
//   allowed send exactly when it refuses a set that one send can hold
//   inside one of those; the set is then cut down to the items that carry
//   the change (one, or two for sections merged or split).
// - Notices: a refused send's notice names, for each selecting section, the
//   first entry it refuses; a send whose notices differ keeps them differing
//   with only the entries each section stops at, one per section of either
//   file, and one that the default rules refuse, and two entries that every
//   section treats alike in one field are one too many. So sends of at most
//   that many entries of different kinds per field, in every order, are
//   tried, shortest first.
// - Searches that may give up on long entries are choices of the model: a
//   change that needs one is not shown, but keeps the claim to shorter
//   entries.
#include "language_compare.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "allow_list_config.h"
#include "field_entries.h"
#include "send_evaluation.h"
#include "send_verdict.h"
#include "verdict_model.h"

namespace {

using ItemSet = VerdictModel::ItemSet;
using Fields = VerdictModel::Fields;
const std::size_t BEFORE = 0;
const std::size_t AFTER = 1;
// How many more members of a class and of a sender cell an inexact model
// tries before it gives a change up as unconfirmed.
const std::size_t MORE_ENTRIES = 64;
const std::size_t MORE_SENDERS = 4;
// Most sends the search for changed notices tries in one comparison.
const std::size_t NOTICE_SENDS_BUDGET = 200000;

// The change found, keyed by its direction and items, with the sender cells
// where it shows, in cell order.
using Found = std::map<std::pair<bool, ItemSet>, std::vector<std::size_t>>;

// True when it finds a change for senders of the cell.
bool findVerdictChanges(const VerdictModel& model, std::size_t sender, Found& found)
{
    bool changed = false;
    for (const std::size_t allowing : {BEFORE, AFTER}) {
        const std::size_t refusing = allowing == BEFORE ? AFTER : BEFORE;
        const bool newlyAllowed = allowing == AFTER;
        for (const ItemSet& largest : model.largestAllowed(allowing, sender)) {
            if (model.allows(refusing, sender, largest)) continue;
            bool single = false;
            for (const std::size_t i : largest) {
                if (model.allows(refusing, sender, {i})) continue;
                found[{newlyAllowed, {i}}].push_back(sender);
                single = changed = true;
            }
            if (single) continue;
            for (const ItemSet& send : model.realizable(largest)) {
                if (model.allows(refusing, sender, send)) continue;
                found[{newlyAllowed, model.shrinkRefused(refusing, sender, send)}].push_back(sender);
                changed = true;
            }
        }
    }
    return changed;
}

// The kinds of item a sender's notices tell apart, one item for each:
// items that every rule set of the cell treats alike under both files
// give the same notices wherever they stand. Searches that give up are
// left to the claim on long entries. Where the cell's verdicts change
// already, only items whose verdict alone stays are taken: a notice that
// changes because one of its entries is newly allowed or refused tells
// nothing the verdict's change does not.
struct NoticeKinds {
    std::vector<std::size_t> entries[RECIPIENT_FIELD_COUNT];
    std::optional<std::size_t> noEntry[RECIPIENT_FIELD_COUNT];
};

NoticeKinds noticeKinds(const VerdictModel& model, std::size_t sender, bool verdictsChange)
{
    NoticeKinds kinds;
    std::set<std::pair<std::size_t, std::vector<char>>> seen;
    for (std::size_t i = 0; i < model.itemCount(); ++i) {
        const VerdictModel::Item& item = model.item(i);
        if (item.failing) continue;
        if (verdictsChange && model.allows(BEFORE, sender, {i}) != model.allows(AFTER, sender, {i})) continue;
        std::vector<char> key = model.allowances(BEFORE, sender, i);
        const std::vector<char> after = model.allowances(AFTER, sender, i);
        key.insert(key.end(), after.begin(), after.end());
        // Allowed by every rule set: never refused, never named.
        if (std::all_of(key.begin(), key.end(), [](char allowed) { return allowed != 0; })) continue;
        const bool noEntry = item.entryClass == VerdictModel::NO_ENTRY;
        key.push_back(noEntry);
        if (!seen.emplace(item.field, key).second) continue;
        if (noEntry) {
            kinds.noEntry[item.field] = i;
        } else {
            kinds.entries[item.field].push_back(i);
        }
    }
    return kinds;
}

// The entry classes a notice lists, sorted: two notices of one send name
// the same entries exactly when these are equal, once the send's entries
// of different classes are different texts.
std::vector<std::size_t> listedClasses(const VerdictModel& model, const Fields& fields,
                                       const VerdictModel::Notice& notice)
{
    std::vector<std::size_t> classes;
    for (const auto& [f, k] : notice.listed) classes.push_back(model.item(fields[f][k]).entryClass);
    std::sort(classes.begin(), classes.end());
    return classes;
}

class NoticeSearch {
public:
    NoticeSearch(const VerdictModel& model, std::size_t sender, bool verdictsChange, std::size_t& budget)
        : model_(model), sender_(sender), kinds_(noticeKinds(model, sender, verdictsChange)), budget_(budget)
    {
    }

    // A send of the cell that both files refuse with notices that name
    // other entries, the shortest found; false with `overBudget` set when
    // the budget ran out first.
    bool find(Fields& found, bool& overBudget)
    {
        // An entry each section stops at, and one that a file without a
        // selecting section refuses by its default rules.
        const std::size_t longest =
            model_.selectingSections(BEFORE, sender_).size() + model_.selectingSections(AFTER, sender_).size() + 1;
        for (std::size_t length = 1; length <= longest; ++length) {
            Fields fields;
            if (fill(0, length, fields)) {
                found = fields;
                return true;
            }
            if (overBudget_) break;
        }
        overBudget = overBudget_;
        return false;
    }

private:
    // Fills field `f` and the ones after it with `left` items in all.
    bool fill(std::size_t f, std::size_t left, Fields& fields)
    {
        if (f == RECIPIENT_FIELD_COUNT) return left == 0 && differs(fields);
        if (fill(f + 1, left, fields)) return true;
        if (left > 0 && kinds_.noEntry[f]) {
            fields[f] = {*kinds_.noEntry[f]};
            if (fill(f + 1, left - 1, fields)) return true;
            fields[f].clear();
        }
        return extend(f, left, fields);
    }

    // Every order of distinct kinds of entry in field `f`.
    bool extend(std::size_t f, std::size_t left, Fields& fields)
    {
        if (left == 0 || overBudget_) return false;
        for (const std::size_t i : kinds_.entries[f]) {
            if (std::find(fields[f].begin(), fields[f].end(), i) != fields[f].end()) continue;
            fields[f].push_back(i);
            if (fill(f + 1, left - 1, fields) || extend(f, left - 1, fields)) return true;
            fields[f].pop_back();
        }
        return false;
    }

    bool differs(const Fields& fields)
    {
        if (budget_ == 0) {
            overBudget_ = true;
            return false;
        }
        --budget_;
        const VerdictModel::Notice before = model_.notice(BEFORE, sender_, fields);
        if (before.allowed) return false;
        const VerdictModel::Notice after = model_.notice(AFTER, sender_, fields);
        if (after.allowed) return false;
        return listedClasses(model_, fields, before) != listedClasses(model_, fields, after);
    }

    const VerdictModel& model_;
    std::size_t sender_;
    NoticeKinds kinds_;
    std::size_t& budget_;
    bool overBudget_ = false;
};

SendEntries entriesOf(const Send& send)
{
    SendEntries entries;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        forEachEntry(send.fields[f], [&](const char* first, const char* last) {
            entries.emplace_back(f, std::string(first, last));
            return true;
        });
    }
    return entries;
}

// True when the check under both files shows the change as claimed.
bool confirms(const AllowListConfig& before, const AllowListConfig& after, const Send& send, bool newlyAllowed)
{
    return checkAllows(before, send) != newlyAllowed && checkAllows(after, send) == newlyAllowed;
}

ChangedSenders sendersOf(const AllowListConfig& before, const AllowListConfig& after, Send send)
{
    ChangedSenders senders;
    senders.before = selectingSections(before, send.from);
    senders.after = selectingSections(after, send.from);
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
            send.fields[model.classField(x)] = fieldTextOf({entry});
            if (confirms(before, after, send, newlyAllowed)) return send;
        }
    }
    return std::nullopt;
}

// The rules behind items that stand for searches giving up, as the files
// write them.
class LongEntryRules {
public:
    LongEntryRules(const ConfigLanguages& old, const ConfigLanguages& edited, LanguageStore& store)
    {
        for (const ConfigLanguages* languages : {&old, &edited}) {
            for (const LongEntryRule& rule : languages->longEntries) {
                byLanguage_[store.texts(rule.pattern)].push_back(rule);
            }
        }
    }

    void add(const std::vector<const ByteAutomaton*>& languages, std::vector<LongEntryRule>& into) const
    {
        for (const ByteAutomaton* language : languages) {
            const auto known = byLanguage_.find(language);
            if (known == byLanguage_.end()) continue;
            for (const LongEntryRule& rule : known->second) {
                const bool listed = std::any_of(into.begin(), into.end(), [&](const LongEntryRule& r) {
                    return r.path == rule.path && r.line == rule.line && r.pattern == rule.pattern;
                });
                if (!listed) into.push_back(rule);
            }
        }
    }

private:
    std::map<const ByteAutomaton*, std::vector<LongEntryRule>> byLanguage_;
};

void confirmVerdictChanges(const VerdictModel& model, const Found& found, const LongEntryRules& longRules,
                           const AllowListConfig& before, const AllowListConfig& after, bool exact,
                           LanguageComparison& comparison)
{
    for (const auto& entry : found) {
        const ItemSet& items = entry.first.second;
        std::vector<const ByteAutomaton*> failing;
        for (const std::size_t i : items) {
            const std::vector<const ByteAutomaton*> rules = model.failingRules(i);
            failing.insert(failing.end(), rules.begin(), rules.end());
        }
        if (!failing.empty()) {
            // Shown only where a search gives up: not a change an example
            // of a few hundred bytes can show, and not one to rule out.
            longRules.add(failing, comparison.longEntries);
            continue;
        }
        LanguageChange change;
        change.newlyAllowed = entry.first.first;
        Send first;
        const std::size_t firstEntryClass = model.item(items.front()).entryClass;
        for (const std::size_t sender : entry.second) {
            Send send = model.exampleSend(sender, items);
            if (&sender == &entry.second.front()) first = send;
            if (confirms(before, after, send, change.newlyAllowed)) {
                change.senders.push_back(sendersOf(before, after, std::move(send)));
            } else if (!exact && items.size() == 1 && firstEntryClass != VerdictModel::NO_ENTRY) {
                if (auto other = confirmedMember(model, before, after, sender, firstEntryClass, change.newlyAllowed)) {
                    change.senders.push_back(sendersOf(before, after, std::move(*other)));
                }
            }
        }
        // The entries shown are those of the first confirmed send.
        if (!change.senders.empty()) {
            change.entries = entriesOf(change.senders.front().send);
            comparison.changes.push_back(std::move(change));
        } else {
            change.entries = entriesOf(first);
            change.senders.push_back(sendersOf(before, after, std::move(first)));
            comparison.unconfirmed.push_back(std::move(change));
        }
    }
}

// The send of `fields` with different texts for entries of different
// classes, so that the notices tell them apart as the model does.
Send distinctSend(const VerdictModel& model, std::size_t sender, const Fields& fields)
{
    Send send = model.exampleSend(sender, fields);
    std::set<std::string> used;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        std::vector<std::string> entries;
        for (const std::size_t i : fields[f]) {
            const std::size_t x = model.item(i).entryClass;
            if (x == VerdictModel::NO_ENTRY) continue;
            std::string text = model.entryExample(x);
            if (used.count(text)) {
                for (const std::string& member : model.entryMembers(x, 8)) {
                    if (!used.count(member)) {
                        text = member;
                        break;
                    }
                }
            }
            used.insert(text);
            entries.push_back(std::move(text));
        }
        if (!entries.empty()) send.fields[f] = fieldTextOf(entries);
    }
    return send;
}

std::vector<std::string> sortedListed(const CheckVerdict& verdict)
{
    std::vector<std::string> listed = verdict.listed;
    std::sort(listed.begin(), listed.end());
    return listed;
}

// Notice changes keyed by their send's items, with the sender cells where
// they show.
using NoticesFound = std::map<Fields, std::vector<std::size_t>>;

void confirmNoticeChanges(const VerdictModel& model, const NoticesFound& found,
                          const AllowListConfig& before, const AllowListConfig& after, bool exact,
                          LanguageComparison& comparison)
{
    for (const auto& entry : found) {
        const Fields& fields = entry.first;
        NoticeChange change;
        Send first;
        for (const std::size_t sender : entry.second) {
            Send send = distinctSend(model, sender, fields);
            const CheckVerdict was = checkVerdict(before, send);
            const CheckVerdict is = checkVerdict(after, send);
            const bool confirmed = !was.allowed && !is.allowed && sortedListed(was) != sortedListed(is);
            if (change.senders.empty() && (confirmed || first.from.empty())) {
                first = send;
                change.listedBefore = was.listed;
                change.listedAfter = is.listed;
            }
            if (confirmed) change.senders.push_back(sendersOf(before, after, std::move(send)));
        }
        change.entries = entriesOf(change.senders.empty() ? first : change.senders.front().send);
        if (!change.senders.empty()) {
            comparison.notices.push_back(std::move(change));
        } else if (exact) {
            change.senders.push_back(sendersOf(before, after, std::move(first)));
            comparison.unconfirmedNotices.push_back(std::move(change));
        }
    }
}

void compareOnModel(const ConfigLanguages& old, const ConfigLanguages& edited, LanguageStore& store,
                    std::size_t cellBudget, const AllowListConfig& before, const AllowListConfig& after,
                    LanguageComparison& comparison)
{
    const std::vector<VerdictModel::Probe> noProbes[RECIPIENT_FIELD_COUNT];
    const VerdictModel model({&old, &edited}, noProbes, {}, cellBudget);
    const LongEntryRules longRules(old, edited, store);
    const bool exact = comparison.inexact.empty();
    Found found;
    NoticesFound notices;
    std::size_t budget = NOTICE_SENDS_BUDGET;
    std::size_t noticesOverBudget = 0;
    for (std::size_t sender = 0; sender < model.senderCellCount(); ++sender) {
        if (model.sameRulesFor(sender)) continue;
        const bool verdictsChange = findVerdictChanges(model, sender, found);
        // A give-up can turn a notice into the general text under one file
        // and not the other; the model does not follow which search is
        // reached first.
        longRules.add(model.riskyRulesFor(sender), comparison.longEntries);
        Fields fields;
        bool overBudget = false;
        if (NoticeSearch(model, sender, verdictsChange, budget).find(fields, overBudget)) {
            notices[fields].push_back(sender);
        } else if (overBudget) {
            ++noticesOverBudget;
        }
    }
    for (auto& entry : found) {
        std::vector<std::size_t>& senders = entry.second;
        senders.erase(std::unique(senders.begin(), senders.end()), senders.end());
    }
    confirmVerdictChanges(model, found, longRules, before, after, exact, comparison);
    confirmNoticeChanges(model, notices, before, after, exact, comparison);
    if (noticesOverBudget) {
        comparison.overBudget = "the notices of " + std::to_string(noticesOverBudget) + " group" +
                                (noticesOverBudget > 1 ? "s" : "") + " of senders take more than " +
                                std::to_string(NOTICE_SENDS_BUDGET) + " sends to compare";
    }
}

// Senders for the example sends: the empty sender, a member of every
// section's sender pattern, and one that no section of either file selects
// (where a change to the default rules that every section hides shows).
std::vector<std::string> exampleSenders(const AllowListConfig& before, const AllowListConfig& after,
                                        LanguageStore& store)
{
    std::vector<std::string> senders{""};
    for (const AllowListConfig* config : {&before, &after}) {
        for (const SenderRule& section : config->senderRules) {
            const ByteAutomaton texts = ByteAutomaton::intersect(*store.pattern(section.name).texts,
                                                                 LanguageStore::senderTexts());
            if (auto text = texts.shortestMember()) senders.push_back(*text);
        }
    }
    static const char* const CANDIDATES[] = {"", "a@a", "nobody@example.invalid", "x", "\x01"};
    for (const char* candidate : CANDIDATES) {
        if (selectingSections(before, candidate).empty() && selectingSections(after, candidate).empty()) {
            senders.push_back(candidate);
            break;
        }
    }
    std::sort(senders.begin(), senders.end());
    senders.erase(std::unique(senders.begin(), senders.end()), senders.end());
    return senders;
}

// Without a model: single-entry sends made of a member of every pattern of
// both files, and sends of one field holding no entry, from the example
// senders, each judged under both files.
void compareExamples(const AllowListConfig& before, const AllowListConfig& after, LanguageStore& store,
                     LanguageComparison& comparison)
{
    const auto member = [&](const std::string& source, const ByteAutomaton& universe) {
        return ByteAutomaton::intersect(*store.pattern(source).texts, universe).shortestMember();
    };
    const std::vector<std::string> senders = exampleSenders(before, after, store);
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
        for (const SenderRule& section : config->senderRules) addRules(*section.rules);
    }
    std::map<std::pair<bool, SendEntries>, std::size_t> seen;
    const auto judge = [&](Send send) {
        const bool allowedBefore = checkAllows(before, send);
        if (allowedBefore == checkAllows(after, send)) return;
        const auto key = std::make_pair(!allowedBefore, entriesOf(send));
        if (!seen.count(key)) {
            seen[key] = comparison.changes.size();
            comparison.changes.push_back(LanguageChange{!allowedBefore, key.second, {}});
        }
        comparison.changes[seen[key]].senders.push_back(sendersOf(before, after, std::move(send)));
    };
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        std::sort(entries[f].begin(), entries[f].end());
        entries[f].erase(std::unique(entries[f].begin(), entries[f].end()), entries[f].end());
        for (const std::string& from : senders) {
            for (const std::string& entry : entries[f]) {
                Send send;
                send.from = from;
                send.fields[f] = fieldTextOf({entry});
                judge(std::move(send));
            }
            Send noEntry;
            noEntry.from = from;
            noEntry.fields[f] = NO_ENTRY_TEXT;
            judge(std::move(noEntry));
        }
    }
}

void fallBackToExamples(const std::string& budget, const AllowListConfig& before, const AllowListConfig& after,
                        LanguageStore& store, LanguageComparison& comparison)
{
    comparison.overBudget = budget;
    comparison.changes.clear();
    comparison.notices.clear();
    comparison.longEntries.clear();
    comparison.unconfirmed.clear();
    comparison.unconfirmedNotices.clear();
    compareExamples(before, after, store, comparison);
}

}  // namespace

LanguageComparison compareLanguages(const AllowListConfig& before, const AllowListConfig& after, std::size_t cellBudget)
{
    PatternStore patterns;
    return compareLanguages(before, after, patterns, cellBudget);
}

LanguageComparison compareLanguages(const AllowListConfig& before, const AllowListConfig& after, PatternStore& patterns,
                                    std::size_t cellBudget)
{
    LanguageComparison comparison;
    LanguageStore store(patterns);
    try {
        const ConfigLanguages old = buildConfigLanguages(before, store);
        const ConfigLanguages edited = buildConfigLanguages(after, store);
        comparison.inexact = old.inexact;
        comparison.inexact.insert(comparison.inexact.end(), edited.inexact.begin(), edited.inexact.end());
        compareOnModel(old, edited, store, cellBudget, before, after, comparison);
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
