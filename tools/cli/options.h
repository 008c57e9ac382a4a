// The command line of quorvex-check: which configuration, which texts, and
// what to print.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"
#include "recipient_fields.h"

// A text typed on the command line, as the bytes main got.
struct TypedText {
    std::string value;
    int argument = -1;  // its place in main's argv, -1 when it cannot be told
};

// One of the four texts of a send: given on the command line, read from a
// file, or not given (empty). A recipient field typed more than once holds
// each text as one more line, in command-line order.
struct TextSource {
    enum class Kind { Absent, Inline, File };
    Kind kind = Kind::Absent;
    std::vector<TypedText> typed;  // for Inline
    std::string path;              // for File
};

// How --lint prints its findings: one line of words each, one JSON document
// holding them all, or one JSON object a line (JSON Lines).
enum class LintFormat { Text, Json, JsonLines };

struct CheckOptions {
    bool help = false;
    bool version = false;
    bool lint = false;
    bool explain = false;
    bool exactBytes = false;  // command-line texts are taken as bytes, not converted
    std::string configPath;
    std::string testPath;     // --test: the policy test file
    std::string comparePath;  // --compare: the configuration before the edit
    std::string writeSjisPath;  // --write-sjis: where the Shift_JIS copy of a UTF-8 or UTF-16 configuration goes
    bool overwrite = false;     // --write-sjis may replace a file other than the configuration
    TextSource from;
    TextSource fields[RECIPIENT_FIELD_COUNT];  // in RECIPIENT_FIELDS order
    OutputEncoding encoding = OutputEncoding::Utf8;
    LintFormat lintFormat = LintFormat::Text;
};

// Fills `options` from the arguments after the program name. On a usage
// error returns false and sets `error` to a one-line message.
bool parseOptions(int argc, const char* const* argv, CheckOptions& options, std::string& error);

// The text of --help, with command lines in the forms of the platform's
// shell.
std::string usageText();

// The line of --version: the tool's version and the date of the Public
// Suffix List built into it.
std::string versionText();
