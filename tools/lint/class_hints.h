// The lint's hint on character classes that reach beyond ASCII: in the
// Japanese locale \w, [[:alpha:]] and their kind also match bytes of
// Shift_JIS characters, which a writer who means letters and digits of an
// address rarely expects.
#pragma once

#include <string>
#include <vector>

struct ClassHint {
    std::string written;   // the class as the pattern writes it
    std::string asciiSet;  // the bracket expression of its ASCII members; empty when it has none
};

// A hint for every class that `pattern` uses as a member (not negated) and
// that the pattern engine lets match a byte above ASCII.
std::vector<ClassHint> classHints(const std::string& pattern);
