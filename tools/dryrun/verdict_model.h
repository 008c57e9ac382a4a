// The verdict and the notice of every send under one or two configurations
// at once. The entries of each field are split into classes by the lists
// that allow them, the sender texts into cells by the sections that select
// them; a send's verdict and notice depend only on its sender's cell, its
// entries' classes (and their order), which fields hold text but no entry,
// and on which searches the library gives up, so a question about all sends
// becomes one about these few.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config_languages.h"
#include "language_cells.h"
#include "product_cells.h"
#include "send_check.h"

class VerdictModel {
public:
    // Items of a send, ascending, each at most once.
    using ItemSet = std::vector<std::size_t>;
    static constexpr std::size_t NO_ENTRY = SIZE_MAX;

    // An item stands for one entry of an entry class whose searches of the
    // rules in `failing` give up (bits over riskyOf(entryClass): rules that
    // may give up on long entries only), or for a field whose text holds no
    // entry, only line feeds (entryClass NO_ENTRY).
    struct Item {
        std::size_t field = 0;
        std::size_t entryClass = NO_ENTRY;
        std::uint32_t failing = 0;
    };

    // An entry probe is a set of patterns' texts (an entry is inside when
    // one of them is found in it); `entryProbes` (per field) and
    // `senderProbes` are further sets the classes and cells are split by, so
    // that a question may name them. Throws CellsOverBudget or
    // AutomatonOverBudget.
    using Probe = std::vector<const ByteAutomaton*>;
    VerdictModel(const std::vector<const ConfigLanguages*>& configs, const std::vector<Probe> entryProbes[RECIPIENT_FIELD_COUNT],
                 const std::vector<const ByteAutomaton*>& senderProbes, std::size_t cellBudget = CELL_BUDGET);

    std::size_t itemCount() const { return items_.size(); }
    const Item& item(std::size_t i) const { return items_[i]; }
    std::size_t noEntryItem(std::size_t field) const { return noEntry_[field]; }
    // The rules whose give-ups the item stands for, as their languages.
    std::vector<const ByteAutomaton*> failingRules(std::size_t i) const;

    std::size_t classCount() const { return classes_.size(); }
    std::size_t classField(std::size_t x) const { return classes_[x].field; }
    std::size_t senderCellCount() const { return senderCells_.size(); }

    // True when configuration `config` (its index in the constructor's list)
    // allows a send from a sender of cell `sender` made of the items of
    // `set` (a send without any item holds no recipient: allowed unchecked).
    bool allows(std::size_t config, std::size_t sender, const ItemSet& set) const;

    // The largest sets of items that `config` allows for senders of the
    // cell, one through the default rules alone and one through each section
    // that selects them; every allowed set lies inside one of these, since
    // dropping an item never turns an allowed send into a refused one. A set
    // may hold a field's no-entry item beside entries of that field, which
    // no one send holds together (realizable()).
    std::vector<ItemSet> largestAllowed(std::size_t config, std::size_t sender) const;
    // The sets inside `set` that one send can hold: for each field holding
    // both, either its no-entry item or its entries.
    std::vector<ItemSet> realizable(const ItemSet& set) const;

    // A smallest-found subset of `set` that `config` still refuses (the
    // whole of `set` must be refused): one item when one alone is refused,
    // else what is left after dropping every item that can go.
    ItemSet shrinkRefused(std::size_t config, std::size_t sender, ItemSet set) const;

    // A send in order: per field its entries' items, or its no-entry item.
    using Fields = std::array<std::vector<std::size_t>, RECIPIENT_FIELD_COUNT>;
    // What the check shows for the send: allowed, or the entries the notice
    // lists (as (field, position) in `fields`), empty for the general text.
    struct Notice {
        bool allowed = false;
        std::vector<std::pair<std::size_t, std::size_t>> listed;
    };
    Notice notice(std::size_t config, std::size_t sender, const Fields& fields) const;
    // The sections of `config` that select senders of the cell, in file order.
    std::vector<const SenderRule*> selectingSections(std::size_t config, std::size_t sender) const;
    // True when the two configurations judge every send of the cell alike:
    // the same default rules, the same selecting sections' rules in order.
    bool sameRulesFor(std::size_t sender) const;
    // Whether an item is allowed by the default rules of `config`, and by
    // each section that selects the cell (in file order): what a send's
    // verdict and notice read of it.
    std::vector<char> allowances(std::size_t config, std::size_t sender, std::size_t item) const;
    // Per field, whether each selecting section's own list has a rule: a
    // refusal there names the entry.
    bool namesRefusal(std::size_t config, std::size_t section, std::size_t field) const;
    // The rules that may give up on long entries where a give-up could make
    // the notices of the cell's senders differ between the two
    // configurations: in the rule sets that judge them (the default rules,
    // the selecting sections) and that the two do not hold alike; none where
    // no notice of the cell can name an entry.
    std::vector<const ByteAutomaton*> riskyRulesFor(std::size_t sender) const;

