// JSON strings for output that scripts read (quorvex-check --lint --format
// json): always UTF-8, every character kept, every control byte escaped.
#pragma once

#include <string>

// `utf8` as a JSON string with its quotes. A byte that is not part of a
// UTF-8 character (the tool's texts never hold one) becomes U+FFFD, so the
// document stays valid whatever it is given.
std::string jsonString(const std::string& utf8);
