// Finds the classes a pattern uses as members (\w, \p{alpha}, [:alpha:] in a
// set that is not negated) and asks the pattern engine itself which bytes
// each one matches, so that the hint follows the build's own classification
// (the Windows locale's, which the native build copies).
#include "class_hints.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <exception>
#include <memory>

#include "pattern.h"
#include "pattern_syntax.h"

namespace {

using Escape = boost::regex_constants::escape_syntax_type;

const PatternTraits& traits()
{
    static const PatternTraits instance;
    return instance;
}

Escape escapeOf(char c) { return traits().escape_syntax_type(c); }

// True when "\c" stands for a class (\w \s \d ...), as the engine reads it.
bool isClassEscape(char c)
{
    return escapeOf(c) == boost::regex_constants::escape_type_class && traits().lookup_classname(&c, &c + 1) != 0;
}

struct ClassUse {
    std::string written;  // as it stands in the pattern
    std::string probe;    // a pattern of that class alone
};

// The classes of the bracket expression that opens at `open`; returns the
// index after it. A negated set makes its classes non-members.
std::size_t scanSet(const std::string& p, std::size_t open, std::vector<ClassUse>& uses)
{
    const bool negated = p.compare(open, 2, "[^") == 0;
    return walkBracket(p, open, [&](std::size_t first, std::size_t last) {
        const std::string item = p.substr(first, last - first);
        if (negated) return;
        if (item[0] == '\\' && isClassEscape(item[1])) uses.push_back({item, item});
        if (item.compare(0, 2, "[:") == 0 && item[2] != '^') uses.push_back({item, "[" + item + "]"});
    });
}

std::vector<ClassUse> memberClasses(const std::string& p)
{
    std::vector<ClassUse> uses;
    std::size_t i = 0;
    while (i < p.size()) {
        if (p.compare(i, 3, "(?#") == 0) {
            const std::size_t close = p.find(')', i);
            i = close == std::string::npos ? p.size() : close + 1;
        } else if (p[i] == '[') {
            i = scanSet(p, i, uses);
        } else if (p[i] != '\\' || i + 1 >= p.size()) {
            ++i;
        } else if (escapeOf(p[i + 1]) == boost::regex_constants::escape_type_Q) {
            const std::size_t end = p.find("\\E", i + 2);  // \Q...\E is literal text
            i = end == std::string::npos ? p.size() : end + 2;
        } else if (escapeOf(p[i + 1]) == boost::regex_constants::escape_type_property) {
            // \pL or \p{name}; \P{...} is the negation and no member.
            std::size_t end = i + 3;
            if (i + 2 < p.size() && p[i + 2] == '{') {
                const std::size_t close = p.find('}', i + 2);
                end = close == std::string::npos ? p.size() : close + 1;
            }
            uses.push_back({p.substr(i, end - i), p.substr(i, end - i)});
            i = end;
        } else {
            if (isClassEscape(p[i + 1])) uses.push_back({p.substr(i, 2), p.substr(i, 2)});
            i += 2;
        }
    }
    return uses;
}

// The bytes that `probe` matches on their own; none when it does not compile.
std::bitset<256> members(const std::string& probe)
{
    std::bitset<256> bytes;
    try {
        const std::unique_ptr<const Pattern> pattern = compilePattern(probe);
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            if (patternFound(*pattern, &c, &c + 1)) bytes.set(static_cast<std::size_t>(b));
        }
    } catch (const std::exception&) {
        bytes.reset();
    }
    return bytes;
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
std::string asciiSet(const std::bitset<256>& bytes)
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

bool reachesBeyondAscii(const std::bitset<256>& bytes) { return (bytes >> 0x80).any(); }

}  // namespace

std::vector<ClassHint> classHints(const std::string& pattern)
{
    // Case-insensitive matching widens some classes ([[:lower:]] takes all
    // letters); where the pattern turns it on anywhere, its classes are
    // judged that way.
    const std::string caseMode = pattern.find("(?i") != std::string::npos ? "(?i)" : "";
    std::vector<ClassHint> hints;
    std::vector<std::string> seen;
    for (const ClassUse& use : memberClasses(pattern)) {
        if (std::find(seen.begin(), seen.end(), use.written) != seen.end()) continue;
        seen.push_back(use.written);
        const std::bitset<256> bytes = members(caseMode + use.probe);
        if (!reachesBeyondAscii(bytes)) continue;
        hints.push_back(ClassHint{use.written, asciiSet(bytes)});
    }
    return hints;
}
