// Built straight from a scan of the text, one state for each thing the scan
// must remember, since the general operations on automata cost milliseconds
// each and the lint builds one per pattern: where the scan stands in an
// address, the local part read (for senders), and where the domain read so
// far stands among the names that decide whom it belongs to.
#include "uncovered_texts.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "address_graph.h"
#include "encoding.h"
#include "named_domains.h"
#include "public_suffix.h"
#include "tuple_numbers.h"

namespace {

ByteAutomaton anyOf(const ByteSet& bytes) { return ByteAutomaton::oneByte(bytes); }

ByteAutomaton seq(std::initializer_list<ByteAutomaton> parts)
{
    ByteAutomaton out = ByteAutomaton::emptyText();
    for (const ByteAutomaton& part : parts) out = ByteAutomaton::concat(out, part);
    return out;
}

ByteAutomaton optional(const ByteAutomaton& a) { return ByteAutomaton::unite(ByteAutomaton::emptyText(), a); }

ByteSet only(unsigned char c)
{
    ByteSet b;
    b.set(c);
    return b;
}

ByteSet domainBytes() { return ~addressBoundaryBytes(); }

unsigned char lowerByte(unsigned char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

std::string lowerBytes(const std::string& text)
{
    std::string out;
    for (const char c : text) out += static_cast<char>(lowerByte(static_cast<unsigned char>(c)));
    return out;
}

bool isBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::size_t labelCount(const std::string& domain) { return 1 + std::count(domain.begin(), domain.end(), '.'); }

// What decides a domain: the longest name it is or ends in, "." and that
// name, counted in labels; a name below a wildcard counts one label more.
struct Decision {
    int labels = -1;  // none
    int owner = -1;   // the named place it belongs to; -1: a public suffix's, someone else's
    bool better(const Decision& other) const
    {
        return labels > other.labels || (labels == other.labels && owner >= 0 && other.owner < 0);
    }
};

constexpr int DEAD = -1;
constexpr int LITERAL_LABELS = 1 << 20;  // an address literal outranks any name

// The domain read so far, twice: whole (a trie of the names and literals
// it may still become), and by its end (Aho-Corasick over "." and each name).
class DomainMatcher {
public:
    DomainMatcher() : whole_(1), ends_(1) {}

    void addDomain(const std::string& domain, int owner)
    {
        const std::string name = lowerBytes(domain);
        const int labels = static_cast<int>(labelCount(name));
        addWhole(name, Decision{labels, owner});
        addEnd("." + name, Decision{labels, owner});
        for (const SuffixBelow& below : publicSuffixesBelow(name)) {
            const int depth = static_cast<int>(labelCount(below.name));
            if (below.wildcard) {
                addEnd("." + below.name, Decision{depth + 1, -1});
            } else {
                addWhole(below.name, Decision{depth, -1});
                addEnd("." + below.name, Decision{depth, -1});
            }
        }
    }

    void addLiteral(const std::string& literal, int owner)
    {
        const int node = insert(whole_, lowerBytes(literal));
        if (literal.back() == ']') {
            whole_[node].decision = Decision{LITERAL_LABELS, owner};
            return;
        }
        // A network: any bytes up to the closing ']'.
        const int inside = static_cast<int>(whole_.size());
        whole_.push_back(Node());
        const int closed = static_cast<int>(whole_.size());
        whole_.push_back(Node());
        whole_[closed].decision = Decision{LITERAL_LABELS, owner};
        whole_[node].anyOther = inside;
        whole_[node].next[']'] = closed;
        whole_[inside].anyOther = inside;
        whole_[inside].next[']'] = closed;
    }

    // Links each end node to the longest of its ends that is a node too.
    void build()
    {
        std::vector<int> order{0};
        ends_[0].fail = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const int n = order[i];
            if (n != 0 && ends_[ends_[n].fail].decision.better(ends_[n].decision)) {
                ends_[n].decision = ends_[ends_[n].fail].decision;
            }
            for (const auto& [byte, child] : ends_[n].next) {
                ends_[child].fail = n == 0 ? 0 : endStep(ends_[n].fail, byte);
                order.push_back(child);
            }
        }
    }

    int wholeStep(int node, unsigned char byte) const
    {
        if (node == DEAD) return DEAD;
        const auto found = whole_[node].next.find(byte);
        if (found != whole_[node].next.end()) return found->second;
        return whole_[node].anyOther;
    }

    int endStep(int node, unsigned char byte) const
    {
        for (;;) {
            const auto found = ends_[node].next.find(byte);
            if (found != ends_[node].next.end()) return found->second;
            if (node == 0) return 0;
            node = ends_[node].fail;
        }
    }

    // The owner of a domain read to these nodes (`whole` DEAD once the
    // domain can no longer be a name or literal whole).
    int owner(int whole, int end) const
    {
        Decision best = ends_[end].decision;
        if (whole != DEAD && whole_[whole].decision.better(best)) best = whole_[whole].decision;
        return best.owner;
    }

    // Bytes that some name or literal holds.
    ByteSet held() const
    {
        ByteSet bytes;
        for (const std::vector<Node>* nodes : {&whole_, &ends_}) {
            for (const Node& n : *nodes) {
                for (const auto& entry : n.next) bytes.set(entry.first);
            }
        }
        return bytes;
    }

private:
    struct Node {
        std::map<unsigned char, int> next;
        int anyOther = DEAD;
        int fail = 0;
        Decision decision;
    };

    static int insert(std::vector<Node>& nodes, const std::string& text)
    {
        int node = 0;
        for (const char c : text) {
            const unsigned char byte = static_cast<unsigned char>(c);
            const auto found = nodes[node].next.find(byte);
            if (found != nodes[node].next.end()) {
                node = found->second;
                continue;
            }
            const int added = static_cast<int>(nodes.size());
            nodes.push_back(Node());
            nodes[node].next[byte] = added;
            node = added;
        }
        return node;
    }

    void addWhole(const std::string& text, Decision d)
    {
        Node& n = whole_[insert(whole_, text)];
        if (d.better(n.decision)) n.decision = d;
    }

    void addEnd(const std::string& text, Decision d)
    {
        Node& n = ends_[insert(ends_, text)];
        if (d.better(n.decision)) n.decision = d;
    }

    std::vector<Node> whole_;
    std::vector<Node> ends_;
};

// The local parts that sender patterns name, as a trie: a node's id is the
// local part it ends, or -1.
class LocalMatcher {
public:
    int add(const std::string& local)
    {
        int node = 0;
        for (const char c : lowerBytes(local)) {
            const unsigned char byte = static_cast<unsigned char>(c);
            auto found = nodes_[node].next.find(byte);
            if (found == nodes_[node].next.end()) {
                found = nodes_[node].next.emplace(byte, static_cast<int>(nodes_.size())).first;
                nodes_.push_back(Node());
            }
            node = found->second;
        }
        return node;
    }

