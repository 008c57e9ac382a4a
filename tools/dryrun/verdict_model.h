// The verdict of every send under one or two configurations at once. The
// entries of each field are split into classes by the lists that allow
// them, the sender texts into cells by the sections that select them; a
// send's verdict depends only on its sender's cell and its entries'
// classes, so a question about all sends becomes one about these few.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config_languages.h"
#include "language_cells.h"
#include "send_check.h"

class VerdictModel {
public:
    using ClassSet = std::vector<std::size_t>;  // entry classes, each at most once

    // `entryProbes` (per field) and `senderProbes` are further languages the
    // classes and cells are split by, so that a question may name them.
    // Throws CellsOverBudget or AutomatonOverBudget.
    VerdictModel(const std::vector<const ConfigLanguages*>& configs,
                 const std::vector<const ByteAutomaton*> entryProbes[RECIPIENT_FIELD_COUNT],
                 const std::vector<const ByteAutomaton*>& senderProbes, std::size_t cellBudget = CELL_BUDGET);

    struct EntryClass {
        std::size_t field = 0;
        TextCell cell;
    };
    std::size_t classCount() const { return classes_.size(); }
    const EntryClass& entryClass(std::size_t x) const { return classes_[x]; }
    std::size_t senderCellCount() const { return senderCells_.size(); }

    // True when configuration `config` (its index in the constructor's list)
    // allows a send from a sender of cell `sender` holding one entry of each
    // class of `set` (not empty).
    bool allows(std::size_t config, std::size_t sender, const ClassSet& set) const;

    // The largest sets of classes that `config` allows for senders of the
    // cell, one through the default rules alone and one through each section
    // that selects them; every allowed set lies inside one of these, since
    // dropping an entry never turns an allowed send into a refused one.
    std::vector<ClassSet> largestAllowed(std::size_t config, std::size_t sender) const;

    // A smallest-found subset of `set` that `config` still refuses (the
    // whole of `set` must be refused): one class when one alone is refused,
    // else what is left after dropping every class that can go.
    ClassSet shrinkRefused(std::size_t config, std::size_t sender, ClassSet set) const;

    // The sections of `config` that select senders of the cell.
    std::vector<const SenderRule*> selectingSections(std::size_t config, std::size_t sender) const;

    bool entryInProbe(std::size_t x, std::size_t probe) const;
    bool senderInProbe(std::size_t sender, std::size_t probe) const;

    // Readable members (address-like where the cell holds one, else the
    // shortest), and a send made of them.
    const std::string& entryExample(std::size_t x) const;
    const std::string& senderExample(std::size_t sender) const;
    Send exampleSend(std::size_t sender, const ClassSet& set) const;

    // Up to `count` members, shortest first, the most readable first among
    // equally long ones: more texts to try on the check where the model is
    // wider than the engine.
    std::vector<std::string> entryMembers(std::size_t x, std::size_t count) const;
    std::vector<std::string> senderMembers(std::size_t sender, std::size_t count) const;

private:
    static constexpr std::size_t NOTHING = SIZE_MAX;
    struct Section {
        const SenderRule* rule = nullptr;
        std::size_t sender = NOTHING;
        std::size_t allows[RECIPIENT_FIELD_COUNT] = {NOTHING, NOTHING, NOTHING};
    };
    struct Config {
        bool hasDefault = false;
        std::size_t defaults[RECIPIENT_FIELD_COUNT] = {NOTHING, NOTHING, NOTHING};
        std::vector<Section> sections;
    };

    bool in(std::size_t x, std::size_t language) const;
    bool defaultAllows(const Config& c, std::size_t x) const;
    bool sectionAllows(const Config& c, const Section& s, std::size_t x) const;

    std::vector<const ByteAutomaton*> entryLanguages_[RECIPIENT_FIELD_COUNT];
    std::vector<const ByteAutomaton*> senderLanguages_;
    std::vector<std::size_t> entryProbes_[RECIPIENT_FIELD_COUNT];  // language index of each probe
    std::vector<std::size_t> senderProbes_;
    std::vector<Config> configs_;
    std::vector<EntryClass> classes_;
    std::vector<TextCell> senderCells_;
    mutable std::vector<std::string> entryExamples_;   // filled on first request
    mutable std::vector<std::string> senderExamples_;
    mutable std::vector<char> entryKnown_, senderKnown_;
};

// The field text that carries `entries` to the check as exactly those
// entries (an empty entry, or one ending in CR, gets a CR of its own).
std::string fieldTextOf(const std::vector<std::string>& entries);
