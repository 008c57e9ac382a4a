// What an edit of the configuration changes, over every send: the sends the
// new file allows that the old one refused and the other way round, each
// shown by an example that the check confirms under both files, or the
// proof that there is none, or the lines that keep it from being proven.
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

struct LanguageChange {
    bool newlyAllowed = false;
    // The entries of the send, field index and entry; several only when the
    // change needs them together (each alone keeps its verdict).
    std::vector<std::pair<std::size_t, std::string>> entries;
    std::vector<ChangedSenders> senders;  // one per group of senders it reaches
};

struct LanguageComparison {
    std::vector<InexactPattern> inexact;  // old file first: what keeps the comparison from being proven
    std::string overBudget;               // not empty: the budget that the analysis hit
    std::vector<LanguageChange> changes;  // each confirmed by the check under both files
    // Changes the exact analysis found that the check did not confirm: a
    // fault of the analysis, never reported as a change.
    std::vector<LanguageChange> unconfirmed;
    bool proven() const { return inexact.empty() && overBudget.empty() && unconfirmed.empty(); }
};

// `cellBudget`: how many classes one split may hold (CELL_BUDGET).
LanguageComparison compareLanguages(const AllowListConfig& before, const AllowListConfig& after,
                                    std::size_t cellBudget = CELL_BUDGET);
