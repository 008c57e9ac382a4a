// The pattern's search automaton is intersected with the automaton of the
// texts that go elsewhere (uncovered_texts.h); a shortest member, read like an
// address where one such exists, is the example, and the engine itself must
// find the pattern in it before it is shown. A pattern the automaton cannot
// follow is said to be not analysed, and members of its wider automaton are
// still tried on the engine.
#include "mail_reach.h"

#include <optional>

#include "common_member.h"
#include "named_domains.h"
#include "pattern_automaton.h"
#include "pattern_label.h"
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

// Names as the pattern writes them, in the output's encoding (a name can
// hold Shift_JIS bytes).
std::string listed(const std::set<std::string>& names, OutputEncoding encoding)
{
    std::string out;
    std::size_t shown = 0;
    for (const std::string& name : names) {
        if (shown == 3) return out + " and " + std::to_string(names.size() - shown) + " more";
        out += (shown ? ", " : "") + quoteForMessage(name, encoding);
        ++shown;
    }
    return out;
}

struct Subject {
    const Pattern& compiled;
    bool address;
    std::string label;
    NamedPlaces places;
    OutputEncoding encoding;

    std::string quote(const std::string& text) const { return "\"" + quoteForMessage(text, encoding) + "\""; }

    std::size_t maxBytes() const { return address ? std::string::npos : SENDER_TEXT_MAX_BYTES; }

    // Examples that read like addresses; for a recipient pattern, first
    // those whose domains are not even the domain-like texts the pattern
    // writes without naming them (`^.*example\.com.*$` then shows
    // "a@example.coma", not "a@example.com").
    std::vector<ByteAutomaton> readable() const
    {
        const ByteAutomaton addressLike = addressLikeTexts();
        if (!address || places.mentioned.empty()) return {addressLike};
        std::set<std::string> seen = places.domains;
        seen.insert(places.mentioned.begin(), places.mentioned.end());
        return {ByteAutomaton::intersect(addressLike, uncoveredEntries(seen)), addressLike};
    }

    std::string kind() const
    {
        if (!address) return "other-sender";
        return places.domains.empty() ? "any-domain" : "other-domain";
    }

    // The finding for a confirmed example.
    std::string allows(const std::string& text) const
    {
        if (!address) {
            std::set<std::string> named = places.mailboxes;
            for (const std::string& domain : places.anyLocalDomains) named.insert("any mailbox at " + domain);
            return label + " selects the sender text " + quote(text) + ", which holds a mailbox that it does not name" +
                   (named.empty() ? " (it names none)" : " (it names " + listed(named, encoding) + ")");
        }
        if (places.domains.empty()) {
            return label + " names no domain and allows mail to any, for example the entry " + quote(text);
        }
        return label + " allows " + quote(text) + ", mail to a domain that it does not name (it names " +
               listed(places.domains, encoding) + " and their subdomains)";
    }

    std::string refuted(const std::string& text, Verdict verdict) const
    {
        return label + ": the analysis of where its mail can go found " + quote(text) + " " +
               patternRole(address).verb + ", but the pattern engine " +
               (verdict == Verdict::GaveUp ? "gives up on that search" : "does not find the pattern in it") +
               "; this is a fault of quorvex-check's analysis, so the pattern is not checked: please report it";
    }
};

ByteAutomaton elsewhere(const Subject& s)
{
    return s.address ? uncoveredEntries(s.places.domains)
                     : uncoveredSenders(s.places.mailboxes, s.places.anyLocalDomains);
}

std::vector<ReachFinding> analysed(const Subject& s, const ByteAutomaton& texts)
{
    const std::optional<std::string> text = example(texts, elsewhere(s), s.maxBytes(), s.readable());
    if (!text) return {};
    const Verdict verdict = tryOnEngine(s.compiled, *text);
    if (verdict == Verdict::Found) return {{s.kind(), s.allows(*text)}};
    return {{"analysis-fault", s.refuted(*text, verdict)}};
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
        if (tryOnEngine(s.compiled, *text) == Verdict::Found) return {{s.kind(), s.allows(*text)}};
        candidates = ByteAutomaton::minus(candidates, ByteAutomaton::literal(*text));
    }
    return {};
}

}  // namespace

std::vector<ReachFinding> mailReach(const AnalysedPattern& pattern, bool addressPattern, OutputEncoding encoding)
{
    const PatternTree& tree = pattern.tree();
    if (!tree.parsed) return {};
    const Subject s{pattern.compiled(), addressPattern, patternLabel(pattern.source(), addressPattern, encoding),
                    namedPlaces(tree.root), encoding};
    const std::string notAnalysed = s.label + " was not analysed for where its " +
                                    (addressPattern ? "mail can go" : "senders can be") + ": ";
    try {
        const SearchAutomaton& search = pattern.searchAutomaton();
        if (search.analysed) return analysed(s, search.texts);
        std::vector<ReachFinding> findings{{"not-analysed", notAnalysed + search.whyNot}};
        if (search.widened) {
            for (ReachFinding& f : widened(s, search.texts)) findings.push_back(std::move(f));
        }
        return findings;
    } catch (const AutomatonOverBudget&) {
        return {{"not-analysed", notAnalysed + "its automaton would need more than " +
                                     std::to_string(AUTOMATON_STATE_BUDGET) + " states"}};
    }
}
