// A header is "[" in the first column, "]" in the last and a name between;
// each way of missing one of the three is told apart.
#include "header_mistake.h"

HeaderMistake notQuiteHeader(const std::string& line)
{
    if (line == "[]") return HeaderMistake::NoName;
    const std::string::size_type first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '[') return HeaderMistake::None;
    if (first > 0) return HeaderMistake::BlanksBefore;
    const std::string::size_type close = line.find_last_of(']');
    if (close != std::string::npos && line.find_first_not_of(" \t\r", close + 1) == std::string::npos) {
        if (close == 1) return HeaderMistake::NoName;
        if (line.find('\r', close + 1) != std::string::npos) return HeaderMistake::CrAfter;
        return HeaderMistake::BlankAfter;
    }
    return HeaderMistake::NoClosing;
}
