// The compiled pattern type shared by the configuration and the check, and
// the one way every pattern is compiled and searched.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pattern_traits.h"

using Pattern = boost::basic_regex<char, PatternTraits>;

// Perl syntax, case-sensitive: the option value 0.
constexpr boost::regex_constants::syntax_option_type PATTERN_SYNTAX = boost::regex_constants::normal;

// Default match flags plus match_single_line: ^ and $ hold only at the start
// and the end of the whole searched text. Without it the library lets them
// hold at any CR, LF or FF inside the text, and TO=^ann@office$ would allow
// the entry "evil@x" CR "ann@office".
const boost::regex_constants::match_flag_type SEARCH_FLAGS = static_cast<boost::regex_constants::match_flag_type>(
    boost::regex_constants::match_default | boost::regex_constants::match_single_line);

// Compiles `source`; throws boost::regex_error when it does not compile.
inline std::unique_ptr<const Pattern> compilePattern(const std::string& source)
{
    return std::make_unique<const Pattern>(source, PATTERN_SYNTAX);
}

// True when `pattern` is found anywhere in [first, last). May throw when the
// library gives up on the search (complexity, stack or memory limits).
inline bool patternFound(const Pattern& pattern, const char* first, const char* last)
{
    return boost::regex_search(first, last, pattern, SEARCH_FLAGS);
}

inline bool patternFound(const Pattern& pattern, const std::string& text)
{
    return patternFound(pattern, text.data(), text.data() + text.size());
}

// One compiled line of the configuration, with where it came from so that
// tools can say which rule decided an entry.
struct PatternRule {
    std::unique_ptr<const Pattern> pattern;
    std::string source;
    unsigned line = 0;
};

using PatternList = std::vector<PatternRule>;
