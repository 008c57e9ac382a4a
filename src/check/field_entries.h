// The entries of a recipient field text: one per line, as the host hands
// them out, and the separator that follows each entry the notice lists.
#pragma once

#include <cstring>
#include <string>

// Follows every entry in the text of a notice's list.
constexpr char ENTRY_SEPARATOR = '\n';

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
