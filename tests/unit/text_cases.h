// A table of cases that each turn an input text into a wanted text, and the
// loop that holds a function to it. Shared by the unit and the tool tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

struct TextCase {
    const char* name;
    std::string input;
    std::string want;
};

// Checks `function(input) == want` for every case, each under its name.
template <std::size_t N, typename Function>
void expectEachText(const TextCase (&cases)[N], Function function)
{
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(function(c.input), c.want) << "input: " << testing::PrintToString(c.input);
    }
}
