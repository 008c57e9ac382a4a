// The verdict and the notice as the check takes them, on classes instead of
// entries: allowed when the default rules allow every entry, or when one
// section that selects the sender allows every entry the default rules
// left; refused with the first entry each selecting section refuses, in
// file order, where that section's own list has a rule. A field of line
// feeds alone passes a rule set whose ALL list has a rule (collecting takes
// nothing from it and leaves it empty); the default pass empties it when
// either of its lists has one.
#include "verdict_model.h"

#include <algorithm>
#include <map>

#include "allow_list_config.h"
#include "uncovered_texts.h"

// The text of a field that holds line feeds alone and so no entry; exampleSend writes it for a
// field whose only item is the no-entry item.
const char NO_ENTRY_TEXT[] = "\n";

namespace {

// Starts from all 256 bytes and clears each excluded one: entries exclude line feed and NUL,
// senders only NUL.
ByteSet bytesWithout(std::initializer_list<unsigned char> excluded)
{
    ByteSet bytes;
    bytes.set();
    for (const unsigned char b : excluded) bytes.reset(b);
    return bytes;
}

// The readable tiers of an example: an address, then an address-like text,
// then whatever is shortest.
const std::vector<const ByteAutomaton*>& readablePreferences()
{
    // Function-local statics, built once on the first call and shared by every later one, so the
    // returned pointers stay valid for the run.
    static const ByteAutomaton addressLike = addressLikeTexts();
    static const ByteAutomaton withAt = ByteAutomaton::concat(
        ByteAutomaton::concat(ByteAutomaton::anyText(), ByteAutomaton::literal("@")), ByteAutomaton::anyText());
    static const std::vector<const ByteAutomaton*> preferences{&addressLike, &withAt};
    return preferences;
}

const std::uint32_t FAR = UINT32_MAX;

// For each state, the fewest bytes that lead to an accepting state.
std::vector<std::uint32_t> distanceToAccept(const ByteAutomaton& texts)
{
    const std::size_t states = texts.stateCount();
    // Reverse edges: for each state, the states that have a byte leading into it.
    std::vector<std::vector<ByteAutomaton::State>> into(states);
    for (ByteAutomaton::State s = 0; s < states; ++s) {
        for (int b = 0; b < 256; ++b) {
            std::vector<ByteAutomaton::State>& from = into[texts.next(s, static_cast<unsigned char>(b))];
            // The bytes of one state s are pushed one after another, so checking the last element
            // keeps s once even when all 256 bytes lead to the same state.
            if (from.empty() || from.back() != s) from.push_back(s);
        }
    }
    std::vector<std::uint32_t> distance(states, FAR);
    std::vector<ByteAutomaton::State> queue;
    for (ByteAutomaton::State s = 0; s < states; ++s) {
        if (texts.isAccepting(s)) {
            distance[s] = 0;
            queue.push_back(s);
        }
    }
    // Breadth-first search backwards, with the vector used as a queue: a state gets its distance
    // the first time it is reached, which is the fewest bytes; states that never reach acceptance
    // keep FAR.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        for (const ByteAutomaton::State s : into[queue[i]]) {
            if (distance[s] != FAR) continue;
            distance[s] = distance[queue[i]] + 1;
            queue.push_back(s);
        }
    }
    return distance;
}

// The members of exactly `left` more bytes after `prefix`, in readable byte
// order, following only bytes that can still end in time.
void membersOfLength(const ByteAutomaton& texts, const std::vector<std::uint32_t>& distance,
                     ByteAutomaton::State state, std::size_t left, std::string& prefix, std::size_t count,
                     std::vector<std::string>& members)
{
    // Exact length: a prefix counts only if it ends in an accepting state with no byte left.
    if (left == 0) {
        if (texts.isAccepting(state)) members.push_back(prefix);
        return;
    }
    for (const unsigned char b : readableByteOrder()) {
        // Checked before each byte, so the search stops once count members are collected; members
        // is shared across lengths, so earlier lengths count too.
        if (members.size() >= count) return;
        const ByteAutomaton::State to = texts.next(state, b);
        // A byte whose target needs more than the remaining left - 1 bytes to accept is skipped; a
        // target within reach may still have no member of exactly that length, so a branch can end
        // empty.
        if (distance[to] > left - 1) continue;
        // The byte is popped after the branch, so prefix holds the same text when the next byte is
        // tried.
        prefix.push_back(static_cast<char>(b));
        membersOfLength(texts, distance, to, left - 1, prefix, count, members);
        prefix.pop_back();
    }
}

