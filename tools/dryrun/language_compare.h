// What an edit of the configuration changes, over every send: the sends the
// new file allows that the old one refused and the other way round, the
// refused sends whose notice names other entries, each shown by an example
// that the check confirms under both files, or the proof that there is none,
// or what keeps it from being proven.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "config_languages.h"
#include "language_cells.h"
#include "send_check.h"

class AllowListConfig;
struct SenderRule;

// The senders of one change that the check confirmed, as one example.
struct ChangedSenders {
    Send send;  // the example send, as the check saw it
    std::vector<const SenderRule*> before;  // the sections of the old file that select the sender
    std::vector<const SenderRule*> after;   // and of the new one
};

// The entries of a send, field index and entry, in the order the check
// reads them.
using SendEntries = std::vector<std::pair<std::size_t, std::string>>;

struct LanguageChange {
    bool newlyAllowed = false;
    // The entries of the send; several only when the change needs them
    // together (each alone keeps its verdict).
    SendEntries entries;
    std::vector<ChangedSenders> senders;  // one per group of senders it reaches
};

// A send that both files refuse, whose notice lists other entries under the
// new file than under the old one (the general text lists none).
struct NoticeChange {
    SendEntries entries;  // of the first confirmed send
    std::vector<std::string> listedBefore;  // as the check's notices list them
    std::vector<std::string> listedAfter;
    std::vector<ChangedSenders> senders;  // one per group of senders it reaches
};

struct LanguageComparison {
    std::vector<InexactPattern> inexact;  // old file first: what keeps the comparison from being proven
    std::string overBudget;               // not empty: the budget that the analysis hit
    std::vector<LanguageChange> changes;  // each confirmed by the check under both files
    std::vector<NoticeChange> notices;    // each confirmed by the check under both files
    // Rules that may give up their search on entries longer than
    // PROVEN_ENTRY_BYTES where a give-up could change a verdict or a notice:
    // the comparison holds for shorter entries only.
    std::vector<LongEntryRule> longEntries;
    // Changes the exact analysis found that the check did not confirm: a
    // fault of the analysis, never reported as a change.
    std::vector<LanguageChange> unconfirmed;
    std::vector<NoticeChange> unconfirmedNotices;
    bool proven() const
    {
        return inexact.empty() && overBudget.empty() && longEntries.empty() && unconfirmed.empty() &&
               unconfirmedNotices.empty();
    }
};

// `patterns`: the run's analysed patterns (the lint's too); `cellBudget`:
// how many classes one split may hold (CELL_BUDGET).
LanguageComparison compareLanguages(const AllowListConfig& before, const AllowListConfig& after, PatternStore& patterns,
                                    std::size_t cellBudget = CELL_BUDGET);
// The same with a store of its own.
LanguageComparison compareLanguages(const AllowListConfig& before, const AllowListConfig& after,
                                    std::size_t cellBudget = CELL_BUDGET);
