// The step bound of every search (pattern.h), counted in the library's own
// steps, never in time: the worst searches that can be built (patterns that
// backtrack without end, on long texts) give up within
// BOOST_REGEX_MAX_STATE_COUNT steps, and every entry point of the core that
// searches runs the bounded matcher. A search over any other iterator (a
// std::string's, say) would get the library's own budget, which for a long
// pattern is many times larger; bounded_searches.sh checks the sources for
// such searches, these tests check what the entry points do.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "past_the_cap.h"
#include "recipient_check.h"
#include "send_rules.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// The matcher that searchPattern runs, with the specialised step estimate,
// and the one that the library would run for a search over a std::string's
// iterators, with its own estimate.
using BoundedMatcher =
    boost::BOOST_REGEX_DETAIL_NS::perl_matcher<const char*, std::allocator<boost::sub_match<const char*>>,
                                                PatternTraits>;
using StringIterator = std::string::const_iterator;
using LibraryMatcher =
    boost::BOOST_REGEX_DETAIL_NS::perl_matcher<StringIterator, std::allocator<boost::sub_match<StringIterator>>,
                                                PatternTraits>;

// A matcher keeps its step count and its budget private. An explicit
// instantiation may name private members: the one of Expose below stores
// pointers to them in Members, as the program starts.
template <typename Matcher>
struct Members {
    static inline std::ptrdiff_t Matcher::*steps = nullptr;
    static inline std::ptrdiff_t Matcher::*budget = nullptr;
};
template <typename Matcher, std::ptrdiff_t Matcher::*Steps, std::ptrdiff_t Matcher::*Budget>
struct Expose {
    static inline const bool stored = (Members<Matcher>::steps = Steps, Members<Matcher>::budget = Budget, true);
};
template struct Expose<BoundedMatcher, &BoundedMatcher::state_count, &BoundedMatcher::max_state_count>;
template struct Expose<LibraryMatcher, &LibraryMatcher::state_count, &LibraryMatcher::max_state_count>;

constexpr std::ptrdiff_t CAP = BOOST_REGEX_MAX_STATE_COUNT;
// The library compares its count with the budget only when a state fails,
// so a search gives up a few states past it.
constexpr std::ptrdiff_t PAST_THE_BUDGET = 1000;

enum class Outcome { FOUND, NOT_FOUND, GAVE_UP };

const char* nameOf(Outcome o)
{
    return o == Outcome::FOUND ? "found" : o == Outcome::NOT_FOUND ? "not found" : "gave up";
}

struct Search {
    Outcome outcome;
    boost::regex_constants::error_type reason;  // why it gave up
    std::ptrdiff_t steps;
    std::ptrdiff_t budget;
};

// One search as regex_search runs it (a search that only asks whether the
// pattern is found), with the steps it took and the budget it had.
template <typename Matcher, typename Iterator>
Search search(const Pattern& pattern, Iterator first, Iterator last)
{
    Search s{Outcome::GAVE_UP, boost::regex_constants::error_ok, 0, 0};
    if (!Members<Matcher>::steps || !Members<Matcher>::budget) {
        ADD_FAILURE() << "the matcher's members were not exposed";
        return s;
    }
    boost::match_results<Iterator> what;
    Matcher matcher(first, last, what, pattern, SEARCH_FLAGS | boost::regex_constants::match_any, first);
    try {
        s.outcome = matcher.find() ? Outcome::FOUND : Outcome::NOT_FOUND;
    } catch (const boost::regex_error& e) {
        s.reason = e.code();
    }
    s.steps = matcher.*Members<Matcher>::steps;
    s.budget = matcher.*Members<Matcher>::budget;
    return s;
}

Search bounded(const Pattern& pattern, const std::string& text)
{
    return search<BoundedMatcher>(pattern, text.data(), text.data() + text.size());
}

Search unbounded(const Pattern& pattern, const std::string& text)
{
    return search<LibraryMatcher>(pattern, text.cbegin(), text.cend());
}

// A comment that makes the pattern `bytes` long without changing what it
// matches: the library's own budget grows with the square of the length.
std::string pad(std::size_t bytes) { return "(?#" + std::string(bytes, 'p') + ")"; }

struct WorstCase {
    const char* name;
    std::string pattern;
    std::string text;
    bool libraryAllowsMore;  // the library's own budget is above the cap
    // Why the search gives up: its steps ran out, or (on the longest text)
    // the library's fixed store of backtracking states before them.
    boost::regex_constants::error_type reason;
};

void PrintTo(const WorstCase& c, std::ostream* out) { *out << c.name; }

class WorstSearches : public ::testing::TestWithParam<WorstCase> {};

