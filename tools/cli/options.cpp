// Argument parsing of quorvex-check with CLI11. The library splits the
// command line into options and their values; how often each was given and
// which combinations make sense are checked here, so that every mistake gets
// one line naming the option. Values are kept as the bytes of the command
// line; the texts of a send are converted later, by their place on it.
#include "options.h"

#include "public_suffix.h"
#include "lint_kinds.h"
#include "shell_forms.h"
#include "word_list.h"

#include <CLI/CLI.hpp>

#include <vector>

namespace {

// One text of a send, which either of two options may give: the typed text, or the path of a file
// holding it. parseOptions reads both option names into a pair of value lists and fills `source`
// from whichever was given.
struct TextOption {
    const char* inlineName;
    // Takes a path; the file is not read here, and `source` keeps only the path.
    const char* fileName;
    // Points into the CheckOptions being filled, so the list is usable only while that object
    // lives.
    TextSource* source;
    bool repeatable;  // a recipient field takes one more entry per repetition
};

// The sender plus each recipient field. It must equal the length of the list textOptions returns,
// since parseOptions indexes that list and its value arrays up to this count.
constexpr std::size_t TEXT_COUNT = 1 + RECIPIENT_FIELD_COUNT;

// The sender's options, then the recipient fields'.
std::vector<TextOption> textOptions(CheckOptions& options)
{
    // The sender comes first, then the recipient fields in the order of RECIPIENT_FIELDS, and
    // index f of that table fills options.fields[f].
    std::vector<TextOption> list = {{"--from", "--from-file", &options.from, false}};
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        list.push_back({RECIPIENT_FIELDS[f].inlineOption, RECIPIENT_FIELDS[f].fileOption, &options.fields[f], true});
    }
    return list;
}

// Flags take no value; parseOptions refuses each one given twice and sets a bool from it. --help
// and --version are added apart, so they may be repeated.
const char* const FLAGS[] = {"--lint", "--explain", "--exact", "--overwrite"};

// Every value of an option, however often it was given.
using Values = std::vector<std::string>;

// The place in main's argv of `value` given to `name`: the argument after
// the name, or the one argument "name=value"; -1 when it cannot be told.
int argumentIndex(const std::vector<std::string>& args, const std::string& name, const std::string& value)
{
    // Scans from the start, so the first match wins: when one value is typed twice for the same
    // option, both entries get the place of the first. Places count from one past the start of
    // args: {"--to", "x"} gives 2 for "x", and {"--to=x"} gives 1.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name && i + 1 < args.size() && args[i + 1] == value) return static_cast<int>(i) + 2;
        if (args[i] == name + "=" + value) return static_cast<int>(i) + 1;
    }
    return -1;
}

// Where the options end: at the first "--" that is not the value of the
// option before it ("--to --" types the text "--"); args.size() when there
// is none. The library would read options after a "--" as options, and would
// count "--lint=false" as --lint given, so both are settled here, where it is
// known which words are values. False, with the message, for a flag written
// with a value.
bool findOptionsEnd(const CLI::App& app, const std::vector<std::string>& args, std::size_t& end, std::string& error)
{
    // Words not starting with "--", and names the app does not know (get_option_no_throw gives
    // null for them), are passed over; an unknown option is reported later from the library's
    // leftovers.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--") {
            end = i;
            return true;
        }
        if (word.compare(0, 2, "--") != 0) continue;
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const CLI::Option* option = app.get_option_no_throw(name);
        if (!option) continue;
        // An expected minimum of zero marks a flag added by add_flag; the options added by takeAll
        // expect exactly one value.
        if (option->get_expected_min() == 0) {
            if (equals != std::string::npos) {
                error = name + " takes no value (\"" + word + "\"): give " + name + " to turn it on, leave it out" +
                        " to turn it off";
                return false;
            }
        } else if (equals == std::string::npos) {
            // Skipping the value keeps a typed "--" from being read as the end of options: "--to
            // -- --lint" sets end to args.size(). A value given as "--to=x" is in the same word,
            // so nothing is skipped.
            ++i;  // the option's value, whatever it looks like
        }
    }
    end = args.size();
    return true;
}

