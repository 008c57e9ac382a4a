// The policy file's lines over sets ("never" and "always"), proven over
// every send they describe, or refuted by a send that the check confirms,
// or left undecided where the analysis cannot follow a pattern.
#pragma once

#include <string>

#include <memory>

#include "config_languages.h"
#include "policy_file.h"
#include "send_check.h"

class AllowListConfig;

struct SetLineResult {
    enum class Outcome { Proven, Refuted, Undecided };
    Outcome outcome = Outcome::Undecided;
    bool hasExample = false;  // Refuted: `example` is a send the check judges against the line
    Send example;
    std::string why;  // Refuted without an example, Undecided: in words for an administrator (UTF-8)
};

// Judges the lines over sets of one configuration, which it analyses once
// for all of them, with the patterns of `patterns` (the run's store).
// A "never" line holds when no send from a sender it names with an entry it
// names in a field is allowed: an entry refused alone is refused in every
// send that holds it, so one-entry sends decide it. An "always" line holds
// when every send from a sender it names whose entries are all ones it
// names (any number of them, in the fields it names; a field may also hold
// no entry) is allowed.
class SetLineJudge {
public:
    SetLineJudge(const AllowListConfig& config, PatternStore& patterns);
    ~SetLineJudge();
    SetLineResult judge(const PolicySetLine& line);

private:
    struct Analysis;
    const AllowListConfig& config_;
    LanguageStore store_;
    std::unique_ptr<Analysis> analysis_;  // made on the first line
};

// One line alone, with a store of its own.
SetLineResult judgeSetLine(const AllowListConfig& config, const PolicySetLine& line);
