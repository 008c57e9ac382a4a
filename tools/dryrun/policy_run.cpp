// --test and --compare: many dry-run sends, each judged as the plug-in would,
// reported by the line of the test file that wrote it.
#include "policy_run.h"

#include <algorithm>

#include "allow_list_config.h"
#include "compare_report.h"
#include "exit_status.h"
#include "platform.h"
#include "tool_output.h"

namespace {

const char* verdictWord(bool allowed)
{
    return allowed ? "allowed" : "refused";
}

std::vector<std::string> sorted(std::vector<std::string> entries)
{
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool passes(const PolicyCase& policyCase, const SendVerdict& verdict)
{
    if (verdict.allowed != policyCase.wantAllowed) return false;
    return !policyCase.listedGiven || sorted(verdict.listed) == sorted(policyCase.listed);
}

// What the user sees changed: the verdict, general text against a listing,
// or the entries listed (their order aside, which only the order of the
// sections decides).
bool userSeesAChange(const SendVerdict& before, const SendVerdict& after)
{
    return before.allowed != after.allowed || sorted(before.listed) != sorted(after.listed);
}

std::string expectation(const PolicyCase& policyCase, OutputEncoding encoding)
{
    if (!policyCase.listedGiven) return verdictWord(policyCase.wantAllowed);
    return "refused listing " + quotedList(policyCase.listed, encoding);
}

void printExplanation(const SendVerdict& verdict, const std::string& prefix)
{
    for (const std::string& line : verdict.explanation) writeOut("    " + prefix + line + "\n");
}

std::string caseName(const std::string& path, const PolicyCase& policyCase)
{
    return path.empty() ? std::string("the send") : argumentForOutput(path) + ":" + std::to_string(policyCase.line);
}

bool loadConfig(const std::string& path)
{
    AllowListConfig* config = AllowListConfig::instance();
    if (config && config->load(path)) return true;
    complain("cannot read configuration file \"" + argumentForOutput(path) + "\"");
    return false;
}

std::vector<SendVerdict> judgeAll(const std::vector<PolicyCase>& cases, OutputEncoding encoding)
{
    std::vector<SendVerdict> verdicts;
    for (const PolicyCase& policyCase : cases) verdicts.push_back(judgeSend(policyCase.send, encoding));
    return verdicts;
}

// The two files compared over every send: alone, its changes and a closing
// line; after the listed sends, one line on what lies beyond them. Then the
// lint's findings that the edit brings.
int compareEverySend(const RunSettings& options, bool sendsListed)
{
    AllowListConfig before, after;
    std::string beforeBytes, afterBytes;
    if (!before.load(options.comparePath) || !after.load(options.configPath) ||
        !readFileBytes(options.comparePath, beforeBytes) || !readFileBytes(options.configPath, afterBytes)) {
        complain("cannot read the configuration files again");
        return EXIT_USAGE;
    }
    const LanguageComparison comparison = compareLanguages(before, after);
    const CompareNames names{options.comparePath, options.configPath, options.encoding};
    const std::string summary = comparisonSummary(comparison);
    if (sendsListed) {
        for (const std::string& line : comparisonLines(comparison, names)) {
            if (line.compare(0, 11, "not proven:") == 0) writeOut(line + "\n");
        }
        writeOut("beyond these sends: " + summary +
                 (comparison.changes.empty() ? std::string() : "; the first: " + describeChange(comparison.changes.front(), names)) +
                 "\n");
    } else {
        for (const std::string& line : comparisonLines(comparison, names)) writeOut(line + "\n");
        writeOut(argumentForOutput(options.comparePath) + " -> " + argumentForOutput(options.configPath) + ": " +
                 summary + "\n");
    }
    for (const std::string& line : newLintFindings(beforeBytes, afterBytes, names)) writeOut(line + "\n");
    return comparisonStatus(comparison);
}

}  // namespace

int runPolicyTests(const RunSettings& options, const std::vector<PolicyCase>& cases)
{
    if (!loadConfig(options.configPath)) return EXIT_USAGE;
    int failed = 0;
    for (const PolicyCase& policyCase : cases) {
        const SendVerdict verdict = judgeSend(policyCase.send, options.encoding);
        if (passes(policyCase, verdict)) continue;
        ++failed;
        for (const std::string& warning : verdict.warnings) {
            complain(caseName(options.testPath, policyCase) + ": " + warning);
        }
        writeOut(caseName(options.testPath, policyCase) + ": expected " + expectation(policyCase, options.encoding) +
                 ", got " + describeVerdict(verdict, options.encoding) + "\n");
        printExplanation(verdict, "");
    }
    const std::size_t total = cases.size();
    writeOut(argumentForOutput(options.testPath) + ": " + std::to_string(total) + (total == 1 ? " case, " : " cases, ") +
             std::to_string(total - static_cast<std::size_t>(failed)) + " passed, " + std::to_string(failed) +
             " failed\n");
    return failed ? EXIT_REFUSED : EXIT_ALLOWED;
}

int runCompare(const RunSettings& options, const std::string& name, const std::vector<PolicyCase>& cases)
{
    if (!loadConfig(options.comparePath)) return EXIT_USAGE;
    const std::vector<SendVerdict> before = judgeAll(cases, options.encoding);
    if (!loadConfig(options.configPath)) return EXIT_USAGE;
    const std::vector<SendVerdict> after = judgeAll(cases, options.encoding);

    std::size_t changed = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (const SendVerdict* verdict : {&before[i], &after[i]}) {
            for (const std::string& warning : verdict->warnings) complain(caseName(name, cases[i]) + ": " + warning);
        }
        const bool differs = userSeesAChange(before[i], after[i]);
        if (differs) ++changed;
        writeOut(caseName(name, cases[i]) + ": " + describeVerdict(before[i], options.encoding) + " -> " +
                 describeVerdict(after[i], options.encoding) + (differs ? "  CHANGED\n" : "\n"));
        if (options.explain) {
            printExplanation(before[i], options.comparePath + ": ");
            printExplanation(after[i], options.configPath + ": ");
        }
    }
    if (!cases.empty()) {
        writeOut(argumentForOutput(options.comparePath) + " -> " + argumentForOutput(options.configPath) + ": " +
                 std::to_string(cases.size()) + (cases.size() == 1 ? " send, " : " sends, ") + std::to_string(changed) +
                 " changed\n");
    }
    const int everySend = compareEverySend(options, !cases.empty());
    return changed || everySend == EXIT_REFUSED ? EXIT_REFUSED : everySend;
}
