// The tool's proofs held to account by the check itself: random
// configuration pairs one edit apart and random lines over sets, every
// claim the comparison and the policy lines make (proven, changed, holds,
// broken) tried on random sends under the real check. Shared by the unit
// test (a short run) and the fuzz target (a long one), which differ only in
// where their choices come from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where the random choices come from.
class Chooser {
public:
    virtual ~Chooser() = default;
    // A number below `count` (count > 0).
    virtual std::size_t below(std::size_t count) = 0;
};

struct ClaimTally {
    std::size_t pairs = 0;          // configuration pairs compared
    std::size_t lines = 0;          // lines over sets judged
    std::size_t sends = 0;          // sends judged under the check
    std::size_t claims = 0;         // claims checked against the check
    std::size_t provenPairs = 0;    // pairs proven unchanged (for every entry, or for short ones)
    std::size_t changedPairs = 0;   // pairs with a confirmed change
    std::size_t provenLines = 0;
    std::size_t brokenLines = 0;
    std::string falseClaim;         // the first claim a send breaks, told in full; empty when none
};

// A random configuration (file text) of default rules and sections, over a
// small set of patterns that includes anchored and unanchored ones, Shift_JIS
// display names, patterns that may give up on long entries and patterns the
// analysis only approximates.
std::string randomConfig(Chooser& choose);
// `config` after one random edit: a line dropped, doubled or moved, a
// pattern replaced or widened, a key changed, a header dropped or added, a
// comment added, or a pattern rewritten to an equivalent one.
std::string editedConfig(const std::string& config, Chooser& choose);
// A random line over sets for `config` ("never" or "always", as a policy
// file writes it).
std::string randomSetLine(const std::string& config, Chooser& choose);

// How hard one pair is tried.
struct ClaimEffort {
    std::size_t sends = 60;     // random sends per claim
    std::size_t longSends = 0;  // sends with an entry long enough for a search to give up (each costs a
                                // second or so where one does)
    std::size_t lines = 2;      // random lines over sets of the new file
};

// Compares `before` with `after` and checks every claim on random sends;
// then judges random lines over sets of `after` and checks theirs. Adds to
// `tally`; stops at the first false claim.
void checkClaims(const std::string& before, const std::string& after, const ClaimEffort& effort, Chooser& choose,
                 ClaimTally& tally);
