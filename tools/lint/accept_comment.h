// One comment line read as an acceptance, "# quorvex-check: accept KIND ...",
// or as a comment that looks like one and is not read as one (a missing or
// full-width colon, "acept"), with the first slip that keeps it from being
// read. The plug-in skips all of them like any comment.
#pragma once

#include <string>
#include <vector>

struct AcceptComment {
    enum class Form { None, Acceptance, LookAlike };
    enum class Slip {
        None,
        MarkSpelling,      // "Quorvex-Check", "quorvex_check"
        NoColon,           // "quorvex-check accept"
        BlankBeforeColon,  // "quorvex-check : accept"
        FullWidthColon,    // "quorvex-check：accept"
        WordSpelling,      // "acept", "Accept"
        NoBlankAfterWord,  // "accept:any-domain"
    };
    Form form = Form::None;
    // The words after "accept" (or the word written for it): the kinds of an
    // acceptance; for a look-alike, what it meant to accept.
    std::vector<std::string> kinds;
    Slip slip = Slip::None;
    std::string written;  // the mark or the word as written, for a spelling slip
};

// How `line` (without its line end) reads. Kinds are separated by blanks or
// commas; the words "quorvex-check:" and "accept" must be spelt exactly, and
// "accepted" or "accepts" after the mark are plain words, not a slip.
AcceptComment readAcceptComment(const std::string& line);
