// --explain: the check's own record of a send, told line by line.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"

class AllowListConfig;
struct CheckRecord;

// One line per entry, To first, then Cc, then Bcc: the rule that allowed it
// (the default rules or a section, the list, the pattern and its line), or
// that none did, with a rule that would allow it ignoring case; then, when
// sections were tried, the sender text as used (line ends, tabs and bytes
// that are no Shift_JIS character as escapes) and the sections it selected,
// or the nearest miss; then one line per search that the pattern library
// gave up on. `record` comes from the check against `config`, with `from` as the
// sender text.
std::vector<std::string> explainRecord(const AllowListConfig& config, const std::string& from,
                                       const CheckRecord& record, OutputEncoding encoding);
