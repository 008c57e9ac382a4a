// The comparison told to an administrator: changes sorted by the sections
// whose senders they reach and by the entries' domains, each with the send
// the check confirmed.
#include "compare_report.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "allow_list_config.h"
#include "config_finding.h"
#include "exit_status.h"
#include "lint.h"
#include "lint_words.h"
#include "pattern_label.h"
#include "tool_output.h"

namespace {

std::string quoted(const std::string& bytes, const CompareNames& names)
{
    return "\"" + quoteForMessage(bytes, names.encoding) + "\"";
}

std::string sectionList(const std::vector<const SenderRule*>& sections, const CompareNames& names)
{
    std::string text;
    for (const SenderRule* section : sections) {
        if (!text.empty()) text += ", ";
        text += quoted(section->name, names) + " (line " + std::to_string(section->line) + ")";
    }
    return text;
}

// The headers of `sections`, in an order of their own: the same sections
// wherever they stand in the file.
std::vector<std::string> headersOf(const std::vector<const SenderRule*>& sections)
{
    std::vector<std::string> headers;
    for (const SenderRule* section : sections) headers.push_back(section->name);
    std::sort(headers.begin(), headers.end());
    return headers;
}

std::string sendersText(const ChangedSenders& senders, const CompareNames& names)
{
    std::string text = senders.after.empty() ? "from senders that select no section"
                                             : std::string("from senders of section") +
                                                   (senders.after.size() > 1 ? "s " : " ") +
                                                   sectionList(senders.after, names);
    text += ", e.g. " + quoted(senders.send.from, names);
    // Which sections the old file chose, where they are others: a section
    // that only moved to another line chose the sender all the same.
    if (headersOf(senders.before) != headersOf(senders.after)) {
        text += " (in " + argumentForOutput(names.before) + ": " +
                (senders.before.empty() ? std::string("no section") : "section" +
                 std::string(senders.before.size() > 1 ? "s " : " ") + sectionList(senders.before, names)) + ")";
    }
    return text;
}

std::string domainOf(const std::string& entry)
{
    const std::size_t at = entry.rfind('@');
    return at == std::string::npos ? entry : entry.substr(at + 1);
}

// Sections first (by their first line in the new file), then the domain.
std::tuple<unsigned, bool, std::string, std::string> orderKey(const LanguageChange& change)
{
    const ChangedSenders& senders = change.senders.front();
    const unsigned line = senders.after.empty() ? 0u : senders.after.front()->line;
    const std::string& entry = change.entries.front().second;
    return {line, !change.newlyAllowed, domainOf(entry), entry};
}

std::size_t countOf(const std::vector<LanguageChange>& changes, bool newlyAllowed)
{
    return static_cast<std::size_t>(std::count_if(changes.begin(), changes.end(), [&](const LanguageChange& c) {
        return c.newlyAllowed == newlyAllowed;
    }));
}

}  // namespace

std::vector<const LanguageChange*> changesInOrder(const LanguageComparison& comparison)
{
    std::vector<const LanguageChange*> sorted;
    for (const LanguageChange& change : comparison.changes) sorted.push_back(&change);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LanguageChange* a, const LanguageChange* b) { return orderKey(*a) < orderKey(*b); });
    return sorted;
}

std::string describeChange(const LanguageChange& change, const CompareNames& names)
{
    std::string entries;
    for (const auto& entry : change.entries) {
        if (!entries.empty()) entries += " with ";
        entries += std::string(RECIPIENT_FIELDS[entry.first].name) + " " + quoted(entry.second, names);
    }
    std::string text = std::string(change.newlyAllowed ? "newly allowed: " : "newly refused: ") + entries;
    if (change.entries.size() > 1) {
        text += change.newlyAllowed ? " in one send (each alone was allowed before)"
                                    : " in one send (each alone is still allowed)";
    }
    text += " " + sendersText(change.senders.front(), names);
    const std::size_t more = change.senders.size() - 1;
    if (more) text += "; also from " + std::to_string(more) + " other group" + (more > 1 ? "s" : "") + " of senders";
    return text;
}

std::vector<std::string> notProvenLines(const LanguageComparison& comparison, const CompareNames& names)
{
    std::vector<std::string> lines;
    for (const InexactPattern& pattern : comparison.inexact) {
        lines.push_back("not proven: " +
                        atConfigLine(pattern.path, pattern.line,
                                     patternLabel(pattern.pattern, !pattern.senderPattern, names.encoding) + ": " +
                                         utf8ForOutput(pattern.why)));
    }
    if (!comparison.overBudget.empty()) {
        lines.push_back("not proven: " + utf8ForOutput(comparison.overBudget) +
                        ", beyond the analysis' budget; only example sends were tried");
    }
    return lines;
}

std::vector<std::string> comparisonLines(const LanguageComparison& comparison, const CompareNames& names)
{
    std::vector<std::string> lines = notProvenLines(comparison, names);
    for (const LanguageChange* change : changesInOrder(comparison)) lines.push_back(describeChange(*change, names));
    for (const LanguageChange& change : comparison.unconfirmed) {
        lines.push_back("analysis fault, not reported as a change: the check does not confirm \"" +
                        describeChange(change, names) + "\"");
    }
    return lines;
}

std::string comparisonSummary(const LanguageComparison& comparison)
{
    const std::size_t changes = comparison.changes.size();
    if (changes) {
        return std::to_string(changes) + (changes == 1 ? " change" : " changes") + " (" +
               std::to_string(countOf(comparison.changes, true)) + " newly allowed, " +
               std::to_string(countOf(comparison.changes, false)) + " newly refused), each confirmed by the check" +
               (comparison.proven() ? "" : "; not proven beyond them");
    }
    if (comparison.proven()) return "no send changes its verdict (proven)";
    return "not proven: no change found among the example sends tried";
}

int comparisonStatus(const LanguageComparison& comparison)
{
    if (!comparison.changes.empty()) return EXIT_REFUSED;
    return comparison.proven() ? EXIT_ALLOWED : EXIT_NOT_PROVEN;
}

std::vector<std::string> newLintFindings(const std::string& beforeBytes, const std::string& afterBytes,
                                         const CompareNames& names)
{
    // A finding is the same in both files when its kind and its words are:
    // the words name the pattern and the example, never the line.
    std::map<std::pair<LintKind, std::string>, int> known;
    for (const LintFinding& finding : lintConfig(beforeBytes)) {
        ++known[{finding.kind, lintMessage(finding, names.encoding)}];
    }
    std::vector<std::string> lines;
    for (const LintFinding& finding : lintConfig(afterBytes)) {
        // How the file is saved was said before the changes it explains.
        if (finding.kind == LintKind::Utf8File || finding.kind == LintKind::Utf16File) continue;
        const std::string message = lintMessage(finding, names.encoding);
        int& left = known[{finding.kind, message}];
        if (left > 0) {
            --left;
            continue;
        }
        lines.push_back("new lint finding: " + atConfigLine(names.after, finding.line, message) + " [" +
                        lintKindName(finding.kind) + "]");
    }
    return lines;
}
