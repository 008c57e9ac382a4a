// The loaded allow-list configuration: one process-wide object that holds the
// default rule set and the sender sections, and re-reads its file when the
// file's last-write time changes.
#pragma once

#include <memory>
#include <string>

#include "platform.h"
#include "rule_store.h"

// The rules live in the RuleStore that this object is; `load` has the parse
// fill it.
class AllowListConfig : public RuleStore {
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

    std::string path;
    FileTime lastWriteTime;  // zero until a load finds and reads the file
    bool fileFound = false;  // the last load found and read the file
    // Whether every load keeps the rules' pattern texts and the sections'
    // names: the tools print them, the plug-in never reads them.
    RuleTexts ruleTexts = RuleTexts::Drop;
};

// Re-reads the configuration when its file changed. False when there is no
// configuration object or the re-read failed.
bool reloadConfigIfChanged();
