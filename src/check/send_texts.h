// The four texts of one send as the check receives them: the sender text and
// the recipient fields, code page 932 bytes as the host hands them out.
#pragma once

#include <cstddef>
#include <string>

#include "recipient_fields.h"

// The longest sender text the host hands over: what follows "From: " and
// one more byte in a window text the plug-in reads into 512 bytes with its
// terminator.
constexpr std::size_t SENDER_TEXT_MAX_BYTES = 511 - 7;

struct SendTexts {
    std::string from;
    std::string fields[RECIPIENT_FIELD_COUNT];  // in RECIPIENT_FIELDS order
};
