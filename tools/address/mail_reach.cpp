// The pattern's search automaton is intersected with the automaton of the
// texts that go elsewhere (uncovered_texts.h); a shortest member, read like an
// address where one such exists, is the example, and the engine itself must
// find the pattern in it before it is shown. A pattern the automaton cannot
// follow is said to be not analysed, and members of its wider automaton are
// still tried on the engine.
#include "mail_reach.h"

#include <optional>

#include "common_member.h"
#include "pattern_automaton.h"
#include "send_texts.h"
#include "uncovered_texts.h"

namespace {

// Members of a widened automaton tried on the engine before giving up.
constexpr int WIDENED_TRIES = 8;

// Texts that all of several automata take: one kind of readable example.
using Preference = std::vector<ByteAutomaton>;

// A shortest text that the pattern lets through and that goes elsewhere, of
// at most `maxBytes`; one of the `readable` ones (the most readable first)
// where there is one.
std::optional<std::string> example(const ByteAutomaton& texts, const ByteAutomaton& elsewhere, std::size_t maxBytes,
                                   const std::vector<Preference>& readable)
{
    std::optional<std::string> shortest = shortestCommonMember({&texts, &elsewhere});
    if (!shortest || shortest->size() > maxBytes) return std::nullopt;
    for (const Preference& preferred : readable) {
        std::vector<const ByteAutomaton*> all{&texts, &elsewhere};
        bool takesShortest = true;
        for (const ByteAutomaton& a : preferred) {
            all.push_back(&a);
            takesShortest = takesShortest && a.accepts(*shortest);
        }
        if (takesShortest) return shortest;
        const std::optional<std::string> text = shortestCommonMember(all);
        if (text && text->size() <= maxBytes) return text;
    }
    return shortest;
}

// Address-like texts, then a carriage return or not.
const ByteAutomaton& addressLikeEndingInReturn()
{
    static const ByteAutomaton texts = ByteAutomaton::concat(
        addressLikeTexts(), ByteAutomaton::unite(ByteAutomaton::emptyText(), ByteAutomaton::literal("\r")));
    return texts;
}

struct Subject {
    const Pattern& compiled;
    PatternSubject pattern;
    NamedPlaces places;

    bool address() const { return pattern.address; }

    std::size_t maxBytes() const { return address() ? std::string::npos : SENDER_TEXT_MAX_BYTES; }

    // Examples that read like addresses; for a recipient pattern, first
    // those whose domains are not even the domain-like texts the pattern
    // writes without naming them (`^.*example\.com.*$` then shows
    // "a@example.coma", not "a@example.com"), last those ending in a
    // carriage return; for a section that leaves a local part open, first
    // those other than the shortest text it selects, most likely the
    // mailbox its writer meant.
    std::vector<Preference> readable(const ByteAutomaton& texts) const
    {
        const ByteAutomaton& addressLike = addressLikeTexts();
        if (!address()) {
            if (places.openLocalDomains.empty()) return {{addressLike}};
            const std::optional<std::string> least = texts.shortestMember();
            if (!least) return {{addressLike}};
            return {{addressLike, ByteAutomaton::complement(ByteAutomaton::literal(*least))}, {addressLike}};
        }
        std::set<std::string> seen = places.domains;
        seen.insert(places.mentioned.begin(), places.mentioned.end());
        if (seen == places.domains) return {{addressLike}, {addressLikeEndingInReturn()}};
        return {{addressLike, uncoveredEntries(seen, places.networks)}, {addressLike}, {addressLikeEndingInReturn()}};
    }

    ReachFinding finding(ReachFinding::Kind kind) const
    {
        ReachFinding f;
        f.kind = kind;
        f.subject = pattern;
        f.places = places;
        return f;
    }

    // The finding for a confirmed example.
    ReachFinding allows(const std::string& text) const
    {
        const bool namesNone = places.domains.empty() && places.networks.empty();
        ReachFinding f = finding(!address() ? ReachFinding::Kind::OtherSender
                                 : namesNone ? ReachFinding::Kind::AnyDomain
                                             : ReachFinding::Kind::OtherDomain);
        f.example = text;
        return f;
    }

