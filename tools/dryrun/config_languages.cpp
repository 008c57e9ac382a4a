// Rule lists and sender patterns turned into automata, once per distinct
// pattern and once per distinct set of patterns: a list written twice, or
// kept unchanged between two files, is the very same object.
#include "config_languages.h"

#include <algorithm>

#include "allow_list_config.h"
#include "gives_up_text.h"

namespace {

ByteAutomaton textsWithout(std::initializer_list<unsigned char> excluded)
{
    ByteSet bytes;
    bytes.set();
    for (const unsigned char b : excluded) bytes.reset(b);
    // Sets all 256 bytes, clears the excluded ones, and stars the one-byte automaton. The result
    // is every text over the remaining bytes, the empty text included.
    return ByteAutomaton::star(ByteAutomaton::oneByte(bytes));
}

void noteInexact(const LanguageStore::Analysed& analysed, const std::string& path, unsigned line,
                 const std::string& pattern, bool sender, std::vector<InexactPattern>& inexact)
{
    if (analysed.exact) return;
    for (const InexactPattern& known : inexact) {
        // ruleSetLanguages walks the ALL list once for each recipient field, so the same rule
        // comes here several times. A finding is matched by line and pattern text so it is kept
        // only once.
        if (known.line == line && known.pattern == pattern) return;
    }
    inexact.push_back(InexactPattern{path, line, pattern, sender, analysed.why});
}

void noteLongEntries(const LanguageStore::Analysed& analysed, const std::string& path, const PatternRule& rule,
                     std::vector<LongEntryRule>& longEntries)
{
    // Only exact patterns carry a long-text risk. An inexact one is already reported by
    // noteInexact.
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
    for (const PatternList* list : {&all, &own}) {
        for (const PatternRule& rule : *list) {
            // This lookup finds the cache, because ruleSetLanguages analysed each rule with its
            // compiled form first.
            const LanguageStore::Analysed& analysed = store.pattern(rule.source);
            const bool mayGiveUp = analysed.exact && analysed.longTexts.kind != LongTextRisk::Kind::None;
            // Inexact patterns go to `safe`. The split matches noteLongEntries, and an automaton
            // is stored once per list even when a pattern stands in both ALL and the field's own
            // list.
            std::vector<const ByteAutomaton*>& into = mayGiveUp ? field.risky : field.safe;
            if (std::find(into.begin(), into.end(), analysed.texts) == into.end()) into.push_back(analysed.texts);
        }
    }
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
        // Compares the pattern texts position by position, ignoring line numbers. The same
        // patterns in another order do not count as the same list.
        if (a[i].source != b[i].source) return false;
    }
    return true;
}

// Where the library gives up a search it counts the pattern as not found,
// which the automaton does not follow: exact no more, though still wider
// than what the engine finds.
void noteGivesUp(const AnalysedPattern& pattern, LanguageStore::Analysed& analysed)
{
    // Only the length of the text found is reported, not its bytes.
    if (const auto givesUp = findGivesUpText(pattern)) {
        analysed.exact = false;
        analysed.why = "the pattern library gives up its search on some texts (such as one of " +
                       std::to_string(givesUp->text.size()) + " bytes) and counts the pattern as not found there";
    }
}

}  // namespace

const ByteAutomaton& LanguageStore::entryTexts()
{
    // Built once, on the first call, and shared by every store.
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
    // Both overloads share one cache keyed by the pattern text, so whichever meets a pattern first
    // decides how it is compiled.
    const auto known = analysed_.find(source);
    if (known != analysed_.end()) return known->second;
    return add(patterns_.pattern(source, compiled));
}

const LanguageStore::Analysed& LanguageStore::pattern(const std::string& source)
{
    const auto known = analysed_.find(source);
    if (known != analysed_.end()) return known->second;
    return add(patterns_.pattern(source));
}

const LanguageStore::Analysed& LanguageStore::add(const AnalysedPattern& pattern)
{
    // Static, so the pointer kept in Analysed stays valid after this call returns.
    static const ByteAutomaton noText;
    Analysed analysed;
    const SearchAutomaton& search = pattern.searchAutomaton();
    analysed.exact = search.analysed;
    analysed.why = search.whyNot;
    // A pattern the analysis could not even widen still gets tried through
    // the examples of the others; it contributes no texts of its own.
    analysed.texts = search.analysed || search.widened ? &search.texts : &noText;
    // noteGivesUp may clear `exact`, so the long-text risk is computed only for patterns that are
    // still exact after the give-up check.
    if (analysed.exact) noteGivesUp(pattern, analysed);
    if (analysed.exact) analysed.longTexts = longTextRisk(pattern);
    // References into a std::map stay valid across later inserts, so callers may keep the returned
    // reference and its texts pointer.
    return analysed_.emplace(pattern.source(), std::move(analysed)).first->second;
}

ConfigLanguages buildConfigLanguages(const AllowListConfig& config, LanguageStore& store)
{
    ConfigLanguages languages;
    languages.config = &config;
    // The default rule set is optional; without it, hasDefault stays false and `defaults` stays
    // empty.
    if (config.defaultRules) {
        languages.hasDefault = true;
        languages.defaults = ruleSetLanguages(*config.defaultRules, config, store, languages);
    }
    for (const SenderRule& section : config.senderRules) {
        SectionLanguages s;
        s.rule = &section;
        // The header is analysed with its compiled sender pattern, so the texts lookup on the next
        // line only reads the cache.
        const LanguageStore::Analysed& sender = store.pattern(section.name, *section.sender);
        noteInexact(sender, config.path, section.line, section.name, true, languages.inexact);
        s.senders = store.texts(section.name);
        s.rules = ruleSetLanguages(*section.rules, config, store, languages);
        languages.sections.push_back(s);
    }
    // The default rules and the sections put their findings into one list, and sorting by line
    // makes it follow the file.
    std::sort(languages.inexact.begin(), languages.inexact.end(),
              [](const InexactPattern& a, const InexactPattern& b) { return a.line < b.line; });
    std::sort(languages.longEntries.begin(), languages.longEntries.end(),
              [](const LongEntryRule& a, const LongEntryRule& b) { return a.line < b.line; });
    return languages;
}

bool sameRules(const RuleSet* a, const RuleSet* b)
{
    // Two null sets are the same, and one null set against a present one is not.
    if (!a || !b) return a == b;
    if (!sameList(a->all, b->all)) return false;
    for (const RecipientField& field : RECIPIENT_FIELDS) {
        if (!sameList(a->*field.own, b->*field.own)) return false;
    }
    return true;
}
