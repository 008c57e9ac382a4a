// The words of the findings on where a pattern's mail can go: the example
// that gets through and what the pattern names, or why it was not analysed.
#include "lint_words.h"

#include <set>

#include "byte_automaton.h"  // AUTOMATON_STATE_BUDGET
#include "pattern_label.h"

namespace {

// Names as the pattern writes them, in the output's encoding (a name can
// hold Shift_JIS bytes); three, then how many more.
std::string listed(const std::set<std::string>& names, OutputEncoding encoding)
{
    std::string out;
    std::size_t shown = 0;
    for (const std::string& name : names) {
        if (shown == 3) return out + " and " + std::to_string(names.size() - shown) + " more";
        out += (shown ? ", " : "") + quoteForMessage(name, encoding);
        ++shown;
    }
    return out;
}

std::string otherSenderWords(const ReachFinding& finding, const std::string& label, OutputEncoding encoding)
{
    std::set<std::string> named = finding.places.mailboxes;
    for (const std::string& domain : finding.places.anyLocalDomains) named.insert("any mailbox at " + domain);
    return label + " selects the sender text " + quoted(finding.example, encoding) +
           ", which holds a mailbox that it does not name" +
           (named.empty() ? " (it names none)" : " (it names " + listed(named, encoding) + ")");
}

}  // namespace

std::string findingWords(const ReachFinding& finding, OutputEncoding encoding)
{
    const std::string label = patternLabel(finding.subject, encoding);
    const bool address = finding.subject.address;
    switch (finding.kind) {
    case LintKind::OtherSender:
        return otherSenderWords(finding, label, encoding);
    case LintKind::AnyDomain:
        return label + " names no domain and allows mail to any, for example the entry " +
               quoted(finding.example, encoding);
    case LintKind::OtherDomain:
        return label + " allows " + quoted(finding.example, encoding) +
               ", mail to a domain that it does not name (it names " + listed(finding.places.domains, encoding) +
               " and their subdomains)";
    case LintKind::AnalysisFault:
        return label + ": the analysis of where its mail can go found " + quoted(finding.example, encoding) + " " +
               patternRole(address).verb + ", but the pattern engine " +
               (finding.engineGaveUp ? "gives up on that search" : "does not find the pattern in it") +
               "; this is a fault of quorvex-check's analysis, so the pattern is not checked: please report it";
    default:
        return label + " was not analysed for where its " + (address ? "mail can go" : "senders can be") + ": " +
               (finding.overBudget
                    ? "its automaton would need more than " + std::to_string(AUTOMATON_STATE_BUDGET) + " states"
                    : finding.whyNot);
    }
}
