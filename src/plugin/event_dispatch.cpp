// The host's events: the information record (1000) and the check before a
// send (1009). Every other event is answered with 0 and touches nothing.
#include <windows.h>

#include <cstdint>
#include <string>

#include "allow_list_config.h"
#include "field_match.h"
#include "frame_text.h"
#include "host_api.h"
#include "platform.h"
#include "plugin_frame.h"
#include "plugin_info.h"
#include "recipient_check.h"
#include "rejection_notice.h"

namespace {

// The host may hand out a null address for a list; it counts as empty.
const char* textOrEmpty(const char* text) { return text ? text : ""; }

// The check ended without a verdict (memory ran out; a search that the
// pattern library gives up on is the check's own matter and no longer ends
// here). An allow-list fails closed: the user gets the general notice and
// the send is refused.
void refuseWithoutVerdict()
{
    rejectedAddresses.clear();
    try {
        showNotice(NOTICE_GENERIC_TEXT, NOTICE_CAPTION);
    } catch (...) {
        // Not even the notice text could be allocated; show the fixed bytes.
        MessageBoxA(hostWindow, NOTICE_GENERIC_TEXT, NOTICE_CAPTION, MB_OK);
    }
}

int handleBeforeSend()
{
    int result = EVENT_RESULT_OK;
    // No exception may reach the host: it would take the mail client down.
    try {
        char windowText[WINDOW_TEXT_SIZE] = {};
        GetWindowTextA(hostWindow, windowText, WINDOW_TEXT_SIZE);
        windowText[WINDOW_TEXT_SIZE - 1] = '\0';

        const char* to = nullptr;
        const char* cc = nullptr;
        const char* bcc = nullptr;
        std::uint32_t unused = 0;
        hostApi.EDA_GetCurAdrInfo(&to, &cc, &bcc, &unused);
        to = textOrEmpty(to);
        cc = textOrEmpty(cc);
        bcc = textOrEmpty(bcc);

        // Only a message with no recipient at all goes out unchecked. An
        // empty To alone is no reason: a Bcc-only message would otherwise
        // reach every recipient without any rule being asked.
        if (*to != '\0' || *cc != '\0' || *bcc != '\0') {
            reloadConfigIfChanged();
            if (!checkRecipients(senderTextOf(windowText), to, cc, bcc)) result = EVENT_RESULT_CANCEL;
        }
    } catch (...) {
        result = EVENT_RESULT_CANCEL;
        refuseWithoutVerdict();
    }
    // Exactly once per send, whatever happened above; none of the host's
    // texts is touched after this.
    hostApi.EDA_ReleaseEdmaxBuffer();
    return result;
}

}  // namespace

extern "C" void __cdecl EDH_OnCmdProc() {}

extern "C" int __cdecl EDH_OnHandleEvent(int, int eventCode, int, void* eventData)
{
    switch (eventCode) {
    case EVENT_PLUGIN_INFO:
        // A record the host did not provide cannot be filled.
        if (eventData) FillPluginInfo(static_cast<PluginInfo*>(eventData));
        return EVENT_RESULT_OK;
    case EVENT_BEFORE_SEND:
        return handleBeforeSend();
    default:
        return EVENT_RESULT_OK;
    }
}
