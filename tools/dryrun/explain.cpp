// The explanation reads what the check itself recorded while it judged the
// send; it searches nothing of its own.
#include "explain.h"

#include <memory>

#include "allow_list_config.h"
#include "check_record.h"
#include "pattern_label.h"

namespace {

// True when `source`, compiled ignoring case, is found in `text`; a pattern
// that does not compile so or a search that gives up finds nothing.
bool foundIgnoringCase(const std::string& source, const std::string& text)
{
    try {
        const Pattern pattern(source, PATTERN_SYNTAX | boost::regex_constants::icase);
        return patternFound(pattern, text);
    } catch (const boost::regex_error&) {
        return false;
    }
}

bool foundAsWritten(const Pattern& pattern, const std::string& text)
{
    try {
        return patternFound(pattern, text);
    } catch (const boost::regex_error&) {
        return false;
    }
}

class Teller {
public:
    Teller(const AllowListConfig& config, const CheckRecord& record, OutputEncoding encoding)
        : config_(config), record_(record), encoding_(encoding)
    {
    }

    std::string entry(std::size_t f, const EntryDecision& d) const
    {
        return std::string(RECIPIENT_FIELDS[f].name) + " \"" + quote(d.entry) + "\": " + decision(f, d);
    }

    std::string gaveUp(const GaveUpSearch& search) const
    {
        if (!search.rule) {
            return "sender \"" + quote(search.text) + "\": the pattern library gave up on the sender pattern of " +
                   where(search.section) + " (" + quote(search.message) +
                   "); it counts as not found, so the section is not selected";
        }
        return std::string(RECIPIENT_FIELDS[search.field].name) + " \"" + quote(search.text) +
               "\": the pattern library gave up on " + rule(search.field, search.rule, search.allList) +
               " of " + where(search.section) + " (" + quote(search.message) + "); it counts as not found";
    }

    // The sender text as the check used it, and the sections it selected;
    // when it selected none, the nearest miss: a section that would select
    // it without its trailing blanks and line ends, or ignoring case.
    std::string sender(const std::string& from) const
    {
        std::string line = "sender \"" + quote(from) + "\": ";
        if (!record_.selected.empty()) {
            line += "selects ";
            for (std::size_t i = 0; i < record_.selected.size(); ++i) {
                line += (i ? ", " : "") + where(record_.selected[i]);
            }
            return line;
        }
        line += "selects no section";
        const std::size_t kept = from.find_last_not_of(" \t\r\n");
        const std::string trimmed = from.substr(0, kept == std::string::npos ? 0 : kept + 1);
        for (const SenderRule& section : config_.senderRules) {
            if (trimmed != from && foundAsWritten(*section.sender, trimmed)) {
                return line + "; " + where(&section) + " would select it without the trailing \"" +
                       quote(from.substr(trimmed.size())) + "\"";
            }
            if (foundIgnoringCase(section.name, from)) {
                return line + "; " + where(&section) + " would select it ignoring case, but case matters";
            }
        }
        return line;
    }

private:
    std::string quote(const std::string& text) const { return quoteForMessage(text, encoding_); }

    // For an entry that no rule allowed: a rule of the default rules or of a
    // selected section that would allow it ignoring case.
    std::string caseHint(std::size_t f, const std::string& entry) const
    {
        std::vector<const SenderRule*> sets = {nullptr};
        sets.insert(sets.end(), record_.selected.begin(), record_.selected.end());
        for (const SenderRule* section : sets) {
            const RuleSet* rules = section ? section->rules.get() : config_.defaultRules.get();
            if (!rules) continue;
            for (const bool allList : {true, false}) {
                for (const PatternRule& r : allList ? rules->all : rules->*RECIPIENT_FIELDS[f].own) {
                    if (foundIgnoringCase(r.source, entry)) {
                        return "; " + rule(f, &r, allList) + " of " + where(section) +
                               " would allow it ignoring case, but case matters";
                    }
                }
            }
        }
        return "";
    }

    std::string where(const SenderRule* section) const
    {
        if (!section) return "the default rules";
        return "section \"" + quote(section->name) + "\" (line " + std::to_string(section->line) + ")";
    }

    std::string rule(std::size_t f, const PatternRule* rule, bool allList) const
    {
        return std::string(allList ? ALL_KEY : RECIPIENT_FIELDS[f].key) + " pattern \"" + quote(rule->source) +
               "\" (line " + std::to_string(rule->line) + ")";
    }

    std::string decision(std::size_t f, const EntryDecision& d) const
    {
        if (d.rule) {
            std::string text = "allowed by " + where(d.section) + ": " + rule(f, d.rule, d.allList);
            if (d.section && !record_.allowed) text += ", but that section does not allow every entry";
            return text;
        }
        std::string text = "not allowed by any rule";
        if (record_.selected.empty()) {
            text += config_.senderRules.empty() ? " (the configuration has no sender sections)"
                                                : " (no section's sender pattern is found in the sender text)";
        }
        return text + caseHint(f, d.entry);
    }

    const AllowListConfig& config_;
    const CheckRecord& record_;
    OutputEncoding encoding_;
};

}  // namespace

std::vector<std::string> explainRecord(const AllowListConfig& config, const std::string& from,
                                       const CheckRecord& record, OutputEncoding encoding)
{
    const Teller teller(config, record, encoding);
    std::vector<std::string> lines;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        for (const EntryDecision& d : record.entries[f]) lines.push_back(teller.entry(f, d));
    }
    // The sender matters only where there are sections to select; the
    // default pass alone may have decided the send before any was tried.
    const bool sectionsTried = !record.allowed || !record.selected.empty() || !record.gaveUp.empty();
    if (!config.senderRules.empty() && sectionsTried) lines.push_back(teller.sender(from));
    // Only the searches of the verdict: those the record alone ran changed nothing.
    for (const GaveUpSearch& search : record.gaveUp) {
        if (search.judged) lines.push_back(teller.gaveUp(search));
    }
    return lines;
}
