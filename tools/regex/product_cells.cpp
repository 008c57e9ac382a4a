// The product walk behind productCells. A tuple lists, sorted by automaton,
// only the automata that are in play:
// - an automaton whose start state no move ever re-enters ("transient": an
//   anchored pattern) is listed while it is alive; left out, it is dead;
// - any other automaton ("recurrent": an unanchored search) is listed while
//   it is away from its start state, its dead state included; left out, it
//   is at its start, and the bytes that move it away are looked up once per
//   byte class.
// So a tuple is as long as the automata that still see the text, and the
// walk's cost follows how much the languages overlap.
#include "product_cells.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>

namespace {

using State = ByteAutomaton::State;
constexpr State NO_STATE = std::numeric_limits<State>::max();

struct Component {
    const ByteAutomaton* automaton = nullptr;
    State dead = NO_STATE;   // the state from which nothing is accepted, if there is one
    bool recurrent = false;  // some move re-enters the start state
};

State deadState(const ByteAutomaton& a)
{
    // A minimal automaton has at most one state that accepts nothing and
    // moves only to itself; a state that only loops without accepting is it.
    for (State s = 0; s < a.stateCount(); ++s) {
        if (a.isAccepting(s)) continue;
        bool loops = true;
        for (unsigned b = 0; b < 256 && loops; ++b) loops = a.next(s, static_cast<unsigned char>(b)) == s;
        if (loops) return s;
    }
    return NO_STATE;
}

bool reentersStart(const ByteAutomaton& a)
{
    for (State s = 0; s < a.stateCount(); ++s) {
        for (unsigned b = 0; b < 256; ++b) {
            if (a.next(s, static_cast<unsigned char>(b)) == a.start()) return true;
        }
    }
    return false;
}

// The byte classes of `bytes` that every automaton treats alike, each as its
// most readable byte, most readable first.
std::vector<unsigned char> byteClasses(const std::vector<Component>& components, const ByteSet& bytes)
{
    std::vector<std::uint32_t> classOf(256, 0);
    for (const Component& c : components) {
        const ByteAutomaton& a = *c.automaton;
        // The automaton's own classes: bytes with the same column.
        std::map<std::vector<State>, std::uint32_t> columns;
        std::vector<std::uint32_t> local(256, 0);
        for (unsigned b = 0; b < 256; ++b) {
            if (!bytes.test(b)) continue;
            std::vector<State> column(a.stateCount());
            for (State s = 0; s < a.stateCount(); ++s) column[s] = a.next(s, static_cast<unsigned char>(b));
            local[b] = columns.emplace(std::move(column), static_cast<std::uint32_t>(columns.size())).first->second;
        }
        // Refine the classes so far by them.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> refined;
        for (unsigned b = 0; b < 256; ++b) {
            if (!bytes.test(b)) continue;
            const auto key = std::make_pair(classOf[b], local[b]);
            classOf[b] = refined.emplace(key, static_cast<std::uint32_t>(refined.size())).first->second;
        }
    }
    std::vector<unsigned char> classes;
    std::vector<char> seen(257, 0);
    for (const unsigned char b : readableByteOrder()) {
        if (!bytes.test(b) || seen[classOf[b]]) continue;
        seen[classOf[b]] = 1;
        classes.push_back(b);
    }
    return classes;
}

using Tuple = std::vector<std::uint64_t>;  // (component << 32 | state), ascending

std::uint64_t pack(std::size_t component, State state) { return (static_cast<std::uint64_t>(component) << 32) | state; }
std::size_t componentOf(std::uint64_t entry) { return static_cast<std::size_t>(entry >> 32); }
State stateOf(std::uint64_t entry) { return static_cast<State>(entry & 0xffffffffu); }

struct TupleHash {
    std::size_t operator()(const Tuple& t) const
    {
        std::uint64_t h = 1469598103934665603ull;
        for (const std::uint64_t e : t) h = (h ^ e) * 1099511628211ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

class Walk {
public:
    Walk(const std::vector<const ByteAutomaton*>& languages, const std::vector<const ByteAutomaton*>& preferences,
         const ByteSet& bytes)
        : languageCount_(languages.size())
    {
        for (const ByteAutomaton* a : languages) components_.push_back(component(*a));
        for (const ByteAutomaton* a : preferences) components_.push_back(component(*a));
        classes_ = byteClasses(components_, bytes);
        movers_.resize(classes_.size());
        for (std::size_t k = 0; k < components_.size(); ++k) {
            const Component& c = components_[k];
            if (!c.recurrent) continue;
            if (c.automaton->isAccepting(c.automaton->start())) acceptingAtStart_.push_back(k);
            for (std::size_t i = 0; i < classes_.size(); ++i) {
                const State to = c.automaton->next(c.automaton->start(), classes_[i]);
                if (to != c.automaton->start()) movers_[i].push_back(pack(k, to));
            }
        }
    }

    std::vector<ProductCell> run()
    {
        Tuple first;
        for (std::size_t k = 0; k < components_.size(); ++k) {
            const Component& c = components_[k];
            const State start = c.automaton->start();
            if (!c.recurrent && start != c.dead) first.push_back(pack(k, start));
        }
        visit(std::move(first), 0, 0);
        Tuple next;
        for (std::size_t i = 0; i < visits_.size(); ++i) {
            for (std::size_t c = 0; c < classes_.size(); ++c) {
                step(tuples_[i], c, next);
                visit(next, i, classes_[c]);
            }
        }
        return cells();
    }

private:
    static Component component(const ByteAutomaton& a)
    {
        Component c;
        c.automaton = &a;
        c.dead = deadState(a);
        c.recurrent = reentersStart(a);
        return c;
    }

    void step(const Tuple& from, std::size_t byteClass, Tuple& to) const
    {
        to.clear();
        const unsigned char byte = classes_[byteClass];
        const std::vector<std::uint64_t>& movers = movers_[byteClass];
        std::size_t m = 0;
        for (const std::uint64_t entry : from) {
            const std::size_t k = componentOf(entry);
            // Recurrent automata at their start that this byte moves away.
            for (; m < movers.size() && componentOf(movers[m]) < k; ++m) to.push_back(movers[m]);
            if (m < movers.size() && componentOf(movers[m]) == k) ++m;  // not at its start: moved below
            const Component& c = components_[k];
            const State next = c.automaton->next(stateOf(entry), byte);
            const bool listed = c.recurrent ? next != c.automaton->start() : next != c.dead;
            if (listed) to.push_back(pack(k, next));
        }
        for (; m < movers.size(); ++m) to.push_back(movers[m]);
    }

    void visit(const Tuple& tuple, std::size_t parent, unsigned char byte)
    {
        const auto known = index_.find(tuple);
        if (known != index_.end()) return;
        if (visits_.size() >= PRODUCT_TUPLE_BUDGET) throw AutomatonOverBudget();
        index_.emplace(tuple, static_cast<std::uint32_t>(visits_.size()));
        tuples_.push_back(tuple);
        visits_.push_back(Visit{static_cast<std::uint32_t>(parent), byte});
        note(tuple, visits_.size() - 1);
    }

    // The cell of the texts that reach `tuple`, and whether this visit is
    // the best example of it so far.
    void note(const Tuple& tuple, std::size_t visit)
    {
        std::vector<std::uint32_t> in;
        std::vector<char> preferred(components_.size() - languageCount_, 0);
        const auto accept = [&](std::size_t k) {
            if (k < languageCount_) {
                in.push_back(static_cast<std::uint32_t>(k));
            } else {
                preferred[k - languageCount_] = 1;
            }
        };
        std::size_t a = 0;
        for (const std::uint64_t entry : tuple) {
            const std::size_t k = componentOf(entry);
            for (; a < acceptingAtStart_.size() && acceptingAtStart_[a] < k; ++a) accept(acceptingAtStart_[a]);
            if (a < acceptingAtStart_.size() && acceptingAtStart_[a] == k) ++a;
            if (components_[k].automaton->isAccepting(stateOf(entry))) accept(k);
        }
        for (; a < acceptingAtStart_.size(); ++a) accept(acceptingAtStart_[a]);
        std::size_t lead = 0;
        while (lead < preferred.size() && preferred[lead]) ++lead;
        const std::size_t tier = preferred.size() - lead;
        auto found = best_.emplace(std::move(in), Best{tier, visit});
        // Visits come shortest first and most readable first, so within a
        // tier the first is the best; a better tier wins over a shorter text.
        if (!found.second && tier < found.first->second.tier) found.first->second = Best{tier, visit};
    }

    std::string textOf(std::size_t visit) const
    {
        std::string text;
        for (std::size_t v = visit; v != 0; v = visits_[v].parent) text += static_cast<char>(visits_[v].byte);
        std::reverse(text.begin(), text.end());
        return text;
    }

    std::vector<ProductCell> cells() const
    {
        // In the order a split language by language gives: inside the
        // first language before outside it, then by the second, and so on.
        std::vector<std::pair<const std::vector<std::uint32_t>*, Best>> order;
        for (const auto& [in, best] : best_) order.emplace_back(&in, best);
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            const std::vector<std::uint32_t>& x = *a.first;
            const std::vector<std::uint32_t>& y = *b.first;
            const auto differ = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
            if (differ.first == x.end()) return false;   // x inside fewer: after y, or equal
            if (differ.second == y.end()) return true;   // x inside one more
            return *differ.first < *differ.second;
        });
        std::vector<ProductCell> result;
        for (const auto& [in, best] : order) result.push_back(ProductCell{*in, textOf(best.visit), best.tier, best.visit});
        return result;
    }

    struct Visit {
        std::uint32_t parent;
        unsigned char byte;
    };
    struct Best {
        std::size_t tier;
        std::size_t visit;
    };

    std::size_t languageCount_;
    std::vector<Component> components_;
    std::vector<unsigned char> classes_;
    std::vector<std::vector<std::uint64_t>> movers_;  // per byte class: recurrent automata leaving their start
    std::vector<std::size_t> acceptingAtStart_;        // recurrent automata whose start state accepts
    std::vector<Tuple> tuples_;
    std::vector<Visit> visits_;
    std::unordered_map<Tuple, std::uint32_t, TupleHash> index_;
    std::map<std::vector<std::uint32_t>, Best> best_;
};

}  // namespace

std::vector<ProductCell> productCells(const std::vector<const ByteAutomaton*>& languages, const ByteSet& bytes,
                                      const std::vector<const ByteAutomaton*>& preferences)
{
    return Walk(languages, preferences, bytes).run();
}
