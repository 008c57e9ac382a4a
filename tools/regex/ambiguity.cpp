// The position automaton of a pattern tree and the search for its ambiguous
// loops: pairs of paths (exponential) and triples (polynomial) walked in step
// over one text, breadth first so that each pump is a shortest one.
#include "ambiguity.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <functional>
#include <stdexcept>
#include <utility>

#include "byte_automaton.h"  // readableByteOrder

namespace {

// Thrown when positions, links or search visits pass their budgets; find keeps the loops found so
// far, and findAmbiguousLoops returns none when construction itself runs over.
struct OverBudget : std::runtime_error {
    OverBudget() : std::runtime_error("over budget") {}
};

// One step of the automaton: the set of bytes that entering this position reads.
struct Position {
    ByteSet bytes;
    // Repeats that can run more than once and alternations around this step,
    // outermost first.
    std::vector<const RegexNode*> around;
};

struct Move {
    int to;
    int count;  // how many different ways the pattern makes this move (1 or 2: more adds nothing)
};

// What a subpattern contributes while it is built: whether it can match empty text, the positions
// that can read its first byte, and those that can read its last byte. The default value matches
// only empty text.
struct Fragment {
    bool nullable = true;
    std::vector<int> first;
    std::vector<int> last;
};

class PositionAutomaton {
public:
    // Position 0 is the start and reads no byte. After the build, the targets of each position are
    // sorted and merged into moves whose count is capped at 2; for example raw targets {5, 5, 5,
    // 7} become moves {5, 2} and {7, 1}.
    explicit PositionAutomaton(const RegexNode& root)
    {
        positions_.push_back(Position{});  // 0: before the first byte
        raw_.emplace_back();
        const Fragment whole = build(root);
        link({0}, whole.first);
        moves.resize(positions_.size());
        for (std::size_t i = 0; i < raw_.size(); ++i) {
            std::vector<int>& targets = raw_[i];
            std::sort(targets.begin(), targets.end());
            for (std::size_t j = 0; j < targets.size();) {
                std::size_t k = j;
                while (k < targets.size() && targets[k] == targets[j]) ++k;
                moves[i].push_back(Move{targets[j], static_cast<int>(std::min<std::size_t>(k - j, 2))});
                j = k;
            }
        }
    }

    std::size_t size() const { return positions_.size(); }
    // True when a repeat with an upper bound above one was written out.
    bool hasBoundedRepeat() const { return boundedRepeat_; }
    const Position& at(int i) const { return positions_[i]; }
    std::vector<std::vector<Move>> moves;

private:
    // Each new position records the stack of repeats and alternations open at that moment, which
    // describe later compares.
    int newPosition(const ByteSet& bytes)
    {
        if (positions_.size() >= AMBIGUITY_POSITION_BUDGET) throw OverBudget();
        positions_.push_back(Position{bytes, around_});
        raw_.emplace_back();
        return static_cast<int>(positions_.size() - 1);
    }

    // Adds a move from every position in `from` to every position in `to`, counting each one
    // against the visit budget so that large products stop early.
    void link(const std::vector<int>& from, const std::vector<int>& to)
    {
        for (int f : from) {
            for (int t : to) {
                if (++links_ > AMBIGUITY_VISIT_BUDGET) throw OverBudget();
                raw_[f].push_back(t);
            }
        }
    }

    // The first positions of the result include b's first positions when a can be empty, and its
    // last positions include a's last positions when b can be empty.
    Fragment concat(Fragment a, const Fragment& b)
    {
        link(a.last, b.first);
        Fragment r;
        r.nullable = a.nullable && b.nullable;
        r.first = a.first;
        if (a.nullable) r.first.insert(r.first.end(), b.first.begin(), b.first.end());
        r.last = b.last;
        if (b.nullable) r.last.insert(r.last.end(), a.last.begin(), a.last.end());
        return r;
    }

    static Fragment optional(Fragment f)
    {
        f.nullable = true;
        return f;
    }

