// The differential test of the tool's proofs, in its short form: random
// configuration pairs one edit apart and random lines over sets, every
// claim tried on random sends under the check (proof_claims.h; the long
// form is the fuzz target fuzz_proofs). The figures are printed for the
// record.
#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "proof_claims.h"

namespace {

class RandomChooser : public Chooser {
public:
    explicit RandomChooser(unsigned seed) : random_(seed) {}
    std::size_t below(std::size_t count) override
    {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

private:
    std::mt19937 random_;
};

TEST(ProofDifferential, EveryClaimHoldsOnEverySendTried)
{
    RandomChooser choose(20261214);
    ClaimTally tally;
    for (int pair = 0; pair < 300 && tally.falseClaim.empty(); ++pair) {
        const std::string before = randomConfig(choose);
        const std::string after = editedConfig(before, choose);
        ClaimEffort effort;
        // Long entries on every tenth pair: a search that gives up costs
        // the library's whole step budget.
        effort.longSends = pair % 10 == 0 ? 1 : 0;
        checkClaims(before, after, effort, choose, tally);
    }
    EXPECT_EQ(tally.falseClaim, "");
    std::cout << "pairs " << tally.pairs << " (" << tally.provenPairs << " proven unchanged, " << tally.changedPairs
              << " changed), lines " << tally.lines << " (" << tally.provenLines << " hold, " << tally.brokenLines
              << " broken), sends " << tally.sends << ", claims checked " << tally.claims << "\n";
    // Each kind of claim must have been made for the run to mean anything.
    EXPECT_GT(tally.provenPairs, 30u);
    EXPECT_GT(tally.changedPairs, 30u);
    EXPECT_GT(tally.provenLines, 10u);
    EXPECT_GT(tally.brokenLines, 10u);
}

}  // namespace
