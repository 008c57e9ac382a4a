// The verdict on one send: the default rules first, then the sender sections
// whose pattern is found in the sender text.
#pragma once

#include <string>

class AllowListConfig;
struct CheckRecord;

// True when the send may go on. On a refusal the rejection notice has been
// shown already: it lists the refused entries, or shows the general text
// when none was named or a search gave up on the way (such a search counts
// as "not found" for its pattern). The four texts are the check's own
// copies. May throw when memory runs out; the caller decides what a check
// without a verdict means.
bool checkRecipients(std::string from, std::string to, std::string cc, std::string bcc);

// The same check against a given configuration. With `record`, the same
// evaluation also fills it with its reasons.
bool checkRecipients(const AllowListConfig& config, std::string from, std::string to, std::string cc,
                     std::string bcc, CheckRecord* record = nullptr);
