// Measures how long the worst patterns we can build keep one search and one
// send check busy before a verdict or the library's refusal, with the
// project's bounded matcher and, for comparison, the library's own bound.
// Prints one line per case and the worst figures; asserts nothing.
//   build/<dir>/tests/stress/quorvex_worst_case [--quick]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "allow_list_config.h"
#include "config_parse.h"
#include "field_match.h"
#include "platform.h"
#include "recipient_check.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The library's own bound: iterators of another type than the project's
// matcher, so the library's unchanged step estimate applies.
const char* searchUnbounded(const Pattern& p, const std::string& text)
{
    try {
        return boost::regex_search(text.begin(), text.end(), p, SEARCH_FLAGS) ? "found" : "not found";
    } catch (const std::exception&) {
        return "gave up";
    }
}

const char* searchBounded(const Pattern& p, const std::string& text)
{
    try {
        return patternFound(p, text) ? "found" : "not found";
    } catch (const std::exception&) {
        return "gave up";
    }
}

struct SearchCase {
    std::string pattern;
    std::string text;
    bool unboundedToo;  // the library's own bound takes minutes on the big ones
};

}  // namespace

int main(int argc, char** argv)
{
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const std::string pad = "(?#" + std::string(1000, 'p') + ")";
    SearchCase cases[] = {
        {"(a+)+$", std::string(10000, 'a') + "!", true},
        {"(x|x|x)*y", std::string(10000, 'x'), true},
        {"(.*a){20}$", std::string(10000, 'a') + "b", true},
        {"^([a-z0-9]+)+@corp\\.jp$", std::string(10000, 'a') + "@evil.jp", true},
        {"(.*){1,1000}[bc]", std::string(100000, 'a'), true},
        {"(x+x+)+y" + pad, std::string(1000, 'x'), true},
        {"(x+x+)+y" + pad, std::string(10000, 'x'), false},
        {"(x+x+)+y(?#" + std::string(5000, 'p') + ")", std::string(100000, 'x'), false},
    };
    double worstSearch = 0;
    for (const SearchCase& c : cases) {
        if (quick && c.text.size() > 10000) continue;
        const Pattern p(c.pattern, PATTERN_SYNTAX);
        Clock::time_point start = Clock::now();
        const char* result = searchBounded(p, c.text);
        const double bounded = secondsSince(start);
        worstSearch = bounded > worstSearch ? bounded : worstSearch;
        std::printf("search pattern_bytes=%zu text_bytes=%zu bounded=%.3fs (%s)", c.pattern.size(), c.text.size(),
                    bounded, result);
        if (c.unboundedToo && !quick) {
            start = Clock::now();
            result = searchUnbounded(p, c.text);
            std::printf(" library_bound=%.3fs (%s)", secondsSince(start), result);
        }
        std::printf("  %.24s\n", c.pattern.c_str());
        std::fflush(stdout);
    }

    // A whole check: the first search that gives up ends it, so the worst
    // check is searches that each stay just under the bound. Here: many long
    // entries, each judged by several patterns that work hard and find nothing.
    setNoticeReceiver([](const std::string&, const std::string&) {});
    AllowListConfig config;
    parseConfig("ALL=(.*a){20}\nALL=(.*b){20}\nTO=(.*c){20}\nTO=^[a-z]+@corp\\.jp$\n", config);
    std::string to;
    for (int i = 0; i < (quick ? 10 : 100); ++i) to += std::string(10000, 'x') + "\n";
    const Clock::time_point start = Clock::now();
    const char* verdict;
    try {
        verdict = checkRecipients(config, "s", to, "", "") ? "allowed" : "refused";
    } catch (const std::exception&) {
        verdict = "gave up";
    }
    const double check = secondsSince(start);
    std::printf("check entries=%d entry_bytes=10000 patterns=4 %.3fs (%s)\n", quick ? 10 : 100, check, verdict);
    std::printf("worst_single_search_seconds %.3f\n", worstSearch);
    std::printf("worst_check_seconds %.3f\n", check > worstSearch ? check : worstSearch);
    return 0;
}
