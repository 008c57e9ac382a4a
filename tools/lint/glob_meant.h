// A pattern written as a file-name wildcard ("*@example.co.jp"), where the
// configuration wants a regular expression: the regular expression that was
// probably meant, for the finding that says the pattern does not compile.
#pragma once

#include <optional>
#include <string>

// The regular expression a wildcard text means, anchored at both ends: "*"
// any run of bytes that are neither "@" nor blanks (one or more where it
// stands for a whole local part or label), "?" one such byte, "." and "+"
// themselves. None unless `pattern` holds "*" or "?" and otherwise only the
// letters, digits and marks of an address.
std::optional<std::string> regexMeantByGlob(const std::string& pattern);
