// A search that the library's own step budget lets finish, and find, after
// more steps than the cap of pattern.h: 25 x's, then a z that the second
// alternative finds once the first has backtracked through every split of
// the x's; the comment makes the pattern long, and the library's budget
// grows with the square of its length. Bounded, the search gives up. So an
// entry point that searched past the bounded matcher would allow what the
// bound refuses. search_bound_test.cpp holds both halves of that to account.
#pragma once

#include <string>

inline std::string pastTheCapPattern() { return "(x+x+)+y|z(?#" + std::string(10000, 'p') + ")"; }

inline std::string pastTheCapText() { return std::string(25, 'x') + "z"; }
