// Both readings of the pattern step by step: on a text without cased
// bytes, the library compares each text byte as it stands, so the two
// compiles find the same where every step takes the same such bytes.
#include "case_blind.h"

#include "pattern.h"
#include "regex_tree.h"

namespace {

// The bytes that are their own lower-case form.
ByteSet uncasedBytes()
{
    const PatternTraits traits;
    ByteSet bytes;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (traits.translate_nocase(c) == c) bytes.set(b);
    }
    return bytes;
}

// True when the two readings have one shape and each pair of steps takes
// the same `uncased` bytes. A construct the analysis does not model may
// compare by case in its own way: not sure.
bool sameOnUncased(const RegexNode& written, const RegexNode& ignoring, const ByteSet& uncased)
{
    if (written.kind != ignoring.kind || written.children.size() != ignoring.children.size()) return false;
    switch (written.kind) {
    case RegexNode::Kind::Unsupported:
        return false;
    case RegexNode::Kind::Bytes:
        if ((written.bytes & uncased) != (ignoring.bytes & uncased)) return false;
        break;
    case RegexNode::Kind::Assert:
        if (written.assertion != ignoring.assertion || (written.bytes & uncased) != (ignoring.bytes & uncased)) {
            return false;
        }
        break;
    case RegexNode::Kind::Repeat:
        if (written.min != ignoring.min || written.max != ignoring.max || written.mode != ignoring.mode) return false;
        break;
    case RegexNode::Kind::Group:
        if (written.atomic != ignoring.atomic) return false;
        break;
    default:
        break;
    }
    for (std::size_t i = 0; i < written.children.size(); ++i) {
        if (!sameOnUncased(written.children[i], ignoring.children[i], uncased)) return false;
    }
    return true;
}

}  // namespace

bool ignoringCaseChangesNothing(const std::string& pattern)
{
    static const ByteSet uncased = uncasedBytes();
    return sameOnUncased(readPatternSteps(pattern, LetterCase::Matters), readPatternSteps(pattern, LetterCase::Ignored),
                         uncased);
}