// The shortest members first, up to a few bytes longer than the shortest.
std::vector<std::string> someMembers(const ByteAutomaton* texts, std::size_t count)
{
    // Lengths run from the shortest member up to LONGER bytes more: with a shortest member of 3
    // bytes, lengths 3 to 11 are tried.
    const std::size_t LONGER = 8;
    std::vector<std::string> members;
    // No automaton (a cell over budget) or one without states gives no members; so does a start
    // state that cannot reach acceptance.
    if (!texts || texts->stateCount() == 0) return members;
    const std::vector<std::uint32_t> distance = distanceToAccept(*texts);
    if (distance[texts->start()] == FAR) return members;
    std::string prefix;
    for (std::size_t length = distance[texts->start()]; length <= distance[texts->start()] + LONGER; ++length) {
        membersOfLength(*texts, distance, texts->start(), length, prefix, count, members);
        if (members.size() >= count) break;
    }
    return members;
}

// Binary search: `sorted` must be ascending, as the feature and language lists built here are.
bool contains(const std::vector<std::uint32_t>& sorted, std::size_t value)
{
    return std::binary_search(sorted.begin(), sorted.end(), static_cast<std::uint32_t>(value));
}

// The cell of `universe` inside the languages `in` and outside the others:
// only a language that meets what is built so far changes it.
std::unique_ptr<ByteAutomaton> cellOf(const ByteAutomaton& universe, const std::vector<const ByteAutomaton*>& languages,
                                      const std::vector<std::uint32_t>& in)
{
    try {
        // Intersects with every language the cell lies in, then removes each other language that
        // still meets the result; a language already disjoint is skipped, since removing it
        // changes nothing.
        ByteAutomaton texts = universe;
        for (const std::uint32_t k : in) texts = ByteAutomaton::intersect(texts, *languages[k]);
        for (std::size_t k = 0; k < languages.size(); ++k) {
            if (contains(in, k) || !ByteAutomaton::intersects(texts, *languages[k])) continue;
            texts = ByteAutomaton::minus(texts, *languages[k]);
        }
        return std::make_unique<ByteAutomaton>(std::move(texts));
    } catch (const AutomatonOverBudget&) {
        return nullptr;  // no more members than the example
    }
}

// Most rules that may give up on long entries one entry class may lie in:
// each is a choice of its own, and the items of a class double with each.
constexpr std::size_t RISKY_PER_CLASS = 6;

}  // namespace

