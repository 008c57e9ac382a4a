// Sender selection and rule evaluation, done once per send on the entries
// where they stand in the send's own texts: the default pass marks what its
// rules allow, then each section whose sender pattern is found judges what
// is left. The same evaluation keeps a record of its reasons when asked.
#include "send_evaluation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "check_record.h"
#include "field_entries.h"

namespace {

struct Entry {
    const char* first;
    const char* last;
    bool open;  // no rule of the default pass allowed it
};

// A section's choice for one entry, kept only while it is recorded.
struct Choice {
    const PatternRule* rule = nullptr;
    bool allList = false;
};

// The first rule of `list` whose pattern is found in the entry, or null. A
// search that the pattern library gives up on counts as "not found" for its
// rule and the next rule is tried: the verdict only grows with matches, so a
// search that did not finish can never allow what a finished one refuses.
// `gaveUp(rule, message)` hears of every such search.
template <typename GaveUp>
const PatternRule* findAllowingRule(const PatternList& list, const char* first, const char* last, GaveUp gaveUp)
{
    for (const PatternRule& rule : list) {
        PatternSearch search = searchPattern(*rule.pattern, first, last);
        if (search.found()) return &rule;
        if (search.gaveUp()) gaveUp(rule, std::move(search.message));
    }
    return nullptr;
}

class Evaluation {
public:
    Evaluation(const RuleStore& rules, const SendTexts& send, CheckRecord* record)
        : rules_(rules), from_(send.from), record_(record)
    {
        // At most one entry per line: one allocation for all of them.
        std::size_t lines = 0;
        for (const std::string& field : send.fields) {
            lines += static_cast<std::size_t>(std::count(field.begin(), field.end(), '\n')) + 1;
        }
        entries_.reserve(lines);
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
            begin_[f] = entries_.size();
            hasText_[f] = !send.fields[f].empty();
            forEachEntry(send.fields[f], [this](const char* first, const char* last) {
                entries_.push_back(Entry{first, last, true});
                return true;
            });
        }
        begin_[RECIPIENT_FIELD_COUNT] = entries_.size();
        if (record_) {
            *record_ = CheckRecord();
            choices_.resize(entries_.size());
            for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
                for (std::size_t i = begin_[f]; i < begin_[f + 1]; ++i) {
                    record_->entries[f].push_back(EntryDecision{text(i), nullptr, nullptr, false});
                }
            }
        }
    }

    CheckVerdict run()
    {
        bool allowed = rules_.defaultRules && defaultPass(*rules_.defaultRules);
        // One section must allow the whole remainder; the remainder stays as
        // the default pass left it, so the order of the sections never
        // changes the verdict, only the order of the names in the notice.
        for (auto section = rules_.senderRules.begin(); !allowed && section != rules_.senderRules.end(); ++section) {
            if (!selects(*section)) continue;
            if (record_) record_->selected.push_back(&*section);
            allowed = sectionAllows(*section);
        }
        verdict_.allowed = allowed;
        // An allowed send shows no notice, whatever the sections before the
        // allowing one refused. A search that gave up may have hidden a
        // match anywhere: the names a refusal would list could be the wrong
        // ones, and the fault may be the configuration's. The general text
        // says both.
        if (allowed || !verdict_.gaveUp.empty()) verdict_.listed.clear();
        return std::move(verdict_);
    }

