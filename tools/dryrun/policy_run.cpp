// --test and --compare: many dry-run sends, each judged as the plug-in would,
// reported by the line of the test file that wrote it.
#include "policy_run.h"

#include <algorithm>
#include <optional>

#include "allow_list_config.h"
#include "config_parse.h"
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

// The vector is taken by value, so the caller's entries keep their order and only this copy is
// sorted.
std::vector<std::string> sorted(std::vector<std::string> entries)
{
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A case passes when the verdict matches and, only when LISTED was written, when the listed
// entries match regardless of order; sorted copies keep duplicates, so LISTED {"b";"a"} passes
// against a notice naming "a","b", but {"a"} fails against one naming "a" twice.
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
    // Without LISTED the expectation is the bare verdict word; with LISTED the text always reads
    // "refused listing ...", whatever wantAllowed holds.
    if (!policyCase.listedGiven) return verdictWord(policyCase.wantAllowed);
    return "refused listing " + quotedList(policyCase.listed, encoding);
}

void printExplanation(const SendVerdict& verdict, const std::string& prefix)
{
    // Each explanation line is indented four spaces, after the prefix runCompare uses to tell
    // which configuration produced it.
    for (const std::string& line : verdict.explanation) writeOut("    " + prefix + line + "\n");
}

std::string caseName(const std::string& path, const PolicyCase& policyCase)
{
    // An empty path means the cases came from the command line, so the case is named "the send"
    // with no line number; otherwise it reads "path:line".
    return path.empty() ? std::string("the send") : argumentForOutput(path) + ":" + std::to_string(policyCase.line);
}

