// The rules that one configuration file yields: the default rule set and the
// sender sections. The parse fills a store; the configuration object owns
// one and hands it to the check.
#pragma once

#include <memory>

#include "rule_set.h"

// Whether a parse keeps each rule's pattern text (PatternRule::source) and
// each section's name (SenderRule::name) beside the compiled patterns. The
// plug-in judges with the compiled patterns alone; the tools print the texts.
enum class RuleTexts { Drop, Keep };

struct RuleStore {
    std::unique_ptr<RuleSet> defaultRules;  // null: the file had no rule before its first header
    SenderRuleMap senderRules;

    // Drops every rule set and sender section.
    void clear()
    {
        senderRules.clear();
        defaultRules.reset();
    }
};
