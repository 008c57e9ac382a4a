// The texts are built bottom up from the byte steps; a construct the tree
// does not model (a back-reference, a look-around) gives no text rather than
// a guess, since the texts are meant to take the engine down a chosen path.
#include "node_texts.h"

#include <vector>

#include "byte_automaton.h"  // readableByteOrder

namespace {

std::optional<std::string> readableByte(const ByteSet& bytes)
{
    for (unsigned char b : readableByteOrder()) {
        if (bytes.test(b)) return std::string(1, static_cast<char>(b));
    }
    return std::nullopt;
}

std::optional<std::string> shorter(std::optional<std::string> best, std::optional<std::string> other)
{
    if (!best || (other && other->size() < best->size())) return other;
    return best;
}

// A shortest text of a concatenation in which child `nonEmpty` (when set)
// takes at least one byte.
std::optional<std::string> concatText(const RegexNode& node, const RegexNode* nonEmpty)
{
    std::string text;
    for (const RegexNode& child : node.children) {
        const std::optional<std::string> part = &child == nonEmpty ? shortestRoundText(child) : shortestNodeText(child);
        if (!part) return std::nullopt;
        text += *part;
    }
    return text;
}

bool pathTo(const RegexNode& node, const RegexNode& target, std::vector<const RegexNode*>& path)
{
    path.push_back(&node);
    if (&node == &target) return true;
    for (const RegexNode& child : node.children) {
        if (pathTo(child, target, path)) return true;
    }
    path.pop_back();
    return false;
}

}  // namespace

std::optional<std::string> shortestNodeText(const RegexNode& node)
{
    switch (node.kind) {
    case RegexNode::Kind::Bytes:
        return readableByte(node.bytes);
    case RegexNode::Kind::Concat:
        return concatText(node, nullptr);
    case RegexNode::Kind::Alternate: {
        std::optional<std::string> best;
        for (const RegexNode& child : node.children) best = shorter(best, shortestNodeText(child));
        return best;
    }
    case RegexNode::Kind::Group:
        return shortestNodeText(node.children.front());
    case RegexNode::Kind::Repeat: {
        if (node.min == 0) return std::string();
        const std::optional<std::string> round = shortestNodeText(node.children.front());
        if (!round) return std::nullopt;
        return repeatedText(*round, node.min);
    }
    case RegexNode::Kind::Assert:
    case RegexNode::Kind::Accept:
        return std::string();
    case RegexNode::Kind::Fail:
    case RegexNode::Kind::Unsupported:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> shortestRoundText(const RegexNode& node)
{
    switch (node.kind) {
    case RegexNode::Kind::Bytes:
        return readableByte(node.bytes);
    case RegexNode::Kind::Concat: {
        std::optional<std::string> best;
        for (const RegexNode& child : node.children) best = shorter(best, concatText(node, &child));
        return best;
    }
    case RegexNode::Kind::Alternate: {
        std::optional<std::string> best;
        for (const RegexNode& child : node.children) best = shorter(best, shortestRoundText(child));
        return best;
    }
    case RegexNode::Kind::Group:
        return shortestRoundText(node.children.front());
    case RegexNode::Kind::Repeat: {
        if (node.max == 0) return std::nullopt;
        const std::optional<std::string> first = shortestRoundText(node.children.front());
        const std::optional<std::string> round = shortestNodeText(node.children.front());
        if (!first || !round) return std::nullopt;
        return *first + repeatedText(*round, node.min > 1 ? node.min - 1 : 0);
    }
    default:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> textLeadingTo(const RegexNode& root, const RegexNode& target)
{
    std::vector<const RegexNode*> path;
    if (!pathTo(root, target, path)) return std::nullopt;
    // Only a concatenation on the way has steps before the target; every
    // other node on the way is entered where the target stands.
    std::string text;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        if (path[i]->kind != RegexNode::Kind::Concat) continue;
        for (const RegexNode& child : path[i]->children) {
            if (&child == path[i + 1]) break;
            const std::optional<std::string> part = shortestNodeText(child);
            if (!part) return std::nullopt;
            text += *part;
        }
    }
    return text;
}

std::string repeatedText(const std::string& pump, std::size_t count)
{
    // Doubling: a long text takes a handful of copies, not one per pump.
    const std::size_t length = pump.size() * count;
    if (length == 0) return std::string();
    std::string text;
    text.reserve(length);
    text = pump;
    while (text.size() * 2 <= length) text += text;
    text.append(text, 0, length - text.size());
    return text;
}
