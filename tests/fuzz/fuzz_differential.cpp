// Fuzz target: the real parse and check against a deliberately naive second
// implementation written here. The input bytes drive a small generator of
// configuration files and recipient fields over an alphabet that both sides
// understand (letters, '.', '*', '^', '$', blanks, a Shift_JIS lead byte);
// the naive side has its own line reader and a backtracking matcher, and
// applies the rules in plain words. Verdict and notice must agree.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "config_parse.h"
#include "fuzz_support.h"
#include "fuzz_text.h"
#include "rejection_notice.h"
#include "send_evaluation.h"

namespace {

// ---- generator -----------------------------------------------------------

class ByteSource {
public:
    ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    unsigned next(unsigned limit)
    {
        if (pos_ >= size_) return 0;
        return data_[pos_++] % limit;
    }
    bool done() const { return pos_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

const char PATTERN_ALPHABET[] = {'a', 'b', '.', '*', '^', '$', ' ', '@', '\x82', '\t'};
const char ENTRY_ALPHABET[] = {'a', 'b', '.', '@', ' ', '\x82', '\r', '*'};
const char* const KEYS[] = {"ALL", "TO", "CC", "BCC", "all", "To", "bCc", "TOO", "XX"};

std::string pattern(ByteSource& in)
{
    std::string p;
    const unsigned length = 1 + in.next(6);
    for (unsigned i = 0; i < length; ++i) p += PATTERN_ALPHABET[in.next(sizeof PATTERN_ALPHABET)];
    return p;
}

std::string blanks(ByteSource& in)
{
    static const char* const choices[] = {"", "", " ", "\t", "  "};
    return choices[in.next(5)];
}

std::string configText(ByteSource& in)
{
    std::string text;
    const unsigned lines = in.next(12);
    for (unsigned i = 0; i < lines; ++i) {
        switch (in.next(10)) {
        case 0: break;                                   // empty line
        case 1: text += "# " + pattern(in); break;       // comment
        case 2:
        case 3: text += '[' + pattern(in) + ']'; break;  // header
        case 4: {                                        // header-like lines that are not headers
            static const char* const odd[] = {"[]", " [a]", "[a] ", "[", "]"};
            text += odd[in.next(5)];
            break;
        }
        case 5: text += KEYS[in.next(9)] + blanks(in) + "=" + blanks(in); break;  // no value
        default:
            text += blanks(in) + KEYS[in.next(9)] + blanks(in) + "=" + blanks(in) + pattern(in) + blanks(in);
        }
        static const char* const endings[] = {"\n", "\n", "\r\n", "\r"};
        text += endings[in.next(4)];
        if (in.next(40) == 0) text += '\x1a';
    }
    return text;
}

// Entries are never empty and never end in a carriage return, and a field
// with text has at least one entry: where the check's line handling and the
// plain words part ways, the check is the stricter one (see fuzz_check).
std::string fieldText(ByteSource& in)
{
    std::string text;
    const unsigned entries = in.next(4);
    for (unsigned i = 0; i < entries; ++i) {
        const unsigned length = 1 + in.next(5);
        std::string entry;
        for (unsigned j = 0; j < length; ++j) entry += ENTRY_ALPHABET[in.next(sizeof ENTRY_ALPHABET)];
        if (entry.back() == '\r') entry.back() = 'a';
        text += entry;
        static const char* const separators[] = {"\n", "\r\n", "\n\n"};
        if (i + 1 < entries || in.next(2)) text += separators[in.next(3)];
    }
    return text;
}

std::string senderText(ByteSource& in)
{
    static const char ALPHABET[] = {'a', 'b', '@', '.', ' ', '\n', '\r', '\x82'};
    std::string text;
    const unsigned length = in.next(8);
    for (unsigned i = 0; i < length; ++i) text += ALPHABET[in.next(sizeof ALPHABET)];
    return text;
}

// ---- naive matcher -------------------------------------------------------

struct Token {
    enum Kind { LITERAL, ANY, START, END } kind;
    char c;
    bool star;
};

enum class Compiled { OK, BAD, OUT_OF_DOMAIN };

// BAD when the pattern does not compile: a '*' with nothing repeatable before
// it (at the start, after an anchor or after another '*'). A bracket (a lone
// CR joins a header to the line before it) is outside what this matcher
// knows: such an input is not compared.
Compiled compileNaive(const std::string& source, std::vector<Token>& tokens)
{
    tokens.clear();
    for (char c : source) {
        if (c == '[' || c == ']') return Compiled::OUT_OF_DOMAIN;
    }
    for (char c : source) {
        if (c == '*') {
            if (tokens.empty() || tokens.back().star || tokens.back().kind == Token::START ||
                tokens.back().kind == Token::END) {
                return Compiled::BAD;
            }
            tokens.back().star = true;
        } else if (c == '^') {
            tokens.push_back({Token::START, 0, false});
        } else if (c == '$') {
            tokens.push_back({Token::END, 0, false});
        } else if (c == '.') {
            tokens.push_back({Token::ANY, 0, false});
        } else {
            tokens.push_back({Token::LITERAL, c, false});
        }
    }
    return Compiled::OK;
}

bool matchHere(const std::vector<Token>& t, std::size_t i, const std::string& s, std::size_t p)
{
    if (i == t.size()) return true;
    const Token& k = t[i];
    if (k.kind == Token::START) return p == 0 && matchHere(t, i + 1, s, p);
    if (k.kind == Token::END) return p == s.size() && matchHere(t, i + 1, s, p);
    auto one = [&](std::size_t q) { return q < s.size() && (k.kind == Token::ANY || s[q] == k.c); };
    if (!k.star) return one(p) && matchHere(t, i + 1, s, p + 1);
    for (std::size_t q = p;; ++q) {
        if (matchHere(t, i + 1, s, q)) return true;
        if (!one(q)) return false;
    }
}

bool foundNaive(const std::vector<Token>& t, const std::string& s)
{
    for (std::size_t p = 0; p <= s.size(); ++p) {
        if (matchHere(t, 0, s, p)) return true;
    }
    return false;
}

// ---- naive configuration and check ----------------------------------------

using NaiveList = std::vector<std::vector<Token>>;
struct NaiveSection {
    std::vector<Token> sender;
    NaiveList lists[4];  // ALL, TO, CC, BCC
};
struct NaiveConfig {
    bool hasDefault = false;
    bool outOfDomain = false;
    NaiveSection defaults;
    std::vector<NaiveSection> sections;
};

NaiveConfig parseNaive(const std::string& bytes)
{
    NaiveConfig config;
    const std::vector<std::string> lines = textModeLines(bytes);
    std::string name;
    NaiveSection pending;
    auto commit = [&]() {
        bool any = false;
        for (const NaiveList& l : pending.lists) any = any || !l.empty();
        if (any) {
            if (name.empty()) {
                config.hasDefault = true;
                config.defaults = pending;
            } else {
                const Compiled c = compileNaive(name, pending.sender);
                if (c == Compiled::OK) config.sections.push_back(pending);
                if (c == Compiled::OUT_OF_DOMAIN) config.outOfDomain = true;
            }
        }
        pending = NaiveSection();
    };
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '#') continue;
        if (line.size() != 2 && line.front() == '[' && line.back() == ']') {
            commit();
            name = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = blanksTrimmed(line.substr(0, eq));
        const std::string value = blanksTrimmed(line.substr(eq + 1));
        for (char& c : key) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        std::vector<Token> tokens;
        if (key.empty() || value.empty()) continue;
        const Compiled c = compileNaive(value, tokens);
        if (c == Compiled::OUT_OF_DOMAIN) config.outOfDomain = true;
        if (c != Compiled::OK) continue;
        const char* const names[] = {"ALL", "TO", "CC", "BCC"};
        for (int k = 0; k < 4; ++k) {
            if (key == names[k]) pending.lists[k].push_back(tokens);
        }
    }
    commit();
    return config;
}

bool anyFound(const NaiveList& list, const std::string& entry)
{
    for (const auto& p : list) {
        if (foundNaive(p, entry)) return true;
    }
    return false;
}

bool allows(const NaiveSection& s, int field, const std::string& entry)
{
    return anyFound(s.lists[0], entry) || anyFound(s.lists[1 + field], entry);
}

// The verdict, and the names a refusal lists: per found section in file
// order, the first entry of its first failing field, named only when that
// field's own list has patterns (the list that refuses it by name).
bool checkNaive(const NaiveConfig& config, const std::string& from, const std::string* fields[3], std::string& listed)
{
    std::vector<std::string> left[3];
    bool all = true;
    for (int f = 0; f < 3; ++f) {
        for (const std::string& e : entriesOf(*fields[f])) {
            if (!config.hasDefault || !allows(config.defaults, f, e)) {
                left[f].push_back(e);
                all = false;
            }
        }
    }
    if (config.hasDefault && all) return true;
    listed.clear();
    for (const NaiveSection& s : config.sections) {
        if (!foundNaive(s.sender, from)) continue;
        bool sectionAllows = true;
        for (int f = 0; f < 3 && sectionAllows; ++f) {
            for (const std::string& e : left[f]) {
                if (allows(s, f, e)) continue;
                if (!s.lists[1 + f].empty()) listed += e + '\n';
                sectionAllows = false;
                break;
            }
        }
        if (sectionAllows) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ByteSource in(data, size);
    const std::string configBytes = configText(in);
    const std::string from = senderText(in);
    const std::string to = fieldText(in);
    const std::string cc = fieldText(in);
    const std::string bcc = fieldText(in);

    RuleStore config;
    parseConfig(configBytes, config);
    CheckVerdict verdict;
    try {
        verdict = evaluateRecipients(config, SendTexts{from, {to, cc, bcc}});
    } catch (const std::exception& e) {
        fuzzFailure("the check stopped on the small alphabet", e.what());
    }
    const bool allowed = verdict.allowed;

    const std::string* fields[3] = {&to, &cc, &bcc};
    std::string listed;
    const NaiveConfig naiveConfig = parseNaive(configBytes);
    if (naiveConfig.outOfDomain) return 0;
    const bool naive = checkNaive(naiveConfig, from, fields, listed);
    const std::string everything = configBytes + '\x01' + from + '\x01' + to + '\x01' + cc + '\x01' + bcc;
    if (allowed != naive) fuzzFailure(allowed ? "check allows, naive refuses" : "check refuses, naive allows", everything);
    if (!allowed) {
        const std::string want = listed.empty() ? std::string(NOTICE_GENERIC_TEXT)
                                                : NOTICE_LIST_PREFIX + listed + NOTICE_LIST_SUFFIX + NOTICE_ADVICE;
        if (buildNoticeText(listedEntriesText(verdict.listed)) != want) {
            fuzzFailure("notice differs from naive listing", everything);
        }
    }
    return 0;
}
