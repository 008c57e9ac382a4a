// Address-field matching in collecting and stopping mode.
#include "field_match.h"

std::string rejectedAddresses;

const PatternRule* findAllowingRule(const PatternList& list, const char* first, const char* last)
{
    return findAllowingRule(list, first, last, [](const PatternRule&, const char*) {});
}

bool collectRemainder(const PatternList& list, const std::string& field, std::string& remainder)
{
    remainder.clear();
    if (field.empty()) return true;
    if (list.empty()) {
        remainder = field;
        return false;
    }
    bool refused = false;
    const unsigned tried = forEachEntry(field, [&](const char* first, const char* last) {
        if (!findAllowingRule(list, first, last)) {
            remainder.append(first, last);
            // The next list reads the remainder line by line again. An
            // empty entry, or one ending in CR, keeps one more CR here so
            // that it reads back as itself: otherwise the empty entry
            // vanished from the remainder (and with it its refusal) and
            // "x\r" was judged as "x".
            if (first == last || last[-1] == '\r') remainder += '\r';
            remainder += ENTRY_SEPARATOR;
            refused = true;
        }
        return true;
    });
    return tried > 0 && !refused;
}

bool checkFieldStopping(const PatternList& list, const std::string& field)
{
    if (field.empty()) return true;
    if (list.empty()) return false;
    bool refused = false;
    const unsigned tried = forEachEntry(field, [&](const char* first, const char* last) {
        if (findAllowingRule(list, first, last)) return true;
        rejectedAddresses.append(first, last);
        rejectedAddresses += ENTRY_SEPARATOR;
        refused = true;
        return false;
    });
    return tried > 0 && !refused;
}

bool checkField(const PatternList& list, std::string& field, bool collect)
{
    if (!collect) return checkFieldStopping(list, field);
    if (field.empty()) return true;
    if (list.empty()) return false;
    std::string remainder;
    const bool passed = collectRemainder(list, field, remainder);
    // Replaced last: an error thrown by a search leaves the field as it was.
    field.swap(remainder);
    return passed;
}
