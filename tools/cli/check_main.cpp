// quorvex-check: a dry run of the plug-in's send check against a configuration
// file, a lint of that file, the policy tests kept next to it, and the
// comparison of an edit, for the people who write it.
// Exit status: 0 allowed (a clean lint, every test passed, nothing changed),
// 2 refused (a test failed, a verdict changed), 1 usage or unreadable file,
// 3 the lint reported something, 4 an analysis could not decide (a
// comparison not proven, a line over sets undecided).
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "allow_list_config.h"
#include "binary_output.h"
#include "exit_status.h"
#include "explain.h"
#include "file_identity.h"
#include "lint.h"
#include "lint_file.h"
#include "lint_report.h"
#include "lint_words.h"
#include "new_findings.h"
#include "options.h"
#include "platform.h"
#include "policy_run.h"
#include "send_check.h"
#include "sjis_copy.h"
#include "tool_output.h"

namespace {

// Reads one of the four texts as code page 932 bytes, a text typed several
// times as one line each; false (after a message) when its file cannot be
// read or a typed text has no code page 932 form.
bool readText(const CheckOptions& options, const TextSource& source, const char* inlineOption,
              const char* fileOption, std::string& text)
{
    text.clear();
    switch (source.kind) {
    case TextSource::Kind::Absent:
        return true;
    case TextSource::Kind::Inline:
        for (const TypedText& typed : source.typed) {
            std::string bytes = typed.value;
            if (!options.exactBytes && !typedArgumentToCp932(typed.argument, typed.value, bytes)) {
                complain(std::string(inlineOption) + " \"" + argumentForOutput(typed.value) +
                         "\": the text cannot be written in Shift_JIS (code page 932), the encoding the plug-in"
                         " sees; give exact bytes with --exact or " + fileOption);
                return false;
            }
            text += (&typed == &source.typed.front() ? "" : "\n") + bytes;
        }
        return true;
    case TextSource::Kind::File:
        if (readFileBytes(source.path, text)) return true;
        complain(std::string("cannot read ") + fileOption + " \"" + argumentForOutput(source.path) + "\"");
        return false;
    }
    return false;
}

bool readSend(const CheckOptions& options, Send& send)
{
    if (!readText(options, options.from, "--from", "--from-file", send.from)) return false;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        const RecipientField& field = RECIPIENT_FIELDS[f];
        if (!readText(options, options.fields[f], field.inlineOption, field.fileOption, send.fields[f])) return false;
    }
    return true;
}

// True when the command line gives any of the four texts of a send.
bool sendGiven(const CheckOptions& options)
{
    bool given = options.from.kind != TextSource::Kind::Absent;
    for (const TextSource& field : options.fields) given = given || field.kind != TextSource::Kind::Absent;
    return given;
}

bool readPolicyFile(const std::string& path, std::vector<PolicyCase>& cases, std::vector<PolicySetLine>& sets)
{
    std::string bytes;
    if (!readFileBytes(path, bytes)) {
        complain("cannot read --test file \"" + argumentForOutput(path) + "\"");
        return false;
    }
    std::vector<PolicyFileError> errors;
    if (!parsePolicyFile(bytes, cases, errors, &sets)) {
        for (const PolicyFileError& error : errors) {
            complain(argumentForOutput(path) + ":" + std::to_string(error.line) + ": " + utf8ForOutput(error.reason));
        }
        return false;
    }
    if (cases.empty() && sets.empty()) {
        complain("--test file \"" + argumentForOutput(path) + "\" holds no case, so it tests nothing");
        return false;
    }
    return true;
}

// The file parsed by its lint, with its rule texts: the parse the rest of
// the run judges with.
std::vector<LintFinding> lintConfigFile(ConfigFile& file, LintMemory& memory)
{
    file.rules.path = file.path;
    file.rules.ruleTexts = RuleTexts::Keep;
    return lintConfig(file.bytes, file.rules, memory);
}

