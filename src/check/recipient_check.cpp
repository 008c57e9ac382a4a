// The plug-in's check: the judgement of send_rules.h, its refusal handed to
// the rejection notice through rejectedAddresses, which nothing else writes.
#include "recipient_check.h"

#include <utility>

#include "allow_list_config.h"
#include "rejection_notice.h"
#include "send_rules.h"

bool checkRecipients(std::string from, std::string to, std::string cc, std::string bcc)
{
    const SendTexts send{std::move(from), {std::move(to), std::move(cc), std::move(bcc)}};
    const CheckVerdict verdict = judgeSend(send, reloadConfigIfChanged).verdict;
    if (verdict.allowed) return true;
    rejectedAddresses = listedEntriesText(verdict.listed);
    showRejectionNotice();
    return false;
}
