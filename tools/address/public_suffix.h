// Public suffixes: names under which anybody can register a domain ("com",
// "co.jp", "*.kobe.jp", "github.io"), by the Public Suffix List's algorithm on
// the list built into the program. A domain is owned at its registrable
// level, its public suffix and one label more; a suffix is no one's domain.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The queries take a domain as labels joined by dots, without a dot at its
// end: ASCII letters in either case, an internationalised label in UTF-8 or
// in punycode ("xn--..."), the list holding both forms of each of its names.
// Their answers are in lower case and in the forms the domain was written in.

// The number of labels of the domain's public suffix: the labels that the
// prevailing rule covers (the longest rule that matches, unless an exception
// matches; then that rule without its leftmost label). At least the last
// label, by the list's default rule "*". The domain is owned at one label
// more, unless it is its own public suffix.
std::size_t publicSuffixLabels(const std::string& domain);

// True when the list has a rule for a name that ends in `tail` or for `tail`
// itself: then the labels before `tail` can still change where a domain's
// public suffix ends. False for every other name, whose public suffix is its
// own for every domain that ends in it.
bool publicSuffixListReaches(const std::string& tail);

// The number of labels of the public suffix of a domain that ends in "." and
// `tail` (or is one label) with a label before `tail` that no rule names.
std::size_t publicSuffixLabelsAfterUnlisted(const std::string& tail);

// The rules of the list that make a name below `domain` a public suffix, so
// that it belongs to someone else: each name, and whether only the names
// one label below it are (a wildcard rule; `domain` itself may be one). None
// when an exception rule makes `domain` registrable whatever stands before.
struct SuffixBelow {
    std::string name;
    bool wildcard = false;
};
std::vector<SuffixBelow> publicSuffixesBelow(const std::string& domain);

// A domain written in code page 932 bytes, as a pattern in Quorvex.conf holds
// it, in the form the queries take: a Japanese label ("山口" in "山口.jp") is
// compared through its Unicode form. A byte that forms no character becomes
// U+FFFD, which no name of the list holds.
std::string domainFromCp932(const std::string& bytes);

// The date of the built-in copy of the list, YYYY-MM-DD.
const char* publicSuffixListDate();