    int step(int node, unsigned char byte) const
    {
        if (node == DEAD) return DEAD;
        const auto found = nodes_[node].next.find(byte);
        return found == nodes_[node].next.end() ? DEAD : found->second;
    }

    std::size_t size() const { return nodes_.size(); }

    ByteSet held() const
    {
        ByteSet bytes;
        for (const Node& n : nodes_) {
            for (const auto& entry : n.next) bytes.set(entry.first);
        }
        return bytes;
    }

private:
    struct Node {
        std::map<unsigned char, int> next;
    };
    std::vector<Node> nodes_{Node()};
};

// The scan of a text for an address that goes elsewhere.
class AddressScanner {
public:
    // `anyLocal`: every local part is named at every owner (entries).
    AddressScanner(unsigned char forbidden, bool anyLocal) : forbidden_(forbidden), anyLocal_(anyLocal) {}

    DomainMatcher domains;
    LocalMatcher locals;
    std::set<std::pair<int, int>> named;  // (owner, local node) for senders

    ByteAutomaton automaton()
    {
        domains.build();
        readLocalParts();
        using State = ByteAutomaton::State;
        std::vector<State> table;
        std::vector<char> accepting;
        // The scans met, by their fields, numbered as states.
        TupleNumbers scans(SCAN_FIELDS);
        scans.add(Scan{}.fields().data());
        std::vector<unsigned char> kinds;
        const ByteClasses classes = byteKinds(kinds);
        for (std::size_t i = 0; i < scans.size(); ++i) {
            const Scan scan = Scan::of(scans.tuple(i));  // `scans` grows below
            accepting.push_back(accepts(scan));
            for (const unsigned char b : kinds) table.push_back(static_cast<State>(scans.add(step(scan, b).fields().data()).first));
            if (scans.size() > AUTOMATON_STATE_BUDGET) throw AutomatonOverBudget();
        }
        return ByteAutomaton::fromClassTable(classes, std::move(table), std::move(accepting));
    }

private:
    // Bytes that the scan reads alike, each class with its lowest byte in
    // `kinds`: what a byte is to the scan is whether a name or local part
    // holds it (in lower case: 'A' and 'a' are one), its part in Shift_JIS
    // (a first byte, a second byte, both or neither), and whether it is one
    // of the bytes the scan looks for itself ('@', '.', brackets,
    // parentheses, 0x81, the forbidden byte) or a blank or other boundary.
    ByteClasses byteKinds(std::vector<unsigned char>& kinds) const
    {
        static const ByteSet looked = [] {
            ByteSet bytes;
            for (const unsigned char c : std::string("@.[]()\x81")) bytes.set(c);
            return bytes;
        }();
        const ByteSet held = domains.held() | locals.held();
        std::map<std::array<int, 5>, unsigned char> kindOf;
        ByteClasses classes;
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned char byte = static_cast<unsigned char>(b);
            const unsigned char lower = lowerByte(byte);
            const std::array<int, 5> kind{
                held[lower] ? lower : -1,
                looked[byte] || byte == forbidden_ ? byte : -1,
                (isCp932LeadByte(byte) ? 2 : 0) + (isCp932TrailByte(byte) ? 1 : 0),
                isBlank(byte),
                isBoundaryByte(byte),
            };
            const auto found = kindOf.emplace(kind, static_cast<unsigned char>(kinds.size()));
            if (found.second) kinds.push_back(byte);
            classes.classOf[b] = found.first->second;
        }
        classes.count = kinds.size();
        return classes;
    }