    Fragment build(const RegexNode& node)
    {
        switch (node.kind) {
        case RegexNode::Kind::Bytes: {
            const int p = newPosition(node.bytes);
            return Fragment{false, {p}, {p}};
        }
        case RegexNode::Kind::Concat: {
            Fragment f;
            // Starts from the empty, nullable fragment, so an empty concatenation matches empty
            // text.
            for (const RegexNode& child : node.children) f = concat(f, build(child));
            return f;
        }
        case RegexNode::Kind::Alternate: {
            if (node.children.empty()) return Fragment{};
            // Starts as not nullable and turns nullable if any branch is nullable; an alternation
            // with no branches was already treated as empty text above.
            Fragment f{false, {}, {}};
            around_.push_back(&node);
            for (const RegexNode& child : node.children) {
                const Fragment g = build(child);
                f.nullable = f.nullable || g.nullable;
                f.first.insert(f.first.end(), g.first.begin(), g.first.end());
                f.last.insert(f.last.end(), g.last.begin(), g.last.end());
            }
            around_.pop_back();
            return f;
        }
        case RegexNode::Kind::Group:
            return node.children.empty() ? Fragment{} : build(node.children[0]);
        case RegexNode::Kind::Repeat:
            return repeat(node);
        // Zero-width nodes read no byte, so they leave only a nullable fragment with no positions.
        case RegexNode::Kind::Assert:
        case RegexNode::Kind::Accept:
            return Fragment{};
        case RegexNode::Kind::Fail:
            // Not nullable and without positions: nothing can pass through it.
            return Fragment{false, {}, {}};
        case RegexNode::Kind::Unsupported: {
            if (node.zeroWidth) return Fragment{};
            // Any text, one byte at a time.
            const int p = newPosition(ByteSet().set());
            link({p}, {p});
            return Fragment{true, {p}, {p}};
        }
        }
        return Fragment{};
    }

    // An unbounded repeat is written as min-1 plain copies followed by one copy that loops back to
    // itself, so x{3,} becomes x x x+. A bounded repeat is written as min copies followed by
    // max-min nested optional copies, so x{1,3} becomes x(x(x)?)?.
    Fragment repeat(const RegexNode& node)
    {
        if (node.max == 0 || node.children.empty()) return Fragment{};
        const RegexNode& body = node.children[0];
        const bool unbounded = node.max == REPEAT_NO_LIMIT;
        // Rejects copy counts above the position budget before any copy is built.
        if (node.min > AMBIGUITY_POSITION_BUDGET || (!unbounded && node.max - node.min > AMBIGUITY_POSITION_BUDGET)) {
            throw OverBudget();
        }
        // Only repeats that can run more than once are recorded around their positions.
        if (node.max > 1) around_.push_back(&node);
        Fragment f;
        if (unbounded) {
            for (unsigned i = 1; i < node.min; ++i) f = concat(f, build(body));
            Fragment loop = build(body);
            link(loop.last, loop.first);
            // With min 0 the looping copy can also be skipped.
            if (node.min == 0) loop.nullable = true;
            f = concat(f, loop);
        } else {
            if (node.max > 1) boundedRepeat_ = true;
            for (unsigned i = 0; i < node.min; ++i) f = concat(f, build(body));
            // Each optional copy only after the one before it, as the
            // library counts them: (x(x(x)?)?)?.
            Fragment tail;
            // Builds from the innermost copy outwards: each pass puts a new copy in front of the
            // current tail and makes the pair optional.
            for (unsigned i = node.min; i < node.max; ++i) tail = optional(concat(build(body), tail));
            f = concat(f, tail);
        }
        if (node.max > 1) around_.pop_back();
        return f;
    }

    std::vector<Position> positions_;
    std::vector<std::vector<int>> raw_;
    std::vector<const RegexNode*> around_;
    std::size_t links_ = 0;
    bool boundedRepeat_ = false;
};

// Strongly connected components; `component[i]` numbers them, and
// `looping[c]` says whether component c holds a cycle.
struct Components {
    std::vector<int> component;
    std::vector<char> looping;
};

// Tarjan's algorithm, written recursively. A component is numbered only after every component it
// reaches.
Components components(const PositionAutomaton& nfa)
{
    const int n = static_cast<int>(nfa.size());
    Components result;
    result.component.assign(n, -1);
    std::vector<int> index(n, -1), low(n, 0), stack;
    std::vector<char> onStack(n, 0);
    int counter = 0;
    std::function<void(int)> visit = [&](int v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack[v] = 1;
        for (const Move& m : nfa.moves[v]) {
            if (index[m.to] < 0) {
                visit(m.to);
                low[v] = std::min(low[v], low[m.to]);
            } else if (onStack[m.to]) {
                low[v] = std::min(low[v], index[m.to]);
            }
        }
        if (low[v] != index[v]) return;
        const int c = static_cast<int>(result.looping.size());
        result.looping.push_back(0);
        int size = 0;
        int w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack[w] = 0;
            result.component[w] = c;
            ++size;
        } while (w != v);
        // A component loops when it has more than one state, or a single state with a move back to
        // itself.
        if (size > 1) result.looping[c] = 1;
        for (const Move& m : nfa.moves[v]) {
            if (m.to == v) result.looping[c] = 1;
        }
    };
    for (int v = 0; v < n; ++v) {
        if (index[v] < 0) visit(v);
    }
    return result;
}

