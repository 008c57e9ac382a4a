// The verdict as the check takes it, on classes instead of entries: allowed
// when the default rules allow every entry, or when one section that selects
// the sender allows every entry the default rules left.
#include "verdict_model.h"

#include <algorithm>
#include <map>

#include "allow_list_config.h"
#include "common_member.h"
#include "uncovered_texts.h"

namespace {

std::size_t indexOf(std::vector<const ByteAutomaton*>& languages, const ByteAutomaton* language)
{
    const auto known = std::find(languages.begin(), languages.end(), language);
    if (known != languages.end()) return static_cast<std::size_t>(known - languages.begin());
    languages.push_back(language);
    return languages.size() - 1;
}

// An address where the cell holds one, then an address-like text without
// '@', then whatever is shortest.
std::string readableMember(const ByteAutomaton& texts)
{
    static const ByteAutomaton addressLike = addressLikeTexts();
    static const ByteAutomaton withAt = ByteAutomaton::concat(
        ByteAutomaton::concat(ByteAutomaton::anyText(), ByteAutomaton::literal("@")), ByteAutomaton::anyText());
    if (auto member = shortestCommonMember({&texts, &addressLike, &withAt})) return *member;
    if (auto member = shortestCommonMember({&texts, &addressLike})) return *member;
    return texts.shortestMember().value_or(std::string());
}

const std::uint32_t FAR = UINT32_MAX;

// For each state, the fewest bytes that lead to an accepting state.
std::vector<std::uint32_t> distanceToAccept(const ByteAutomaton& texts)
{
    const std::size_t states = texts.stateCount();
    std::vector<std::vector<ByteAutomaton::State>> into(states);
    for (ByteAutomaton::State s = 0; s < states; ++s) {
        for (int b = 0; b < 256; ++b) {
            std::vector<ByteAutomaton::State>& from = into[texts.next(s, static_cast<unsigned char>(b))];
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
    if (left == 0) {
        if (texts.isAccepting(state)) members.push_back(prefix);
        return;
    }
    for (const unsigned char b : readableByteOrder()) {
        if (members.size() >= count) return;
        const ByteAutomaton::State to = texts.next(state, b);
        if (distance[to] > left - 1) continue;
        prefix.push_back(static_cast<char>(b));
        membersOfLength(texts, distance, to, left - 1, prefix, count, members);
        prefix.pop_back();
    }
}

// The shortest members first, up to a few bytes longer than the shortest.
std::vector<std::string> someMembers(const ByteAutomaton& texts, std::size_t count)
{
    const std::size_t LONGER = 8;
    std::vector<std::string> members;
    if (texts.stateCount() == 0) return members;
    const std::vector<std::uint32_t> distance = distanceToAccept(texts);
    if (distance[texts.start()] == FAR) return members;
    std::string prefix;
    for (std::size_t length = distance[texts.start()]; length <= distance[texts.start()] + LONGER; ++length) {
        membersOfLength(texts, distance, texts.start(), length, prefix, count, members);
        if (members.size() >= count) break;
    }
    return members;
}

}  // namespace

VerdictModel::VerdictModel(const std::vector<const ConfigLanguages*>& configs,
                           const std::vector<const ByteAutomaton*> entryProbes[RECIPIENT_FIELD_COUNT],
                           const std::vector<const ByteAutomaton*>& senderProbes, std::size_t cellBudget)
{
    for (const ConfigLanguages* languages : configs) {
        Config c;
        c.hasDefault = languages->hasDefault;
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
            if (c.hasDefault) c.defaults[f] = indexOf(entryLanguages_[f], languages->defaults.allows[f]);
        }
        for (const SectionLanguages& section : languages->sections) {
            Section s;
            s.rule = section.rule;
            s.sender = indexOf(senderLanguages_, section.senders);
            for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
                s.allows[f] = indexOf(entryLanguages_[f], section.rules.allows[f]);
            }
            c.sections.push_back(s);
        }
        configs_.push_back(c);
    }
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        for (const ByteAutomaton* probe : entryProbes[f]) entryProbes_[f].push_back(indexOf(entryLanguages_[f], probe));
        for (TextCell& cell : splitIntoCells(LanguageStore::entryTexts(), entryLanguages_[f], cellBudget)) {
            classes_.push_back(EntryClass{f, std::move(cell)});
        }
    }
    for (const ByteAutomaton* probe : senderProbes) senderProbes_.push_back(indexOf(senderLanguages_, probe));
    senderCells_ = splitIntoCells(LanguageStore::senderTexts(), senderLanguages_, cellBudget);
    entryExamples_.resize(classes_.size());
    entryKnown_.assign(classes_.size(), 0);
    senderExamples_.resize(senderCells_.size());
    senderKnown_.assign(senderCells_.size(), 0);
}

