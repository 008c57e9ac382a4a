// How far apart two short words are, for naming the word that was probably
// meant: a kind misspelt in an acceptance, "acept" for "accept".
#pragma once

#include <cstddef>
#include <string>

// The edits (insert, delete or replace one byte, or swap two neighbours)
// that turn `a` into `b`, each byte read as it is (callers fold case).
std::size_t editDistance(const std::string& a, const std::string& b);

// `text` with its ASCII capitals made small.
std::string asciiLower(std::string text);
