// --explain: the check's own record of a send, told line by line, and the
// case-insensitive forms of the patterns that its hints try, compiled once
// for a whole run of sends.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "encoding.h"
#include "pattern.h"
#include "send_texts.h"

struct RuleStore;
struct CheckRecord;
struct CheckVerdict;

// One pattern text compiled ignoring case, on first need.
struct CaseVariant {
    std::unique_ptr<const Pattern> pattern;  // null until compiled, and when it does not compile so
    bool compiled = false;                   // compiling was tried
    // Ignoring case changes nothing on a text without cased bytes
    // (CaseVariants::hasCase): there the search ignoring case ends as the
    // search as written does.
    bool caseBlind = false;
};

// The variants of every pattern text that the hints of a run try. Keyed by
// the text, so that sends judged against another configuration loaded in
// between (--compare) find what that text compiles to and nothing else.
class CaseVariants {
public:
    CaseVariant& of(const std::string& source);

    // True when a byte of `text` is not its own lower-case form.
    bool hasCase(const std::string& text) const;

    // True when `variant` is found in `text`, in which the pattern as
    // written was not found (or its search gave up). `textHasCase` is
    // hasCase(text). A pattern that does not compile ignoring case, or whose
    // search gives up, finds nothing.
    bool found(CaseVariant& variant, const std::string& source, const std::string& text, bool textHasCase);

private:
    std::unordered_map<std::string, CaseVariant> variants_;
    PatternTraits traits_;
};

// One line per entry, To first, then Cc, then Bcc: the rule that allowed it
// (the default rules or a section, the list, the pattern and its line), or
// that none did, with a rule that would allow it ignoring case; a field of
// line feeds alone gets a line of what lets it pass; then, when
// sections were tried, the sender text as used (line ends, tabs and bytes
// that are no Shift_JIS character as escapes) and the sections it selected,
// or the nearest miss; then one line per search that the pattern library
// gave up on. `verdict` and `record` come from one evaluation of `send`
// against `rules`, kept with their texts.
std::vector<std::string> explainRecord(const RuleStore& rules, const SendTexts& send, const CheckVerdict& verdict,
                                       const CheckRecord& record, OutputEncoding encoding, CaseVariants& variants);
