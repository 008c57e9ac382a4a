// The generators and the judge of proof_claims.h. The judge reads the
// claims from the comparison's and the policy lines' results and tries each
// on sends of its own making, with a reading of the lines over sets of its
// own (which sends a line describes), so that the tool's reading is not
// checked against itself.
#include "proof_claims.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "allow_list_config.h"
#include "config_parse.h"
#include "field_entries.h"
#include "language_compare.h"
#include "pattern.h"
#include "policy_file.h"
#include "policy_sets.h"
#include "send_verdict.h"
#include "verdict_model.h"

namespace {

const std::string YAMADA = "\x8E\x52\x93\x63";  // 山田 in Shift_JIS

template <typename T>
const T& pick(Chooser& choose, const std::vector<T>& items)
{
    return items[choose.below(items.size())];
}

// Recipient patterns: anchored and not, a display name, an alternation and
// its class, ones that may give up on long entries, and ones the analysis
// only approximates (a look-ahead, a back-reference).
const std::vector<std::string>& entryPatterns()
{
    static const std::vector<std::string> patterns{
        "^a@x\\.jp$",         "^[a-z]+@x\\.jp$",        "@x\\.jp$",
        "x\\.jp",             "^[^@\\s]+@y\\.co\\.jp$", "^(a|b)@x\\.jp$",
        "^[ab]@x\\.jp$",      "^$",                     "^\"?" + YAMADA + "\"? <a@x\\.jp>$",
        "^([a-z]|\\.)+@x\\.jp$", "^(?:a*a*b|a*)$",      "^(?!b)[a-z]+@x\\.jp$",
        "^(a)\\1@x\\.jp$",    "b",                      "^[a-z.]+@x\\.jp$",
        "^(?:a*b|a*)$",
    };
    return patterns;
}

// Patterns of one language written two ways, the second of which the
// library never gives up on.
const std::vector<std::pair<std::string, std::string>>& sameLanguage()
{
    static const std::vector<std::pair<std::string, std::string>> pairs{
        {"^([a-z]|\\.)+@x\\.jp$", "^[a-z.]+@x\\.jp$"},
        {"^(?:a*a*b|a*)$", "^(?:a*b|a*)$"},
        {"^(a|b)@x\\.jp$", "^[ab]@x\\.jp$"},
    };
    return pairs;
}

const std::vector<std::string>& senderPatterns()
{
    static const std::vector<std::string> patterns{
        "^a@x\\.jp$", "a@x", "^(a@x\\.jp|\"?" + YAMADA + "\"? <a@x\\.jp>)$", "x\\.jp", "^b@x\\.jp$", "^$",
    };
    return patterns;
}

const std::vector<std::string>& keys()
{
    static const std::vector<std::string> k{"ALL", "TO", "CC", "BCC"};
    return k;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string textOf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string ruleLine(Chooser& choose) { return pick(choose, keys()) + "=" + pick(choose, entryPatterns()); }

bool isRule(const std::string& line) { return line.find('=') != std::string::npos && line[0] != '#' && line[0] != '['; }

void replaceFirst(std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
}

// A pattern written otherwise with the same meaning.
std::string rewritten(std::string pattern, Chooser& choose)
{
    switch (choose.below(3)) {
    case 0:
        for (const auto& [one, other] : sameLanguage()) {
            if (pattern == one) return other;
            if (pattern == other) return one;
        }
        return pattern;
    case 1:
        replaceFirst(pattern, "\\.", "[.]");
        return pattern;
    default:
        return "(?:" + pattern + ")";
    }
}

const std::vector<std::string>& entryPool()
{
    static const std::vector<std::string> entries{
        "a@x.jp", "b@x.jp", "ab@x.jp", "a@y.co.jp", "c@z", "", "a@x.jp\r", "\"" + YAMADA + "\" <a@x.jp>",
        "aaaa",   "b",      "a.b@x.jp",
    };
    return entries;
}

const std::vector<std::string>& senderPool()
{
    static const std::vector<std::string> senders{
        "a@x.jp", "b@x.jp", "\"" + YAMADA + "\" <a@x.jp>", YAMADA + " <a@x.jp>", "", "c@z.jp",
    };
    return senders;
}

// Whether `text` holds a pattern of the pool that the library gives up on
// for the long entries below.
bool givesUpOnLongEntries(const std::string& text)
{
    static const std::vector<std::string> givingUp{"^([a-z]|\\.)+@x\\.jp$", "^(?:a*a*b|a*)$"};
    return std::any_of(givingUp.begin(), givingUp.end(),
                       [&](const std::string& pattern) { return text.find(pattern) != std::string::npos; });
}

// Entries long enough that a search of a pattern that may give up on long
// entries does (its steps or its stack run out).
const std::vector<std::string>& longEntries()
{
    static const std::vector<std::string> entries = [] {
        std::string as(30000, 'a'), dots;
        for (int i = 0; i < 40000; ++i) dots += "a.";
        return std::vector<std::string>{as, dots + "@x.jp", as + "@x.jp"};
    }();
    return entries;
}

// Ways of writing a field: no text, line feeds alone, or entries.
std::string randomField(Chooser& choose)
{
    const std::vector<std::string>& entries = entryPool();
    switch (choose.below(6)) {
    case 0:
    case 1:
        return std::string();
    case 2:
        return choose.below(2) ? "\n" : "\n\n";
    default:
        break;
    }
    std::vector<std::string> chosen;
    const std::size_t count = 1 + choose.below(3);
    for (std::size_t i = 0; i < count; ++i) {
        // Now and then a long entry, where a search may give up.
        if (choose.below(40) == 0) {
            static const std::vector<std::string> pumps{"a", "a.", "ab"};
            const std::string& pump = pick(choose, pumps);
            std::string longEntry;
            const std::size_t times = 150 + choose.below(400);
            for (std::size_t k = 0; k < times; ++k) longEntry += pump;
            chosen.push_back(longEntry + (choose.below(2) ? "@x.jp" : ""));
        } else {
            chosen.push_back(pick(choose, entries));
        }
    }
    std::string text = fieldTextOf(chosen);
    if (choose.below(4) == 0) text += "\n";
    return text;
}

Send randomSend(Chooser& choose)
{
    Send send;
    send.from = pick(choose, senderPool());
    for (std::string& field : send.fields) field = randomField(choose);
    return send;
}

std::string describeSend(const Send& send)
{
    std::string text = "from \"" + send.from + "\"";
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        text += std::string(" ") + RECIPIENT_FIELDS[f].name + " \"";
        for (const char c : send.fields[f]) {
            if (c == '\n') {
                text += "\\n";
            } else if (c == '\r') {
                text += "\\r";
            } else {
                text += c;
            }
        }
        text += "\"";
    }
    return text;
}

std::vector<std::string> sortedListed(const CheckVerdict& verdict)
{
    std::vector<std::string> listed = verdict.listed;
    std::sort(listed.begin(), listed.end());
    return listed;
}

std::size_t longestEntry(const Send& send)
{
    std::size_t longest = 0;
    for (const std::string& field : send.fields) {
        forEachEntry(field, [&](const char* first, const char* last) {
            longest = std::max(longest, static_cast<std::size_t>(last - first));
            return true;
        });
    }
    return longest;
}

// Whether `pattern` is found in `text`, by the engine; a search that gives
// up, or a pattern that does not compile, finds nothing.
bool found(const std::string& pattern, const std::string& text)
{
    try {
        return searchPattern(*compilePattern(pattern), text).found();
    } catch (const std::exception&) {
        return false;
    }
}

// The judge's own reading of a line over sets: the sends it describes.
bool lineDescribes(const PolicySetLine& line, const Send& send)
{
    if (!found(line.sender, send.from)) return false;
    std::size_t named = 0, unnamed = 0;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        forEachEntry(send.fields[f], [&](const char* first, const char* last) {
            const std::string entry(first, last);
            const bool isNamed = std::any_of(line.patterns[f].begin(), line.patterns[f].end(),
                                             [&](const std::string& pattern) { return found(pattern, entry); });
            ++(isNamed ? named : unnamed);
            return true;
        });
    }
    // never: some entry it names; always: at least one entry, every one named.
    return line.never ? named > 0 : named > 0 && unnamed == 0;
}

