// Built from small automata by the usual set operations; each result is
// built once per named set, and the named sets of a pattern are small.
#include "uncovered_texts.h"

#include <map>
#include <vector>

#include "named_domains.h"

namespace {

ByteAutomaton anyOf(const ByteSet& bytes) { return ByteAutomaton::oneByte(bytes); }

ByteAutomaton seq(std::initializer_list<ByteAutomaton> parts)
{
    ByteAutomaton out = ByteAutomaton::emptyText();
    for (const ByteAutomaton& part : parts) out = ByteAutomaton::concat(out, part);
    return out;
}

ByteAutomaton optional(const ByteAutomaton& a) { return ByteAutomaton::unite(ByteAutomaton::emptyText(), a); }

ByteAutomaton plus(const ByteAutomaton& a) { return ByteAutomaton::concat(a, ByteAutomaton::star(a)); }

ByteSet only(unsigned char c)
{
    ByteSet b;
    b.set(c);
    return b;
}

// `text` with each ASCII letter in either case.
ByteAutomaton caseless(const std::string& text)
{
    ByteAutomaton out = ByteAutomaton::emptyText();
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        ByteSet b = only(c);
        if (c >= 'a' && c <= 'z') b.set(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') b.set(c - 'A' + 'a');
        out = ByteAutomaton::concat(out, anyOf(b));
    }
    return out;
}

ByteSet domainBytes() { return ~addressBoundaryBytes(); }

// Domains covered by `domains`: one of them, or any text ending in "." and
// one; either with the root's dot after it.
ByteAutomaton coveredDomains(const std::set<std::string>& domains)
{
    const ByteAutomaton anyDomainText = ByteAutomaton::star(anyOf(domainBytes()));
    ByteAutomaton covered = ByteAutomaton::nothing();
    for (const std::string& domain : domains) {
        const ByteAutomaton name = caseless(domain);
        covered = ByteAutomaton::unite(covered, name);
        covered = ByteAutomaton::unite(covered, seq({anyDomainText, anyOf(only('.')), name}));
    }
    return ByteAutomaton::concat(covered, optional(anyOf(only('.'))));
}

// What may follow a domain or a mailbox: the end, or a boundary byte and anything.
ByteAutomaton afterAddress()
{
    return optional(ByteAutomaton::concat(anyOf(addressBoundaryBytes()), ByteAutomaton::anyText()));
}

// The entries' automaton is built straight from a scan of the entry, one
// state for each thing the scan must remember, since the general operations
// on automata of 256 columns cost milliseconds each and the lint builds one
// per pattern. The scan: outside an address, or in the domain after an '@'
// (how much of it could still be a named domain, how much of its end could
// be the start of "." and a named domain, and whether it holds another '@'),
// or past an uncovered domain already; and whether the last byte was a
// carriage return.
class EntryScanner {
public:
    explicit EntryScanner(const std::set<std::string>& domains)
    {
        for (const std::string& d : domains) {
            names_.push_back(d);
            dotted_.push_back("." + d);
        }
    }

    ByteAutomaton automaton()
    {
        using State = ByteAutomaton::State;
        std::vector<State> table;
        std::vector<char> accepting;
        std::vector<Scan> pending{Scan{}};
        std::map<std::string, State> seen{{pending[0].key(), 0}};
        // Bytes that no named domain holds (in either case) and that are no
        // '@', '.', boundary or line end all step alike: the first of them
        // stands for the rest.
        std::vector<unsigned char> standsFor(256);
        std::vector<unsigned char> kinds;
        int plain = -1;
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned char byte = static_cast<unsigned char>(b);
            const char lower = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
            bool special = byte == '@' || byte == '.' || addressBoundaryBytes()[byte];
            for (const std::string& n : names_) special = special || n.find(lower) != std::string::npos;
            if (!special && plain >= 0) {
                standsFor[b] = static_cast<unsigned char>(plain);
                continue;
            }
            if (!special) plain = static_cast<int>(b);
            standsFor[b] = byte;
            kinds.push_back(byte);
        }
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const Scan scan = pending[i];  // `pending` grows below
            accepting.push_back(accepts(scan));
            State to[256];
            for (const unsigned char b : kinds) {
                const Scan next = step(scan, b);
                const auto found = seen.emplace(next.key(), static_cast<State>(pending.size()));
                if (found.second) pending.push_back(next);
                to[b] = found.first->second;
            }
            for (unsigned b = 0; b < 256; ++b) table.push_back(to[standsFor[b]]);
            if (pending.size() > AUTOMATON_STATE_BUDGET) throw AutomatonOverBudget();
        }
        return ByteAutomaton::fromTable(std::move(table), std::move(accepting));
    }

