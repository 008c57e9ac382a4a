// The words of a long-entry risk, one sentence per shape.
#include "long_entry_words.h"

// Maps each risk kind to one sentence for an administrator, quoting the risky construct in double
// quotes, quoted for the output encoding.
std::string longEntryRiskWords(const LongTextRisk& risk, OutputEncoding encoding)
{
    const std::string quoted = "\"" + quoteForMessage(risk.construct, encoding) + "\"";
    switch (risk.kind) {
    case LongTextRisk::Kind::RepeatedGroup:
        return "the repeat " + quoted + " keeps a record per round on the library's stack";
    case LongTextRisk::Kind::AmbiguousRepeats:
        // With no construct to quote, the sentence speaks of the pattern's repeats in general
        // instead of showing an empty pair of quotes.
        return risk.construct.empty() ? "its repeats can take the same text, so the search's steps grow faster than"
                                        " the entry"
                                      : "the repeat " + quoted +
                                            " can take the same text in several ways, so the search's steps grow"
                                            " faster than the entry";
    case LongTextRisk::Kind::RestartedRepeat:
        return "the search tries the repeat " + quoted + " again from every byte of the entry";
    case LongTextRisk::Kind::TooLarge:
        return "the pattern is too large to tell";
    case LongTextRisk::Kind::None:
        break;
    }
    // Kind::None, or any value the switch does not name, gives an empty string, so callers get no
    // words for a rule without a risk.
    return std::string();
}
