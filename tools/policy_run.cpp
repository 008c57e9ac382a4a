// --test and --compare: many dry-run sends, each judged as the plug-in would,
// reported by the line of the test file that wrote it.
#include "policy_run.h"

#include <algorithm>

#include "allow_list_config.h"
#include "exit_status.h"
#include "explain.h"
#include "tool_output.h"

namespace {

const char* verdictWord(bool allowed)
{
    return allowed ? "allowed" : "refused";
}

// Wraps each entry in double quotes after passing it through quoteForMessage, and joins them with
// ", "; for example {a, b} gives "a", "b" and an empty vector gives an empty string.
std::string quotedList(const std::vector<std::string>& entries, OutputEncoding encoding)
{
    std::string list;
    for (const std::string& entry : entries) {
        list += (list.empty() ? "\"" : ", \"") + quoteForMessage(entry, encoding) + "\"";
    }
    return list;
}

// The verdict as the test file would write it, with the entries listed.
std::string describe(const SendVerdict& verdict, OutputEncoding encoding)
{
    if (verdict.allowed) return "allowed";
    const std::vector<std::string> listed = listedEntries(verdict.notice);
    if (listed.empty()) return "refused with the general notice";
    return "refused listing " + quotedList(listed, encoding);
}

std::vector<std::string> sorted(std::vector<std::string> entries)
{
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A case passes only when the allowed/refused outcome matches; when the case also names entries,
// the notice must list the same entries in any order, with each duplicate counted, because both
// sides are sorted before the comparison.
bool passes(const PolicyCase& policyCase, const SendVerdict& verdict)
{
    if (verdict.allowed != policyCase.wantAllowed) return false;
    return !policyCase.listedGiven || sorted(listedEntries(verdict.notice)) == sorted(policyCase.listed);
}

// When entries were given, the expectation always reads as a refusal that lists them, whatever
// wantAllowed holds.
std::string expectation(const PolicyCase& policyCase, OutputEncoding encoding)
{
    if (!policyCase.listedGiven) return verdictWord(policyCase.wantAllowed);
    return "refused listing " + quotedList(policyCase.listed, encoding);
}

// Replays the check on the already loaded configuration and indents each line of the explanation
// by four spaces; an exception is reported through complain and does not escape, so the remaining
// cases still run.
void printExplanation(const PolicyCase& policyCase, OutputEncoding encoding)
{
    try {
        const Send& send = policyCase.send;
        const Explanation explanation =
            explainCheck(*AllowListConfig::instance(), send.from, send.to, send.cc, send.bcc, encoding);
        for (const std::string& line : explanation.lines) writeOut("    " + line + "\n");
    } catch (const std::exception& error) {
        complain(std::string("the explanation stopped with an error: ") + error.what());
    }
}

// Gives "path:line" for a case, or "the send" when there is no test file path.
std::string caseName(const std::string& path, const PolicyCase& policyCase)
{
    return path.empty() ? std::string("the send") : argumentForOutput(path) + ":" + std::to_string(policyCase.line);
}

// A null instance and a failed load both produce the same complaint and a false result.
bool loadConfig(const std::string& path)
{
    AllowListConfig* config = AllowListConfig::instance();
    if (config && config->load(path)) return true;
    complain("cannot read configuration file \"" + argumentForOutput(path) + "\"");
    return false;
}

// The verdicts come back in the order of the cases, so index i in runCompare refers to case i in
// both runs.
std::vector<SendVerdict> judgeAll(const std::vector<PolicyCase>& cases, OutputEncoding encoding)
{
    std::vector<SendVerdict> verdicts;
    for (const PolicyCase& policyCase : cases) verdicts.push_back(judgeSend(policyCase.send, encoding));
    return verdicts;
}

}  // namespace

int runPolicyTests(const CheckOptions& options, const std::vector<PolicyCase>& cases)
{
    // The configuration has to be loaded before any judgeSend call, because judging reads the
    // shared instance.
    if (!loadConfig(options.configPath)) return EXIT_USAGE;
    int failed = 0;
    for (const PolicyCase& policyCase : cases) {
        const SendVerdict verdict = judgeSend(policyCase.send, options.encoding);
        if (passes(policyCase, verdict)) continue;
        ++failed;
        // A judgement that stopped reports its error first; its explanation is skipped below
        // because the check would stop again.
        if (verdict.stopped) complain(caseName(options.testPath, policyCase) + ": " + verdict.error);
        writeOut(caseName(options.testPath, policyCase) + ": expected " + expectation(policyCase, options.encoding) +
                 ", got " + describe(verdict, options.encoding) + "\n");
        if (!verdict.stopped) printExplanation(policyCase, options.encoding);
    }
    const std::size_t total = cases.size();
    // For example, 5 cases with 2 failures print "5 cases, 3 passed, 2 failed".
    writeOut(argumentForOutput(options.testPath) + ": " + std::to_string(total) + (total == 1 ? " case, " : " cases, ") +
             std::to_string(total - static_cast<std::size_t>(failed)) + " passed, " + std::to_string(failed) +
             " failed\n");
    return failed ? EXIT_REFUSED : EXIT_ALLOWED;
}

// Both configurations load into the one shared instance, so every "before" verdict must be taken
// before the second load replaces it.
int runCompare(const CheckOptions& options, const std::string& name, const std::vector<PolicyCase>& cases)
{
    if (!loadConfig(options.comparePath)) return EXIT_USAGE;
    const std::vector<SendVerdict> before = judgeAll(cases, options.encoding);
    if (!loadConfig(options.configPath)) return EXIT_USAGE;
    const std::vector<SendVerdict> after = judgeAll(cases, options.encoding);

    std::size_t changed = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // An error is reported for each run that stopped, so a single case can produce two
        // complaints.
        for (const SendVerdict* verdict : {&before[i], &after[i]}) {
            if (verdict->stopped) complain(caseName(name, cases[i]) + ": " + verdict->error);
        }
        // Only the allowed flag is compared, so a change in the entries a refusal lists is not
        // counted as a change.
        const bool differs = before[i].allowed != after[i].allowed;
        if (differs) ++changed;
        writeOut(caseName(name, cases[i]) + ": " + verdictWord(before[i].allowed) + " -> " +
                 verdictWord(after[i].allowed) + (differs ? "  CHANGED\n" : "\n"));
    }
    writeOut(argumentForOutput(options.comparePath) + " -> " + argumentForOutput(options.configPath) + ": " + std::to_string(cases.size()) +
             (cases.size() == 1 ? " send, " : " sends, ") + std::to_string(changed) + " changed\n");
    // Any changed verdict gives EXIT_REFUSED, even when the change turns a refusal into an
    // allowance.
    return changed ? EXIT_REFUSED : EXIT_ALLOWED;
}
