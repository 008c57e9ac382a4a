// The split of texts by many languages in one walk, held to a plain reading:
// every short text over a small alphabet is judged by each language on its
// own, and the walk's cells must be exactly the membership sets met, each
// example inside its cell, the shortest and most readable of its tier.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysed_pattern.h"
#include "product_cells.h"

namespace {

// Search automata of patterns: anchored (a walk drops them when they die)
// and not (they keep coming back to their start), and overlapping ones.
ByteAutomaton searchOf(const std::string& pattern)
{
    const AnalysedPattern analysed(pattern);
    EXPECT_TRUE(analysed.searchAutomaton().analysed) << pattern;
    return analysed.searchAutomaton().texts;
}

const char ALPHABET[] = {'a', 'b', '@', '.'};

std::vector<std::string> textsUpTo(std::size_t length)
{
    std::vector<std::string> texts{""};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].size() == length) continue;
        for (const char c : ALPHABET) texts.push_back(texts[i] + c);
    }
    return texts;
}

std::vector<std::uint32_t> membership(const std::vector<ByteAutomaton>& languages, const std::string& text)
{
    std::vector<std::uint32_t> in;
    for (std::size_t k = 0; k < languages.size(); ++k) {
        if (languages[k].accepts(text)) in.push_back(static_cast<std::uint32_t>(k));
    }
    return in;
}

// Readable byte order, as the examples prefer it.
bool moreReadable(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return a.size() < b.size();
    const std::vector<unsigned char>& order = readableByteOrder();
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        const auto rank = [&](char c) { return std::find(order.begin(), order.end(), static_cast<unsigned char>(c)); };
        return rank(a[i]) < rank(b[i]);
    }
    return false;
}

TEST(ProductCells, EqualTheMembershipSetsOfEveryText)
{
    const std::vector<std::string> pool{"^a@b$", "a@",   "^a+@b\\.a$", "b$",  "^[ab]+$", "@b\\.",
                                        "^a",    "^$",   "a\\.b",      "^b@", "^a@a$",   "^(a|b)@b$"};
    std::mt19937 random(5);
    const ByteSet bytes = [] {
        ByteSet set;
        for (const char c : ALPHABET) set.set(static_cast<unsigned char>(c));
        return set;
    }();
    const std::vector<std::string> texts = textsUpTo(6);
    for (int round = 0; round < 40; ++round) {
        std::vector<ByteAutomaton> languages;
        std::vector<const ByteAutomaton*> pointers;
        std::string named;
        const std::size_t count = 1 + random() % 6;
        for (std::size_t k = 0; k < count; ++k) {
            const std::string& pattern = pool[random() % pool.size()];
            named += pattern + " ";
            languages.push_back(searchOf(pattern));
        }
        for (const ByteAutomaton& language : languages) pointers.push_back(&language);
        const std::vector<ProductCell> cells = productCells(pointers, bytes);

        // The shortest, most readable text of each membership set met.
        std::map<std::vector<std::uint32_t>, std::string> shortest;
        for (const std::string& text : texts) {
            const std::vector<std::uint32_t> in = membership(languages, text);
            auto known = shortest.find(in);
            if (known == shortest.end() || moreReadable(text, known->second)) shortest[in] = text;
        }
        std::set<std::vector<std::uint32_t>> seen;
        for (const ProductCell& cell : cells) {
            EXPECT_TRUE(seen.insert(cell.in).second) << named << ": a cell twice";
            EXPECT_EQ(membership(languages, cell.example), cell.in) << named << ": example \"" << cell.example << "\"";
            const auto known = shortest.find(cell.in);
            // A cell whose texts are all longer than the texts tried is fine.
            if (known != shortest.end()) {
                EXPECT_EQ(cell.example, known->second) << named << ": not the shortest, most readable member";
            } else {
                EXPECT_GT(cell.example.size(), 6u) << named << ": a member of no text tried";
            }
        }
        for (const auto& [in, text] : shortest) {
            EXPECT_EQ(seen.count(in), 1u) << named << ": no cell for the text \"" << text << "\"";
        }
    }
}

// A preference moves the example into the best tier the cell reaches, even
// where a shorter text of the cell lies outside it.
TEST(ProductCells, ExamplesComeFromTheBestTier)
{
    const ByteAutomaton any = ByteAutomaton::anyText();
    const ByteAutomaton withAt = searchOf("@");
    ByteSet bytes;
    for (const char c : ALPHABET) bytes.set(static_cast<unsigned char>(c));
    const std::vector<ProductCell> cells = productCells({&any}, bytes, {&withAt});
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells.front().example, "@");
    EXPECT_EQ(cells.front().tier, 0u);
    const std::vector<ProductCell> plain = productCells({&any}, bytes);
    EXPECT_EQ(plain.front().example, "");
}

}  // namespace
