// What the DLL's entry, start-up and event dispatch share: the process-wide
// handles, the host's event codes and results, and the exported entry points.
#pragma once

#include <windows.h>

// The DLL's own module, kept by the DLL entry before start-up.
extern HMODULE pluginModule;
// The host window whose text carries the "From: " line and which owns the
// rejection notice; set once at start-up.
extern HWND hostWindow;

constexpr int EVENT_PLUGIN_INFO = 1000;
constexpr int EVENT_BEFORE_SEND = 1009;
constexpr int EVENT_RESULT_OK = 0;
constexpr int EVENT_RESULT_CANCEL = 2;

// Room for the host window's text: at most 511 bytes and the terminator.
constexpr int WINDOW_TEXT_SIZE = 512;

// Prepares the plug-in inside the process-attach notification; 0 when the
// host lacks one of its functions, and the load must then be refused.
int PluginStartup();

extern "C" {
// The host's two ways in; both take 32-bit arguments that the caller removes.
void __cdecl EDH_OnCmdProc();
int __cdecl EDH_OnHandleEvent(int unused1, int eventCode, int unused3, void* eventData);
}
