// The lint listens to the plug-in's own parse, so that what it reports as
// skipped is exactly what the plug-in skips, and adds its own reading of
// lines that look like headers or comments but are not.
#include "lint.h"

#include <algorithm>
#include <map>

#include "allow_list_config.h"
#include "analysed_pattern.h"
#include "config_parse.h"
#include "glob_meant.h"
#include "lint_accept.h"
#include "lint_file.h"
#include "utf16_file.h"

namespace {

bool onlyBlanks(const std::string& text)
{
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

// An indented comment: the parse reads it as a rule line.
bool misreadComment(const std::string& text)
{
    const std::string::size_type first = text.find_first_not_of(" \t");
    return first > 0 && first != std::string::npos && text[first] == '#';
}

LineFinding lineFinding(LineFinding::Form form, std::string text = "", std::string libraryMessage = "")
{
    return LineFinding{form, std::move(text), std::move(libraryMessage), ""};
}

// A pattern that does not compile, with the regular expression meant where
// it was written as a wildcard.
LineFinding notCompiled(LineFinding::Form form, const ParseFinding& finding)
{
    LineFinding line = lineFinding(form, finding.pattern, finding.message);
    if (auto meant = regexMeantByGlob(finding.pattern)) line.globMeant = std::move(*meant);
    return line;
}

class LintListener : public ParseListener {
public:
    // Each pattern is analysed once, on the parse's own compiled form, and
    // every analysis below reads that one analysis.
    void ruleAdded(const PatternRule& rule) override
    {
        const AnalysedPattern pattern(rule.source, *rule.pattern);
        // Mistakes that refuse mail the rule was written for.
        std::optional<NeverMatch> never = neverMatches(pattern);
        // A rule that never matches for a full-width character says so once.
        const bool fullWidthSaid = never && (never->cause == NeverMatch::Cause::FullWidthAt ||
                                             never->cause == NeverMatch::Cause::FullWidthDollar ||
                                             never->cause == NeverMatch::Cause::FullWidthSpace);
        if (never) mistake(rule.line, LintKind::NeverMatches, std::move(*never));
        givesUp(rule.line, pattern, true);
        reach(rule.line, pattern, true);
        for (PatternHint& found : patternHints(pattern, true)) hint(rule.line, std::move(found));
        if (!fullWidthSaid) fullWidth(rule.line, pattern, true);
    }

    void sectionAdded(const SenderRule& section) override
    {
        headers_.push_back(Header{section.line, section.name, false, true});
        const AnalysedPattern pattern(section.name, *section.sender);
        reach(section.line, pattern, false);
        for (PatternHint& found : patternHints(pattern, false)) hint(section.line, std::move(found));
        fullWidth(section.line, pattern, false);
        givesUp(section.line, pattern, false);
    }

    void lineSkipped(const ParseFinding& finding) override
    {
        const unsigned line = finding.line;
        if (finding.reason == SkipReason::EmptySection || finding.reason == SkipReason::BadSectionName) {
            headers_.push_back(Header{line, finding.pattern, finding.reason == SkipReason::BadSectionName, false});
        }
        switch (finding.reason) {
        case SkipReason::EmptySection:
            add(line, LintKind::SkippedLine, lineFinding(LineFinding::Form::EmptySection, finding.pattern));
            break;
        case SkipReason::BadSectionName:
            add(line, LintKind::SkippedLine, notCompiled(LineFinding::Form::BadSectionName, finding));
            break;
        default:
            ruleLineSkipped(finding);
            return;
        }
        // What the name of a section without effect would select does not
        // matter; only a character that breaks the name does.
        for (PatternHint& found : shiftJisHints(finding.pattern, false)) hint(line, std::move(found));
    }

    std::vector<LintFinding> take()
    {
        addRepeatedSections();
        // By line; on one line, why it is skipped before what its pattern risks.
        std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
            return a.finding.line != b.finding.line ? a.finding.line < b.finding.line : a.hint < b.hint;
        });
        std::vector<LintFinding> result;
        for (Finding& f : findings_) {
            // A line that is no header: the section its rules join instead.
            if (auto* noHeader = std::get_if<NotAHeaderLine>(&f.finding.data)) {
                noHeader->above = sectionAbove(f.finding.line);
            } else if (auto* fullWidth = std::get_if<FullWidthLine>(&f.finding.data)) {
                if (fullWidth->mistake.kind == FullWidthMistake::Kind::Header) {
                    fullWidth->above = sectionAbove(f.finding.line);
                }
            }
            result.push_back(std::move(f.finding));
        }
        return result;
    }

private:
    // A header written again is another section, not more rules for the
    // first: said on every line it stands on.
    void addRepeatedSections()
    {
        std::map<std::string, std::vector<unsigned>> lines;
        for (const Header& header : headers_) {
            if (header.committed) lines[header.name].push_back(header.line);
        }
        for (auto& [name, at] : lines) {
            if (at.size() < 2) continue;
            std::sort(at.begin(), at.end());
            for (unsigned line : at) add(line, LintKind::RepeatedSection, RepeatedSection{name, at});
        }
    }

    // The section whose rules a line at `line` that is no header adds to.
    SectionAbove sectionAbove(unsigned line) const
    {
        const Header* above = nullptr;
        for (const Header& header : headers_) {
            if (header.line < line && (!above || header.line > above->line)) above = &header;
        }
        if (!above) return SectionAbove();
        return SectionAbove{true, above->name, above->line, above->dropped};
    }

