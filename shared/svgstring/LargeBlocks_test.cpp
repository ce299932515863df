#include "LargeBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// About the size from which blocks get mappings of their own (builds for the
// address checker keep every block with malloc; the contents must not care).
constexpr std::size_t kHuge = std::size_t(2) << 20;

void fill(unsigned char* bytes, std::size_t count, unsigned seed)
{
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(i * 31 + seed);
}

bool holds(const unsigned char* bytes, std::size_t count, unsigned seed)
{
    for (std::size_t i = 0; i < count; i += 509) {
        if (bytes[i] != static_cast<unsigned char>(i * 31 + seed))
            return false;
    }
    return count == 0 || bytes[count - 1] == static_cast<unsigned char>((count - 1) * 31 + seed);
}

TEST(LargeBlocksTest, ReallocationKeepsTheBytesAcrossEveryKindOfBlock)
{
    // Small (malloc), large (a mapping of its own), large within the room
    // a growing block is given, beyond it, shrunk while mapped, back to
    // small and up again; filled blocks are mapped from a quarter of a
    // megabyte on, whole huge pages.
    const std::size_t sizes[] = {0,
                                 100,
                                 (std::size_t(256) << 10) - 1,
                                 std::size_t(256) << 10,
                                 kHuge - 17,
                                 kHuge - 16,
                                 kHuge + 300000,
                                 3 * kHuge,
                                 4 * kHuge,
                                 5000,
                                 70000,
                                 300000,
                                 2 * kHuge + 17};
    using Reallocate = void* (*)(void*, std::size_t) noexcept;
    for (Reallocate reallocate : {Reallocate(largeBlockReallocate), Reallocate(filledBlockReallocate)}) {
        unsigned char* block = nullptr;
        std::size_t kept = 0;
        unsigned seed = 0;
        for (std::size_t size : sizes) {
            auto* moved = static_cast<unsigned char*>(reallocate(block, size));
            ASSERT_NE(moved, nullptr) << size;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(moved) % 16, 0u) << size;
            EXPECT_TRUE(holds(moved, std::min(kept, size), seed)) << "after reallocating to " << size;
            fill(moved, size, ++seed);
            block = moved;
            kept = size;
        }
        largeBlockRelease(block);
    }
    largeBlockRelease(nullptr);
    auto* filled = static_cast<unsigned char*>(filledBlockAllocate(kHuge / 2));
    ASSERT_NE(filled, nullptr);
    fill(filled, kHuge / 2, 9);
    EXPECT_TRUE(holds(filled, kHuge / 2, 9));
    largeBlockRelease(filled);
}

TEST(LargeBlocksTest, RefusedRequestsLeaveTheBlockAsItWas)
{
    auto* block = static_cast<unsigned char*>(largeBlockAllocate(kHuge + 1));
    ASSERT_NE(block, nullptr);
    fill(block, kHuge + 1, 5);
    EXPECT_EQ(largeBlockReallocate(block, SIZE_MAX - 8), nullptr);
    EXPECT_EQ(largeBlockAllocate(SIZE_MAX / 2), nullptr);
    EXPECT_TRUE(holds(block, kHuge + 1, 5));
    largeBlockRelease(block);
}

TEST(LargeBlocksTest, ContainersGrowThroughTheSameMemory)
{
    std::basic_string<char, std::char_traits<char>, LargeBlockAllocator<char>> text;
    for (int i = 0; i < 300000; ++i)
        text.append("0123456789", 10);
    EXPECT_EQ(text.size(), 3000000u);
    EXPECT_EQ(text.compare(2999990, 10, "0123456789"), 0);
}

} // namespace
