// The domains are read backwards from every place where one can end, label
// by label, as the list's algorithm reads them: while the list still has
// rules for names that end in the labels read, the next label is read too;
// then the registrable domain is known. A label that infinitely many texts
// can fill names nothing there. Address literals are read forwards, octet by
// octet; mailboxes backwards from the '@' before a named domain.
#include "named_domains.h"

#include <algorithm>
#include <functional>
#include <map>

#include "address_graph.h"
#include "encoding.h"
#include "public_suffix.h"

namespace {

using State = AddressGraph::State;

struct OverBudget {};

char lowerAscii(unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// ASCII letters in lower case; the second byte of a Shift_JIS character
// stays as written (0x52 in "山" is no 'R').
std::string asciiLowered(const std::string& text)
{
    std::string out;
    bool afterLead = false;
    for (const char ch : text) {
        const unsigned char byte = static_cast<unsigned char>(ch);
        out += afterLead ? ch : lowerAscii(byte);
        afterLead = !afterLead && isCp932LeadByte(byte);
    }
    return out;
}

// The last `labels` labels of a domain.
std::string lastLabels(const std::string& domain, std::size_t labels)
{
    std::size_t start = domain.size();
    for (std::size_t k = 0; k < labels && start != std::string::npos; ++k) {
        start = start == 0 ? std::string::npos : domain.rfind('.', start - 1);
    }
    return start == std::string::npos ? domain : domain.substr(start + 1);
}

std::size_t labelCount(const std::string& domain) { return 1 + std::count(domain.begin(), domain.end(), '.'); }

// The states from which the rest of a text read so far leads where it
// should: the walk backwards is a walk of such sets, so that every way the
// automaton can read one text is one place of the domain.
using States = std::vector<State>;

States sorted(States states)
{
    std::sort(states.begin(), states.end());
    states.erase(std::unique(states.begin(), states.end()), states.end());
    return states;
}

class Reader {
public:
    Reader(const ByteAutomaton& texts, bool senders, NamedPlaces& places)
        : graph_(texts), senders_(senders), places_(places)
    {
    }

    void run()
    {
        for (State e = 0; e < graph_.texts().stateCount(); ++e) {
            if (graph_.inLabel(e) && graph_.addressEnd(e)) domainsEndingAt(e);
            if (graph_.domainStart(e)) literal(graph_.texts().next(e, '['), "[", 0);
        }
    }

private:
    using LabelFound = std::function<void(const std::string&, const States&)>;

    void step()
    {
        if (++steps_ > NAMING_STEP_BUDGET) throw OverBudget();
    }

    // The domains that end at `e`, their last label first. Where every
    // domain byte leads back to `e`, the domain read is the one that ends
    // where the pattern stops shaping it: the longer ones are other domains.
    void domainsEndingAt(State e)
    {
        const State skip = graph_.takesEveryDomainByte(e) ? e : NO_STATE;
        eachLabel({e}, skip, [&](const std::string& label, const States& start) { atLabel(label, start, ""); });
        // A domain written with the root's dot at its end ("example.com.") is
        // the domain before that dot.
        const States beforeRootDot = dotsBefore({e});
        if (beforeRootDot.empty()) return;
        eachLabel(beforeRootDot, NO_STATE, [&](const std::string& label, const States& start) { atLabel(label, start, ""); });
    }

    // Calls `found` with every label that ends at one of `ends`, in text
    // order, and the states where it starts: the labels that can stand in one
    // place of the domain. False when infinitely many can; then none is
    // reported.
    bool eachLabel(const States& ends, State skip, const LabelFound& found)
    {
        for (const State end : ends) {
            if (end != skip && graph_.openLabel(end)) return false;
        }
        std::vector<std::pair<std::string, States>> labels;
        std::string reversed;
        const std::size_t stepsBefore = steps_;
        if (!collectLabels(ends, skip, reversed, labels, stepsBefore)) return false;
        for (const auto& [label, start] : labels) found(label, start);
        return true;
    }

    // A place of more labels than SLOT_LABELS, or of more steps than
    // SLOT_STEPS to list them, counts as one that infinitely many fill (a
    // class repeated 64 times is no name).
    bool collectLabels(const States& ends, State skip, std::string& reversed,
                       std::vector<std::pair<std::string, States>>& out, std::size_t stepsBefore)
    {
        step();
        if (steps_ - stepsBefore > SLOT_STEPS) return false;
        if (!reversed.empty()) {
            States starts;
            for (const State s : ends) {
                if (graph_.domainStart(s) || graph_.afterDot(s)) starts.push_back(s);
            }
            if (!starts.empty()) out.emplace_back(std::string(reversed.rbegin(), reversed.rend()), starts);
            if (out.size() > SLOT_LABELS) return false;
        }
        // Both cases of a letter are one way, read in lower case; a capital
        // alone stays one (it may be a Shift_JIS second byte).
        std::map<char, States> ways;
        std::map<char, bool> onlyCapitals;
        for (const State s : ends) {
            for (const AddressGraph::Edge& e : graph_.into(s)) {
                if (e.from == skip || !isLabelByte(e.byte) || !graph_.inLabel(e.from)) continue;
                if (graph_.openLabel(e.from)) return false;
                const char lower = lowerAscii(e.byte);
                ways[lower].push_back(e.from);
                const bool capital = e.byte >= 'A' && e.byte <= 'Z';
                const auto known = onlyCapitals.emplace(lower, capital);
                if (!capital) known.first->second = false;
            }
        }
        for (auto& [lower, before] : ways) {
            reversed += onlyCapitals[lower] ? static_cast<char>(lower - 'a' + 'A') : lower;
            const bool finite = collectLabels(sorted(std::move(before)), NO_STATE, reversed, out, stepsBefore);
            reversed.pop_back();
            if (!finite) return false;
        }
        return true;
    }

    // The states before the dots that lead to one of `starts`.
    States dotsBefore(const States& starts) const
    {
        States before;
        for (const State s : starts) {
            for (const AddressGraph::Edge& e : graph_.into(s)) {
                if (e.byte == '.' && graph_.inDomain(e.from)) before.push_back(e.from);
            }
        }
        return sorted(std::move(before));
    }

    // `label` starts at one of `starts`; `tail` is what was read after it
    // and its dot.
    void atLabel(const std::string& label, const States& starts, const std::string& tail)
    {
        const std::string read = tail.empty() ? label : label + "." + tail;
        const std::string asListed = domainFromCp932(asciiLowered(read));
        const std::size_t labels = labelCount(read);
        const States before = dotsBefore(starts);
        if (!publicSuffixListReaches(asListed)) {
            // Its public suffix is the same whatever stands before it.
            const std::size_t suffix = publicSuffixLabels(asListed);
            if (suffix < labels) {
                named(lastLabels(read, suffix + 1), starts);
                return;
            }
            eachLabel(before, NO_STATE, [&](const std::string& owner, const States& at) { named(owner + "." + read, at); });
            return;
        }
        const bool domainStartsHere =
            std::any_of(starts.begin(), starts.end(), [&](State s) { return graph_.domainStart(s); });
        if (domainStartsHere) {
            const std::size_t suffix = publicSuffixLabels(asListed);
            if (suffix < labels) named(lastLabels(read, suffix + 1), starts);
        }
        if (before.empty()) return;
        const bool finite =
            eachLabel(before, NO_STATE, [&](const std::string& next, const States& at) { atLabel(next, at, read); });
        if (finite) return;
        // Of the infinitely many labels, those the list does not name leave
        // the suffix where its rules for `read` put it.
        const std::size_t suffix = publicSuffixLabelsAfterUnlisted(asListed);
        if (suffix < labels) named(lastLabels(read, suffix + 1), starts);
    }

    // `domain` is named, read back to the states `at` inside it.
    void named(const std::string& domain, const States& at)
    {
        addPlace(places_.domains, asciiLowered(domain));
        if (!senders_) return;
        for (const State start : domainStartsBefore(at)) {
            for (const State beforeAt : graph_.beforeAt(start)) {
                const LocalParts& locals = localPartsEndingAt(beforeAt);
                if (locals.open) places_.openLocalDomains.insert(asciiLowered(domain));
                for (const std::string& local : locals.texts) addPlace(places_.mailboxes, local + "@" + asciiLowered(domain));
            }
        }
    }

    States domainStartsBefore(const States& at)
    {
        States starts;
        States todo = at;
        std::vector<char> seen(graph_.texts().stateCount(), 0);
        for (const State s : at) seen[s] = 1;
        while (!todo.empty()) {
            const State s = todo.back();
            todo.pop_back();
            step();
            if (graph_.domainStart(s)) starts.push_back(s);
            for (const AddressGraph::Edge& e : graph_.into(s)) {
                if (!isDomainByte(e.byte) || !graph_.inDomain(e.from) || seen[e.from]) continue;
                seen[e.from] = 1;
                todo.push_back(e.from);
            }
        }
        return starts;
    }

    struct LocalParts {
        bool open = false;
        std::set<std::string> texts;
    };

    const LocalParts& localPartsEndingAt(State end)
    {
        const auto known = locals_.find(end);
        if (known != locals_.end()) return known->second;
        LocalParts parts;
        std::string reversed;
        const std::size_t stepsBefore = steps_;
        parts.open = graph_.openLocal(end) || !collectLocals(end, reversed, parts.texts, stepsBefore);
        if (parts.open) parts.texts.clear();
        return locals_[end] = parts;
    }

    // False when the local parts are too many to list, as for labels.
    bool collectLocals(State s, std::string& reversed, std::set<std::string>& out, std::size_t stepsBefore)
    {
        step();
        if (steps_ - stepsBefore > SLOT_STEPS) return false;
        if (graph_.localStart(s)) {
            out.insert(asciiLowered(std::string(reversed.rbegin(), reversed.rend())));
            if (out.size() > SLOT_LABELS) return false;
        }
        for (const AddressGraph::Edge& e : graph_.into(s)) {
            if (!isLocalByte(e.byte) || !graph_.inLocal(e.from)) continue;
            reversed += static_cast<char>(e.byte);
            const bool few = collectLocals(e.from, reversed, out, stepsBefore);
            reversed.pop_back();
            if (!few) return false;
        }
        return true;
    }

    // An address literal read from `s`, after `read` ("[192.168."), whose
    // octets so far are `octets`: an octet of few texts is read on, one of
    // many ends the network there.
    void literal(State s, const std::string& read, int octets)
    {
        if (graph_.into(s).empty()) return;
        std::vector<std::pair<std::string, State>> texts;
        std::string octet;
        if (!collectOctets(s, octet, texts)) {
            if (octets > 0) addPlace(places_.networks, read);
            return;
        }
        for (const auto& [text, after] : texts) {
            const State dot = graph_.texts().next(after, '.');
            if (!graph_.into(dot).empty()) literal(dot, read + text + ".", octets + 1);
            const State close = graph_.texts().next(after, ']');
            if (!graph_.into(close).empty() && graph_.addressEnd(close)) addPlace(places_.networks, read + text + "]");
        }
    }

    static constexpr std::size_t OCTET_BYTES = 4;
    static constexpr std::size_t OCTET_TEXTS = 16;

    bool collectOctets(State s, std::string& octet, std::vector<std::pair<std::string, State>>& out)
    {
        step();
        if (!octet.empty()) {
            out.emplace_back(octet, s);
            if (out.size() > OCTET_TEXTS) return false;
        }
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned char byte = static_cast<unsigned char>(b);
            if (!isLabelByte(byte)) continue;
            const State t = graph_.texts().next(s, byte);
            if (graph_.into(t).empty()) continue;
            if (octet.size() == OCTET_BYTES) return false;
            octet += static_cast<char>(byte);
            const bool few = collectOctets(t, octet, out);
            octet.pop_back();
            if (!few) return false;
        }
        return true;
    }

    void addPlace(std::set<std::string>& into, const std::string& place)
    {
        into.insert(place);
        if (into.size() > NAMED_PLACES_BUDGET) throw OverBudget();
    }

    static constexpr State NO_STATE = ~State(0);
    static constexpr std::size_t SLOT_LABELS = 1024;
    static constexpr std::size_t SLOT_STEPS = 20000;

    AddressGraph graph_;
    bool senders_;
    NamedPlaces& places_;
    std::size_t steps_ = 0;
    std::map<State, LocalParts> locals_;
};

// A byte set of one byte, or of one ASCII letter in both cases: the byte,
// the letter in lower case.
bool literalByte(const RegexNode& node, unsigned char& byte)
{
    if (node.kind != RegexNode::Kind::Bytes) return false;
    if (node.literal) {
        byte = node.written;
        return true;
    }
    const std::size_t count = node.bytes.count();
    for (unsigned b = 0; b < 256; ++b) {
        if (!node.bytes[b]) continue;
        const unsigned char c = static_cast<unsigned char>(b);
        const bool letterBothCases = c >= 'A' && c <= 'Z' && count == 2 && node.bytes[c - 'A' + 'a'];
        if (count != 1 && !letterBothCases) return false;
        byte = static_cast<unsigned char>(lowerAscii(c));
        return true;
    }
    return false;
}

// The domain-like pieces of a run of literal bytes: between '@'s and
// boundary bytes, holding a dot inside.
void mentionRun(const std::string& run, std::set<std::string>& into)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i <= run.size(); ++i) {
        const unsigned char byte = i < run.size() ? static_cast<unsigned char>(run[i]) : ' ';
        if (byte != '@' && !addressBoundaryBytes()[byte]) continue;
        std::string piece = run.substr(start, i - start);
        while (!piece.empty() && piece.front() == '.') piece.erase(0, 1);
        while (!piece.empty() && piece.back() == '.') piece.pop_back();
        if (piece.find('.') != std::string::npos) into.insert(asciiLowered(piece));
        start = i + 1;
    }
}

void mentioned(const RegexNode& node, std::set<std::string>& into)
{
    std::string run;
    for (const RegexNode& child : node.children) {
        unsigned char byte = 0;
        if (node.kind == RegexNode::Kind::Concat && literalByte(child, byte)) {
            run += static_cast<char>(byte);
            continue;
        }
        mentionRun(run, into);
        run.clear();
        mentioned(child, into);
    }
    mentionRun(run, into);
}

}  // namespace

NamedPlaces namedPlaces(const ByteAutomaton& texts, const RegexNode& root, bool senders)
{
    NamedPlaces places;
    mentioned(root, places.mentioned);
    try {
        Reader(texts, senders, places).run();
    } catch (const OverBudget&) {
        places.overBudget = true;
    } catch (const AddressGraphOverBudget&) {
        places.overBudget = true;
    }
    if (places.overBudget) {
        places.domains.clear();
        places.networks.clear();
        places.mailboxes.clear();
        places.openLocalDomains.clear();
    }
    return places;
}