// The one value of an option that may be given once; true when absent.
bool single(const Values& values, const std::string& name, std::string& value, std::string& error)
{
    // Three or more occurrences also read as twice. When the option is absent, `value` keeps what
    // it held, which is the default of the freshly reset options.
    if (values.size() > 1) {
        error = name + " given twice";
        return false;
    }
    if (!values.empty()) value = values.front();
    return true;
}

// For a mode that takes no send texts (and no --explain, unless
// `dropExplain` is null): false, with the message, when one was given. `dropTexts` is followed by the name
// of the first text given.
bool takesNoSend(CheckOptions& options, const char* dropTexts, const char* dropExplain, std::string& error)
{
    // The list is rebuilt from `options` on each call, so it sees the kinds parseOptions has set.
    // The message names the inline form even when the file form was given, e.g. "--lint checks
    // only the configuration; drop --to and the other texts".
    for (const TextOption& option : textOptions(options)) {
        if (option.source->kind != TextSource::Kind::Absent) {
            error = std::string(dropTexts) + option.inlineName + " and the other texts";
            return false;
        }
    }
    if (options.explain && dropExplain) {
        error = dropExplain;
        return false;
    }
    return true;
}

// The forms --format names, in the order --help and its message give them.
const struct {
    const char* name;
    LintFormat format;
} LINT_FORMATS[] = {{"text", LintFormat::Text}, {"json", LintFormat::Json}, {"jsonl", LintFormat::JsonLines}};

// Names match exactly, so "JSON" is refused. The names are gathered while searching, so on a miss
// every name of LINT_FORMATS is in the list that choiceList words.
bool lintFormatNamed(const std::string& name, LintFormat& format, std::string& error)
{
    std::vector<std::string> names;
    for (const auto& known : LINT_FORMATS) {
        if (name == known.name) {
            format = known.format;
            return true;
        }
        names.push_back(known.name);
    }
    error = "--format must be " + choiceList(names) + ", not \"" + name + "\"";
    return false;
}

// One line per kind of the lint's table: name, whether an acceptance may
// silence it, meaning.
std::string lintKindList()
{
    std::string list;
    for (std::size_t i = 0; i < LINT_KIND_COUNT; ++i) {
        const LintKindRow& row = LINT_KINDS[i];
        // resize pads the two blanks and the name to 18 columns so the second column lines up; a
        // name of over 16 characters is cut to fit.
        std::string line = std::string("  ") + row.name;
        line.resize(18, ' ');
        list += line + (row.acceptable ? "yes  " : "no   ") + row.meaning + "\n";
    }
    return list;
}

}  // namespace

