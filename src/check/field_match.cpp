// Address-field matching in collecting and stopping mode.
#include "field_match.h"

std::string rejectedAddresses;

const PatternRule* findAllowingRule(const PatternList& list, const char* first, const char* last)
{
    for (const PatternRule& rule : list) {
        if (patternFound(*rule.pattern, first, last)) return &rule;
    }
    return nullptr;
}

bool checkField(const PatternList& list, std::string& field, bool collect)
{
    if (field.empty()) return true;
    if (list.empty()) return false;

    bool refused = false;
    if (collect) {
        std::string remainder;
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
        // Replaced last: an error thrown by a search leaves the field as it was.
        field.swap(remainder);
        return tried > 0 && !refused;
    }

    const unsigned tried = forEachEntry(field, [&](const char* first, const char* last) {
        if (findAllowingRule(list, first, last)) return true;
        rejectedAddresses.append(first, last);
        rejectedAddresses += ENTRY_SEPARATOR;
        refused = true;
        return false;
    });
    return tried > 0 && !refused;
}
