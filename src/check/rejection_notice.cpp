// The rejection notice. The texts are Shift_JIS bytes written as escapes so
// that no compiler or editor can re-encode them.
#include "rejection_notice.h"

#include "field_entries.h"
#include "platform.h"

#define QUORVEX_ADVICE                                                                          \
    "\x91\x97\x90\x4d\x90\xe6\x82\xf0\x8c\xa9\x92\xbc\x82\xb7\x82\xa9\x81\x41\x90\xdd\x92\xe8" \
    "(Quorvex.conf)"                                                                            \
    "\x82\xf0\x8c\xa9\x92\xbc\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42"

const char NOTICE_GENERIC_TEXT[] =
    "\x82\xc8\x82\xf1\x82\xa9\x91\xca\x96\xda\x82\xc5\x82\xb7\x81\x42\x81\x42\x81\x42"
    "\r\n" QUORVEX_ADVICE;
const char NOTICE_LIST_PREFIX[] =
    "\x8b\x96\x89\xc2\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x83\x41\x83\x68\x83\x8c\x83\x58"
    "(";
const char NOTICE_LIST_SUFFIX[] = ")\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42\x81\x42\x81\x42\r\n";
const char NOTICE_ADVICE[] = QUORVEX_ADVICE;
const char NOTICE_CAPTION[] = "Quorvex";

std::string rejectedAddresses;

std::string listedEntriesText(const std::vector<std::string>& listed)
{
    std::string text;
    for (const std::string& entry : listed) {
        text += entry;
        text += ENTRY_SEPARATOR;
    }
    return text;
}

std::string buildNoticeText(const std::string& rejected)
{
    if (rejected.empty()) return NOTICE_GENERIC_TEXT;
    std::string text = NOTICE_LIST_PREFIX;
    text += rejected;
    text += NOTICE_LIST_SUFFIX;
    text += NOTICE_ADVICE;
    return text;
}

void showRejectionNotice()
{
    // Taken out before the box: the list is empty afterwards even when
    // memory runs out for the notice's text.
    std::string rejected;
    rejected.swap(rejectedAddresses);
    showNotice(buildNoticeText(rejected), NOTICE_CAPTION);
}
