// Turns the ambiguous loops of a pattern into texts the engine gives up on:
// the prefix that reaches the loop, the pump as often as fits, and a byte no
// step takes after it, so that the search has to try every way round the
// loop before it fails. Long texts pump a risky repeat or loop tens of
// thousands of times and end as the pattern's search automaton finishes
// them. Only a text the engine really gives up on is kept.
#include "gives_up_text.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

#include "byte_automaton.h"  // readableByteOrder

namespace {

// A prefix that is the pump again reads as one more pump.
void foldPumpedPrefix(GivesUpText& found)
{
    const std::string& pump = found.pump;
    std::string& prefix = found.prefix;
    while (prefix.size() >= pump.size() && prefix.compare(prefix.size() - pump.size(), pump.size(), pump) == 0) {
        prefix.resize(prefix.size() - pump.size());
        ++found.count;
    }
}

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
    GivesUpText found{text(high), loop.prefix, loop.pump, high, suffix, 0};
    foldPumpedPrefix(found);
    return found;
}

// Rounds of the pump a long text takes, fewest first. The library's
// backtracking stack fills after some tens of thousands of rounds of a
// group, and steps that grow with the square of the text pass its budget
// from about ten thousand bytes on; the second count is for patterns that
// take few steps per round. A search that finishes such a text reads it
// once or twice, a millisecond at the most, so a risky pattern that never
// gives up stays cheap.
constexpr std::size_t LONG_TEXT_ROUNDS[] = {std::size_t{1} << 16, std::size_t{1} << 18};

// A way round a part of the pattern: the text that reaches it, and one round.
struct Walk {
    std::string prefix;
    std::string pump;
    std::size_t loop;  // as GivesUpText::loop
};

// The parts worth pumping long: the repeated group `risk` names, then the
// ambiguous loops. A repeat tried again from every byte is none: the search
// stops at the first place the pattern is found, so its cost falls on texts
// the pattern is not found in.
std::vector<Walk> walksFor(const AnalysedPattern& pattern, const LongTextRisk& risk)
{
    std::vector<Walk> walks;
    if (risk.kind == LongTextRisk::Kind::RepeatedGroup) {
        const std::optional<std::string> lead = textLeadingTo(pattern.tree().root, *risk.repeat);
        const std::optional<std::string> round = shortestRoundText(risk.repeat->children.front());
        if (lead && round) walks.push_back(Walk{*lead, *round, RISKY_REPEAT});
    }
    // Loops walked by the same text are tried once.
    const std::vector<AmbiguousLoop>& loops = pattern.ambiguousLoops();
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const auto same = [&](const Walk& w) { return w.prefix == loops[i].prefix && w.pump == loops[i].pump; };
        if (std::none_of(walks.begin(), walks.end(), same)) walks.push_back(Walk{loops[i].prefix, loops[i].pump, i});
    }
    return walks;
}

ByteAutomaton::State stateAfter(const ByteAutomaton& texts, ByteAutomaton::State from, const std::string& text)
{
    for (unsigned char b : text) from = texts.next(from, b);
    return from;
}

// The state after `count` pumps from `from`, without reading them all: the
// states after each pump repeat within as many pumps as there are states.
ByteAutomaton::State stateAfterPumps(const ByteAutomaton& texts, ByteAutomaton::State from, const std::string& pump,
                                     std::size_t count)
{
    std::vector<ByteAutomaton::State> after;  // after[i]: the state after i pumps
    std::unordered_map<ByteAutomaton::State, std::size_t> seen;
    ByteAutomaton::State state = from;
    for (std::size_t i = 0; i < count; ++i) {
        const auto [first, fresh] = seen.emplace(state, i);
        if (!fresh) return after[first->second + (count - i) % (i - first->second)];
        after.push_back(state);
        state = stateAfter(texts, state, pump);
    }
    return state;
}

// `walk` pumped `rounds` times, or as often as fits in `maxBytes`, and
// finished the shortest way to a text the search finds the pattern in; its
// text is left to build.
std::optional<GivesUpText> finishedWalk(const ByteAutomaton& texts, const Walk& walk, std::size_t rounds,
                                        std::size_t maxBytes)
{
    const ByteAutomaton::State reached = stateAfter(texts, texts.start(), walk.prefix);
    std::size_t fixed = walk.prefix.size();
    // The end may take bytes of its own: fewer pumps make room for it.
    for (int fit = 0; fit < 2 && fixed < maxBytes; ++fit) {
        const std::size_t count = std::min(rounds, (maxBytes - fixed) / walk.pump.size());
        const std::optional<std::string> end =
            texts.shortestMemberFrom(stateAfterPumps(texts, reached, walk.pump, count));
        if (!end) return std::nullopt;
        if (walk.prefix.size() + count * walk.pump.size() + end->size() <= maxBytes) {
            return GivesUpText{std::string(), walk.prefix, walk.pump, count, *end, walk.loop};
        }
        fixed = walk.prefix.size() + end->size();
    }
    return std::nullopt;
}

std::optional<GivesUpText> longGivesUpText(const AnalysedPattern& pattern, const LongTextRisk& risk,
                                           std::size_t maxBytes)
{
    const SearchAutomaton& search = pattern.searchAutomaton();
    if (!search.analysed) return std::nullopt;
    for (const Walk& walk : walksFor(pattern, risk)) {
        std::size_t tried = 0;
        for (std::size_t rounds : LONG_TEXT_ROUNDS) {
            std::optional<GivesUpText> found = finishedWalk(search.texts, walk, rounds, maxBytes);
            // Capped by `maxBytes`: no more rounds than the last text had.
            if (!found || found->count <= tried) break;
            tried = found->count;
            found->text = found->prefix + repeatedText(found->pump, found->count) + found->suffix;
            if (found->text.size() <= GIVES_UP_MAX_TEXT) continue;
            if (searchPattern(pattern.compiled(), found->text).gaveUp()) {
                foldPumpedPrefix(*found);
                return found;
            }
        }
    }
    return std::nullopt;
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

std::optional<GivesUpText> findLongGivesUpText(const AnalysedPattern& pattern, const LongTextRisk& risk,
                                               std::size_t maxBytes)
{
    if (!pattern.compiles() || (risk.kind != LongTextRisk::Kind::RepeatedGroup &&
                                risk.kind != LongTextRisk::Kind::AmbiguousRepeats)) {
        return std::nullopt;
    }
    // As for the short texts: advice, never worth taking the tool down.
    try {
        return longGivesUpText(pattern, risk, maxBytes);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}
