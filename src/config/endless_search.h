// Patterns on which the pattern library's search never ends. A (*ACCEPT)
// inside an atomic group (?>...) or a possessive repeat (x*+, x{2,3}+, which
// the library compiles as an atomic group), once that group is repeated and
// can reach the verb without taking a byte, sends the matcher round the same
// states for ever: no step is counted, so the search's step bound never
// stops it, and inside the mail client's send that is a hung client. Such a
// pattern is refused as one that does not compile. The compiled program is
// read in the order the library lays it out, where every atomic group's
// states stand between its opening and its closing brace; a (*ACCEPT) there
// is refused whether or not the group repeats, since the one form is as
// useless in an allow-list as the other is dangerous.
#pragma once

#include <boost/regex.hpp>

template <typename Regex>
bool acceptInsideAtomicGroup(const Regex& compiled)
{
    namespace detail = boost::BOOST_REGEX_DETAIL_NS;
    // The library's index of the braces of an atomic group.
    constexpr int ATOMIC_GROUP = -3;
    int depth = 0;
    for (const detail::re_syntax_base* state = compiled.get_first_state(); state; state = state->next.p) {
        switch (state->type) {
        case detail::syntax_element_startmark:
            if (static_cast<const detail::re_brace*>(state)->index == ATOMIC_GROUP) ++depth;
            break;
        case detail::syntax_element_endmark:
            if (static_cast<const detail::re_brace*>(state)->index == ATOMIC_GROUP) --depth;
            break;
        case detail::syntax_element_accept:
            if (depth > 0) return true;
            break;
        default:
            break;
        }
    }
    return false;
}
