// A set of byte values, the alphabet of every tree and automaton of the
// analysis: what one step of a pattern takes, one column of a table.
#pragma once

#include <bitset>

using ByteSet = std::bitset<256>;
