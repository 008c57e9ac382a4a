// A header is "[" in the first column, "]" in the last and a name between;
// each way of missing one of the three gets its own reason and fix.
#include "header_mistake.h"

HeaderMistake notQuiteHeader(const std::string& line)
{
    if (line == "[]") return {"\"[]\" has no name between the brackets", "write the sender pattern between them"};
    const std::string::size_type first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '[') return {};
    if (first > 0) {
        return {"blanks stand before \"[\"", "remove them, so that \"[\" is the first character of the line"};
    }
    const std::string::size_type close = line.find_last_of(']');
    if (close != std::string::npos && line.find_first_not_of(" \t\r", close + 1) == std::string::npos) {
        if (close == 1) return notQuiteHeader("[]");
        if (line.find('\r', close + 1) != std::string::npos) {
            return {"a carriage return stands after \"]\" (the line ends in CR CR LF, or in a lone CR)",
                    "save the file with CR LF or LF line ends"};
        }
        return {"a blank stands after \"]\"", "remove it, so that \"]\" is the last character of the line"};
    }
    return {"the line does not end with \"]\"",
            "end it with \"]\"; a comment after a header belongs on a line of its own"};
}