    enum Phase { OUTSIDE, AFTER_AT, COMMENT, DOMAIN, UNCOVERED, GONE };
    enum { NOT_A_DOT = -2 };
    // The text is Shift_JIS, as the host and the mail system read it: the
    // second byte of a double-byte character is no '@' or bracket of an
    // address, and the full-width space (0x81 0x40) is a blank. A first byte
    // is read as it comes and the next byte is its second; after 0x81 the
    // scan also keeps where a blank would have taken it, in case the second
    // byte makes the pair a full-width space. Keeping only that, not the
    // whole scan before 0x81, keeps the states few.
    enum { NO_LEAD, LEAD_READ, SPACE_TO_OUTSIDE, SPACE_TO_UNCOVERED, SPACE_TO_AFTER_AT, SPACE_KEEPS };
    static constexpr std::size_t SCAN_FIELDS = 8;
    struct Scan {
        int phase = OUTSIDE;
        int local = 0;     // OUTSIDE: the local part read so far, as a LocalMatcher node
        int localAt = 0;   // in an address: the local part before its '@'
        int whole = 0;     // DOMAIN: DomainMatcher nodes
        int end = 0;
        int empty = 1;     // nothing of the domain read yet
        int dotOwner = NOT_A_DOT;  // the last byte is a dot: the owner of the domain before it
        int pending = NO_LEAD;     // where a Shift_JIS character's second byte is due

        using Fields = std::array<TupleNumbers::Value, SCAN_FIELDS>;
        Fields fields() const
        {
            const int all[SCAN_FIELDS] = {phase, local, localAt, whole, end, empty, dotOwner, pending};
            Fields out;
            for (std::size_t k = 0; k < SCAN_FIELDS; ++k) out[k] = static_cast<TupleNumbers::Value>(all[k]);
            return out;
        }
        static Scan of(const TupleNumbers::Value* f)
        {
            const auto at = [&](std::size_t k) { return static_cast<int>(f[k]); };
            return Scan{at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
        }
    };

    bool ownerTakes(int owner, int local) const
    {
        if (owner < 0) return false;
        return anyLocal_ || named.count({owner, local}) != 0;
    }

