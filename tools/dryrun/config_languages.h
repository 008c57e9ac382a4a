// A loaded configuration as sets of texts: each rule list as the entries it
// allows and each section's sender pattern as the sender texts it selects.
// The comparison of two files and the policy lines over sets reason on these;
// a pattern or list written alike in two files is analysed once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysed_pattern.h"
#include "byte_automaton.h"
#include "long_text_risk.h"
#include "pattern_store.h"
#include "recipient_fields.h"

class AllowListConfig;
struct RuleSet;
struct SenderRule;

// The longest entry on which every search is tried on the engine for a
// give-up (gives_up_text.h); a claim about longer entries leans on the
// patterns' shapes (long_text_risk.h).
constexpr std::size_t PROVEN_ENTRY_BYTES = 254;

// A pattern whose automaton is not exact (a construct the analysis does not
// model, or one over its budget), where it stands.
struct InexactPattern {
    std::string path;  // the configuration file
    unsigned line = 0;
    std::string pattern;
    bool senderPattern = false;  // a section header, not a rule
    std::string why;             // in words for an administrator
};

// A rule whose search the library may give up on long entries only, where
// it stands: a proof holds for shorter entries, and beyond them only where
// the rule's give-ups change nothing.
struct LongEntryRule {
    std::string path;
    unsigned line = 0;
    std::string pattern;
    LongTextRisk risk;
};

// The automata of every pattern met so far, each built once. A pattern is
// known by its text: met again (in the other file, in a policy line), it is
// not analysed again.
class LanguageStore {
public:
    struct Analysed {
        bool exact = false;
        std::string why;     // when not exact
        // Exact, or wider (only members the check confirms may be shown);
        // the search automaton the pattern store holds, or no text at all.
        const ByteAutomaton* texts = nullptr;
        LongTextRisk longTexts;  // exact: whether searches may give up on long texts
    };
    // The patterns come from `patterns`, which the run shares with the lint
    // and the dry run; without one, the store keeps its own.
    explicit LanguageStore(PatternStore& patterns) : patterns_(patterns) {}
    LanguageStore() : owned_(std::make_unique<PatternStore>()), patterns_(*owned_) {}

    // A pattern the configuration parse compiled: its compiled form is
    // borrowed for the analysis, not compiled again.
    const Analysed& pattern(const std::string& source, const Pattern& compiled);
    // A pattern known only by its text: compiled here, the first time.
    const Analysed& pattern(const std::string& source);

    // The analysed patterns the languages come from.
    PatternStore& patterns() { return patterns_; }

    // The texts a known pattern is found in (exact or wider).
    const ByteAutomaton* texts(const std::string& source) { return pattern(source).texts; }

    // What a recipient entry can be: no line feed, no NUL.
    static const ByteAutomaton& entryTexts();
    // What a sender text can be: no NUL.
    static const ByteAutomaton& senderTexts();

private:
    // Read once: its tree, its search automaton and, when that is exact,
    // its ambiguous loops; kept are only the texts and whether they are exact.
    const Analysed& add(const AnalysedPattern& pattern);

    std::unique_ptr<PatternStore> owned_;
    PatternStore& patterns_;
    std::map<std::string, Analysed> analysed_;
};

// What one rule set allows in one field: its ALL list and the field's own,
// as the texts of their patterns (one pattern is one automaton wherever it
// stands), split by whether a search may give up on long entries: an entry
// is allowed when a rule of `safe` is found in it, or one of `risky` is
// found and its search does not give up.
struct FieldLanguages {
    std::vector<const ByteAutomaton*> safe;
    std::vector<const ByteAutomaton*> risky;
    bool allList = false;  // the ALL list has a rule
    bool ownList = false;  // the field's own list has a rule
};

struct RuleSetLanguages {
    const RuleSet* rules = nullptr;
    FieldLanguages fields[RECIPIENT_FIELD_COUNT];
};

struct SectionLanguages {
    const SenderRule* rule = nullptr;
    const ByteAutomaton* senders = nullptr;  // the texts its sender pattern is found in
    RuleSetLanguages rules;
};

struct ConfigLanguages {
    const AllowListConfig* config = nullptr;
    bool hasDefault = false;
    RuleSetLanguages defaults;
    std::vector<SectionLanguages> sections;  // file order
    std::vector<InexactPattern> inexact;      // line order
    std::vector<LongEntryRule> longEntries;   // line order: rules that may give up on long entries
};

ConfigLanguages buildConfigLanguages(const AllowListConfig& config, LanguageStore& store);

// True when the two rule sets (either may be null) hold the same patterns in
// the same lists and order: the check judges every entry alike under both,
// give-ups included.
bool sameRules(const RuleSet* a, const RuleSet* b);
