// The explanation reads what the check itself recorded while it judged the
// send; it searches nothing of its own.
#include "explain.h"

#include "allow_list_config.h"
#include "check_record.h"
#include "pattern_label.h"

namespace {

// Turns what a CheckRecord holds into one-line messages; every configuration or entry text passes
// through quoteForMessage, so control bytes and stray bytes cannot break a message across lines,
// and the result is in the chosen output encoding.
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
        // A give-up with no rule was a search of a section's sender pattern, so the message names
        // the section rather than a field and pattern.
        if (!search.rule) {
            return "sender \"" + quote(search.text) + "\": the pattern library gave up on the sender pattern of " +
                   where(search.section) + " (" + quote(search.message) +
                   "); it counts as not found, so the section is not selected";
        }
        return std::string(RECIPIENT_FIELDS[search.field].name) + " \"" + quote(search.text) +
               "\": the pattern library gave up on " + rule(search.field, search.rule, search.allList) +
               " of " + where(search.section) + " (" + quote(search.message) + "); it counts as not found";
    }

private:
    std::string quote(const std::string& text) const { return quoteForMessage(text, encoding_); }

    std::string where(const SenderRule* section) const
    {
        if (!section) return "the default rules";
        return "section \"" + quote(section->name) + "\" (line " + std::to_string(section->line) + ")";
    }

    // When allList is set, the pattern sits in the list that applies to every field, so its key is
    // ALL_KEY rather than the field's own key.
    std::string rule(std::size_t f, const PatternRule* rule, bool allList) const
    {
        return std::string(allList ? ALL_KEY : RECIPIENT_FIELDS[f].key) + " pattern \"" + quote(rule->source) +
               "\" (line " + std::to_string(rule->line) + ")";
    }

    std::string decision(std::size_t f, const EntryDecision& d) const
    {
        if (d.rule) {
            std::string text = "allowed by " + where(d.section) + ": " + rule(f, d.rule, d.allList);
            // A section's rule allowed this entry, yet the whole send was refused, so some other
            // entry failed under that section; the note stops the line from reading as a full
            // allowance.
            if (d.section && !record_.allowed) text += ", but that section does not allow every entry";
            return text;
        }
        std::string text = "not allowed by any rule";
        // With no selected section, the note says whether there are no sections at all or none
        // whose sender pattern was found.
        if (record_.selected.empty()) {
            text += config_.senderRules.empty() ? " (the configuration has no sender sections)"
                                                : " (no section's sender pattern is found in the sender text)";
        }
        return text;
    }

    const AllowListConfig& config_;
    const CheckRecord& record_;
    OutputEncoding encoding_;
};

}  // namespace

// The unnamed string parameter is not read; lines come field by field in field order, each field's
// entries in record order, then the give-ups.
std::vector<std::string> explainRecord(const AllowListConfig& config, const std::string&, const CheckRecord& record,
                                       OutputEncoding encoding)
{
    const Teller teller(config, record, encoding);
    std::vector<std::string> lines;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        for (const EntryDecision& d : record.entries[f]) lines.push_back(teller.entry(f, d));
    }
    // Only the searches of the verdict: those the record alone ran changed nothing.
    for (const GaveUpSearch& search : record.gaveUp) {
        if (search.judged) lines.push_back(teller.gaveUp(search));
    }
    return lines;
}
