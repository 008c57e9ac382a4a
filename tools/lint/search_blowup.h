// The lint's finding of a search the pattern library gives up on: the text
// it gives up on (gives_up_text.h), short or only long, and what in the
// pattern lets the search run away, as written, for the advice on how to
// rewrite it.
#pragma once

#include <optional>
#include <string>

#include "analysed_pattern.h"
#include "gives_up_text.h"
#include "pattern_label.h"

// What in the pattern lets the search run away, for the advice on how to
// rewrite it: the repeats and alternatives as written in the pattern.
struct RunawayLoop {
    enum class Form {
        SharedUnnamed,  // two repeats take the same text; which ones is not known
        Shared,         // the repeats `outer` and `inner` take the same text
        ManyWays,       // some part takes a text in many ways; which one is not known
        Nested,         // the repeat `outer` holds the repeat `inner`
        Alternatives,   // the alternatives `alternation` under the repeat `outer` overlap
        Repeat,         // the repeat `outer` takes a text in more than one way
        Group,          // the repeat `outer` of a group keeps a backtracking record per round
    };
    Form form = Form::ManyWays;
    std::string outer;
    std::string inner;
    std::string alternation;
    // For Nested: one class of the bytes inside, when it reads as advice; for
    // Group: the repeat written as one class, when each round takes one byte.
    std::string bracket;
    std::string atomic;  // for Group without `bracket`: the repeat with its group atomic
};

// The lint's finding: the pattern, the text its search gives up on, and the
// loop that text walks round.
struct GivesUpFinding {
    PatternSubject subject;
    // A long text is one the pattern would otherwise find, too long to
    // show: its `text` is dropped, and its parts and length() say what it is.
    GivesUpText found;
    bool longText = false;
    RunawayLoop loop;
};

// The finding for `pattern` (a recipient pattern or a section name): a
// short text when there is one, else a long text on which the search of an
// entry, or of a sender text of at most SENDER_TEXT_MAX_BYTES, gives up;
// nothing when no text is found.
std::optional<GivesUpFinding> givesUpFinding(const AnalysedPattern& pattern, bool addressPattern);
