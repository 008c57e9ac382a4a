// quorvex-check: a dry run of the plug-in's send check against a configuration
// file, and a lint of that file, for the people who write it.
// Exit status: 0 allowed (or a clean lint), 2 refused, 1 usage or unreadable
// file, 3 the lint reported something.
#include <cstdio>
#include <exception>
#include <string>

#include "allow_list_config.h"
#include "binary_output.h"
#include "explain.h"
#include "lint.h"
#include "options.h"
#include "platform.h"
#include "recipient_check.h"
#include "rejection_notice.h"

namespace {

const int EXIT_ALLOWED = 0;
const int EXIT_USAGE = 1;
const int EXIT_REFUSED = 2;
const int EXIT_LINT_FINDINGS = 3;

void writeOut(const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void complain(const std::string& message)
{
    std::string line = "quorvex-check: " + message;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Reads one of the four texts; false (after a message) when its file cannot
// be read.
bool readText(const TextSource& source, const char* fileOption, std::string& text)
{
    text.clear();
    switch (source.kind) {
    case TextSource::Kind::Absent:
        return true;
    case TextSource::Kind::Inline:
        text = source.value;
        return true;
    case TextSource::Kind::File:
        if (readFileBytes(source.value, text)) return true;
        complain(std::string("cannot read ") + fileOption + " \"" + source.value + "\"");
        return false;
    }
    return false;
}

int runLint(const CheckOptions& options, const std::string& configBytes)
{
    const std::vector<LintMessage> messages = lintConfig(configBytes, options.encoding);
    for (const LintMessage& message : messages) {
        writeOut(options.configPath + ":" + std::to_string(message.line) + ": " + message.text + "\n");
    }
    return messages.empty() ? EXIT_ALLOWED : EXIT_LINT_FINDINGS;
}

int runCheck(const CheckOptions& options)
{
    std::string from, to, cc, bcc;
    if (!readText(options.from, "--from-file", from) || !readText(options.to, "--to-file", to) ||
        !readText(options.cc, "--cc-file", cc) || !readText(options.bcc, "--bcc-file", bcc)) {
        return EXIT_USAGE;
    }

    // The box never opens: the notice text is printed instead.
    std::string notice;
    setNoticeReceiver([&notice](const std::string& text, const std::string&) { notice = text; });

    AllowListConfig* config = AllowListConfig::instance();
    if (!config) {
        complain("out of memory");
        return EXIT_USAGE;
    }
    if (!config->load(options.configPath)) {
        complain("cannot read configuration file \"" + options.configPath + "\"");
        return EXIT_USAGE;
    }

    bool allowed = true;
    bool stopped = false;
    // Like the plug-in's send event: no recipient at all, nothing to check.
    if (!to.empty() || !cc.empty() || !bcc.empty()) {
        try {
            allowed = checkRecipients(from, to, cc, bcc);
        } catch (const std::exception& error) {
            // A check without a verdict refuses, as the plug-in does.
            complain(std::string("the check stopped with an error, so the send is refused: ") + error.what());
            allowed = false;
            stopped = true;
            notice = NOTICE_GENERIC_TEXT;
        } catch (...) {
            complain("the check stopped with an unknown error, so the send is refused");
            allowed = false;
            stopped = true;
            notice = NOTICE_GENERIC_TEXT;
        }
    }

    if (allowed) {
        writeOut("allowed\n");
    } else {
        writeOut("refused\n" + encodeForOutput(notice, options.encoding) + "\n");
    }

    // After an error the explanation would only meet the same error again.
    if (options.explain && !stopped) {
        try {
            const Explanation explanation = explainCheck(*config, from, to, cc, bcc, options.encoding);
            for (const std::string& line : explanation.lines) writeOut(line + "\n");
            if (explanation.allowed != allowed && (!to.empty() || !cc.empty() || !bcc.empty())) {
                complain("the explanation does not agree with the verdict; please report this configuration");
            }
        } catch (const std::exception& error) {
            complain(std::string("the explanation stopped with an error: ") + error.what());
        }
    }
    return allowed ? EXIT_ALLOWED : EXIT_REFUSED;
}

}  // namespace

int main(int argc, char** argv)
{
    useBinaryOutput();
    CheckOptions options;
    std::string error;
    if (!parseOptions(argc - 1, argv + 1, options, error)) {
        complain(error);
        return EXIT_USAGE;
    }
    if (options.help) {
        writeOut(usageText());
        return EXIT_ALLOWED;
    }
    try {
        std::string configBytes;
        if (!readFileBytes(options.configPath, configBytes)) {
            complain("cannot read configuration file \"" + options.configPath + "\"");
            return EXIT_USAGE;
        }
        if (options.lint) return runLint(options, configBytes);
        return runCheck(options);
    } catch (const std::exception& error) {
        // Memory ran out outside the check itself.
        complain(std::string("stopped: ") + error.what());
        return EXIT_USAGE;
    }
}
