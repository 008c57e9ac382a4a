// The lines of a text: forEachLine reads lines that end in LF or CR LF, the
// way a recipient field splits into entries; forEachFileLine also ends a line
// at a lone CR, the way the policy test file is read.
#pragma once

#include <string>

// What forEachLine does with a line that has no byte at all before its LF
// (a line that holds only a CR is not such a line).
enum class ZeroLengthLines { Visit, Skip };

// Calls `visit(line)` for every line of `text` in order: the bytes up to the
// next LF or the end of the text, without the LF and without one CR at their
// end. A text that ends in LF has no line after that LF. `visit` returns
// false to stop; so does forEachLine then, else it returns true.
template <typename Visit>
bool forEachLine(const std::string& text, ZeroLengthLines zeroLength, Visit visit)
{
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        line.assign(text, start, stop - start);
        start = stop + 1;
        if (line.empty() && zeroLength == ZeroLengthLines::Skip) continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!visit(line)) return false;
    }
    return true;
}

// Calls `visit(line)` for every line of a text file in order, where LF, CR LF
// and a lone CR each end a line (editors write all three, and one that shows
// a lone CR as a line end must not hide a case inside the line before it).
// The line holds no CR or LF. A text that ends in a line end has no line
// after it. `visit` returns false to stop; so does forEachFileLine then,
// else it returns true.
template <typename Visit>
bool forEachFileLine(const std::string& text, Visit visit)
{
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string::npos) stop = text.size();
        line.assign(text, start, stop - start);
        start = stop + 1;
        if (stop < text.size() && text[stop] == '\r' && start < text.size() && text[start] == '\n') ++start;
        if (!visit(line)) return false;
    }
    return true;
}
