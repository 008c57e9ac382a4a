// Generators of benchmark configurations and sends, and the bare evaluator.
#include "workload.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>

#include <boost/regex.hpp>

#include "config_parse.h"
#include "recipient_fields.h"

namespace workload {

namespace {

// The four kinds of address in the workloads: a pattern of each kind, cut
// where the index goes in, and an entry that the pattern with the same index
// allows, cut the same way.
struct AddressKind {
    const char* patternHead;
    const char* patternTail;
    const char* entryHead;
    const char* entryTail;
};

const AddressKind ADDRESS_KINDS[] = {
    {"^user", "@corp\\.example$", "user", "@corp.example"},
    {"@dept", "\\.example\\.org$", "someone@dept", ".example.org"},
    {"^[a-z]+\\.[a-z]+", "@partner\\.example\\.com$", "taro.yamada", "@partner.example.com"},
    {"^\"?[^\"]*\"? *<?sales", "@shop\\.example\\.jp>?$", "\"Sales desk\" <sales", "@shop.example.jp>"},
};

// The kind is the index modulo four, so consecutive indices rotate through all four shapes: index
// 6 takes the third kind.
const AddressKind& kindOf(std::size_t index) { return ADDRESS_KINDS[index % 4]; }

}  // namespace

std::string addressPattern(std::size_t index)
{
    return kindOf(index).patternHead + std::to_string(index) + kindOf(index).patternTail;
}

std::string allowedEntry(std::size_t index)
{
    return kindOf(index).entryHead + std::to_string(index) + kindOf(index).entryTail;
}

std::string refusedEntry(std::size_t index)
{
    return "stranger" + std::to_string(index) + "@elsewhere.example.net";
}

namespace {

// The pattern that allows entry `entry` of `entries` when they are spread
// evenly over `patterns` patterns.
std::size_t patternFor(std::size_t entry, std::size_t entries, std::size_t patterns)
{
    // With at least as many entries as patterns, entries wrap around the patterns: 10 entries over
    // 4 patterns send entry 5 to pattern 1.
    if (entries >= patterns) return entry % patterns;
    // With fewer entries, each entry takes the pattern nearest its share of the range: 3 entries
    // over 10 patterns take patterns (0+5)/3=1, (10+5)/3=5 and (20+5)/3=8.
    return (entry * patterns + patterns / 2) / entries;
}

void appendEntry(std::string& field, const std::string& entry)
{
    // CR LF goes between entries only, so the field has no leading separator and no trailing one.
    if (!field.empty()) field += "\r\n";
    field += entry;
}

// Default rules only: even-numbered patterns under ALL, odd ones under TO.
std::string defaultRulesConfig(std::size_t patterns)
{
    std::string text = "# default rules only\r\n";
    for (std::size_t j = 0; j < patterns; ++j) text += (j % 2 == 0 ? "ALL=" : "TO=") + addressPattern(j) + "\r\n";
    return text;
}

}  // namespace

Scenario defaultRulesScenario(std::size_t entries, std::size_t patterns, bool allowed)
{
    Scenario s;
    s.configText = defaultRulesConfig(patterns);
    for (std::size_t i = 0; i < entries; ++i) {
        const bool last = i + 1 == entries;
        // The last entry is swapped for a refused one only when the send should be refused, so the
        // check must try every pattern on it.
        appendEntry(s.input.to, last && !allowed ? refusedEntry(i) : allowedEntry(patternFor(i, entries, patterns)));
    }
    s.input.from = "boss@corp.example";
    s.expectAllowed = allowed;
    return s;
}

Scenario everyEntryRefusedScenario(std::size_t entries, std::size_t patterns)
{
    Scenario s;
    s.configText = defaultRulesConfig(patterns);
    for (std::size_t i = 0; i < entries; ++i) appendEntry(s.input.to, refusedEntry(i));
    s.input.from = "boss@corp.example";
    s.expectAllowed = false;
    return s;
}

Scenario senderSectionsScenario(std::size_t sections, bool allowed)
{
    constexpr std::size_t DEFAULT_PATTERNS = 10;
    Scenario s;
    s.configText = "# default rules, then one section per team lead\r\n";
    for (std::size_t j = 0; j < DEFAULT_PATTERNS; ++j) s.configText += "ALL=" + addressPattern(j) + "\r\n";
    for (std::size_t k = 0; k < sections; ++k) {
        const std::string n = std::to_string(k);
        s.configText += "[^boss@corp\\.example$|^staff" + n + "@corp\\.example$]\r\n";
        s.configText += "ALL=^noreply" + n + "@corp\\.example$\r\n";
        s.configText += "TO=@firm" + n + "a\\.example$\r\n";
        s.configText += "TO=@firm" + n + "b\\.example$\r\n";
        s.configText += "TO=^partner@firm" + n + "\\.example$\r\n";
        s.configText += "CC=@firm" + n + "\\.example$\r\n";
    }
    // Nine entries that default patterns 0 to 8 allow through ALL, so only the partner decides.
    for (std::size_t i = 0; i + 1 < DEFAULT_PATTERNS; ++i) appendEntry(s.input.to, allowedEntry(i));
    // For an allowed send the partner is the one that the TO rule of the last section names; for a
    // refused send its number is one past every section.
    const std::size_t partner = allowed ? sections - 1 : sections;
    appendEntry(s.input.to, "partner@firm" + std::to_string(partner) + ".example");
    s.input.from = "boss@corp.example";
    s.expectAllowed = allowed;
    return s;
}

std::string configOfLines(std::size_t lines)
{
    static const char* const RULE_FORMS[] = {"ALL=", "To = ", "cc\t=\t", "BCC= "};
    std::string text;
    // Default rules fill rows 1 up to a tenth of the file, but never fewer than row 1 alone: 1000
    // lines give rows 1 to 99, and 5 lines give row 1 only.
    const std::size_t defaultEnd = lines / 10 > 2 ? lines / 10 : 2;
    std::size_t pattern = 0;
    std::size_t section = 0;
    std::size_t rule = 0;
    // The four key spellings rotate, and each rule takes a pattern number that has not been used
    // yet, so no pattern source repeats in the file.
    auto ruleLine = [&] {
        text += RULE_FORMS[rule++ % 4];
        text += addressPattern(pattern++);
    };
    for (std::size_t n = 0; n < lines; ++n) {
        if (n == 0) {
            text += "# Quorvex allow-list (generated)";
        } else if (n < defaultEnd) {
            ruleLine();
        } else {
            // Within each cycle of 50 rows: row 0 is a section header, rows 5, 15, 25, 35 and 45
            // are comments, rows 24 and 49 are blank, and the other 42 rows are rules.
            const std::size_t p = (n - defaultEnd) % 50;
            if (p == 0) {
                text += "[^boss" + std::to_string(section++) + "@corp\\.example$]";
            } else if (p % 10 == 5) {
                text += "# team " + std::to_string(section);
            } else if (p % 25 == 24) {
                // a blank line between groups
            } else {
                ruleLine();
            }
        }
        // Every row, the header included, ends in CR LF, so the text has exactly `lines` line
        // ends.
        text += "\r\n";
    }
    return text;
}

namespace {

// Family and given names in Shift_JIS: 山田 佐藤 鈴木 高橋 田中 伊藤 渡辺 中村
// 小林 加藤; 太郎 花子 一郎 次郎 美咲 健 愛 翔 陽菜 大輔.
const char* const FAMILY_NAMES[] = {"\x8E\x52\x93\x63", "\x8D\xB2\x93\xA1", "\x97\xE9\x96\xD8", "\x8D\x82\x8B\xB4",
                                    "\x93\x63\x92\x86", "\x88\xC9\x93\xA1", "\x93\x6E\x95\xD3", "\x92\x86\x91\xBA",
                                    "\x8F\xAC\x97\xD1", "\x89\xC1\x93\xA1"};
const char* const GIVEN_NAMES[] = {"\x91\xBE\x98\x59", "\x89\xD4\x8E\x71", "\x88\xEA\x98\x59", "\x8E\x9F\x98\x59",
                                   "\x94\xFC\x8D\xE7", "\x8C\x92", "\x88\xA4", "\xE3\xC4", "\x97\x7A\x8D\xD8",
                                   "\x91\xE5\x95\xE3"};

// A section of the company's file: the comment with the sender's name, the
// header, and `rules` rules.
std::vector<std::string> companySection(std::size_t sender, std::size_t rules, std::size_t senders,
                                        std::minstd_rand& random)
{
    static const char* const KEYS[] = {"TO=", "CC=", "ALL="};
    // The family name follows the ones digit of the sender number and the given name the tens
    // digit: sender 23 takes family name 3 and given name 2, and the pairs repeat after 100
    // senders.
    const std::string name = std::string(FAMILY_NAMES[sender % 10]) + " " + GIVEN_NAMES[(sender / 10) % 10];
    const std::string mailbox = "user" + std::to_string(sender) + "@example\\.co\\.jp";
    // The header accepts either the bare mailbox or a display name, quoted or not, followed by the
    // mailbox in angle brackets.
    std::vector<std::string> lines{"# " + name, "[^(" + mailbox + "|\"?" + name + "\"? <" + mailbox + ">)$]"};
    for (std::size_t k = 0; k < rules; ++k) {
        // Even rules name a partner domain that belongs to this sender and rule alone. Odd rules
        // name a client drawn from all senders, so the same client shows up in several sections.
        const std::string domain = k % 2 == 0 ? "partner" + std::to_string(sender) + "x" + std::to_string(k) + "\\.co\\.jp"
                                              : "client" + std::to_string(random() % senders) + "\\.com";
        lines.push_back(KEYS[random() % 3] + std::string("^[^@\\s]+@") + domain + "$");
    }
    return lines;
}

}  // namespace

std::string companyConfigOfLines(std::size_t lines)
{
    // The sections fill what the head leaves, about five lines each.
    std::vector<std::string> all{"# \x89\xEF\x8E\xD0\x82\xCC\x90\xDD\x92\xE8 / company allow-list",
                                 "TO=^[^@\\s]+@example\\.co\\.jp$", "CC=^[^@\\s]+@example\\.co\\.jp$",
                                 "BCC=^archive@example\\.co\\.jp$", ""};
    const std::size_t senders = lines / 5;
    // A fixed seed makes every run produce the same sequence, and so the same text.
    std::minstd_rand random(1);
    // A new section starts only while there is room for its comment, its header and one rule.
    for (std::size_t sender = 0; all.size() + 3 <= lines; ++sender) {
        // The last section keeps what room is left, one rule at least.
        const std::size_t rules = std::min<std::size_t>(2 + random() % 4, lines - all.size() - 2);
        for (std::string& line : companySection(sender, rules, senders, random)) all.push_back(std::move(line));
    }
    // The sections never go past `lines`, so here resize only adds blank lines, two in the example
    // above.
    all.resize(lines);
    std::string text;
    for (const std::string& line : all) text += line + "\r\n";
    return text;
}

namespace {

// Hears the parse compile each pattern, in the order it compiles them.
class CompileOrder : public ParseListener {
public:
    explicit CompileOrder(std::vector<std::string>& sources) : sources_(sources) {}
    // Rule values and section names go into one list in the order they are reported, which keeps
    // the two kinds interleaved as the parse meets them.
    void ruleAdded(const PatternRule& rule) override { sources_.push_back(rule.source); }
    void sectionAdded(const SenderRule& section) override { sources_.push_back(section.name); }
    void lineSkipped(const ParseFinding&) override {}

private:
    std::vector<std::string>& sources_;
};

}  // namespace

std::vector<std::string> compiledSources(const std::string& text)
{
    std::vector<std::string> sources;
    CompileOrder order(sources);
    // The parsed store is thrown away; only the order of the sources is kept.
    RuleStore config;
    parseConfig(text, config, &order);
    return sources;
}

std::string writeTemporaryFile(const std::string& text, const std::string& stem)
{
    // mkstemp replaces the trailing XXXXXX in place and creates the file only if that name does
    // not exist yet.
    std::string path = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    const int fd = mkstemp(path.data());
    if (fd < 0) throw std::runtime_error("cannot create a temporary file for " + stem);
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        // A short write continues from where it stopped; a zero or negative return ends the loop
        // with an error instead of spinning.
        if (n <= 0) {
            close(fd);
            throw std::runtime_error("cannot write " + path);
        }
        written += static_cast<std::size_t>(n);
    }
    close(fd);
    return path;
}

