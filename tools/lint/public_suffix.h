// Public suffixes: names under which anybody can register a domain ("com",
// "co.jp", "github.io"), by the Public Suffix List's rules, wildcards and
// exceptions. A pattern that names only such a suffix names no one's domain.
#pragma once

#include <string>

// True when `domain` (labels joined by dots, no trailing dot; ASCII letters
// in any case) is a public suffix. A name of one label is one by the list's
// default rule, whether the list has it or not.
bool isPublicSuffix(const std::string& domain);
