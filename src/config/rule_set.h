// The rules of one configuration section, and the sections keyed by sender.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pattern.h"

// One section's four pattern lists, each in the order of its lines in the file.
struct RuleSet {
    PatternList all;
    PatternList to;
    PatternList cc;
    PatternList bcc;
};

// One sender section: the compiled pattern of its header and its rules.
struct SenderRule {
    std::unique_ptr<const Pattern> sender;
    std::unique_ptr<RuleSet> rules;
    std::string name;  // the header's text; empty unless the parse kept texts (rule_store.h)
    unsigned line = 0;
};

// Sections in the order of their headers in the file. Each header gets its
// own entry, so two sections with the same header text are two entries.
// File order keeps the order of the names in a notice stable from one load
// to the next.
using SenderRuleMap = std::vector<SenderRule>;