// A send the line describes, made of the pools' texts the line's patterns
// find, with fields of line feeds alone now and then; `from` empty and no
// field filled when the pools have nothing the line names.
Send describedSend(const PolicySetLine& line, Chooser& choose)
{
    Send send;
    std::vector<std::string> senders;
    for (const std::string& from : senderPool()) {
        if (found(line.sender, from)) senders.push_back(from);
    }
    if (senders.empty()) return send;
    send.from = pick(choose, senders);
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        std::vector<std::string> named;
        for (const std::string& entry : entryPool()) {
            if (std::any_of(line.patterns[f].begin(), line.patterns[f].end(),
                            [&](const std::string& pattern) { return found(pattern, entry); })) {
                named.push_back(entry);
            }
        }
        std::vector<std::string> chosen;
        const std::size_t count = named.empty() ? 0 : choose.below(3);
        for (std::size_t i = 0; i < count; ++i) chosen.push_back(pick(choose, named));
        send.fields[f] = chosen.empty() && choose.below(3) == 0 ? "\n" : fieldTextOf(chosen);
    }
    return send;
}

std::string escapedForPolicy(const std::string& pattern)
{
    std::string text;
    for (const char c : pattern) {
        if (c == '|' || c == ';') text += '\\';
        text += c;
    }
    return text;
}

