// A loaded configuration as sets of texts: each rule list as the entries it
// allows and each section's sender pattern as the sender texts it selects.
// The comparison of two files and the policy lines over sets reason on these;
// a pattern or list written alike in two files is analysed once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "byte_automaton.h"
#include "recipient_fields.h"

class AllowListConfig;
struct SenderRule;

// A pattern whose automaton is not exact (a construct the analysis does not
// model, or one over its budget), where it stands.
struct InexactPattern {
    std::string path;  // the configuration file
    unsigned line = 0;
    std::string pattern;
    bool senderPattern = false;  // a section header, not a rule
    std::string why;             // in words for an administrator
};

// The automata of every pattern and list met so far, each built once.
class LanguageStore {
public:
    struct Analysed {
        bool exact = false;
        std::string why;     // when not exact
        ByteAutomaton texts;  // exact, or wider (only members the check confirms may be shown)
    };
    const Analysed& pattern(const std::string& source);

    // The texts that some pattern of `sources` is found in, within `universe`
    // (entryTexts or senderTexts). The same object for the same set of texts.
    const ByteAutomaton* list(std::vector<std::string> sources, const ByteAutomaton& universe);
    // The same for the patterns of two lists together.
    const ByteAutomaton* list(const std::vector<std::string>& first, const std::vector<std::string>& second,
                              const ByteAutomaton& universe);

    // What a recipient entry can be: no line feed, no NUL.
    static const ByteAutomaton& entryTexts();
    // What a sender text can be: no NUL.
    static const ByteAutomaton& senderTexts();

private:
    std::map<std::string, Analysed> patterns_;
    std::map<std::pair<const ByteAutomaton*, std::vector<std::string>>, ByteAutomaton> lists_;
};

// What one rule set allows in each field (its ALL list and the field's own).
struct RuleSetLanguages {
    const ByteAutomaton* allows[RECIPIENT_FIELD_COUNT] = {};
};

struct SectionLanguages {
    const SenderRule* rule = nullptr;
    const ByteAutomaton* senders = nullptr;  // the sender texts that select it
    RuleSetLanguages rules;
};

struct ConfigLanguages {
    const AllowListConfig* config = nullptr;
    bool hasDefault = false;
    RuleSetLanguages defaults;
    std::vector<SectionLanguages> sections;  // file order
    std::vector<InexactPattern> inexact;      // line order
};

// May throw AutomatonOverBudget when a list's union grows too large.
ConfigLanguages buildConfigLanguages(const AllowListConfig& config, LanguageStore& store);
