// The plug-in's diagnostic log: one append-only file per process, opened at
// start-up only when the switch is on. The switch is off in every build, so
// opening does nothing and no log file is ever created.
#pragma once

#include <windows.h>

#include <fstream>
#include <string>

// Start-up opens the log at this fixed place, not next to the DLL.
constexpr char DIAGNOSTIC_LOG_PATH[] = "J:\\Quorvex.log";

class DiagnosticLog {
public:
    static bool open(const char* path);
    // True while the switch is off or a log object exists already; false when
    // the object cannot be allocated or the path is empty. A file that cannot
    // be opened is not a failure: the stream just stays closed.
    static bool open(const std::string& path);

    // Off from load on; nothing in the plug-in turns it on.
    static bool enabled;
    // The one log object, made by the first open with the switch on; never freed.
    static DiagnosticLog* instance;

    std::string path;
    std::ofstream stream;
    CRITICAL_SECTION lock;

private:
    DiagnosticLog() = default;
};