namespace {

// Entries are split by the same rules as forEachEntry, so a line holding only CR still yields an
// empty span.
std::vector<std::pair<const char*, const char*>> splitEntries(const std::string& field)
{
    std::vector<std::pair<const char*, const char*>> entries;
    const char* p = field.data();
    const char* const end = p + field.size();
    while (p < end) {
        const char* stop = p;
        while (stop < end && *stop != '\n') ++stop;
        const char* const next = stop < end ? stop + 1 : end;
        if (stop != p) {
            if (stop[-1] == '\r') --stop;
            entries.emplace_back(p, stop);
        }
        p = next;
    }
    return entries;
}

}  // namespace

BareEvaluator::BareEvaluator(const RuleStore& config, const CheckInput& input)
    : config_(config), input_(input)
{
    // Each pass reads fields_[f] together with RECIPIENT_FIELDS[f], so this To, Cc, Bcc order must
    // match the order of that table.
    fields_[0] = splitEntries(input.to);
    fields_[1] = splitEntries(input.cc);
    fields_[2] = splitEntries(input.bcc);
    // A remainder is never longer than its field, and scratch_ never holds more than one field's
    // entries, so evaluate() does not allocate after these reserves.
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) remainder_[f].reserve(fields_[f].size());
    scratch_.reserve(fields_[0].size() + fields_[1].size() + fields_[2].size());
}

