#include "XPHashIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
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

} // namespace
