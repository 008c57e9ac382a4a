// The analysed patterns of one run, by their text: the lint of two files,
// their comparison, the policy lines and the dry run ask the same store, so
// that each pattern is compiled, read and turned into automata once however
// many of them look at it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "analysed_pattern.h"

class PatternStore {
public:
    PatternStore() = default;
    PatternStore(const PatternStore&) = delete;
    PatternStore& operator=(const PatternStore&) = delete;

    // A pattern a configuration parse compiled: the store keeps a copy of the
    // compiled form (which shares the library's compiled program), so the
    // analysis outlives the rule it came from.
    const AnalysedPattern& pattern(const std::string& source, const Pattern& compiled);
    // A pattern known only by its text: compiled here, the first time.
    const AnalysedPattern& pattern(const std::string& source);

    // The compiled form of `source` for a parse to own: a copy of the one the
    // store holds, compiled the first time. Throws as compilePattern does
    // when it does not compile.
    std::unique_ptr<const Pattern> compiled(const std::string& source);

    // How many patterns the store holds.
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::unique_ptr<const Pattern> compiled;  // null when the store compiled (or could not compile) it
        std::unique_ptr<AnalysedPattern> analysed;
    };
    std::map<std::string, Entry> entries_;
};
