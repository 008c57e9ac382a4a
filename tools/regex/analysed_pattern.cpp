// The analysed pattern's parts, each built on its first request from the
// parts below it (the tree from the text and the compiled form, the automata
// from the tree) and kept.
#include "analysed_pattern.h"

#include <exception>
#include <optional>
#include <utility>

#include "regex_tree.h"

// An empty optional marks a part not yet asked for; each accessor below fills only its own part,
// after asking for the tree it is built from.
struct AnalysedPattern::Built {
    std::optional<PatternTree> tree;
    std::optional<SearchAutomaton> search;
    std::optional<std::vector<AmbiguousLoop>> loops;
};

AnalysedPattern::AnalysedPattern(std::string source, const Pattern& compiled)
    : source_(std::move(source)), compiled_(&compiled)
{
}

AnalysedPattern::AnalysedPattern(std::string source) : source_(std::move(source))
{
    try {
        owned_ = compilePattern(source_);
        compiled_ = owned_.get();
    } catch (const std::exception& error) {
        error_ = error.what();
    }
}

// Defined here, where Built is complete, because destroying or replacing the unique_ptr<Built>
// needs its full type.
AnalysedPattern::AnalysedPattern(AnalysedPattern&&) noexcept = default;
AnalysedPattern& AnalysedPattern::operator=(AnalysedPattern&&) noexcept = default;
AnalysedPattern::~AnalysedPattern() = default;

AnalysedPattern::Built& AnalysedPattern::built() const
{
    if (!built_) built_ = std::make_unique<Built>();
    return *built_;
}

const PatternTree& AnalysedPattern::tree() const
{
    Built& b = built();
    if (!b.tree) {
        if (compiled_) {
            b.tree = parsePatternTree(source_, *compiled_);
        } else {
            // With no compiled form there is nothing to parse: a default tree carries only the
            // library's message.
            b.tree.emplace();
            b.tree->error = error_;
        }
    }
    return *b.tree;
}

const SearchAutomaton& AnalysedPattern::searchAutomaton() const
{
    // The tree comes first because the automaton is built from it; asking may build the tree now.
    const PatternTree& t = tree();
    Built& b = built();
    if (!b.search) b.search = buildSearchAutomaton(t);
    return *b.search;
}

const std::vector<AmbiguousLoop>& AnalysedPattern::ambiguousLoops() const
{
    const PatternTree& t = tree();
    Built& b = built();
    if (!b.loops) {
        // An unparsed tree stores an empty list, so later calls return it without trying the
        // analysis again.
        b.loops = t.parsed ? findAmbiguousLoops(t.root, AMBIGUOUS_LOOPS_KEPT) : std::vector<AmbiguousLoop>();
    }
    return *b.loops;
}
