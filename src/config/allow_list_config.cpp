// The configuration store: its one process-wide object, loading and reload.
#include "allow_list_config.h"

#include <new>

#include "config_parse.h"

namespace {
AllowListConfig* configInstance = nullptr;
}

AllowListConfig* AllowListConfig::instance()
{
    if (!configInstance) configInstance = new (std::nothrow) AllowListConfig;
    return configInstance;
}

bool AllowListConfig::load(const std::string& newPath)
{
    clear();
    if (&newPath != &path) path = newPath;

    FileTime seen;
    const bool found = readLastWriteTime(path, seen);
    std::string bytes;
    if (!found || !readFileBytes(path, bytes)) {
        // Missing or unreadable (held exclusively by an editor, say): the
        // configuration stays empty and the stored time is forgotten, so the
        // next check that finds the file readable loads it.
        lastWriteTime = FileTime{};
        fileFound = false;
        return false;
    }
    try {
        // A rule set that could not be allocated ends the parse early: the
        // sections read so far stay, but the time is not kept, so the next
        // check reads the whole file again.
        if (!parseConfig(bytes, *this, nullptr, ruleTexts)) {
            lastWriteTime = FileTime{};
            fileFound = false;
            return false;
        }
        lastWriteTime = seen;
        fileFound = true;
        return true;
    } catch (...) {
        // Memory ran out halfway through the file: keep no half-read rules
        // and no time, so that the next check reads the file again.
        clear();
        lastWriteTime = FileTime{};
        fileFound = false;
        throw;
    }
}

bool AllowListConfig::hasChanged() const
{
    FileTime current;
    const bool found = readLastWriteTime(path, current);
    // A file that appeared or disappeared is a change; so is any other time,
    // earlier as well as later (an older copy put back).
    if (found != fileFound) return true;
    return found && current != lastWriteTime;
}

bool reloadConfigIfChanged()
{
    AllowListConfig* config = AllowListConfig::instance();
    if (!config) return false;
    if (!config->hasChanged()) return true;
    return config->load(config->path);
}
