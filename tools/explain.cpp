// The explanation replays the check's two passes with the check's own field
// matching, and keeps, next to each field text, which original entry every
// remaining line came from, so that each entry can be told what decided it.
#include "explain.h"

#include <stdexcept>

#include "allow_list_config.h"
#include "field_match.h"

namespace {

struct Line {
    std::size_t entry;  // index into the field's original entries
    std::string text;   // the entry as the next list will read it
};

struct FieldState {
    std::string text;
    std::vector<Line> lines;
};

enum class Outcome { Open, Allowed, DroppedOut };

struct Decision {
    Outcome outcome = Outcome::Open;
    const SenderRule* section = nullptr;  // null: the default rules
    const char* list = nullptr;           // "ALL", "TO", "CC" or "BCC"
    const PatternRule* rule = nullptr;
};

const char* const FIELD_NAMES[3] = {"to", "cc", "bcc"};
const char* const OWN_LIST_NAMES[3] = {"TO", "CC", "BCC"};

const PatternList& ownList(const RuleSet& rules, int field)
{
    return field == 0 ? rules.to : field == 1 ? rules.cc : rules.bcc;
}

// Thrown by the replay's searches in place of the library's error, so that
// the error names the pattern that gave up.
class SearchGaveUp : public std::runtime_error {
public:
    explicit SearchGaveUp(GaveUpSearch gaveUp) : std::runtime_error(gaveUp.message), search(std::move(gaveUp)) {}
    GaveUpSearch search;
};

bool found(const Pattern& pattern, const std::string& text, unsigned line, const std::string& source,
           bool addressPattern)
{
    try {
        return patternFound(pattern, text);
    } catch (const boost::regex_error& error) {
        throw SearchGaveUp(GaveUpSearch{line, source, addressPattern, error.what()});
    }
}

// findAllowingRule of the check, in its order, one search at a time so
// that a search that gives up is known by its rule.
const PatternRule* allowingRule(const PatternList& list, const std::string& text)
{
    for (const PatternRule& rule : list) {
        if (found(*rule.pattern, text, rule.line, rule.source, true)) return &rule;
    }
    return nullptr;
}

using Decisions = std::vector<Decision>;

// Collecting mode on a tracked field. The core's own checkField writes the
// remainder, so the text that later lists read is exactly the check's; the
// explanation only adds which original entry each remaining line is.
bool collect(const PatternList& list, const char* listName, const SenderRule* section, FieldState& state,
             Decisions& decisions)
{
    if (state.text.empty()) return true;
    if (list.empty()) return false;
    std::vector<Line> kept;
    for (const Line& line : state.lines) {
        if (const PatternRule* rule = allowingRule(list, line.text)) {
            decisions[line.entry] = Decision{Outcome::Allowed, section, listName, rule};
        } else {
            kept.push_back(line);
        }
    }
    std::string remainder = state.text;
    const bool passed = checkField(list, remainder, true);

    std::vector<std::string> reread;
    forEachEntry(remainder, [&](const char* first, const char* last) {
        reread.emplace_back(first, last);
        return true;
    });
    // Pair the remainder's lines with the refused lines, in order. A refused
    // line reads back as itself or without one trailing carriage return; an
    // empty one may not read back at all, and then it drops out here.
    std::vector<Line> next;
    std::size_t j = 0;
    for (const Line& line : kept) {
        const std::string& text = line.text;
        const bool same = j < reread.size() &&
                          (reread[j] == text || (!text.empty() && text.back() == '\r' &&
                                                 reread[j].size() + 1 == text.size() &&
                                                 text.compare(0, reread[j].size(), reread[j]) == 0));
        if (same) {
            next.push_back(Line{line.entry, reread[j++]});
        } else {
            decisions[line.entry] = Decision{Outcome::DroppedOut, section, listName, nullptr};
        }
    }
    state.text.swap(remainder);
    state.lines.swap(next);
    return passed;
}

// Stopping mode: true when every line is allowed; the refused line, if any,
// is left undecided.
bool judgeStopping(const PatternList& list, const char* listName, const SenderRule* section, const FieldState& state,
                   Decisions& decisions)
{
    if (state.text.empty()) return true;
    if (list.empty()) return false;
    for (const Line& line : state.lines) {
        const PatternRule* rule = allowingRule(list, line.text);
        if (!rule) return false;
        decisions[line.entry] = Decision{Outcome::Allowed, section, listName, rule};
    }
    return !state.lines.empty();
}

class Explainer {
public:
    Explainer(const AllowListConfig& config, const std::string& from, const std::string* texts[3],
              OutputEncoding encoding)
        : config_(config), from_(from), encoding_(encoding)
    {
        for (int f = 0; f < 3; ++f) {
            fields_[f].text = *texts[f];
            forEachEntry(*texts[f], [&](const char* first, const char* last) {
                fields_[f].lines.push_back(Line{entries_[f].size(), std::string(first, last)});
                entries_[f].emplace_back(first, last);
                return true;
            });
            decisions_[f].resize(entries_[f].size());
        }
    }

