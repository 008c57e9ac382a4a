// --explain tells the check's own record; on many generated configurations
// and fields its lines must fit the verdict, and every rule it names must
// really allow the entry it is named for.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "check_record.h"
#include "check_verdict.h"
#include "config_parse.h"
#include "explain.h"
#include "field_entries.h"
#include "send_evaluation.h"

namespace {

// A configuration parsed from text with its rule texts, which the
// explanation names.
void parse(RuleStore& store, const std::string& text)
{
    // Clearing first means a store that is parsed again holds only the rules of the last text, not
    // leftovers of an earlier one.
    store.clear();
    // The explanation quotes each rule's pattern text and its line, so the rule texts are kept
    // while parsing.
    parseConfig(text, store, nullptr, RuleTexts::Keep);
}

// The record is optional, so one call gives the verdict both with and without a record; the
// generated test compares the two.
CheckVerdict evaluate(const RuleStore& rules, const std::string& from, const std::string& to, const std::string& cc,
                      const std::string& bcc, CheckRecord* record = nullptr)
{
    // The three field texts go in the order To, Cc, Bcc, and that order is also the field index
    // used in record.entries and RECIPIENT_FIELDS.
    return evaluateRecipients(rules, SendTexts{from, {to, cc, bcc}}, record);
}

// The patterns mix anchored and unanchored forms, one that finds only an empty entry, and ones
// that end in a carriage return. The carriage-return patterns can only find entries such as
// "a@x\r", or those left by the "\r\n" endings of randomField.
const char* const ADDRESS_PATTERNS[] = {"^a@x$", "^b@x$", "@y$", "a", "^$", "x\r$", "^a@x\r$", ".*", "^[ab]@x$"};
// "(" is not a well-formed pattern, so the generator also gives the parser a section header it
// must cope with. "^$" selects only the empty sender, which SENDERS includes.
const char* const SENDER_PATTERNS[] = {"S1", "S2", "^S1$", "S", "(", "^$"};
// The empty entry and the entries ending in a carriage return test how entries are split and
// matched at their edges.
const char* const ENTRIES[] = {"a@x", "b@x", "a@y", "c@z", "", "a@x\r", "b@y\r", "a"};
const char* const KEYS[] = {"ALL", "TO", "CC", "BCC"};
// "S1S2" is found by the unanchored patterns "S1", "S2" and "S" alike, so more than one section
// can select the same sender.
const char* const SENDERS[] = {"S1", "S2", "S1S2", "", "T"};

template <typename T, std::size_t N>
const T& pick(std::mt19937& random, const T (&items)[N])
{
    // The array reference keeps N known at compile time, so each element is drawn with equal
    // chance.
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

// Builds the default rules first, with no header, and then up to three sections. Each part gets
// zero to three KEY=pattern lines, so the whole text may be empty.
std::string randomConfig(std::mt19937& random)
{
    std::string text;
    // sections counts headers only: 0 gives the default rules alone, and 3 gives the default rules
    // plus three sections.
    const int sections = std::uniform_int_distribution<int>(0, 3)(random);
    for (int s = 0; s <= sections; ++s) {
        // A header is written before every part but the first, because rules before any header
        // belong to the default rules.
        if (s > 0) text += std::string("[") + pick(random, SENDER_PATTERNS) + "]\n";
        const int rules = std::uniform_int_distribution<int>(0, 3)(random);
        for (int r = 0; r < rules; ++r) {
            text += std::string(pick(random, KEYS)) + "=" + pick(random, ADDRESS_PATTERNS) + "\n";
        }
    }
    return text;
}

// Joins zero to three entries. An entry is followed by "\n", "\r\n" or "\n\n" with chances 2/4,
// 1/4 and 1/4, and the last entry gets a line ending only when ending > 0.
std::string randomField(std::mt19937& random)
{
    std::string text;
    const int entries = std::uniform_int_distribution<int>(0, 3)(random);
    for (int e = 0; e < entries; ++e) {
        text += pick(random, ENTRIES);
        const int ending = std::uniform_int_distribution<int>(0, 3)(random);
        // Example: with two entries and endings 2 then 0 the field is "a@x\r\nb@x". A lone ""
        // entry with ending 3 gives "\n\n", which is a field of line feeds alone.
        if (e + 1 < entries || ending > 0) text += ending == 2 ? "\r\n" : ending == 3 ? "\n\n" : "\n";
    }
    return text;
}

unsigned countEntries(const std::string& field)
{
    // The callback accepts every entry, so the value forEachEntry returns is used as the number of
    // entries it found.
    return forEachEntry(field, [](const char*, const char*) { return true; });
}

bool contains(const std::string& text, const char* phrase) { return text.find(phrase) != std::string::npos; }

// Searches the rule where the record says it allowed the entry: it must be
// on the list named, of the rule set named, and find the entry.
bool ruleAllows(const RuleStore& config, std::size_t f, const EntryDecision& d)
{
    // A record with no section means the entry was decided by the default rules.
    const RuleSet& rules = d.section ? *d.section->rules : *config.defaultRules;
    // The record says whether the ALL list or the field's own list held the rule. The member
    // pointer in RECIPIENT_FIELDS[f].own selects that field's list.
    const PatternList& list = d.allList ? rules.all : rules.*RECIPIENT_FIELDS[f].own;
    bool onList = false;
    // Rules are compared by address, not by text, so a duplicate rule with the same pattern
    // elsewhere does not count as the one named.
    for (const PatternRule& rule : list) onList = onList || &rule == d.rule;
    // Being on the list is not enough: the named rule's pattern must also find the recorded entry
    // text.
    return onList && searchPattern(*d.rule->pattern, d.entry).found();
}

TEST(Explain, FitsTheVerdictOnGeneratedCases)
{
    // A fixed seed makes every run draw the same cases, so a failure can be reproduced.
    std::mt19937 random(20261212);
    // One CaseVariants serves all rounds, so its cache of compiled variants is reused across
    // configurations.
    CaseVariants variants;
    for (int round = 0; round < 20000; ++round) {
        RuleStore config;
        const std::string configText = randomConfig(random);
        parse(config, configText);
        const std::string from = pick(random, SENDERS);
        const std::string to = randomField(random), cc = randomField(random), bcc = randomField(random);

        // The verdict is first taken without a record. The one taken with a record must be equal,
        // so recording never changes the outcome.
        const bool verdict = evaluate(config, from, to, cc, bcc).allowed;
        CheckRecord record;
        const CheckVerdict recorded = evaluate(config, from, to, cc, bcc, &record);
        ASSERT_EQ(recorded.allowed, verdict) << configText;
        const std::vector<std::string> lines =
            explainRecord(config, SendTexts{from, {to, cc, bcc}}, recorded, record, OutputEncoding::Utf8, variants);
        // shown gathers the configuration, the sender and the produced lines, so each failure
        // message carries the whole case.
        std::string shown = "configuration:\n" + configText + "from " + from + "\nlines:\n";
        for (const std::string& line : lines) shown += line + "\n";

        // One line per entry and per field of line feeds alone, and the
        // sender's when sections were tried.
        std::size_t entries = 0;
        for (const std::string* field : {&to, &cc, &bcc}) {
            const std::size_t count = countEntries(*field);
            // A field holding text but no entries still gets one line, while an empty field gets
            // none. For example, "\n\n" counts 0 entries but adds 1 line, and "" adds 0.
            entries += count == 0 && !field->empty() ? 1 : count;
        }
        // The sender line is expected only when the configuration has sections and the send was
        // refused or some section was selected. An allowed send that selected no section tells no
        // sender line.
        const bool senderTold = !config.senderRules.empty() && (!verdict || !record.selected.empty());
        // This is an ASSERT, so the indexing below stays within lines.
        ASSERT_EQ(lines.size(), entries + (senderTold ? 1 : 0)) << shown;
        if (senderTold) {
            // rfind with position 0 only tests whether the last line starts with the sender
            // prefix.
            EXPECT_EQ(lines.back().rfind("sender \"", 0), 0u) << shown;
            EXPECT_EQ(contains(lines.back(), "selects no section"), record.selected.empty()) << shown;
        }
        // The entry lines come before the sender line, so the first `entries` lines are the ones
        // checked here.
        for (std::size_t i = 0; i < entries; ++i) {
            const std::string& line = lines[i];
            if (verdict) {
                // An allowed send must show a deciding rule for every entry, and it must carry no
                // reservation about a section.
                EXPECT_TRUE(contains(line, ": allowed by ")) << shown;
                EXPECT_FALSE(contains(line, "but that section")) << shown;
            } else {
                // A refused send: no section allowed everything, so no line may
                // claim a section as the decider without the reservation.
                EXPECT_FALSE(contains(line, ": allowed by section") && !contains(line, "but that section")) << shown;
            }
        }
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
            // Every decision that names a rule is checked against the configuration itself, not
            // against the explanation text.
            for (const EntryDecision& d : record.entries[f]) {
                if (d.rule) {
                    EXPECT_TRUE(ruleAllows(config, f, d)) << shown << "entry " << d.entry;
                }
            }
        }
    }
}

TEST(Explain, NamesListPatternAndLines)
{
    RuleStore config;
    parse(config,
          "ALL=^a@x$\n"
          "CC=^c@z$\n"
          "[S1]\n"
          "BCC=^b@y$\n");
    CheckRecord record;
    // "a@x\n" holds one entry, and "b@y\r\nq@q" holds two, shown as "b@y" and "q@q". Because q@q
    // matches no rule the send is refused, even though section S1 is selected for sender "S1".
    const CheckVerdict verdict = evaluate(config, "S1", "a@x\n", "c@z", "b@y\r\nq@q", &record);
    EXPECT_FALSE(verdict.allowed);
    // Line numbers count the configuration text from 1, with the section header as a line of its
    // own. The reservation appears because the section that allowed b@y does not allow q@q.
    const std::vector<std::string> want = {
        "to \"a@x\": allowed by the default rules: ALL pattern \"^a@x$\" (line 1)",
        "cc \"c@z\": allowed by the default rules: CC pattern \"^c@z$\" (line 2)",
        "bcc \"b@y\": allowed by section \"S1\" (line 3): BCC pattern \"^b@y$\" (line 4), but that section does not "
        "allow every entry",
        "bcc \"q@q\": not allowed by any rule",
        "sender \"S1\": selects section \"S1\" (line 3)",
    };
    CaseVariants variants;
    EXPECT_EQ(explainRecord(config, SendTexts{"S1", {"a@x\n", "c@z", "b@y\r\nq@q"}}, verdict, record,
                            OutputEncoding::Utf8, variants),
              want);
}

// An entry or a sender that carries a display name, refused where a rule
// written for the bare address would take that address: said, rule named;
// a hint ignoring case goes first, and a bare address gets no such hint.
TEST(Explain, NamesTheRuleThatWouldTakeTheBareAddress)
{
    RuleStore config;
    parse(config,
          "TO=^[^@\\s]+@example\\.co\\.jp$\n"
          "[^taro@example\\.co\\.jp$]\n"
          "CC=^[^@\\s]+@partner\\.co\\.jp$\n");
    // Both texts carry a display name in front of an address that a rule's pattern would take when
    // written bare.
    const std::string named = "Yamada <yamada@example.co.jp>";
    const std::string sender = "Taro <taro@example.co.jp>";
    const struct {
        const char* name;
        std::string from, to, cc;
        std::vector<std::string> want;
    } cases[] = {
        {"an entry", "taro@example.co.jp", named, "",
         {"to \"" + named + "\": not allowed by any rule; TO pattern \"^[^@\\s]+@example\\.co\\.jp$\" (line 1) of the "
          "default rules would allow the bare address \"yamada@example.co.jp\", but the entry carries a display name; "
          "write the pattern for the entry with it",
          "sender \"taro@example.co.jp\": selects section \"^taro@example\\.co\\.jp$\" (line 2)"}},
        {"a sender", sender, "", "a@partner.co.jp",
         {"cc \"a@partner.co.jp\": not allowed by any rule (no section's sender pattern is found in the sender text)",
          "sender \"" + sender + "\": selects no section; section \"^taro@example\\.co\\.jp$\" (line 2) would select "
          "the bare address \"taro@example.co.jp\", but the sender text carries a display name; write the section's "
          "pattern for the text with it"}},
        {"a bare address", "taro@example.co.jp", "yamada@evil.example", "",
         {"to \"yamada@evil.example\": not allowed by any rule",
          "sender \"taro@example.co.jp\": selects section \"^taro@example\\.co\\.jp$\" (line 2)"}},
    };
    for (const auto& c : cases) {
        CheckRecord record;
        const CheckVerdict verdict = evaluate(config, c.from, c.to, c.cc, "", &record);
        // All three cases must be refused, so each explanation has a refusal to account for.
        EXPECT_FALSE(verdict.allowed) << c.name;
        CaseVariants variants;
        EXPECT_EQ(explainRecord(config, SendTexts{c.from, {c.to, c.cc, ""}}, verdict, record, OutputEncoding::Utf8,
                                variants),
                  c.want)
            << c.name;
    }
}

// Where a pattern written with the display name misses it for another
// cause, that cause is named instead of the display name: a file saved as
// UTF-8 (the pattern's Japanese text is UTF-8 bytes), or a Shift_JIS
// character whose second byte the engine reads on its own (表 is 0x95 0x5C).
// A rule that misses for such a cause is named before an earlier one
// written for the bare address alone.
TEST(Explain, BlamesTheDisplayNameOnlyWhenItIsTheCause)
{
    const std::string yamadaUtf8 = "\xE5\xB1\xB1\xE7\x94\xB0";  // 山田 saved as UTF-8
    const std::string yamada = "\x8E\x52\x93\x63";              // 山田 as the plug-in sees it
    const std::string hyo = "\x95\x5C";                          // 表
    // This closing text is shared by the two UTF-8 cases below, one for a section and one for an
    // entry's rule.
    const std::string utf8Cause =
        ", but not the sender text with its display name: the configuration file is saved as UTF-8, so to the"
        " plug-in the pattern's Japanese text is other characters; save it in Shift_JIS (\"ANSI\" in Notepad), or"
        " write a Shift_JIS copy with quorvex-check --config FILE --write-sjis NEW.conf";
    const struct {
        const char* name;
        std::string config;
        std::string from, to;
        // Only this line is required to be present, wherever it falls among the lines; the other
        // lines are not compared.
        std::string want;  // the line that names the rule or section
    } cases[] = {
        {"a section saved as UTF-8", "TO=^a@x$\n[^(t@x\\.jp|" + yamadaUtf8 + " <t@x\\.jp>)$]\nTO=.*\n",
         yamada + " <t@x.jp>", "b@y",
         "sender \"\xE5\xB1\xB1\xE7\x94\xB0 <t@x.jp>\": selects no section; section \"^(t@x\\.jp|\xE8\x9E\xBB\xEF\xBD\xB1\xE9\x80\x95\xEF\xBD\xB0"
         " <t@x\\.jp>)$\" (line 2) would select the bare address \"t@x.jp\"" + utf8Cause},
        {"a section broken by a Shift_JIS character",
         "TO=^a@x$\n[^(t@x\\.jp|" + hyo + " <t@x\\.jp>)$]\nTO=.*\n", hyo + " <t@x.jp>", "b@y",
         "sender \"\xE8\xA1\xA8 <t@x.jp>\": selects no section; section \"^(t@x\\.jp|\xE8\xA1\xA8 <t@x\\.jp>)$\" (line 2)"
         " would select the bare address \"t@x.jp\", but not the sender text with its display name: the Shift_JIS"
         " character \"\xE8\xA1\xA8\" in the pattern ends in the byte \"\\\", which the pattern engine reads on its own;"
         " write the character as \\x95\\x5C"},
        {"an entry's rule broken by a Shift_JIS character, after one for the bare address",
         "TO=^[^@\\s]+@x\\.jp$\nTO=^(t@x\\.jp|" + hyo + " <t@x\\.jp>)$\n", "s", hyo + " <t@x.jp>",
         "to \"\xE8\xA1\xA8 <t@x.jp>\": not allowed by any rule (the configuration has no sender sections); TO pattern"
         " \"^(t@x\\.jp|\xE8\xA1\xA8 <t@x\\.jp>)$\" (line 2) of the default rules would allow the bare address"
         " \"t@x.jp\", but not the entry with its display name: the Shift_JIS character \"\xE8\xA1\xA8\" in the pattern"
         " ends in the byte \"\\\", which the pattern engine reads on its own; write the character as \\x95\\x5C"},
        {"an entry's rule saved as UTF-8", "TO=^(t@x\\.jp|" + yamadaUtf8 + " <t@x\\.jp>)$\n", "s", yamada + " <t@x.jp>",
         "to \"\xE5\xB1\xB1\xE7\x94\xB0 <t@x.jp>\": not allowed by any rule (the configuration has no sender sections);"
         " TO pattern \"^(t@x\\.jp|\xE8\x9E\xBB\xEF\xBD\xB1\xE9\x80\x95\xEF\xBD\xB0"
         " <t@x\\.jp>)$\" (line 1) of the default rules would allow"
         " the bare address \"t@x.jp\", but not the entry with its display name: the configuration file is saved as"
         " UTF-8, so to the plug-in the pattern's Japanese text is other characters; save it in Shift_JIS (\"ANSI\" in"
         " Notepad), or write a Shift_JIS copy with quorvex-check --config FILE --write-sjis NEW.conf"},
        {"another display name: the rule written for one is no help, the display name is the cause",
         "TO=^[^@\\s]+@x\\.jp$\nTO=^(t@x\\.jp|" + hyo + " <t@x\\.jp>)$\n", "s", "Taro <t@x.jp>",
         "to \"Taro <t@x.jp>\": not allowed by any rule (the configuration has no sender sections); TO pattern"
         " \"^[^@\\s]+@x\\.jp$\" (line 1) of the default rules would allow the bare address \"t@x.jp\", but the entry"
         " carries a display name; write the pattern for the entry with it"},
    };
    for (const auto& c : cases) {
        RuleStore config;
        parse(config, c.config);
        CheckRecord record;
        const CheckVerdict verdict = evaluate(config, c.from, c.to, "", "", &record);
        EXPECT_FALSE(verdict.allowed) << c.name;
        CaseVariants variants;
        const std::vector<std::string> lines =
            explainRecord(config, SendTexts{c.from, {c.to, "", ""}}, verdict, record, OutputEncoding::Utf8, variants);
        // Matching the exact line anywhere keeps the test independent of the number and order of
        // the other lines.
        const bool said = std::find(lines.begin(), lines.end(), c.want) != lines.end();
        std::string shown;
        for (const std::string& line : lines) shown += "\n  " + line;
        EXPECT_TRUE(said) << c.name << ": got" << shown << "\nwant the line\n  " << c.want;
    }
}

// Each search that gave up on the way to the verdict is told after the
// entries: the rule or the section, and what it was searched in.
TEST(Explain, NamesEachSearchThatGaveUp)
{
    // Forty x with no y make the nested repeats in (x+x+)+y backtrack far enough that the pattern
    // library gives up.
    const std::string xs(40, 'x');
    // The "!" keeps ^(a+)+$ from matching, so the sender search backtracks through forty a until
    // the library gives up.
    const std::string as = std::string(40, 'a') + "!";
    struct Case {
        const char* name;
        std::string config;
        std::string from, to, cc;
        // The two cases with an empty want check that no gave-up line appears: one where the
        // default rules decide before the section's sender pattern is searched, and one where
        // every search ends.
        std::vector<std::string> want;  // the gave-up lines, each up to the library's message
    } cases[] = {
        {"a default rule", "TO=(x+x+)+y\n", "s", xs, "",
         {"to \"" + xs + "\": the pattern library gave up on TO pattern \"(x+x+)+y\" (line 1) of the default rules ("}},
        {"the ALL list, then the Cc list", "ALL=(x+x+)+y\nCC=(x+x+)+y\n", "s", "", xs,
         {"cc \"" + xs + "\": the pattern library gave up on ALL pattern \"(x+x+)+y\" (line 1) of the default rules (",
          "cc \"" + xs + "\": the pattern library gave up on CC pattern \"(x+x+)+y\" (line 2) of the default rules ("}},
        {"a section's own list", "TO=^ok$\n[^s$]\nALL=^ok$\nTO=^(x+x+)+y$\n", "s", xs, "",
         {"to \"" + xs + "\": the pattern library gave up on TO pattern \"^(x+x+)+y$\" (line 4) of section \"^s$\" "
          "(line 2) ("}},
        {"a sender pattern", "TO=^ok$\n[^(a+)+$]\nTO=.*\n", as, "x", "",
         {"sender \"" + as + "\": the pattern library gave up on the sender pattern of section \"^(a+)+$\" "
          "(line 2) ("}},
        {"a section never reached: the default rules allow", "TO=^x+$\n[^(a+)+$]\nTO=.*\n", as, xs, "", {}},
        {"every search ends", "TO=^ok$\n", "s", xs, "", {}},
    };
    CaseVariants variants;
    for (const Case& c : cases) {
        RuleStore config;
        parse(config, c.config);
        CheckRecord record;
        const CheckVerdict verdict = evaluate(config, c.from, c.to, c.cc, "", &record);
        const std::vector<std::string> lines =
            explainRecord(config, SendTexts{c.from, {c.to, c.cc, ""}}, verdict, record, OutputEncoding::Utf8, variants);
        // The gave-up lines must be the last ones, after all entry and sender lines, and no
        // earlier line may mention giving up.
        ASSERT_GE(lines.size(), c.want.size()) << c.name;
        const std::size_t first = lines.size() - c.want.size();
        for (std::size_t i = 0; i < first; ++i) {
            EXPECT_FALSE(contains(lines[i], "gave up")) << c.name << ": " << lines[i];
        }
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            const std::string& got = lines[first + i];
            // Only the prefix up to the library's message is fixed. The message itself must
            // mention complexity, but its full wording is not compared.
            EXPECT_EQ(got.substr(0, c.want[i].size()), c.want[i]) << c.name;
            EXPECT_TRUE(contains(got, "complexity")) << c.name << ": " << got;
        }
    }
}

