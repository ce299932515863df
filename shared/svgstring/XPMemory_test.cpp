#include "XPMemory.h"

#include "XPAllocationTally.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Part of the sanitizer runtime's allocator interface, whose header this
// compiler does not ship: whether p is the start of a block the runtime
// handed out.
extern "C" int __sanitizer_get_ownership(const volatile void* p);
#define XP_HAVE_LEAK_CHECK 1
#endif

namespace {

bool aligned16(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

TEST(XPMemoryTest, NamedFunctionsServeTheEnginesAllocator)
{
    void* small = svg_malloc(5);
    void* large = svg_malloc(4000);
    EXPECT_TRUE(aligned16(small));
    EXPECT_TRUE(aligned16(large));
    EXPECT_GE(mallocBlockSize(small), 5u);
    EXPECT_GE(mallocBlockSize(large), 4000u);
    svg_free(small);
    small = svg_malloc(1);
    EXPECT_NE(small, nullptr);

    char* copy = svg_strdup("tamber");
    EXPECT_STREQ(copy, "tamber");
    auto* grown = static_cast<char*>(svg_realloc(copy, 64));
    EXPECT_STREQ(grown, "tamber");
    auto* zeros = static_cast<unsigned char*>(svg_calloc(3, 7));
    EXPECT_EQ(std::memcmp(zeros, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 21), 0);
    EXPECT_EQ(svg_calloc(SIZE_MAX, 2), nullptr);
    EXPECT_EQ(svg_realloc(zeros, 0), nullptr);
    svg_free(nullptr);
    svg_free(grown);
    svg_free(large);
    svg_free(small);
}

#ifndef XP_SYSTEM_ALLOCATOR
// The engine's blocks come from the pool: whole size classes, and a freed
// block serves the next request of its class.
TEST(XPMemoryTest, EngineBlocksComeFromThePool)
{
    void* small = svg_malloc(5);
    void* large = svg_malloc(4000);
    EXPECT_EQ(mallocBlockSize(small), 8u);
    EXPECT_EQ(mallocBlockSize(large), 4008u);
    svg_free(small);
    EXPECT_EQ(svg_malloc(1), small);
    svg_free(small);
    svg_free(large);
}
#endif

// The leak checker tracks whole system blocks only: a pooled block is an
// address inside a chunk, which the checker cannot tell apart from the rest
// of the chunk, so only the system-allocator build reports engine leaks.
TEST(XPMemoryTest, TheSanitizerTracksEngineBlocksExactlyInTheSystemAllocatorBuild)
{
#ifdef XP_HAVE_LEAK_CHECK
#ifdef XP_SYSTEM_ALLOCATOR
    constexpr bool kTracked = true;
#else
    constexpr bool kTracked = false;
#endif
    void* block = svg_malloc(24);
    EXPECT_EQ(__sanitizer_get_ownership(block) != 0, kTracked);
    svg_free(block);
#else
    GTEST_SKIP() << "needs AddressSanitizer";
#endif
}

struct Counted : XPAllocated {
    virtual ~Counted() { ++s_destroyed; }
    static inline int s_destroyed = 0;
    char payload[40] = {};
};

struct Wider : Counted {
    double extra[10] = {};
};

TEST(XPMemoryTest, ClassLevelAllocationUsesTheAllocatorAndThrowsWhenItFails)
{
    Counted* base = new Wider;
    EXPECT_TRUE(aligned16(base));
    EXPECT_GE(mallocBlockSize(base), sizeof(Wider));
    delete base; // through the base, with the derived size
    EXPECT_EQ(Counted::s_destroyed, 1);

    Counted* many = new Counted[3];
    delete[] many;
    EXPECT_EQ(Counted::s_destroyed, 4);

    alignas(Counted) unsigned char storage[sizeof(Counted)];
    Counted* placed = new (storage) Counted;
    placed->~Counted();

    EXPECT_THROW(XPAllocated::operator new(SIZE_MAX), std::bad_alloc);
    EXPECT_THROW(XPAllocated::operator new[](SIZE_MAX), std::bad_alloc);
    EXPECT_EQ(XPAllocated::operator new(SIZE_MAX, std::nothrow), nullptr);
    Counted* quiet = new (std::nothrow) Counted;
    EXPECT_NE(quiet, nullptr);
    delete quiet;
}

#ifndef XP_SYSTEM_ALLOCATOR
TEST(XPMemoryTest, FreeingTheChunksReportsThemWhenAskedAndEndsAllFreeing)
{
    EXPECT_EXIT(
        {
            void* block = svg_malloc(10);
            freeMallocChunks("ZevuzaVuz");
            svg_free(block); // a late static destructor must not touch the released chunk
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^ZevuzaVuz: freed chunk at 0x[0-9a-f]+\n$");
}

// Older chunks are reachable only through the chunk headers; the leak
// checker must still see them as reachable.
TEST(XPMemoryTest, BlocksInOlderChunksAreNotReportedAsLeaks)
{
#ifdef XP_HAVE_LEAK_CHECK
    std::vector<void*> blocks;
    for (int i = 0; i < 3 * 4096; ++i) {
        blocks.push_back(svg_malloc(8));
    }
    for (void* block : blocks) {
        svg_free(block);
    }
    std::vector<void*>().swap(blocks);
    // Freed blocks leave nothing pointing into the older chunks but their
    // headers' links.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    GTEST_SKIP() << "needs LeakSanitizer";
#endif
}
#endif

TEST(XPMemoryTest, TestsCanMakeOneAllocationFail)
{
    svgFailNthAllocation(2);
    void* first = svg_malloc(8);
    EXPECT_NE(nullptr, first);
    void* kept = first;
    EXPECT_EQ(nullptr, svg_realloc(first, 64)) << "the second allocation fails";
    void* third = svg_calloc(2, 8);
    EXPECT_NE(nullptr, third) << "only once";
    svg_free(kept);
    svg_free(third);

    svgFailNthAllocation(1);
    svgFailNthAllocation(0);
    void* block = svg_malloc(8);
    EXPECT_NE(nullptr, block) << "0 cancels";
    svg_free(block);
}

TEST(XPMemoryTest, TheTallyHoldsWhatIsHeldAndTheMostHeldSinceARestart)
{
    const long long before = svgAllocationTally().heldBytes;
    svgRestartAllocationPeak();
    void* small = svg_calloc(3, 8);
    char* copy = svg_strdup("held");
    void* large = svg_malloc(100000);
    ASSERT_TRUE(small && copy && large);
    const long long blocks = (long long)(mallocBlockSize(small) + mallocBlockSize(copy));
    EXPECT_EQ(svgAllocationTally().heldBytes - before,
              blocks + (long long)mallocBlockSize(large));
    // Grown, shrunk, refused: the block is counted once, at its size now.
    large = svg_realloc(large, 300000);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(svgAllocationTally().heldBytes - before, blocks + (long long)mallocBlockSize(large));
    const long long peak = svgAllocationTally().peakHeldBytes - before;
    EXPECT_GE(peak, 300000 + blocks);
    large = svg_realloc(large, 10);
    ASSERT_NE(large, nullptr);
    svgFailNthAllocation(1);
    EXPECT_EQ(svg_realloc(large, 50000), nullptr);
    EXPECT_EQ(svgAllocationTally().heldBytes - before, blocks + (long long)mallocBlockSize(large));
    svg_free(large);
    svg_free(copy);
    EXPECT_EQ(svg_realloc(small, 0), nullptr);
    EXPECT_EQ(svgAllocationTally().heldBytes, before);
    EXPECT_EQ(svgAllocationTally().peakHeldBytes - before, peak);
    svgRestartAllocationPeak();
    EXPECT_EQ(svgAllocationTally().peakHeldBytes, before);
}

} // namespace
