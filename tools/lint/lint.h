// The configuration lint: every line that the plug-in skips without a word or
// that has no effect, and every pattern that allows more than it seems to.
#pragma once

#include <string>
#include <vector>

#include <map>

#include "lint_finding.h"
#include "pattern_store.h"
#include "rule_store.h"

// What the lints of one run share: the run's analysed patterns, and what the
// analyses found on each pattern text (as a rule and as a section name), so
// that a pattern written in many sections, or in both files of a
// comparison, is analysed once.
class LintMemory {
public:
    explicit LintMemory(PatternStore& patterns) : patterns_(patterns) {}
    LintMemory(const LintMemory&) = delete;
    LintMemory& operator=(const LintMemory&) = delete;

    PatternStore& patterns() { return patterns_; }

    struct PatternFinding {
        LintKind kind;
        FindingData data;
    };
    using PatternFindings = std::vector<PatternFinding>;
    // The findings on the text as a rule (`addressPattern`) or as a section
    // name, worked out by `find` the first time.
    template <typename Find>
    const PatternFindings& findingsOn(const std::string& source, bool addressPattern, Find find)
    {
        std::map<std::string, PatternFindings>& known = findings_[addressPattern ? 1 : 0];
        const auto found = known.find(source);
        if (found != known.end()) return found->second;
        return known.emplace(source, find()).first->second;
    }

private:
    PatternStore& patterns_;
    std::map<std::string, PatternFindings> findings_[2];
};

// Parses `bytes` as the plug-in would into `parsed` (with the rule texts),
// and returns the findings in line order, as data; lint_words.h makes their
// words. The parse is the one the run judges with.
std::vector<LintFinding> lintConfig(const std::string& bytes, RuleStore& parsed, LintMemory& memory);
// The same with a parse and a memory of its own.
std::vector<LintFinding> lintConfig(const std::string& bytes);