// The hint's search ignoring case skips a pattern whose case-insensitive
// form cannot differ on a text without cased bytes. Checked against the
// search itself, compiled ignoring case afresh each time, on generated
// patterns full of what does change under (?i) (classes of case, escapes
// that name letters, ranges over the capitals, inline case switches) and on
// texts with and without cased bytes, the Shift_JIS bytes that fold to
// ASCII among them.
TEST(Explain, CaseVariantsFindWhatTheSearchIgnoringCaseFinds)
{
    // The pieces include raw byte 0x86, back-references, inline case switches and POSIX classes.
    // Many joins of them do not compile, and those rounds are skipped.
    const char* const pieces[] = {
        "a", "b", "A", "x", "@", "_", "\\.", "[a-c]", "[A-C]", "[^a]", "[@-_]", "[[:upper:]]", "[[:lower:]]",
        "[[:alpha:]]", "[[:word:]]", "\\w", "\\W", "\\d", "\\s", "\\u", "\\l", "\\x41", "\\x61",
        "\\101", "(?i)", "(?-i)", "(a|b)", "(a)\\1", ".", "^", "$", "*", "+", "?", "[[=a=]]", "[[.a.]]",
        "\\Qa\\E", "\\ca", "[\\x41-\\x43]", "\\N{A}", "\\e", "\\b", "\x86", "[^@]"};
    // The texts include strings without cased bytes, such as "@", "1" and "", and the two-byte
    // strings the file comment names as folding to ASCII.
    const char* const texts[] = {"a", "A", "ab", "aB", "@", "_", "[", "x.a", "b@x", "", "1",
                                 "\x86", "\x82\xa0", "a\x86", "A@X", "\x1b", "ba", "aa"};
    std::mt19937 random(4242);
    CaseVariants variants;
    unsigned compared = 0, found = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string source;
        const int length = std::uniform_int_distribution<int>(1, 4)(random);
        // One to four pieces are joined. For example, "[A-C]" followed by "\\l" gives "[A-C]\\l".
        for (int i = 0; i < length; ++i) source += pick(random, pieces);
        std::unique_ptr<const Pattern> asWritten, ignoringCase;
        try {
            asWritten = compilePattern(source);
            // A separate case-insensitive compile on every round is the reference that the cached
            // variants are measured against.
            ignoringCase = compilePattern(source, LetterCase::Ignored);
        } catch (const boost::regex_error&) {
            continue;
        }
        for (const std::string text : texts) {
            // Only texts that the pattern as written misses are compared, because the hint is only
            // sought for a search that failed.
            if (searchPattern(*asWritten, text).found()) continue;
            const bool want = searchPattern(*ignoringCase, text).found();
            // The hasCase flag lets variants skip patterns whose case-insensitive form cannot
            // differ on a text without cased bytes. The answer must still equal the fresh search.
            const bool got = variants.found(variants.of(source), source, text, variants.hasCase(text));
            EXPECT_EQ(got, want) << "pattern " << testing::PrintToString(source) << " in "
                                 << testing::PrintToString(text);
            ++compared;
            found += want ? 1 : 0;
        }
    }
    // The generated cases must reach both answers, or they show nothing.
    EXPECT_GT(compared, 10000u);
    EXPECT_GT(found, 1000u);
}

