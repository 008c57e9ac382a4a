// The optimal string alignment distance: Levenshtein's edits plus the swap
// of two neighbouring bytes, the slip of a typing hand ("accpet"). The words
// are short, so one table of their lengths is cheap.
#include "edit_distance.h"

#include <algorithm>
#include <vector>

std::size_t editDistance(const std::string& a, const std::string& b)
{
    const std::size_t width = b.size() + 1;
    std::vector<std::size_t> d((a.size() + 1) * width);
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * width + j]; };
    for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1);
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, replace});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
            }
        }
    }
    return at(a.size(), b.size());
}

std::string asciiLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::optional<NearestChoice> nearestChoice(const std::string& word, const std::vector<std::string>& choices)
{
    std::optional<NearestChoice> nearest;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const std::size_t distance = editDistance(word, choices[i]);
        if (!nearest || distance < nearest->distance) nearest = NearestChoice{i, distance};
    }
    return nearest;
}

bool slipOfTheHand(const std::string& word, std::size_t distance)
{
    return distance <= std::max<std::size_t>(2, word.size() / 3);
}
