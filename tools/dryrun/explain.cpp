// The explanation reads what the check itself recorded while it judged the
// send; it searches nothing of its own but the hints' patterns ignoring
// case, each compiled once in a run.
#include "explain.h"

#include <optional>

#include "case_blind.h"
#include "check_record.h"
#include "check_verdict.h"
#include "display_name_miss.h"
#include "pattern_label.h"
#include "rule_store.h"

namespace {

// The address inside the angle brackets of a text that carries a display
// name ("山田 太郎 <yamada@example.co.jp>"), or nothing for a bare address.
std::optional<std::string> bareAddress(const std::string& text)
{
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    if (last == std::string::npos || text[last] != '>') return std::nullopt;
    const std::size_t open = text.rfind('<', last);
    if (open == std::string::npos) return std::nullopt;
    const std::string inside = text.substr(open + 1, last - open - 1);
    if (inside.find('@') == std::string::npos || inside.find_first_of("<> \t") != std::string::npos) {
        return std::nullopt;
    }
    return inside;
}

class Teller {
public:
    Teller(const RuleStore& rules, const CheckVerdict& verdict, const CheckRecord& record, OutputEncoding encoding,
           CaseVariants& variants)
        : rules_(rules), verdict_(verdict), record_(record), encoding_(encoding), variants_(variants)
    {
    }

    std::string entry(std::size_t f, const EntryDecision& d)
    {
        return std::string(RECIPIENT_FIELDS[f].name) + " \"" + quote(d.entry) + "\": " + decision(f, d);
    }

    // A field whose text holds line feeds alone: collecting takes nothing
    // from it, so only an ALL list lets it pass, and the default pass empties
    // it for the sections when either of its lists has a rule.
    std::string noEntry(std::size_t f) const
    {
        const RecipientField& field = RECIPIENT_FIELDS[f];
        const std::string line = std::string(field.name) + " of only line feeds (no entry): ";
        const RuleSet* defaults = rules_.defaultRules.get();
        if (defaults && !defaults->all.empty()) return line + "allowed by the default rules, whose ALL list has a rule";
        const std::string why = std::string("only an ALL rule lets a field without entries pass, and ") +
                                (defaults ? "the default rules have none" : "there are no default rules");
        // The section that allowed the send is the last one tried.
        const SenderRule* allowing = verdict_.allowed && !record_.selected.empty() ? record_.selected.back() : nullptr;
        if (defaults && !(defaults->*field.own).empty()) {
            const std::string emptied = "the default rules' " + std::string(field.key) + " list leaves it empty (" + why + ")";
            if (allowing) return line + "allowed by " + where(allowing) + ": " + emptied;
            if (!record_.selected.empty()) return line + "allowed by every section: " + emptied;
            return line + "not allowed: " + emptied + ", which only a section that selects the sender lets pass" +
                   (rules_.senderRules.empty() ? " (the configuration has no sender sections)"
                                               : " (no section's sender pattern is found in the sender text)");
        }
        if (allowing) return line + "allowed by " + where(allowing) + ", whose ALL list has a rule (" + why + ")";
        for (const SenderRule* section : record_.selected) {
            if (!section->rules->all.empty()) {
                return line + "allowed by " + where(section) + ", whose ALL list has a rule, but that section does not" +
                       " allow every entry";
            }
        }
        return line + "not allowed: " + why + (record_.selected.empty() ? "" : ", nor has a section the sender selects");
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
    std::string sender(const std::string& from)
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
        const bool fromHasCase = variants_.hasCase(from);
        for (const SenderRule& section : rules_.senderRules) {
            if (trimmed != from && searchPattern(*section.sender, trimmed).found()) {
                return line + "; " + where(&section) + " would select it without the trailing \"" +
                       quote(from.substr(trimmed.size())) + "\"";
            }
            if (variants_.found(variants_.of(section.name), section.name, from, fromHasCase)) {
                return line + "; " + where(&section) + " would select it ignoring case, but case matters";
            }
        }
        if (const std::optional<std::string> bare = bareAddress(from)) {
            // A section written for the display name that misses it for
            // another cause is the one to name; else the first for the address.
            const SenderRule* named = nullptr;
            DisplayNameMiss miss;
            for (const SenderRule& section : rules_.senderRules) {
                if (!searchPattern(*section.sender, *bare).found()) continue;
                const DisplayNameMiss cause = displayNameMiss(section.name, from);
                if (!named || (miss.cause == DisplayNameMiss::Cause::DisplayName &&
                               cause.cause != DisplayNameMiss::Cause::DisplayName)) {
                    named = &section;
                    miss = cause;
                }
            }
            if (named) {
                return line + "; " + where(named) + " would select the bare address \"" + quote(*bare) + "\"" +
                       displayNameMissWords(miss, "sender text", "write the section's pattern for the text with it",
                                            encoding_);
            }
        }
        return line;
    }

private:
    std::string quote(const std::string& text) const { return quoteForMessage(text, encoding_); }

    // The variants of a list's rules, in its order, looked up once per send
    // rather than once per entry.
    const std::vector<CaseVariant*>& variantsOf(const PatternList& list)
    {
        std::vector<CaseVariant*>& found = lists_[&list];
        if (found.size() != list.size()) {
            found.clear();
            for (const PatternRule& r : list) found.push_back(&variants_.of(r.source));
        }
        return found;
    }

