// How a comment line reads as an acceptance: its kinds, the slip that keeps a
// look-alike from being one, and the kind a misspelt name is taken to mean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accept_comment.h"
#include "edit_distance.h"
#include "lint_accept.h"

namespace {

using Form = AcceptComment::Form;
using Slip = AcceptComment::Slip;
using Words = std::vector<std::string>;

// Tests that readAcceptComment sorts a comment line into a form, the first slip found, the
// misspelt text and the kinds. It also checks that editDistance is symmetric and counts an
// adjacent swap as one edit, and that nearestLintKind maps a misspelt kind name to the nearest
// known kind or to none. Each test walks a table of cases and streams the input into every failure
// message.
TEST(AcceptComment, ReadsKindsAndTheFirstSlip)
{
    const struct {
        const char* line;
        Form form;
        Slip slip;
        // The text as written when the slip is a misspelling; the table leaves it empty for every
        // other slip.
        const char* written;
        Words kinds;
    } cases[] = {
        {"# quorvex-check: accept any-domain", Form::Acceptance, Slip::None, "", {"any-domain"}},
        {"#quorvex-check:accept a,b\tc ,d\r", Form::Acceptance, Slip::None, "", {"a", "b", "c", "d"}},
        {"# quorvex-check: accept", Form::Acceptance, Slip::None, "", {}},
        {"# quorvex-check accept a", Form::LookAlike, Slip::NoColon, "", {"a"}},
        {"# quorvex-check :accept a", Form::LookAlike, Slip::BlankBeforeColon, "", {"a"}},
        {"# quorvex-check \x81\x46 accept a", Form::LookAlike, Slip::FullWidthColon, "", {"a"}},
        // The mark is named before the colon, the colon before the word.
        {"# QUORVEX-CHECK accept a", Form::LookAlike, Slip::MarkSpelling, "QUORVEX-CHECK", {"a"}},
        {"# quorvex-check accpt a", Form::LookAlike, Slip::NoColon, "", {"a"}},
        {"# quorvex-check: accpt a", Form::LookAlike, Slip::WordSpelling, "accpt", {"a"}},
        {"# quorvex-check: accept=a,b", Form::LookAlike, Slip::NoBlankAfterWord, "", {"a", "b"}},
        {"# quorvex-check: accept-a", Form::LookAlike, Slip::NoBlankAfterWord, "", {"a"}},
        {"# quorvex-check: accepted a", Form::None, Slip::None, "", {}},
        {"# quorvex-check: acceptance of a", Form::None, Slip::None, "", {}},
        {"# quorvex-check: allow a", Form::None, Slip::None, "", {}},
        {"# quorvex: accept a", Form::None, Slip::None, "", {}},
        {"  # quorvex-check: accept a", Form::None, Slip::None, "", {}},  // no comment: the lint says so
        {"quorvex-check: accept a", Form::None, Slip::None, "", {}},
        {"", Form::None, Slip::None, "", {}},
    };
    for (const auto& c : cases) {
        const AcceptComment got = readAcceptComment(c.line);
        EXPECT_EQ(got.form, c.form) << c.line;
        EXPECT_EQ(got.slip, c.slip) << c.line;
        EXPECT_EQ(got.written, c.written) << c.line;
        // Kinds are compared only for acceptances and look-alikes; for a line of form None the
        // table's empty kinds are not checked.
        if (c.form != Form::None) {
            EXPECT_EQ(got.kinds, c.kinds) << c.line;
        }
    }
}

// Adjacent swaps count one edit, but a swapped pair is not edited again: "ca" to "abc" costs 3
// here, not the 2 a swap then an insertion would give.
TEST(AcceptComment, EditDistanceCountsASwapAsOneEdit)
{
    const struct {
        const char* a;
        const char* b;
        std::size_t want;
    } cases[] = {
        {"accept", "accept", 0}, {"accept", "acept", 1}, {"accept", "acccept", 1}, {"accept", "accpet", 1},
        {"accept", "except", 2}, {"", "abc", 3},         {"abc", "", 3},          {"ca", "abc", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editDistance(c.a, c.b), c.want) << c.a << " / " << c.b;
        // Both argument orders must give the same distance.
        EXPECT_EQ(editDistance(c.b, c.a), c.want) << c.b << " / " << c.a;
    }
}

TEST(AcceptComment, AMisspeltKindIsTakenForTheNearestNearEnough)
{
    const struct {
        const char* name;
        const char* want;  // nullptr: no kind is near enough
    } cases[] = {
        {"any-domian", "any-domain"}, {"ANY-DOMAIN", "any-domain"},     {"anydomain", "any-domain"},
        {"skiped-line", "skipped-line"}, {"gives_up", "gives-up"},     {"pattern-hints", "pattern-hint"},
        {"other-domains", "other-domain"}, {"utf8file", "utf8-file"}, {"domain", nullptr},
        {"hint", nullptr},           {"boss", nullptr},               {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<LintKind> got = nearestLintKind(c.name);
        // A missing kind becomes "(none)" so that found and expected compare as plain strings.
        // "pattern-hints" maps to "pattern-hint", while "domain" and "hint" map to no kind.
        EXPECT_EQ(got ? lintKindName(*got) : std::string("(none)"), c.want ? c.want : "(none)") << c.name;
    }
}

}  // namespace
