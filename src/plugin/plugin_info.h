// The host's plug-in information record and the one function that fills it.
// The layout belongs to the host: its byte offsets are the interface.
#pragma once

#include <cstddef>
#include <cstdint>

struct PluginInfo {
    std::int32_t headerCode;
    char name[100];
    char version[100];
    char date[100];
    char author[100];
    char email[100];
    char webPage[100];
    char description[10240];
    char extraText1[100];
    char extraText2[10240];
    char extraText3[100];
    char extraText4[100];
    // Runs on to the end of the host's record, whose size the host chooses;
    // only its first byte is ever written here.
    char extraText5[1];
};

static_assert(offsetof(PluginInfo, headerCode) == 0, "record layout");
static_assert(offsetof(PluginInfo, name) == 4, "record layout");
static_assert(offsetof(PluginInfo, version) == 104, "record layout");
static_assert(offsetof(PluginInfo, date) == 204, "record layout");
static_assert(offsetof(PluginInfo, author) == 304, "record layout");
static_assert(offsetof(PluginInfo, email) == 404, "record layout");
static_assert(offsetof(PluginInfo, webPage) == 504, "record layout");
static_assert(offsetof(PluginInfo, description) == 604, "record layout");
static_assert(offsetof(PluginInfo, extraText1) == 10844, "record layout");
static_assert(offsetof(PluginInfo, extraText2) == 10944, "record layout");
static_assert(offsetof(PluginInfo, extraText3) == 21184, "record layout");
static_assert(offsetof(PluginInfo, extraText4) == 21284, "record layout");
static_assert(offsetof(PluginInfo, extraText5) == 21384, "record layout");

constexpr std::int32_t PLUGIN_INFO_HEADER_CODE = 10;

// Writes the plug-in's identity into the host's record: the header code and
// each text with its terminator at the start of its field. The bytes after
// each terminator keep what the host put there.
void FillPluginInfo(PluginInfo* info);
