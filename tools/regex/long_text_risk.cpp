// The shapes that make a search's cost outgrow the library's budget on long
// texts, read from the tree:
// - a repeat of anything but one byte step keeps a record per round on the
//   library's backtracking stack, which holds tens of thousands of rounds
//   (a greedy repeat of an atomic group keeps none);
// - two paths through a loop (the ambiguous loops of ambiguity.h) make the
//   steps grow with a power of the text's length;
// - a search that is not tied to the start of the text tries again from
//   every byte, so a repeat that scans to the end costs the square of the
//   length, unless it is the pattern's first step, where the library goes
//   on from where the repeat stopped.
// Bounded repeats count as rounds written out, so (x){1,3} is no risk.
#include "long_text_risk.h"

#include <optional>

namespace {

// Rounds a group may take before its backtracking records could fill the
// library's stack: far below the tens of thousands that do, far above what
// a bounded repeat in an address pattern needs.
constexpr unsigned long long SAFE_GROUP_ROUNDS = 1000;

bool oneByteStep(const RegexNode& node) { return node.kind == RegexNode::Kind::Bytes; }

bool unbounded(const RegexNode& node) { return node.kind == RegexNode::Kind::Repeat && node.max == REPEAT_NO_LIMIT; }

// A greedy repeat of an atomic group, (?>...)*: the library keeps no record
// of a round once the group has matched (a possessive repeat keeps one).
bool atomicRounds(const RegexNode& repeat)
{
    const RegexNode& body = repeat.children.front();
    return repeat.mode == RegexNode::RepeatMode::Greedy && body.kind == RegexNode::Kind::Group && body.atomic;
}

// A repeat of more than one byte step with more rounds (its own times those
// of the repeats around it) than the stack safely holds.
const RegexNode* repeatedGroup(const RegexNode& node, unsigned long long rounds)
{
    if (node.kind == RegexNode::Kind::Repeat) {
        const unsigned long long mine = node.max == REPEAT_NO_LIMIT ? SAFE_GROUP_ROUNDS + 1 : node.max;
        rounds = rounds > SAFE_GROUP_ROUNDS ? rounds : rounds * mine;
        if (!oneByteStep(node.children.front()) && !atomicRounds(node) && rounds > SAFE_GROUP_ROUNDS) return &node;
    }
    for (const RegexNode& child : node.children) {
        if (const RegexNode* found = repeatedGroup(child, rounds)) return found;
    }
    return nullptr;
}

std::size_t unboundedRepeats(const RegexNode& node)
{
    std::size_t count = unbounded(node) ? 1 : 0;
    for (const RegexNode& child : node.children) count += unboundedRepeats(child);
    return count;
}

// Byte steps with bounded repeats written out, as the ambiguity analysis
// counts its positions.
unsigned long long steps(const RegexNode& node)
{
    if (node.kind == RegexNode::Kind::Bytes) return 1;
    unsigned long long sum = 0;
    for (const RegexNode& child : node.children) sum += steps(child);
    if (node.kind == RegexNode::Kind::Repeat) {
        const unsigned long long times = node.max == REPEAT_NO_LIMIT ? (node.min > 0 ? node.min : 1) : node.max;
        sum *= times;
    }
    return sum > (1ull << 40) ? (1ull << 40) : sum;
}

bool anchoredAtStart(const RegexNode& node)
{
    switch (node.kind) {
    case RegexNode::Kind::Assert:
        return node.assertion == RegexNode::Assertion::TextStart;
    case RegexNode::Kind::Concat:
        return !node.children.empty() && anchoredAtStart(node.children.front());
    case RegexNode::Kind::Group:
        return anchoredAtStart(node.children.front());
    case RegexNode::Kind::Repeat:
        return node.min > 0 && anchoredAtStart(node.children.front());
    case RegexNode::Kind::Alternate:
        for (const RegexNode& child : node.children) {
            if (!anchoredAtStart(child)) return false;
        }
        return !node.children.empty();
    default:
        return false;
    }
}

// The pattern's first step when it is a greedy unbounded repeat of one byte
// step, written first in plain sequence.
const RegexNode* leadingRepeat(const RegexNode& node)
{
    const RegexNode* at = &node;
    while (at->kind == RegexNode::Kind::Concat && !at->children.empty()) at = &at->children.front();
    if (unbounded(*at) && at->mode == RegexNode::RepeatMode::Greedy && oneByteStep(at->children.front())) return at;
    return nullptr;
}

const RegexNode* unboundedOtherThan(const RegexNode& node, const RegexNode* leading)
{
    if (unbounded(node) && &node != leading) return &node;
    for (const RegexNode& child : node.children) {
        if (const RegexNode* found = unboundedOtherThan(child, leading)) return found;
    }
    return nullptr;
}

}  // namespace

LongTextRisk longTextRisk(const AnalysedPattern& pattern)
{
    using Kind = LongTextRisk::Kind;
    const PatternTree& tree = pattern.tree();
    if (!tree.parsed) return {};
    const RegexNode& root = tree.root;
    const auto written = [&](const RegexNode& node) { return writtenText(pattern.source(), node); };
    if (const RegexNode* group = repeatedGroup(root, 1)) return {Kind::RepeatedGroup, written(*group), group};
    const std::size_t repeats = unboundedRepeats(root);
    if (repeats == 0) return {};
    if (!pattern.ambiguousLoops().empty()) {
        const AmbiguousLoop& loop = pattern.ambiguousLoops().front();
        return {Kind::AmbiguousRepeats, loop.outerRepeat ? written(*loop.outerRepeat) : std::string(), nullptr};
    }
    // Past its budget the ambiguity analysis finds no loop at all.
    if (repeats > 1 && steps(root) > AMBIGUITY_POSITION_BUDGET) return {Kind::TooLarge, std::string(), nullptr};
    if (anchoredAtStart(root)) return {};
    if (const RegexNode* repeat = unboundedOtherThan(root, leadingRepeat(root))) {
        return {Kind::RestartedRepeat, written(*repeat), repeat};
    }
    return {};
}
