// The configuration parse: classifies each line as comment, section header or
// rule line, compiles the rule values into pending lists, and commits a
// section's lists to the store, with its name compiled, when the next header
// or the end of file comes.
#include "config_parse.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "recipient_fields.h"
#include "text_utils.h"

namespace {

struct PendingSection {
    std::string name;  // empty before the first header: the default rules
    unsigned line = 0;
    RuleSet rules;

    bool empty() const
    {
        if (!rules.all.empty()) return false;
        for (const RecipientField& field : RECIPIENT_FIELDS) {
            if (!(rules.*field.own).empty()) return false;
        }
        return true;
    }
    void clearRules()
    {
        rules.all.clear();
        for (const RecipientField& field : RECIPIENT_FIELDS) (rules.*field.own).clear();
    }
};

enum class CommitResult { Committed, Nothing, OutOfMemory };

// Moves the rules into a list of exactly their number. `from` keeps its
// buffer for the next section, so the pending lists grow only while the
// largest section is read, instead of from nothing in every section.
void moveRules(PatternList& from, PatternList& to)
{
    to.reserve(from.size());
    for (PatternRule& rule : from) to.push_back(std::move(rule));
    from.clear();
}

ParseFinding sectionFinding(const PendingSection& pending, SkipReason reason, const char* message = "")
{
    ParseFinding finding;
    finding.reason = reason;
    finding.line = pending.line;
    finding.text = "[" + pending.name + "]";
    finding.pattern = pending.name;
    finding.message = message;
    return finding;
}

CommitResult commit(PendingSection& pending, RuleStore& store, ParseListener* listener, bool keepTexts)
{
    if (pending.empty()) {
        if (listener && !pending.name.empty()) {
            listener->lineSkipped(sectionFinding(pending, SkipReason::EmptySection));
        }
        return CommitResult::Nothing;
    }
    SenderRule section;
    if (!pending.name.empty()) {
        try {
            section.sender = listener ? listener->compile(pending.name) : compilePattern(pending.name);
        } catch (const boost::regex_error& e) {
            // A section that selects no sender is dropped with its rules.
            pending.clearRules();
            if (listener) listener->lineSkipped(sectionFinding(pending, SkipReason::BadSectionName, e.what()));
            return CommitResult::Nothing;
        }
    }
    section.rules.reset(new (std::nothrow) RuleSet);
    if (!section.rules) return CommitResult::OutOfMemory;
    moveRules(pending.rules.all, section.rules->all);
    for (const RecipientField& field : RECIPIENT_FIELDS) {
        moveRules(pending.rules.*field.own, (*section.rules).*field.own);
    }
    if (pending.name.empty()) {
        store.defaultRules = std::move(section.rules);
        return CommitResult::Committed;
    }
    if (keepTexts) section.name = pending.name;
    section.line = pending.line;
    store.senderRules.push_back(std::move(section));
    if (listener) listener->sectionAdded(store.senderRules.back());
    return CommitResult::Committed;
}

// Keys are compared byte for byte and in full length, after upper-casing
// ASCII letters: "to" and "To" are TO.
PatternList* listForKey(PendingSection& pending, std::string_view key)
{
    if (key == ALL_KEY) return &pending.rules.all;
    for (const RecipientField& field : RECIPIENT_FIELDS) {
        if (key == field.key) return &(pending.rules.*field.own);
    }
    return nullptr;
}

ParseFinding ruleFinding(SkipReason reason, unsigned number, std::string_view line, std::string_view key,
                         std::string_view value, const char* message = "")
{
    ParseFinding finding;
    finding.reason = reason;
    finding.line = number;
    finding.text = line;
    finding.key = key;
    finding.pattern = value;
    finding.message = message;
    return finding;
}

// The line, key and value are views into the file's bytes: nothing is
// copied but the short key, upper-cased into the caller's buffer `upperKey`
// (kept from line to line, so it allocates nothing), and what the store
// keeps.
void handleRuleLine(std::string_view line, unsigned number, PendingSection& pending, ParseListener* listener,
                    bool keepTexts, std::string& upperKey)
{
    std::string_view key, value;
    if (!splitKeyValue(line, '=', key, value)) {
        if (listener) {
            const bool noSeparator = line.find('=') == std::string_view::npos || line.back() == '=';
            listener->lineSkipped(ruleFinding(noSeparator ? SkipReason::NoSeparator : SkipReason::EmptyKeyOrValue,
                                              number, line, key, value));
        }
        return;
    }
    PatternRule rule;
    try {
        rule.pattern = listener ? listener->compile(value) : compilePattern(value);
    } catch (const boost::regex_error& e) {
        if (listener) listener->lineSkipped(ruleFinding(SkipReason::BadPattern, number, line, key, value, e.what()));
        return;
    }
    upperKey.assign(key);
    toUpperAscii(upperKey);
    PatternList* list = listForKey(pending, upperKey);
    if (!list) {
        if (listener) listener->lineSkipped(ruleFinding(SkipReason::UnknownKey, number, line, key, value));
        return;
    }
    if (keepTexts) rule.source = value;
    rule.line = number;
    list->push_back(std::move(rule));
    if (listener) listener->ruleAdded(list->back());
}

bool isHeader(std::string_view line)
{
    return line.size() != 2 && line.front() == '[' && line.back() == ']';
}

}  // namespace

bool parseConfig(const std::string& bytes, RuleStore& store, ParseListener* listener, RuleTexts texts)
{
    const bool keepTexts = texts == RuleTexts::Keep || listener;
    // Text mode: a byte 0x1A ends the file.
    const std::string::size_type end = std::min(bytes.find('\x1a'), bytes.size());

    PendingSection pending;
    std::string upperKey;
    unsigned number = 0;
    std::string::size_type start = 0;
    while (start < end) {
        std::string::size_type stop = bytes.find('\n', start);
        std::string::size_type next;
        if (stop == std::string::npos || stop >= end) {
            stop = end;  // a last line without a line feed
            next = end;
        } else {
            next = stop + 1;
            // CR LF reads as LF; a CR anywhere else stays in the line.
            if (stop > start && bytes[stop - 1] == '\r') --stop;
        }
        const std::string_view line(bytes.data() + start, stop - start);
        start = next;
        ++number;

        if (line.empty() || line.front() == '#') continue;
        if (isHeader(line)) {
            if (commit(pending, store, listener, keepTexts) == CommitResult::OutOfMemory) return false;
            pending.name.assign(line.substr(1, line.size() - 2));
            pending.line = number;
            continue;
        }
        handleRuleLine(line, number, pending, listener, keepTexts, upperKey);
    }
    return commit(pending, store, listener, keepTexts) != CommitResult::OutOfMemory;
}
