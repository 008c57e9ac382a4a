// A pattern whose search automaton holds no entry can never match. The cause
// is looked for by repairing the pattern: cut after its end anchor, or put
// the ASCII character in place of a full-width one; a repair that makes it
// match names the cause. Only such a pattern costs more than its own
// automaton: each repair is a pattern of its own, compiled and analysed.
#include "never_matches.h"

#include "byte_automaton.h"

namespace {

// What an entry can be: the plug-in cuts a field into entries at CR and LF.
const ByteAutomaton& possibleLines()
{
    static const ByteAutomaton lines = [] {
        ByteSet bytes;
        bytes.set();
        bytes.reset('\r');
        bytes.reset('\n');
        return ByteAutomaton::star(ByteAutomaton::oneByte(bytes));
    }();
    return lines;
}

// The entries an address rule is written for: they hold an ASCII '@', and
// neither a full-width '@' nor a full-width '$', which no address has.
const ByteAutomaton& possibleEntries()
{
    using A = ByteAutomaton;
    static const A entries = [] {
        const A withAt = A::concat(A::concat(possibleLines(), A::literal("@")), possibleLines());
        const A fullWidth = A::unite(A::literal("\x81\x97"), A::literal("\x81\x90"));
        return A::minus(withAt, A::concat(A::concat(A::anyText(), fullWidth), A::anyText()));
    }();
    return entries;
}

// A pattern that writes an '@' (or a full-width one) is written for
// addresses; one that does not may be meant for entries without one.
bool writtenForAddresses(const std::string& pattern)
{
    return pattern.find('@') != std::string::npos || pattern.find("\x81\x97") != std::string::npos;
}

// True or false when the analysis can tell, nothing when it cannot.
std::optional<bool> matchesSomeEntry(const AnalysedPattern& pattern)
{
    const SearchAutomaton& search = pattern.searchAutomaton();
    if (!search.analysed) return std::nullopt;
    return ByteAutomaton::intersects(search.texts,
                                     writtenForAddresses(pattern.source()) ? possibleEntries() : possibleLines());
}

bool repairMatches(const std::string& repaired)
{
    const std::optional<bool> matches = matchesSomeEntry(AnalysedPattern(repaired));
    return matches && *matches;
}

// Where each character of `text` starts, Shift_JIS pairs taken whole.
std::vector<std::size_t> characterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        starts.push_back(i);
        if (isCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
            isCp932TrailByte(static_cast<unsigned char>(text[i + 1]))) {
            ++i;
        }
    }
    return starts;
}

struct FullWidth {
    const char* bytes;  // the Shift_JIS pair
    const char* ascii;  // what was meant
    NeverMatch::Cause cause;
};

const FullWidth FULL_WIDTH[] = {
    {"\x81\x97", "@", NeverMatch::Cause::FullWidthAt},
    {"\x81\x90", "$", NeverMatch::Cause::FullWidthDollar},
    {"\x81\x40", " ", NeverMatch::Cause::FullWidthSpace},
};

// `pattern` with every full-width `from` replaced by `to`.
std::string replaced(const std::string& pattern, const std::string& from, const std::string& to, bool& found)
{
    std::string out;
    found = false;
    const std::vector<std::size_t> starts = characterStarts(pattern);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t at = starts[k];
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : pattern.size();
        if (pattern.compare(at, end - at, from) == 0) {
            out += to;
            found = true;
        } else {
            out.append(pattern, at, end - at);
        }
    }
    return out;
}

// The full-width slip whose repair makes the pattern match, if one does.
std::optional<NeverMatch::Cause> fullWidthCause(const std::string& pattern)
{
    for (const FullWidth& slip : FULL_WIDTH) {
        bool found = false;
        const std::string fixed = replaced(pattern, slip.bytes, slip.ascii, found);
        if (!found) continue;
        const bool space = slip.ascii[0] == ' ';
        const std::string dropped = space ? replaced(pattern, slip.bytes, "", found) : std::string();
        if (repairMatches(fixed) || (space && repairMatches(dropped))) return slip.cause;
    }
    return std::nullopt;
}

// Several patterns written on one rule line with ";" between them, as a
// list is written in the test file and in mail clients: each part matches
// on its own, while the whole, a ";" and an anchor in the middle, never does.
bool joinedCause(const AnalysedPattern& analysed, NeverMatch& finding)
{
    const std::string& pattern = analysed.source();
    const PatternTree& tree = analysed.tree();
    if (!tree.parsed || tree.root.kind != RegexNode::Kind::Concat) return false;
    std::vector<std::string> parts;
    std::size_t start = 0;
    const auto addPart = [&](std::size_t end) {
        const std::string part = pattern.substr(start, end - start);
        const std::size_t first = part.find_first_not_of(" \t");
        if (first == std::string::npos) return false;
        parts.push_back(part.substr(first, part.find_last_not_of(" \t") - first + 1));
        return repairMatches(parts.back());
    };
    for (const RegexNode& item : tree.root.children) {
        // A ";" written as it is, not escaped.
        if (item.kind != RegexNode::Kind::Bytes || !item.literal || pattern[item.offset] != ';') continue;
        if (!addPart(item.offset)) return false;
        start = item.offset + 1;
    }
    if (parts.empty() || !addPart(pattern.size())) return false;
    finding.cause = NeverMatch::Cause::Joined;
    finding.joined = parts;
    return true;
}

// The text after a top-level end anchor ($, \z), when the pattern cut there
// matches: it can never be matched, since the entry has ended.
bool afterEndCause(const AnalysedPattern& analysed, NeverMatch& finding)
{
    const std::string& pattern = analysed.source();
    const PatternTree& tree = analysed.tree();
    if (!tree.parsed || tree.root.kind != RegexNode::Kind::Concat) return false;
    const std::vector<RegexNode>& items = tree.root.children;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        const RegexNode& item = items[i];
        if (item.kind != RegexNode::Kind::Assert || item.assertion != RegexNode::Assertion::TextEnd) continue;
        const std::size_t cut = items[i + 1].offset;
        if (cut <= item.offset || !repairMatches(pattern.substr(0, cut))) continue;
        finding.cause = NeverMatch::Cause::AfterEnd;
        finding.rest = pattern.substr(cut);
        finding.anchor = pattern.substr(item.offset, cut - item.offset);
        const std::size_t first = finding.rest.find_first_not_of(" \t");
        finding.comment = first != std::string::npos && finding.rest[first] == '#';
        return true;
    }
    return false;
}

}  // namespace

std::optional<NeverMatch> neverMatches(const AnalysedPattern& pattern)
{
    const std::optional<bool> matches = matchesSomeEntry(pattern);
    if (!matches || *matches) return std::nullopt;
    NeverMatch finding;
    finding.subject = PatternSubject{pattern.source(), true};
    if (const std::optional<NeverMatch::Cause> cause = fullWidthCause(pattern.source())) {
        finding.cause = *cause;
    } else if (!joinedCause(pattern, finding)) {
        afterEndCause(pattern, finding);
    }
    return finding;
}
