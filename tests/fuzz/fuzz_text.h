// A configuration file read by the fuzz targets' own means, without the
// core's reader: its lines as the Windows runtime's text mode gives them,
// and a value with its blanks trimmed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

// The lines of `bytes`: a byte 0x1A ends the file, a line ends at LF, and
// one CR before that LF is dropped (a CR anywhere else stays, so does one at
// the very end of the file).
inline std::vector<std::string> textModeLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::istringstream in(bytes.substr(0, bytes.find('\x1a')));
    for (std::string line; std::getline(in, line);) {
        const bool endedByFeed = !in.eof();
        if (endedByFeed && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// `s` without spaces and tabs at either end.
inline std::string blanksTrimmed(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}
