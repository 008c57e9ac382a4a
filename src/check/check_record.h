// What one evaluation of a send found out, kept when the caller asks for it:
// the rule that allowed each entry, the sections that selected the sender,
// and every search that the pattern library gave up on. Tools print it; the
// plug-in does not ask for it.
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

// A search that the pattern library gave up on. It counted as "not found".
struct GaveUpSearch {
    // The section of the rule, or whose sender pattern it was; null: the default rules.
    const SenderRule* section = nullptr;
    const PatternRule* rule = nullptr;    // null: the search was the section's sender pattern in the sender text
    bool allList = false;                 // `rule` is on the ALL list
    std::size_t field = 0;                // index into RECIPIENT_FIELDS, for a rule
    std::string text;                     // the entry, or the sender text
    std::string message;                  // the library's own words
    // False for a search that only the recording ran (to tell what a section
    // that had already refused would have allowed): it changed nothing.
    bool judged = true;
};

struct CheckRecord {
    bool allowed = false;
    // Per field, in RECIPIENT_FIELDS order, every entry in the order of the
    // field. On an allowed send the rules that allowed it; on a refused one
    // the default rules' decisions and, for what they left, the first
    // selected section that allowed the entry although it refused the send.
    std::vector<EntryDecision> entries[RECIPIENT_FIELD_COUNT];
    std::vector<const SenderRule*> selected;  // sections whose sender pattern was found, in visit order
    std::vector<GaveUpSearch> gaveUp;         // in the order the searches ran
    // Refused only: the entries that the notice lists, in its order; empty
    // when it shows the general text.
    std::vector<std::string> listed;
};
