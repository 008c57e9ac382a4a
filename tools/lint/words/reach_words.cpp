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

// A network as its leading octets and the bits they fix ("192.168.10.0/24").
std::string placeWords(const std::string& place)
{
    if (place.empty() || place[0] != '[' || place.back() == ']') return place;
    std::string address = place.substr(1);
    int octets = 0;
    for (const char c : address) octets += c == '.';
    for (int i = octets; i < 4; ++i) address += i == 3 ? "0" : "0.";
    return "[" + address + "/" + std::to_string(8 * octets) + "]";
}

std::string namedWords(const NamedPlaces& places, OutputEncoding encoding)
{
    std::set<std::string> named = places.domains;
    for (const std::string& network : places.networks) named.insert(placeWords(network));
    return listed(named, encoding) + (places.domains.empty() ? "" : " and their subdomains");
}

std::string otherSenderWords(const ReachFinding& finding, const std::string& label, OutputEncoding encoding)
{
    const NamedPlaces& places = finding.places;
    std::string named = places.mailboxes.empty() ? "none" : listed(places.mailboxes, encoding);
    if (!places.openLocalDomains.empty()) {
        named += "; it leaves the local part open at " + listed(places.openLocalDomains, encoding);
    }
    // The examples that hold no '@' are the senders without an address.
    const bool noAddress = finding.example.find('@') == std::string::npos;
    return label + " selects the sender text " + quoted(finding.example, encoding) + ", which holds " +
           (noAddress ? "no address" : "a mailbox that it does not name") + " (it names " + named + ")";
}

}  // namespace

std::string findingWords(const ReachFinding& finding, OutputEncoding encoding)
{
    const std::string label = patternLabel(finding.subject, encoding);
    const bool address = finding.subject.address;
    switch (finding.kind) {
    case ReachFinding::Kind::OtherSender:
        return otherSenderWords(finding, label, encoding);
    case ReachFinding::Kind::AnyDomain:
        return label + " names no domain and allows mail to any, for example the entry " +
               quoted(finding.example, encoding);
    case ReachFinding::Kind::OtherDomain:
        return label + " allows " + quoted(finding.example, encoding) +
               ", mail to a domain that it does not name (it names " + namedWords(finding.places, encoding) + ")";
    case ReachFinding::Kind::AnalysisFault:
        return label + ": the analysis of where its mail can go found " + quoted(finding.example, encoding) + " " +
               patternRole(address).verb + ", but the pattern engine " +
               (finding.engineGaveUp ? "gives up on that search" : "does not find the pattern in it") +
               "; this is a fault of quorvex-check's analysis, so the pattern is not checked: please report it";
    default:
        return label + " was not analysed for where its " + (address ? "mail can go" : "senders can be") + ": " +
               (finding.overBudget ? "its automaton would need more than " + std::to_string(AUTOMATON_STATE_BUDGET) + " states"
                : finding.namingOverBudget
                    ? "reading the domains it names would take more than " + std::to_string(NAMING_STEP_BUDGET) +
                          " steps or name more than " + std::to_string(NAMED_PLACES_BUDGET) + " places"
                    : finding.whyNot);
    }
}