// The first byte of the set in readableByteOrder, or 0 when the set is empty.
unsigned char readableByte(const ByteSet& bytes)
{
    for (unsigned char b : readableByteOrder()) {
        if (bytes.test(b)) return b;
    }
    return 0;
}

class LoopFinder {
public:
    // parts_ is computed from nfa_, which works because nfa_ is declared first.
    explicit LoopFinder(const RegexNode& root) : nfa_(root), parts_(components(nfa_)) {}

    // What was found before the budget ran out is kept.
    std::vector<AmbiguousLoop> find(std::size_t limit)
    {
        std::vector<AmbiguousLoop> loops;
        try {
            findInto(loops, limit);
        } catch (const OverBudget&) {
        }
        return loops;
    }

private:
    // Runs in three phases: exponential loops, then polynomial pairs of components, then the
    // path-count search, which runs only when nothing else was found.
    void findInto(std::vector<AmbiguousLoop>& loops, std::size_t limit)
    {
        const int n = static_cast<int>(nfa_.size());
        // Exponential: one loop per component, the one with the shortest pump.
        std::vector<char> done(parts_.looping.size(), 0);
        // Position 0 is skipped because it is only the start.
        for (int p = 1; p < n && loops.size() < limit; ++p) {
            const int c = parts_.component[p];
            if (!parts_.looping[c] || done[c]) continue;
            done[c] = 1;
            AmbiguousLoop best;
            // Tries every state of the component from p onwards and keeps the loop with the
            // shortest pump.
            for (int q = p; q < n; ++q) {
                AmbiguousLoop loop;
                if (parts_.component[q] == c && exponentialAt(q, loop) &&
                    (best.pump.empty() || loop.pump.size() < best.pump.size())) {
                    best = std::move(loop);
                }
            }
            // A component without an exponential loop is unmarked, so the polynomial phase can
            // still use it.
            if (!best.pump.empty()) loops.push_back(std::move(best));
            else done[c] = 0;
        }
        // Polynomial: two looping components, the second reachable from the
        // first, that are not already exponential.
        for (int p = 1; p < n && loops.size() < limit; ++p) {
            const int a = parts_.component[p];
            if (!parts_.looping[a] || done[a]) continue;
            for (int q = 1; q < n && loops.size() < limit; ++q) {
                const int b = parts_.component[q];
                // Tarjan numbers a component after every one it reaches.
                if (b >= a || !parts_.looping[b] || done[b]) continue;
                AmbiguousLoop loop;
                // One pair is enough for a component; marking a stops later positions in the same
                // component from adding another.
                if (polynomialAt(p, q, loop)) {
                    done[a] = 1;
                    loops.push_back(std::move(loop));
                    break;
                }
            }
        }
        // Without a bounded repeat every text has as few paths as the loops
        // allow, and those are looked at above.
        if (loops.empty() && nfa_.hasBoundedRepeat()) heavy(loops, limit);
    }