// Order matters here: every rule and probe language becomes a feature before a field is split,
// sender probes are registered before the sender cells, and all items exist before the allowances,
// which are indexed by item.
VerdictModel::VerdictModel(const std::vector<const ConfigLanguages*>& configs,
                           const std::vector<Probe> entryProbes[RECIPIENT_FIELD_COUNT],
                           const std::vector<const ByteAutomaton*>& senderProbes, std::size_t cellBudget)
{
    for (const ConfigLanguages* languages : configs) {
        Config c;
        c.hasDefault = languages->hasDefault;
        // The default rule set is kept for sameRules comparisons; default field rules are made
        // only when a default exists, and every later read of them is guarded by hasDefault.
        c.defaultRules = languages->defaults.rules;
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
            if (c.hasDefault) c.defaults[f] = fieldRule(f, languages->defaults.fields[f]);
        }
        for (const SectionLanguages& section : languages->sections) {
            Section s;
            s.rule = section.rule;
            s.sender = senderLanguage(section.senders);
            for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) s.fields[f] = fieldRule(f, section.rules.fields[f]);
            c.sections.push_back(std::move(s));
        }
        configs_.push_back(std::move(c));
    }
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        // Probes become features too, so the split separates entries inside and outside each
        // probe.
        for (const Probe& probe : entryProbes[f]) entryProbes_[f].push_back(feature(f, probe));
        // The features of rules that may give up, wherever they stand.
        std::vector<char> risky(features_[f].size(), 0);
        // A feature is risky when any configuration names it risky for this field, in its defaults
        // or in any of its sections.
        for (const Config& c : configs_) {
            for (const std::size_t k : c.defaults[f].risky) risky[k] = 1;
            for (const Section& s : c.sections) {
                for (const std::size_t k : s.fields[f].risky) risky[k] = 1;
            }
        }
        // Runs only after every feature of the field exists, since risky is sized by them and each
        // class is a set of feature indexes.
        splitEntries(f, risky, cellBudget);
    }
    static const ByteSet senderBytes = bytesWithout({'\0'});
    // Sender probes are interned as sender languages before the cells are made, so the cells split
    // on them as well.
    for (const ByteAutomaton* probe : senderProbes) senderProbes_.push_back(senderLanguage(probe));
    senderCells_ = productCells(senderLanguages_, senderBytes, readablePreferences());
    // The sender cells are held to the same budget, counted apart from the entry classes.
    if (senderCells_.size() > cellBudget) throw CellsOverBudget(cellBudget);

    for (std::size_t x = 0; x < classes_.size(); ++x) {
        // One item per subset of the class's risky rules that gave up: bit b of failing stands for
        // classes_[x].risky[b], so with two risky rules failing runs 0 to 3; RISKY_PER_CLASS
        // bounds this at 64.
        const std::uint32_t variants = 1u << classes_[x].risky.size();
        for (std::uint32_t failing = 0; failing < variants; ++failing) {
            items_.push_back(Item{classes_[x].field, x, failing});
        }
    }
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        // The no-entry items come after every class item, one per field, and noEntry_ records
        // where each stands.
        noEntry_[f] = items_.size();
        items_.push_back(Item{f, NO_ENTRY, 0});
    }
    // Runs after items_ is complete, since the allowance tables have one slot per item.
    for (Config& c : configs_) computeAllowances(c);

    // The sections that select each cell, through the sender languages.
    std::vector<std::vector<std::size_t>> sectionsOf(senderLanguages_.size());
    selecting_.resize(configs_.size());
    for (std::size_t k = 0; k < configs_.size(); ++k) {
        // Cleared for each configuration, since section indexes belong to one configuration.
        for (std::vector<std::size_t>& list : sectionsOf) list.clear();
        // Each section has one sender language, so it joins a cell's list once; the sort below
        // puts the list in section index order, the order notice visits sections in.
        for (std::size_t s = 0; s < configs_[k].sections.size(); ++s) sectionsOf[configs_[k].sections[s].sender].push_back(s);
        selecting_[k].resize(senderCells_.size());
        for (std::size_t cell = 0; cell < senderCells_.size(); ++cell) {
            std::vector<std::size_t>& list = selecting_[k][cell];
            for (const std::uint32_t language : senderCells_[cell].in) {
                list.insert(list.end(), sectionsOf[language].begin(), sectionsOf[language].end());
            }
            std::sort(list.begin(), list.end());
        }
    }
    // Empty caches, filled on demand by classTexts and cellTexts.
    classTexts_.resize(classes_.size());
    cellTexts_.resize(senderCells_.size());
}

// The entries split by every pattern at once, then the cells that lie in
// the same features joined into one class: what the verdict reads of an
// entry is only which lists (and which risky patterns) take it.
void VerdictModel::splitEntries(std::size_t field, const std::vector<char>& riskyFeature, std::size_t cellBudget)
{
    static const ByteSet entryBytes = bytesWithout({'\n', '\0'});
    // The cells of every entry language of the field at once; cells that land in the same features
    // form one group, since the verdict sees only features.
    const std::vector<ProductCell> cells = productCells(entryLanguages_[field], entryBytes, readablePreferences());
    struct Group {
        const ProductCell* best;
        std::vector<std::uint32_t> in;
    };
    std::map<std::vector<std::uint32_t>, Group> groups;
    for (const ProductCell& cell : cells) {
        std::vector<std::uint32_t> in = featuresOf(field, cell.in);
        // The first cell of a feature set creates its group; a later one replaces the example cell
        // only with a lower (tier, rank), so the most readable example wins.
        auto known = groups.emplace(in, Group{&cell, in});
        const ProductCell*& best = known.first->second.best;
        if (std::make_pair(cell.tier, cell.rank) < std::make_pair(best->tier, best->rank)) best = &cell;
    }
    // classes_ already holds the earlier fields' classes, so the budget counts the classes of all
    // fields together.
    if (classes_.size() + groups.size() > cellBudget) throw CellsOverBudget(cellBudget);
    // In the order a split feature by feature gives: inside the first
    // feature before outside it, then by the second, and so on.
    std::vector<const Group*> order;
    for (const auto& entry : groups) order.push_back(&entry.second);
    // A list that runs out first lies outside the next feature, so it sorts later: {0,1} before
    // {0} before {1} before {}.
    std::sort(order.begin(), order.end(), [](const Group* a, const Group* b) {
        const auto differ = std::mismatch(a->in.begin(), a->in.end(), b->in.begin(), b->in.end());
        if (differ.first == a->in.end()) return false;
        if (differ.second == b->in.end()) return true;
        return *differ.first < *differ.second;
    });
    for (const Group* group : order) {
        EntryClass x;
        x.field = field;
        x.in = group->in;
        // Risky features are taken in ascending order from x.in; that order fixes which bit of an
        // item's failing mask stands for which rule.
        for (const std::uint32_t k : x.in) {
            if (riskyFeature[k]) x.risky.push_back(k);
        }
        // More risky rules would double the items past RISKY_PER_CLASS allows, so this is reported
        // as over budget.
        if (x.risky.size() > RISKY_PER_CLASS) throw CellsOverBudget(cellBudget);
        // The example is copied out here, because group->best points into the local cells.
        x.example = group->best->example;
        // The index lets itemOf find a class from an entry's feature set.
        classIndex_[field].emplace(x.in, classes_.size());
        classes_.push_back(std::move(x));
    }
}

