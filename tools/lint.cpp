// The lint listens to the plug-in's own parse, so that what it reports as
// skipped is exactly what the plug-in skips, and adds its own reading of
// lines that look like headers or comments but are not.
#include "lint.h"

#include <algorithm>
#include <map>

#include "allow_list_config.h"
#include "config_parse.h"
#include "pattern_hints.h"
#include "text_utils.h"

namespace {

bool onlyBlanks(const std::string& text)
{
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

// Why a line that the parse treats as a rule line was probably meant as a
// header or a comment; empty when it looks like an ordinary rule line.
std::string misreadLine(const std::string& text)
{
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        return "the file starts with a UTF-8 byte-order mark, so this line is not the header, comment or rule it"
               " looks like, and the rules after it fall to the section before it (at the top: to every sender);"
               " save the file as Shift_JIS without a byte-order mark";
    }
    if (text == "[]") return "\"[]\" is not a section header: a header needs a name between the brackets; the line has no effect";
    const std::string::size_type first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    if (first > 0 && text[first] == '[') {
        return "a section header must start with \"[\" in the first column; this indented one is read as a rule line and has no effect";
    }
    if (first > 0 && text[first] == '#') {
        return "a comment must start with \"#\" in the first column; this indented one is read as a rule line and has no effect";
    }
    if (text[0] != '[') return "";
    const std::string::size_type close = text.find_last_of(']');
    if (close != std::string::npos && text.find_first_not_of(" \t\r", close + 1) == std::string::npos) {
        const bool carriageReturn = text.find('\r', close + 1) != std::string::npos;
        return std::string("a section header must end with \"]\"; this one has ") +
               (carriageReturn ? "a carriage return" : "a blank") +
               " after it, so it is read as a rule line and has no effect; the section before it goes on";
    }
    return "a line that starts with \"[\" but does not end with \"]\" is not a section header; it is read as a rule"
           " line and has no effect; the section before it goes on";
}

class LintListener : public ParseListener {
public:
    explicit LintListener(OutputEncoding encoding) : encoding_(encoding) {}

    void ruleLine(unsigned /*line*/, const std::string& text) override
    {
        blank_ = onlyBlanks(text);
        misread_ = misreadLine(text);
        std::string key;
        value_.clear();
        splitKeyValue(text, "=", key, value_);
    }

    void patternAdded(unsigned line, const std::string& /*key*/, const std::string& source) override
    {
        for (std::string& text : patternHints(source, true, encoding_)) hint(line, text);
    }

    void sectionHeader(unsigned line, const std::string& name) override
    {
        sectionNames_[line] = name;
        for (std::string& text : patternHints(name, false, encoding_)) hint(line, text);
    }

    void lineSkipped(unsigned line, SkipReason reason, const std::string& detail) override
    {
        switch (reason) {
        case SkipReason::EmptySection:
            add(line, "section \"" + quote(detail) + "\" has no rule that counts, so it has no effect");
            // What its name would select does not matter now; only a
            // character that breaks the name does.
            dropHints(line);
            for (std::string& text : shiftJisHints(detail, false, encoding_)) hint(line, text);
            return;
        case SkipReason::BadSectionName:
            add(line, "section name \"" + quote(sectionNames_[line]) + "\" does not compile (" + quote(detail) +
                          "); the section and its rules are dropped");
            return;
        default:
            break;
        }
        // The rest are rule lines; a line of blanks is as harmless as an empty one.
        if (blank_) return;
        if (!misread_.empty()) {
            add(line, misread_);
            return;
        }
        switch (reason) {
        case SkipReason::NoSeparator:
            add(line, "a rule line needs \"=\" followed by a value (KEY=pattern); this line is skipped");
            break;
        case SkipReason::EmptyKeyOrValue:
            add(line, "a rule needs a key and a pattern on both sides of \"=\"; one of them is empty, so the line is skipped");
            break;
        case SkipReason::BadPattern:
            add(line, "pattern \"" + quote(value_) + "\" does not compile (" + quote(detail) + "); the rule is skipped");
            for (std::string& text : shiftJisHints(value_, true, encoding_)) hint(line, text);
            break;
        case SkipReason::UnknownKey:
            add(line, "unknown key \"" + quote(detail) + "\" (the keys are ALL, TO, CC and BCC); the rule has no effect");
            break;
        default:
            break;
        }
    }

    std::vector<LintMessage> take()
    {
        // By line; on one line, why it is skipped before what its pattern risks.
        std::stable_sort(messages_.begin(), messages_.end(), [](const Finding& a, const Finding& b) {
            return a.message.line != b.message.line ? a.message.line < b.message.line : a.hint < b.hint;
        });
        std::vector<LintMessage> result;
        for (Finding& finding : messages_) result.push_back(std::move(finding.message));
        return result;
    }

private:
    std::string quote(const std::string& text) const { return quoteForMessage(text, encoding_); }

    struct Finding {
        LintMessage message;
        bool hint;
    };

    void hint(unsigned line, std::string text) { add(line, std::move(text), true); }

    void dropHints(unsigned line)
    {
        messages_.erase(std::remove_if(messages_.begin(), messages_.end(),
                                       [&](const Finding& f) { return f.hint && f.message.line == line; }),
                        messages_.end());
    }

    void add(unsigned line, std::string text, bool isHint = false)
    {
        for (char& c : text) {
            if (c == '\n' || c == '\r') c = ' ';  // one finding, one line
        }
        messages_.push_back(Finding{LintMessage{line, std::move(text)}, isHint});
    }

    OutputEncoding encoding_;
    std::vector<Finding> messages_;
    std::map<unsigned, std::string> sectionNames_;
    std::string misread_;
    std::string value_;
    bool blank_ = false;
};

}  // namespace

std::vector<LintMessage> lintConfig(const std::string& bytes, OutputEncoding encoding)
{
    LintListener listener(encoding);
    AllowListConfig scratch;
    parseConfig(bytes, scratch, &listener);
    std::vector<LintMessage> messages = listener.take();

    // Old editors end a file with Ctrl-Z; only text after it is lost.
    const std::string::size_type stop = bytes.find('\x1a');
    if (stop != std::string::npos && bytes.find_first_not_of(" \t\r\n\x1a", stop) != std::string::npos) {
        const unsigned line = 1 + static_cast<unsigned>(std::count(bytes.begin(), bytes.begin() + stop, '\n'));
        messages.push_back(LintMessage{line, "a Ctrl-Z byte (0x1A) ends the file for the plug-in: nothing after it"
                                             " is read"});
    }
    return messages;
}
