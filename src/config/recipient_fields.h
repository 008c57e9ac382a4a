// The three recipient fields of a send and every name each one goes by: the
// configuration key of its own list, its options and column in the tools,
// and its name in an explanation. Adding a field means a row here and the
// code that truly differs for it.
#pragma once

#include <cstddef>
#include <string_view>

#include "rule_set.h"

struct RecipientField {
    const char* key;            // the configuration key of the field's own list
    const char* name;           // how an explanation names the field
    const char* inlineOption;   // quorvex-check: the field's text on the command line
    const char* fileOption;     // quorvex-check: the field's text read from a file
    PatternList RuleSet::*own;  // the field's own list in a rule set
    std::size_t policyColumn;   // its column in a policy test file (0 is the verdict, 1 the sender)
};

constexpr std::size_t RECIPIENT_FIELD_COUNT = 3;

// In the order the check judges them: To, then Cc, then Bcc.
constexpr RecipientField RECIPIENT_FIELDS[RECIPIENT_FIELD_COUNT] = {
    {"TO", "to", "--to", "--to-file", &RuleSet::to, 2},
    {"CC", "cc", "--cc", "--cc-file", &RuleSet::cc, 3},
    {"BCC", "bcc", "--bcc", "--bcc-file", &RuleSet::bcc, 4},
};

// The key of the list that applies to every field.
constexpr char ALL_KEY[] = "ALL";

// True when `key`, in upper case, names a list of a rule line: ALL_KEY or a
// field's own key.
inline bool isListKey(std::string_view key)
{
    if (key == ALL_KEY) return true;
    for (const RecipientField& field : RECIPIENT_FIELDS) {
        if (key == field.key) return true;
    }
    return false;
}