// Union of the features of the given languages, sorted and without duplicates: languages with
// features {0,3} and {3} give {0,3}.
std::vector<std::uint32_t> VerdictModel::featuresOf(std::size_t field, const std::vector<std::uint32_t>& languages) const
{
    std::vector<std::uint32_t> in;
    for (const std::uint32_t language : languages) {
        for (const std::size_t k : languageFeatures_[field][language]) in.push_back(static_cast<std::uint32_t>(k));
    }
    std::sort(in.begin(), in.end());
    in.erase(std::unique(in.begin(), in.end()), in.end());
    return in;
}

// Interned by automaton pointer: the same pointer always gets its first index, and a new language
// starts with no features.
std::size_t VerdictModel::entryLanguage(std::size_t field, const ByteAutomaton* language)
{
    const auto known = entryIndex_[field].emplace(language, entryLanguages_[field].size());
    if (known.second) {
        entryLanguages_[field].push_back(language);
        languageFeatures_[field].emplace_back();
    }
    return known.first->second;
}

// A feature is a union of entry languages, interned by its sorted, deduplicated member indexes, so
// the same languages in any order or repeated give one feature; a new one is added to each
// member's feature list and gets an empty text cache.
std::size_t VerdictModel::feature(std::size_t field, const std::vector<const ByteAutomaton*>& languages)
{
    std::vector<std::size_t> members;
    for (const ByteAutomaton* language : languages) members.push_back(entryLanguage(field, language));
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    const auto known = featureIndex_[field].emplace(members, features_[field].size());
    if (known.second) {
        for (const std::size_t language : members) languageFeatures_[field][language].push_back(features_[field].size());
        features_[field].push_back(members);
        featureTexts_[field].emplace_back();
    }
    return known.first->second;
}

// Interned by pointer, like the entry languages; the index is what sections and cells refer to.
std::size_t VerdictModel::senderLanguage(const ByteAutomaton* language)
{
    const auto known = senderIndex_.emplace(language, senderLanguages_.size());
    if (known.second) senderLanguages_.push_back(language);
    return known.first->second;
}

// The safe languages form one feature, while each risky language is a feature of its own, so each
// can give up apart from the others.
VerdictModel::FieldRule VerdictModel::fieldRule(std::size_t field, const FieldLanguages& languages)
{
    FieldRule rule;
    rule.safe = feature(field, languages.safe);
    for (const ByteAutomaton* risky : languages.risky) rule.risky.push_back(feature(field, {risky}));
    rule.allList = languages.allList;
    rule.ownList = languages.ownList;
    return rule;
}

// NOTHING lies in no class.
bool VerdictModel::in(std::size_t x, std::size_t feature) const
{
    return feature != NOTHING && contains(classes_[x].in, feature);
}

// Allowed through the safe feature, or through a risky feature the class lies in whose search did
// not give up: with risky {3,7} and failing 0b10, feature 7 gave up but 3 still allows.
bool VerdictModel::fieldAllows(const FieldRule& rule, const Item& item) const
{
    const std::size_t x = item.entryClass;
    if (in(x, rule.safe)) return true;
    for (const std::size_t k : rule.risky) {
        if (!in(x, k)) continue;
        // The bit is k's position in the class's risky list; k is there because the constructor
        // flagged every rule's risky features before splitting.
        const auto at = std::find(classes_[x].risky.begin(), classes_[x].risky.end(), k);
        const std::size_t bit = static_cast<std::size_t>(at - classes_[x].risky.begin());
        if (!(item.failing & (1u << bit))) return true;
    }
    return false;
}

