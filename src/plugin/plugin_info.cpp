// The plug-in's identity as the host shows it. The Japanese description is
// written as code page 932 escapes so that no editor can re-encode it.
#include "plugin_info.h"

#include <windows.h>

namespace {

const char PLUGIN_NAME[] = "Quorvex";
const char PLUGIN_VERSION[] = "Ver 0.001a";
const char PLUGIN_DATE[] = "Nov 11 2007";
const char PLUGIN_AUTHOR[] = "Quorvex Project";
const char PLUGIN_EMAIL[] = "quorvex@example.jp";
const char PLUGIN_WEB_PAGE[] = "https://quorvex.example.jp/";
// 設定した宛先へのみ送信を許可する: allows sending only to the recipients set up.
const char PLUGIN_DESCRIPTION[] =
    "\x90\xdd\x92\xe8\x82\xb5\x82\xbd\x88\xb6\x90\xe6\x82\xd6\x82\xcc\x82\xdd"
    "\x91\x97\x90\x4d\x82\xf0\x8b\x96\x89\xc2\x82\xb7\x82\xe9";

static_assert(sizeof(PLUGIN_DESCRIPTION) == 33, "16 double-byte characters and the terminator");

}  // namespace

void FillPluginInfo(PluginInfo* info)
{
    info->headerCode = PLUGIN_INFO_HEADER_CODE;
    lstrcpyA(info->name, PLUGIN_NAME);
    lstrcpyA(info->version, PLUGIN_VERSION);
    lstrcpyA(info->date, PLUGIN_DATE);
    lstrcpyA(info->author, PLUGIN_AUTHOR);
    lstrcpyA(info->email, PLUGIN_EMAIL);
    lstrcpyA(info->webPage, PLUGIN_WEB_PAGE);
    lstrcpyA(info->description, PLUGIN_DESCRIPTION);
    lstrcpyA(info->extraText1, "");
    lstrcpyA(info->extraText2, "");
    lstrcpyA(info->extraText3, "");
    lstrcpyA(info->extraText4, "");
    lstrcpyA(info->extraText5, "");
}
