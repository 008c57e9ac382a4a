// The compiled pattern type shared by the configuration and the check, and
// the one way every pattern is compiled and searched.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "endless_search.h"
#include "pattern_traits.h"

using Pattern = boost::basic_regex<char, PatternTraits>;

// How much work one search may do before the library gives up with an error
// (which the plug-in turns into a refused send). The library allows the
// larger of N*S*S and N*N steps, N the text's length and S the pattern's, and
// caps only the second: a long pattern that backtracks badly could then run
// for minutes on one recipient entry, inside the mail client's send. Here
// both are capped at the library's own limit, so one search ends within
// BOOST_REGEX_MAX_STATE_COUNT steps (about a second); searches that stay
// under it keep the library's figure exactly. Every search of the project
// goes through this one matcher type (const char* text, default results
// allocator, PatternTraits), and every file that searches includes this one.
namespace boost {
namespace BOOST_REGEX_DETAIL_NS {
template <>
inline void perl_matcher<const char*, std::allocator<boost::sub_match<const char*>>, PatternTraits>::
    estimate_max_state_count(std::random_access_iterator_tag*)
{
    const unsigned long long cap = BOOST_REGEX_MAX_STATE_COUNT;
    const unsigned long long k = 100000;
    const unsigned long long n = last - base > 0 ? static_cast<unsigned long long>(last - base) : 1;
    const unsigned long long s = re.size() > 0 ? static_cast<unsigned long long>(re.size()) : 1;
    // Each product is compared against the cap before it can overflow.
    const unsigned long long nss = (s > cap / s || s * s > cap / n) ? cap : n * s * s + k;
    const unsigned long long nn = n > cap / n ? cap : n * n + k;
    const unsigned long long states = nss > nn ? nss : nn;
    max_state_count = static_cast<std::ptrdiff_t>(states < cap ? states : cap);
}
}  // namespace BOOST_REGEX_DETAIL_NS
}  // namespace boost

// Perl syntax, case-sensitive: the option value 0.
constexpr boost::regex_constants::syntax_option_type PATTERN_SYNTAX = boost::regex_constants::normal;

// Default match flags plus match_single_line: ^ and $ hold only at the start
// and the end of the whole searched text. Without it the library lets them
// hold at any CR, LF or FF inside the text, and TO=^ann@office$ would allow
// the entry "evil@x" CR "ann@office".
const boost::regex_constants::match_flag_type SEARCH_FLAGS = static_cast<boost::regex_constants::match_flag_type>(
    boost::regex_constants::match_default | boost::regex_constants::match_single_line);

// Whether a compiled pattern tells upper from lower case: as written, the
// plug-in's only way; ignoring it, for the explanation's hint that a rule
// would have allowed an entry but for case.
enum class LetterCase { Matters, Ignored };

namespace pattern_detail {
inline std::atomic<unsigned long> compiles{0};
}  // namespace pattern_detail

// How many compiles compilePattern has begun in this process, refused ones
// too: lets tests hold an analysis to the compiles it promises, for the
// price of one relaxed atomic add per compile.
inline unsigned long patternCompiles()
{
    return std::atomic_load_explicit(&pattern_detail::compiles, std::memory_order_relaxed);
}

// Compiles `source`; throws boost::regex_error when it does not compile, or
// when the library's search could run on it for ever (endless_search.h).
inline std::unique_ptr<const Pattern> compilePattern(std::string_view source,
                                                     LetterCase letterCase = LetterCase::Matters)
{
    pattern_detail::compiles.fetch_add(1, std::memory_order_relaxed);
    const auto syntax =
        letterCase == LetterCase::Ignored ? PATTERN_SYNTAX | boost::regex_constants::icase : PATTERN_SYNTAX;
    auto compiled = std::make_unique<const Pattern>(source.data(), source.data() + source.size(), syntax);
    if (acceptInsideAtomicGroup(*compiled)) {
        throw boost::regex_error("(*ACCEPT) inside an atomic group (?>...) or a possessive repeat, "
                                 "on which the library's search can run for ever");
    }
    return compiled;
}

// What one search came to. A search the library gave up on (complexity,
// stack or memory limits) is a value like the others, with the library's
// own words; every caller counts it as not found, and those that can tell
// say so.
struct PatternSearch {
    enum class Outcome { NotFound, Found, GaveUp };
    Outcome outcome = Outcome::NotFound;
    std::string message;  // the library's words, when it gave up

    bool found() const { return outcome == Outcome::Found; }
    bool gaveUp() const { return outcome == Outcome::GaveUp; }
};

// Searches [first, last) for `pattern`. Only the library's own error is a
// give-up; anything else (memory running out) goes on to the caller.
inline PatternSearch searchPattern(const Pattern& pattern, const char* first, const char* last)
{
    try {
        const bool found = boost::regex_search(first, last, pattern, SEARCH_FLAGS);
        return PatternSearch{found ? PatternSearch::Outcome::Found : PatternSearch::Outcome::NotFound, {}};
    } catch (const boost::regex_error& error) {
        return PatternSearch{PatternSearch::Outcome::GaveUp, error.what()};
    }
}

inline PatternSearch searchPattern(const Pattern& pattern, const std::string& text)
{
    return searchPattern(pattern, text.data(), text.data() + text.size());
}

// One compiled line of the configuration, with where it came from so that
// tools can say which rule decided an entry.
struct PatternRule {
    std::unique_ptr<const Pattern> pattern;
    std::string source;  // the pattern as written; empty unless the parse kept texts (rule_store.h)
    unsigned line = 0;
};

using PatternList = std::vector<PatternRule>;
