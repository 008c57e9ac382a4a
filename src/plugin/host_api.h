// The table of the mail client's EDA_ functions. The plug-in looks every one
// of them up by name in the host's executable at start-up and refuses to load
// when one is missing, although it calls only three of them.
#pragma once

#include <windows.h>

#include <cstdint>

// Every host function takes 32-bit arguments that the caller removes.
using HostProc = int(__cdecl*)();
using GetStaticWindowsProc = int(__cdecl*)(HWND* first, HWND* second, HWND* third, HWND* fourth, HWND* fifth);
using GetCurAdrInfoProc = int(__cdecl*)(const char** to, const char** cc, const char** bcc, std::uint32_t* extra);
using ReleaseEdmaxBufferProc = int(__cdecl*)();

// The 47 functions in binding order, which is also the slot order.
#define QUORVEX_HOST_FUNCTIONS(X)                          \
    X(EDA_AppendMessage, HostProc)                         \
    X(EDA_MakeLoginURLEncoding, HostProc)                  \
    X(EDA_ReceiveArticleBbs, HostProc)                     \
    X(EDA_GetWebDataEx, HostProc)                          \
    X(EDA_ReleaseEdmaxBuffer, ReleaseEdmaxBufferProc)      \
    X(EDA_DispMessageOnStatusBar, HostProc)                \
    X(EDA_WebLogin, HostProc)                              \
    X(EDA_GetAindexFolderPath, HostProc)                   \
    X(EDA_ListUpFiles, HostProc)                           \
    X(EDA_ListUpAllFiles, HostProc)                        \
    X(EDA_GetLayoutParam, HostProc)                        \
    X(EDA_SetLayoutParam, HostProc)                        \
    X(EDA_GetListColumnWidth, HostProc)                    \
    X(EDA_SetListColumnWidth, HostProc)                    \
    X(EDA_SetListColumnName, HostProc)                     \
    X(EDA_GetCurrentCtxpath, HostProc)                     \
    X(EDA_OpenTheUrl, HostProc)                            \
    X(EDA_ConvUtf8ToSjis, HostProc)                        \
    X(EDA_GetTempID, HostProc)                             \
    X(EDA_GetPointedUrl, HostProc)                         \
    X(EDA_GetPointedMailAdr, HostProc)                     \
    X(EDA_GetPointedMessageId, HostProc)                   \
    X(EDA_GetMessageCount, HostProc)                       \
    X(EDA_GetNextMessagePath, HostProc)                    \
    X(EDA_GetMessage, HostProc)                            \
    X(EDA_ReplaceMessage, HostProc)                        \
    X(EDA_ReDispListAndView, HostProc)                     \
    X(EDA_SelectMessage, HostProc)                         \
    X(EDA_CopyMessage, HostProc)                           \
    X(EDA_MoveMessage, HostProc)                           \
    X(EDA_DeleteMessage, HostProc)                         \
    X(EDA_OpenAllThread, HostProc)                         \
    X(EDA_CloseAllThread, HostProc)                        \
    X(EDA_CompactCurrentFolder, HostProc)                  \
    X(EDA_GetStaticWindows, GetStaticWindowsProc)          \
    X(EDA_GetTempWindows, HostProc)                        \
    X(EDA_RunMacro, HostProc)                              \
    X(EDA_GetCurAdrInfo, GetCurAdrInfoProc)                \
    X(EDA_SetCurAdrInfo, HostProc)                         \
    X(EDA_GetAttachPaths, HostProc)                        \
    X(EDA_AppendAttachPaths, HostProc)                     \
    X(EDA_DeleteAttachPath, HostProc)                      \
    X(EDA_GetEditCount, HostProc)                          \
    X(EDA_GetEditText, HostProc)                           \
    X(EDA_SetEditText, HostProc)                           \
    X(EDA_IsCommunicatingNow, HostProc)                    \
    X(EDA_GetEdmaxVersion, HostProc)

struct HostApi {
#define QUORVEX_HOST_SLOT(name, type) type name = nullptr;
    QUORVEX_HOST_FUNCTIONS(QUORVEX_HOST_SLOT)
#undef QUORVEX_HOST_SLOT

    // Looks up all 47 functions in the process's main module, in slot order,
    // storing each address as it is found. Stops at the first name that is
    // missing (later slots stay null). 1 when all were found, else 0.
    int bind();
};

// QUORVEX_HOST_SLOT_BYTES comes from the build: 4 for the product, a 32-bit
// DLL; 8 only for the x86_64 test build that runs the tests under 64-bit Wine.
static_assert(sizeof(void*) == QUORVEX_HOST_SLOT_BYTES, "the compiler does not build for the width this build is for");
static_assert(sizeof(HostApi) == 47 * QUORVEX_HOST_SLOT_BYTES, "one pointer-sized slot per host function");

// The one table; every slot null until start-up binds it.
extern HostApi hostApi;
