// The lint's reach checks. Each finding is shown with a text that the
// pattern lets through, and every such text has been found by the engine
// with the pattern's own compiled form. A finding whose text the engine does
// not confirm is dropped; only where no text can be built at all (a
// back-reference, say) does a message go without one.
#include "pattern_reach.h"

#include <algorithm>
#include <cctype>

#include "pattern.h"
#include "pattern_example.h"
#include "pattern_label.h"
#include "pattern_syntax.h"

namespace {

// A search the engine gives up on confirms nothing.
bool found(const Pattern& pattern, const std::string& text)
{
    try {
        return patternFound(pattern, text);
    } catch (const std::exception&) {
        return false;
    }
}

// A domain for made-up addresses that the pattern does not name: the first
// whose first label stands nowhere in it, backslashes left out, in any
// letter case. Empty when it names all of them.
std::string foreignDomain(const std::string& pattern)
{
    std::string plain;
    for (const char c : pattern) {
        if (c != '\\') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const char* const DOMAINS[] = {"attacker.net", "intruder.org", "elsewhere.invalid"};
    for (const std::string domain : DOMAINS) {
        if (plain.find(domain.substr(0, domain.find('.'))) == std::string::npos) return domain;
    }
    return "";
}

struct Subject {
    const Pattern& compiled;
    const std::vector<PatternAlternative>& alternatives;
    bool address;
    std::string label;   // `pattern "..."` or `section name "..."`
    std::string domain;  // see foreignDomain
    OutputEncoding encoding;

    std::string quote(const std::string& text) const { return "\"" + quoteForMessage(text, encoding) + "\""; }
};

// A made-up address, bare or with a name, that the pattern lets through.
std::string widthHint(const Subject& s)
{
    if (s.domain.empty()) return "";
    const PatternRole role = patternRole(s.address);
    for (const std::string& probe : {"evil@" + s.domain, "Evil <evil@" + s.domain + ">"}) {
        if (!found(s.compiled, probe)) continue;
        const bool emptyAlternative = std::any_of(s.alternatives.begin(), s.alternatives.end(),
                                                  [](const PatternAlternative& a) { return a.source.empty(); });
        if (emptyAlternative) {
            return s.label + " has an empty alternative (nothing before or after a \"|\"), which is found in every " +
                   role.item + ": it " + role.verb + " " + s.quote(probe) + " too; remove the stray \"|\"";
        }
        if (found(s.compiled, "")) {
            return s.label + " matches the empty text, which is found in every " + role.item + ": it " + role.verb +
                   " " + s.quote(probe) + " too";
        }
        return s.label + " " + role.verb + " " + s.quote(probe) + ", " + (s.address ? "an address" : "a sender") +
               " of a domain that it does not name";
    }
    return "";
}

// A text that the whole pattern lets through because this alternative lacks
// an anchor: a text of the alternative with foreign text where the anchor is
// missing, the first of a few such wrappings that the engine finds.
enum class Example { Shown, Unbuilt, Refuted };

std::vector<std::string> wrappings(const Subject& s, const std::string& m, bool start, bool end)
{
    const std::string far = s.domain.empty() ? "attacker.net" : s.domain;
    std::vector<std::string> before;  // put where ^ is missing
    std::vector<std::string> after;   // put where $ is missing
    if (s.address) {
        before = {"evil@" + far + "," + (!m.empty() && m[0] == '@' ? "x" : ""), "evil@" + far + " "};
        after = {"." + far, " evil@" + far, ",evil@" + far};
    } else {
        // A display name that is the match, or one that ends in it.
        before = {"evil ", "evil"};
        after = {" <evil@" + far + ">", " evil@" + far};
    }
    std::vector<std::string> texts;
    // With both missing, a bare domain reads best as the domain of an address.
    if (!start && !end && s.address && m.find('@') == std::string::npos) texts.push_back("evil@" + m + after[0]);
    if (!end) {
        for (const std::string& a : after) texts.push_back(m + a);
    }
    if (!start) {
        for (const std::string& b : before) texts.push_back(b + m);
    }
    return texts;
}

Example anchorExample(const Subject& s, const PatternSequence& nodes, bool start, bool end, std::string& text)
{
    bool built = false;
    for (const ExampleSize size : {ExampleSize::Short, ExampleSize::Unanchored}) {
        std::string m;
        if (!buildExample(nodes, size, m)) continue;
        built = true;
        for (const std::string& candidate : wrappings(s, m, start, end)) {
            if (!found(s.compiled, candidate)) continue;
            text = candidate;
            return Example::Shown;
        }
    }
    return built ? Example::Refuted : Example::Unbuilt;
}

std::vector<std::string> anchorHints(const Subject& s)
{
    const PatternRole role = patternRole(s.address);
    std::vector<std::string> hints;
    for (const PatternAlternative& alternative : s.alternatives) {
        const bool start = anchoredAtStart(alternative.nodes);
        const bool end = anchoredAtEnd(alternative.nodes);
        if (start && end) continue;
        std::string message = s.label;
        if (s.alternatives.size() > 1) message += ": its alternative " + s.quote(alternative.source);
        // A text built from the reading that the engine does not find means
        // the reading missed something (a "$" followed by a CR matches
        // nothing at all, say): no claim then. Where no text can be built
        // (back-references), the message goes without one.
        std::string example;
        const Example outcome = anchorExample(s, alternative.nodes, start, end, example);
        if (outcome == Example::Refuted) continue;
        const std::string suchAs = outcome == Example::Shown ? ", such as " + s.quote(example) : "";
        const std::string any = std::string(": it ") + role.verb + " any " + role.item + " that merely ";
        if (!start && !end) {
            message += " neither starts with ^ nor ends with $" + any + "contains a match" + suchAs +
                       "; write ^...$ to demand the whole " + role.item;
        } else if (!start) {
            message += " does not start with ^" + any + "ends with a match" + suchAs;
            // A sender text ends where the plug-in cuts the window text.
            if (!s.address) message += ", which a long display name cut short by the plug-in can leave";
        } else {
            message += " does not end with $" + any + "begins with a match" + suchAs;
        }
        hints.push_back(message);
    }
    return hints;
}

// The head and the tail of a long text with "..." between them, cut between
// Shift_JIS characters.
std::string abbreviated(const std::string& text)
{
    const std::size_t head = 16;
    const std::size_t tail = 48;
    if (text.size() <= head + tail + 3) return text;
    std::size_t headEnd = 0;
    std::size_t tailStart = text.size();
    for (std::size_t i = 0; i < text.size();) {
        if (i <= head) headEnd = i;
        if (i >= text.size() - tail) {
            tailStart = i;
            break;
        }
        i += isCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return text.substr(0, headEnd) + "..." + text.substr(tailStart);
}

// A section name that selects a sender text longer than any sender line.
std::string longSenderHint(const Subject& s)
{
    for (const PatternAlternative& alternative : s.alternatives) {
        std::string text;
        if (!buildExample(alternative.nodes, ExampleSize::Long, text)) continue;
        if (text.size() < LONG_SENDER_BYTES || !found(s.compiled, text)) continue;
        return s.label + " also selects a sender text of " + std::to_string(text.size()) + " bytes (" +
               s.quote(abbreviated(text)) + "), longer than any sender line: where the plug-in cuts a long window"
               " text short, a display name cut there can read like that; bound the free part (for example {1,64}"
               " in place of * or +) or write the name out";
    }
    return "";
}

}  // namespace

std::vector<std::string> reachHints(const std::string& pattern, const Pattern& compiled, bool addressPattern,
                                    OutputEncoding encoding)
{
    const std::vector<PatternAlternative> alternatives = readPattern(pattern);
    const Subject s{compiled, alternatives, addressPattern, patternLabel(pattern, addressPattern, encoding),
                    foreignDomain(pattern), encoding};
    const std::string width = widthHint(s);
    if (!width.empty()) return {width};
    std::vector<std::string> anchors = anchorHints(s);
    if (!anchors.empty() || addressPattern) return anchors;
    const std::string longSender = longSenderHint(s);
    if (!longSender.empty()) return {longSender};
    return {};
}

std::vector<std::string> reachHints(const std::string& pattern, bool addressPattern, OutputEncoding encoding)
{
    std::unique_ptr<const Pattern> compiled;
    try {
        compiled = compilePattern(pattern);
    } catch (const std::exception&) {
        return {};
    }
    return reachHints(pattern, *compiled, addressPattern, encoding);
}
