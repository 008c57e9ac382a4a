// The DLL entry and start-up: open the (switched-off) log, find the
// configuration next to the DLL, bind the host's functions, load the
// configuration and keep the host window.
#include <windows.h>

#include <string>
#include <vector>

#include "allow_list_config.h"
#include "diagnostic_log.h"
#include "frame_text.h"
#include "host_api.h"
#include "platform.h"
#include "plugin_frame.h"

HMODULE pluginModule = nullptr;
HWND hostWindow = nullptr;

namespace {

constexpr DWORD MODULE_PATH_SIZE = 1024;
// Longest path Windows hands out at all.
constexpr DWORD MODULE_PATH_LIMIT = 32768;

// The DLL's full path, or empty when it cannot be read. A path longer than the
// first buffer is read again into a larger one rather than cut: a cut path
// would name some other file as the configuration.
std::string modulePathOf(HMODULE module)
{
    for (DWORD size = MODULE_PATH_SIZE; size <= MODULE_PATH_LIMIT; size *= 2) {
        std::vector<char> buffer(size, '\0');
        const DWORD length = GetModuleFileNameA(module, buffer.data(), size);
        if (length == 0) return std::string();
        if (length < size) return std::string(buffer.data(), length);
    }
    return std::string();
}

void loadConfiguration(const std::string& path)
{
    AllowListConfig* config = AllowListConfig::instance();
    if (!config) return;
    try {
        config->load(path);
    } catch (...) {
        // Out of memory halfway through the file. Nothing may leave DllMain;
        // the load has already dropped the half-read rules and the stored
        // time, so every send is refused until the next one reads the file.
    }
}

}  // namespace

int PluginStartup()
{
    DiagnosticLog::open(DIAGNOSTIC_LOG_PATH);

    std::string configPath;
    try {
        configPath = configurationPathFor(modulePathOf(pluginModule));
    } catch (...) {
        // No memory for a path: the configuration stays empty and refuses.
        configPath.clear();
    }

    // All or nothing: a host that lacks one function cannot load the plug-in,
    // and then neither the configuration nor the host window is touched.
    if (!hostApi.bind()) return 0;

    loadConfiguration(configPath);

    HWND unused = nullptr;
    hostApi.EDA_GetStaticWindows(&hostWindow, &unused, &unused, &unused, &unused);
    setNoticeOwner(hostWindow);
    return 1;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    pluginModule = module;
    return PluginStartup() ? TRUE : FALSE;
}
