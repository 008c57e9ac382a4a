// Turns the ambiguous loops of a pattern into texts the engine gives up on:
// the prefix that reaches the loop, the pump as often as fits, and a byte no
// step takes after it, so that the search has to try every way round the
// loop before it fails. Only a text the engine really gives up on is kept.
#include "gives_up_text.h"

#include <algorithm>
#include <new>
#include <vector>

#include "byte_automaton.h"  // readableByteOrder

namespace {

// Suffixes tried per loop (the loops tried are the AMBIGUOUS_LOOPS_KEPT the
// analysed pattern keeps): enough for the loops an office writes, few enough
// that a long configuration lints fast.
constexpr std::size_t STOPPERS_TRIED = 2;

// The texts to put after the pumps of `loop`: its stoppers first.
std::vector<std::string> suffixesFor(const AmbiguousLoop& loop)
{
    std::vector<std::string> suffixes;
    for (std::size_t i = 0; i < loop.stoppers.size() && i < STOPPERS_TRIED; ++i) {
        suffixes.push_back(std::string(1, loop.stoppers[i]));
    }
    // Where the automaton reads a construct as any text (a back-reference),
    // every byte is taken; a byte the pump does not hold may still stop
    // the engine.
    for (unsigned char b : readableByteOrder()) {
        if (loop.pump.find(static_cast<char>(b)) != std::string::npos) continue;
        const std::string other(1, static_cast<char>(b));
        if (std::find(suffixes.begin(), suffixes.end(), other) == suffixes.end()) suffixes.push_back(other);
        break;
    }
    suffixes.push_back("");
    return suffixes;
}

// The text of `loop` with `suffix` that the engine gives up on with the
// fewest pumps, or nothing when it finishes even the longest.
std::optional<GivesUpText> givesUpWith(const Pattern& compiled, const AmbiguousLoop& loop, const std::string& suffix)
{
    const std::size_t fixed = loop.prefix.size() + suffix.size();
    if (fixed >= GIVES_UP_MAX_TEXT) return std::nullopt;
    const std::size_t most = (GIVES_UP_MAX_TEXT - fixed) / loop.pump.size();
    if (most == 0) return std::nullopt;
    auto text = [&](std::size_t count) { return loop.prefix + repeatedText(loop.pump, count) + suffix; };
    auto givesUp = [&](std::size_t count) { return searchPattern(compiled, text(count)).gaveUp(); };
    // A text the pattern is found in counts too: the engine can give up
    // before it gets to the match.
    if (!givesUp(most)) return std::nullopt;
    // The shortest count that still gives up reads best: double up to it,
    // then halve the gap.
    std::size_t low = 0;
    std::size_t high = most;
    for (std::size_t count = 1; count < most; count *= 2) {
        if (givesUp(count)) {
            high = count;
            break;
        }
        low = count;
    }
    while (high - low > 1) {
        const std::size_t mid = low + (high - low) / 2;
        if (givesUp(mid)) high = mid;
        else low = mid;
    }
    // A prefix that is the pump again reads as one more pump.
    std::string prefix = loop.prefix;
    std::size_t count = high;
    while (prefix.size() >= loop.pump.size() &&
           prefix.compare(prefix.size() - loop.pump.size(), loop.pump.size(), loop.pump) == 0) {
        prefix.resize(prefix.size() - loop.pump.size());
        ++count;
    }
    return GivesUpText{text(high), prefix, loop.pump, count, suffix, 0};
}

}  // namespace

std::optional<GivesUpText> findGivesUpText(const AnalysedPattern& pattern)
{
    if (!pattern.compiles()) return std::nullopt;
    // The text is advice: an analysis that runs out of memory gives none
    // rather than taking the tool down.
    const std::vector<AmbiguousLoop>* loops = nullptr;
    try {
        loops = &pattern.ambiguousLoops();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < loops->size(); ++i) {
        for (const std::string& suffix : suffixesFor((*loops)[i])) {
            if (std::optional<GivesUpText> found = givesUpWith(pattern.compiled(), (*loops)[i], suffix)) {
                found->loop = i;
                return found;
            }
        }
    }
    return std::nullopt;
}

std::string repeatedText(const std::string& pump, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += pump;
    return text;
}