bool VerdictModel::in(std::size_t x, std::size_t language) const
{
    return language != NOTHING && classes_[x].cell.in[language] != 0;
}

bool VerdictModel::defaultAllows(const Config& c, std::size_t x) const
{
    return c.hasDefault && in(x, c.defaults[classes_[x].field]);
}

bool VerdictModel::sectionAllows(const Config& c, const Section& s, std::size_t x) const
{
    return defaultAllows(c, x) || in(x, s.allows[classes_[x].field]);
}

bool VerdictModel::allows(std::size_t config, std::size_t sender, const ClassSet& set) const
{
    const Config& c = configs_[config];
    const auto all = [&](auto allowsOne) { return std::all_of(set.begin(), set.end(), allowsOne); };
    if (all([&](std::size_t x) { return defaultAllows(c, x); })) return true;
    for (const Section& s : c.sections) {
        if (senderCells_[sender].in[s.sender] && all([&](std::size_t x) { return sectionAllows(c, s, x); })) {
            return true;
        }
    }
    return false;
}

std::vector<VerdictModel::ClassSet> VerdictModel::largestAllowed(std::size_t config, std::size_t sender) const
{
    const Config& c = configs_[config];
    std::vector<ClassSet> sets;
    const auto add = [&](auto allowsOne) {
        ClassSet set;
        for (std::size_t x = 0; x < classes_.size(); ++x) {
            if (allowsOne(x)) set.push_back(x);
        }
        if (!set.empty() && std::find(sets.begin(), sets.end(), set) == sets.end()) sets.push_back(std::move(set));
    };
    add([&](std::size_t x) { return defaultAllows(c, x); });
    for (const Section& s : c.sections) {
        if (senderCells_[sender].in[s.sender]) add([&](std::size_t x) { return sectionAllows(c, s, x); });
    }
    return sets;
}

VerdictModel::ClassSet VerdictModel::shrinkRefused(std::size_t config, std::size_t sender, ClassSet set) const
{
    for (const std::size_t x : set) {
        if (!allows(config, sender, {x})) return {x};
    }
    for (std::size_t i = set.size(); i-- > 0 && set.size() > 1;) {
        ClassSet without = set;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        if (!allows(config, sender, without)) set = std::move(without);
    }
    return set;
}

std::vector<const SenderRule*> VerdictModel::selectingSections(std::size_t config, std::size_t sender) const
{
    std::vector<const SenderRule*> sections;
    for (const Section& s : configs_[config].sections) {
        if (senderCells_[sender].in[s.sender]) sections.push_back(s.rule);
    }
    return sections;
}

bool VerdictModel::entryInProbe(std::size_t x, std::size_t probe) const
{
    const std::size_t f = classes_[x].field;
    return probe < entryProbes_[f].size() && in(x, entryProbes_[f][probe]);
}

bool VerdictModel::senderInProbe(std::size_t sender, std::size_t probe) const
{
    return senderCells_[sender].in[senderProbes_[probe]] != 0;
}

const std::string& VerdictModel::entryExample(std::size_t x) const
{
    if (!entryKnown_[x]) entryExamples_[x] = readableMember(classes_[x].cell.texts);
    entryKnown_[x] = 1;
    return entryExamples_[x];
}

const std::string& VerdictModel::senderExample(std::size_t sender) const
{
    if (!senderKnown_[sender]) senderExamples_[sender] = readableMember(senderCells_[sender].texts);
    senderKnown_[sender] = 1;
    return senderExamples_[sender];
}

Send VerdictModel::exampleSend(std::size_t sender, const ClassSet& set) const
{
    Send send;
    send.from = senderExample(sender);
    std::vector<std::string> entries[RECIPIENT_FIELD_COUNT];
    for (const std::size_t x : set) entries[classes_[x].field].push_back(entryExample(x));
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) send.fields[f] = fieldTextOf(entries[f]);
    return send;
}

std::vector<std::string> VerdictModel::entryMembers(std::size_t x, std::size_t count) const
{
    return someMembers(classes_[x].cell.texts, count);
}

std::vector<std::string> VerdictModel::senderMembers(std::size_t sender, std::size_t count) const
{
    return someMembers(senderCells_[sender].texts, count);
}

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