private:
    enum class Phase { Outside, Domain, Uncovered, Dead };
    struct Scan {
        Phase phase = Phase::Outside;
        bool returnLast = false;  // the last byte was a carriage return
        bool innerAt = false;     // the domain holds an '@' of its own
        bool empty = true;        // nothing after the '@' yet
        std::string exact;        // the domain so far, while a named domain starts so; else "\x01"
        std::string tail;         // the longest end that starts "." and a named domain
        bool coveredBeforeDot = false;  // the last byte is a dot after a covered domain

        std::string key() const
        {
            return std::string(1, static_cast<char>(phase)) + (returnLast ? "r" : "-") + (innerAt ? "@" : "-") +
                   (empty ? "e" : "-") + (coveredBeforeDot ? "." : "-") + exact + '\0' + tail;
        }
    };

    // A domain written with the root's dot at its end ("example.com.") is
    // the same domain.
    bool covered(const Scan& s) const { return s.coveredBeforeDot || coveredAsWritten(s); }

    bool coveredAsWritten(const Scan& s) const
    {
        for (const std::string& d : dotted_) {
            if (s.tail == d) return true;
        }
        if (s.innerAt) return false;
        for (const std::string& n : names_) {
            if (s.exact == n) return true;
        }
        return false;
    }

    // The domain ends here: an empty one counts for nothing.
    bool uncoveredEnd(const Scan& s) const { return !s.empty && !covered(s); }

    bool accepts(const Scan& s) const
    {
        if (s.phase == Phase::Uncovered) return !s.returnLast;
        return s.phase == Phase::Domain && uncoveredEnd(s);
    }

    static bool startsSome(const std::vector<std::string>& texts, const std::string& prefix)
    {
        for (const std::string& t : texts) {
            if (t.compare(0, prefix.size(), prefix) == 0) return true;
        }
        return false;
    }

    // The longest end of `text` that starts one of `dotted_`.
    std::string longestStart(std::string text) const
    {
        while (!text.empty() && !startsSome(dotted_, text)) text.erase(0, 1);
        return text;
    }

    Scan step(Scan s, unsigned char byte) const
    {
        if (byte == '\n' || s.phase == Phase::Dead) return Scan{Phase::Dead, false, false, true, "", "", false};
        s.returnLast = byte == '\r';
        if (s.phase == Phase::Uncovered) return s;
        if (s.phase == Phase::Outside) {
            if (byte == '@') return Scan{Phase::Domain, false, false, true, "", "", false};
            return Scan{Phase::Outside, s.returnLast, false, true, "", "", false};
        }
        if (addressBoundaryBytes()[byte]) {
            return Scan{uncoveredEnd(s) ? Phase::Uncovered : Phase::Outside, s.returnLast, false, true, "", "", false};
        }
        s.coveredBeforeDot = byte == '.' && !s.empty && coveredAsWritten(s);
        s.empty = false;
        if (byte == '@') {
            s.innerAt = true;
            s.exact = "";
            s.tail = "";
            return s;
        }
        const char c = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
        if (s.exact != "\x01") s.exact = startsSome(names_, s.exact + c) ? s.exact + c : "\x01";
        s.tail = longestStart(s.tail + c);
        return s;
    }

    std::vector<std::string> names_;
    std::vector<std::string> dotted_;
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

ByteAutomaton uncoveredEntries(const std::set<std::string>& domains)
{
    return EntryScanner(domains).automaton();
}

ByteAutomaton uncoveredSenders(const std::set<std::string>& mailboxes, const std::set<std::string>& domains)
{
    ByteSet localBytes = domainBytes();
    localBytes.reset('@');
    const ByteAutomaton local = ByteAutomaton::star(anyOf(localBytes));
    const ByteAutomaton mailbox = seq({local, anyOf(only('@')), plus(anyOf(domainBytes()))});
    ByteAutomaton covered = seq({local, anyOf(only('@')), coveredDomains(domains)});
    for (const std::string& named : mailboxes) {
        const std::size_t at = named.find("@.");
        const ByteAutomaton whole = at == std::string::npos
                                        ? caseless(named)
                                        : seq({caseless(named.substr(0, at + 1)),
                                               coveredDomains({named.substr(at + 2)})});
        covered = ByteAutomaton::unite(covered, whole);
    }

    ByteSet before = addressBoundaryBytes();
    before.set('@');
    const ByteAutomaton start = optional(ByteAutomaton::concat(ByteAutomaton::anyText(), anyOf(before)));
    const ByteAutomaton senders =
        seq({start, ByteAutomaton::minus(mailbox, covered), afterAddress()});
    // The window text ends at its first NUL byte.
    return ByteAutomaton::intersect(senders, ByteAutomaton::star(anyOf(~only('\0'))));
}

ByteAutomaton addressLikeTexts()
{
    static const ByteAutomaton texts = buildAddressLikeTexts();
    return texts;
}
