// Opening the diagnostic log. Nothing writes to it; with the switch off (as
// built) opening it touches neither the heap nor the file system.
#include "diagnostic_log.h"

#include <new>

bool DiagnosticLog::enabled = false;
DiagnosticLog* DiagnosticLog::instance = nullptr;

bool DiagnosticLog::open(const char* path)
{
    // A null path would make the string constructor throw; treat it as empty.
    return open(std::string(path ? path : ""));
}

bool DiagnosticLog::open(const std::string& path)
{
    if (!enabled || instance) return true;

    instance = new (std::nothrow) DiagnosticLog;
    if (!instance) return false;
    InitializeCriticalSection(&instance->lock);

    if (path.empty()) return false;
    instance->path = path;
    // Append, text mode, no other flag; a failed open only sets the stream's
    // fail state (its exception mask is empty), and is not retried.
    instance->stream.open(path, std::ios::out | std::ios::app);
    return true;
}
