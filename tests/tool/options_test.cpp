// The command line of quorvex-check: repeated recipient options, flags
// written with a value, and where "--" ends the options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace {

using Words = std::vector<std::string>;

// Parsed gathers parseOptions' return value, the options it filled and the error it set, so a test
// can check any of them.
struct Parsed {
    // Starts false, so a result never set reads as refused.
    bool ok = false;
    CheckOptions options;
    std::string error;
};

// parse hands the words to parseOptions with no program name before them, so words[0] is the first
// element of argv here.
Parsed parse(const Words& words)
{
    std::vector<const char*> argv;
    // The pointers point into words, which stays unchanged and alive until parse returns.
    for (const std::string& word : words) argv.push_back(word.c_str());
    Parsed parsed;
    // parseOptions gets only the count and the pointers; no null pointer ends the list.
    parsed.ok = parseOptions(static_cast<int>(argv.size()), argv.data(), parsed.options, parsed.error);
    return parsed;
}

// The line was refused with a message that holds `error`.
void expectRefused(const Parsed& parsed, const char* name, const char* error)
{
    // The error is matched as a part of the message, so the tables quote only its telling phrase.
    EXPECT_FALSE(parsed.ok) << name;
    EXPECT_NE(parsed.error.find(error), std::string::npos)
        << name << ": got \"" << parsed.error << "\", want it to hold \"" << error << "\"";
}

// typedValues keeps each typed text of one field, in parsed order, and drops where each one came
// from.
Words typedValues(const TextSource& source)
{
    Words values;
    for (const TypedText& typed : source.typed) values.push_back(typed.value);
    return values;
}

TEST(Options, RepeatedRecipientOptionsAddEntriesInOrder)
{
    // fields[0], [1] and [2] collect --to, --cc and --bcc; "-d@x" is taken as the value of --bcc
    // although it starts with "-".
    const Parsed parsed = parse({"--config", "q.conf", "--to", "a@x", "--cc", "c@x", "--to=b@x", "--to", "a@x",
                                 "--bcc", "-d@x"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.fields[0].kind, TextSource::Kind::Inline);
    // Texts from the "--to x" and "--to=x" forms are kept in the order given, and the repeated
    // "a@x" stays twice rather than being merged.
    EXPECT_EQ(typedValues(parsed.options.fields[0]), (Words{"a@x", "b@x", "a@x"}));
    EXPECT_EQ(typedValues(parsed.options.fields[1]), (Words{"c@x"}));
    EXPECT_EQ(typedValues(parsed.options.fields[2]), (Words{"-d@x"}));
    // Each text keeps its own place in main's argv (the program name is 0),
    // which the .exe uses to read it again as wide characters.
    ASSERT_EQ(parsed.options.fields[0].typed.size(), 3u);
    // Places count from 1 over these words, as if the program name sat before them: "a@x" is
    // words[3] and gets 4, and "c@x" is words[5] and gets 6. "--to=b@x" is words[6] and gets 7,
    // since the value shares its option's word.
    EXPECT_EQ(parsed.options.fields[0].typed[0].argument, 4);
    EXPECT_EQ(parsed.options.fields[0].typed[1].argument, 7);
    EXPECT_EQ(parsed.options.fields[1].typed[0].argument, 6);
}

// A "--" ends the options, and any word after it is refused, even an option or a second "--";
// given as the value of --to, though, "--" is plain text.
TEST(Options, WhereTheOptionsEnd)
{
    const struct {
        const char* name;
        Words words;
        Words to;  // the --to texts when the line is taken
        const char* error;  // a part of the message when it is refused, else nullptr
    } cases[] = {
        {"a -- at the end ends nothing that follows", {"--config", "q.conf", "--to", "a@x", "--"}, {"a@x"}, nullptr},
        {"-- as the value of --to is that text", {"--config", "q.conf", "--to", "--"}, {"--"}, nullptr},
        {"an option after -- is not read as one", {"--config", "q.conf", "--", "--to", "X"}, {},
         "unknown argument \"--to\" after \"--\""},
        {"a word after -- is refused", {"--config", "q.conf", "--to", "a", "--", "b"}, {},
         "unknown argument \"b\" after \"--\""},
        {"a second -- after the first", {"--config", "q.conf", "--", "--"}, {}, "unknown argument \"--\" after"},
        {"a word without --", {"--config", "q.conf", "b"}, {}, "unknown argument \"b\""},
        {"a second word after --to is no second entry", {"--config", "q.conf", "--to", "a@x", "b@x"}, {},
         "unknown argument \"b@x\""},
    };
    // A refused case only needs its phrase in the error, while a case that is taken must give
    // exactly the listed --to texts.
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.words);
        if (c.error) {
            expectRefused(parsed, c.name, c.error);
        } else {
            EXPECT_TRUE(parsed.ok) << c.name << ": " << parsed.error;
            EXPECT_EQ(typedValues(parsed.options.fields[0]), c.to) << c.name;
        }
    }
}

