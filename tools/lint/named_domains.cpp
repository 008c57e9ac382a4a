// The tree is expanded into token sequences, each one way through the pattern
// with its literal bytes kept and every other piece (a class, an open repeat,
// a back-reference) folded into one "wild" token. Past a fixed number of
// sequences a subtree is folded into a wild token too, so that a pattern of
// many alternatives costs little; that can only name less, never more.
#include "named_domains.h"

#include "encoding.h"
#include "public_suffix.h"

namespace {

// A token: a literal byte, or one of the markers below.
using Token = int;
constexpr Token WILD = -1;
constexpr Token END = -2;     // $, \z, \Z, (*ACCEPT): nothing after it is part of a matched address
constexpr Token NOTHING = -3;  // a lookaround: it matches no byte
constexpr Token BOUNDARY = -4;  // a class of boundary bytes only ([<\s"]): it ends an address like one

using Sequence = std::vector<Token>;
using Sequences = std::vector<Sequence>;

constexpr std::size_t MAX_SEQUENCES = 256;
constexpr unsigned MAX_EXPANDED_REPEAT = 3;

char lowerAscii(unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// A byte set of one byte, or of one ASCII letter in both cases, is a literal:
// the byte as written (text() lowers letters where they are letters), or the
// letter in lower case.
bool literalByte(const RegexNode& node, unsigned char& byte)
{
    if (node.literal) {
        byte = static_cast<unsigned char>(node.written);
        return true;
    }
    for (unsigned b = 0; b < 256; ++b) {
        if (!node.bytes[b]) continue;
        const unsigned char c = static_cast<unsigned char>(b);
        const unsigned char lower = static_cast<unsigned char>(lowerAscii(c));
        const bool letterBothCases = c >= 'A' && c <= 'Z' && node.bytes.count() == 2 && node.bytes[lower];
        if (node.bytes.count() != 1 && !letterBothCases) return false;
        byte = letterBothCases ? lower : c;
        return true;
    }
    return false;
}

Sequences one(Sequence s) { return Sequences{std::move(s)}; }

Sequences product(const Sequences& a, const Sequences& b)
{
    if (a.size() * b.size() > MAX_SEQUENCES) return one({WILD});
    Sequences out;
    for (const Sequence& x : a) {
        for (const Sequence& y : b) {
            Sequence s = x;
            s.insert(s.end(), y.begin(), y.end());
            out.push_back(std::move(s));
        }
    }
    return out;
}

Sequences expand(const RegexNode& node)
{
    switch (node.kind) {
    case RegexNode::Kind::Bytes: {
        unsigned char byte = 0;
        if (literalByte(node, byte)) return one({Token(byte)});
        return one({(node.bytes & ~addressBoundaryBytes()).none() ? BOUNDARY : WILD});
    }
    case RegexNode::Kind::Concat: {
        Sequences out = one({});
        for (const RegexNode& child : node.children) out = product(out, expand(child));
        return out;
    }
    case RegexNode::Kind::Alternate: {
        Sequences out;
        for (const RegexNode& child : node.children) {
            Sequences more = expand(child);
            out.insert(out.end(), more.begin(), more.end());
            if (out.size() > MAX_SEQUENCES) return one({WILD});
        }
        return out;
    }
    case RegexNode::Kind::Repeat: {
        const Sequences body = expand(node.children.at(0));
        if (node.max == 0) return one({});
        if (node.min > MAX_EXPANDED_REPEAT) return one({WILD});
        Sequences fixed = one({});
        for (unsigned i = 0; i < node.min; ++i) fixed = product(fixed, body);
        if (node.max == node.min) return fixed;
        if (node.min == 0 && node.max == 1) {
            fixed.insert(fixed.end(), body.begin(), body.end());
            return fixed.size() > MAX_SEQUENCES ? one({WILD}) : fixed;
        }
        // One more pass, or several: the last of them written out, the
        // ones before it folded.
        Sequences more = one({});
        more.insert(more.end(), body.begin(), body.end());
        for (const Sequence& b : product(one({WILD}), body)) more.push_back(b);
        return product(fixed, more);
    }
    case RegexNode::Kind::Group:
        return expand(node.children.at(0));
    case RegexNode::Kind::Assert:
        switch (node.assertion) {
        case RegexNode::Assertion::TextEnd:
        case RegexNode::Assertion::TextEndBeforeBreaks:
            return one({END});
        default:
            return one({});
        }
    case RegexNode::Kind::Accept:
        return one({END});
    case RegexNode::Kind::Fail:
        return {};
    case RegexNode::Kind::Unsupported:
        // A lookaround matches no bytes; anything else (a back-reference, a
        // recursion) may match any.
        return one({node.children.empty() ? WILD : NOTHING});
    }
    return one({WILD});
}

bool boundary(Token t) { return t == BOUNDARY || (t >= 0 && addressBoundaryBytes()[static_cast<unsigned char>(t)]); }

// Literal bytes of s[first, last) as text, ASCII letters in lower case; the
// second byte of a Shift_JIS character stays as written (0x52 in "山" is no
// 'R').
std::string text(const Sequence& s, std::size_t first, std::size_t last)
{
    std::string out;
    bool afterLead = false;
    for (std::size_t i = first; i < last; ++i) {
        const unsigned char byte = static_cast<unsigned char>(s[i]);
        out += afterLead ? static_cast<char>(byte) : lowerAscii(byte);
        afterLead = !afterLead && isCp932LeadByte(byte);
    }
    return out;
}

// The domain that a literal text names, if it names one.
void addDomain(std::string domain, std::set<std::string>& into, std::set<std::string>& mentioned)
{
    if (!domain.empty() && domain[0] == '.') domain.erase(0, 1);
    if (domain.empty() || domain.back() == '.') return;
    if (isPublicSuffix(domainFromCp932(domain))) {
        mentioned.insert(domain);
    } else {
        into.insert(domain);
    }
}

void readSequence(Sequence s, NamedPlaces& places)
{
    // Lookarounds match nothing; after an end, no byte of the text follows.
    Sequence kept;
    for (Token t : s) {
        if (t == END) break;
        if (t != NOTHING) kept.push_back(t);
    }
    s = std::move(kept);

    std::size_t at = s.size();
    for (std::size_t i = s.size(); i-- > 0;) {
        if (s[i] == '@') {
            at = i;
            break;
        }
    }
    if (at == s.size()) {
        // No '@' written: a literal run that holds a dot only hints at a domain.
        std::size_t start = 0;
        for (std::size_t i = 0; i <= s.size(); ++i) {
            if (i == s.size() || s[i] < 0 || boundary(s[i])) {
                const std::string run = text(s, start, i);
                if (run.find('.') != std::string::npos) places.mentioned.insert(run);
                start = i + 1;
            }
        }
        return;
    }

    // The domain part: to the first boundary byte or the end.
    std::size_t stop = at + 1;
    while (stop < s.size() && !boundary(s[stop])) ++stop;
    std::size_t firstWild = stop;
    std::size_t lastWild = stop;
    for (std::size_t i = at + 1; i < stop; ++i) {
        if (s[i] != WILD) continue;
        if (firstWild == stop) firstWild = i;
        lastWild = i;
    }
    // The literal text right after the '@', and the one after the last
    // piece that is not literal, which has subdomains before it.
    std::set<std::string> exact;
    std::set<std::string> below;
    addDomain(text(s, at + 1, firstWild), exact, places.mentioned);
    if (lastWild != stop) addDomain(text(s, lastWild + 1, stop), below, places.mentioned);
    std::set<std::string> domains = exact;
    domains.insert(below.begin(), below.end());

    // The local part: literal back to the start or a boundary byte names a
    // whole mailbox, else the domain is named for every mailbox in it.
    std::size_t begin = at;
    while (begin > 0 && s[begin - 1] >= 0 && !boundary(s[begin - 1])) --begin;
    const bool wholeMailbox = (begin == 0 || s[begin - 1] != WILD) && begin < at;
    for (const std::string& domain : domains) {
        places.domains.insert(domain);
        if (wholeMailbox) {
            places.mailboxes.insert(text(s, begin, at) + (exact.count(domain) ? "@" : "@.") + domain);
        } else {
            places.anyLocalDomains.insert(domain);
        }
    }
}

}  // namespace

const ByteSet& addressBoundaryBytes()
{
    static const ByteSet bytes = [] {
        ByteSet b;
        for (const unsigned char c : std::string(" \t\r\n\v\f,;<>\"()")) b.set(c);
        return b;
    }();
    return bytes;
}

NamedPlaces namedPlaces(const RegexNode& root)
{
    NamedPlaces places;
    for (Sequence& s : expand(root)) readSequence(std::move(s), places);
    return places;
}
