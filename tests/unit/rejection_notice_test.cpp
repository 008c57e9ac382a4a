// The notice texts, byte for byte in code page 932, and the box call.
#include <gtest/gtest.h>

#include "field_match.h"
#include "rejection_notice.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// なんか駄目です。。。 / 送信先を見直すか、設定(Quorvex.conf)を見直してください。
const std::string GENERAL_FIRST_LINE = "\x82\xc8\x82\xf1\x82\xa9\x91\xca\x96\xda\x82\xc5\x82\xb7\x81\x42\x81\x42\x81\x42";
const std::string ADVICE =
    "\x91\x97\x90\x4d\x90\xe6\x82\xf0\x8c\xa9\x92\xbc\x82\xb7\x82\xa9\x81\x41\x90\xdd\x92\xe8(Quorvex.conf)"
    "\x82\xf0\x8c\xa9\x92\xbc\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42";
// 許可されていないアドレス( and )があります。。。
const std::string PREFIX = "\x8b\x96\x89\xc2\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x83\x41\x83\x68\x83\x8c\x83\x58(";
const std::string SUFFIX = ")\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42\x81\x42\x81\x42\r\n";

TEST(RejectionNotice, TextsAreTheExactBytes)
{
    EXPECT_EQ(std::string(NOTICE_GENERIC_TEXT), GENERAL_FIRST_LINE + "\r\n" + ADVICE);
    EXPECT_EQ(std::string(NOTICE_LIST_PREFIX), PREFIX);
    EXPECT_EQ(std::string(NOTICE_LIST_SUFFIX), SUFFIX);
    EXPECT_EQ(std::string(NOTICE_ADVICE), ADVICE);
    EXPECT_EQ(std::string(NOTICE_CAPTION), "Quorvex");
}

TEST(RejectionNotice, BuiltTexts)
{
    struct Case {
        const char* name;
        std::string rejected, want;
    } cases[] = {
        {"nothing recorded", "", GENERAL_FIRST_LINE + "\r\n" + ADVICE},
        {"one entry", "X\n", PREFIX + "X\n" + SUFFIX + ADVICE},
        {"two entries, in order", "X\nY\n", PREFIX + "X\nY\n" + SUFFIX + ADVICE},
        {"an empty entry still lists", "\n", PREFIX + "\n" + SUFFIX + ADVICE},
    };
    for (const Case& c : cases) EXPECT_EQ(buildNoticeText(c.rejected), c.want) << c.name;
}

TEST(RejectionNotice, ShowEmptiesTheListAfterTheBox)
{
    NoticeCatcher catcher;
    rejectedAddresses = "X\n";
    showRejectionNotice();
    ASSERT_EQ(catcher.texts.size(), 1u);
    EXPECT_EQ(catcher.texts[0], PREFIX + "X\n" + SUFFIX + ADVICE);
    EXPECT_EQ(catcher.captions[0], "Quorvex");
    EXPECT_TRUE(rejectedAddresses.empty());
}

}  // namespace
