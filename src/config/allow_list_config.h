// The loaded allow-list configuration: one process-wide object that holds the
// default rule set and the sender sections, and re-reads its file when the
// file's last-write time changes.
#pragma once

#include <memory>
#include <string>

#include "platform.h"
#include "rule_set.h"

class AllowListConfig {
public:
    // The process-wide object, created empty on first use; null only when it
    // cannot be allocated (the next call tries again).
    static AllowListConfig* instance();

    // Empties the store, then reads the file at `path` (which may be this
    // object's own `path`). True when the file was read to its end.
    bool load(const std::string& path);

    // True when the file's last-write time differs from the stored one, or
    // when the file appeared or disappeared since the last load.
    bool hasChanged() const;

    // Drops every rule set and sender section.
    void clear();

    std::string path;
    FileTime lastWriteTime;  // zero until a load finds and reads the file
    bool fileFound = false;  // the last load found and read the file
    // Filled by parseConfig.
    std::unique_ptr<RuleSet> defaultRules;
    SenderRuleMap senderRules;
};

// Re-reads the configuration when its file changed. False when there is no
// configuration object or the re-read failed.
bool reloadConfigIfChanged();
