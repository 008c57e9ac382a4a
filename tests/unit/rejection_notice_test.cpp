// The notice texts, byte for byte in code page 932, and the box call. The
// expected bytes are the texts below, written in UTF-8, converted by the C
// library's iconv: not the escapes that the product writes.
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

#include "recipient_check.h"
#include "rejection_notice.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// `utf8` in code page 932; fails the test when iconv cannot convert all of it.
std::string cp932(const std::string& utf8)
{
    const iconv_t descriptor = iconv_open("CP932", "UTF-8");
    if (descriptor == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv has no CP932";
        return "";
    }
    std::string in = utf8;
    std::string out(in.size() * 2 + 1, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(descriptor, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(descriptor);
    EXPECT_NE(done, static_cast<std::size_t>(-1)) << "iconv refused " << utf8;
    EXPECT_EQ(inLeft, 0u) << "iconv left part of " << utf8;
    out.resize(out.size() - outLeft);
    return out;
}

const std::string GENERAL_FIRST_LINE = cp932("なんか駄目です。。。");
const std::string ADVICE = cp932("送信先を見直すか、設定(Quorvex.conf)を見直してください。");
const std::string PREFIX = cp932("許可されていないアドレス(");
const std::string SUFFIX = cp932(")があります。。。\r\n");

TEST(RejectionNotice, TextsAreTheExactBytes)
{
    // The converter itself: one kanji and the ideographic comma and full stop
    // as code page 932 has them, and ASCII as it is.
    ASSERT_EQ(cp932("駄、。(Q"), "\x91\xca\x81\x41\x81\x42(Q");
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
        std::vector<std::string> listed;
        std::string want;
    } cases[] = {
        {"nothing recorded", {}, GENERAL_FIRST_LINE + "\r\n" + ADVICE},
        {"one entry", {"X"}, PREFIX + "X\n" + SUFFIX + ADVICE},
        {"two entries, in order", {"X", "Y"}, PREFIX + "X\nY\n" + SUFFIX + ADVICE},
        {"an empty entry still lists", {""}, PREFIX + "\n" + SUFFIX + ADVICE},
    };
    for (const Case& c : cases) EXPECT_EQ(buildNoticeText(listedEntriesText(c.listed)), c.want) << c.name;
}

TEST(RejectionNotice, ThePluginCheckShowsItAndEmptiesTheList)
{
    NoticeCatcher catcher;
    {
        const ProcessWideRules rules("[s]\nTO=^no$\n");
        EXPECT_FALSE(checkRecipients("s", "X", "", ""));
    }
    ASSERT_EQ(catcher.texts.size(), 1u);
    EXPECT_EQ(catcher.texts[0], PREFIX + "X\n" + SUFFIX + ADVICE);
    EXPECT_EQ(catcher.captions[0], "Quorvex");
    EXPECT_TRUE(rejectedAddresses.empty());
}

}  // namespace
