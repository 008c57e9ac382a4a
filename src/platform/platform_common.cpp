// The parts of the platform services that are the same on every platform:
// the call counters and the choice between a notice receiver and the box.
#include <utility>

#include "native_notice.h"
#include "platform.h"

namespace {
NoticeReceiver& receiver()
{
    static NoticeReceiver instance;
    return instance;
}
}  // namespace

FileServiceCounts& fileServiceCounts()
{
    static FileServiceCounts counts;
    return counts;
}

void showNotice(const std::string& text, const char* caption)
{
    if (receiver()) {
        receiver()(text, caption);
        return;
    }
    showNativeNotice(text, caption);
}

void setNoticeReceiver(NoticeReceiver r) { receiver() = std::move(r); }
