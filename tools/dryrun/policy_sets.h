// The policy file's lines over sets ("never" and "always"), proven over
// every send they describe, or refuted by a send that the check confirms,
// or left undecided where the analysis cannot follow a pattern.
#pragma once

#include <string>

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

// A "never" line holds when no send from a sender it names with an entry it
// names in a field is allowed: an entry refused alone is refused in every
// send that holds it, so one-entry sends decide it. An "always" line holds
// when every send from a sender it names whose entries are all ones it
// names (any number of them, in the fields it names) is allowed.
SetLineResult judgeSetLine(const AllowListConfig& config, const PolicySetLine& line);
