// The search automaton held against the engine in the Windows build, with the
// Windows traits on code page 932 (see tests/tool/search_differential.h):
// prints one summary line, the first differences, and exits 1 on any.
#include <cstdio>
#include <cstdlib>

#include "search_differential.h"

int main(int argc, char** argv)
{
    const std::uint32_t seed = argc > 1 ? static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 20261213u;
    const search_differential::Report report = search_differential::run(seed, 3000, 40);
    std::printf("patterns=%zu analysed=%zu compared=%zu gave-up=%zu differences=%zu\n", report.patterns,
                report.analysed, report.compared, report.gaveUp, report.differences.size());
    for (std::size_t i = 0; i < report.differences.size() && i < 20; ++i) {
        std::printf("difference: %s\n", report.differences[i].c_str());
    }
    const bool enough = report.analysed > report.patterns / 2 && report.compared > 0;
    if (!enough) std::printf("too few patterns analysed to prove anything\n");
    return report.differences.empty() && enough ? 0 : 1;
}
