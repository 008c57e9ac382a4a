// Argument parsing of quorvex-check. Values are kept as the bytes of the
// command line; only the option names are interpreted here, and the texts
// of a send are converted later, by their place on the command line.
#include "options.h"

#include <cstring>

namespace {

// Each entry ties an option's inline name and file name to the CheckOptions member they fill,
// through a pointer to member. One loop then serves all four texts, and a duplicate check covers
// both forms of the same text.
struct TextOption {
    const char* inlineName;
    const char* fileName;
    TextSource CheckOptions::*source;
};

// The table's order decides which text firstTextGiven names in an error: --from before --to before
// --cc before --bcc.
const TextOption TEXT_OPTIONS[] = {
    {"--from", "--from-file", &CheckOptions::from},
    {"--to", "--to-file", &CheckOptions::to},
    {"--cc", "--cc-file", &CheckOptions::cc},
    {"--bcc", "--bcc-file", &CheckOptions::bcc},
};

// The name of the first text of a send that was given (as its inline form),
// or null.
const char* firstTextGiven(const CheckOptions& options)
{
    // The inline name is returned even when only the file form was given. For example, --to-file
    // alone yields "--to".
    for (const TextOption& option : TEXT_OPTIONS) {
        if ((options.*option.source).kind != TextSource::Kind::Absent) return option.inlineName;
    }
    return nullptr;
}

}  // namespace

bool parseOptions(int argc, const char* const* argv, CheckOptions& options, std::string& error)
{
    // The options are reset first, so nothing from an earlier call or from the caller survives
    // into the result.
    options = CheckOptions();
    // --config may take an empty value, so an empty configPath cannot tell whether it was given.
    // configGiven records that, and encodingGiven does the same because the encoding field always
    // holds some value.
    bool configGiven = false;
    bool encodingGiven = false;
    // Parsing starts at index 0, so argv must hold only the arguments. A program name left at
    // argv[0] would be rejected as an unknown argument.
    for (int i = 0; i < argc; ++i) {
        const std::string name = argv[i];
        // --help may repeat and does not stop the loop. An unknown or duplicated argument after it
        // still fails, but once the loop ends, help skips every requirement check.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--lint" || name == "--explain" || name == "--exact") {
            // The reference picks which of the three flags this name sets, so one duplicate check
            // serves all of them.
            bool& flag = name == "--lint" ? options.lint : name == "--explain" ? options.explain : options.exactBytes;
            if (flag) {
                error = name + " given twice";
                return false;
            }
            flag = true;
            continue;
        }

        // Every other option takes a value: the next argument, whatever it is.
        const auto takeValue = [&](std::string& value) {
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };

        if (name == "--config" || name == "--test" || name == "--compare") {
            std::string& path = name == "--config" ? options.configPath
                                : name == "--test" ? options.testPath
                                                   : options.comparePath;
            // For --test and --compare a non-empty path proves an earlier use, since an empty
            // value is refused just below. For --config only configGiven can show it.
            if (!path.empty() || (name == "--config" && configGiven)) {
                error = name + " given twice";
                return false;
            }
            if (!takeValue(path)) return false;
            // An empty value is refused for --test and --compare but kept for --config.
            if (path.empty() && name != "--config") {
                error = name + " needs a file name";
                return false;
            }
            configGiven = configGiven || name == "--config";
            continue;
        }
        if (name == "--encoding") {
            std::string value;
            if (encodingGiven) {
                error = "--encoding given twice";
                return false;
            }
            if (!takeValue(value)) return false;
            // The spellings are matched exactly, so "Utf-8" or "cp-932" is rejected with the value
            // quoted.
            if (value == "utf-8" || value == "utf8" || value == "UTF-8") {
                options.encoding = OutputEncoding::Utf8;
            } else if (value == "cp932" || value == "CP932") {
                options.encoding = OutputEncoding::Cp932;
            } else {
                error = "--encoding must be utf-8 or cp932, not \"" + value + "\"";
                return false;
            }
            encodingGiven = true;
            continue;
        }

        bool known = false;
        // Matching either name of an entry and checking its kind catches mixed forms too. For
        // example, --to followed by --to-file reports "--to or --to-file given twice".
        for (const TextOption& option : TEXT_OPTIONS) {
            const bool isInline = name == option.inlineName;
            if (!isInline && name != option.fileName) continue;
            known = true;
            TextSource& source = options.*option.source;
            if (source.kind != TextSource::Kind::Absent) {
                error = std::string(option.inlineName) + " or " + option.fileName + " given twice";
                return false;
            }
            if (!takeValue(source.value)) return false;
            // argument keeps the index of the value itself, since takeValue has already advanced
            // i. Each text is later converted by its place on the command line.
            source.argument = i;
            source.kind = isInline ? TextSource::Kind::Inline : TextSource::Kind::File;
            break;
        }
        if (known) continue;

        error = "unknown argument \"" + name + "\" (see --help)";
        return false;
    }
    // With --help, parsing succeeds even without --config and with any conflicting options.
    if (options.help) return true;
    if (!configGiven) {
        error = "--config PATH is required (see --help)";
        return false;
    }
    // The conflict checks run in order: --lint first, then --test, then --compare. A --lint with a
    // text and --test reports the --lint conflict.
    const char* const textGiven = firstTextGiven(options);
    if (options.lint) {
        if (textGiven) {
            error = std::string("--lint checks only the configuration; drop ") + textGiven + " and the other texts";
            return false;
        }
        if (options.explain) {
            error = "--lint and --explain cannot be used together";
            return false;
        }
        if (!options.testPath.empty() || !options.comparePath.empty()) {
            error = "--lint checks only the configuration; drop --test and --compare";
            return false;
        }
    }
    // --test takes its sends from its own file, so any text option is refused. --explain is
    // refused too, because the test run already explains each failing case.
    if (!options.testPath.empty()) {
        if (textGiven) {
            error = std::string("--test takes its sends from the file; drop ") + textGiven + " and the other texts";
            return false;
        }
        if (options.explain) {
            error = "--test explains every failing case itself; drop --explain";
            return false;
        }
    }
    // --compare is also checked when --test is absent, so --compare with --explain fails in every
    // mode.
    if (!options.comparePath.empty() && options.explain) {
        error = "--compare and --explain cannot be used together";
        return false;
    }
    return true;
}

