#include "AddressTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace brix {
namespace {

struct SizedEntry {
    const void* key = nullptr;
    uint32_t size = 0;
};

const void* addressOf(uintptr_t value)
{
    return reinterpret_cast<const void*>(value);
}

// Random additions and removals (addresses that share their high bits, as
// heap blocks do, so that runs form and wrap past the table's end),
// checked against a map after every step: every entry stays findable
// through growth and through the moves that close a removed entry's hole.
TEST(AddressTable, AgreesWithAMapThroughGrowthAndRemovals)
{
    AddressTable<SizedEntry> table(4);
    std::map<const void*, uint32_t> expected;
    std::mt19937 random(7);
    std::vector<const void*> keys;
    for (uintptr_t i = 1; i <= 600; ++i)
        keys.push_back(addressOf(0x7f0000000000u + i * 16));
    for (int step = 0; step < 6000; ++step) {
        const void* key = keys[random() % keys.size()];
        if (expected.count(key)) {
            ASSERT_TRUE(table.erase(key));
            expected.erase(key);
        } else {
            ASSERT_TRUE(table.add({key, uint32_t(step)}));
            expected[key] = uint32_t(step);
        }
        ASSERT_EQ(table.size(), expected.size());
        if (step % 50 != 0)
            continue;
        for (const void* each : keys) {
            const size_t slot = table.find(each);
            const auto found = expected.find(each);
            ASSERT_EQ(slot != AddressTable<SizedEntry>::kNotFound, found != expected.end()) << step;
            if (found != expected.end()) {
                ASSERT_EQ(table.at(slot).size, found->second);
            }
        }
    }
    EXPECT_FALSE(table.erase(addressOf(0x1234)));
    EXPECT_FALSE(table.contains(nullptr));
}

TEST(LiveObjects, TakeEachEmptiesTheListBeforeVisiting)
{
    LiveObjects live;
    int objects[3] = {};
    EXPECT_FALSE(live.contains(&objects[0]));
    for (const int& object : objects)
        ASSERT_TRUE(live.add(&object));
    std::vector<const void*> visited;
    live.takeEach([&](const void* object) {
        // A destroy procedure that looks again finds the object gone.
        EXPECT_FALSE(live.contains(object));
        live.remove(object);
        visited.push_back(object);
    });
    EXPECT_EQ(visited.size(), 3u);
    for (const int& object : objects)
        EXPECT_FALSE(live.contains(&object));
}

}  // namespace
}  // namespace brix
