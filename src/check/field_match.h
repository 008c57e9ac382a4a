// Judging one recipient field against one pattern list, and the list of
// entries refused during the current check.
#pragma once

#include <cstring>
#include <string>

#include "pattern.h"

// Follows every entry written to a remainder or to rejectedAddresses.
constexpr char ENTRY_SEPARATOR = '\n';

// The entries refused during the current check, each followed by
// ENTRY_SEPARATOR. Emptied when a check begins and after the notice.
extern std::string rejectedAddresses;

// Calls `visit(first, last)` for every entry of a field text: one entry per
// line, the line feed dropped and one carriage return before it (or at the
// very end) dropped too; lines of length zero are skipped. `visit` returns
// false to stop early. Returns the number of entries visited.
template <typename Visit>
unsigned forEachEntry(const std::string& field, Visit visit)
{
    unsigned visited = 0;
    const char* p = field.data();
    const char* const end = p + field.size();
    while (p < end) {
        const void* const feed = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        const char* stop = feed ? static_cast<const char*>(feed) : end;
        const char* const next = stop < end ? stop + 1 : end;
        if (stop != p) {
            if (stop[-1] == '\r') --stop;
            ++visited;
            if (!visit(p, stop)) return visited;
        }
        p = next;
    }
    return visited;
}

// The first rule of `list` whose pattern is found in the entry, or null. A
// search that the pattern library gives up on counts as "not found" for its
// rule and the next rule is tried: the verdict only grows with matches, so a
// search that did not finish can never allow what a finished one refuses.
// `gaveUp(rule, message)` hears of every such search.
template <typename GaveUp>
const PatternRule* findAllowingRule(const PatternList& list, const char* first, const char* last, GaveUp gaveUp)
{
    for (const PatternRule& rule : list) {
        try {
            if (patternFound(*rule.pattern, first, last)) return &rule;
        } catch (const boost::regex_error& error) {
            gaveUp(rule, error.what());
        }
    }
    return nullptr;
}

// The same, for a caller that need not know which search gave up.
const PatternRule* findAllowingRule(const PatternList& list, const char* first, const char* last);

// Judges the entries of `field` against `list`.
// collect true: every entry is judged; `field` is replaced by the entries that
// no pattern allowed, each followed by ENTRY_SEPARATOR.
// collect false: stops at the first entry that no pattern allows and appends
// it, with ENTRY_SEPARATOR, to rejectedAddresses; `field` is not changed.
// True when the field passes: it is empty, or at least one entry was tried and
// none was refused.
bool checkField(const PatternList& list, std::string& field, bool collect);

// Collecting mode that leaves `field` alone: `remainder` is replaced by the
// text that checkField(list, field, true) would leave in the field, and the
// result is the same. Lets a caller judge a field it must keep on a buffer
// it reuses, instead of on a fresh copy.
bool collectRemainder(const PatternList& list, const std::string& field, std::string& remainder);

// Stopping mode, checkField(list, field, false), on a field that is only read.
bool checkFieldStopping(const PatternList& list, const std::string& field);
