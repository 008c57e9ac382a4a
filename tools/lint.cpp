// The lint listens to the plug-in's own parse, so that what it reports as
// skipped is exactly what the plug-in skips, and adds its own reading of
// lines that look like headers or comments but are not.
#include "lint.h"

#include <algorithm>

#include "allow_list_config.h"
#include "config_parse.h"
#include "pattern_hints.h"
#include "pattern_label.h"
#include "search_blowup.h"

namespace {

bool onlyBlanks(const std::string& text)
{
    // True for an empty text as well, and a carriage return counts as a blank here, so a line
    // holding only "\r" is also treated as blank.
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

// Why a line that the parse treats as a rule line was probably meant as a
// header or a comment; empty when it looks like an ordinary rule line.
std::string misreadLine(const std::string& text)
{
    // Checked first because a line opening with these three byte-order-mark bytes can never have
    // "[" or "#" in its first column, so every later test would misjudge it.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        return "the file starts with a UTF-8 byte-order mark, so this line is not the header, comment or rule it"
               " looks like, and the rules after it fall to the section before it (at the top: to every sender);"
               " save the file as Shift_JIS without a byte-order mark";
    }
    // Caught before the generic "[" tests; otherwise "[]" would pass the closing-bracket test and
    // fall through to the final, less precise message.
    if (text == "[]") return "\"[]\" is not a section header: a header needs a name between the brackets; the line has no effect";
    // Only spaces and tabs count as indentation here; a line with no other character gets an empty
    // verdict.
    const std::string::size_type first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    // first > 0 means the line is indented, e.g. "  [sales]" has first = 2.
    if (first > 0 && text[first] == '[') {
        return "a section header must start with \"[\" in the first column; this indented one is read as a rule line and has no effect";
    }
    if (first > 0 && text[first] == '#') {
        return "a comment must start with \"#\" in the first column; this indented one is read as a rule line and has no effect";
    }
    // From here on the line is not indented, so text[0] is the first non-blank character.
    if (text[0] != '[') return "";
    const std::string::size_type close = text.find_last_of(']');
    // Uses the last "]", so "[sales] " (close = 6, then a blank) and "[sales]\r" are reported
    // here; a carriage return anywhere after the bracket decides the wording over a blank.
    if (close != std::string::npos && text.find_first_not_of(" \t\r", close + 1) == std::string::npos) {
        const bool carriageReturn = text.find('\r', close + 1) != std::string::npos;
        return std::string("a section header must end with \"]\"; this one has ") +
               (carriageReturn ? "a carriage return" : "a blank") +
               " after it, so it is read as a rule line and has no effect; the section before it goes on";
    }
    // Reached when there is no "]" at all, or when something other than blanks follows the last
    // one, as in "[sales] x".
    return "a line that starts with \"[\" but does not end with \"]\" is not a section header; it is read as a rule"
           " line and has no effect; the section before it goes on";
}

// Collects findings from the parse's callbacks in arrival order; take() then sorts them once the
// parse is over.
class LintListener : public ParseListener {
public:
    explicit LintListener(OutputEncoding encoding) : encoding_(encoding) {}

    // Each rule that compiled gets its pattern hints and the gives-up search, marked as an address
    // pattern.
    void ruleAdded(const PatternRule& rule) override
    {
        for (std::string& text : patternHints(rule.source, *rule.pattern, true, encoding_)) hint(rule.line, text);
        givesUp(rule.line, rule.source, *rule.pattern, true);
    }

    void sectionAdded(const SenderRule& section) override
    {
        for (std::string& text : patternHints(section.name, *section.sender, false, encoding_)) {
            hint(section.line, text);
        }
        givesUp(section.line, section.name, *section.sender, false);
    }

    // Only empty sections and bad section names are handled here; every other reason goes to
    // ruleLineSkipped, and the early return there skips the section-name hints below.
    void lineSkipped(const ParseFinding& finding) override
    {
        const unsigned line = finding.line;
        switch (finding.reason) {
        case SkipReason::EmptySection:
            add(line, "section \"" + quote(finding.pattern) + "\" has no rule that counts, so it has no effect");
            break;
        case SkipReason::BadSectionName:
            add(line, patternLabel(finding.pattern, false, encoding_) + " does not compile (" + quote(finding.message) +
                          "); the section and its rules are dropped");
            break;
        default:
            ruleLineSkipped(finding);
            return;
        }
        // What the name of a section without effect would select does not
        // matter; only a character that breaks the name does.
        for (std::string& text : shiftJisHints(finding.pattern, false, encoding_)) hint(line, text);
    }

