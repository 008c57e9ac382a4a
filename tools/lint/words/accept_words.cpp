// The words of the findings on acceptances: what accepts nothing and why,
// the kind probably meant, and how a look-alike is written to be read.
#include "lint_words.h"

namespace {

// Gives one clause naming the slip that keeps a look-alike line from being read as an acceptance;
// this clause sits between the colon and the semicolon of the LookAlike message. Where the slip is
// a misspelling, the text as written is passed through `quoted`, so it appears in the output
// encoding.
std::string slipWords(const AcceptComment& comment, OutputEncoding encoding)
{
    switch (comment.slip) {
    case AcceptComment::Slip::MarkSpelling:
        return quoted(comment.written, encoding) + " is written where \"quorvex-check\" was meant";
    case AcceptComment::Slip::NoColon:
        return "\"quorvex-check\" is not followed by \":\"";
    case AcceptComment::Slip::BlankBeforeColon:
        return "a blank stands before the \":\" after \"quorvex-check\"";
    case AcceptComment::Slip::FullWidthColon:
        // The full-width character goes through encodeForOutput, so it is shown in the output
        // encoding and not as raw bytes.
        return "the colon after \"quorvex-check\" is a full-width \"" + encodeForOutput("\x81\x46", encoding) +
               "\", where the ASCII \":\" was meant";
    case AcceptComment::Slip::WordSpelling:
        return quoted(comment.written, encoding) + " is written where \"accept\" was meant";
    case AcceptComment::Slip::NoBlankAfterWord:
        return "no blank follows \"accept\"";
    // None names no slip and falls through to the empty text below.
    case AcceptComment::Slip::None:
        break;
    }
    return "";
}

// The line as it would be read: the kinds it names, or KIND.
std::string writtenRight(const AcceptComment& comment, OutputEncoding encoding)
{
    // Kinds are joined with single blanks, so {"a", "b"} gives "a b". An empty list stays "", and
    // the next line puts the placeholder KIND in its place.
    std::string kinds;
    for (const std::string& kind : comment.kinds) kinds += (kinds.empty() ? "" : " ") + kind;
    return "\"# quorvex-check: accept " + (kinds.empty() ? std::string("KIND") : quoteForMessage(kinds, encoding)) +
           "\"";
}

}  // namespace

std::string findingWords(const AcceptFinding& finding, OutputEncoding encoding)
{
    // This quoted phrase starts three of the messages below.
    const std::string accept = "\"accept " + quoteForMessage(finding.kind, encoding) + "\"";
    switch (finding.form) {
    case AcceptFinding::Form::NamesNothing:
        return "this acceptance names no finding; write the name in brackets at the end of the finding after"
               " \"accept\", or remove the line";
    case AcceptFinding::Form::AcceptsNothing:
        // `below` is the number of the line the acceptance was checked against.
        return accept + " accepts nothing: line " + std::to_string(finding.below) + " has no finding [" +
               quoteForMessage(finding.kind, encoding) + "]; remove it, or correct the name";
    case AcceptFinding::Form::NeverAccepted:
        return accept + " accepts nothing: a finding [" + finding.kind +
               "] is never accepted (see the kinds in quorvex-check --help); remove it";
    case AcceptFinding::Form::UnknownKind:
        // When `nearest` is set, the nearest kind's name is offered; otherwise the reader is
        // pointed to the list of kinds in the help.
        return accept + " names no kind of finding, so it accepts nothing; " +
               (finding.nearest ? "did you mean \"" + std::string(lintKindName(*finding.nearest)) + "\"?"
                                : std::string("see the kinds in quorvex-check --help"));
    case AcceptFinding::Form::LookAlike:
        // For example, NoColon with kinds {"x"} ends "...is not followed by \":\"; write it \"#
        // ...: accept x\"", which shows the whole corrected line.
        return "this comment looks like an acceptance but is not read as one: " +
               slipWords(finding.comment, encoding) + "; write it " + writtenRight(finding.comment, encoding);
    }
    // This is reached only for a form value outside the enumerators, and gives empty text.
    return "";
}
