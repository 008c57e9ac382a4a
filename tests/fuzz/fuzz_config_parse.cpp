// Fuzz target: random file bytes through the configuration parse into a
// local store. Besides the sanitizers' findings, every kept rule and section
// is traced back to the line it claims to come from, and a second parse of
// the same bytes must give the same store.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config_parse.h"
#include "fuzz_support.h"
#include "fuzz_text.h"
#include "test_support.h"

namespace {

// The file's lines as text mode reads them, numbered from 1 (index 0 unused).
std::vector<std::string> textLines(const std::string& bytes)
{
    std::vector<std::string> lines = textModeLines(bytes);
    lines.insert(lines.begin(), std::string());
    return lines;
}

std::string upper(std::string s)
{
    for (char& c : s) {
        // Only ASCII 'a' to 'z' are raised, by 32: 'a' (97) becomes 'A' (65), while bytes such as
        // a Shift_JIS lead byte stay as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return s;
}

void checkList(const PatternList& list, const char* key, const std::vector<std::string>& lines)
{
    unsigned previous = 0;
    for (const PatternRule& rule : list) {
        if (!rule.pattern) fuzzFailure("kept rule without a compiled pattern", rule.source);
        // The range is tested before the line is looked up two statements below.
        if (rule.line == 0 || rule.line >= lines.size()) fuzzFailure("rule line number out of range");
        if (rule.line <= previous) fuzzFailure("rules of one list out of file order");
        previous = rule.line;
        const std::string& line = lines[rule.line];
        if (line.empty() || line[0] == '#') fuzzFailure("rule taken from an empty or comment line", line);
        // The split is at the first '=', so a value may hold further '=' signs; " to = x" gives
        // the key "TO" and the source "x".
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) fuzzFailure("rule taken from a line without '='", line);
        if (upper(blanksTrimmed(line.substr(0, eq))) != key) fuzzFailure("rule filed under the wrong key", line);
        if (blanksTrimmed(line.substr(eq + 1)) != rule.source) fuzzFailure("rule source differs from its line", line);
    }
}

void checkRuleSet(const RuleSet* rules, const std::vector<std::string>& lines)
{
    if (!rules) fuzzFailure("section without rule set");
    // A set whose four lists are all empty should never have been kept.
    if (rules->all.empty() && rules->to.empty() && rules->cc.empty() && rules->bcc.empty()) {
        fuzzFailure("rule set committed with four empty lists");
    }
    checkList(rules->all, "ALL", lines);
    checkList(rules->to, "TO", lines);
    checkList(rules->cc, "CC", lines);
    checkList(rules->bcc, "BCC", lines);
}

template <typename Visit>
void forEachRule(RuleStore& store, Visit visit)
{
    // Visits the lists in the order ALL, TO, CC, BCC, default rules first, then each section, and
    // hands out each rule mutably.
    auto lists = [&visit](RuleSet& rules) {
        for (PatternList* list : {&rules.all, &rules.to, &rules.cc, &rules.bcc}) {
            for (PatternRule& rule : *list) visit(rule);
        }
    };
    if (store.defaultRules) lists(*store.defaultRules);
    for (SenderRule& section : store.senderRules) lists(*section.rules);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = textLines(bytes);

    RuleStore config;
    // Keep holds on to each rule's source and each section's name, which the tracing below
    // compares with the file's lines.
    if (!parseConfig(bytes, config, nullptr, RuleTexts::Keep)) fuzzFailure("parse failed without running out of memory");

    if (config.defaultRules) checkRuleSet(config.defaultRules.get(), lines);
    // Counts across all sections, so the headers must rise through the file.
    unsigned previous = 0;
    for (const SenderRule& section : config.senderRules) {
        if (!section.sender) fuzzFailure("section without compiled sender pattern", section.name);
        if (section.line == 0 || section.line >= lines.size()) fuzzFailure("header line number out of range");
        if (section.line <= previous) fuzzFailure("sections out of file order");
        previous = section.line;
        const std::string& header = lines[section.line];
        // A size under 3 excludes "[]", so a kept name is never empty; "[a.b]" must give the name
        // "a.b".
        if (header.size() < 3 || header.front() != '[' || header.back() != ']' ||
            header.substr(1, header.size() - 2) != section.name) {
            fuzzFailure("section name differs from its header line", header);
        }
        checkRuleSet(section.rules.get(), lines);
        for (const PatternList* l : {&section.rules->all, &section.rules->to, &section.rules->cc, &section.rules->bcc}) {
            for (const PatternRule& r : *l) {
                // Each rule of a section must come after that section's header line.
                if (r.line <= section.line) fuzzFailure("section rule that stands before its header");
            }
        }
    }

    RuleStore again;
    parseConfig(bytes, again, nullptr, RuleTexts::Keep);
    // The parse must be deterministic: the same bytes twice give the same description.
    if (testing_support::describe(config) != testing_support::describe(again)) fuzzFailure("two parses of the same bytes differ");

    // The plug-in's parse keeps no texts, and only the texts differ.
    RuleStore dropped;
    parseConfig(bytes, dropped);
    // The texts are cleared only after every trace and the second comparison, which still need
    // them.
    forEachRule(config, [](PatternRule& rule) { rule.source.clear(); });
    for (SenderRule& section : config.senderRules) section.name.clear();
    if (testing_support::describe(config) != testing_support::describe(dropped)) {
        fuzzFailure("the parse without texts differs in more than the texts");
    }
    return 0;
}
