// The parse of a configuration file's bytes into a rule store.
#pragma once

#include <string>

#include "rule_store.h"

// Why the parse skipped a line or a section. The plug-in itself stays silent;
// tools pass a listener to hear about every line that has no effect.
enum class SkipReason {
    NoSeparator,      // a rule line without "=", or with "=" as its last byte
    EmptyKeyOrValue,  // key or value empty after trimming blanks
    BadPattern,       // the value does not compile
    UnknownKey,       // the key is not ALL, TO, CC or BCC
    EmptySection,     // a header followed by no rule that counts
    BadSectionName,   // the header's name does not compile
};

// One line that the parse skipped, with all that a report on it needs, so
// that nobody reads the line again.
struct ParseFinding {
    SkipReason reason = SkipReason::NoSeparator;
    unsigned line = 0;    // the line number in the file; a section's is its header's
    std::string text;     // that line as the parse read it, without its line end
    // A rule line's key as written and its value, each without the blanks
    // around it, as split at the first "=" (both empty when the line has no
    // "=" or ends with it); for a section, no key and its name as pattern.
    std::string key;
    std::string pattern;
    std::string message;  // the pattern library's message (BadPattern, BadSectionName)
};

class ParseListener {
public:
    virtual ~ParseListener() = default;
    // A rule that went into its section's pending list, compiled (the
    // section may still be dropped for its name).
    virtual void ruleAdded(const PatternRule& /*rule*/) {}
    // A section that went into the store, its name compiled.
    virtual void sectionAdded(const SenderRule& /*section*/) {}
    virtual void lineSkipped(const ParseFinding& finding) = 0;
    // Compiles a pattern of the file as compilePattern does (and throws as
    // it does): a listener that has compiled the same text before may hand
    // out a copy, which shares the library's compiled program.
    virtual std::unique_ptr<const Pattern> compile(std::string_view source) { return compilePattern(source); }
};

// Reads the configuration from `bytes` as the Windows runtime's text mode
// would: CR LF reads as LF, any other CR stays, and a byte 0x1A ends the file.
// Lines end at LF. Every pattern is compiled once, listener or not. Puts the
// rules before the first header into store.defaultRules and appends every
// section that has rules and a name that compiles to store.senderRules. The
// rules keep their pattern texts and the sections their names when `texts`
// asks for them or a listener hears the parse. Returns false only when a
// rule set cannot be allocated; sections stored before stay.
bool parseConfig(const std::string& bytes, RuleStore& store, ParseListener* listener = nullptr,
                 RuleTexts texts = RuleTexts::Drop);