// The text is a string literal, so the returned pointer stays valid for the whole program and must
// not be freed.
const char* usageText()
{
    return
        "Usage:\n"
        "  quorvex-check --config PATH [--from TEXT|--from-file PATH] [--to TEXT|--to-file PATH]\n"
        "                [--cc TEXT|--cc-file PATH] [--bcc TEXT|--bcc-file PATH]\n"
        "                [--exact] [--encoding utf-8|cp932] [--explain] [--compare OLD.conf]\n"
        "  quorvex-check --config PATH --test FILE [--compare OLD.conf] [--encoding utf-8|cp932]\n"
        "  quorvex-check --config PATH --lint [--encoding utf-8|cp932]\n"
        "\n"
        "Runs the Quorvex send check against a configuration file, without a mail\n"
        "client: would the plug-in let this message go out?\n"
        "\n"
        "  --config PATH   the Quorvex.conf to judge with (required)\n"
        "  --from TEXT     the sender text, as the plug-in cuts it from the \"From: \"\n"
        "                  line: it starts 7 bytes after the \"F\", so one byte after the\n"
        "                  marker's blank is skipped, e.g. \"Ann <ann@office.example>\"\n"
        "  --to, --cc, --bcc TEXT\n"
        "                  a recipient field: entries one per line; give several\n"
        "                  entries with $'a@x\\nb@y' in bash, or use the -file form\n"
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
        "                  pattern and its line), or that nothing allowed it\n"
        "  --lint          do not check a send; report every configuration line that\n"
        "                  the plug-in skips or that has no effect, as PATH:LINE: message,\n"
        "                  and risky patterns and section names, with a text each lets\n"
        "                  through (an alternative without ^ or $, an address of a domain\n"
        "                  the pattern does not name, a sender text longer than any\n"
        "                  sender line, an unescaped '.', a Shift_JIS character whose\n"
        "                  second byte the engine reads as a special)\n"
        "  --test FILE     run every case of a policy test file, one send per line:\n"
        "                    allowed | SENDER | TO | CC | BCC\n"
        "                    refused | SENDER | TO | CC | BCC | ENTRIES THE NOTICE NAMES\n"
        "                  (several entries joined by ';'; escapes \\| \\; \\\\ \\n \\r \\t \\xHH;\n"
        "                  '#' starts a comment line; UTF-8 or Shift_JIS). Prints each\n"
        "                  failing case with its line and the --explain lines, then\n"
        "                  a summary\n"
        "  --compare OLD.conf\n"
        "                  judge the send (or every case of --test) under OLD.conf and\n"
        "                  under the --config file, and show which verdicts changed\n"
        "  --help          this text\n"
        "\n"
        "Output: the first line is \"allowed\" or \"refused\"; after \"refused\" comes the\n"
        "text of the notice the user would see, then a line feed.\n"
        "Exit status: 0 allowed, 2 refused, 1 bad arguments or an unreadable file,\n"
        "3 --lint reported something (0 when it found nothing); --test: 0 all passed,\n"
        "2 a case failed; --compare: 0 nothing changed, 2 a verdict changed.\n"
        "\n"
        "Vetting a configuration in a minute:\n"
        "  quorvex-check --config Quorvex.conf --lint\n"
        "  quorvex-check --config Quorvex.conf --from \"Ann <ann@office.example>\" \\\n"
        "      --to bob@partner.example --cc boss@office.example --explain\n"
        "First fix what --lint reports, then try a sender and a few recipients that\n"
        "must pass and a few that must be refused (echo $? shows 0 or 2), and keep\n"
        "them in a test file for --test after every edit;\n"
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
        "whose pattern is found in the sender allows every entry they left.\n";
}
