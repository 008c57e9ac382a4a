// Words joined the way a message offers a choice among them: "a", "a or b",
// "a, b or c". Used where the choices come from a table, so that a message
// names every row and nothing else.
#pragma once

#include <string>
#include <vector>

inline std::string choiceList(const std::vector<std::string>& words)
{
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    }
    return list;
}
