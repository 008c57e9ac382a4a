// How quorvex-check points at a line of the configuration file: the lint's
// findings and a search that gave up at run time are named alike, the way a
// compiler names a line.
#pragma once

#include <string>

// "PATH:LINE: TEXT".
inline std::string atConfigLine(const std::string& path, unsigned line, const std::string& text)
{
    return path + ":" + std::to_string(line) + ": " + text;
}
