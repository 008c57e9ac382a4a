// --test and --compare: many dry-run sends, each judged as the plug-in would,
// reported by the line of the test file that wrote it.
#include "policy_run.h"

#include <algorithm>
#include <optional>

#include "allow_list_config.h"
#include "compare_report.h"
#include "edit_distance.h"
#include "exit_status.h"
#include "explain.h"
#include "field_entries.h"
#include "platform.h"
#include "policy_sets.h"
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

// Loads with the rule texts, which the warnings and explanations name.
bool loadConfig(const std::string& path)
{
    AllowListConfig* config = AllowListConfig::instance();
    if (config) config->ruleTexts = RuleTexts::Keep;
    if (config && config->load(path)) return true;
    complain("cannot read configuration file \"" + argumentForOutput(path) + "\"");
    return false;
}

std::vector<SendVerdict> judgeAll(const std::vector<PolicyCase>& cases, OutputEncoding encoding,
                                  CaseVariants* explainWith)
{
    std::vector<SendVerdict> verdicts;
    for (const PolicyCase& policyCase : cases) verdicts.push_back(dryRunSend(policyCase.send, encoding, explainWith));
    return verdicts;
}

// The send of an example: "the send from "S" with to "a", cc "b"".
std::string describeSend(const Send& send, OutputEncoding encoding)
{
    return "the send from \"" + quoteForMessage(send.from, encoding) + "\" with " + recipientsText(send, encoding, ", ");
}

// The two files compared over every send: alone, its changes and a closing
// line; after the listed sends, one line on what lies beyond them. Then the
// lint's findings that the edit brings.
int compareEverySend(const RunSettings& options, bool sendsListed)
{
    AllowListConfig before, after;
    // The patterns as written: the analyses read them, the report names them.
    before.ruleTexts = after.ruleTexts = RuleTexts::Keep;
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
        for (const std::string& line : notProvenLines(comparison, names)) writeOut(line + "\n");
        const std::string first = firstChange(comparison, names);
        writeOut("beyond these sends: " + summary + (first.empty() ? std::string() : "; the first: " + first) + "\n");
    } else {
        for (const std::string& line : comparisonLines(comparison, names)) writeOut(line + "\n");
        writeOut(argumentForOutput(options.comparePath) + " -> " + argumentForOutput(options.configPath) + ": " +
                 summary + "\n");
    }
    for (const std::string& line : newLintFindings(beforeBytes, afterBytes, names)) writeOut(line + "\n");
    return comparisonStatus(comparison);
}

// For a line whose sender is a "[HEADER]" that no section of `config` has:
// why it cannot be judged, with the header nearest to it, most likely the
// one meant (a blank or a backslash left out when it was copied).
std::optional<std::string> missingSection(const AllowListConfig& config, const PolicySetLine& line,
                                          OutputEncoding encoding)
{
    if (!line.senderIsSection) return std::nullopt;
    std::vector<std::string> headers;
    for (const SenderRule& section : config.senderRules) {
        if (section.name == line.sender) return std::nullopt;
        headers.push_back(section.name);
    }
    const std::string why =
        "the configuration has no section with the header \"[" + quoteForMessage(line.sender, encoding) + "]\"";
    const std::optional<NearestChoice> nearest = nearestChoice(line.sender, headers);
    if (!nearest) return why + "; it has no sections";
    const SenderRule& section = config.senderRules[nearest->index];
    return why + "; the nearest is \"[" + quoteForMessage(section.name, encoding) + "]\" (line " +
           std::to_string(section.line) + ")";
}

// Judges one line over sets and prints it unless it was proven; true when
// it was not refuted (proven or undecided, which `undecided` counts).
bool runSetLine(const RunSettings& options, const PolicySetLine& line, std::size_t& undecided,
                CaseVariants& variants)
{
    const std::string name = argumentForOutput(options.testPath) + ":" + std::to_string(line.line) + ": ";
    const std::string word = line.never ? SET_NEVER : SET_ALWAYS;
    if (const std::optional<std::string> why = missingSection(*AllowListConfig::instance(), line, options.encoding)) {
        writeOut(name + "\"" + word + "\" names no section: " + *why + "\n");
        return false;
    }
    const SetLineResult result = judgeSetLine(*AllowListConfig::instance(), line);
    switch (result.outcome) {
    case SetLineResult::Outcome::Proven:
        return true;
    case SetLineResult::Outcome::Undecided:
        ++undecided;
        writeOut(name + "\"" + word + "\" undecided: " + utf8ForOutput(result.why) + "\n");
        return true;
    case SetLineResult::Outcome::Refuted:
        break;
    }
    if (!result.hasExample) {
        writeOut(name + "\"" + word + "\" does not hold: " + utf8ForOutput(result.why) + "\n");
        return false;
    }
    const SendVerdict verdict = dryRunSend(result.example, options.encoding, &variants);
    writeOut(name + "\"" + word + "\" does not hold: " + describeSend(result.example, options.encoding) + " is " +
             describeVerdict(verdict, options.encoding) + "\n");
    printExplanation(verdict, "");
    return false;
}

}  // namespace

int runPolicyTests(const RunSettings& options, const std::vector<PolicyCase>& cases,
                   const std::vector<PolicySetLine>& sets)
{
    if (!loadConfig(options.configPath)) return EXIT_USAGE;
    CaseVariants variants;
    int failed = 0;
    for (const PolicyCase& policyCase : cases) {
        if (passes(policyCase, dryRunSend(policyCase.send, options.encoding))) continue;
        ++failed;
        // Judged again, now with the explanation that is printed for it.
        const SendVerdict verdict = dryRunSend(policyCase.send, options.encoding, &variants);
        for (const std::string& warning : verdict.warnings) {
            complain(caseName(options.testPath, policyCase) + ": " + warning);
        }
        writeOut(caseName(options.testPath, policyCase) + ": expected " + expectation(policyCase, options.encoding) +
                 ", got " + describeVerdict(verdict, options.encoding) + "\n");
        printExplanation(verdict, "");
    }
    std::size_t undecided = 0;
    for (const PolicySetLine& line : sets) {
        if (!runSetLine(options, line, undecided, variants)) ++failed;
    }
    const std::size_t total = cases.size() + sets.size();
    writeOut(argumentForOutput(options.testPath) + ": " + std::to_string(total) + (total == 1 ? " case, " : " cases, ") +
             std::to_string(total - static_cast<std::size_t>(failed) - undecided) + " passed, " +
             std::to_string(failed) + " failed" + (undecided ? ", " + std::to_string(undecided) + " undecided" : "") +
             "\n");
    if (failed) return EXIT_REFUSED;
    return undecided ? EXIT_NOT_PROVEN : EXIT_ALLOWED;
}

int runCompare(const RunSettings& options, const std::string& name, const std::vector<PolicyCase>& cases)
{
    CaseVariants variants;
    CaseVariants* explainWith = options.explain ? &variants : nullptr;
    if (!loadConfig(options.comparePath)) return EXIT_USAGE;
    const std::vector<SendVerdict> before = judgeAll(cases, options.encoding, explainWith);
    if (!loadConfig(options.configPath)) return EXIT_USAGE;
    const std::vector<SendVerdict> after = judgeAll(cases, options.encoding, explainWith);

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