int runLint(const CheckOptions& options, const std::string& configBytes)
{
    const std::vector<LintFinding> findings = lintConfig(configBytes);
    // A clean file prints nothing, or the empty document of --format json.
    writeOut(lintReport(options.configPath, findings, options.lintFormat, options.encoding));
    return findings.empty() ? EXIT_ALLOWED : EXIT_LINT_FINDINGS;
}

// Writes the Shift_JIS copy whole, or nothing: a half-written configuration
// could allow less, or more, than either whole file.
int runWriteSjis(const CheckOptions& options, const std::string& configBytes)
{
    std::string converted;
    std::vector<std::string> problems;
    if (!shiftJisCopy(configBytes, converted, problems)) {
        for (const std::string& problem : problems) complain(options.configPath + ": " + problem);
        complain("nothing written to \"" + options.writeSjisPath + "\"");
        return EXIT_USAGE;
    }
    // Converting in place is what a user of a one-file setup wants; any other
    // file in the way may be one that matters.
    const std::string& target = options.writeSjisPath;
    if (!options.overwrite && target != options.configPath && pathExists(target) &&
        !sameFile(target, options.configPath)) {
        complain("\"" + argumentForOutput(target) + "\" exists already and is not the --config file; nothing written"
                 " (give --overwrite to replace it)");
        return EXIT_USAGE;
    }
    std::ofstream out(options.writeSjisPath, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        complain("cannot write \"" + options.writeSjisPath + "\"; nothing written");
        return EXIT_USAGE;
    }
    if (!out.write(converted.data(), static_cast<std::streamsize>(converted.size())) || !out.flush()) {
        out.close();
        std::remove(options.writeSjisPath.c_str());  // ours, half written
        complain("cannot write \"" + options.writeSjisPath + "\"; nothing written");
        return EXIT_USAGE;
    }
    writeOut("wrote " + options.writeSjisPath + " in Shift_JIS\n");
    return EXIT_ALLOWED;
}

int runCheck(const CheckOptions& options, const ConfigFile& file, const Send& send)
{
    CaseVariants variants;
    const SendVerdict verdict = dryRunSend(file.rules, send, options.encoding, options.explain ? &variants : nullptr);
    for (const std::string& warning : verdict.warnings) complain(warning);
    if (verdict.allowed) {
        writeOut("allowed\n");
    } else {
        writeOut("refused\n" + encodeForOutput(verdict.notice, options.encoding) + "\n");
    }
    if (options.explain) {
        for (const std::string& line : verdict.explanation) writeOut(line + "\n");
    }
    return verdict.allowed ? EXIT_ALLOWED : EXIT_REFUSED;
}

// How a file the run reads is saved, where the plug-in reads it otherwise,
// said once before any result: a UTF-16 file always (the run goes on and
// shows what the plug-in makes of it), a UTF-8 one where `utf8Too`, in a
// comparison, whose changes it may explain.
void warnOfEncoding(const std::string& path, const std::string& bytes, bool utf8Too, OutputEncoding encoding)
{
    const std::optional<LintFinding> finding = encodingFinding(bytes);
    if (!finding || (finding->kind == LintKind::Utf8File && !utf8Too)) return;
    complain(argumentForOutput(path) + ": " + lintMessage(*finding, encoding));
}

std::uint64_t ticksOf(const FileTime& time)
{
    return (static_cast<std::uint64_t>(time.high) << 32) | time.low;
}

