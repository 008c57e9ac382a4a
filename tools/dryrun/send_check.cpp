// The dry-run send shared by the single check, the policy tests and the
// comparison of two configurations.
#include "send_check.h"

#include <exception>

#include "allow_list_config.h"
#include "check_record.h"
#include "config_finding.h"
#include "field_match.h"
#include "explain.h"
#include "pattern_label.h"
#include "platform.h"
#include "recipient_check.h"
#include "rejection_notice.h"

namespace {

const char STOPPED[] = "the check stopped with an error, so the send is refused: ";

// One search that the library gave up on, at its line of the configuration.
std::string gaveUpWarning(const AllowListConfig& config, const GaveUpSearch& search, OutputEncoding encoding)
{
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

}  // namespace

bool isChecked(const Send& send)
{
    bool checked = false;
    for (const std::string& field : send.fields) checked = checked || !field.empty();
    return checked;
}

SendVerdict judgeSend(const Send& send, OutputEncoding encoding)
{
    SendVerdict verdict;
    if (!isChecked(send)) return verdict;

    const AllowListConfig* config = AllowListConfig::instance();
    if (!config) {
        verdict.allowed = false;
        verdict.stopped = true;
        verdict.notice = NOTICE_GENERIC_TEXT;
        verdict.warnings.push_back(std::string(STOPPED) + "out of memory");
        return verdict;
    }
    // The box never opens: the notice text is kept instead.
    setNoticeReceiver([&verdict](const std::string& text, const std::string&) { verdict.notice = text; });
    CheckRecord record;
    try {
        verdict.allowed = checkRecipients(*config, send.from, send.fields[0], send.fields[1], send.fields[2], &record);
    } catch (const std::exception& error) {
        verdict.stopped = true;
        verdict.warnings.push_back(std::string(STOPPED) + error.what());
    } catch (...) {
        verdict.stopped = true;
        verdict.warnings.push_back("the check stopped with an unknown error, so the send is refused");
    }
    setNoticeReceiver(nullptr);
    if (verdict.stopped) {
        verdict.allowed = false;
        verdict.notice = NOTICE_GENERIC_TEXT;
        rejectedAddresses.clear();  // what a stopped check recorded is not a verdict
        return verdict;
    }
    verdict.listed = record.listed;
    for (const GaveUpSearch& search : record.gaveUp) {
        if (search.judged) verdict.warnings.push_back(gaveUpWarning(*config, search, encoding));
    }
    verdict.explanation = explainRecord(*config, send.from, record, encoding);
    return verdict;
}

std::string quotedList(const std::vector<std::string>& entries, OutputEncoding encoding)
{
    std::string list;
    for (const std::string& entry : entries) {
        list += (list.empty() ? "\"" : ", \"") + quoteForMessage(entry, encoding) + "\"";
    }
    return list;
}

std::string describeVerdict(const SendVerdict& verdict, OutputEncoding encoding)
{
    if (verdict.allowed) return "allowed";
    if (verdict.listed.empty()) return "refused with the general notice";
    return "refused listing " + quotedList(verdict.listed, encoding);
}
