// Fuzz target: the long form of the differential test of the tool's proofs
// (tests/tool/proof_claims.h). The input's bytes are the choices: which
// configuration, which edit, which sends and lines over sets; past its end
// every choice is the first. A claim of the comparison or of a line over
// sets that a send breaks under the check stops the run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "proof_claims.h"

namespace {

class InputChooser : public Chooser {
public:
    InputChooser(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t below(std::size_t count) override
    {
        if (at_ >= size_) return 0;
        // Two bytes where one cannot reach every choice.
        std::size_t value = data_[at_++];
        if (count > 256 && at_ < size_) value = value << 8 | data_[at_++];
        return value % count;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InputChooser choose(data, size);
    const std::string before = randomConfig(choose);
    const std::string after = editedConfig(before, choose);
    ClaimTally tally;
    ClaimEffort effort;
    effort.sends = 40;
    effort.longSends = 1;
    checkClaims(before, after, effort, choose, tally);
    if (!tally.falseClaim.empty()) fuzzFailure("a claim of the comparison or a line over sets", tally.falseClaim);
    return 0;
}