    // The domain ends here: covered as read, or before the root's dot.
    bool uncoveredEnd(const Scan& s) const
    {
        if (s.empty) return false;
        if (ownerTakes(domains.owner(s.whole, s.end), s.localAt)) return false;
        return !(s.dotOwner >= 0 && ownerTakes(s.dotOwner, s.localAt));
    }

    bool accepts(const Scan& s) const
    {
        return s.phase == UNCOVERED || (s.phase == DOMAIN && uncoveredEnd(s));
    }


    // One byte of the text, read as part of a Shift_JIS character.
    Scan step(const Scan& s, unsigned char byte) const
    {
        const Scan next = charStep(s, byte);
        // Once decided, nothing that follows changes a text's verdict, not
        // even a Shift_JIS character left open.
        if (next.phase == UNCOVERED || next.phase == GONE) return Scan{next.phase};
        return next;
    }

    Scan charStep(Scan s, unsigned char byte) const
    {
        const int pending = s.pending;
        s.pending = NO_LEAD;
        if (pending != NO_LEAD && isCp932TrailByte(byte)) {
            if (byte == 0x40 && pending != LEAD_READ) return fullWidthSpace(s, pending);
            // A second byte that is an '@' or a bracket in ASCII is neither here.
            const bool meansAscii = byte == '@' || byte == '[' || byte == ']';
            return byteStep(s, meansAscii ? 0x80 : byte);
        }
        if (byte == 0x81) {
            const int space = whereABlankTakes(s);
            s = byteStep(s, byte);
            s.pending = space;
            return s;
        }
        s = byteStep(s, byte);
        if (isCp932LeadByte(byte)) s.pending = LEAD_READ;
        return s;
    }

    // Where a blank would take the scan `s`, for a full-width space.
    int whereABlankTakes(const Scan& s) const
    {
        switch (s.phase) {
        case OUTSIDE: return SPACE_TO_OUTSIDE;
        case AFTER_AT: return SPACE_TO_AFTER_AT;
        case DOMAIN: return uncoveredEnd(s) ? SPACE_TO_UNCOVERED : SPACE_TO_OUTSIDE;
        default: return SPACE_KEEPS;  // a comment, or a text decided already
        }
    }

    // The full-width space after 0x81 was read into `s` as a first byte.
    Scan fullWidthSpace(const Scan& s, int space) const
    {
        switch (space) {
        case SPACE_TO_OUTSIDE: return outside(0);
        case SPACE_TO_UNCOVERED: return Scan{UNCOVERED};
        case SPACE_TO_AFTER_AT: return startAddress(s.localAt);
        default: return s;
        }
    }

    Scan outside(int local) const
    {
        Scan s;
        s.local = local;
        return s;
    }

    Scan byteStep(Scan s, unsigned char byte) const
    {
        if (byte == forbidden_ || s.phase == GONE) {
            Scan gone;
            gone.phase = GONE;
            return gone;
        }
        if (s.phase == UNCOVERED) return Scan{UNCOVERED};
        const unsigned char lower = lowerByte(byte);
        const bool boundary = isBoundaryByte(byte);
        switch (s.phase) {
        case OUTSIDE:
            if (byte == '@') return startAddress(s.local);
            return outside(boundary || anyLocal_ ? 0 : locals.step(s.local, lower));
        case AFTER_AT:
            if (isBlank(byte)) return s;
            if (byte == '(') {
                s.phase = COMMENT;
                return s;
            }
            if (boundary) return outside(0);
            s.phase = DOMAIN;
            return domainByte(s, byte, lower);
        case COMMENT:
            // A comment holds no '(' or '@': an '@' starts an address of its own.
            if (byte == ')') s.phase = AFTER_AT;
            if (byte == '@') return startAddress(DEAD);
            if (byte == '(') return outside(0);
            return s;
        default:  // DOMAIN
            if (boundary) {
                if (uncoveredEnd(s)) {
                    Scan found;
                    found.phase = UNCOVERED;
                    return found;
                }
                return outside(0);
            }
            return domainByte(s, byte, lower);
        }
    }

    Scan startAddress(int local) const
    {
        Scan s;
        s.phase = AFTER_AT;
        s.localAt = local == DEAD || anyLocal_ ? local : localMeaning_[local];
        return s;
    }

