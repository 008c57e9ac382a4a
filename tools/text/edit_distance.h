// How far apart two short words are, for naming the word that was probably
// meant: a kind misspelt in an acceptance, "acept" for "accept", a policy
// line's first word, a section header written slightly otherwise.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The edits (insert, delete or replace one byte, or swap two neighbours)
// that turn `a` into `b`, each byte read as it is (callers fold case).
std::size_t editDistance(const std::string& a, const std::string& b);

// `text` with its ASCII capitals made small.
std::string asciiLower(std::string text);

// The choice fewest edits away from `word` (the first of equally near ones)
// and its distance; none when there is no choice.
struct NearestChoice {
    std::size_t index = 0;
    std::size_t distance = 0;
};
std::optional<NearestChoice> nearestChoice(const std::string& word, const std::vector<std::string>& choices);

// True when `distance` edits of `word` are few enough to be a slip of the
// hand rather than another word.
bool slipOfTheHand(const std::string& word, std::size_t distance);