    ReachFinding refuted(const std::string& text, const PatternSearch& search) const
    {
        ReachFinding f = finding(ReachFinding::Kind::AnalysisFault);
        f.example = text;
        f.engineGaveUp = search.gaveUp();
        return f;
    }
};

// Sender texts without an '@' (and no NUL byte): the empty text, a display
// name alone. A section that selects one selects senders it does not name.
// Left out too are the bytes that the engine, ignoring case, takes for an
// '@' (the code page's lower-case form of 0xEF is one): a text holding one
// is no sender anyone writes.
const ByteAutomaton& sendersWithoutAddress()
{
    static const ByteAutomaton texts = [] {
        const PatternTraits traits;
        ByteSet bytes;
        for (unsigned b = 1; b < 256; ++b) {
            if (traits.translate_nocase(static_cast<char>(b)) != '@') bytes.set(b);
        }
        return ByteAutomaton::star(ByteAutomaton::oneByte(bytes));
    }();
    return texts;
}

// The texts that go elsewhere, in the order an example is looked for: for a
// section, a sender holding a mailbox it does not name comes before one
// holding no address at all.
std::vector<ByteAutomaton> elsewhere(const Subject& s)
{
    if (s.address()) return {uncoveredEntries(s.places.domains, s.places.networks)};
    return {uncoveredSenders(s.places.mailboxes), sendersWithoutAddress()};
}

// Texts holding a full-width space or "＠" (Shift_JIS 0x81 0x40, 0x81 0x97):
// no address holds one, so a pattern gets them only where one is typed in
// it, which the lint names as full-width apart.
const ByteAutomaton& fullWidthSpaceOrAt()
{
    static const ByteAutomaton texts = [] {
        const ByteAutomaton any = ByteAutomaton::anyText();
        const ByteAutomaton pair =
            ByteAutomaton::unite(ByteAutomaton::literal("\x81\x40"), ByteAutomaton::literal("\x81\x97"));
        return ByteAutomaton::concat(ByteAutomaton::concat(any, pair), any);
    }();
    return texts;
}

std::optional<std::string> exampleElsewhere(const Subject& s, const ByteAutomaton& allTexts,
                                            const ByteAutomaton& goesElsewhere)
{
    std::optional<std::string> text = example(allTexts, goesElsewhere, s.maxBytes(), s.readable(allTexts));
    if (!text) return {};
    if (fullWidthSpaceOrAt().accepts(*text)) {
        // Only a text without them shows where the pattern's mail really goes.
        const ByteAutomaton texts = ByteAutomaton::minus(allTexts, fullWidthSpaceOrAt());
        text = example(texts, goesElsewhere, s.maxBytes(), s.readable(texts));
    }
    return text;
}

std::vector<ReachFinding> analysed(const Subject& s, const ByteAutomaton& allTexts)
{
    for (const ByteAutomaton& goesElsewhere : elsewhere(s)) {
        const std::optional<std::string> text = exampleElsewhere(s, allTexts, goesElsewhere);
        if (!text) continue;
        const PatternSearch search = searchPattern(s.compiled, *text);
        if (search.found()) return {s.allows(*text)};
        return {s.refuted(*text, search)};
    }
    return {};
}

// Members of the wider automaton, each tried on the engine, the refuted ones
// left out of the next try.
std::vector<ReachFinding> widened(const Subject& s, const ByteAutomaton& texts)
{
    const std::vector<Preference> readable = s.readable(texts);
    for (const ByteAutomaton& goesElsewhere : elsewhere(s)) {
        ByteAutomaton candidates = texts;
        for (int i = 0; i < WIDENED_TRIES; ++i) {
            const std::optional<std::string> text = example(candidates, goesElsewhere, s.maxBytes(), readable);
            if (!text) break;
            if (searchPattern(s.compiled, *text).found()) return {s.allows(*text)};
            candidates = ByteAutomaton::minus(candidates, ByteAutomaton::literal(*text));
        }
    }
    return {};
}

}  // namespace

std::vector<ReachFinding> mailReach(const AnalysedPattern& pattern, bool addressPattern)
{
    const PatternTree& tree = pattern.tree();
    if (!tree.parsed) return {};
    ReachFinding notAnalysed;
    notAnalysed.kind = ReachFinding::Kind::NotAnalysed;
    notAnalysed.subject = PatternSubject{pattern.source(), addressPattern};
    try {
        const SearchAutomaton& search = pattern.searchAutomaton();
        if (!search.analysed && !search.widened) {
            notAnalysed.whyNot = search.whyNot;
            return {notAnalysed};
        }
        const Subject s{pattern.compiled(), notAnalysed.subject, namedPlaces(search.texts, tree.root, !addressPattern)};
        if (s.places.overBudget) {
            notAnalysed.namingOverBudget = true;
            return {notAnalysed};
        }
        if (search.analysed) return analysed(s, search.texts);
        notAnalysed.whyNot = search.whyNot;
        std::vector<ReachFinding> findings{notAnalysed};
        for (ReachFinding& f : widened(s, search.texts)) findings.push_back(std::move(f));
        return findings;
    } catch (const AutomatonOverBudget&) {
        notAnalysed.overBudget = true;
        return {notAnalysed};
    }
}
