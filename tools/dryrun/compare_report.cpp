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
#include "long_entry_words.h"
#include "pattern_label.h"
#include "tool_output.h"

namespace {

// Puts double quotes around the text that quoteForMessage makes of the bytes for the chosen output
// encoding.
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
    // Sorting lets plain vector equality compare the names as multisets: before {"B", "A"} and
    // after {"A", "B"} count as the same choice.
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
        // The old file is named by its path as given, passed through argumentForOutput.
        text += " (in " + argumentForOutput(names.before) + ": " +
                (senders.before.empty() ? std::string("no section") : "section" +
                 std::string(senders.before.size() > 1 ? "s " : " ") + sectionList(senders.before, names)) + ")";
    }
    return text;
}

std::string sendRecipients(const Send& send, const CompareNames& names)
{
    return recipientsText(send, names.encoding, " with ");
}

// An empty list means the refusal notice lists no entry, which is told as "the general text".
// Otherwise the result is "listing "a", "b"".
std::string noticeWords(const std::vector<std::string>& listed, const CompareNames& names)
{
    if (listed.empty()) return "the general text";
    std::string text = "listing ";
    // The first entry is found by comparing addresses with front(), so no comma comes before it.
    for (const std::string& entry : listed) text += (&entry == &listed.front() ? "" : ", ") + quoted(entry, names);
    return text;
}

std::string domainOf(const std::string& entry)
{
    const std::size_t at = entry.rfind('@');
    return at == std::string::npos ? entry : entry.substr(at + 1);
}

// Sections first (by their first line in the new file), then the domain;
// a send of fields without entries after those with one.
std::tuple<unsigned, bool, bool, std::string, std::string> orderKey(const LanguageChange& change)
{
    // Uses the first group of senders, so every change must have at least one group.
    const ChangedSenders& senders = change.senders.front();
    const unsigned line = senders.after.empty() ? 0u : senders.after.front()->line;
    const std::string entry = change.entries.empty() ? std::string() : change.entries.front().second;
    return {line, !change.newlyAllowed, change.entries.empty(), domainOf(entry), entry};
}

std::tuple<unsigned, std::string, std::string> noticeOrderKey(const NoticeChange& change)
{
    const ChangedSenders& senders = change.senders.front();
    const unsigned line = senders.after.empty() ? 0u : senders.after.front()->line;
    const std::string entry = change.entries.empty() ? std::string() : change.entries.front().second;
    // No flag for missing entries here, so a notice with no entry has an empty domain and sorts
    // first within its line.
    return {line, domainOf(entry), entry};
}

std::string otherGroups(std::size_t groups)
{
    // `groups` is the number of sender groups, which is at least one. One group gives nothing, and
    // three give "; also from 2 other groups of senders".
    const std::size_t more = groups - 1;
    if (!more) return std::string();
    return "; also from " + std::to_string(more) + " other group" + (more > 1 ? "s" : "") + " of senders";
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
    // stable_sort keeps the comparison's own order among equal keys. The pointers point into
    // comparison.changes and stay usable only while that vector lives unchanged.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LanguageChange* a, const LanguageChange* b) { return orderKey(*a) < orderKey(*b); });
    return sorted;
}

std::string describeChange(const LanguageChange& change, const CompareNames& names)
{
    // Each change is shown through the example send of its first sender group.
    const Send& send = change.senders.front().send;
    std::string text = std::string(change.newlyAllowed ? "newly allowed: " : "newly refused: ") +
                       sendRecipients(send, names);
    std::size_t parts = 0;
    // Counts the fields of the send that hold text.
    for (const std::string& field : send.fields) parts += field.empty() ? 0 : 1;
    // The "in one send" remark is added for several entries, or for one entry while more than one
    // field is filled. A single entry in a single field gets no remark.
    if (change.entries.size() > 1 || (parts > 1 && !change.entries.empty())) {
        text += change.newlyAllowed ? " in one send (each alone was allowed before)"
                                    : " in one send (each alone is still allowed)";
    }
    // Adds which senders the change reaches and how many more groups it also reaches.
    return text + " " + sendersText(change.senders.front(), names) + otherGroups(change.senders.size());
}

std::vector<const NoticeChange*> noticesInOrder(const LanguageComparison& comparison)
{
    std::vector<const NoticeChange*> sorted;
    for (const NoticeChange& change : comparison.notices) sorted.push_back(&change);
    std::stable_sort(sorted.begin(), sorted.end(), [](const NoticeChange* a, const NoticeChange* b) {
        return noticeOrderKey(*a) < noticeOrderKey(*b);
    });
    return sorted;
}

std::string describeNotice(const NoticeChange& change, const CompareNames& names)
{
    const ChangedSenders& senders = change.senders.front();
    return "notice changed: " + sendRecipients(senders.send, names) + " " + sendersText(senders, names) +
           otherGroups(change.senders.size()) + ": refused under both files, " +
           noticeWords(change.listedBefore, names) + " in " + argumentForOutput(names.before) + " and " +
           noticeWords(change.listedAfter, names) + " now";
}

