// The key of a finding: its kind and every field of its data, each written
// with its length so that no two fields run together, save those that only
// say where in the file it stands.
#include "finding_key.h"

#include <set>
#include <type_traits>

namespace {

// Builds a key by appending each field in turn, so every field can be read back off the text
// without ambiguity: "ab" then "c" gives "2:ab1:c", while "a" then "bc" gives "1:a2:bc".
class Key {
public:
    Key& operator<<(const std::string& text)
    {
        // The length prefix separates fields, so text may itself hold ':' or digits without two
        // keys colliding.
        key_ += std::to_string(text.size()) + ':' + text;
        return *this;
    }
    template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number> || std::is_enum_v<Number>>>
    Key& operator<<(Number number)
    {
        // Numbers, bools and enums are written as integers ended by ';': 5 gives "5;" and true
        // gives "1;".
        key_ += std::to_string(static_cast<long long>(number)) + ';';
        return *this;
    }
    template <typename Item>
    Key& operator<<(const std::vector<Item>& items)
    {
        *this << items.size();
        for (const Item& item : items) *this << item;
        return *this;
    }
    template <typename Item>
    Key& operator<<(const std::set<Item>& items)
    {
        *this << items.size();
        for (const Item& item : items) *this << item;
        return *this;
    }
    // Moves the text out, so each Key should give one key only.
    std::string take() { return std::move(key_); }

private:
    std::string key_;
};

Key& operator<<(Key& key, const PatternSubject& s) { return key << s.source << s.address; }

// Where a section stands is left out with the line of the finding.
Key& operator<<(Key& key, const SectionAbove& s) { return key << s.found << s.name << s.dropped; }

struct DataKey {
    Key& key;

    void operator()(const LineFinding& f) { key << f.form << f.text << f.libraryMessage << f.globMeant; }
    void operator()(const NotAHeaderLine& f) { key << f.mistake << f.above; }
    void operator()(const RepeatedSection& f) { key << f.name; }
    void operator()(const FullWidthLine& f)
    {
        key << f.mistake.kind << f.mistake.written << f.mistake.meant << f.above;
    }
    void operator()(const FullWidthPattern& f)
    {
        key << f.subject << f.found.character << f.found.meant << f.found.around;
    }
    void operator()(const FileFinding& f) { key << f.form << f.bom; }
    void operator()(const AcceptFinding& f)
    {
        // The has-value flag comes before the kind, so a missing nearest kind and a default-valued
        // one give different keys.
        key << f.form << f.kind << f.nearest.has_value() << (f.nearest ? *f.nearest : LintKind{}) << f.comment.form
            << f.comment.kinds << f.comment.slip << f.comment.written;
    }
    void operator()(const NeverMatch& f)
    {
        key << f.subject << f.cause << f.rest << f.anchor << f.comment << f.joined;
    }
    void operator()(const GivesUpFinding& f)
    {
        key << f.subject << f.found.text << f.found.prefix << f.found.pump << f.found.count << f.found.suffix
            << f.found.loop << f.loop.form << f.loop.outer << f.loop.inner << f.loop.alternation << f.loop.bracket;
    }
    void operator()(const ReachFinding& f)
    {
        const NamedPlaces& p = f.places;
        key << f.kind << f.subject << f.example << p.domains << p.networks << p.mailboxes << p.openLocalDomains
            << p.mentioned << p.overBudget << f.engineGaveUp << f.whyNot << f.overBudget << f.namingOverBudget;
    }
    void operator()(const PatternHint& f)
    {
        key << f.form << f.subject << f.word << f.widened << f.moreDots << f.character << f.special
            << f.classHint.written << f.classHint.asciiSet;
    }
};

}  // namespace

std::string findingKey(const LintFinding& finding)
{
    Key key;
    // The alternative's index goes in, so two data types whose fields happen to write the same
    // text still differ.
    key << finding.kind << finding.data.index();
    // Each data type adds its own fields; line numbers are left out, so the same finding on other
    // lines gets the same key.
    std::visit(DataKey{key}, finding.data);
    return key.take();
}
