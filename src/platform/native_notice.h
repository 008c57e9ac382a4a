// The platform's own way of showing the notice, used when no receiver is
// installed. Implemented once per platform; only the platform layer calls it.
#pragma once

#include <string>

void showNativeNotice(const std::string& text, const char* caption);
