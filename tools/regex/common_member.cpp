// Bytes that every automaton treats alike (the same next state from every
// state) form one class, and the walk takes one step per class, with the
// class's most readable byte. Classes are tried in the order of those bytes,
// so the first text found at the shortest length is the most readable one.
#include "common_member.h"

#include <algorithm>
#include <map>

namespace {

// The classes of bytes, each as its most readable byte, most readable first.
std::vector<unsigned char> byteClasses(const std::vector<const ByteAutomaton*>& all)
{
    // A byte's column: its next state from every state of every automaton.
    std::map<std::vector<ByteAutomaton::State>, unsigned char> firstOfColumn;
    std::vector<unsigned char> classes;
    for (const unsigned char byte : readableByteOrder()) {
        std::vector<ByteAutomaton::State> column;
        for (const ByteAutomaton* a : all) {
            for (ByteAutomaton::State s = 0; s < a->stateCount(); ++s) column.push_back(a->next(s, byte));
        }
        if (firstOfColumn.emplace(std::move(column), byte).second) classes.push_back(byte);
    }
    return classes;
}

// The states of `a` from which some text leads to an accepting state: a walk
// that reaches any other state in one automaton can stop there.
std::vector<char> liveStates(const ByteAutomaton& a)
{
    std::vector<std::vector<ByteAutomaton::State>> before(a.stateCount());
    for (ByteAutomaton::State s = 0; s < a.stateCount(); ++s) {
        for (unsigned b = 0; b < 256; ++b) {
            const ByteAutomaton::State t = a.next(s, static_cast<unsigned char>(b));
            if (before[t].empty() || before[t].back() != s) before[t].push_back(s);
        }
    }
    std::vector<char> live(a.stateCount(), 0);
    std::vector<ByteAutomaton::State> todo;
    for (ByteAutomaton::State s = 0; s < a.stateCount(); ++s) {
        if (a.isAccepting(s)) {
            live[s] = 1;
            todo.push_back(s);
        }
    }
    while (!todo.empty()) {
        const ByteAutomaton::State t = todo.back();
        todo.pop_back();
        for (const ByteAutomaton::State s : before[t]) {
            if (!live[s]) {
                live[s] = 1;
                todo.push_back(s);
            }
        }
    }
    return live;
}

}  // namespace

std::optional<std::string> shortestCommonMember(const std::vector<const ByteAutomaton*>& all)
{
    using Tuple = std::vector<ByteAutomaton::State>;
    const std::vector<unsigned char> classes = byteClasses(all);
    std::vector<std::vector<char>> live;
    for (const ByteAutomaton* a : all) live.push_back(liveStates(*a));
    const auto alive = [&](const Tuple& t) {
        for (std::size_t k = 0; k < t.size(); ++k) {
            if (!live[k][t[k]]) return false;
        }
        return true;
    };
    struct Visit {
        Tuple states;
        std::size_t parent;
        unsigned char byte;
    };
    std::vector<Visit> visits{{Tuple(all.size(), 0), 0, 0}};
    for (std::size_t k = 0; k < all.size(); ++k) visits[0].states[k] = all[k]->start();
    if (!alive(visits[0].states)) return std::nullopt;
    std::map<Tuple, std::size_t> seen{{visits[0].states, 0}};
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const Tuple here = visits[i].states;  // `visits` grows below
        bool accepting = true;
        for (std::size_t k = 0; k < all.size() && accepting; ++k) accepting = all[k]->isAccepting(here[k]);
        if (accepting) {
            std::string text;
            for (std::size_t v = i; v != 0; v = visits[v].parent) text += static_cast<char>(visits[v].byte);
            std::reverse(text.begin(), text.end());
            return text;
        }
        for (const unsigned char byte : classes) {
            Tuple next(all.size());
            for (std::size_t k = 0; k < all.size(); ++k) next[k] = all[k]->next(here[k], byte);
            if (!alive(next) || !seen.emplace(next, visits.size()).second) continue;
            visits.push_back(Visit{std::move(next), i, byte});
            if (visits.size() > AUTOMATON_STATE_BUDGET) throw AutomatonOverBudget();
        }
    }
    return std::nullopt;
}
