// Reads the classes a pattern uses as members (\w, \p{alpha}, [:alpha:] in a
// set that is not negated) from its tree, where each carries the bytes it
// matches under the flags in force there, as the build's own traits classify
// them (the Windows locale's, which the native build copies).
#include "class_hints.h"

#include <algorithm>
#include <cstdio>

#include "regex_node.h"

namespace {

// Every class written as a member, in pattern order.
void collectMembers(const RegexNode& node, std::vector<const ClassMember*>& out)
{
    for (const ClassMember& member : node.classes) out.push_back(&member);
    for (const RegexNode& child : node.children) collectMembers(child, out);
}

std::string setMember(int byte)
{
    static const std::string escaped = "\\]^-[";
    if (escaped.find(static_cast<char>(byte)) != std::string::npos) return std::string("\\") + static_cast<char>(byte);
    if (byte <= 0x20 || byte == 0x7F) {
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(byte));
        return code;
    }
    return std::string(1, static_cast<char>(byte));
}

// The ASCII members as a bracket expression, runs of three or more as ranges.
std::string asciiSet(const ByteSet& bytes)
{
    std::string set;
    for (int first = 0; first < 0x80; ++first) {
        if (!bytes[static_cast<std::size_t>(first)]) continue;
        int last = first;
        while (last + 1 < 0x80 && bytes[static_cast<std::size_t>(last + 1)]) ++last;
        set += setMember(first);
        if (last - first >= 2) set += "-";
        if (last > first) set += setMember(last);
        first = last;
    }
    return set.empty() ? "" : "[" + set + "]";
}

bool reachesBeyondAscii(const ByteSet& bytes) { return (bytes >> 0x80).any(); }

}  // namespace

std::vector<ClassHint> classHints(const AnalysedPattern& pattern)
{
    std::vector<const ClassMember*> members;
    collectMembers(pattern.tree().root, members);
    std::vector<ClassHint> hints;
    std::vector<std::string> seen;
    for (const ClassMember* member : members) {
        if (!reachesBeyondAscii(member->bytes)) continue;
        std::string written = pattern.source().substr(member->offset, member->length);
        if (std::find(seen.begin(), seen.end(), written) != seen.end()) continue;
        seen.push_back(written);
        hints.push_back(ClassHint{std::move(written), asciiSet(member->bytes)});
    }
    return hints;
}
