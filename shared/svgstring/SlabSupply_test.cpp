#include "SlabSupply.h"

#include "HugePageMapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

bool allZero(const unsigned char* bytes, size_t length)
{
    for (size_t i = 0; i < length; i += 4096) {
        if (bytes[i] != 0 || bytes[i + 4095] != 0)
            return false;
    }
    return true;
}

// Slabs made ready by the supply's thread come as a fresh mapping would:
// on a huge-page boundary, cleared, each handed out once; the supply
// stops and starts again.
TEST(SlabSupply, SlabsAreAlignedClearedAndHandedOutOnce)
{
    for (int round = 0; round < 2; ++round) {
        std::vector<unsigned char*> slabs;
        std::set<unsigned char*> distinct;
        for (int i = 0; i < 12; ++i) {
            auto* slab = static_cast<unsigned char*>(slabsupply::takeSlab());
            ASSERT_NE(slab, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(slab) % kHugePageBytes, 0u);
            EXPECT_TRUE(allZero(slab, kHugePageBytes)) << "slab " << i;
            std::memset(slab, 0xA5, kHugePageBytes);
            slabs.push_back(slab);
            distinct.insert(slab);
        }
        EXPECT_EQ(distinct.size(), slabs.size());
        for (unsigned char* slab : slabs)
            slabsupply::giveBack(slab);
        slabsupply::stop();
    }
}

}  // namespace