private:
    std::string text(std::size_t i) const { return std::string(entries_[i].first, entries_[i].last); }

    EntryDecision& decision(std::size_t f, std::size_t i) { return record_->entries[f][i - begin_[f]]; }

    // Past the point where the check itself stops, a search that gives up
    // changes nothing, and nobody is told of it.
    void noteGaveUp(const SenderRule* section, const PatternRule* rule, bool allList, std::size_t f,
                    std::string searched, std::string message)
    {
        if (recordingOnly_) return;
        verdict_.gaveUp.push_back(GaveUpSearch{section, rule, allList, f, std::move(searched), std::move(message)});
    }

    const PatternRule* search(const PatternList& list, std::size_t f, std::size_t i, const SenderRule* section,
                              bool allList)
    {
        const Entry& e = entries_[i];
        return findAllowingRule(list, e.first, e.last, [&](const PatternRule& rule, std::string message) {
            noteGaveUp(section, &rule, allList, f, text(i), std::move(message));
        });
    }

    // A sender pattern whose search gives up does not select its section.
    bool selects(const SenderRule& section)
    {
        PatternSearch search = searchPattern(*section.sender, from_);
        if (search.gaveUp()) noteGaveUp(&section, nullptr, false, 0, from_, std::move(search.message));
        return search.found();
    }

    // Default pass on one list of one field: every open entry is judged, and
    // the field keeps those that the list did not allow. True when at least
    // one entry was judged and all were allowed; an empty field passes.
    bool collect(const PatternList& list, std::size_t f, bool allList)
    {
        if (!hasText_[f]) return true;
        if (list.empty()) return false;
        std::size_t tried = 0;
        bool refused = false;
        for (std::size_t i = begin_[f]; i < begin_[f + 1]; ++i) {
            if (!entries_[i].open) continue;
            ++tried;
            if (const PatternRule* rule = search(list, f, i, nullptr, allList)) {
                entries_[i].open = false;
                if (record_) decision(f, i) = EntryDecision{text(i), rule, nullptr, allList};
            } else {
                refused = true;
            }
        }
        hasText_[f] = refused;
        return tried > 0 && !refused;
    }

    // All three fields are judged even after one fails, so that every field
    // is cut down to its remainder for the sections.
    bool defaultPass(const RuleSet& rules)
    {
        bool passed = true;
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
            if (collect(rules.all, f, true)) continue;
            if (!collect(rules.*RECIPIENT_FIELDS[f].own, f, false)) passed = false;
        }
        return passed;
    }

    void choose(std::size_t i, const PatternRule* rule, bool allList)
    {
        if (record_) choices_[i] = Choice{rule, allList};
    }

    // Section pass on one field, which is not changed: the section's ALL
    // judges every open entry, then the field's own list what ALL left,
    // stopping at the first entry it refuses, which the notice lists.
    // Without an ALL list the own list reads the open entries.
    bool judgeField(const SenderRule& section, std::size_t f)
    {
        if (!hasText_[f]) return true;
        const RuleSet& rules = *section.rules;
        const PatternList& own = rules.*RECIPIENT_FIELDS[f].own;
        left_.clear();
        for (std::size_t i = begin_[f]; i < begin_[f + 1]; ++i) {
            if (!entries_[i].open) continue;
            if (rules.all.empty()) {
                left_.push_back(i);
            } else if (const PatternRule* rule = search(rules.all, f, i, &section, true)) {
                choose(i, rule, true);
            } else {
                left_.push_back(i);
            }
        }
        if (!rules.all.empty() && left_.empty()) return true;
        // An own list that is empty, or a field whose text holds no entry,
        // refuses without naming one.
        if (own.empty() || left_.empty()) return false;
        bool passed = true;
        for (const std::size_t i : left_) {
            if (const PatternRule* rule = search(own, f, i, &section, false)) {
                choose(i, rule, false);
                continue;
            }
            if (!recordingOnly_) verdict_.listed.push_back(text(i));
            passed = false;
            // The check stops here. A record goes on, to tell what else
            // this section would have allowed; that changes nothing.
            if (!record_) return false;
            recordingOnly_ = true;
        }
        return passed;
    }

    bool sectionAllows(const SenderRule& section)
    {
        if (record_) std::fill(choices_.begin(), choices_.end(), Choice());
        bool allowed = true;
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT && (allowed || record_); ++f) {
            if (judgeField(section, f)) continue;
            allowed = false;
            recordingOnly_ = true;
        }
        recordingOnly_ = false;
        if (record_) keepChoices(section, allowed);
        return allowed;
    }

    // The allowing section's choices replace all others; a refusing one's
    // fill only entries that no earlier section allowed.
    void keepChoices(const SenderRule& section, bool allowed)
    {
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
            for (std::size_t i = begin_[f]; i < begin_[f + 1]; ++i) {
                if (!entries_[i].open) continue;
                EntryDecision& d = decision(f, i);
                if (allowed || (!d.rule && choices_[i].rule)) {
                    d.rule = choices_[i].rule;
                    d.section = choices_[i].rule ? &section : nullptr;
                    d.allList = choices_[i].allList;
                }
            }
        }
    }

    const RuleStore& rules_;
    const std::string& from_;
    CheckRecord* record_;
    CheckVerdict verdict_;
    std::vector<Entry> entries_;  // the entries of all fields, To first
    std::size_t begin_[RECIPIENT_FIELD_COUNT + 1] = {};
    bool hasText_[RECIPIENT_FIELD_COUNT] = {};  // the field's remainder is not the empty text
    std::vector<std::size_t> left_;            // what a section's ALL did not allow in one field
    std::vector<Choice> choices_;              // recorded only
    bool recordingOnly_ = false;               // past the point where the check itself stops
};

}  // namespace

CheckVerdict evaluateRecipients(const RuleStore& rules, const SendTexts& send, CheckRecord* record)
{
    return Evaluation(rules, send, record).run();
}

std::vector<const SenderRule*> selectingSections(const RuleStore& rules, const std::string& from)
{
    std::vector<const SenderRule*> sections;
    for (const SenderRule& section : rules.senderRules) {
        // A search that gives up selects nothing, as in the check.
        if (searchPattern(*section.sender, from).found()) sections.push_back(&section);
    }
    return sections;
}