    void ruleLineSkipped(const ParseFinding& finding)
    {
        // A line of blanks is as harmless as an empty one.
        if (onlyBlanks(finding.text)) return;
        const unsigned line = finding.line;
        // A byte-order mark spoils the first line; the encoding finding says so.
        if (line == 1 && startsWithBom(finding.text)) return;
        FullWidthMistake fullWidth = fullWidthMistake(finding.text);
        if (fullWidth.kind != FullWidthMistake::Kind::None) {
            add(line, LintKind::FullWidth, FullWidthLine{std::move(fullWidth), SectionAbove()});
            return;
        }
        const HeaderMistake header = notQuiteHeader(finding.text);
        if (header != HeaderMistake::None) {
            add(line, LintKind::NotAHeader, NotAHeaderLine{header, SectionAbove()});
            return;
        }
        if (misreadComment(finding.text)) {
            add(line, LintKind::SkippedLine, lineFinding(LineFinding::Form::IndentedComment));
            return;
        }
        switch (finding.reason) {
        case SkipReason::NoSeparator:
            add(line, LintKind::SkippedLine, lineFinding(LineFinding::Form::NoSeparator));
            break;
        case SkipReason::EmptyKeyOrValue:
            add(line, LintKind::SkippedLine, lineFinding(LineFinding::Form::EmptyKeyOrValue));
            break;
        case SkipReason::BadPattern:
            add(line, LintKind::SkippedLine, notCompiled(LineFinding::Form::BadPattern, finding));
            for (PatternHint& found : shiftJisHints(finding.pattern, true)) hint(line, std::move(found));
            break;
        case SkipReason::UnknownKey:
            add(line, LintKind::SkippedLine, lineFinding(LineFinding::Form::UnknownKey, finding.key));
            break;
        default:
            break;
        }
    }

    struct Finding {
        LintFinding finding;
        bool hint;  // about what a pattern does: after why the line is skipped
    };

    // A finding about what a pattern does, sorted with the hints.
    void mistake(unsigned line, LintKind kind, FindingData data) { add(line, kind, std::move(data), true); }

    void hint(unsigned line, PatternHint found) { mistake(line, LintKind::PatternHint, std::move(found)); }

    // Where the pattern's mail can go, before the other hints on it.
    void reach(unsigned line, const AnalysedPattern& pattern, bool addressPattern)
    {
        for (ReachFinding& f : mailReach(pattern, addressPattern)) {
            const LintKind kind = f.kind;
            mistake(line, kind, std::move(f));
        }
    }

    // Address characters typed full-width, read from the pattern's tree.
    void fullWidth(unsigned line, const AnalysedPattern& pattern, bool addressPattern)
    {
        const PatternTree& tree = pattern.tree();
        if (!tree.parsed) return;
        for (FullWidthInPattern& found : fullWidthInPattern(tree.root)) {
            mistake(line, LintKind::FullWidth,
                    FullWidthPattern{PatternSubject{pattern.source(), addressPattern}, std::move(found)});
        }
    }

    // A search the library gives up on, with the entry it gives up on. A
    // search that gives up costs the library's whole step budget, and a
    // pattern written on several lines is searched once.
    void givesUp(unsigned line, const AnalysedPattern& pattern, bool addressPattern)
    {
        auto known = givesUpSeen_.find({pattern.source(), addressPattern});
        if (known == givesUpSeen_.end()) {
            known = givesUpSeen_.emplace(std::make_pair(pattern.source(), addressPattern),
                                         givesUpFinding(pattern, addressPattern)).first;
        }
        if (known->second) mistake(line, LintKind::GivesUp, *known->second);
    }

    void add(unsigned line, LintKind kind, FindingData data, bool isHint = false)
    {
        findings_.push_back(Finding{LintFinding{kind, line, std::move(data)}, isHint});
    }

    std::vector<Finding> findings_;
    struct Header {
        unsigned line;
        std::string name;
        bool dropped;    // its name does not compile
        bool committed;  // a section the plug-in keeps, with its rules
    };
    std::vector<Header> headers_;  // every header read
    std::map<std::pair<std::string, bool>, std::optional<GivesUpFinding>> givesUpSeen_;  // by pattern and role
};

}  // namespace

std::vector<LintFinding> lintConfig(const std::string& bytes)
{
    // Read as Shift_JIS, a UTF-16 file is a NUL between every two letters:
    // each of its lines would be a finding of its own, none of them the one
    // that helps. It is said once, with the way out.
    if (looksLikeUtf16(bytes)) return {*encodingFinding(bytes)};
    LintListener listener;
    AllowListConfig scratch;
    parseConfig(bytes, scratch, &listener);
    std::vector<LintFinding> findings = listener.take();
    addFileFindings(bytes, !scratch.defaultRules && scratch.senderRules.empty(), findings);

    // Old editors end a file with Ctrl-Z; only text after it is lost.
    const std::string::size_type stop = bytes.find('\x1a');
    if (stop != std::string::npos && bytes.find_first_not_of(" \t\r\n\x1a", stop) != std::string::npos) {
        const unsigned line = 1 + static_cast<unsigned>(std::count(bytes.begin(), bytes.begin() + stop, '\n'));
        FileFinding ctrlZ;
        ctrlZ.form = FileFinding::Form::CtrlZ;
        findings.push_back(LintFinding{LintKind::CtrlZ, line, ctrlZ});
    }
    return applyAcceptances(bytes, std::move(findings));
}
