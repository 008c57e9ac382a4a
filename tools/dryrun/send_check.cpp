// The dry-run send shared by the single check, the policy tests and the
// comparison of two configurations.
#include "send_check.h"

#include <utility>

#include "allow_list_config.h"
#include "check_record.h"
#include "config_finding.h"
#include "explain.h"
#include "field_entries.h"
#include "pattern_label.h"
#include "rejection_notice.h"
#include "send_rules.h"

namespace {

// Start of both stopped sentences that give a cause; stoppedWarning appends either "out of memory"
// or the check's own error text to it.
const char STOPPED[] = "the check stopped with an error, so the send is refused: ";

// One search that the library gave up on, at its line of the configuration.
std::string gaveUpWarning(const AllowListConfig& config, const GaveUpSearch& search, OutputEncoding encoding)
{
    // A give-up belongs either to a rule or, when no rule is set, to a section's sender pattern;
    // the section is then read without a check, so such a give-up must carry one, and only that
    // case adds that the section is not selected.
    const bool rule = search.rule != nullptr;
    const unsigned line = rule ? search.rule->line : search.section->line;
    const std::string& pattern = rule ? search.rule->source : search.section->name;
    const PatternRole role = patternRole(rule);
    return atConfigLine(config.path, line,
                        patternLabel(pattern, rule, encoding) + ": the pattern library gave up on the search (" +
                            quoteForMessage(search.message, encoding) + ") in the " + role.item + " \"" +
                            quoteForMessage(search.text, encoding) + "\"; it counts as not found" +
                            (rule ? "" : ", so the section is not selected"));
}

// Why a send was refused without a verdict of the check's own.
std::string stoppedWarning(const SendJudgement& judgement)
{
    // A missing configuration is reported as memory running out; an error with no text gets a
    // sentence of its own, without the prefix.
    if (judgement.end == SendEnd::NoConfiguration) return std::string(STOPPED) + "out of memory";
    if (judgement.error.empty()) return "the check stopped with an unknown error, so the send is refused";
    return STOPPED + judgement.error;
}

}  // namespace

SendVerdict dryRunSend(const AllowListConfig& config, const Send& send, OutputEncoding encoding,
                       CaseVariants* explainWith)
{
    CheckRecord record;
    // The record is passed only when explaining, so a plain check keeps none.
    SendJudgement judgement = judgeSendUnder(config, send, explainWith ? &record : nullptr);
    SendVerdict verdict;
    verdict.allowed = judgement.verdict.allowed;
    // An unchecked send (no recipient at all) comes back with its verdict alone: no notice,
    // warnings or listed entries.
    if (judgement.end == SendEnd::Unchecked) return verdict;
    // The box never opens: its text is made from the verdict.
    if (!verdict.allowed) verdict.notice = buildNoticeText(listedEntriesText(judgement.verdict.listed));
    // The notice is made before this test, so a stopped send keeps it, but it gets no give-up
    // warnings, no explanation and no listed entries.
    if (judgement.end != SendEnd::Judged) {
        verdict.stopped = true;
        verdict.warnings.push_back(stoppedWarning(judgement));
        return verdict;
    }
    for (const GaveUpSearch& search : judgement.verdict.gaveUp) {
        verdict.warnings.push_back(gaveUpWarning(config, search, encoding));
    }
    if (explainWith) {
        verdict.explanation = explainRecord(config, send, judgement.verdict, record, encoding, *explainWith);
    }
    // Moved only after explainRecord, which receives judgement.verdict whole; moving earlier would
    // hand it an emptied list.
    verdict.listed = std::move(judgement.verdict.listed);
    return verdict;
}

// With separator ", ": to holding "a@b" and cc holding only "\n" give to "a@b", cc of only line
// feeds (no entry); an empty field adds nothing, and the separator goes only between pieces.
std::string recipientsText(const Send& send, OutputEncoding encoding, const char* separator)
{
    std::string text;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        const std::string field = RECIPIENT_FIELDS[f].name;
        const unsigned entries = forEachEntry(send.fields[f], [&](const char* first, const char* last) {
            text += (text.empty() ? "" : separator) + field + " \"" + quoteForMessage(std::string(first, last), encoding) +
                    "\"";
            return true;
        });
        if (entries == 0 && !send.fields[f].empty()) {
            text += (text.empty() ? "" : separator) + field + " of only line feeds (no entry)";
        }
    }
    return text;
}

// An empty list gives an empty string; {a, b} gives "a", "b".
std::string quotedList(const std::vector<std::string>& entries, OutputEncoding encoding)
{
    std::string list;
    for (const std::string& entry : entries) {
        list += (list.empty() ? "\"" : ", \"") + quoteForMessage(entry, encoding) + "\"";
    }
    return list;
}

// Only allowed and listed are read, so a stopped send, whose listed stays empty, describes as
// refused with the general notice.
std::string describeVerdict(const SendVerdict& verdict, OutputEncoding encoding)
{
    if (verdict.allowed) return "allowed";
    if (verdict.listed.empty()) return "refused with the general notice";
    return "refused listing " + quotedList(verdict.listed, encoding);
}
