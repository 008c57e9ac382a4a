// The host's events: the information record (1000) and the check before a
// send (1009). Every other event is answered with 0 and touches nothing.
#include <windows.h>

#include <cstdint>
#include <string>

#include "frame_text.h"
#include "host_api.h"
#include "plugin_frame.h"
#include "plugin_info.h"
#include "recipient_check.h"
#include "rejection_notice.h"

namespace {

// The host may hand out a null address for a list; it counts as empty.
const char* textOrEmpty(const char* text) { return text ? text : ""; }

int handleBeforeSend()
{
    int result = EVENT_RESULT_OK;
    // No exception may reach the host: it would take the mail client down.
    // The check's own failures end in its general notice (send_rules.h);
    // what is left is memory too short for the check's copies of the texts
    // or for the notice's own text.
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

        if (!checkRecipients(senderTextOf(windowText), to, cc, bcc)) result = EVENT_RESULT_CANCEL;
    } catch (...) {
        // An allow-list fails closed. No text can be built: the fixed bytes
        // of the general notice are shown as they stand.
        result = EVENT_RESULT_CANCEL;
        MessageBoxA(hostWindow, NOTICE_GENERIC_TEXT, NOTICE_CAPTION, MB_OK);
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
