// Bytes that every automaton treats alike form one class (the common
// refinement of their own classes), and the walk takes one step per class,
// with the class's most readable byte. Classes are tried in the order of
// those bytes, so the first text found at the shortest length is the most
// readable one.
#include "common_member.h"

#include <algorithm>

#include "tuple_numbers.h"

namespace {

using State = ByteAutomaton::State;

// The states of `a` from which some text leads to an accepting state: a walk
// that reaches any other state in one automaton can stop there.
std::vector<char> liveStates(const ByteAutomaton& a)
{
    const std::size_t classes = a.byteClasses().count;
    std::vector<std::vector<State>> before(a.stateCount());
    for (State s = 0; s < a.stateCount(); ++s) {
        for (std::size_t c = 0; c < classes; ++c) {
            const State t = a.nextInClass(s, c);
            if (before[t].empty() || before[t].back() != s) before[t].push_back(s);
        }
    }
    std::vector<char> live(a.stateCount(), 0);
    std::vector<State> todo;
    for (State s = 0; s < a.stateCount(); ++s) {
        if (a.isAccepting(s)) {
            live[s] = 1;
            todo.push_back(s);
        }
    }
    while (!todo.empty()) {
        const State t = todo.back();
        todo.pop_back();
        for (const State s : before[t]) {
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
    const std::size_t width = all.size();
    ByteClasses joint;
    for (const ByteAutomaton* a : all) joint = commonRefinement(joint, a->byteClasses());
    const std::vector<std::pair<std::size_t, unsigned char>> ordered = classesByReadability(joint);
    // Each automaton's class of each joint class, in the order tried.
    std::vector<std::vector<std::size_t>> within(width);
    std::vector<std::vector<char>> live;
    for (std::size_t k = 0; k < width; ++k) {
        for (const auto& entry : ordered) within[k].push_back(all[k]->byteClasses().classOf[entry.second]);
        live.push_back(liveStates(*all[k]));
    }
    const auto alive = [&](const State* t) {
        for (std::size_t k = 0; k < width; ++k) {
            if (!live[k][t[k]]) return false;
        }
        return true;
    };
    std::vector<State> next(width);
    for (std::size_t k = 0; k < width; ++k) next[k] = all[k]->start();
    if (!alive(next.data())) return std::nullopt;
    TupleNumbers visits(width);
    std::vector<std::size_t> parent{0};
    std::vector<unsigned char> via{0};
    visits.add(next.data());
    for (std::size_t i = 0; i < visits.size(); ++i) {
        bool accepting = true;
        for (std::size_t k = 0; k < width && accepting; ++k) accepting = all[k]->isAccepting(visits.tuple(i)[k]);
        if (accepting) {
            std::string text;
            for (std::size_t v = i; v != 0; v = parent[v]) text += static_cast<char>(via[v]);
            std::reverse(text.begin(), text.end());
            return text;
        }
        for (std::size_t j = 0; j < ordered.size(); ++j) {
            for (std::size_t k = 0; k < width; ++k) next[k] = all[k]->nextInClass(visits.tuple(i)[k], within[k][j]);
            if (!alive(next.data()) || visits.add(next.data()).second) continue;
            parent.push_back(i);
            via.push_back(ordered[j].second);
            if (visits.size() > AUTOMATON_STATE_BUDGET) throw AutomatonOverBudget();
        }
    }
    return std::nullopt;
}