void VerdictModel::computeAllowances(Config& c) const
{
    // Tables indexed by item: one for the default pass and one for each section.
    c.defaultAllows.assign(items_.size(), 0);
    c.sectionAllows.assign(c.sections.size(), std::vector<char>(items_.size(), 0));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        const std::size_t f = item.field;
        if (item.entryClass == NO_ENTRY) {
            // Line feeds alone: the default pass's ALL list takes nothing
            // and leaves the field empty, which passes; its own list alone
            // empties the field but fails it. The field reaches a section
            // empty when either list ran, else as it came.
            const FieldRule& d = c.defaults[f];
            c.defaultAllows[i] = c.hasDefault && d.allList;
            const bool emptied = c.hasDefault && (d.allList || d.ownList);
            for (std::size_t s = 0; s < c.sections.size(); ++s) {
                c.sectionAllows[s][i] = emptied || c.sections[s].fields[f].allList;
            }
            continue;
        }
        // With no default every entry fails the default pass; a section allows an entry that the
        // default allows or that its own field rule allows.
        c.defaultAllows[i] = c.hasDefault && fieldAllows(c.defaults[f], item);
        for (std::size_t s = 0; s < c.sections.size(); ++s) {
            c.sectionAllows[s][i] = c.defaultAllows[i] || fieldAllows(c.sections[s].fields[f], item);
        }
    }
}

// The risky rules that gave up in item i, each as the first language of its feature; empty for a
// no-entry item or failing 0.
std::vector<const ByteAutomaton*> VerdictModel::failingRules(std::size_t i) const
{
    std::vector<const ByteAutomaton*> rules;
    const Item& item = items_[i];
    if (item.entryClass == NO_ENTRY) return rules;
    const EntryClass& x = classes_[item.entryClass];
    for (std::size_t bit = 0; bit < x.risky.size(); ++bit) {
        if (item.failing & (1u << bit)) rules.push_back(entryLanguages_[x.field][features_[x.field][x.risky[bit]].front()]);
    }
    return rules;
}

const std::vector<std::size_t>& VerdictModel::selecting(std::size_t config, std::size_t sender) const
{
    return selecting_[config][sender];
}

// An empty set is allowed, as a send with no recipient is; otherwise one pass must allow every
// item: the default, or a section that selects the sender cell.
bool VerdictModel::allows(std::size_t config, std::size_t sender, const ItemSet& set) const
{
    if (set.empty()) return true;
    const Config& c = configs_[config];
    const auto all = [&](const std::vector<char>& allowed) {
        return std::all_of(set.begin(), set.end(), [&](std::size_t i) { return allowed[i] != 0; });
    };
    if (all(c.defaultAllows)) return true;
    for (const std::size_t s : selecting(config, sender)) {
        if (all(c.sectionAllows[s])) return true;
    }
    return false;
}

// For each pass, every item it allows, with empty and duplicate sets dropped; a nonempty set is
// allowed exactly when it fits inside one of these.
std::vector<VerdictModel::ItemSet> VerdictModel::largestAllowed(std::size_t config, std::size_t sender) const
{
    const Config& c = configs_[config];
    std::vector<ItemSet> sets;
    const auto add = [&](const std::vector<char>& allowed) {
        ItemSet set;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (allowed[i]) set.push_back(i);
        }
        if (!set.empty() && std::find(sets.begin(), sets.end(), set) == sets.end()) sets.push_back(std::move(set));
    };
    add(c.defaultAllows);
    for (const std::size_t s : selecting(config, sender)) add(c.sectionAllows[s]);
    return sets;
}

