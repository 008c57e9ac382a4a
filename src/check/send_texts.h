// The four texts of one send as the check receives them: the sender text and
// the recipient fields, code page 932 bytes as the host hands them out.
#pragma once

#include <string>

#include "recipient_fields.h"

struct SendTexts {
    std::string from;
    std::string fields[RECIPIENT_FIELD_COUNT];  // in RECIPIENT_FIELDS order
};
