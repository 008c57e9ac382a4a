// The mail client's 47 EDA_ functions in the order of its table, written
// once for the test host: quorvex_host.cpp defines and counts them from this
// list, and tests/win/CMakeLists.txt reads the names of its X( lines to write
// each host build's .def file. The plug-in keeps its own list in
// src/plugin/host_api.h, written apart on purpose so that a slip in one
// cannot hide in the other; host_list_check.cpp stops the build when the two
// differ.
//
// X(name, how the host defines it): plain counts the call and returns 0; own
// is written out in quorvex_host.cpp.
#pragma once

#define HOST_FUNCTIONS(X)                    \
    X(EDA_AppendMessage, plain)          \
    X(EDA_MakeLoginURLEncoding, plain)   \
    X(EDA_ReceiveArticleBbs, plain)      \
    X(EDA_GetWebDataEx, plain)           \
    X(EDA_ReleaseEdmaxBuffer, own)       \
    X(EDA_DispMessageOnStatusBar, plain) \
    X(EDA_WebLogin, plain)               \
    X(EDA_GetAindexFolderPath, plain)    \
    X(EDA_ListUpFiles, plain)            \
    X(EDA_ListUpAllFiles, plain)         \
    X(EDA_GetLayoutParam, plain)         \
    X(EDA_SetLayoutParam, plain)         \
    X(EDA_GetListColumnWidth, plain)     \
    X(EDA_SetListColumnWidth, plain)     \
    X(EDA_SetListColumnName, plain)      \
    X(EDA_GetCurrentCtxpath, plain)      \
    X(EDA_OpenTheUrl, plain)             \
    X(EDA_ConvUtf8ToSjis, plain)         \
    X(EDA_GetTempID, plain)              \
    X(EDA_GetPointedUrl, plain)          \
    X(EDA_GetPointedMailAdr, plain)      \
    X(EDA_GetPointedMessageId, plain)    \
    X(EDA_GetMessageCount, plain)        \
    X(EDA_GetNextMessagePath, plain)     \
    X(EDA_GetMessage, plain)             \
    X(EDA_ReplaceMessage, plain)         \
    X(EDA_ReDispListAndView, plain)      \
    X(EDA_SelectMessage, plain)          \
    X(EDA_CopyMessage, plain)            \
    X(EDA_MoveMessage, plain)            \
    X(EDA_DeleteMessage, plain)          \
    X(EDA_OpenAllThread, plain)          \
    X(EDA_CloseAllThread, plain)         \
    X(EDA_CompactCurrentFolder, plain)   \
    X(EDA_GetStaticWindows, own)         \
    X(EDA_GetTempWindows, plain)         \
    X(EDA_RunMacro, plain)               \
    X(EDA_GetCurAdrInfo, own)            \
    X(EDA_SetCurAdrInfo, plain)          \
    X(EDA_GetAttachPaths, plain)         \
    X(EDA_AppendAttachPaths, plain)      \
    X(EDA_DeleteAttachPath, plain)       \
    X(EDA_GetEditCount, plain)           \
    X(EDA_GetEditText, plain)            \
    X(EDA_SetEditText, plain)            \
    X(EDA_IsCommunicatingNow, plain)     \
    X(EDA_GetEdmaxVersion, plain)