    // Texts of one or two bytes repeated (the most readable byte of each
    // step, and of each move) whose paths, counted byte by byte, pass
    // HEAVY_PATH_COUNT.
    void heavy(std::vector<AmbiguousLoop>& loops, std::size_t limit)
    {
        // Skipped when edges times text bytes times pumps would pass forty times the visit budget.
        const std::size_t n = nfa_.size();
        std::size_t edges = 0;
        for (const auto& m : nfa_.moves) edges += m.size();
        constexpr std::size_t PUMPS_TRIED = 12;
        if (edges * AMBIGUITY_TEXT_BYTES * PUMPS_TRIED > 40 * AMBIGUITY_VISIT_BUDGET) return;
        std::vector<std::string> pumps;
        auto addPump = [&](std::string pump) {
            if (pumps.size() < PUMPS_TRIED && std::find(pumps.begin(), pumps.end(), pump) == pumps.end()) {
                pumps.push_back(std::move(pump));
            }
        };
        // Candidate pumps are the readable byte of each position, then the two-byte pair of each
        // move whose bytes differ, with no duplicates and at most twelve in all.
        for (std::size_t p = 1; p < n; ++p) addPump(std::string(1, static_cast<char>(readableByte(nfa_.at(p).bytes))));
        for (std::size_t p = 1; p < n; ++p) {
            for (const Move& m : nfa_.moves[p]) {
                const char a = static_cast<char>(readableByte(nfa_.at(p).bytes));
                const char b = static_cast<char>(readableByte(nfa_.at(m.to).bytes));
                if (a != b) addPump(std::string{a, b});
            }
        }
        // now[s] holds how many paths end at s after each byte. Counts are capped at 1e30 so they
        // stay finite, and the per-byte totals are summed into paths.
        std::vector<double> now(n), next(n);
        for (const std::string& pump : pumps) {
            if (loops.size() >= limit) return;
            std::fill(now.begin(), now.end(), 0.0);
            now[0] = 1.0;
            std::vector<char> live(n, 0);
            double paths = 0;
            // The pump is repeated whole as many times as fits in one byte less than the text
            // limit; with a limit of 101, a two-byte pump repeats 50 times.
            const std::size_t count = (AMBIGUITY_TEXT_BYTES - 1) / pump.size();
            for (std::size_t i = 0; i < count * pump.size() && paths <= HEAVY_PATH_COUNT; ++i) {
                const unsigned char c = static_cast<unsigned char>(pump[i % pump.size()]);
                std::fill(next.begin(), next.end(), 0.0);
                for (std::size_t s = 0; s < n; ++s) {
                    if (now[s] == 0) continue;
                    for (const Move& m : nfa_.moves[s]) {
                        // A move that the pattern makes in two ways doubles the paths that take
                        // it.
                        if (nfa_.at(m.to).bytes.test(c)) next[m.to] = std::min(1e30, next[m.to] + now[s] * m.count);
                    }
                }
                now.swap(next);
                double step = 0;
                for (std::size_t s = 0; s < n; ++s) {
                    step += now[s];
                    if (now[s] > 0) live[s] = 1;
                }
                if (step == 0) break;  // every path has ended
                paths += step;
            }
            if (paths <= HEAVY_PATH_COUNT) continue;
            AmbiguousLoop loop;
            loop.degree = AmbiguousLoop::Degree::Bounded;
            loop.pump = pump;
            loop.stoppers = stoppers(pump);
            std::vector<int> walked;
            // Every state that any path reached, apart from the start, is passed to describe.
            for (std::size_t s = 1; s < n; ++s) {
                if (live[s]) walked.push_back(static_cast<int>(s));
            }
            if (!walked.empty()) describe(walked, loop);
            loops.push_back(std::move(loop));
        }
    }

    void spend()
    {
        if (++visits_ > AMBIGUITY_VISIT_BUDGET) throw OverBudget();
    }

    bool sameComponent(int a, int b) const { return parts_.component[a] == parts_.component[b]; }

