// Building example texts: literals as written, one member of each set (asked
// of the engine, so that classes and ranges mean what the engine says), and
// repeats and alternatives chosen by the wanted size.
#include "pattern_example.h"

#include <algorithm>

#include "pattern.h"

namespace {

// The bytes a set is asked about, in order of preference: what reads like
// part of an address first, then every other byte.
const std::string& memberCandidates()
{
    static const std::string candidates = [] {
        std::string text = "xabcdefghijklmnopqrstuvwyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-_.+";
        for (int byte = 0x20; byte < 0x7F; ++byte) text += static_cast<char>(byte);
        for (int byte = 0x80; byte <= 0xFF; ++byte) text += static_cast<char>(byte);
        for (int byte = 0x01; byte < 0x20; ++byte) text += static_cast<char>(byte);
        return text;
    }();
    return candidates;
}

bool setMember(const std::string& set, char& member)
{
    try {
        const auto pattern = compilePattern("^(?:" + set + ")$");
        for (const char candidate : memberCandidates()) {
            if (patternFound(*pattern, &candidate, &candidate + 1)) {
                member = candidate;
                return true;
            }
        }
    } catch (const std::exception&) {
    }
    return false;
}

bool holdsAnchor(const PatternSequence& nodes)
{
    for (const PatternNode& n : nodes) {
        if (n.kind == PatternNode::Kind::StartAnchor || n.kind == PatternNode::Kind::EndAnchor) return true;
        for (const PatternSequence& alternative : n.alternatives) {
            if (holdsAnchor(alternative)) return true;
        }
    }
    return false;
}

// The text of one occurrence of `n`, before its repeat.
bool buildOnce(const PatternNode& n, ExampleSize size, std::string& out)
{
    using Kind = PatternNode::Kind;
    switch (n.kind) {
    case Kind::Literal:
        out = std::string(1, n.byte);
        return true;
    case Kind::Set: {
        // A dot in a short text stands for itself, so that the text reads
        // as the address its writer meant ("example.com", not "examplexcom").
        if (n.set == "." && size != ExampleSize::Long) {
            out = ".";
            return true;
        }
        char member = 0;
        if (!setMember(n.set, member)) return false;
        out = std::string(1, member);
        return true;
    }
    case Kind::Group: {
        bool built = false;
        bool free = false;  // `out` holds no anchor
        for (const PatternSequence& alternative : n.alternatives) {
            std::string text;
            if (!buildExample(alternative, size, text)) continue;
            const bool textFree = !holdsAnchor(alternative);
            const bool better = size == ExampleSize::Long ? text.size() > out.size()
                                                          : size == ExampleSize::Unanchored && textFree && !free;
            if (!built || better) {
                out = text;
                free = textFree;
            }
            built = true;
            if (size == ExampleSize::Short || (size == ExampleSize::Unanchored && free)) break;
        }
        return built;
    }
    case Kind::StartAnchor:
    case Kind::EndAnchor:
    case Kind::ZeroWidth:
        out.clear();
        return true;
    case Kind::Unknown:
        break;
    }
    return false;
}

}  // namespace

bool buildExample(const PatternSequence& nodes, ExampleSize size, std::string& out)
{
    for (const PatternNode& n : nodes) {
        std::string once;
        if (!buildOnce(n, size, once)) return false;
        std::size_t count = n.min;
        if (size == ExampleSize::Long) {
            // As many as reach LONG_EXAMPLE_BYTES, within the repeat's bounds.
            const std::size_t wanted = LONG_EXAMPLE_BYTES / (once.empty() ? 1 : once.size()) + 1;
            count = std::max<std::size_t>(n.min, std::min<std::size_t>(n.max, wanted));
        }
        if (!once.empty() && count > (MAX_EXAMPLE_BYTES - out.size()) / once.size()) return false;
        for (std::size_t k = 0; k < count && !once.empty(); ++k) out += once;
    }
    return true;
}
