// The parts of the platform services that are the same on every platform:
// the call counters, the file reader's test seam and the choice between a
// notice receiver and the box.
#include <utility>

#include "file_read_hook.h"
#include "native_notice.h"
#include "platform.h"

namespace {
NoticeReceiver& receiver()
{
    static NoticeReceiver instance;
    return instance;
}

std::function<void()>& readHook()
{
    static std::function<void()> instance;
    return instance;
}
}  // namespace

void setFileReadHook(std::function<void()> hook) { readHook() = std::move(hook); }

void runFileReadHook()
{
    if (readHook()) readHook()();
}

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