    // A state p with two different paths p -> p over one text: pairs of
    // states walked in step, marked once the two paths have parted.
    bool exponentialAt(int p, AmbiguousLoop& loop)
    {
        const int n = static_cast<int>(nfa_.size());
        auto key = [n](int i, int j, int parted) { return (static_cast<long long>(i) * n + j) * 2 + parted; };
        struct Step {
            long long from;
            unsigned char byte;
        };
        std::unordered_map<long long, Step> parents;
        std::deque<long long> queue;
        const long long start = key(p, p, 0);
        const long long goal = key(p, p, 1);
        queue.push_back(start);
        parents.emplace(start, Step{start, 0});
        bool found = false;
        while (!queue.empty() && !found) {
            const long long k = queue.front();
            queue.pop_front();
            const int parted = static_cast<int>(k % 2);
            const int i = static_cast<int>((k / 2) / n);
            const int j = static_cast<int>((k / 2) % n);
            for (const Move& mi : nfa_.moves[i]) {
                if (!sameComponent(mi.to, p)) continue;
                for (const Move& mj : nfa_.moves[j]) {
                    if (!sameComponent(mj.to, p)) continue;
                    const ByteSet common = nfa_.at(mi.to).bytes & nfa_.at(mj.to).bytes;
                    if (common.none()) continue;
                    spend();
                    // Parted: at different states, or one move the pattern
                    // makes in two ways (a repeat inside a repeat).
                    const bool twoWays = i == j && mi.to == mj.to && mi.count > 1;
                    const int nowParted = parted || mi.to != mj.to || twoWays ? 1 : 0;
                    const long long next = key(mi.to, mj.to, nowParted);
                    // emplace fails for a pair that was already seen, so the first, shortest way
                    // to reach it is kept.
                    if (!parents.emplace(next, Step{k, readableByte(common)}).second) continue;
                    if (next == goal) {
                        found = true;
                        break;
                    }
                    queue.push_back(next);
                }
                if (found) break;
            }
        }
        if (!found) return false;
        std::vector<int> walked;
        std::string pump;
        // Walks the parent links back from the goal, adding each byte at the front and collecting
        // both states of every pair passed.
        for (long long k = goal; k != start;) {
            const Step& step = parents.at(k);
            pump.insert(pump.begin(), static_cast<char>(step.byte));
            walked.push_back(static_cast<int>((k / 2) / n));
            walked.push_back(static_cast<int>((k / 2) % n));
            k = step.from;
        }
        loop.degree = AmbiguousLoop::Degree::Exponential;
        loop.pump = pump;
        // The prefix leads from the start to p; the stoppers are taken after prefix and pump, so
        // text that ends there cannot be completed.
        loop.prefix = shortestTo(p);
        loop.stoppers = stoppers(loop.prefix + pump);
        describe(walked, loop);
        return true;
    }

    // States p, q in different components with p -> p, p -> q and q -> q
    // over one text: triples walked in step from (p, p, q) to (p, q, q).
    bool polynomialAt(int p, int q, AmbiguousLoop& loop)
    {
        const long long n = static_cast<long long>(nfa_.size());
        // A triple is packed as (x*n + y)*n + z. The x path stays in p's component, the z path
        // stays in q's component, and the y path crosses from one to the other.
        auto key = [n](int x, int y, int z) { return (x * n + y) * n + z; };
        struct Step {
            long long from;
            unsigned char byte;
        };
        std::unordered_map<long long, Step> parents;
        std::deque<long long> queue;
        const long long start = key(p, p, q);
        const long long goal = key(p, q, q);
        queue.push_back(start);
        parents.emplace(start, Step{start, 0});
        bool found = false;
        while (!queue.empty() && !found) {
            const long long k = queue.front();
            queue.pop_front();
            const int x = static_cast<int>(k / (n * n));
            const int y = static_cast<int>((k / n) % n);
            const int z = static_cast<int>(k % n);
            for (const Move& mx : nfa_.moves[x]) {
                if (!sameComponent(mx.to, p)) continue;
                for (const Move& my : nfa_.moves[y]) {
                    // The middle path goes from p's component to q's: a
                    // component numbered below q's cannot lead back to it.
                    if (parts_.component[my.to] < parts_.component[q]) continue;
                    for (const Move& mz : nfa_.moves[z]) {
                        if (!sameComponent(mz.to, q)) continue;
                        const ByteSet common = nfa_.at(mx.to).bytes & nfa_.at(my.to).bytes & nfa_.at(mz.to).bytes;
                        if (common.none()) continue;
                        spend();
                        const long long next = key(mx.to, my.to, mz.to);
                        if (!parents.emplace(next, Step{k, readableByte(common)}).second) continue;
                        if (next == goal) {
                            found = true;
                            break;
                        }
                        queue.push_back(next);
                    }
                    if (found) break;
                }
                if (found) break;
            }
        }
        if (!found) return false;
        std::string pump;
        for (long long k = goal; k != start;) {
            const Step& step = parents.at(k);
            pump.insert(pump.begin(), static_cast<char>(step.byte));
            k = step.from;
        }
        loop.degree = AmbiguousLoop::Degree::Polynomial;
        loop.pump = pump;
        loop.prefix = shortestTo(p);
        loop.stoppers = stoppers(loop.prefix + pump);
        // The repeats are taken from the innermost enclosing repeat of p and of q, not from
        // describe.
        loop.outerRepeat = innermostRepeat(p);
        loop.innerRepeat = innermostRepeat(q);
        return true;
    }