class Judge {
public:
    Judge(const std::string& before, const std::string& after, Chooser& choose, ClaimTally& tally)
        : beforeText_(before), afterText_(after), choose_(choose), tally_(tally)
    {
        parseConfig(before, before_, nullptr, RuleTexts::Keep);
        parseConfig(after, after_, nullptr, RuleTexts::Keep);
    }

    void comparison(std::size_t sends, std::size_t longSends)
    {
        const LanguageComparison c = compareLanguages(before_, after_);
        ++tally_.pairs;
        for (const LanguageChange& change : c.changes) {
            for (const ChangedSenders& senders : change.senders) {
                claim(checkAllows(before_, senders.send) != change.newlyAllowed &&
                          checkAllows(after_, senders.send) == change.newlyAllowed,
                      "a change", senders.send);
            }
        }
        for (const NoticeChange& change : c.notices) {
            for (const ChangedSenders& senders : change.senders) {
                const CheckVerdict was = checkVerdict(before_, senders.send);
                const CheckVerdict is = checkVerdict(after_, senders.send);
                claim(!was.allowed && !is.allowed && sortedListed(was) != sortedListed(is), "a changed notice",
                      senders.send);
            }
        }
        if (!c.changes.empty() || !c.notices.empty()) ++tally_.changedPairs;
        LanguageComparison shorter = c;
        shorter.longEntries.clear();
        if (!c.changes.empty() || !c.notices.empty() || !shorter.proven()) return;
        ++tally_.provenPairs;
        // Proven: no send changes its verdict or its notice (for entries up
        // to the length tried, when some rule may give up on longer ones).
        const bool everyLength = c.longEntries.empty();
        for (std::size_t s = 0; s < sends && tally_.falseClaim.empty(); ++s) {
            const Send send = randomSend(choose_);
            if (!everyLength && longestEntry(send) > PROVEN_ENTRY_BYTES) continue;
            provenUnchanged(send);
        }
        // Proven for every length, with a rule the library gives up on for
        // long entries in either file: entries long enough for that, alone
        // and beside a short one.
        if (!everyLength || !givesUpOnLongEntries(beforeText_ + afterText_)) return;
        for (std::size_t s = 0; s < longSends && tally_.falseClaim.empty(); ++s) {
            const std::string& entry = pick(choose_, longEntries());
            Send send = randomSend(choose_);
            send.fields[choose_.below(RECIPIENT_FIELD_COUNT)] =
                choose_.below(2) ? entry : fieldTextOf({pick(choose_, entryPool()), entry});
            provenUnchanged(send);
        }
    }

