// The line reader of the policy test file, which the fuzz targets also use to
// split recipient fields: with zero-length lines skipped it must read a field
// exactly as the check does, and with them kept every line counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_match.h"
#include "text_lines.h"

namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const std::string& text, ZeroLengthLines zeroLength)
{
    Lines lines;
    forEachLine(text, zeroLength, [&lines](const std::string& line) {
        lines.push_back(line);
        return true;
    });
    return lines;
}

TEST(TextLines, SkippingZeroLengthLinesReadsAFieldAsTheCheckDoes)
{
    const char* const fields[] = {"", "a", "a\n", "a\r\n", "\n\na\n\n", "\r", "\r\n", "a\r", "a\r\r\nb", "\r\r",
                                  "a\nb\r\n\r\nc", "\n", "x\ry\n"};
    for (const std::string field : fields) {
        Lines core;
        forEachEntry(field, [&core](const char* first, const char* last) {
            core.emplace_back(first, last);
            return true;
        });
        EXPECT_EQ(linesOf(field, ZeroLengthLines::Skip), core) << "field \"" << field << "\"";
    }
}

TEST(TextLines, KeptZeroLengthLinesCountAndVisitingStops)
{
    EXPECT_EQ(linesOf("a\r\n\nb\r\n\r\nc\r", ZeroLengthLines::Visit), (Lines{"a", "", "b", "", "c"}));
    EXPECT_EQ(linesOf("a\n", ZeroLengthLines::Visit), (Lines{"a"}));
    int seen = 0;
    EXPECT_FALSE(forEachLine("a\nb\nc", ZeroLengthLines::Visit, [&seen](const std::string& line) {
        ++seen;
        return line != "b";
    }));
    EXPECT_EQ(seen, 2);
}

}  // namespace
