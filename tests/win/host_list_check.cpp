// The plug-in's list of the client's functions (src/plugin/host_api.h) and
// the test host's (host/host_functions.h) are written apart, so that a slip
// in one cannot hide behind the other. This file compiles only while they
// name the same functions in the same order.
#include <cstddef>

#include "host/host_functions.h"
#include "host_api.h"

namespace {

constexpr const char* pluginNames[] = {
#define PLUGIN_NAME(name, type) #name,
    QUORVEX_HOST_FUNCTIONS(PLUGIN_NAME)
#undef PLUGIN_NAME
};

constexpr const char* hostNames[] = {
#define HOST_NAME(name, kind) #name,
    HOST_FUNCTIONS(HOST_NAME)
#undef HOST_NAME
};

constexpr std::size_t pluginCount = sizeof pluginNames / sizeof pluginNames[0];
constexpr std::size_t hostCount = sizeof hostNames / sizeof hostNames[0];

constexpr bool sameName(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The 1-based position of the first name that differs, 0 when none does;
// the compiler's message shows it.
constexpr int firstDifferentName()
{
    for (std::size_t i = 0; i < pluginCount && i < hostCount; ++i) {
        if (!sameName(pluginNames[i], hostNames[i])) return static_cast<int>(i) + 1;
    }
    return 0;
}

static_assert(pluginCount == hostCount, "host_api.h and host/host_functions.h list different numbers of functions");
static_assert(firstDifferentName() == 0, "host_api.h and host/host_functions.h differ at this position");

}  // namespace
