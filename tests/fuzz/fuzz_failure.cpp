// How a fuzz target reports a broken invariant: a message on standard error,
// then abort(), which libFuzzer records together with the input.
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"

void fuzzFailure(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    if (!detail.empty()) {
        std::fprintf(stderr, "detail (%zu bytes):", detail.size());
        for (unsigned char c : detail) std::fprintf(stderr, " %02x", c);
        std::fprintf(stderr, "\n");
    }
    std::abort();
}
