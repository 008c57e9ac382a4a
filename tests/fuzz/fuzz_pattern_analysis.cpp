// Fuzz target: the lint's pattern analysis on any pattern text. Input: a
// pattern, then PART_SEPARATOR and an entry. The analysis must not crash,
// must stay within its state budget, every example it yields must be
// confirmed by the engine (a shortest text it holds is found, a shortest
// text it does not hold is not), and when it claims to be exact it must
// agree with the engine on the entry.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz_support.h"
#include "pattern.h"
#include "pattern_automaton.h"

namespace {

// The engine's answer, or nothing when it gives up on the search.
enum class Found { Yes, No, GaveUp };

Found search(const Pattern& pattern, const std::string& text)
{
    try {
        return patternFound(pattern, text) ? Found::Yes : Found::No;
    } catch (const std::exception&) {
        return Found::GaveUp;
    }
}

void expectFound(const Pattern& pattern, const std::string& source, const std::string& text, bool want,
                 const char* what)
{
    const Found got = search(pattern, text);
    if (got != Found::GaveUp && (got == Found::Yes) != want) fuzzFailure(what, source + '\x01' + text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.find(PART_SEPARATOR);
    const std::string source = bytes.substr(0, cut);
    const std::string entry = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);
    // Long patterns only repeat what short ones show, many times slower.
    if (source.size() > 96) return 0;

    const PatternTree tree = parsePatternTree(source);
    const SearchAutomaton analysis = buildSearchAutomaton(tree);
    if (!tree.parsed) {
        if (analysis.analysed || analysis.widened) fuzzFailure("a pattern that does not compile was analysed", source);
        return 0;
    }
    if (analysis.texts.stateCount() > AUTOMATON_STATE_BUDGET) fuzzFailure("automaton past the state budget", source);
    if (analysis.overBudget && (analysis.analysed || analysis.widened)) {
        fuzzFailure("an automaton over the budget was used", source);
    }
    if (!analysis.analysed && !analysis.overBudget && !analysis.widened) fuzzFailure("declined without a wider automaton", source);
    if (!analysis.analysed && analysis.whyNot.empty()) fuzzFailure("declined without saying why", source);
    const auto compiled = compilePattern(source);

    // Whatever the widened automaton holds may be refuted; the exact one
    // must agree with the engine everywhere.
    if (analysis.widened) {
        if (const auto example = analysis.texts.shortestMember()) search(*compiled, *example);
        return 0;
    }
    if (!analysis.analysed) return 0;
    if (const auto example = analysis.texts.shortestMember()) {
        expectFound(*compiled, source, *example, true, "an example of the automaton is not found by the engine");
    }
    if (const auto outside = ByteAutomaton::complement(analysis.texts).shortestMember()) {
        expectFound(*compiled, source, *outside, false, "a text outside the automaton is found by the engine");
    }
    expectFound(*compiled, source, entry, analysis.texts.accepts(entry), "automaton and engine disagree on the entry");
    return 0;
}
