// What one evaluation of a send found out besides its verdict, kept when the
// caller asks for it: the rule that allowed each entry and the sections that
// selected the sender. Tools print it; the plug-in does not ask for it.
#pragma once

#include <string>
#include <vector>

#include "recipient_fields.h"
#include "rule_set.h"

// What decided one recipient entry.
struct EntryDecision {
    std::string entry;                    // the entry as judged, without its line end
    const PatternRule* rule = nullptr;    // the rule that allowed it; null: none did
    const SenderRule* section = nullptr;  // the section of `rule`; null: the default rules
    bool allList = false;                 // `rule` is on the ALL list, not on the field's own list
};

struct CheckRecord {
    // Per field, in RECIPIENT_FIELDS order, every entry in the order of the
    // field. On an allowed send the rules that allowed it; on a refused one
    // the default rules' decisions and, for what they left, the first
    // selected section that allowed the entry although it refused the send.
    std::vector<EntryDecision> entries[RECIPIENT_FIELD_COUNT];
    std::vector<const SenderRule*> selected;  // sections whose sender pattern was found, in visit order
};
