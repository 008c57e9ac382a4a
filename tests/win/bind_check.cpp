// Checks HostApi::bind inside a program that is itself the main module and
// exports the client's functions (all of them, or all but one, as its .def
// file says). OMITTED_POSITION is the 1-based table position of the missing
// function, 0 when none is missing. Prints PASS/FAIL lines.
#include <cstdio>
#include <cstring>

#include "host_api.h"

extern "C" {
#define DEFINE_STUB(name, type) \
    int __cdecl name() { return 0; }
QUORVEX_HOST_FUNCTIONS(DEFINE_STUB)
#undef DEFINE_STUB
}

int main()
{
    const int result = hostApi.bind();
    void* slots[47];
    static_assert(sizeof slots == sizeof hostApi, "one slot per function");
    std::memcpy(slots, &hostApi, sizeof slots);

    // Every slot before the missing one holds an address, it and every
    // later one stay null; with none missing, all 47 are filled.
    const int filled = OMITTED_POSITION == 0 ? 47 : OMITTED_POSITION - 1;
    int failures = 0;
    const int wantResult = OMITTED_POSITION == 0 ? 1 : 0;
    if (result != wantResult) {
        std::printf("FAIL bind-result-%d: got %d, want %d\n", OMITTED_POSITION, result, wantResult);
        ++failures;
    }
    for (int i = 0; i < 47; ++i) {
        const bool set = slots[i] != nullptr;
        if (set != (i < filled)) {
            std::printf("FAIL bind-slot-%d-missing-%d: got %s, want %s\n", i + 1, OMITTED_POSITION,
                        set ? "address" : "null", i < filled ? "address" : "null");
            ++failures;
        }
    }
    if (!failures) std::printf("PASS bind-slots-missing-%d: result %d, %d slots filled\n", OMITTED_POSITION, result, filled);
    return failures ? 1 : 0;
}
