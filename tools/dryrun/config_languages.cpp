// Rule lists and sender patterns turned into automata, once per distinct
// pattern and once per distinct set of patterns: a list written twice, or
// kept unchanged between two files, is the very same object.
#include "config_languages.h"

#include <algorithm>

#include "allow_list_config.h"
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

void noteLongEntries(const LanguageStore::Analysed& analysed, const std::string& path, const PatternRule& rule,
                     std::vector<LongEntryRule>& longEntries)
{
    if (!analysed.exact || analysed.longTexts.kind == LongTextRisk::Kind::None) return;
    for (const LongEntryRule& known : longEntries) {
        if (known.line == rule.line && known.pattern == rule.source) return;
    }
    longEntries.push_back(LongEntryRule{path, rule.line, rule.source, analysed.longTexts});
}

FieldLanguages fieldLanguages(const PatternList& all, const PatternList& own, LanguageStore& store)
{
    FieldLanguages field;
    field.allList = !all.empty();
    field.ownList = !own.empty();
    field.allows = store.list(sourcesOf(all), sourcesOf(own), LanguageStore::entryTexts());
    std::vector<std::string> safe;
    std::vector<std::string> risky;
    for (const PatternList* list : {&all, &own}) {
        for (const PatternRule& rule : *list) {
            const LanguageStore::Analysed& analysed = store.pattern(rule.source);
            const bool mayGiveUp = analysed.exact && analysed.longTexts.kind != LongTextRisk::Kind::None;
            (mayGiveUp ? risky : safe).push_back(rule.source);
        }
    }
    if (risky.empty()) {
        field.safe = field.allows;
        return field;
    }
    field.safe = store.list(safe, LanguageStore::entryTexts());
    std::sort(risky.begin(), risky.end());
    risky.erase(std::unique(risky.begin(), risky.end()), risky.end());
    for (const std::string& source : risky) field.risky.push_back(store.list({source}, LanguageStore::entryTexts()));
    return field;
}

RuleSetLanguages ruleSetLanguages(const RuleSet& rules, const AllowListConfig& config, LanguageStore& store,
                                  ConfigLanguages& languages)
{
    RuleSetLanguages result;
    result.rules = &rules;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        const PatternList& own = rules.*RECIPIENT_FIELDS[f].own;
        // Each rule's pattern is analysed on the parse's compiled form before
        // the lists ask for it by its text.
        for (const PatternList* list : {&rules.all, &own}) {
            for (const PatternRule& rule : *list) {
                const LanguageStore::Analysed& analysed = store.pattern(rule.source, *rule.pattern);
                noteInexact(analysed, config.path, rule.line, rule.source, false, languages.inexact);
                noteLongEntries(analysed, config.path, rule, languages.longEntries);
            }
        }
        result.fields[f] = fieldLanguages(rules.all, own, store);
    }
    return result;
}

bool sameList(const PatternList& a, const PatternList& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].source != b[i].source) return false;
    }
    return true;
}

// Where the library gives up a search it counts the pattern as not found,
// which the automaton does not follow: exact no more, though still wider
// than what the engine finds.
void noteGivesUp(const AnalysedPattern& pattern, LanguageStore::Analysed& analysed)
{
    if (const auto givesUp = findGivesUpText(pattern)) {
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

const LanguageStore::Analysed& LanguageStore::pattern(const std::string& source, const Pattern& compiled)
{
    const auto known = patterns_.find(source);
    if (known != patterns_.end()) return known->second;
    return add(AnalysedPattern(source, compiled));
}

const LanguageStore::Analysed& LanguageStore::pattern(const std::string& source)
{
    const auto known = patterns_.find(source);
    if (known != patterns_.end()) return known->second;
    return add(AnalysedPattern(source));
}

const LanguageStore::Analysed& LanguageStore::add(const AnalysedPattern& pattern)
{
    Analysed analysed;
    const SearchAutomaton& search = pattern.searchAutomaton();
    analysed.exact = search.analysed;
    analysed.why = search.whyNot;
    // A pattern the analysis could not even widen still gets tried through
    // the examples of the others; it contributes no texts of its own.
    if (search.analysed || search.widened) analysed.texts = search.texts;
    if (analysed.exact) noteGivesUp(pattern, analysed);
    if (analysed.exact) analysed.longTexts = longTextRisk(pattern);
    return patterns_.emplace(pattern.source(), std::move(analysed)).first->second;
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
        languages.defaults = ruleSetLanguages(*config.defaultRules, config, store, languages);
    }
    for (const SenderRule& section : config.senderRules) {
        SectionLanguages s;
        s.rule = &section;
        const LanguageStore::Analysed& sender = store.pattern(section.name, *section.sender);
        noteInexact(sender, config.path, section.line, section.name, true, languages.inexact);
        s.senders = store.list({section.name}, LanguageStore::senderTexts());
        s.rules = ruleSetLanguages(*section.rules, config, store, languages);
        languages.sections.push_back(s);
    }
    std::sort(languages.inexact.begin(), languages.inexact.end(),
              [](const InexactPattern& a, const InexactPattern& b) { return a.line < b.line; });
    std::sort(languages.longEntries.begin(), languages.longEntries.end(),
              [](const LongEntryRule& a, const LongEntryRule& b) { return a.line < b.line; });
    return languages;
}

bool sameRules(const RuleSet* a, const RuleSet* b)
{
    if (!a || !b) return a == b;
    if (!sameList(a->all, b->all)) return false;
    for (const RecipientField& field : RECIPIENT_FIELDS) {
        if (!sameList(a->*field.own, b->*field.own)) return false;
    }
    return true;
}