// One verdict per case, in case order, so that runCompare can pair before[i] with after[i] by
// index; a null explainWith leaves the explanations out.
std::vector<SendVerdict> judgeAll(const AllowListConfig& config, const std::vector<PolicyCase>& cases,
                                  OutputEncoding encoding, CaseVariants* explainWith)
{
    std::vector<SendVerdict> verdicts;
    for (const PolicyCase& policyCase : cases) {
        verdicts.push_back(dryRunSend(config, policyCase.send, encoding, explainWith));
    }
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
int compareEverySend(const RunSettings& options, const ConfigFile& before, const ConfigFile& after,
                     PatternStore& patterns, bool sendsListed)
{
    const LanguageComparison comparison = compareLanguages(before.rules, after.rules, patterns);
    const CompareNames names{before.path, after.path, options.encoding};
    const std::string summary = comparisonSummary(comparison);
    // With listed sends, only the lines not proven and one line on what lies beyond those sends
    // are printed; alone, every change is printed, then a closing "before -> after: summary" line.
    if (sendsListed) {
        for (const std::string& line : notProvenLines(comparison, names)) writeOut(line + "\n");
        const std::string first = firstChange(comparison, names);
        writeOut("beyond these sends: " + summary + (first.empty() ? std::string() : "; the first: " + first) + "\n");
    } else {
        for (const std::string& line : comparisonLines(comparison, names)) writeOut(line + "\n");
        writeOut(argumentForOutput(before.path) + " -> " + argumentForOutput(after.path) + ": " + summary + "\n");
    }
    // The status comes from the comparison alone; runCompare weighs it against the changed sends.
    return comparisonStatus(comparison);
}

// For a line whose sender is a "[HEADER]" that no section of `config` has:
// why it cannot be judged, with the header nearest to it, most likely the
// one meant (a blank or a backslash left out when it was copied).
std::optional<std::string> missingSection(const AllowListConfig& config, const PolicySetLine& line,
                                          OutputEncoding encoding)
{
    // A pattern sender cannot be missing, so only "[HEADER]" lines are checked.
    if (!line.senderIsSection) return std::nullopt;
    std::vector<std::string> headers;
    for (const SenderRule& section : config.senderRules) {
        // An exact header match ends the search at once; the headers are gathered only for the
        // message.
        if (section.name == line.sender) return std::nullopt;
        headers.push_back(section.name);
    }
    const std::string why =
        "the configuration has no section with the header \"[" + quoteForMessage(line.sender, encoding) + "]\"";
    const std::optional<NearestChoice> nearest = nearestChoice(line.sender, headers);
    // The loop returns early on any section that matches, so no nearest choice is found only when
    // the configuration has no sections at all.
    if (!nearest) return why + "; it has no sections";
    // nearest->index points into senderRules because the headers were pushed in the same order.
    const SenderRule& section = config.senderRules[nearest->index];
    return why + "; the nearest is \"[" + quoteForMessage(section.name, encoding) + "]\" (line " +
           std::to_string(section.line) + ")";
}

// Judges one line over sets and prints it unless it was proven; true when
// it was not refuted (proven or undecided, which `undecided` counts).
bool runSetLine(const RunSettings& options, const AllowListConfig& config, SetLineJudge& judge,
                const PolicySetLine& line, std::size_t& undecided, CaseVariants& variants)
{
    const std::string name = argumentForOutput(options.testPath) + ":" + std::to_string(line.line) + ": ";
    const std::string word = line.never ? SET_NEVER : SET_ALWAYS;
    // This is checked before the judge runs so that the message names the nearest header, which
    // the judge's own refutation does not.
    if (const std::optional<std::string> why = missingSection(config, line, options.encoding)) {
        writeOut(name + "\"" + word + "\" names no section: " + *why + "\n");
        return false;
    }
    const SetLineResult result = judge.judge(line);
    switch (result.outcome) {
    // Proven lines print nothing and count as passed.
    case SetLineResult::Outcome::Proven:
        return true;
    case SetLineResult::Outcome::Undecided:
        // An undecided line is not a failure, but it is tallied apart so that the summary and the
        // exit status show it.
        ++undecided;
        writeOut(name + "\"" + word + "\" undecided: " + utf8ForOutput(result.why) + "\n");
        return true;
    case SetLineResult::Outcome::Refuted:
        break;
    }
    // A refutation without an example has only the judge's reason to print.
    if (!result.hasExample) {
        writeOut(name + "\"" + word + "\" does not hold: " + utf8ForOutput(result.why) + "\n");
        return false;
    }
    // The counterexample is judged again by dryRunSend, with variants, so that its verdict and
    // explanation print as a failing case's would.
    const SendVerdict verdict = dryRunSend(config, result.example, options.encoding, &variants);
    writeOut(name + "\"" + word + "\" does not hold: " + describeSend(result.example, options.encoding) + " is " +
             describeVerdict(verdict, options.encoding) + "\n");
    printExplanation(verdict, "");
    return false;
}

}  // namespace

int runPolicyTests(const RunSettings& options, const ConfigFile& file, PatternStore& patterns,
                   const std::vector<PolicyCase>& cases, const std::vector<PolicySetLine>& sets)
{
    const AllowListConfig& config = file.rules;
    CaseVariants variants;
    int failed = 0;
    for (const PolicyCase& policyCase : cases) {
        // The first judgement passes no variants; only a failing case is judged a second time with
        // them, to print its explanation.
        if (passes(policyCase, dryRunSend(config, policyCase.send, options.encoding))) continue;
        ++failed;
        // Judged again, now with the explanation that is printed for it.
        const SendVerdict verdict = dryRunSend(config, policyCase.send, options.encoding, &variants);
        // Warnings go through complain, apart from the report lines written with writeOut.
        for (const std::string& warning : verdict.warnings) {
            complain(caseName(options.testPath, policyCase) + ": " + warning);
        }
        writeOut(caseName(options.testPath, policyCase) + ": expected " + expectation(policyCase, options.encoding) +
                 ", got " + describeVerdict(verdict, options.encoding) + "\n");
        printExplanation(verdict, "");
    }
    std::size_t undecided = 0;
    // One judge serves every line over sets, so it builds the configuration's languages at most
    // once and reuses them.
    SetLineJudge judge(config, patterns);
    for (const PolicySetLine& line : sets) {
        if (!runSetLine(options, config, judge, line, undecided, variants)) ++failed;
    }
    // The total counts the cases and the lines over sets together; for example, 5 cases and 2 set
    // lines with 1 failure and 1 undecided give "7 cases, 5 passed, 1 failed, 1 undecided".
    const std::size_t total = cases.size() + sets.size();
    writeOut(argumentForOutput(options.testPath) + ": " + std::to_string(total) + (total == 1 ? " case, " : " cases, ") +
             std::to_string(total - static_cast<std::size_t>(failed) - undecided) + " passed, " +
             std::to_string(failed) + " failed" + (undecided ? ", " + std::to_string(undecided) + " undecided" : "") +
             "\n");
    // A failure outranks an undecided line.
    if (failed) return EXIT_REFUSED;
    return undecided ? EXIT_NOT_PROVEN : EXIT_ALLOWED;
}

