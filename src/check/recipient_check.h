// The verdict on one send: the default rules first, then the sender sections
// whose pattern is found in the sender text.
#pragma once

#include <string>

class AllowListConfig;

// True when the send may go on. On a refusal the rejection notice has been
// shown already. The four texts are the check's own copies. May throw when
// the pattern library gives up on a search or memory runs out; the caller
// decides what a check without a verdict means.
bool checkRecipients(std::string from, std::string to, std::string cc, std::string bcc);

// The same check against a given configuration.
bool checkRecipients(const AllowListConfig& config, std::string from, std::string to, std::string cc,
                     std::string bcc);