// Per field, the set's entry items go in all together, or the field is line feeds alone (its
// no-entry item) when the set holds that item or has no entry there, since a field cannot be both:
// entry a in to, b in cc and to's no-entry item give {a, b} and {to no-entry, b}.
std::vector<VerdictModel::ItemSet> VerdictModel::realizable(const ItemSet& set) const
{
    std::vector<ItemSet> sets{ItemSet()};
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        ItemSet entries;
        bool noEntry = false;
        for (const std::size_t i : set) {
            if (items_[i].field != f) continue;
            if (items_[i].entryClass == NO_ENTRY) {
                noEntry = true;
            } else {
                entries.push_back(i);
            }
        }
        std::vector<ItemSet> next;
        for (const ItemSet& before : sets) {
            if (!entries.empty()) {
                ItemSet with = before;
                with.insert(with.end(), entries.begin(), entries.end());
                next.push_back(std::move(with));
            }
            if (noEntry || entries.empty()) {
                ItemSet with = before;
                if (noEntry) with.push_back(noEntry_[f]);
                next.push_back(std::move(with));
            }
        }
        sets = std::move(next);
    }
    for (ItemSet& s : sets) std::sort(s.begin(), s.end());
    sets.erase(std::remove_if(sets.begin(), sets.end(), [](const ItemSet& s) { return s.empty(); }), sets.end());
    return sets;
}

// A single item refused alone is the answer; otherwise items are dropped from the end while the
// rest stays refused, and since any part of an allowed set is allowed, the result is refused but
// allowed without any one of its items. An allowed set comes back whole.
VerdictModel::ItemSet VerdictModel::shrinkRefused(std::size_t config, std::size_t sender, ItemSet set) const
{
    for (const std::size_t i : set) {
        if (!allows(config, sender, {i})) return {i};
    }
    for (std::size_t i = set.size(); i-- > 0 && set.size() > 1;) {
        ItemSet without = set;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        if (!allows(config, sender, without)) set = std::move(without);
    }
    return set;
}

// fields holds the items of each field in entry order; listed records (field, position) pairs into
// it.
VerdictModel::Notice VerdictModel::notice(std::size_t config, std::size_t sender, const Fields& fields) const
{
    const Config& c = configs_[config];
    Notice result;
    bool defaultAllows = true;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        // The default pass must allow every item of every field, so a send whose fields are all
        // empty is allowed.
        for (const std::size_t i : fields[f]) defaultAllows = defaultAllows && c.defaultAllows[i];
    }
    if (defaultAllows) {
        result.allowed = true;
        return result;
    }
    for (const std::size_t s : selecting(config, sender)) {
        const std::vector<char>& allowed = c.sectionAllows[s];
        bool passes = true;
        // The first field with an item the section does not allow fails it;
        // it names its first such entry when its own list has a rule.
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT && passes; ++f) {
            for (std::size_t k = 0; k < fields[f].size(); ++k) {
                const std::size_t i = fields[f][k];
                if (allowed[i]) continue;
                passes = false;
                // A failing no-entry item fails the section but names nothing.
                if (items_[i].entryClass != NO_ENTRY && c.sections[s].fields[f].ownList) {
                    result.listed.emplace_back(f, k);
                }
                break;
            }
        }
        // A passing section allows the send and drops what earlier sections listed; when none
        // passes, listed keeps one pair for each failing section that names its entry, in section
        // order.
        if (passes) {
            result.allowed = true;
            result.listed.clear();
            return result;
        }
    }
    return result;
}

// The selecting sections' rules, in the same order as selecting.
std::vector<const SenderRule*> VerdictModel::selectingSections(std::size_t config, std::size_t sender) const
{
    std::vector<const SenderRule*> sections;
    for (const std::size_t s : selecting(config, sender)) sections.push_back(configs_[config].sections[s].rule);
    return sections;
}

// Only for exactly two configurations: the same default presence and rules, and the same number of
// selecting sections with alike rules position by position.
bool VerdictModel::sameRulesFor(std::size_t sender) const
{
    if (configs_.size() != 2) return false;
    const Config& a = configs_[0];
    const Config& b = configs_[1];
    if (a.hasDefault != b.hasDefault || !sameRules(a.defaultRules, b.defaultRules)) return false;
    const std::vector<std::size_t>& sa = selecting(0, sender);
    const std::vector<std::size_t>& sb = selecting(1, sender);
    if (sa.size() != sb.size()) return false;
    for (std::size_t k = 0; k < sa.size(); ++k) {
        if (!sameRules(a.sections[sa[k]].rule->rules.get(), b.sections[sb[k]].rule->rules.get())) return false;
    }
    return true;
}