TEST(Explain, ACaseVariantIsCompiledOnce)
{
    CaseVariants variants;
    // of returns a reference to the cached variant for this source, which is created on first use.
    CaseVariant& first = variants.of("^ann@office$");
    // "ANN@office" has cased bytes and is found ignoring case, so after this call the variant
    // holds a compiled pattern.
    EXPECT_TRUE(variants.found(first, "^ann@office$", "ANN@office", true));
    const Pattern* compiled = first.pattern.get();
    ASSERT_NE(compiled, nullptr);
    // Asking for the same source again must return the same object, not a new entry in the cache.
    EXPECT_EQ(&variants.of("^ann@office$"), &first);
    EXPECT_FALSE(variants.found(first, "^ann@office$", "bob@office", false));
    // The second search leaves the compiled pattern in place, so the variant is compiled only
    // once.
    EXPECT_EQ(first.pattern.get(), compiled);
}

}  // namespace

namespace {

// A field of line feeds alone: what lets it pass, or why nothing does.
TEST(Explain, TellsWhatLetsAFieldWithoutEntriesPass)
{
    struct Case {
        const char* name;
        const char* config;
        const char* from;
        bool allowed;
        const char* want;  // the line of the Cc field
    };
    const Case cases[] = {
        {"the default rules' ALL list", "ALL=^a@x$\n", "s", true,
         "cc of only line feeds (no entry): allowed by the default rules, whose ALL list has a rule"},
        {"the default rules' own list empties it for a section", "TO=^a@x$\nCC=^a@x$\n[^s$]\nTO=^b@x$\n", "s", true,
         "cc of only line feeds (no entry): allowed by section \"^s$\" (line 3): the default rules' CC list leaves it"
         " empty (only an ALL rule lets a field without entries pass, and the default rules have none)"},
        {"but no section selects the sender", "TO=^a@x$\nCC=^a@x$\n[^s$]\nTO=^b@x$\n", "t", false,
         "cc of only line feeds (no entry): not allowed: the default rules' CC list leaves it empty (only an ALL rule"
         " lets a field without entries pass, and the default rules have none), which only a section that selects"
         " the sender lets pass (no section's sender pattern is found in the sender text)"},
        {"a section's ALL list", "TO=^a@x$\n[^s$]\nALL=^b@x$\n", "s", true,
         "cc of only line feeds (no entry): allowed by section \"^s$\" (line 2), whose ALL list has a rule (only an"
         " ALL rule lets a field without entries pass, and the default rules have none)"},
        {"no ALL list anywhere", "TO=^a@x$\n[^s$]\nTO=^b@x$\n", "s", false,
         "cc of only line feeds (no entry): not allowed: only an ALL rule lets a field without entries pass, and the"
         " default rules have none, nor has a section the sender selects"},
    };
    for (const Case& c : cases) {
        RuleStore config;
        parse(config, c.config);
        CheckRecord record;
        // To holds "a@x" and Cc holds a single line feed, so lines[0] is the To entry and lines[1]
        // is the Cc field without entries.
        const CheckVerdict verdict = evaluate(config, c.from, "a@x", "\n", "", &record);
        EXPECT_EQ(verdict.allowed, c.allowed) << c.name;
        CaseVariants variants;
        const std::vector<std::string> lines =
            explainRecord(config, SendTexts{c.from, {"a@x", "\n", ""}}, verdict, record, OutputEncoding::Utf8, variants);
        ASSERT_GE(lines.size(), 2u) << c.name;
        // The expected text differs by where an ALL rule exists, whether the sender selects the
        // section, and whether that section fills an empty field list of the default rules.
        EXPECT_EQ(lines[1], c.want) << c.name;
    }
}

}  // namespace
