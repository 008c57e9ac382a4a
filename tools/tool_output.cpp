// The output channels of quorvex-check.
#include "tool_output.h"

#include <cstdio>

void writeOut(const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void complain(const std::string& message)
{
    std::string line = "quorvex-check: " + message;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}