    // The item of one entry of field `field` whose searches all finish, and
    // the cell of a sender text: where a given send stands in the model.
    std::size_t itemOf(std::size_t field, const std::string& entry) const;
    std::size_t senderCellOf(const std::string& from) const;

    bool entryInProbe(std::size_t x, std::size_t probe) const;
    bool senderInProbe(std::size_t sender, std::size_t probe) const;

    // Readable members (address-like where the cell holds one, else the
    // shortest), and a send made of them.
    const std::string& entryExample(std::size_t x) const { return classes_[x].example; }
    const std::string& senderExample(std::size_t sender) const { return senderCells_[sender].example; }
    Send exampleSend(std::size_t sender, const ItemSet& set) const;
    Send exampleSend(std::size_t sender, const Fields& fields) const;

    // Up to `count` members, shortest first, the most readable first among
    // equally long ones: more texts to try on the check where the model is
    // wider than the engine, or where two entries must differ.
    std::vector<std::string> entryMembers(std::size_t x, std::size_t count) const;
    std::vector<std::string> senderMembers(std::size_t sender, std::size_t count) const;

private:
    static constexpr std::size_t NOTHING = SIZE_MAX;
    // A rule set's lists in one field, as features: sets of patterns of
    // which an entry is inside when one is found in it.
    struct FieldRule {
        std::size_t safe = NOTHING;
        std::vector<std::size_t> risky;  // each one pattern alone
        bool allList = false;
        bool ownList = false;
    };
    struct Section {
        const SenderRule* rule = nullptr;
        std::size_t sender = NOTHING;
        FieldRule fields[RECIPIENT_FIELD_COUNT];
    };
    struct Config {
        bool hasDefault = false;
        const RuleSet* defaultRules = nullptr;
        FieldRule defaults[RECIPIENT_FIELD_COUNT];
        std::vector<Section> sections;
        std::vector<char> defaultAllows;               // per item
        std::vector<std::vector<char>> sectionAllows;  // per section, per item
    };
    struct EntryClass {
        std::size_t field = 0;
        std::vector<std::uint32_t> in;     // the features of its field it lies in, ascending
        std::vector<std::size_t> risky;    // the features of one risky pattern it lies in
        std::string example;
    };

    std::size_t entryLanguage(std::size_t field, const ByteAutomaton* language);
    std::size_t feature(std::size_t field, const std::vector<const ByteAutomaton*>& languages);
    std::size_t senderLanguage(const ByteAutomaton* language);
    FieldRule fieldRule(std::size_t field, const FieldLanguages& languages);
    void splitEntries(std::size_t field, const std::vector<char>& riskyFeature, std::size_t cellBudget);
    std::vector<std::uint32_t> featuresOf(std::size_t field, const std::vector<std::uint32_t>& languages) const;
    const ByteAutomaton* featureTexts(std::size_t field, std::size_t feature) const;
    bool in(std::size_t x, std::size_t feature) const;
    bool fieldAllows(const FieldRule& rule, const Item& item) const;
    void computeAllowances(Config& c) const;
    const std::vector<std::size_t>& selecting(std::size_t config, std::size_t sender) const;
    const ByteAutomaton* classTexts(std::size_t x) const;
    const ByteAutomaton* cellTexts(std::size_t sender) const;

    std::vector<const ByteAutomaton*> entryLanguages_[RECIPIENT_FIELD_COUNT];  // patterns' texts
    std::unordered_map<const ByteAutomaton*, std::size_t> entryIndex_[RECIPIENT_FIELD_COUNT];
    std::vector<std::vector<std::size_t>> features_[RECIPIENT_FIELD_COUNT];  // each: languages, ascending
    std::map<std::vector<std::size_t>, std::size_t> featureIndex_[RECIPIENT_FIELD_COUNT];
    std::vector<std::vector<std::size_t>> languageFeatures_[RECIPIENT_FIELD_COUNT];  // per language
    std::map<std::vector<std::uint32_t>, std::size_t> classIndex_[RECIPIENT_FIELD_COUNT];
    std::vector<const ByteAutomaton*> senderLanguages_;
    std::unordered_map<const ByteAutomaton*, std::size_t> senderIndex_;
    std::vector<std::size_t> entryProbes_[RECIPIENT_FIELD_COUNT];  // the feature of each probe
    std::vector<std::size_t> senderProbes_;
    std::vector<Config> configs_;
    std::vector<EntryClass> classes_;
    std::vector<ProductCell> senderCells_;
    std::vector<std::vector<std::vector<std::size_t>>> selecting_;  // per config, per cell: its sections' indices
    std::vector<Item> items_;
    std::size_t noEntry_[RECIPIENT_FIELD_COUNT] = {};
    // Built on first request.
    mutable std::vector<std::unique_ptr<ByteAutomaton>> classTexts_, cellTexts_, featureTexts_[RECIPIENT_FIELD_COUNT];
};

// The field text that carries `entries` to the check as exactly those
// entries (an empty entry, or one ending in CR, gets a CR of its own).
std::string fieldTextOf(const std::vector<std::string>& entries);
// A field text that holds no entry: one line feed.
extern const char NO_ENTRY_TEXT[];