// The item's allowance in the default pass, then in each selecting section in order: two selecting
// sections give three values.
std::vector<char> VerdictModel::allowances(std::size_t config, std::size_t sender, std::size_t item) const
{
    const Config& c = configs_[config];
    std::vector<char> allowed{c.defaultAllows[item]};
    for (const std::size_t s : selecting(config, sender)) allowed.push_back(c.sectionAllows[s][item]);
    return allowed;
}

// section is the configuration's own section index, not a position in the selecting list.
bool VerdictModel::namesRefusal(std::size_t config, std::size_t section, std::size_t field) const
{
    return configs_[config].sections[section].fields[field].ownList;
}

std::vector<const ByteAutomaton*> VerdictModel::riskyRulesFor(std::size_t sender) const
{
    std::vector<const ByteAutomaton*> rules;
    // Where no selecting section's own list has a rule, every notice of the
    // cell shows the general text, give-ups or not.
    bool names = false;
    for (std::size_t config = 0; config < configs_.size(); ++config) {
        for (const std::size_t s : selecting(config, sender)) {
            for (const FieldRule& field : configs_[config].sections[s].fields) names = names || field.ownList;
        }
    }
    if (!names) return rules;
    const auto add = [&](std::size_t f, const FieldRule& rule) {
        for (const std::size_t k : rule.risky) rules.push_back(entryLanguages_[f][features_[f][k].front()]);
    };
    // A refused send visits every selecting section, and a rule set that
    // both files hold alike searches alike there: its give-ups turn both
    // notices into the general text, or neither. Only the rule sets that
    // differ can tell the notices apart.
    const bool sameDefaults = configs_.size() == 2 && configs_[0].hasDefault == configs_[1].hasDefault &&
                              sameRules(configs_[0].defaultRules, configs_[1].defaultRules);
    // Each selecting section of the first configuration is paired with the first unmatched one of
    // the second whose rules are alike, one to one; with one configuration nothing is matched and
    // sameDefaults is false, so every risky rule counts.
    std::vector<std::vector<char>> matched(configs_.size());
    for (std::size_t config = 0; config < configs_.size(); ++config) matched[config].assign(selecting(config, sender).size(), 0);
    if (configs_.size() == 2) {
        const std::vector<std::size_t>& a = selecting(0, sender);
        const std::vector<std::size_t>& b = selecting(1, sender);
        for (std::size_t i = 0; i < a.size(); ++i) {
            for (std::size_t j = 0; j < b.size(); ++j) {
                if (matched[1][j] || !sameRules(configs_[0].sections[a[i]].rule->rules.get(),
                                                configs_[1].sections[b[j]].rule->rules.get())) {
                    continue;
                }
                matched[0][i] = matched[1][j] = 1;
                break;
            }
        }
    }
    for (std::size_t config = 0; config < configs_.size(); ++config) {
        const Config& c = configs_[config];
        const std::vector<std::size_t>& sections = selecting(config, sender);
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
            if (c.hasDefault && !sameDefaults) add(f, c.defaults[f]);
            for (std::size_t k = 0; k < sections.size(); ++k) {
                if (!matched[config][k]) add(f, c.sections[sections[k]].fields[f]);
            }
        }
    }
    // Sorted by pointer value and deduplicated, so a rule reached through several passes appears
    // once.
    std::sort(rules.begin(), rules.end());
    rules.erase(std::unique(rules.begin(), rules.end()), rules.end());
    return rules;
}

// The languages that accept the entry decide its features and so its class; the item returned is
// that class's variant with failing 0, where no search gave up, or NOTHING when no class has those
// features.
std::size_t VerdictModel::itemOf(std::size_t field, const std::string& entry) const
{
    std::vector<std::uint32_t> languages;
    for (std::size_t k = 0; k < entryLanguages_[field].size(); ++k) {
        if (entryLanguages_[field][k]->accepts(entry)) languages.push_back(static_cast<std::uint32_t>(k));
    }
    const auto known = classIndex_[field].find(featuresOf(field, languages));
    if (known == classIndex_[field].end()) return NOTHING;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].entryClass == known->second && !items_[i].failing) return i;
    }
    return NOTHING;
}

// The sender's languages, in ascending order, must equal a cell's list exactly; NOTHING when no
// cell matches.
std::size_t VerdictModel::senderCellOf(const std::string& from) const
{
    std::vector<std::uint32_t> in;
    for (std::size_t k = 0; k < senderLanguages_.size(); ++k) {
        if (senderLanguages_[k]->accepts(from)) in.push_back(static_cast<std::uint32_t>(k));
    }
    for (std::size_t cell = 0; cell < senderCells_.size(); ++cell) {
        if (senderCells_[cell].in == in) return cell;
    }
    return NOTHING;
}

