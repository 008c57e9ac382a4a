// The search automaton agrees with the engine: membership against the
// search on random patterns and entries (see search_differential.h).
#include <gtest/gtest.h>

#include "search_differential.h"

namespace {

TEST(SearchDifferential, AutomatonAgreesWithTheSearch)
{
    const search_differential::Report report = search_differential::run(20261213, 3000, 40);
    for (std::size_t i = 0; i < report.differences.size() && i < 20; ++i) ADD_FAILURE() << report.differences[i];
    EXPECT_EQ(report.differences.size(), 0u) << "differences out of " << report.compared << " entries compared";
    // The generator also writes what the analysis declines (atomic groups,
    // case switches in repeats, \< ...); at least half of its patterns must
    // still be analysed, or the comparison proves little.
    EXPECT_GT(report.analysed, report.patterns / 2)
        << report.notAnalysed << " not analysed, " << report.notCompiled << " not compiled; first declined: "
        << (report.declined.empty() ? std::string("none") : report.declined.front());
}

}  // namespace
