// The check with its notice caught and dropped: the analyses run it many
// times and show only what it confirmed.
#include "send_verdict.h"

#include <exception>

#include "platform.h"
#include "recipient_check.h"

bool checkAllows(const AllowListConfig& config, const Send& send)
{
    if (!isChecked(send)) return true;
    NoticeReceiver before = currentNoticeReceiver();
    setNoticeReceiver([](const std::string&, const std::string&) {});
    bool allowed = false;
    try {
        allowed = checkRecipients(config, send.from, send.fields[0], send.fields[1], send.fields[2]);
    } catch (const std::exception&) {
        allowed = false;
    }
    setNoticeReceiver(std::move(before));
    return allowed;
}
