// A count as the messages write it: digits in groups of three, "65,536", so
// that the size of a long text reads at a glance.
#pragma once

#include <cstddef>
#include <string>

inline std::string countText(std::size_t count)
{
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}