int runCompare(const RunSettings& options, const ConfigFile& beforeFile, const ConfigFile& afterFile,
               PatternStore& patterns, const std::vector<PolicyCase>& cases)
{
    CaseVariants variants;
    // Explanations are built only with --explain; without it, null is passed and no variants are
    // kept.
    CaseVariants* explainWith = options.explain ? &variants : nullptr;
    const std::string& name = options.testPath;
    // Both configurations are judged in full before anything is printed, so index i names the same
    // case in both vectors.
    const std::vector<SendVerdict> before = judgeAll(beforeFile.rules, cases, options.encoding, explainWith);
    const std::vector<SendVerdict> after = judgeAll(afterFile.rules, cases, options.encoding, explainWith);

    std::size_t changed = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Warnings from either verdict are reported under the case's name.
        for (const SendVerdict* verdict : {&before[i], &after[i]}) {
            for (const std::string& warning : verdict->warnings) complain(caseName(name, cases[i]) + ": " + warning);
        }
        // Only a change of verdict or of the set of listed entries counts; a listing that merely
        // reorders entries is not marked CHANGED.
        const bool differs = userSeesAChange(before[i], after[i]);
        if (differs) ++changed;
        writeOut(caseName(name, cases[i]) + ": " + describeVerdict(before[i], options.encoding) + " -> " +
                 describeVerdict(after[i], options.encoding) + (differs ? "  CHANGED\n" : "\n"));
        if (options.explain) {
            printExplanation(before[i], beforeFile.path + ": ");
            printExplanation(after[i], afterFile.path + ": ");
        }
    }
    // With no cases, this send count is skipped and compareEverySend prints the whole report with
    // its own closing line.
    if (!cases.empty()) {
        writeOut(argumentForOutput(beforeFile.path) + " -> " + argumentForOutput(afterFile.path) + ": " +
                 std::to_string(cases.size()) + (cases.size() == 1 ? " send, " : " sends, ") + std::to_string(changed) +
                 " changed\n");
    }
    const int everySend = compareEverySend(options, beforeFile, afterFile, patterns, !cases.empty());
    // Any changed send, or a change possible over every send, gives EXIT_REFUSED; otherwise the
    // comparison's own status stands, so changed = 0 with EXIT_NOT_PROVEN returns EXIT_NOT_PROVEN.
    return changed || everySend == EXIT_REFUSED ? EXIT_REFUSED : everySend;
}

bool parseConfigFile(ConfigFile& file)
{
    // Cleared first so that a reused ConfigFile keeps no rules from an earlier parse; the path is
    // copied for the rules' messages.
    file.rules.clear();
    file.rules.path = file.path;
    file.rules.ruleTexts = RuleTexts::Keep;
    // Only the allocation failure is reported here, as "out of memory"; a false return tells the
    // caller a message has already been written.
    if (parseConfig(file.bytes, file.rules, nullptr, RuleTexts::Keep)) return true;
    complain("cannot read configuration file \"" + argumentForOutput(file.path) + "\": out of memory");
    return false;
}