// Works in passes. The library splits the words into per-option value lists; then counts,
// repetitions and empty values are checked; then the values become CheckOptions fields; then modes
// are checked against each other. The first mistake ends the parse with false and one message in
// `error`, and `options` may then be partly filled.
bool parseOptions(int argc, const char* const* argv, CheckOptions& options, std::string& error)
{
    // The reset matters: typed entries are appended and takesNoSend reads the kinds, so values
    // from an earlier call would otherwise carry into this one.
    options = CheckOptions();
    const std::vector<std::string> args(argv, argv + argc);

    CLI::App app;
    app.set_help_flag();  // --help prints usageText(), not the library's own text
    app.allow_extras();   // an unknown argument gets this tool's message
    // Each collects every value of its option, one per occurrence; whether the option may repeat
    // is decided later by single and by the text loop.
    Values config, test, compare, encoding, writeSjis, format;
    const std::vector<TextOption> sources = textOptions(options);
    // Row i belongs to sources[i]: column 0 gets the inline option's values, column 1 the file
    // option's.
    Values texts[TEXT_COUNT][2];
    // TakeAll keeps every occurrence instead of the last, so repetitions can be counted here.
    // expected(1) with no extra args means "--to a b" gives the option only "a" and leaves "b" as
    // an unknown argument.
    const auto takeAll = [&app](const std::string& name, Values& values) {
        // One value per occurrence: a second word is no value of the option.
        app.add_option(name, values)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->expected(1)
            ->allow_extra_args(false);
    };
    takeAll("--config", config);
    takeAll("--test", test);
    takeAll("--compare", compare);
    takeAll("--encoding", encoding);
    takeAll("--write-sjis", writeSjis);
    takeAll("--format", format);
    for (std::size_t i = 0; i < TEXT_COUNT; ++i) {
        takeAll(sources[i].inlineName, texts[i][0]);
        takeAll(sources[i].fileName, texts[i][1]);
    }
    // Both spellings count for one flag, read back as app.count("--help").
    app.add_flag("-h,--help");
    app.add_flag("--version");
    for (const char* flag : FLAGS) app.add_flag(flag);
    std::size_t optionsEnd = 0;
    // Run before the library parses, so a flag written with a value and any word after "--" get
    // this tool's messages instead of the library's.
    if (!findOptionsEnd(app, args, optionsEnd, error)) return false;
    // A "--" may end the line, but any word after it is refused. For {"--lint", "--"}, optionsEnd
    // is 1 and nothing follows, so the parse goes on.
    if (optionsEnd + 1 < args.size()) {
        error = "unknown argument \"" + args[optionsEnd + 1] +
                "\" after \"--\": quorvex-check takes only options (see --help)";
        return false;
    }
    // lastFirst leaves out the words from optionsEnd on, by starting size - optionsEnd from the
    // back. For {"--config", "a.conf", "--"}, optionsEnd is 2 and the library gets {"a.conf",
    // "--config"}.
    try {
        // The order the library takes is last first.
        std::vector<std::string> lastFirst(args.rbegin() + static_cast<std::ptrdiff_t>(args.size() - optionsEnd),
                                           args.rend());
        app.parse(lastFirst);
    } catch (const CLI::ArgumentMismatch& mismatch) {
        // With every count taken, the only mismatch left is an option at the
        // end of the line without its value ("--to: 1 required TEXT missing").
        const std::string what = mismatch.what();
        // The option name is the message up to its first colon: "--to: 1 required TEXT missing"
        // becomes "--to needs a value".
        error = what.substr(0, what.find(':')) + " needs a value";
        return false;
    } catch (const CLI::ParseError& failure) {
        error = failure.what();
        return false;
    }
    // allow_extras leaves here every word the app did not take; only the first is named.
    if (!app.remaining().empty()) {
        error = "unknown argument \"" + app.remaining().front() + "\" (see --help)";
        return false;
    }
    // --help and --version are not in FLAGS, so giving them more than once is accepted.
    options.help = app.count("--help") > 0;
    options.version = app.count("--version") > 0;

    for (const char* flag : FLAGS) {
        if (app.count(flag) > 1) {
            error = std::string(flag) + " given twice";
            return false;
        }
    }
    // After the check above, a count is 0 or 1, so == 1 means given.
    options.lint = app.count("--lint") == 1;
    options.explain = app.count("--explain") == 1;
    options.exactBytes = app.count("--exact") == 1;
    options.overwrite = app.count("--overwrite") == 1;

    std::string encodingName, formatName;
    // The || chain stops at the first option given twice, so only that option is named; absent
    // options leave their CheckOptions defaults.
    if (!single(config, "--config", options.configPath, error) || !single(test, "--test", options.testPath, error) ||
        !single(compare, "--compare", options.comparePath, error) ||
        !single(encoding, "--encoding", encodingName, error) ||
        !single(writeSjis, "--write-sjis", options.writeSjisPath, error) ||
        !single(format, "--format", formatName, error)) {
        return false;
    }
    // Presence is read from the value list rather than from configPath.
    const bool configGiven = !config.empty();
    // An empty --test or --compare value is refused here because the checks below treat an empty
    // testPath or comparePath as the option being absent.
    for (const auto& path : {std::make_pair("--test", &test), std::make_pair("--compare", &compare)}) {
        if (!path.second->empty() && path.second->front().empty()) {
            error = std::string(path.first) + " needs a file name";
            return false;
        }
    }
    // Only these spellings are taken. With --encoding absent, encodingName is empty and the
    // encoding keeps its default; "--encoding=" gives an empty name and is refused by the branch
    // below.
    if (encodingName == "cp932" || encodingName == "CP932") {
        options.encoding = OutputEncoding::Cp932;
    } else if (!encoding.empty() && encodingName != "utf-8" && encodingName != "utf8" && encodingName != "UTF-8") {
        error = "--encoding must be utf-8 or cp932, not \"" + encodingName + "\"";
        return false;
    }

    if (!format.empty() && !lintFormatNamed(formatName, options.lintFormat, error)) return false;

    // Each text is settled on its own, sender first, so the first faulty one is the one reported.
    for (std::size_t i = 0; i < TEXT_COUNT; ++i) {
        const TextOption& option = sources[i];
        const Values& inlineValues = texts[i][0];
        const Values& fileValues = texts[i][1];
        if (!inlineValues.empty() && !fileValues.empty()) {
            error = std::string(option.inlineName) + " and " + option.fileName +
                    " cannot be used together; give the text one way";
            return false;
        }
        // The file form may be given once for every text, and the inline form repeatedly only for
        // a recipient field: "--to a --to b" gives two entries, while "--from a --from b" is
        // refused. Both lists being filled was refused above, so the message names the file option
        // exactly when the file form was given.
        if (fileValues.size() > 1 || (!option.repeatable && inlineValues.size() > 1)) {
            error = std::string(fileValues.empty() ? option.inlineName : option.fileName) + " given twice";
            return false;
        }
        TextSource& source = *option.source;
        if (!inlineValues.empty()) {
            source.kind = TextSource::Kind::Inline;
            // Each typed entry keeps its place in main's argv, found again by argumentIndex, next
            // to its bytes.
            for (const std::string& value : inlineValues) {
                source.typed.push_back({value, argumentIndex(args, option.inlineName, value)});
            }
        } else if (!fileValues.empty()) {
            source.kind = TextSource::Kind::File;
            source.path = fileValues.front();
        }
    }
    // --help and --version skip the mode checks below, so they need no --config; the mistakes
    // found above still fail.
    if (options.help || options.version) return true;
    if (!configGiven) {
        error = "--config PATH is required (see --help)";
        return false;
    }
    if (options.lint) {
        if (!takesNoSend(options, "--lint checks only the configuration; drop ",
                         "--lint and --explain cannot be used together", error)) {
            return false;
        }
        if (!options.testPath.empty() || !options.comparePath.empty()) {
            error = "--lint checks only the configuration; drop --test and --compare";
            return false;
        }
    }
    // A --format without --lint is refused even when it names text, the default.
    if (!format.empty() && !options.lint) {
        error = "--format is for the findings of --lint; give it with --lint";
        return false;
    }
    // lintFormat is still Text whenever --format was absent or said text, so only json and jsonl
    // clash with cp932.
    if (options.lintFormat != LintFormat::Text && options.encoding == OutputEncoding::Cp932) {
        error = "--format " + formatName + " is always UTF-8; drop --encoding cp932";
        return false;
    }
    // --write-sjis runs alone: no --lint, --test, --compare or --explain, and no send text.
    if (!writeSjis.empty()) {
        const bool alone = !options.lint && options.testPath.empty() && options.comparePath.empty() && !options.explain;
        // An empty path here comes from "--write-sjis=" or an empty argument; the option was
        // given, since writeSjis is not empty.
        if (options.writeSjisPath.empty()) {
            error = "--write-sjis needs a file name";
            return false;
        }
        // When !alone holds, takesNoSend is not called and writes nothing, so an empty error tells
        // the two cases apart. The empty dropExplain is never reached, since alone already
        // excludes --explain.
        if (!alone || !takesNoSend(options, "--write-sjis only converts the configuration; drop ", "", error)) {
            if (error.empty()) error = "--write-sjis only converts the configuration; give it with --config alone";
            return false;
        }
    }
    // Checked on the value list, so --overwrite is accepted whenever --write-sjis was given at
    // all.
    if (options.overwrite && writeSjis.empty()) {
        error = "--overwrite goes with --write-sjis only (it lets the copy replace a file)";
        return false;
    }
    // dropExplain is null when --compare goes with --test, so --test --compare --explain is
    // accepted, while --explain with --test alone is refused.
    if (!options.testPath.empty() &&
        !takesNoSend(options, "--test takes its sends from the file; drop ",
                     options.comparePath.empty() ? "--test explains every failing case itself; drop --explain"
                                                 : nullptr,
                     error)) {
        return false;
    }
    return true;
}