    // The verdict model of both files, the comparison's ground, predicts the
    // check's verdict and notice on every send whose entries the engine
    // searches to the end.
    void modelAgrees(std::size_t sends)
    {
        LanguageStore store;
        const ConfigLanguages old = buildConfigLanguages(before_, store);
        const ConfigLanguages edited = buildConfigLanguages(after_, store);
        if (!old.inexact.empty() || !edited.inexact.empty()) return;
        const std::vector<VerdictModel::Probe> noProbes[RECIPIENT_FIELD_COUNT];
        const VerdictModel model({&old, &edited}, noProbes, {});
        const AllowListConfig* configs[] = {&before_, &after_};
        for (std::size_t s = 0; s < sends && tally_.falseClaim.empty(); ++s) {
            const Send send = randomSend(choose_);
            if (longestEntry(send) > PROVEN_ENTRY_BYTES) continue;
            VerdictModel::Fields fields;
            std::vector<std::string> texts[RECIPIENT_FIELD_COUNT];
            bool placed = true;
            for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
                forEachEntry(send.fields[f], [&](const char* first, const char* last) {
                    texts[f].emplace_back(first, last);
                    fields[f].push_back(model.itemOf(f, texts[f].back()));
                    placed = placed && fields[f].back() < model.itemCount();
                    return true;
                });
                if (texts[f].empty() && !send.fields[f].empty()) fields[f].push_back(model.noEntryItem(f));
            }
            const std::size_t cell = model.senderCellOf(send.from);
            claim(placed && cell < model.senderCellCount(), "every text has its class", send);
            if (!tally_.falseClaim.empty()) return;
            ++tally_.sends;
            for (std::size_t k = 0; k < 2; ++k) {
                const VerdictModel::Notice predicted = model.notice(k, cell, fields);
                const CheckVerdict actual = checkVerdict(*configs[k], send);
                std::vector<std::string> listed;
                for (const auto& [f, at] : predicted.listed) listed.push_back(texts[f][at]);
                std::sort(listed.begin(), listed.end());
                claim(predicted.allowed == actual.allowed && (actual.allowed || listed == sortedListed(actual)),
                      std::string("the model's verdict and notice under the ") + (k ? "new" : "old") + " file", send);
            }
        }
    }

    void setLine(const std::string& text, std::size_t sends)
    {
        std::vector<PolicyCase> cases;
        std::vector<PolicySetLine> sets;
        std::vector<PolicyFileError> errors;
        if (!parsePolicyFile(text, cases, errors, &sets) || sets.size() != 1) return;
        const PolicySetLine& line = sets.front();
        const SetLineResult result = judgeSetLine(after_, line);
        ++tally_.lines;
        if (result.outcome == SetLineResult::Outcome::Refuted) {
            ++tally_.brokenLines;
            if (result.hasExample) {
                claim(checkAllows(after_, result.example) == line.never && lineDescribes(line, result.example),
                      "a line broken by " + text, result.example);
            }
            return;
        }
        if (result.outcome != SetLineResult::Outcome::Proven) return;
        ++tally_.provenLines;
        for (std::size_t s = 0; s < sends && tally_.falseClaim.empty(); ++s) {
            Send send = s % 2 ? describedSend(line, choose_) : randomSend(choose_);
            if (line.senderIsSection) send.from = senderOfSection(line.sender, send.from);
            if (!lineDescribes(line, send)) continue;
            ++tally_.sends;
            claim(checkAllows(after_, send) != line.never, "a line that holds: " + text, send);
        }
    }

private:
    void provenUnchanged(const Send& send)
    {
        const CheckVerdict was = checkVerdict(before_, send);
        const CheckVerdict is = checkVerdict(after_, send);
        ++tally_.sends;
        claim(was.allowed == is.allowed && sortedListed(was) == sortedListed(is), "proven unchanged", send);
    }

    // A sender of the section (by the check's own selection), if the pool
    // has one; else the sender as it was.
    std::string senderOfSection(const std::string& header, const std::string& from)
    {
        for (const std::string& candidate : {from, std::string("a@x.jp"), std::string("b@x.jp"), std::string("")}) {
            if (found(header, candidate)) return candidate;
        }
        return from;
    }

    void claim(bool holds, const std::string& what, const Send& send)
    {
        ++tally_.claims;
        if (holds || !tally_.falseClaim.empty()) return;
        tally_.falseClaim = "false claim (" + what + ") for the send " + describeSend(send) + "\nbefore:\n" +
                            beforeText_ + "after:\n" + afterText_;
    }

    std::string beforeText_, afterText_;
    Chooser& choose_;
    ClaimTally& tally_;
    AllowListConfig before_, after_;
};

}  // namespace