    // Moves every message out, so it is meant to be called once, after the parse.
    std::vector<LintMessage> take()
    {
        // By line; on one line, why it is skipped before what its pattern risks.
        std::stable_sort(messages_.begin(), messages_.end(), [](const Finding& a, const Finding& b) {
            // false sorts before true, so skip findings come before hints on the same line;
            // stable_sort keeps arrival order among equals.
            return a.message.line != b.message.line ? a.message.line < b.message.line : a.hint < b.hint;
        });
        std::vector<LintMessage> result;
        for (Finding& finding : messages_) result.push_back(std::move(finding.message));
        return result;
    }

private:
    std::string quote(const std::string& text) const { return quoteForMessage(text, encoding_); }

    void ruleLineSkipped(const ParseFinding& finding)
    {
        // A line of blanks is as harmless as an empty one.
        if (onlyBlanks(finding.text)) return;
        const unsigned line = finding.line;
        // The misread test runs before the reason, so an indented "[x]" gets the header
        // explanation rather than the generic one for a missing "=".
        const std::string misread = misreadLine(finding.text);
        if (!misread.empty()) {
            add(line, misread);
            return;
        }
        switch (finding.reason) {
        case SkipReason::NoSeparator:
            add(line, "a rule line needs \"=\" followed by a value (KEY=pattern); this line is skipped");
            break;
        case SkipReason::EmptyKeyOrValue:
            add(line, "a rule needs a key and a pattern on both sides of \"=\"; one of them is empty, so the line is skipped");
            break;
        case SkipReason::BadPattern:
            add(line, patternLabel(finding.pattern, true, encoding_) + " does not compile (" + quote(finding.message) +
                          "); the rule is skipped");
            for (std::string& text : shiftJisHints(finding.pattern, true, encoding_)) hint(line, text);
            break;
        case SkipReason::UnknownKey:
            add(line, "unknown key \"" + quote(finding.key) + "\" (the keys are ALL, TO, CC and BCC); the rule has no effect");
            break;
        // Other skip reasons produce no finding.
        default:
            break;
        }
    }

    struct Finding {
        LintMessage message;
        bool hint;
    };

    void hint(unsigned line, std::string text) { add(line, std::move(text), true); }

    void givesUp(unsigned line, const std::string& source, const Pattern& pattern, bool addressPattern)
    {
        // The kind is overwritten after add, which relies on add leaving the new finding as the
        // last element of messages_.
        if (auto text = givesUpFinding(source, pattern, addressPattern, encoding_)) {
            add(line, std::move(*text), true);
            messages_.back().message.kind = "gives-up";
        }
    }

    void add(unsigned line, std::string text, bool isHint = false)
    {
        // Line breaks are turned into spaces so a quoted pattern or library message cannot split
        // one finding across output lines.
        for (char& c : text) {
            if (c == '\n' || c == '\r') c = ' ';  // one finding, one line
        }
        messages_.push_back(Finding{LintMessage{line, std::move(text), isHint ? "pattern-hint" : "skipped-line"}, isHint});
    }

    OutputEncoding encoding_;
    std::vector<Finding> messages_;
};

}  // namespace

std::vector<LintMessage> lintConfig(const std::string& bytes, OutputEncoding encoding)
{
    LintListener listener(encoding);
    // The parsed configuration is thrown away; only the listener's findings matter.
    AllowListConfig scratch;
    parseConfig(bytes, scratch, &listener);
    std::vector<LintMessage> messages = listener.take();

    // Old editors end a file with Ctrl-Z; only text after it is lost.
    const std::string::size_type stop = bytes.find('\x1a');
    // Nothing is reported when only blanks, line ends or more Ctrl-Z bytes follow, because then
    // nothing is lost.
    if (stop != std::string::npos && bytes.find_first_not_of(" \t\r\n\x1a", stop) != std::string::npos) {
        const unsigned line = 1 + static_cast<unsigned>(std::count(bytes.begin(), bytes.begin() + stop, '\n'));
        messages.push_back(LintMessage{line,
                                       "a Ctrl-Z byte (0x1A) ends the file for the plug-in: nothing after it is read",
                                       "ctrl-z"});
    }
    return messages;
}