// A probe index past the field's probes lies in no class.
bool VerdictModel::entryInProbe(std::size_t x, std::size_t probe) const
{
    const std::size_t f = classes_[x].field;
    return probe < entryProbes_[f].size() && in(x, entryProbes_[f][probe]);
}

// senderProbes_ holds sender language indexes, looked up in the cell's sorted language list.
bool VerdictModel::senderInProbe(std::size_t sender, std::size_t probe) const
{
    return contains(senderCells_[sender].in, senderProbes_[probe]);
}

// Groups the items by field, keeping the set's order within each field.
Send VerdictModel::exampleSend(std::size_t sender, const ItemSet& set) const
{
    Fields fields;
    for (const std::size_t i : set) fields[items_[i].field].push_back(i);
    return exampleSend(sender, fields);
}

Send VerdictModel::exampleSend(std::size_t sender, const Fields& fields) const
{
    Send send;
    send.from = senderExample(sender);
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        std::vector<std::string> entries;
        bool noEntry = false;
        for (const std::size_t i : fields[f]) {
            if (items_[i].entryClass == NO_ENTRY) {
                noEntry = true;
            } else {
                entries.push_back(entryExample(items_[i].entryClass));
            }
        }
        // A field whose only item is the no-entry item becomes a lone line feed; a no-entry item
        // beside entries is dropped, and a field without items stays empty.
        send.fields[f] = entries.empty() && noEntry ? std::string(NO_ENTRY_TEXT) : fieldTextOf(entries);
    }
    return send;
}

// Built on first use and kept in the field's slot, though the method is const, so later calls
// reuse it.
const ByteAutomaton* VerdictModel::featureTexts(std::size_t field, std::size_t feature) const
{
    std::unique_ptr<ByteAutomaton>& texts = featureTexts_[field][feature];
    if (!texts) {
        ByteAutomaton united;
        for (const std::size_t language : features_[field][feature]) {
            united = ByteAutomaton::unite(united, *entryLanguages_[field][language]);
        }
        texts = std::make_unique<ByteAutomaton>(std::move(united));
    }
    return texts.get();
}

// The class's cell: entry texts inside its features and outside every other feature of the field.
// A null result from a budget overrun is stored as null, so each later call tries again.
const ByteAutomaton* VerdictModel::classTexts(std::size_t x) const
{
    if (!classTexts_[x]) {
        const EntryClass& c = classes_[x];
        try {
            std::vector<const ByteAutomaton*> features;
            for (std::size_t k = 0; k < features_[c.field].size(); ++k) features.push_back(featureTexts(c.field, k));
            classTexts_[x] = cellOf(LanguageStore::entryTexts(), features, c.in);
        } catch (const AutomatonOverBudget&) {
            return nullptr;  // no more members than the example
        }
    }
    return classTexts_[x].get();
}

// Same for a sender cell, inside its languages and outside the other sender languages; a null
// result is retried on each call.
const ByteAutomaton* VerdictModel::cellTexts(std::size_t sender) const
{
    if (!cellTexts_[sender]) {
        cellTexts_[sender] = cellOf(LanguageStore::senderTexts(), senderLanguages_, senderCells_[sender].in);
    }
    return cellTexts_[sender].get();
}

// Never empty: when no member can be found, the class's example is returned alone.
std::vector<std::string> VerdictModel::entryMembers(std::size_t x, std::size_t count) const
{
    std::vector<std::string> members = someMembers(classTexts(x), count);
    if (members.empty()) members.push_back(entryExample(x));
    return members;
}

// Never empty either: the cell's sender example is used when no member is found.
std::vector<std::string> VerdictModel::senderMembers(std::size_t sender, std::size_t count) const
{
    std::vector<std::string> members = someMembers(cellTexts(sender), count);
    if (members.empty()) members.push_back(senderExample(sender));
    return members;
}

// Entries are joined by line feeds, and an empty entry or one ending in a carriage return gets one
// more carriage return: {a, "", b\r} give a\n\r\nb\r\r, so an empty entry never leaves two line
// feeds in a row.
std::string fieldTextOf(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& entry : entries) {
        if (!text.empty()) text += '\n';
        text += entry;
        if (entry.empty() || entry.back() == '\r') text += '\r';
    }
    return text;
}
