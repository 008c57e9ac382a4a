// Fuzz target: every analysis the lint runs on a pattern, all through one
// AnalysedPattern. Input: a pattern, then PART_SEPARATOR and an entry. No
// analysis may crash or pass its budget, and each must keep its promise: the
// tree's spans nest, the exact search automaton agrees with the engine,
// every example the mail reach shows is one the engine confirms, a text said
// to make the engine give up does, and a pattern said never to match an
// address does not match one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "analysed_pattern.h"
#include "encoding.h"
#include "fuzz_support.h"
#include "mail_reach.h"
#include "named_domains.h"
#include "never_matches.h"
#include "pattern_hints.h"
#include "gives_up_text.h"

namespace {

// Long patterns only repeat what short ones show, many times slower.
constexpr std::size_t MAX_PATTERN = 96;
// The search for a text the engine gives up on tries the engine a few dozen
// times on texts of up to GIVES_UP_MAX_TEXT bytes; the library bounds each
// search by the pattern's length, so short patterns keep one input to well
// under a second even under the sanitizers.
constexpr std::size_t MAX_GIVES_UP_PATTERN = 48;
// The lint's findings combine the search automaton with automata of their
// own, at a cost that grows with its size. Past a few thousand states (ten
// times what an office's pattern needs) they show nothing new and would
// double the time of the inputs that are slow already.
constexpr std::size_t MAX_FINDINGS_STATES = 2000;

void expectFound(const Pattern& pattern, const std::string& source, const std::string& text, bool want,
                 const char* what)
{
    const PatternSearch got = searchPattern(pattern, text);
    if (!got.gaveUp() && got.found() != want) fuzzFailure(what, source + '\x01' + text);
}

bool holds(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The search automaton: within its budget, and exact where it says so.
void checkSearchAutomaton(const AnalysedPattern& pattern, const std::string& entry)
{
    const std::string& source = pattern.source();
    const SearchAutomaton& analysis = pattern.searchAutomaton();
    if (analysis.texts.stateCount() > AUTOMATON_STATE_BUDGET) fuzzFailure("automaton past the state budget", source);
    if (analysis.overBudget && (analysis.analysed || analysis.widened)) {
        fuzzFailure("an automaton over the budget was used", source);
    }
    if (!analysis.analysed && !analysis.overBudget && !analysis.widened) fuzzFailure("declined without a wider automaton", source);
    if (!analysis.analysed && analysis.whyNot.empty()) fuzzFailure("declined without saying why", source);
    const Pattern& compiled = pattern.compiled();
    // Whatever the widened automaton holds may be refuted; the exact one
    // must agree with the engine everywhere.
    if (analysis.widened) {
        if (const auto example = analysis.texts.shortestMember()) searchPattern(compiled, *example);
        return;
    }
    if (!analysis.analysed) return;
    if (const auto example = analysis.texts.shortestMember()) {
        expectFound(compiled, source, *example, true, "an example of the automaton is not found by the engine");
    }
    if (const auto outside = ByteAutomaton::complement(analysis.texts).shortestMember()) {
        expectFound(compiled, source, *outside, false, "a text outside the automaton is found by the engine");
    }
    expectFound(compiled, source, entry, analysis.texts.accepts(entry), "automaton and engine disagree on the entry");
}

// True when `node` is `root` or below it.
bool within(const RegexNode& root, const RegexNode* node)
{
    if (&root == node) return true;
    for (const RegexNode& child : root.children) {
        if (within(child, node)) return true;
    }
    return false;
}

// True when every node's span lies in the pattern and in its parent's.
bool spansNest(const RegexNode& node, std::size_t first, std::size_t last)
{
    if (node.offset > node.end || node.offset < first || node.end > last) return false;
    for (const RegexNode& child : node.children) {
        if (!spansNest(child, node.offset, node.end)) return false;
    }
    return true;
}

// The ambiguous loops, and the text the engine gives up on built from them.
void checkGivesUp(const AnalysedPattern& pattern)
{
    const std::string& source = pattern.source();
    for (const AmbiguousLoop& loop : pattern.ambiguousLoops()) {
        if (loop.pump.empty()) fuzzFailure("an ambiguous loop with an empty pump", source);
        for (const RegexNode* node : {loop.outerRepeat, loop.innerRepeat, loop.alternation}) {
            if (node && !within(pattern.tree().root, node)) fuzzFailure("a loop names a node outside the tree", source);
        }
    }
    if (pattern.ambiguousLoops().size() > AMBIGUOUS_LOOPS_KEPT) fuzzFailure("more loops than are kept", source);
    if (source.size() > MAX_GIVES_UP_PATTERN) return;
    const auto found = findGivesUpText(pattern);
    if (!found) return;
    if (found->text.size() > GIVES_UP_MAX_TEXT) fuzzFailure("a gives-up text longer than an entry", source);
    if (found->text != found->prefix + repeatedText(found->pump, found->count) + found->suffix) {
        fuzzFailure("a gives-up text that is not its parts", source + '\x01' + found->text);
    }
    if (!searchPattern(pattern.compiled(), found->text).gaveUp()) {
        fuzzFailure("the engine does not give up on the text said to make it", source + '\x01' + found->text);
    }
}

// What the pattern names, as the mail reach reads it.
void checkNamedPlaces(const AnalysedPattern& pattern)
{
    const SearchAutomaton& search = pattern.searchAutomaton();
    if (!search.analysed && !search.widened) return;
    const NamedPlaces places = namedPlaces(search.texts, pattern.tree().root, true);
    for (const std::string& domain : places.domains) {
        if (domain.empty() || domain.front() == '.' || domain.back() == '.') {
            fuzzFailure("a named domain that is no name", pattern.source());
        }
        // The second byte of a double-byte character is kept as it is, even
        // where it reads as an ASCII letter.
        for (std::size_t i = 0; i < domain.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(domain[i]);
            if (isCp932LeadByte(c) && i + 1 < domain.size()) {
                ++i;
            } else if (c >= 'A' && c <= 'Z') {
                fuzzFailure("a named domain not in lower case", pattern.source());
            }
        }
    }
    for (const std::string& mailbox : places.mailboxes) {
        if (!holds(mailbox, "@")) fuzzFailure("a named mailbox without an at sign", pattern.source());
    }
}

// The lint's findings on the pattern as a rule, and as a section name when
// the entry reads like a sender text ("Name <mailbox>"): the automaton of the
// sender texts that go elsewhere is the dearest part of all, and running it
// on every input would leave the fuzzer a few inputs a second.
void checkFindings(const AnalysedPattern& pattern, const std::string& entry)
{
    const std::string& source = pattern.source();
    for (bool address : {true, false}) {
        if (!address && !holds(entry, "<")) continue;
        for (const ReachFinding& f : mailReach(pattern, address)) {
            // The analysis shows only examples the engine confirmed; a
            // refuted one is a fault of the automaton.
            if (f.kind == ReachFinding::Kind::AnalysisFault) {
                fuzzFailure("the engine refutes an example of the mail reach", source + '\x01' + f.example);
            }
        }
        for (const PatternHint& hint : patternHints(pattern, address)) {
            if (hint.form == PatternHint::Form::Dot && !holds(source, ".")) {
                fuzzFailure("a dot hint without a dot", source);
            }
        }
    }
    // A rule said never to match an address must not match this entry when
    // it is one.
    if (!neverMatches(pattern)) return;
    const bool anAddress = holds(entry, "@") && !holds(entry, "\r") && !holds(entry, "\n") &&
                           !holds(entry, "\x81\x97") && !holds(entry, "\x81\x90");
    if (anAddress && searchPattern(pattern.compiled(), entry).found()) {
        fuzzFailure("a rule said never to match an address matches one", source + '\x01' + entry);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.find(PART_SEPARATOR);
    const std::string source = bytes.substr(0, cut);
    const std::string entry = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);
    if (source.size() > MAX_PATTERN) return 0;

    const AnalysedPattern pattern(source);
    if (!pattern.compiles()) {
        const SearchAutomaton& analysis = pattern.searchAutomaton();
        if (pattern.tree().parsed || analysis.analysed || analysis.widened) {
            fuzzFailure("a pattern that does not compile was analysed", source);
        }
        return 0;
    }
    if (!spansNest(pattern.tree().root, 0, source.size())) fuzzFailure("a node's span leaves its parent's", source);
    checkSearchAutomaton(pattern, entry);
    checkGivesUp(pattern);
    checkNamedPlaces(pattern);
    if (pattern.searchAutomaton().texts.stateCount() <= MAX_FINDINGS_STATES) checkFindings(pattern, entry);
    return 0;
}