// The leading std::string() makes the first + a string operation, so the members of forms and the
// result of lintKindList can be appended; the adjacent literals between them join at compile time.
std::string usageText()
{
    // Supplies the parts that depend on the shell: the lines on several entries, the examples, and
    // how to show the exit status.
    const ShellForms& forms = shellForms();
    return std::string() +
        "Usage:\n"
        "  quorvex-check --config PATH [--from TEXT|--from-file PATH] [--to TEXT|--to-file PATH]\n"
        "                [--cc TEXT|--cc-file PATH] [--bcc TEXT|--bcc-file PATH]\n"
        "                [--exact] [--encoding utf-8|cp932] [--explain] [--compare OLD.conf]\n"
        "  quorvex-check --config PATH --test FILE [--compare OLD.conf [--explain]] [--encoding utf-8|cp932]\n"
        "  quorvex-check --config PATH --compare OLD.conf [--encoding utf-8|cp932]\n"
        "  quorvex-check --config PATH --lint [--format text|json|jsonl]\n"
        "                [--encoding utf-8|cp932]\n"
        "  quorvex-check --config PATH --write-sjis NEW.conf [--overwrite]\n"
        "\n"
        "Runs the Quorvex send check against a configuration file, without a mail\n"
        "client: would the plug-in let this message go out?\n"
        "\n"
        "  --config PATH   the Quorvex.conf to judge with (required)\n"
        "  --from TEXT     the sender text, as the plug-in cuts it from the \"From: \"\n"
        "                  line: it starts 7 bytes after the \"F\", so one byte after the\n"
        "                  marker's blank is skipped, e.g. \"Ann <ann@office.example>\"\n"
        "  --to, --cc, --bcc TEXT\n"
        "                  a recipient field: entries one per line; for several\n"
        "                  entries repeat the option, one entry each\n" +
        forms.severalEntries +
        "                  These texts are taken as you type them (in the encoding of\n"
        "                  your terminal) and turned into the Shift_JIS bytes the\n"
        "                  plug-in sees; a text with no Shift_JIS form is an error.\n"
        "  --exact         take the --from, --to, --cc and --bcc texts as exact bytes\n"
        "  --from-file, --to-file, --cc-file, --bcc-file PATH\n"
        "                  the same texts read from a file as exact bytes (nothing is\n"
        "                  trimmed or translated; use this for Shift_JIS text)\n"
        "  --encoding      how to print the notice: utf-8 (default) or cp932 (the raw\n"
        "                  bytes the message box shows). A Windows console shows the\n"
        "                  utf-8 output right whatever its code page; redirected, it\n"
        "                  is UTF-8 bytes\n"
        "  --explain       after the verdict, one line per entry telling which rule\n"
        "                  allowed it (default rules or a section, the list, the\n"
        "                  pattern and its line), or that nothing allowed it; then\n"
        "                  the sender text as used and the sections it selected, and\n"
        "                  each search the pattern library gave up on (it counts as\n"
        "                  not found)\n"
        "  --lint          do not check a send; report every configuration line that\n"
        "                  the plug-in skips or that has no effect, as\n"
        "                  PATH:LINE: message [KIND] (a comment \"# quorvex-check: accept\n"
        "                  KIND\" on the line above accepts a finding that is meant),\n"
        "                  and risky patterns and section names, with a text each lets\n"
        "                  through (an address of a domain the pattern does not name, a\n"
        "                  sender holding a mailbox the section does not name, an\n"
        "                  unescaped '.', a Shift_JIS character whose second byte the\n"
        "                  engine reads as a special), and patterns it cannot analyse\n"
        "  --format text|json|jsonl\n"
        "                  how --lint prints: text (the default), the lines above;\n"
        "                  json, one JSON document, an array of one object per\n"
        "                  finding ([] when there is none); or jsonl, the same\n"
        "                  objects one a line (JSON Lines, nothing when there is\n"
        "                  none). Always in UTF-8, each object with \"file\", \"line\",\n"
        "                  \"kind\", \"message\" and \"example\" (the text the pattern\n"
        "                  engine confirmed getting through, or null); Shift_JIS\n"
        "                  text is converted, a byte that forms no character is\n"
        "                  written \\xHH\n"
        "  --write-sjis NEW.conf\n"
        "                  write a Shift_JIS copy of a --config file saved as UTF-8\n"
        "                  or UTF-16 (Notepad's \"Unicode\"), what the plug-in reads;\n"
        "                  nothing is written when a character has no Shift_JIS\n"
        "                  form; an existing NEW.conf is replaced only when it is\n"
        "                  the --config file itself (converted in place) or with\n"
        "                  --overwrite\n"
        "  --overwrite     let --write-sjis replace an existing NEW.conf\n"
        "  --test FILE     run every case of a policy test file, one send per line:\n"
        "                    allowed | SENDER | TO | CC | BCC\n"
        "                    refused | SENDER | TO | CC | BCC | ENTRIES THE NOTICE NAMES\n"
        "                  (several entries joined by ';'; escapes \\| \\; \\\\ \\n \\r \\t \\xHH;\n"
        "                  '#' starts a comment line; UTF-8, UTF-16 or Shift_JIS).\n"
        "                  Prints each failing case with its line and the --explain\n"
        "                  lines, then a summary; every line it cannot read is named\n"
        "                  and nothing is run\n"
        "                  Lines over sets state what holds for every send of a kind:\n"
        "                    never  | SENDER | TO | CC | BCC   (no such send is allowed)\n"
        "                    always | SENDER | TO | CC | BCC   (every such send is)\n"
        "                  with patterns in the columns (SENDER may be [HEADER], the\n"
        "                  senders of that section; write \\| for a pattern's '|');\n"
        "                  each is proven, refuted with a send, or undecided\n"
        "  --compare OLD.conf\n"
        "                  without a send: compare OLD.conf and the --config file over\n"
        "                  every send, and print each newly allowed and newly refused\n"
        "                  send with an example the check confirms under both, the\n"
        "                  patterns that keep the comparison from being proven, and\n"
        "                  the lint findings the edit brings. With a send (or --test):\n"
        "                  judge each under both and show what the user would see: a\n"
        "                  send whose verdict or notice (general text, or the entries\n"
        "                  it lists) differs is CHANGED; then one line on what changes\n"
        "                  beyond these sends; with --explain, the --explain lines\n"
        "                  under both. First it says when OLD.conf is the --config\n"
        "                  file, holds the same bytes or was written after it, and\n"
        "                  when either file is saved as UTF-8 or UTF-16\n"
        "  --help          this text\n"
        "  --version       the tool's version and the date of its Public Suffix List\n"
        "\n"
        "Output: the first line is \"allowed\" or \"refused\"; after \"refused\" comes the\n"
        "text of the notice the user would see, then a line feed.\n"
        "Exit status: 0 allowed, 2 refused, 1 bad arguments or an unreadable file,\n"
        "3 --lint reported something (0 when it found nothing); --test: 0 all passed,\n"
        "2 a case failed, 4 a line over sets undecided; --compare: 0 nothing changed\n"
        "(proven), 2 a verdict or notice changed, 4 not proven and no change found.\n"
        "\n"
        "Vetting a configuration in a minute:\n" +
        forms.examples +
        "First fix what --lint reports, then try a sender and a few recipients that\n"
        "must pass and a few that must be refused (" + forms.exitStatus + " shows 0 or 2), and\n"
        "keep them in a test file for --test after every edit;\n"
        "--explain names the rule that decided each entry. When To, Cc and Bcc are\n"
        "all empty the answer is \"allowed\" without a check, as in the plug-in.\n"
        "\n"
        "A configuration, for orientation:\n"
        "  # rules before the first [section] apply to every sender\n"
        "  ALL=^[a-z.]+@office\\.example$\n"
        "  # a section: a pattern on the sender, then rules for that sender only\n"
        "  [^Ann <ann@office\\.example>$]\n"
        "  TO=^[a-z.]+@partner\\.example$\n"
        "A send passes when the default rules allow every entry, or when one section\n"
        "whose pattern is found in the sender allows every entry they left.\n"
        "\n"
        "The kinds of --lint findings; \"# quorvex-check: accept KIND\" on the line\n"
        "above a finding silences it where the second column says yes:\n" +
        lintKindList();
}

// One line ending in a line feed: the version macro, then the date publicSuffixListDate gives.
std::string versionText()
{
    return std::string("quorvex-check ") + QUORVEX_VERSION + " (Public Suffix List of " + publicSuffixListDate() + ")\n";
}