    // The check's two passes alone, with the check's searches in its order.
    bool judge() { return defaultPass() || sectionPass(); }

    Explanation run()
    {
        Explanation result;
        result.allowed = judge();
        for (int f = 0; f < 3; ++f) {
            for (std::size_t e = 0; e < entries_[f].size(); ++e) {
                result.lines.push_back(std::string(FIELD_NAMES[f]) + " \"" + quote(entries_[f][e]) +
                                       "\": " + describe(f, e, result.allowed));
            }
        }
        return result;
    }

private:
    bool defaultPass()
    {
        const RuleSet* rules = config_.defaultRules.get();
        if (!rules) return false;
        bool passed = true;
        for (int f = 0; f < 3; ++f) {
            if (collect(rules->all, "ALL", nullptr, fields_[f], decisions_[f])) continue;
            if (!collect(ownList(*rules, f), OWN_LIST_NAMES[f], nullptr, fields_[f], decisions_[f])) passed = false;
        }
        return passed;
    }

    bool sectionPass()
    {
        for (const SenderRule& section : config_.senderRules) {
            if (!found(*section.sender, from_, section.line, section.name, false)) continue;
            found_.push_back(&section);
            Decisions local[3] = {decisions_[0], decisions_[1], decisions_[2]};
            bool passed = true;
            for (int f = 0; f < 3 && passed; ++f) {
                FieldState copy = fields_[f];
                if (collect(section.rules->all, "ALL", &section, copy, local[f])) continue;
                passed = judgeStopping(ownList(*section.rules, f), OWN_LIST_NAMES[f], &section, copy, local[f]);
            }
            if (passed) {
                for (int f = 0; f < 3; ++f) decisions_[f].swap(local[f]);
                return true;
            }
        }
        return false;
    }

    std::string quote(const std::string& text) const { return quoteForMessage(text, encoding_); }

    std::string where(const Decision& d) const
    {
        if (!d.section) return "the default rules";
        return "section \"" + quote(d.section->name) + "\" (line " + std::to_string(d.section->line) + ")";
    }

    std::string rule(const Decision& d) const
    {
        return std::string(d.list) + " pattern \"" + quote(d.rule->source) + "\" (line " +
               std::to_string(d.rule->line) + ")";
    }

    // For a refused send: the first found section whose lists would allow
    // this entry, read as that section reads it, had the section not refused
    // another entry.
    std::string sectionThatWouldAllow(int f, std::size_t entry) const
    {
        for (const SenderRule* section : found_) {
            FieldState copy = fields_[f];
            Decisions scratch(decisions_[f].size());
            collect(section->rules->all, "ALL", section, copy, scratch);
            Decision d = scratch[entry];
            if (d.outcome != Outcome::Allowed) {
                d = Decision{Outcome::Open, section, OWN_LIST_NAMES[f], nullptr};
                for (const Line& line : copy.lines) {
                    if (line.entry == entry) d.rule = allowingRule(ownList(*section->rules, f), line.text);
                }
            }
            if (d.rule) {
                return "allowed by " + where(d) + ": " + rule(d) + ", but that section does not allow every entry";
            }
        }
        return "";
    }

    std::string describe(int f, std::size_t entry, bool allowed) const
    {
        const Decision& d = decisions_[f][entry];
        switch (d.outcome) {
        case Outcome::Allowed:
            return "allowed by " + where(d) + ": " + rule(d);
        case Outcome::DroppedOut:
            return "not allowed by the " + std::string(d.list) + " list of " + where(d) +
                   "; as an empty entry it drops out of what is judged next";
        case Outcome::Open:
            break;
        }
        if (!allowed) {
            std::string would = sectionThatWouldAllow(f, entry);
            if (!would.empty()) return would;
        }
        std::string text = "not allowed by any rule";
        if (found_.empty()) {
            text += config_.senderRules.empty() ? " (the configuration has no sender sections)"
                                                : " (no section's sender pattern is found in the sender text)";
        }
        return text;
    }

    const AllowListConfig& config_;
    const std::string& from_;
    OutputEncoding encoding_;
    FieldState fields_[3];
    std::vector<std::string> entries_[3];
    Decisions decisions_[3];
    std::vector<const SenderRule*> found_;
};

}  // namespace

Explanation explainCheck(const AllowListConfig& config, const std::string& from, const std::string& to,
                         const std::string& cc, const std::string& bcc, OutputEncoding encoding)
{
    const std::string* texts[3] = {&to, &cc, &bcc};
    return Explainer(config, from, texts, encoding).run();
}

bool findSearchThatGivesUp(const AllowListConfig& config, const std::string& from, const std::string& to,
                           const std::string& cc, const std::string& bcc, GaveUpSearch& search)
{
    const std::string* texts[3] = {&to, &cc, &bcc};
    try {
        Explainer(config, from, texts, OutputEncoding::Utf8).judge();
    } catch (const SearchGaveUp& error) {
        search = error.search;
        return true;
    }
    return false;
}
