// The dry-run send shared by the single check, the policy tests and the
// comparison of two configurations.
#include "send_check.h"

#include <cstring>
#include <exception>

#include "allow_list_config.h"
#include "config_finding.h"
#include "explain.h"
#include "field_match.h"
#include "pattern_label.h"
#include "platform.h"
#include "recipient_check.h"
#include "rejection_notice.h"

namespace {

const char STOPPED[] = "the check stopped with an error, so the send is refused: ";

// The library's message on a search that it gave up on, with the pattern and
// its line where the replay finds them.
std::string gaveUpReason(const Send& send, const std::string& message, OutputEncoding encoding)
{
    const AllowListConfig* config = AllowListConfig::instance();
    GaveUpSearch search;
    try {
        if (!config || !findSearchThatGivesUp(*config, send.from, send.to, send.cc, send.bcc, search)) return message;
    } catch (const std::exception&) {
        return message;  // the replay ran out of memory: the message alone
    }
    return atConfigLine(config->path, search.line,
                        patternLabel(search.pattern, search.addressPattern, encoding) +
                            ": the pattern library gave up on the search (" + quoteForMessage(search.message, encoding) +
                            ")");
}

}  // namespace

SendVerdict judgeSend(const Send& send, OutputEncoding encoding)
{
    SendVerdict verdict;
    if (send.to.empty() && send.cc.empty() && send.bcc.empty()) return verdict;

    // The box never opens: the notice text is kept instead.
    setNoticeReceiver([&verdict](const std::string& text, const std::string&) { verdict.notice = text; });
    bool searchGaveUp = false;
    try {
        verdict.allowed = checkRecipients(send.from, send.to, send.cc, send.bcc);
    } catch (const boost::regex_error& error) {
        verdict.stopped = true;
        searchGaveUp = true;
        verdict.error = error.what();
    } catch (const std::exception& error) {
        verdict.stopped = true;
        verdict.error = std::string(STOPPED) + error.what();
    } catch (...) {
        verdict.stopped = true;
        verdict.error = "the check stopped with an unknown error, so the send is refused";
    }
    setNoticeReceiver(nullptr);
    if (verdict.stopped) {
        verdict.allowed = false;
        verdict.notice = NOTICE_GENERIC_TEXT;
        rejectedAddresses.clear();  // what a stopped check recorded is not a verdict
    }
    if (searchGaveUp) verdict.error = STOPPED + gaveUpReason(send, verdict.error, encoding);
    return verdict;
}

std::vector<std::string> listedEntries(const std::string& notice)
{
    std::vector<std::string> entries;
    const std::string prefix = NOTICE_LIST_PREFIX;
    const std::string ending = std::string(NOTICE_LIST_SUFFIX) + NOTICE_ADVICE;
    if (notice.size() < prefix.size() + ending.size() || notice.compare(0, prefix.size(), prefix) != 0 ||
        notice.compare(notice.size() - ending.size(), ending.size(), ending) != 0) {
        return entries;
    }
    const std::string list = notice.substr(prefix.size(), notice.size() - prefix.size() - ending.size());
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find(ENTRY_SEPARATOR, start);
        if (end == std::string::npos) break;
        entries.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}