    // around lists the enclosing nodes outermost first, so the scan runs from the end.
    const RegexNode* innermostRepeat(int p) const
    {
        const auto& around = nfa_.at(p).around;
        for (auto it = around.rbegin(); it != around.rend(); ++it) {
            if ((*it)->kind == RegexNode::Kind::Repeat) return *it;
        }
        return nullptr;
    }

    // The repeat that holds every state of the loop, and what inside it
    // lets the paths part.
    void describe(const std::vector<int>& walked, AmbiguousLoop& loop) const
    {
        std::vector<const RegexNode*> common = nfa_.at(walked.front()).around;
        for (int s : walked) {
            const auto& around = nfa_.at(s).around;
            std::size_t k = 0;
            while (k < common.size() && k < around.size() && common[k] == around[k]) ++k;
            common.resize(k);
        }
        std::size_t depth = common.size();
        while (depth > 0 && common[depth - 1]->kind != RegexNode::Kind::Repeat) --depth;
        if (depth == 0) return;
        // Every state inside one repeat inside another ((a+)+): the outer one
        // is what runs away.
        for (std::size_t k = depth - 1; k-- > 0;) {
            if (common[k]->kind == RegexNode::Kind::Repeat) {
                loop.innerRepeat = common[depth - 1];
                depth = k + 1;
                break;
            }
        }
        loop.outerRepeat = common[depth - 1];
        for (int s : walked) {
            const auto& around = nfa_.at(s).around;
            for (std::size_t k = depth; k < around.size(); ++k) {
                if (around[k]->kind == RegexNode::Kind::Repeat && !loop.innerRepeat) loop.innerRepeat = around[k];
                if (around[k]->kind == RegexNode::Kind::Alternate && !loop.alternation) loop.alternation = around[k];
            }
        }
    }

    // A breadth-first search from the start that ignores bytes, writing one readable byte for each
    // position on the path. parent[0] = 0 marks the start as seen and ends the walk back; an
    // unreachable target gives an empty string.
    std::string shortestTo(int target) const
    {
        const int n = static_cast<int>(nfa_.size());
        std::vector<int> parent(n, -1);
        std::deque<int> queue{0};
        parent[0] = 0;
        while (!queue.empty()) {
            const int s = queue.front();
            queue.pop_front();
            if (s == target) break;
            for (const Move& m : nfa_.moves[s]) {
                if (parent[m.to] < 0) {
                    parent[m.to] = s;
                    queue.push_back(m.to);
                }
            }
        }
        std::string text;
        for (int s = target; s != 0 && parent[s] >= 0; s = parent[s]) {
            text.insert(text.begin(), static_cast<char>(readableByte(nfa_.at(s).bytes)));
        }
        return text;
    }

    // Bytes that no step takes after `text` is read from the start, the
    // most readable first (a few are enough).
    std::string stoppers(const std::string& text) const
    {
        std::vector<char> now(nfa_.size(), 0);
        now[0] = 1;
        for (unsigned char c : text) {
            std::vector<char> next(nfa_.size(), 0);
            for (std::size_t s = 0; s < nfa_.size(); ++s) {
                if (!now[s]) continue;
                for (const Move& m : nfa_.moves[s]) {
                    if (nfa_.at(m.to).bytes.test(c)) next[m.to] = 1;
                }
            }
            now.swap(next);
        }
        ByteSet taken;
        for (std::size_t s = 0; s < nfa_.size(); ++s) {
            if (!now[s]) continue;
            for (const Move& m : nfa_.moves[s]) taken |= nfa_.at(m.to).bytes;
        }
        std::string result;
        for (unsigned char b : readableByteOrder()) {
            if (!taken.test(b)) result += static_cast<char>(b);
            if (result.size() == 3) break;
        }
        return result;
    }

    PositionAutomaton nfa_;
    Components parts_;
    std::size_t visits_ = 0;
};

}  // namespace

// An OverBudget thrown while the automaton is built yields no loops at all, while one thrown
// during the search still keeps what find collected.
std::vector<AmbiguousLoop> findAmbiguousLoops(const RegexNode& root, std::size_t limit)
{
    try {
        LoopFinder finder(root);
        return finder.find(limit);
    } catch (const OverBudget&) {
        return {};
    }
}
