// Public suffixes: names under which anybody can register a domain ("com",
// "co.jp", "*.kobe.jp", "github.io"), by the Public Suffix List's algorithm on
// the list built into the program. A domain is owned at its registrable
// level, its public suffix and one label more; a suffix is no one's domain.
#pragma once

#include <optional>
#include <string>

// The queries take a domain as labels joined by dots, without a dot at its
// end: ASCII letters in either case, an internationalised label in UTF-8 or
// in punycode ("xn--..."), the list holding both forms of each of its names.
// Their answers are in lower case and in the forms the domain was written in.

// The domain's public suffix: the labels that the prevailing rule covers
// (the longest rule that matches, unless an exception matches; then that
// rule without its leftmost label). At least the last label, by the list's
// default rule "*".
std::string publicSuffix(const std::string& domain);

// The public suffix and the one label before it. None when the domain is
// itself a public suffix, or when that label is empty (".co.jp").
std::optional<std::string> registrableDomain(const std::string& domain);

// True when the domain is its own public suffix; a name of one label always
// is.
bool isPublicSuffix(const std::string& domain);

// A domain written in code page 932 bytes, as a pattern in Quorvex.conf holds
// it, in the form the queries take: a Japanese label ("山口" in "山口.jp") is
// compared through its Unicode form. A byte that forms no character becomes
// U+FFFD, which no name of the list holds.
std::string domainFromCp932(const std::string& bytes);

// The date of the built-in copy of the list, YYYY-MM-DD.
const char* publicSuffixListDate();