// Each listed flag refuses a value written with "=", whether true or false, so a word such as
// "--lint=false" never sets or clears lint.
TEST(Options, AFlagWithAValueIsRefusedNeverTakenAsGiven)
{
    for (const char* word : {"--lint=false", "--lint=0", "--lint=true", "--explain=no", "--exact=false", "--help=0",
                             "--version=0", "--overwrite=false"}) {
        const Parsed parsed = parse({"--config", "q.conf", word});
        EXPECT_FALSE(parsed.ok) << word;
        // The option's name is the word up to '=': "--lint=false" gives "--lint", so the error
        // must hold "--lint takes no value".
        const std::string name = std::string(word).substr(0, std::string(word).find('='));
        EXPECT_NE(parsed.error.find(name + " takes no value"), std::string::npos)
            << word << ": got \"" << parsed.error << "\"";
    }
    // As the value of an option the same word is only text.
    const Parsed parsed = parse({"--config", "q.conf", "--to", "--lint=false"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    // lint stays false because "--lint=false" was used up as the value of --to and not read as a
    // flag.
    EXPECT_FALSE(parsed.options.lint);
    EXPECT_EQ(typedValues(parsed.options.fields[0]), (Words{"--lint=false"}));
}

// An option allowed once is refused the second time, and a field takes either typed texts or a
// file, not both.
TEST(Options, OnceOnlyOptionsAndMixedFormsAreRefused)
{
    const struct {
        const char* name;
        Words words;
        const char* error;
    } cases[] = {
        {"two senders", {"--config", "q.conf", "--from", "a", "--from", "b"}, "--from given twice"},
        {"a field file twice", {"--config", "q.conf", "--cc-file", "a", "--cc-file", "b"}, "--cc-file given twice"},
        {"typed and file forms of one field", {"--config", "q.conf", "--bcc", "a", "--bcc-file", "b"},
         "--bcc and --bcc-file cannot be used together"},
        {"a flag twice", {"--config", "q.conf", "--explain", "--explain", "--to", "a"}, "--explain given twice"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.words);
        expectRefused(parsed, c.name, c.error);
    }
}

// The findings format is text unless asked; json and jsonl are accepted only with --lint, in lower
// case and in UTF-8, so "--encoding cp932" with either is refused while "--encoding utf-8" is
// accepted.
TEST(Options, TheLintsFormat)
{
    const struct {
        const char* name;
        Words words;
        // Compared only when the line is taken.
        LintFormat want;
        const char* error;  // a part of the message when it is refused, else nullptr
    } cases[] = {
        {"text unless asked", {"--config", "q.conf", "--lint"}, LintFormat::Text, nullptr},
        {"text by name", {"--config", "q.conf", "--lint", "--format", "text"}, LintFormat::Text, nullptr},
        {"json", {"--config", "q.conf", "--format=json", "--lint"}, LintFormat::Json, nullptr},
        {"json with the UTF-8 it always is", {"--config", "q.conf", "--lint", "--format", "json", "--encoding", "utf-8"},
         LintFormat::Json, nullptr},
        {"json lines", {"--config", "q.conf", "--lint", "--format", "jsonl"}, LintFormat::JsonLines, nullptr},
        {"another format", {"--config", "q.conf", "--lint", "--format", "xml"}, LintFormat::Text,
         "--format must be text, json or jsonl, not \"xml\""},
        {"the name in capitals", {"--config", "q.conf", "--lint", "--format", "JSON"}, LintFormat::Text,
         "--format must be text, json or jsonl"},
        {"without --lint", {"--config", "q.conf", "--format", "json", "--to", "a"}, LintFormat::Text,
         "--format is for the findings of --lint"},
        {"json in code page 932", {"--config", "q.conf", "--lint", "--format", "json", "--encoding", "cp932"},
         LintFormat::Text, "--format json is always UTF-8; drop --encoding cp932"},
        {"json lines in code page 932", {"--config", "q.conf", "--lint", "--format", "jsonl", "--encoding", "cp932"},
         LintFormat::Text, "--format jsonl is always UTF-8; drop --encoding cp932"},
        {"twice", {"--config", "q.conf", "--lint", "--format", "json", "--format", "json"}, LintFormat::Text,
         "--format given twice"},
        {"without its value", {"--config", "q.conf", "--lint", "--format"}, LintFormat::Text, "--format needs a value"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.words);
        if (c.error) {
            expectRefused(parsed, c.name, c.error);
        } else {
            // This ASSERT sits in the test body, so one wrongly refused line ends the whole test.
            ASSERT_TRUE(parsed.ok) << c.name << ": " << parsed.error;
            EXPECT_EQ(parsed.options.lintFormat, c.want) << c.name;
        }
    }
}

}  // namespace
