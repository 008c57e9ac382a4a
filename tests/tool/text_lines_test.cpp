// The line readers: the one the fuzz targets use to split recipient fields,
// which with zero-length lines skipped must read a field exactly as the check
// does, and the policy test file's, which also ends a line at a lone CR.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_entries.h"
#include "text_lines.h"

namespace {

using Lines = std::vector<std::string>;

// Collects every line forEachLine visits; the callback returns true, so the walk never stops
// early.
Lines linesOf(const std::string& text, ZeroLengthLines zeroLength)
{
    Lines lines;
    forEachLine(text, zeroLength, [&lines](const std::string& line) {
        lines.push_back(line);
        return true;
    });
    return lines;
}

// forEachEntry is the check's own reader. For each field, skipping zero-length lines must give
// exactly the entries it gives, in the same order, including fields made only of CR and LF bytes.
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
    // Visit keeps each empty line between two ends, here after "\r\n\n" and after "\r\n\r\n". The
    // CR ending "c" and the LF ending "a" start no line of their own.
    EXPECT_EQ(linesOf("a\r\n\nb\r\n\r\nc\r", ZeroLengthLines::Visit), (Lines{"a", "", "b", "", "c"}));
    EXPECT_EQ(linesOf("a\n", ZeroLengthLines::Visit), (Lines{"a"}));
    int seen = 0;
    // Returning false on "b" stops the walk, so forEachLine returns false and seen stays at 2,
    // because "c" is never visited.
    EXPECT_FALSE(forEachLine("a\nb\nc", ZeroLengthLines::Visit, [&seen](const std::string& line) {
        ++seen;
        return line != "b";
    }));
    EXPECT_EQ(seen, 2);
}

// forEachFileLine also ends a line at a lone CR, so "a\n\rb" holds two ends with an empty line
// between them. An end with nothing after it opens no further line.
TEST(TextLines, FileLinesEndAtLfCrLfOrALoneCr)
{
    const struct {
        const char* name;
        std::string text;
        Lines want;
    } cases[] = {
        {"empty text", "", {}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"no end after the last line", "a\rb", {"a", "b"}},
        {"CR CR LF: an empty line between", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR: two ends", "a\n\rb", {"a", "", "b"}},
        {"only ends", "\r\n\r\n", {"", ""}},
        {"a lone CR is one empty line", "\r", {""}},
    };
    for (const auto& c : cases) {
        Lines got;
        forEachFileLine(c.text, [&got](const std::string& line) {
            got.push_back(line);
            return true;
        });
        EXPECT_EQ(got, c.want) << c.name;
    }
    int seen = 0;
    // The stop rule is the same as forEachLine's: false on "b" ends the walk before "c".
    EXPECT_FALSE(forEachFileLine("a\rb\rc", [&seen](const std::string& line) {
        ++seen;
        return line != "b";
    }));
    EXPECT_EQ(seen, 2);
}

}  // namespace