std::vector<std::string> notProvenLines(const LanguageComparison& comparison, const CompareNames& names)
{
    std::vector<std::string> lines;
    // One line for each pattern the analysis could not follow exactly. The second argument of
    // patternLabel is true for a rule and false for a section header.
    for (const InexactPattern& pattern : comparison.inexact) {
        lines.push_back("not proven: " +
                        atConfigLine(pattern.path, pattern.line,
                                     patternLabel(pattern.pattern, !pattern.senderPattern, names.encoding) + ": " +
                                         utf8ForOutput(pattern.why)));
    }
    // Rules that are exact but may give up on long entries. PROVEN_ENTRY_BYTES is 254, so the
    // claim is stated for longer entries only.
    for (const LongEntryRule& rule : comparison.longEntries) {
        lines.push_back("not proven for entries of more than " + std::to_string(PROVEN_ENTRY_BYTES) + " bytes: " +
                        atConfigLine(rule.path, rule.line,
                                     patternLabel(rule.pattern, true, names.encoding) +
                                         ": the pattern library may give up its search on long entries (" +
                                         longEntryRiskWords(rule.risk, names.encoding) +
                                         "), and a search that gives up counts as not found"));
    }
    // A non-empty overBudget text means the analysis ran out of budget and fell back to example
    // sends.
    if (!comparison.overBudget.empty()) {
        lines.push_back("not proven: " + utf8ForOutput(comparison.overBudget) +
                        ", beyond the analysis' budget; only example sends were tried");
    }
    return lines;
}

std::vector<std::string> comparisonLines(const LanguageComparison& comparison, const CompareNames& names)
{
    // Order of output: not-proven lines, then sorted changes, then sorted notices. Last come the
    // unconfirmed ones, in the comparison's own order; they are only printed as analysis faults
    // and count in neither the summary nor the exit status.
    std::vector<std::string> lines = notProvenLines(comparison, names);
    for (const LanguageChange* change : changesInOrder(comparison)) lines.push_back(describeChange(*change, names));
    for (const NoticeChange* change : noticesInOrder(comparison)) lines.push_back(describeNotice(*change, names));
    for (const LanguageChange& change : comparison.unconfirmed) {
        lines.push_back("analysis fault, not reported as a change: the check does not confirm \"" +
                        describeChange(change, names) + "\"");
    }
    for (const NoticeChange& change : comparison.unconfirmedNotices) {
        lines.push_back("analysis fault, not reported as a change: the check does not confirm \"" +
                        describeNotice(change, names) + "\"");
    }
    return lines;
}

std::string firstChange(const LanguageComparison& comparison, const CompareNames& names)
{
    // Changes come before notices even when a notice would sort earlier. The same sort is used, so
    // this matches the first change line that comparisonLines prints.
    if (!comparison.changes.empty()) return describeChange(*changesInOrder(comparison).front(), names);
    if (!comparison.notices.empty()) return describeNotice(*noticesInOrder(comparison).front(), names);
    return std::string();
}

std::string comparisonSummary(const LanguageComparison& comparison)
{
    const std::size_t notices = comparison.notices.size();
    // The total counts both kinds. For example, 1 newly allowed, 1 newly refused and 1 notice give
    // "3 changes (1 newly allowed, 1 newly refused, 1 notice changed), each confirmed by the
    // check".
    const std::size_t changes = comparison.changes.size() + notices;
    if (changes) {
        return std::to_string(changes) + (changes == 1 ? " change" : " changes") + " (" +
               std::to_string(countOf(comparison.changes, true)) + " newly allowed, " +
               std::to_string(countOf(comparison.changes, false)) + " newly refused" +
               (notices ? ", " + std::to_string(notices) + (notices == 1 ? " notice" : " notices") + " changed" : "") +
               "), each confirmed by the check" + (comparison.proven() ? "" : "; not proven beyond them");
    }
    if (comparison.proven()) return "no send changes its verdict or its notice (proven)";
    // Works on a copy with the long-entry rules dropped. If that copy is proven, then the
    // long-entry rules were the only gap, and the claim holds for entries of up to 254 bytes.
    LanguageComparison shorter = comparison;
    shorter.longEntries.clear();
    if (shorter.proven()) {
        return "no send whose entries have at most " + std::to_string(PROVEN_ENTRY_BYTES) +
               " bytes changes its verdict or its notice (proven); not proven for longer entries";
    }
    return "not proven: no change found among the example sends tried";
}

int comparisonStatus(const LanguageComparison& comparison)
{
    // Any confirmed change or notice gives EXIT_REFUSED, even where the rest is not proven.
    // Unconfirmed ones do not count here.
    if (!comparison.changes.empty() || !comparison.notices.empty()) return EXIT_REFUSED;
    return comparison.proven() ? EXIT_ALLOWED : EXIT_NOT_PROVEN;
}
