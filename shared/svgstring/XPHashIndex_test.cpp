#include "XPHashIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "XPString.h"

namespace {

std::vector<XPHashIndex::Value> valuesUnder(const XPHashIndex& index, uint32_t hash)
{
    std::vector<XPHashIndex::Value> values;
    index.forEach(hash, [&](XPHashIndex::Value v) {
        values.push_back(v);
        return true;
    });
    std::sort(values.begin(), values.end());
    return values;
}

// Random inserts and removals against a plain multimap, with hashes from a
// small range so that probe runs collide, wrap around and shift back.
TEST(XPHashIndex, KeepsEveryEntryThroughInsertsAndRemovals)
{
    XPHashIndex index;
    std::multimap<uint32_t, XPHashIndex::Value> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const uint32_t hash = random() % 97 + (random() % 2 ? 0xFFFFFF00u : 0u);
        const XPHashIndex::Value value = random() % 13;
        if (random() % 3 != 0) {
            ASSERT_TRUE(index.insert(hash, value));
            expected.emplace(hash, value);
        } else {
            auto range = expected.equal_range(hash);
            auto it = std::find_if(range.first, range.second, [&](const auto& e) { return e.second == value; });
            EXPECT_EQ(index.remove(hash, value), it != range.second);
            if (it != range.second)
                expected.erase(it);
        }
        if (step % 500 == 0) {
            for (uint32_t h = 0; h < 97; ++h) {
                for (uint32_t high : {0u, 0xFFFFFF00u}) {
                    std::vector<XPHashIndex::Value> want;
                    auto range = expected.equal_range(h + high);
                    for (auto it = range.first; it != range.second; ++it)
                        want.push_back(it->second);
                    std::sort(want.begin(), want.end());
                    ASSERT_EQ(valuesUnder(index, h + high), want) << "hash " << h + high << " step " << step;
                }
            }
        }
    }
    EXPECT_EQ(index.size(), expected.size());
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_TRUE(valuesUnder(index, 1).empty());
}

TEST(XPHashIndex, HashesTextsByTheirBytes)
{
    EXPECT_EQ(XPHashIndex::hash(XPString("stroke")), XPHashIndex::hash("stroke-width", 6));
    EXPECT_NE(XPHashIndex::hash(XPString("a")), XPHashIndex::hash(XPString("b")));
    EXPECT_EQ(XPHashIndex::hash(XPString()), XPHashIndex::hash("", 0));
}

// Texts are read a word at a time, short ones and tails as overlapping
// words: every byte and the length must still count, wherever the byte
// falls (each word length, each tail, each short form).
TEST(XPHashIndex, EveryByteAndTheLengthChangeTheHash)
{
    for (std::size_t length = 0; length <= 24; ++length) {
        const std::string base(length, 'a');
        const uint32_t hashed = XPHashIndex::hash(base.data(), length);
        // One byte more, even a NUL, is another text.
        const std::string longer = base + '\0';
        EXPECT_NE(XPHashIndex::hash(longer.data(), longer.size()), hashed) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = base;
            changed[at] = 'b';
            EXPECT_NE(XPHashIndex::hash(changed.data(), length), hashed) << length << " at " << at;
        }
    }
}

// The slot is the hash's low bits: names that differ only a little must
// still spread over the slots.
TEST(XPHashIndex, SimilarNamesSpreadOverTheLowBits)
{
    std::vector<int> used(256, 0);
    for (int i = 0; i < 256; ++i) {
        const std::string name = "g" + std::to_string(i);
        ++used[XPHashIndex::hash(name.data(), name.size()) & 255];
    }
    EXPECT_LE(*std::max_element(used.begin(), used.end()), 6);
}

} // namespace
