// The lint listens to the plug-in's own parse, so that what it reports as
// skipped is exactly what the plug-in skips, and adds its own reading of
// lines that look like headers or comments but are not.
#include "lint.h"

#include <algorithm>

#include "allow_list_config.h"
#include "config_parse.h"
#include "full_width.h"
#include "header_mistake.h"
#include "lint_accept.h"
#include "lint_file.h"
#include "analysed_pattern.h"
#include "mail_reach.h"
#include "never_matches.h"
#include "pattern_hints.h"
#include "pattern_label.h"
#include "search_blowup.h"

namespace {

bool onlyBlanks(const std::string& text)
{
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

// Why a line that the parse treats as a rule line was probably meant as a
// comment; empty when it does not look like one.
std::string misreadComment(const std::string& text)
{
    const std::string::size_type first = text.find_first_not_of(" \t");
    if (first > 0 && first != std::string::npos && text[first] == '#') {
        return "a comment must start with \"#\" in the first column; this indented one is read as a rule line and has no effect";
    }
    return "";
}

class LintListener : public ParseListener {
public:
    explicit LintListener(OutputEncoding encoding) : encoding_(encoding) {}

    // Each pattern is analysed once, on the parse's own compiled form, and
    // every analysis below reads that one analysis.
    void ruleAdded(const PatternRule& rule) override
    {
        const AnalysedPattern pattern(rule.source, *rule.pattern);
        // Mistakes that refuse mail the rule was written for.
        if (auto text = neverMatches(pattern, encoding_)) mistake(rule.line, std::move(*text), "never-matches");
        givesUp(rule.line, pattern, true);
        reach(rule.line, pattern, true);
        for (std::string& text : patternHints(pattern, true, encoding_)) hint(rule.line, text);
    }

    void sectionAdded(const SenderRule& section) override
    {
        headers_.push_back(Header{section.line, section.name, false});
        const AnalysedPattern pattern(section.name, *section.sender);
        reach(section.line, pattern, false);
        for (std::string& text : patternHints(pattern, false, encoding_)) {
            hint(section.line, text);
        }
        givesUp(section.line, pattern, false);
    }

    void lineSkipped(const ParseFinding& finding) override
    {
        const unsigned line = finding.line;
        if (finding.reason == SkipReason::EmptySection || finding.reason == SkipReason::BadSectionName) {
            headers_.push_back(Header{line, finding.pattern, finding.reason == SkipReason::BadSectionName});
        }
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

    std::vector<LintMessage> take()
    {
        // By line; on one line, why it is skipped before what its pattern risks.
        std::stable_sort(messages_.begin(), messages_.end(), [](const Finding& a, const Finding& b) {
            return a.message.line != b.message.line ? a.message.line < b.message.line : a.hint < b.hint;
        });
        std::vector<LintMessage> result;
        for (Finding& finding : messages_) {
            if (!finding.joinFix.empty()) {
                finding.message.text += "; the rules under it join " + sectionAbove(finding.message.line) + "; " +
                                        finding.joinFix;
            }
            result.push_back(std::move(finding.message));
        }
        return result;
    }

private:
    std::string quote(const std::string& text) const { return quoteForMessage(text, encoding_); }

    // The section whose rules a line at `line` that is no header adds to.
    std::string sectionAbove(unsigned line) const
    {
        const Header* above = nullptr;
        for (const Header& header : headers_) {
            if (header.line < line && (!above || header.line > above->line)) above = &header;
        }
        if (!above) return "the default rules above it, which apply to every sender";
        return "the section \"" + quote(above->name) + "\" of line " + std::to_string(above->line) +
               (above->dropped ? ", which is dropped with them since its name does not compile" : "");
    }

    void ruleLineSkipped(const ParseFinding& finding)
    {
        // A line of blanks is as harmless as an empty one.
        if (onlyBlanks(finding.text)) return;
        const unsigned line = finding.line;
        // A byte-order mark spoils the first line; the encoding finding says so.
        if (line == 1 && startsWithBom(finding.text)) return;
        const FullWidthMistake fullWidth = fullWidthMistake(finding.text, encoding_);
        if (fullWidth.kind != FullWidthMistake::Kind::None) {
            add(line, fullWidth.text, "full-width");
            if (fullWidth.kind == FullWidthMistake::Kind::Header) {
                messages_.back().joinFix =
                    "write \"[\" and \"]\" in half-width (ASCII), \"[\" first and \"]\" last on the line";
            }
            return;
        }
        const HeaderMistake header = notQuiteHeader(finding.text);
        if (!header.reason.empty()) {
            add(line, "this line looks like a section header but is not one: " + header.reason +
                          "; the plug-in reads it as a rule line and skips it", "not-a-header");
            messages_.back().joinFix = header.fix;
            return;
        }
        const std::string misread = misreadComment(finding.text);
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
        default:
            break;
        }
    }

    struct Finding {
        LintMessage message;
        bool hint;
        std::string joinFix;  // for a line that is no header: the fix, after where its rules go
    };

    // A finding about what a pattern does, sorted with the hints.
    void mistake(unsigned line, std::string text, const char* kind) { add(line, std::move(text), kind, true); }

    void hint(unsigned line, std::string text) { add(line, std::move(text), "pattern-hint", true); }

    // Where the pattern's mail can go, before the other hints on it.
    void reach(unsigned line, const AnalysedPattern& pattern, bool addressPattern)
    {
        for (ReachFinding& f : mailReach(pattern, addressPattern, encoding_)) {
            mistake(line, std::move(f.text), f.kind.c_str());
        }
    }

    // A search the library gives up on, with the entry it gives up on.
    void givesUp(unsigned line, const AnalysedPattern& pattern, bool addressPattern)
    {
        if (auto text = givesUpFinding(pattern, addressPattern, encoding_)) {
            mistake(line, std::move(*text), "gives-up");
        }
    }

    void add(unsigned line, std::string text, const char* kind = "skipped-line", bool isHint = false)
    {
        for (char& c : text) {
            if (c == '\n' || c == '\r') c = ' ';  // one finding, one line
        }
        messages_.push_back(Finding{LintMessage{line, std::move(text), kind}, isHint, ""});
    }

    OutputEncoding encoding_;
    std::vector<Finding> messages_;
    struct Header {
        unsigned line;
        std::string name;
        bool dropped;  // its name does not compile
    };
    std::vector<Header> headers_;  // every header read
};

}  // namespace

std::vector<LintMessage> lintConfig(const std::string& bytes, OutputEncoding encoding)
{
    LintListener listener(encoding);
    AllowListConfig scratch;
    parseConfig(bytes, scratch, &listener);
    std::vector<LintMessage> messages = listener.take();
    addFileFindings(bytes, !scratch.defaultRules && scratch.senderRules.empty(), messages);

    // Old editors end a file with Ctrl-Z; only text after it is lost.
    const std::string::size_type stop = bytes.find('\x1a');
    if (stop != std::string::npos && bytes.find_first_not_of(" \t\r\n\x1a", stop) != std::string::npos) {
        const unsigned line = 1 + static_cast<unsigned>(std::count(bytes.begin(), bytes.begin() + stop, '\n'));
        messages.push_back(LintMessage{line,
                                       "a Ctrl-Z byte (0x1A) ends the file for the plug-in: nothing after it is read",
                                       "ctrl-z"});
    }
    return applyAcceptances(bytes, std::move(messages), encoding);
}
