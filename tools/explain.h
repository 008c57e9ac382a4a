// --explain: which rule decided each recipient entry of a dry run.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"

class AllowListConfig;

struct Explanation {
    bool allowed = false;            // the verdict that the explanation arrives at
    std::vector<std::string> lines;  // one per entry, To first, then Cc, then Bcc
};

// Walks the same two passes as the check (the default rules rewrite the
// fields to their remainders, then each section whose sender pattern is found
// judges a copy of what is left) and tells for every entry of the original
// fields which rule allowed it, or that nothing did. May throw like the check.
Explanation explainCheck(const AllowListConfig& config, const std::string& from, const std::string& to,
                         const std::string& cc, const std::string& bcc, OutputEncoding encoding);

// A search that the pattern library gave up on: which pattern it was.
struct GaveUpSearch {
    unsigned line = 0;            // the rule's line, or the section's header line
    std::string pattern;          // the rule's pattern, or the section's name
    bool addressPattern = true;   // a rule's pattern; false: a section's sender pattern
    std::string message;          // the library's message
};

// For a check that stopped with an error: replays the check's searches in
// the check's order up to the first one that the library gives up on and
// tells which it is. False when every search ends (the check stopped for
// another reason, such as memory).
bool findSearchThatGivesUp(const AllowListConfig& config, const std::string& from, const std::string& to,
                           const std::string& cc, const std::string& bcc, GaveUpSearch& search);
