// The words of the findings on searches: a rule that can never match, with
// the cause its repair named, and an entry the library gives up on, with
// what in the pattern lets the search run away and how to rewrite it.
#include "lint_words.h"

#include "count_text.h"
#include "pattern_label.h"

namespace {

std::string causeWords(const NeverMatch& finding, OutputEncoding encoding)
{
    const auto typed = [encoding](const std::string& slip, const std::string& fix) {
        return encodeForOutput("it has a " + slip + ", typed in Japanese input mode; " + fix, encoding);
    };
    switch (finding.cause) {
    case NeverMatch::Cause::FullWidthAt:
        return typed("full-width \"\x81\x97\" (0x81 0x97) where an address has the ASCII \"@\"",
                     "type the ASCII \"@\" instead");
    case NeverMatch::Cause::FullWidthDollar:
        return typed("full-width \"\x81\x90\" (0x81 0x90) where the end anchor \"$\" was meant",
                     "type the ASCII \"$\" instead");
    case NeverMatch::Cause::FullWidthSpace:
        return typed("full-width space (0x81 0x40), which no address holds", "delete it");
    case NeverMatch::Cause::Joined: {
        std::string parts;
        for (const std::string& part : finding.joined) parts += (parts.empty() ? "" : ", ") + quoted(part, encoding);
        return "it is " + std::to_string(finding.joined.size()) + " patterns joined by \";\" (" + parts +
               "), which the plug-in reads as one pattern; write each on a rule line of its own, or join them"
               " with \"|\" into one";
    }
    case NeverMatch::Cause::AfterEnd:
        return "the text " + quoted(finding.rest, encoding) + " after the end anchor \"" + finding.anchor +
               "\" can never match, because the entry has ended there; " +
               (finding.comment ? "a comment after a rule is part of the pattern: put it on a line of its own that"
                                  " starts with \"#\""
                                : "delete it or move the anchor to the end");
    case NeverMatch::Cause::Unknown:
        break;
    }
    return "see which part cannot match with --explain on an address the rule is meant for";
}

}  // namespace

std::string findingWords(const NeverMatch& finding, OutputEncoding encoding)
{
    return patternLabel(finding.subject, encoding) +
           " can never match an address entry (one with an ASCII \"@\" and no full-width \"@\" or \"$\"), so this"
           " rule allows nothing: " + causeWords(finding, encoding);
}

namespace {

// How to repeat a group without a record per round: as one class where that
// is the same, else atomic (which can take less: no round gives back part of
// what it took).
std::string groupRewrite(const RunawayLoop& loop, OutputEncoding encoding)
{
    if (!loop.bracket.empty()) return "write one class instead, " + quoted(loop.bracket, encoding);
    return "make the group atomic, " + quoted(loop.atomic, encoding) +
           ", which keeps no record per round (check that it allows what you mean)";
}

}  // namespace

std::string runawayAdvice(const RunawayLoop& loop, OutputEncoding encoding)
{
    const auto q = [encoding](const std::string& text) { return quoted(text, encoding); };
    switch (loop.form) {
    case RunawayLoop::Form::SharedUnnamed:
        return "two repeats in it can take the same text; let only one of them take it";
    case RunawayLoop::Form::Shared:
        return "the repeats " + q(loop.outer) + " and " + q(loop.inner) +
               " can both take the same text, so the search tries every way to share it between them; let only one"
               " of them take it";
    case RunawayLoop::Form::ManyWays:
        return "it can take the same text in many ways; rewrite it so that each text has one way";
    case RunawayLoop::Form::Nested:
        return "the repeat " + q(loop.outer) + " holds a repeat of its own, so the search tries every way to split a"
               " text between them; write one repeat instead" +
               (loop.bracket.empty() ? std::string()
                                     : ", such as " + q(loop.bracket + "+") + " (check that it allows what you mean)");
    case RunawayLoop::Form::Alternatives:
        return "the alternatives " + q(loop.alternation) + " under the repeat " + q(loop.outer) +
               " can take the same text, so the search tries every choice of them; make the alternatives take"
               " different texts, or write one class";
    case RunawayLoop::Form::Repeat:
        return "the repeat " + q(loop.outer) +
               " can take the same text in more than one way; rewrite it so that each text has one way";
    case RunawayLoop::Form::Group:
        return "the repeat " + q(loop.outer) +
               " keeps a record on the library's backtracking stack for every round of its group, and the stack"
               " holds some tens of thousands of rounds; " + groupRewrite(loop, encoding);
    }
    return "";
}

namespace {

// What the text is made of: "a", then "b" 3 times, then "c".
std::string textShape(const GivesUpText& found, OutputEncoding encoding)
{
    std::string shape;
    if (!found.prefix.empty()) shape += quoted(found.prefix, encoding) + ", then ";
    shape += quoted(found.pump, encoding) + " " + countText(found.count) + " times";
    if (!found.suffix.empty()) shape += ", then " + quoted(found.suffix, encoding);
    return shape;
}

}  // namespace

std::string findingWords(const GivesUpFinding& finding, OutputEncoding encoding)
{
    const GivesUpText& found = finding.found;
    const bool address = finding.subject.address;
    const PatternRole role = patternRole(address);
    // A long text is told by its length and shape; it is one the pattern
    // would find, so the give-up refuses what the rule was written for.
    const std::string text =
        finding.longText ? std::string(address ? "an " : "a ") + role.item + " of " + countText(found.length()) +
                               " bytes that the " + role.label + " otherwise " + role.verb + " (" +
                               textShape(found, encoding) + ")"
                         : std::string("the ") + role.item + " " + quoted(found.text, encoding) + " (" +
                               countText(found.length()) + " bytes: " + textShape(found, encoding) + ")";
    // A search that gives up counts as not found: the rule never allows such
    // an entry, and a section is not selected by such a sender.
    return patternLabel(finding.subject, encoding) + ": the pattern library gives up on the search in " + text +
           (address ? std::string(finding.longText ? ", so this rule refuses such an entry (fail closed)"
                                                   : ", so this rule never allows such an entry") +
                          ", and a send that no other rule allows is refused with the general notice; "
                    : ", so the section is never selected for such a sender; ") +
           runawayAdvice(finding.loop, encoding);
}
