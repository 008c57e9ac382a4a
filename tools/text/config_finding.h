// How quorvex-check points at a line of the configuration file: the lint's
// findings and a search that gave up at run time are named alike, the way a
// compiler names a line.
#pragma once

#include <string>

#include "tool_output.h"

// "PATH:LINE: TEXT", with PATH as the command line gave it and TEXT already
// in the output encoding.
inline std::string atConfigLine(const std::string& path, unsigned line, const std::string& text)
{
    return argumentForOutput(path) + ":" + std::to_string(line) + ": " + text;
}
