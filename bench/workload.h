// Synthetic configurations and recipient fields for the benchmarks and the
// memory probe, and the bare evaluator: the same regular-expression searches
// a check needs, done by plain loops over pre-split entries, as the floor
// against which the real check's cost is compared.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "rule_store.h"
#include "recipient_fields.h"

namespace workload {

// The source of address pattern number `index`. The shapes rotate between an
// anchored full address, a domain suffix, a dotted personal name and a
// display-name form, so that the searches cost what real ones do.
std::string addressPattern(std::size_t index);

// An entry that pattern `index` allows and no other generated pattern does.
std::string allowedEntry(std::size_t index);

// An entry that no generated pattern allows.
std::string refusedEntry(std::size_t index);

// One check's inputs.
struct CheckInput {
    std::string from;
    std::string to;
    std::string cc;
    std::string bcc;
};

// A configuration (as file text) and a send to check against it.
struct Scenario {
    std::string configText;
    CheckInput input;
    bool expectAllowed = false;
};

// Default rules only: `patterns` address patterns, even-numbered ones under
// ALL and odd-numbered ones under TO; `entries` To entries spread evenly over
// the patterns. When `allowed` is false the last entry is one that nothing
// allows, so every pattern is tried on it.
Scenario defaultRulesScenario(std::size_t entries, std::size_t patterns, bool allowed);

// The same configuration, and `entries` To entries of which no pattern
// allows any: every entry is tried against every pattern, in the check and
// in an explanation's search for a rule that would allow it ignoring case.
Scenario everyEntryRefusedScenario(std::size_t entries, std::size_t patterns);

// Ten To entries: nine that the default rules allow and one partner that
// only a sender section may allow. `sections` sections all select the sender;
// section k allows partner k only, and the partner is that of the last
// section (allowed) or of none (refused: every section refuses and names it).
Scenario senderSectionsScenario(std::size_t sections, bool allowed);

// A configuration of exactly `lines` lines: a comment header, default rules,
// then sections of about fifty lines each with comments and blank lines
// between rule lines of every key. CR LF line ends, like a file saved by a
// Windows editor.
std::string configOfLines(std::size_t lines);

// A company's file of exactly `lines` lines (at least 5), as an office
// writes one for its whole staff: a comment, the shared default rules, then
// one section per sender headed by the sender's address alone or with a
// Japanese display name, each with two to five rules for partners and
// clients (a client often in several sections). Shift_JIS, CR LF line ends,
// the same text on every run.
std::string companyConfigOfLines(std::size_t lines);

// Every pattern source that loading the configuration `text` compiles (the
// rule values and the names of the stored sections), in the order the load
// compiles them: a bare compile of the same patterns in another order, say
// grouped by list, runs long stretches of one pattern shape and is no floor
// for the load.
std::vector<std::string> compiledSources(const std::string& text);

// Writes `text` to a new file in the temporary folder and returns its path.
std::string writeTemporaryFile(const std::string& text, const std::string& stem);

// The same searches as a check of `input` against `config`, in the same order,
// without strings: entries are pre-split spans of the caller's texts, and the
// remainders are index lists reused from one call to the next.
class BareEvaluator {
public:
    BareEvaluator(const RuleStore& config, const CheckInput& input);

    // The verdict, by the rules of the check for inputs whose entries are all
    // non-empty (what the generated workloads hold).
    bool evaluate();

    // How many searches the last evaluate() ran.
    std::size_t searches() const { return searches_; }

private:
    using Span = std::pair<const char*, const char*>;

    bool found(const PatternList& list, const Span& entry);
    bool defaultPass();
    bool sectionAllows(const RuleSet& rules);

    const RuleStore& config_;
    const CheckInput& input_;
    std::vector<Span> fields_[RECIPIENT_FIELD_COUNT];
    std::vector<Span> remainder_[RECIPIENT_FIELD_COUNT];
    std::vector<Span> scratch_;
    std::size_t searches_ = 0;
};

}  // namespace workload