    // The first rule of the default rules or of a selected section, for
    // field `f`, that `allows(list, i)` holds for, named with `why` after it;
    // "" when none does.
    template <typename Allows>
    std::string firstRule(std::size_t f, Allows allows, const std::string& why) const
    {
        std::vector<const SenderRule*> sets = {nullptr};
        sets.insert(sets.end(), record_.selected.begin(), record_.selected.end());
        for (const SenderRule* section : sets) {
            const RuleSet* rules = section ? section->rules.get() : rules_.defaultRules.get();
            if (!rules) continue;
            for (const bool allList : {true, false}) {
                const PatternList& list = allList ? rules->all : rules->*RECIPIENT_FIELDS[f].own;
                for (std::size_t i = 0; i < list.size(); ++i) {
                    if (allows(list, i)) return "; " + rule(f, &list[i], allList) + " of " + where(section) + why;
                }
            }
        }
        return "";
    }

    // For an entry that no rule allowed: a rule that would allow it
    // ignoring case.
    std::string caseHint(std::size_t f, const std::string& entry)
    {
        const bool entryHasCase = variants_.hasCase(entry);
        const PatternList* last = nullptr;
        const std::vector<CaseVariant*>* variants = nullptr;
        return firstRule(
            f,
            [&](const PatternList& list, std::size_t i) {
                if (&list != last) {
                    last = &list;
                    variants = &variantsOf(list);
                }
                return variants_.found(*(*variants)[i], list[i].source, entry, entryHasCase);
            },
            " would allow it ignoring case, but case matters");
    }

    // For an entry that no rule allowed and that carries a display name: a
    // rule that would allow its bare address.
    std::string displayNameHint(std::size_t f, const std::string& entry)
    {
        const std::optional<std::string> bare = bareAddress(entry);
        if (!bare) return "";
        // A rule written for the display name that misses it for another
        // cause is the one to name; else the first that takes the address.
        DisplayNameMiss miss;
        const auto takesBare = [&](const PatternList& list, std::size_t i) {
            return searchPattern(*list[i].pattern, *bare).found();
        };
        const std::string wouldAllow = " would allow the bare address \"" + quote(*bare) + "\"";
        std::string rule = firstRule(
            f,
            [&](const PatternList& list, std::size_t i) {
                if (!takesBare(list, i)) return false;
                miss = displayNameMiss(list[i].source, entry);
                return miss.cause != DisplayNameMiss::Cause::DisplayName;
            },
            wouldAllow);
        if (rule.empty()) {
            miss = DisplayNameMiss();
            rule = firstRule(f, takesBare, wouldAllow);
        }
        if (rule.empty()) return "";
        return rule + displayNameMissWords(miss, "entry", "write the pattern for the entry with it", encoding_);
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

    std::string decision(std::size_t f, const EntryDecision& d)
    {
        if (d.rule) {
            std::string text = "allowed by " + where(d.section) + ": " + rule(f, d.rule, d.allList);
            if (d.section && !verdict_.allowed) text += ", but that section does not allow every entry";
            return text;
        }
        std::string text = "not allowed by any rule";
        if (record_.selected.empty()) {
            text += rules_.senderRules.empty() ? " (the configuration has no sender sections)"
                                               : " (no section's sender pattern is found in the sender text)";
        }
        const std::string hint = caseHint(f, d.entry);
        return text + (hint.empty() ? displayNameHint(f, d.entry) : hint);
    }

    const RuleStore& rules_;
    const CheckVerdict& verdict_;
    const CheckRecord& record_;
    OutputEncoding encoding_;
    CaseVariants& variants_;
    std::unordered_map<const PatternList*, std::vector<CaseVariant*>> lists_;
};

}  // namespace

CaseVariant& CaseVariants::of(const std::string& source)
{
    const auto [at, added] = variants_.try_emplace(source);
    if (added) at->second.caseBlind = ignoringCaseChangesNothing(source);
    return at->second;
}

bool CaseVariants::hasCase(const std::string& text) const
{
    for (const char c : text) {
        if (traits_.translate_nocase(c) != c) return true;
    }
    return false;
}

bool CaseVariants::found(CaseVariant& variant, const std::string& source, const std::string& text, bool textHasCase)
{
    if (variant.caseBlind && !textHasCase) return false;
    if (!variant.compiled) {
        variant.compiled = true;
        try {
            variant.pattern = compilePattern(source, LetterCase::Ignored);
        } catch (const boost::regex_error&) {
        }
    }
    return variant.pattern && searchPattern(*variant.pattern, text).found();
}

std::vector<std::string> explainRecord(const RuleStore& rules, const SendTexts& send, const CheckVerdict& verdict,
                                       const CheckRecord& record, OutputEncoding encoding, CaseVariants& variants)
{
    Teller teller(rules, verdict, record, encoding, variants);
    const std::string& from = send.from;
    std::vector<std::string> lines;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        for (const EntryDecision& d : record.entries[f]) lines.push_back(teller.entry(f, d));
        if (record.entries[f].empty() && !send.fields[f].empty()) lines.push_back(teller.noEntry(f));
    }
    // The sender matters only where there are sections to select; the
    // default pass alone may have decided the send before any was tried.
    const bool sectionsTried = !verdict.allowed || !record.selected.empty() || !verdict.gaveUp.empty();
    if (!rules.senderRules.empty() && sectionsTried) lines.push_back(teller.sender(from));
    for (const GaveUpSearch& search : verdict.gaveUp) lines.push_back(teller.gaveUp(search));
    return lines;
}
