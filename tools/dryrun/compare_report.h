// What quorvex-check --compare prints of a comparison over every send, and
// the lint's findings that the edit brings.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"
#include "language_compare.h"

struct CompareNames {
    std::string before;  // the old file's path, as given
    std::string after;
    OutputEncoding encoding = OutputEncoding::Utf8;
};

// The changes in the order they are told: by the first section of the new
// file whose senders they reach, newly allowed first, then by domain.
std::vector<const LanguageChange*> changesInOrder(const LanguageComparison& comparison);

// One line of a change: "newly allowed: to "x@y" from senders of section
// "S" (line 12), e.g. "a@b"", and how many more groups of senders it reaches.
std::string describeChange(const LanguageChange& change, const CompareNames& names);

// The changed notices in the same order, and the line of one:
// "notice changed: to "x@y" from senders of section "S" (line 12), e.g.
// "a@b": refused under both files, listing "x@y" in OLD and the general
// text now".
std::vector<const NoticeChange*> noticesInOrder(const LanguageComparison& comparison);
std::string describeNotice(const NoticeChange& change, const CompareNames& names);
// The first change told, of either kind; empty when there is none.
std::string firstChange(const LanguageComparison& comparison, const CompareNames& names);

// "not proven: ..." for each pattern the analysis could not follow exactly
// and for the budget it hit.
std::vector<std::string> notProvenLines(const LanguageComparison& comparison, const CompareNames& names);

// The lines of the comparison: the not-proven lines, each change, each
// analysis fault.
std::vector<std::string> comparisonLines(const LanguageComparison& comparison, const CompareNames& names);

// The closing line's verdict: "no send changes its verdict (proven)", "N
// changes ...", or "not proven ...".
std::string comparisonSummary(const LanguageComparison& comparison);

// EXIT_ALLOWED when proven unchanged, EXIT_REFUSED when a change was
// confirmed, EXIT_NOT_PROVEN otherwise.
int comparisonStatus(const LanguageComparison& comparison);