TEST_P(WorstSearches, GiveUpWithinTheCap)
{
    const WorstCase& c = GetParam();
    const Pattern pattern(c.pattern, PATTERN_SYNTAX);
    const Search s = bounded(pattern, c.text);
    EXPECT_EQ(s.outcome, Outcome::GAVE_UP) << nameOf(s.outcome) << " after " << s.steps << " steps";
    EXPECT_EQ(s.reason, c.reason);
    EXPECT_EQ(s.budget, CAP);
    EXPECT_LE(s.steps, s.budget + PAST_THE_BUDGET);
    if (c.reason == boost::regex_constants::error_complexity) {
        EXPECT_GT(s.steps, s.budget) << "gave up before its budget was spent";
    }

    // The budget that a search over std::string iterators would have had
    // (read from the matcher, the search itself is not run).
    boost::match_results<StringIterator> what;
    const LibraryMatcher library(c.text.cbegin(), c.text.cend(), what, pattern, SEARCH_FLAGS, c.text.cbegin());
    const std::ptrdiff_t libraryBudget = library.*Members<LibraryMatcher>::budget;
    if (c.libraryAllowsMore) {
        EXPECT_GT(libraryBudget, 10 * CAP) << "the case no longer shows the cap at work";
    } else {
        EXPECT_EQ(libraryBudget, CAP);
    }
}

constexpr auto COMPLEXITY = boost::regex_constants::error_complexity;
constexpr auto STACK = boost::regex_constants::error_stack;

const WorstCase WORST_CASES[] = {
    {"NestedPlusAnchoredEnd", "(a+)+$", std::string(10000, 'a') + "!", false, COMPLEXITY},
    {"AlternationOfEquals", "(x|x|x)*y", std::string(10000, 'x'), false, COMPLEXITY},
    {"RepeatedWildcardGroup", "(.*a){20}$", std::string(10000, 'a') + "b", false, COMPLEXITY},
    {"ClassicAddressPattern", "^([a-z0-9]+)+@corp\\.jp$", std::string(10000, 'a') + "@evil.jp", false, COMPLEXITY},
    {"WildcardRepeatedThousandTimes", "(.*){1,1000}[bc]", std::string(100000, 'a'), false, COMPLEXITY},
    {"LongPatternShortText", "(x+x+)+y" + pad(1000), std::string(1000, 'x'), true, COMPLEXITY},
    {"LongPatternLongText", "(x+x+)+y" + pad(1000), std::string(10000, 'x'), true, COMPLEXITY},
    {"LongerPatternLongerText", "(x+x+)+y" + pad(5000), std::string(100000, 'x'), true, STACK},
};

INSTANTIATE_TEST_SUITE_P(SearchBound, WorstSearches, ::testing::ValuesIn(WORST_CASES),
                         [](const ::testing::TestParamInfo<WorstCase>& info) { return std::string(info.param.name); });

// The search of past_the_cap.h, which every entry point below must give up.
const std::string PAST_THE_CAP_PATTERN = pastTheCapPattern();
const std::string PAST_THE_CAP_TEXT = pastTheCapText();

TEST(SearchBound, TheEntryPointCaseIsFoundOnlyPastTheCap)
{
    const Pattern pattern(PAST_THE_CAP_PATTERN, PATTERN_SYNTAX);
    const Search library = unbounded(pattern, PAST_THE_CAP_TEXT);
    EXPECT_EQ(library.outcome, Outcome::FOUND) << nameOf(library.outcome) << " after " << library.steps << " steps";
    EXPECT_GT(library.steps, CAP);
    const Search capped = bounded(pattern, PAST_THE_CAP_TEXT);
    EXPECT_EQ(capped.outcome, Outcome::GAVE_UP) << nameOf(capped.outcome);
    EXPECT_EQ(capped.reason, COMPLEXITY);
    EXPECT_LE(capped.steps, CAP + PAST_THE_BUDGET);
}

// What an entry point made of the search: searchPattern says it gave up,
// with the library's words; the others count a search that gave up as "not
// found", and those that can tell say that one did.
enum class Seen { ALLOWED, REFUSED, GAVE_UP };

const char* nameOf(Seen s) { return s == Seen::ALLOWED ? "allowed" : s == Seen::REFUSED ? "refused" : "gave up"; }

struct EntryPoint {
    const char* name;
    Seen (*run)(const std::string& pattern, const std::string& text);
    bool tellsGiveUp;  // false: a give-up shows only as a refusal
};

Seen verdict(bool allowed) { return allowed ? Seen::ALLOWED : Seen::REFUSED; }

// A search that gave up must say why in the library's words: its step
// bound, which is all this search can run into.
Seen seen(const PatternSearch& search)
{
    if (!search.gaveUp()) return verdict(search.found());
    const std::string complexity = boost::regex_error(boost::regex_constants::error_complexity).what();
    EXPECT_EQ(search.message, complexity);
    return Seen::GAVE_UP;
}

