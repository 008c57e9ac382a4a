// The parse of a configuration file's bytes into rule sets.
#pragma once

#include <string>

class AllowListConfig;

// Why the parse skipped a line or a section. The plug-in itself stays silent;
// tools pass a listener to hear about every line that has no effect.
enum class SkipReason {
    NoSeparator,      // a rule line without "=", or with "=" as its last byte
    EmptyKeyOrValue,  // key or value empty after trimming blanks
    BadPattern,       // the value does not compile; detail: the library's message
    UnknownKey,       // the key is not ALL, TO, CC or BCC; detail: the key as written
    EmptySection,     // a header followed by no rule that counts; detail: the name
    BadSectionName,   // the header's name does not compile; detail: the library's message
};

class ParseListener {
public:
    virtual ~ParseListener() = default;
    // Every line handled as a rule line, before it is split.
    virtual void ruleLine(unsigned /*line*/, const std::string& /*text*/) {}
    // A pattern that went into a pending list; key is ALL, TO, CC or BCC.
    virtual void patternAdded(unsigned /*line*/, const std::string& /*key*/, const std::string& /*source*/) {}
    // Every section header, with the name between its brackets.
    virtual void sectionHeader(unsigned /*line*/, const std::string& /*name*/) {}
    virtual void lineSkipped(unsigned line, SkipReason reason, const std::string& detail) = 0;
};

// Reads the configuration from `bytes` as the Windows runtime's text mode
// would: CR LF reads as LF, any other CR stays, and a byte 0x1A ends the file.
// Lines end at LF. Commits every section that has rules through
// AllowListConfig::addRuleSet. Returns false only when a rule set cannot be
// allocated; sections committed before stay.
bool parseConfig(const std::string& bytes, AllowListConfig& config, ParseListener* listener = nullptr);
