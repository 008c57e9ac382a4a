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