std::string randomConfig(Chooser& choose)
{
    std::vector<std::string> lines;
    const std::size_t sections = choose.below(4);
    for (std::size_t s = 0; s <= sections; ++s) {
        if (s > 0) lines.push_back("[" + pick(choose, senderPatterns()) + "]");
        const std::size_t rules = choose.below(4);
        for (std::size_t r = 0; r < rules; ++r) lines.push_back(ruleLine(choose));
    }
    return textOf(lines);
}

std::string editedConfig(const std::string& config, Chooser& choose)
{
    std::vector<std::string> lines = linesOf(config);
    const auto anyLine = [&]() { return choose.below(lines.size()); };
    const auto aRule = [&]() -> std::string* {
        std::vector<std::size_t> rules;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (isRule(lines[i])) rules.push_back(i);
        }
        return rules.empty() ? nullptr : &lines[pick(choose, rules)];
    };
    switch (lines.empty() ? 7 : choose.below(10)) {
    case 0:  // drop a line
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(anyLine()));
        break;
    case 1: {  // write a line twice
        const std::size_t at = anyLine();
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
        break;
    }
    case 2: {  // move a line
        const std::size_t from = anyLine();
        const std::string line = lines[from];
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(choose.below(lines.size() + 1)), line);
        break;
    }
    case 3:  // replace a rule's pattern
        if (std::string* rule = aRule()) *rule = rule->substr(0, rule->find('=') + 1) + pick(choose, entryPatterns());
        break;
    case 4:  // widen a rule: an anchor dropped or a dot let loose
        if (std::string* rule = aRule()) {
            if (choose.below(2)) {
                replaceFirst(*rule, choose.below(2) ? "=^" : "$", choose.below(2) ? "=" : "");
            } else {
                replaceFirst(*rule, "\\.", ".");
            }
        }
        break;
    case 5:  // another key
        if (std::string* rule = aRule()) *rule = pick(choose, keys()) + rule->substr(rule->find('='));
        break;
    case 6: {  // drop a header
        std::vector<std::size_t> headers;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i][0] == '[') headers.push_back(i);
        }
        if (!headers.empty()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(pick(choose, headers)));
        break;
    }
    case 7:  // add a header
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(choose.below(lines.size() + 1)),
                     "[" + pick(choose, senderPatterns()) + "]");
        break;
    case 8:  // a comment
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(choose.below(lines.size() + 1)), "# edited");
        break;
    default:  // the same pattern written otherwise
        if (std::string* rule = aRule()) {
            const std::size_t eq = rule->find('=');
            *rule = rule->substr(0, eq + 1) + rewritten(rule->substr(eq + 1), choose);
        }
        break;
    }
    return textOf(lines);
}

std::string randomSetLine(const std::string& config, Chooser& choose)
{
    std::string line = choose.below(2) ? "never | " : "always | ";
    std::vector<std::string> headers;
    for (const std::string& l : linesOf(config)) {
        if (l.size() > 2 && l[0] == '[' && l.back() == ']') headers.push_back(l);
    }
    switch (choose.below(3)) {
    case 0:
        break;  // every sender
    case 1:
        line += escapedForPolicy(pick(choose, senderPatterns()));
        break;
    default:
        if (!headers.empty()) line += escapedForPolicy(pick(choose, headers));
        break;
    }
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        line += " | ";
        const std::size_t count = f == 0 ? 1 + choose.below(2) : choose.below(3);
        for (std::size_t p = 0; p < count; ++p) {
            line += (p ? "; " : "") + escapedForPolicy(pick(choose, entryPatterns()));
        }
    }
    return line + "\n";
}

void checkClaims(const std::string& before, const std::string& after, const ClaimEffort& effort, Chooser& choose,
                 ClaimTally& tally)
{
    Judge judge(before, after, choose, tally);
    judge.comparison(effort.sends, effort.longSends);
    judge.modelAgrees(effort.sends);
    for (std::size_t l = 0; l < effort.lines && tally.falseClaim.empty(); ++l) {
        judge.setLine(randomSetLine(after, choose), effort.sends);
    }
}
