// Sender selection and rule evaluation.
#include "recipient_check.h"

#include "allow_list_config.h"
#include "field_match.h"
#include "rejection_notice.h"

namespace {

// Default pass on one field: ALL first, then the field's own list on what ALL
// left; the field keeps the entries that neither allowed.
bool collectField(const PatternList& all, const PatternList& own, std::string& field)
{
    if (checkField(all, field, true)) return true;
    return checkField(own, field, true);
}

// Section pass on one field, which stays as it is: ALL collecting into
// `scratch`, then the own list stopping at the first refused entry, which it
// records. An empty ALL list would leave the field's text as it is, so the
// own list then reads the field itself. `scratch` is shared by the three
// fields of one section so that a section costs at most one allocation.
bool judgeField(const PatternList& all, const PatternList& own, const std::string& field, std::string& scratch)
{
    if (all.empty()) return checkFieldStopping(own, field);
    if (collectRemainder(all, field, scratch)) return true;
    return checkFieldStopping(own, scratch);
}

// Judges the three recipient fields by one section's rules.
// defaultPass true: collecting mode throughout, all three fields are judged
// and rewritten to the entries that were not allowed.
// defaultPass false: the fields are left as they are; the first refused
// entry of the first failing field is recorded in rejectedAddresses.
bool evaluateRules(const RuleSet& rules, std::string& toField, std::string& ccField, std::string& bccField,
                   bool defaultPass)
{
    if (defaultPass) {
        // All three fields are judged even after one fails, so every field
        // is cut down to its remainder for the sections.
        const bool toPassed = collectField(rules.all, rules.to, toField);
        const bool ccPassed = collectField(rules.all, rules.cc, ccField);
        const bool bccPassed = collectField(rules.all, rules.bcc, bccField);
        return toPassed && ccPassed && bccPassed;
    }
    std::string scratch;
    return judgeField(rules.all, rules.to, toField, scratch) && judgeField(rules.all, rules.cc, ccField, scratch) &&
           judgeField(rules.all, rules.bcc, bccField, scratch);
}

}  // namespace

bool checkRecipients(const AllowListConfig& config, std::string from, std::string to, std::string cc, std::string bcc)
{
    rejectedAddresses.clear();

    if (config.defaultRules && evaluateRules(*config.defaultRules, to, cc, bcc, true)) return true;

    // One section must allow the whole remainder; the fields stay as the
    // default pass left them, so the order of the sections never changes the
    // verdict, only the order of the names in the notice.
    for (const SenderRule& section : config.senderRules) {
        if (!patternFound(*section.sender, from)) continue;
        if (evaluateRules(*section.rules, to, cc, bcc, false)) return true;
    }
    showRejectionNotice();
    return false;
}

bool checkRecipients(std::string from, std::string to, std::string cc, std::string bcc)
{
    const AllowListConfig* config = AllowListConfig::instance();
    if (!config) {
        // No configuration object could be made: nothing allows the send.
        rejectedAddresses.clear();
        showRejectionNotice();
        return false;
    }
    return checkRecipients(*config, std::move(from), std::move(to), std::move(cc), std::move(bcc));
}