// The slips that make a comparison say nothing, or the opposite of what
// happened: one file given twice, two files with the same bytes (an edit not
// saved), and the files the wrong way round.
void warnOfComparedFiles(const CheckOptions& options, const std::string& newBytes, const std::string& oldBytes)
{
    const std::string both = "--compare \"" + argumentForOutput(options.comparePath) + "\" and --config \"" +
                             argumentForOutput(options.configPath) + "\"";
    if (sameFile(options.comparePath, options.configPath)) {
        complain(both + " are the same file, so nothing can change; give a copy of the file from before the edit"
                        " as --compare");
        return;
    }
    if (oldBytes == newBytes) {
        complain(both + " hold the same bytes, so nothing can change; was the edit saved?");
        return;
    }
    FileTime before, after;
    if (readLastWriteTime(options.comparePath, before) && readLastWriteTime(options.configPath, after) &&
        ticksOf(before) > ticksOf(after)) {
        complain(both + ": the --compare file was written after the --config file, but it is read as the file"
                        " from before the edit; are they the wrong way round?");
    }
}

int runMode(const CheckOptions& options)
{
    std::string configBytes;
    if (!readFileBytes(options.configPath, configBytes)) {
        complain("cannot read configuration file \"" + argumentForOutput(options.configPath) + "\"");
        return EXIT_USAGE;
    }
    if (options.lint) return runLint(options, configBytes);
    if (!options.writeSjisPath.empty()) return runWriteSjis(options, configBytes);
    const bool comparing = !options.comparePath.empty();
    std::string oldBytes;
    const bool oldRead = comparing && readFileBytes(options.comparePath, oldBytes);
    if (oldRead) warnOfComparedFiles(options, configBytes, oldBytes);
    warnOfEncoding(options.configPath, configBytes, comparing, options.encoding);
    if (oldRead) warnOfEncoding(options.comparePath, oldBytes, true, options.encoding);

    std::vector<PolicyCase> cases;
    std::vector<PolicySetLine> sets;
    if (!options.testPath.empty()) {
        if (!readPolicyFile(options.testPath, cases, sets)) return EXIT_USAGE;
    } else if (options.comparePath.empty() || sendGiven(options)) {
        // --compare without a send compares the files over every send.
        cases.emplace_back();
        if (!readSend(options, cases.back().send)) return EXIT_USAGE;
    }
    // Each file is read and parsed once; its patterns are analysed once, in
    // the one store every part of the run asks.
    PatternStore patterns;
    ConfigFile config{options.configPath, std::move(configBytes), {}};
    const RunSettings run{options.testPath, options.explain, options.encoding};
    if (comparing) {
        if (!oldRead) {
            complain("cannot read configuration file \"" + argumentForOutput(options.comparePath) + "\"");
            return EXIT_USAGE;
        }
        // The lint of each file is that file's one parse, and the findings
        // it brings close the report.
        ConfigFile old{options.comparePath, std::move(oldBytes), {}};
        LintMemory memory(patterns);
        const std::vector<LintFinding> oldFindings = lintConfigFile(old, memory);
        const std::vector<LintFinding> newFindings = lintConfigFile(config, memory);
        const int status = runCompare(run, old, config, patterns, cases);
        for (const std::string& line : newLintFindings(oldFindings, newFindings, config.path, options.encoding)) {
            writeOut(line + "\n");
        }
        return status;
    }
    if (!parseConfigFile(config)) return EXIT_USAGE;
    if (!options.testPath.empty()) return runPolicyTests(run, config, patterns, cases, sets);
    return runCheck(options, config, cases.back().send);
}

}  // namespace

int main(int argc, char** argv)
{
    useBinaryOutput();
    CheckOptions options;
    std::string error;
    if (!parseOptions(argc - 1, argv + 1, options, error)) {
        complain(argumentForOutput(error));  // it quotes the words it refuses
        return EXIT_USAGE;
    }
    setOutputEncoding(options.encoding);
    if (options.help) {
        writeOut(usageText());
        return EXIT_ALLOWED;
    }
    if (options.version) {
        writeOut(versionText());
        return EXIT_ALLOWED;
    }
    try {
        return runMode(options);
    } catch (const std::exception& error) {
        // Memory ran out outside the check itself.
        complain(std::string("stopped: ") + error.what());
        return EXIT_USAGE;
    }
}