    // A local part before an '@' matters only for the owners that name it:
    // each local part stands as the first one that the same owners name, one
    // that none names as DEAD.
    void readLocalParts()
    {
        std::vector<std::set<int>> owners(locals.size());
        for (const auto& [owner, node] : named) owners[node].insert(owner);
        std::map<std::set<int>, int> first;
        localMeaning_.assign(locals.size(), DEAD);
        for (std::size_t node = 0; node < locals.size(); ++node) {
            if (!owners[node].empty()) localMeaning_[node] = first.emplace(owners[node], static_cast<int>(node)).first->second;
        }
    }

    Scan domainByte(Scan s, unsigned char byte, unsigned char lower) const
    {
        s.dotOwner = NOT_A_DOT;
        if (byte == '.' && !s.empty) {
            const int owner = domains.owner(s.whole, s.end);
            s.dotOwner = owner >= 0 ? owner : -1;
        }
        s.empty = 0;
        if (byte == '@') {
            // A domain holding an '@' is no name whole, only one below a named one.
            s.whole = DEAD;
            s.end = 0;
            return s;
        }
        s.whole = domains.wholeStep(s.whole, lower);
        s.end = domains.endStep(s.end, lower);
        return s;
    }

    unsigned char forbidden_;
    bool anyLocal_;
    std::vector<int> localMeaning_;  // by LocalMatcher node
};

ByteAutomaton buildAddressLikeTexts()
{
    ByteSet alnum;
    for (unsigned c = 0; c < 256; ++c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) alnum.set(c);
    }
    const ByteAutomaton any = ByteAutomaton::anyText();
    const ByteAutomaton at = anyOf(only('@'));
    const ByteAutomaton notAlnum = anyOf(~alnum);
    // An '@' at either end of the text, or beside a byte that is no letter or digit.
    const ByteAutomaton badBefore = seq({optional(ByteAutomaton::concat(any, notAlnum)), at, any});
    const ByteAutomaton badAfter = seq({any, at, optional(ByteAutomaton::concat(notAlnum, any))});
    // Two '@' with no boundary byte between them.
    const ByteAutomaton doubled = seq({any, at, ByteAutomaton::star(anyOf(domainBytes())), at, any});
    // Printable ASCII and the bytes of Japanese characters; of the boundary
    // bytes the ones a list of addresses is written with.
    ByteSet plain;
    for (unsigned c = 0x21; c < 0x7F; ++c) plain.set(c);
    for (unsigned c = 0x80; c < 0x100; ++c) plain.set(c);
    plain &= domainBytes();
    for (const unsigned char c : std::string(" ,<>")) plain.set(c);
    const ByteAutomaton bad = ByteAutomaton::unite(ByteAutomaton::unite(badBefore, badAfter), doubled);
    return ByteAutomaton::minus(ByteAutomaton::star(anyOf(plain)), bad);
}

}  // namespace

ByteAutomaton uncoveredEntries(const std::set<std::string>& domains, const std::set<std::string>& networks)
{
    AddressScanner scanner('\n', true);
    int owner = 0;
    for (const std::string& domain : domains) scanner.domains.addDomain(domain, owner++);
    for (const std::string& network : networks) scanner.domains.addLiteral(network, owner++);
    return scanner.automaton();
}

ByteAutomaton uncoveredSenders(const std::set<std::string>& mailboxes)
{
    AddressScanner scanner('\0', false);
    std::map<std::string, int> owners;
    for (const std::string& mailbox : mailboxes) {
        const std::size_t at = mailbox.find('@');
        const std::string domain = mailbox.substr(at + 1);
        auto found = owners.find(domain);
        if (found == owners.end()) {
            found = owners.emplace(domain, static_cast<int>(owners.size())).first;
            if (domain.size() > 0 && domain[0] == '[') {
                scanner.domains.addLiteral(domain, found->second);
            } else {
                scanner.domains.addDomain(domain, found->second);
            }
        }
        scanner.named.insert({found->second, scanner.locals.add(mailbox.substr(0, at))});
    }
    return scanner.automaton();
}

const ByteAutomaton& addressLikeTexts()
{
    static const ByteAutomaton texts = buildAddressLikeTexts();
    return texts;
}
