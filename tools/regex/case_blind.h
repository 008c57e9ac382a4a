// Whether ignoring case can change what a pattern finds in a text that has
// no cased byte: read from the pattern's steps as written and as compiled
// ignoring case, so that a caller can skip the second compile and search
// where they would end as the first did.
#pragma once

#include <string>

// True when compilePattern(pattern, LetterCase::Ignored) finds the pattern
// in exactly the texts that the pattern as written is found in, among the
// texts whose every byte is its own lower-case form. False also wherever
// that is not sure (a construct the analysis does not model).
bool ignoringCaseChangesNothing(const std::string& pattern);