// The check: GAVE_UP when a search of a refusal's verdict gave up.
Seen checkWith(const std::string& configText, const std::string& from, const std::string& to)
{
    AllowListConfig config;
    parseText(config, configText);
    const CheckVerdict checked = evaluate(config, from, to);
    return !checked.allowed && !checked.gaveUp.empty() ? Seen::GAVE_UP : verdict(checked.allowed);
}


const EntryPoint ENTRY_POINTS[] = {
    {"SearchPatternOnPointers",
     [](const std::string& p, const std::string& t) {
         return seen(searchPattern(*compilePattern(p), t.data(), t.data() + t.size()));
     },
     true},
    {"SearchPatternOnString",
     [](const std::string& p, const std::string& t) { return seen(searchPattern(*compilePattern(p), t)); }, true},
    {"CheckDefaultRules",
     [](const std::string& p, const std::string& t) { return checkWith("TO=" + p + "\n", "s", t); }, true},
    {"CheckDefaultAllList",
     [](const std::string& p, const std::string& t) { return checkWith("ALL=" + p + "\n", "s", t); }, true},
    {"CheckSectionRules",
     [](const std::string& p, const std::string& t) { return checkWith("[.*]\nTO=" + p + "\n", "s", t); }, true},
    {"CheckSectionAllList",
     [](const std::string& p, const std::string& t) { return checkWith("[.*]\nALL=" + p + "\n", "s", t); }, true},
    {"CheckSenderSelection",
     [](const std::string& p, const std::string& t) { return checkWith("[" + p + "]\nALL=.*\n", t, "a"); }, true},
    {"JudgeSendAsThePluginRulesHaveIt",
     [](const std::string& p, const std::string& t) {
         const ProcessWideRules rules("TO=" + p + "\n");
         const SendJudgement judged = judgeSend(SendTexts{"s", {t, "", ""}}, nullptr);
         EXPECT_EQ(judged.end, SendEnd::Judged);
         const CheckVerdict& v = judged.verdict;
         return !v.allowed && !v.gaveUp.empty() ? Seen::GAVE_UP : verdict(v.allowed);
     },
     true},
    {"CheckRecipientsOfThePlugin",
     [](const std::string& p, const std::string& t) {
         const ProcessWideRules rules("TO=" + p + "\n");
         NoticeCatcher catcher;
         // The plug-in's check tells only its verdict.
         return verdict(checkRecipients("s", t, "", ""));
     },
     false},
};

void PrintTo(const EntryPoint& entry, std::ostream* out) { *out << entry.name; }

class BoundedEntryPoints : public ::testing::TestWithParam<EntryPoint> {};

// Unbounded, the library finds the pattern in the text; bounded, the search
// gives up. An entry point that searched past the bound would allow.
TEST_P(BoundedEntryPoints, GiveUpInsteadOfSearchingOn)
{
    const EntryPoint& entry = GetParam();
    const Seen got = entry.run(PAST_THE_CAP_PATTERN, PAST_THE_CAP_TEXT);
    const Seen want = entry.tellsGiveUp ? Seen::GAVE_UP : Seen::REFUSED;
    EXPECT_EQ(got, want) << "got " << nameOf(got) << ", want " << nameOf(want);
}

TEST_P(BoundedEntryPoints, StillFindWhatIsFoundUnderTheCap)
{
    // The same entry point on a text found at once: the bound changes
    // nothing for searches that end under it.
    const Seen got = GetParam().run(PAST_THE_CAP_PATTERN, "z");
    EXPECT_EQ(got, Seen::ALLOWED) << "got " << nameOf(got);
}

INSTANTIATE_TEST_SUITE_P(SearchBound, BoundedEntryPoints, ::testing::ValuesIn(ENTRY_POINTS),
                         [](const ::testing::TestParamInfo<EntryPoint>& info) { return std::string(info.param.name); });

TEST(SearchBound, HardSearchesUnderTheCapStillGiveAVerdict)
{
    // Each search works hard and ends under the cap; the check goes through
    // all of them to its verdict. The step bound is per search: a check of
    // E entries and P patterns runs at most E * P bounded searches.
    std::string to;
    for (int i = 0; i < 2; ++i) to += std::string(10000, 'x') + "\n";
    AllowListConfig config;
    parseText(config, "ALL=(.*a){20}\nALL=(.*b){20}\nTO=(.*c){20}\nTO=^[a-z]+@corp\\.jp$\n");
    const CheckVerdict checked = evaluate(config, "s", to);
    EXPECT_FALSE(checked.allowed);
    EXPECT_TRUE(checked.gaveUp.empty()) << "a search that ends under the cap gave up";
    for (const char* pattern : {"(.*a){20}", "(.*b){20}", "(.*c){20}"}) {
        const Search s = bounded(Pattern(pattern, PATTERN_SYNTAX), std::string(10000, 'x'));
        EXPECT_EQ(s.outcome, Outcome::NOT_FOUND) << pattern << " after " << s.steps << " steps";
        EXPECT_LE(s.steps, CAP) << pattern;
    }
}

}  // namespace
