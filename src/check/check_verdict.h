// The verdict on one send as a value: allowed or refused, what the notice of
// a refusal lists, and the searches that the pattern library gave up on
// while the verdict was reached (kept always: they are rare, and a tool
// warns of them without asking for the whole record).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "rule_set.h"

// A search that the pattern library gave up on. It counted as "not found".
struct GaveUpSearch {
    // The section of the rule, or whose sender pattern it was; null: the default rules.
    const SenderRule* section = nullptr;
    const PatternRule* rule = nullptr;  // null: the search was the section's sender pattern in the sender text
    bool allList = false;               // `rule` is on the ALL list
    std::size_t field = 0;              // index into RECIPIENT_FIELDS, for a rule
    std::string text;                   // the entry, or the sender text
    std::string message;                // the library's own words
};

struct CheckVerdict {
    bool allowed = false;
    // Refused: the entries that the notice lists, in its order, each as the
    // check judged it (without its line end); empty when the notice shows
    // the general text.
    std::vector<std::string> listed;
    std::vector<GaveUpSearch> gaveUp;  // in the order the searches ran
};
