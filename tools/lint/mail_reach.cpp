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
#include "uncovered_texts.h"

namespace {

// The sender text is what follows "From: " and one more byte in a window text
// that the plug-in reads into 512 bytes with its terminator.
constexpr std::size_t SENDER_TEXT_MAX_BYTES = 511 - 7;

// Members of a widened automaton tried on the engine before giving up.
constexpr int WIDENED_TRIES = 8;

enum class Verdict { Found, NotFound, GaveUp };

Verdict tryOnEngine(const Pattern& compiled, const std::string& text)
{
    try {
        return patternFound(compiled, text) ? Verdict::Found : Verdict::NotFound;
    } catch (const std::exception&) {
        return Verdict::GaveUp;
    }
}

// A shortest text that the pattern lets through and that goes elsewhere, of
// at most `maxBytes`; one of the `readable` ones (the most readable first)
// where there is one.
std::optional<std::string> example(const ByteAutomaton& texts, const ByteAutomaton& elsewhere, std::size_t maxBytes,
                                   const std::vector<ByteAutomaton>& readable)
{
    std::optional<std::string> shortest = shortestCommonMember({&texts, &elsewhere});
    if (!shortest || shortest->size() > maxBytes) return std::nullopt;
    for (const ByteAutomaton& preferred : readable) {
        if (preferred.accepts(*shortest)) return shortest;
        const std::optional<std::string> text = shortestCommonMember({&texts, &elsewhere, &preferred});
        if (text && text->size() <= maxBytes) return text;
    }
    return shortest;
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
    // "a@example.coma", not "a@example.com").
    std::vector<ByteAutomaton> readable() const
    {
        const ByteAutomaton addressLike = addressLikeTexts();
        if (!address() || places.mentioned.empty()) return {addressLike};
        std::set<std::string> seen = places.domains;
        seen.insert(places.mentioned.begin(), places.mentioned.end());
        return {ByteAutomaton::intersect(addressLike, uncoveredEntries(seen)), addressLike};
    }

    ReachFinding finding(LintKind kind) const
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
        ReachFinding f = finding(!address()               ? LintKind::OtherSender
                                 : places.domains.empty() ? LintKind::AnyDomain
                                                          : LintKind::OtherDomain);
        f.example = text;
        return f;
    }

    ReachFinding refuted(const std::string& text, Verdict verdict) const
    {
        ReachFinding f = finding(LintKind::AnalysisFault);
        f.example = text;
        f.engineGaveUp = verdict == Verdict::GaveUp;
        return f;
    }
};

ByteAutomaton elsewhere(const Subject& s)
{
    return s.address() ? uncoveredEntries(s.places.domains)
                     : uncoveredSenders(s.places.mailboxes, s.places.anyLocalDomains);
}

std::vector<ReachFinding> analysed(const Subject& s, const ByteAutomaton& texts)
{
    const std::optional<std::string> text = example(texts, elsewhere(s), s.maxBytes(), s.readable());
    if (!text) return {};
    const Verdict verdict = tryOnEngine(s.compiled, *text);
    if (verdict == Verdict::Found) return {s.allows(*text)};
    return {s.refuted(*text, verdict)};
}

// Members of the wider automaton, each tried on the engine, the refuted ones
// left out of the next try.
std::vector<ReachFinding> widened(const Subject& s, const ByteAutomaton& texts)
{
    ByteAutomaton candidates = texts;
    const ByteAutomaton goesElsewhere = elsewhere(s);
    const std::vector<ByteAutomaton> readable = s.readable();
    for (int i = 0; i < WIDENED_TRIES; ++i) {
        const std::optional<std::string> text = example(candidates, goesElsewhere, s.maxBytes(), readable);
        if (!text) break;
        if (tryOnEngine(s.compiled, *text) == Verdict::Found) return {s.allows(*text)};
        candidates = ByteAutomaton::minus(candidates, ByteAutomaton::literal(*text));
    }
    return {};
}

}  // namespace

std::vector<ReachFinding> mailReach(const std::string& pattern, const Pattern& compiled, bool addressPattern)
{
    const PatternTree tree = parsePatternTree(pattern);
    if (!tree.parsed) return {};
    const Subject s{compiled, PatternSubject{pattern, addressPattern}, namedPlaces(tree.root)};
    ReachFinding notAnalysed = s.finding(LintKind::NotAnalysed);
    try {
        const SearchAutomaton search = buildSearchAutomaton(tree);
        if (search.analysed) return analysed(s, search.texts);
        notAnalysed.whyNot = search.whyNot;
        std::vector<ReachFinding> findings{notAnalysed};
        if (search.widened) {
            for (ReachFinding& f : widened(s, search.texts)) findings.push_back(std::move(f));
        }
        return findings;
    } catch (const AutomatonOverBudget&) {
        notAnalysed.overBudget = true;
        return {notAnalysed};
    }
}
