// How the lint's messages speak of a pattern: a recipient pattern (the value
// of an ALL, TO, CC or BCC rule) or a section name, what it is tried on, and
// what it does to what it is found in.
#pragma once

#include <string>

#include "encoding.h"

struct PatternRole {
    const char* label;  // names the pattern: "pattern" or "section name"
    const char* item;   // what it is searched in: "entry" or "sender text"
    const char* verb;   // what it does when found: "allows" or "selects"
};

inline PatternRole patternRole(bool addressPattern)
{
    return addressPattern ? PatternRole{"pattern", "entry", "allows"} : PatternRole{"section name", "sender text", "selects"};
}

// `pattern "..."` or `section name "..."`, the pattern quoted for a message.
inline std::string patternLabel(const std::string& pattern, bool addressPattern, OutputEncoding encoding)
{
    return std::string(patternRole(addressPattern).label) + " \"" + quoteForMessage(pattern, encoding) + "\"";
}

// A pattern a finding is about, as data: its text and whether it is a
// recipient pattern or a section name.
struct PatternSubject {
    std::string source;
    bool address = true;
};

inline std::string patternLabel(const PatternSubject& subject, OutputEncoding encoding)
{
    return patternLabel(subject.source, subject.address, encoding);
}
