// The configuration parse: classifies each line as comment, section header or
// rule line, compiles the rule values into pending lists, and commits a
// section's lists to the store when the next header or the end of file comes.
#include "config_parse.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "allow_list_config.h"
#include "text_utils.h"

namespace {

struct PendingSection {
    std::string name;  // empty before the first header: the default rules
    unsigned line = 0;
    PatternList all, to, cc, bcc;

    bool empty() const { return all.empty() && to.empty() && cc.empty() && bcc.empty(); }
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

CommitResult commit(PendingSection& pending, AllowListConfig& config, ParseListener* listener)
{
    if (pending.empty()) {
        if (listener && !pending.name.empty()) {
            listener->lineSkipped(pending.line, SkipReason::EmptySection, pending.name);
        }
        return CommitResult::Nothing;
    }
    std::unique_ptr<RuleSet> rules(new (std::nothrow) RuleSet);
    if (!rules) return CommitResult::OutOfMemory;
    moveRules(pending.all, rules->all);
    moveRules(pending.to, rules->to);
    moveRules(pending.cc, rules->cc);
    moveRules(pending.bcc, rules->bcc);
    if (!pending.name.empty() && listener) {
        // Compile the name here only to tell the listener why the store
        // drops the section; addRuleSet compiles it for real.
        try {
            compilePattern(pending.name);
        } catch (const boost::regex_error& e) {
            listener->lineSkipped(pending.line, SkipReason::BadSectionName, e.what());
        }
    }
    config.addRuleSet(pending.name, std::move(rules), pending.line);
    return CommitResult::Committed;
}

// True when `key` is `word`, byte for byte and in full length. The length
// is a constant, so the compiler compares the bytes in place.
template <std::size_t N>
bool keyIs(const std::string& key, const char (&word)[N])
{
    return key.size() == N - 1 && std::memcmp(key.data(), word, N - 1) == 0;
}

PatternList* listForKey(PendingSection& pending, const std::string& key)
{
    if (keyIs(key, "ALL")) return &pending.all;
    if (keyIs(key, "TO")) return &pending.to;
    if (keyIs(key, "CC")) return &pending.cc;
    if (keyIs(key, "BCC")) return &pending.bcc;
    return nullptr;
}

// `key` and `value` are the caller's buffers, reused from line to line so
// that splitting a line allocates nothing once they have grown.
void handleRuleLine(const std::string& line, unsigned number, PendingSection& pending, ParseListener* listener,
                    std::string& key, std::string& value)
{
    if (listener) listener->ruleLine(number, line);
    if (!splitKeyValue(line, "=", key, value)) {
        if (listener) {
            const bool noSeparator = line.find('=') == std::string::npos || line.back() == '=';
            listener->lineSkipped(number, noSeparator ? SkipReason::NoSeparator : SkipReason::EmptyKeyOrValue, "");
        }
        return;
    }
    std::string written;
    if (listener) written = key;
    toUpperAscii(key);
    PatternRule rule;
    try {
        rule.pattern = compilePattern(value);
    } catch (const boost::regex_error& e) {
        if (listener) listener->lineSkipped(number, SkipReason::BadPattern, e.what());
        return;
    }
    PatternList* list = listForKey(pending, key);
    if (!list) {
        if (listener) listener->lineSkipped(number, SkipReason::UnknownKey, written);
        return;
    }
    rule.source = value;
    rule.line = number;
    list->push_back(std::move(rule));
    if (listener) listener->patternAdded(number, key, value);
}

bool isHeader(const std::string& line)
{
    return line.size() != 2 && line.front() == '[' && line.back() == ']';
}

}  // namespace

bool parseConfig(const std::string& bytes, AllowListConfig& config, ParseListener* listener)
{
    // Text mode: a byte 0x1A ends the file.
    const std::string::size_type end = std::min(bytes.find('\x1a'), bytes.size());

    PendingSection pending;
    std::string line, key, value;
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
        line.assign(bytes, start, stop - start);
        start = next;
        ++number;

        if (line.empty() || line.front() == '#') continue;
        if (isHeader(line)) {
            if (commit(pending, config, listener) == CommitResult::OutOfMemory) return false;
            pending.name.assign(line, 1, line.size() - 2);
            pending.line = number;
            if (listener) listener->sectionHeader(number, pending.name);
            continue;
        }
        handleRuleLine(line, number, pending, listener, key, value);
    }
    return commit(pending, config, listener) != CommitResult::OutOfMemory;
}
