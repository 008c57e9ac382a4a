// The store's entries: a copy of a compiled pattern costs a reference to the
// library's compiled program, not a compile.
#include "pattern_store.h"

const AnalysedPattern& PatternStore::pattern(const std::string& source, const Pattern& compiled)
{
    const auto known = entries_.find(source);
    if (known != entries_.end()) return *known->second.analysed;
    Entry entry;
    entry.compiled = std::make_unique<const Pattern>(compiled);
    entry.analysed = std::make_unique<AnalysedPattern>(source, *entry.compiled);
    return *entries_.emplace(source, std::move(entry)).first->second.analysed;
}

const AnalysedPattern& PatternStore::pattern(const std::string& source)
{
    const auto known = entries_.find(source);
    if (known != entries_.end()) return *known->second.analysed;
    Entry entry;
    entry.analysed = std::make_unique<AnalysedPattern>(source);
    return *entries_.emplace(source, std::move(entry)).first->second.analysed;
}

std::unique_ptr<const Pattern> PatternStore::compiled(const std::string& source)
{
    const auto known = entries_.find(source);
    if (known != entries_.end() && known->second.analysed->compiles()) {
        return std::make_unique<const Pattern>(known->second.analysed->compiled());
    }
    // Not met yet, or met and refused: the compile says why.
    std::unique_ptr<const Pattern> fresh = compilePattern(source);
    pattern(source, *fresh);
    return fresh;
}