// Every search is counted, including the one that finds a match; the first match ends the scan of
// the list.
bool BareEvaluator::found(const PatternList& list, const Span& entry)
{
    for (const PatternRule& rule : list) {
        ++searches_;
        if (boost::regex_search(entry.first, entry.second, *rule.pattern, SEARCH_FLAGS)) return true;
    }
    return false;
}

bool BareEvaluator::defaultPass()
{
    const RuleSet* rules = config_.defaultRules.get();
    // Without default rules nothing is allowed yet, so the sections decide even when every field
    // is empty.
    if (!rules) {
        // Without default rules the sections see the fields as they came.
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) remainder_[f] = fields_[f];
        return false;
    }
    bool passed = true;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        remainder_[f].clear();
        const PatternList& own = (*rules).*RECIPIENT_FIELDS[f].own;
        scratch_.clear();
        // An entry first meets the ALL list; only what ALL leaves goes on to the field's own list.
        // Example: if ALL allows a but not b and TO allows neither, the To remainder is {b} and
        // the pass fails.
        for (const Span& e : fields_[f]) {
            if (!found(rules->all, e)) scratch_.push_back(e);
        }
        for (const Span& e : scratch_) {
            if (!found(own, e)) remainder_[f].push_back(e);
        }
        // An empty field leaves an empty remainder, so it never makes the pass fail.
        passed = passed && remainder_[f].empty();
    }
    return passed;
}

// The remainders are only read, never changed, so each selected section judges the whole remainder
// left by the default pass. Any entry that neither list of the section allows refuses the send for
// this section.
bool BareEvaluator::sectionAllows(const RuleSet& rules)
{
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        if (remainder_[f].empty()) continue;
        const PatternList& own = rules.*RECIPIENT_FIELDS[f].own;
        scratch_.clear();
        for (const Span& e : remainder_[f]) {
            if (!found(rules.all, e)) scratch_.push_back(e);
        }
        for (const Span& e : scratch_) {
            if (!found(own, e)) return false;
        }
    }
    return true;
}

bool BareEvaluator::evaluate()
{
    searches_ = 0;
    if (defaultPass()) return true;
    for (const SenderRule& section : config_.senderRules) {
        // The sender search counts as one search, just like an entry search.
        ++searches_;
        if (!boost::regex_search(input_.from.data(), input_.from.data() + input_.from.size(), *section.sender,
                                 SEARCH_FLAGS)) {
            continue;
        }
        // Sections are tried in configuration order, and the first selected section that allows
        // every remaining entry settles the verdict.
        if (sectionAllows(*section.rules)) return true;
    }
    return false;
}

}  // namespace workload
