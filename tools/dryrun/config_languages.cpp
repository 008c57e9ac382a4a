// Rule lists and sender patterns turned into automata, once per distinct
// pattern and once per distinct set of patterns: a list written twice, or
// kept unchanged between two files, is the very same object.
#include "config_languages.h"

#include <algorithm>

#include "allow_list_config.h"
#include "pattern.h"
#include "pattern_automaton.h"
#include "search_blowup.h"

namespace {

ByteAutomaton textsWithout(std::initializer_list<unsigned char> excluded)
{
    ByteSet bytes;
    bytes.set();
    for (const unsigned char b : excluded) bytes.reset(b);
    return ByteAutomaton::star(ByteAutomaton::oneByte(bytes));
}

std::vector<std::string> sourcesOf(const PatternList& list)
{
    std::vector<std::string> sources;
    for (const PatternRule& rule : list) sources.push_back(rule.source);
    return sources;
}

void noteInexact(const LanguageStore::Analysed& analysed, const std::string& path, unsigned line,
                 const std::string& pattern, bool sender, std::vector<InexactPattern>& inexact)
{
    if (analysed.exact) return;
    for (const InexactPattern& known : inexact) {
        if (known.line == line && known.pattern == pattern) return;
    }
    inexact.push_back(InexactPattern{path, line, pattern, sender, analysed.why});
}

RuleSetLanguages ruleSetLanguages(const RuleSet& rules, const AllowListConfig& config, LanguageStore& store,
                                  std::vector<InexactPattern>& inexact)
{
    RuleSetLanguages languages;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        const PatternList& own = rules.*RECIPIENT_FIELDS[f].own;
        // ALL's union is built once and shared by the three fields.
        languages.allows[f] = store.list(sourcesOf(rules.all), sourcesOf(own), LanguageStore::entryTexts());
        for (const PatternList* list : {&rules.all, &own}) {
            for (const PatternRule& rule : *list) {
                noteInexact(store.pattern(rule.source), config.path, rule.line, rule.source, false, inexact);
            }
        }
    }
    return languages;
}

// Where the library gives up a search it counts the pattern as not found,
// which the automaton does not follow: exact no more, though still wider
// than what the engine finds.
void noteGivesUp(const std::string& source, LanguageStore::Analysed& analysed)
{
    std::unique_ptr<const Pattern> compiled;
    try {
        compiled = compilePattern(source);
    } catch (const boost::regex_error& error) {
        analysed.exact = false;
        analysed.why = std::string("the pattern library refuses it: ") + error.what();
        return;
    }
    if (const auto givesUp = findGivesUpText(source, *compiled)) {
        analysed.exact = false;
        analysed.why = "the pattern library gives up its search on some texts (such as one of " +
                       std::to_string(givesUp->text.size()) + " bytes) and counts the pattern as not found there";
    }
}

}  // namespace

const ByteAutomaton& LanguageStore::entryTexts()
{
    static const ByteAutomaton texts = textsWithout({'\n', '\0'});
    return texts;
}

const ByteAutomaton& LanguageStore::senderTexts()
{
    static const ByteAutomaton texts = textsWithout({'\0'});
    return texts;
}

const LanguageStore::Analysed& LanguageStore::pattern(const std::string& source)
{
    const auto known = patterns_.find(source);
    if (known != patterns_.end()) return known->second;
    Analysed analysed;
    SearchAutomaton search = buildSearchAutomaton(source);
    analysed.exact = search.analysed;
    analysed.why = search.whyNot;
    // A pattern the analysis could not even widen still gets tried through
    // the examples of the others; it contributes no texts of its own.
    if (search.analysed || search.widened) analysed.texts = std::move(search.texts);
    if (analysed.exact) noteGivesUp(source, analysed);
    return patterns_.emplace(source, std::move(analysed)).first->second;
}

const ByteAutomaton* LanguageStore::list(std::vector<std::string> sources, const ByteAutomaton& universe)
{
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    auto key = std::make_pair(&universe, sources);
    const auto known = lists_.find(key);
    if (known != lists_.end()) return &known->second;
    // United pairwise, so that no union is built again and again on a
    // growing result.
    std::vector<ByteAutomaton> parts;
    for (const std::string& source : sources) parts.push_back(pattern(source).texts);
    while (parts.size() > 1) {
        std::vector<ByteAutomaton> next;
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) next.push_back(ByteAutomaton::unite(parts[i], parts[i + 1]));
        if (parts.size() % 2) next.push_back(std::move(parts.back()));
        parts = std::move(next);
    }
    ByteAutomaton united = parts.empty() ? ByteAutomaton() : std::move(parts.front());
    return &lists_.emplace(std::move(key), ByteAutomaton::intersect(united, universe)).first->second;
}

const ByteAutomaton* LanguageStore::list(const std::vector<std::string>& first, const std::vector<std::string>& second,
                                         const ByteAutomaton& universe)
{
    std::vector<std::string> sources = first;
    sources.insert(sources.end(), second.begin(), second.end());
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    auto key = std::make_pair(&universe, sources);
    const auto known = lists_.find(key);
    if (known != lists_.end()) return &known->second;
    const ByteAutomaton united = ByteAutomaton::unite(*list(first, universe), *list(second, universe));
    return &lists_.emplace(std::move(key), united).first->second;
}

ConfigLanguages buildConfigLanguages(const AllowListConfig& config, LanguageStore& store)
{
    ConfigLanguages languages;
    languages.config = &config;
    if (config.defaultRules) {
        languages.hasDefault = true;
        languages.defaults = ruleSetLanguages(*config.defaultRules, config, store, languages.inexact);
    }
    for (const SenderRule& section : config.senderRules) {
        SectionLanguages s;
        s.rule = &section;
        s.senders = store.list({section.name}, LanguageStore::senderTexts());
        noteInexact(store.pattern(section.name), config.path, section.line, section.name, true, languages.inexact);
        s.rules = ruleSetLanguages(*section.rules, config, store, languages.inexact);
        languages.sections.push_back(s);
    }
    std::sort(languages.inexact.begin(), languages.inexact.end(),
              [](const InexactPattern& a, const InexactPattern& b) { return a.line < b.line; });
    return languages;
}
