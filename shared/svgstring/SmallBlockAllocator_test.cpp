/*
 * Checks the allocator's size classes, free lists, chunk turnover, failure paths and poisoning by
 * asking for blocks and comparing addresses, sizes and counts with numbers worked out from the
 * unit layout. The fixture's tests run on a counting, malloc-backed pair of system functions, so
 * chunks and large blocks both show up in one live count that must return to zero. The two slab
 * tests build a default allocator instead, which takes the slab and in-place reallocation paths
 * that the fixture's allocator skips. Many expectations rest on the order of requests in a fresh
 * allocator, so an extra allocation in the middle of a test can shift its results.
 */
#include "SmallBlockAllocator.h"

#include "AddressPoisoning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A system allocator that can be told to fail, and counts what it serves.
struct FakeSystem {
    // Static because the allocator takes plain function pointers, which carry no object; the state
    // therefore outlives a test and SetUp has to reset it.
    static inline bool s_fail = false;
    static inline int s_live = 0;
    static void* allocate(std::size_t n)
    {
        if (s_fail) {
            return nullptr;
        }
        // Counted after the failure check, so a refused request leaves the count unchanged. Chunks
        // and large blocks count alike, one for each system request.
        ++s_live;
        return std::malloc(n);
    }
    static void release(void* p)
    {
        // Decrements without looking at the pointer: a null or repeated release passed on by the
        // allocator would leave the count below zero and show up in TearDown.
        --s_live;
        std::free(p);
    }
};

class SmallBlockAllocatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeSystem::s_fail = false;
        FakeSystem::s_live = 0;
    }
    void TearDown() override
    {
        // Chunks count as live system blocks, so they have to go back before the count is
        // compared. A test that has already released them is fine: the chunk list is then empty
        // and the second call returns none.
        m_allocator.releaseChunks();
        // Large blocks are not tracked by the chunks: every test frees its own.
        EXPECT_EQ(FakeSystem::s_live, 0);
    }
    SmallBlockAllocator m_allocator{&FakeSystem::allocate, &FakeSystem::release};
};

std::uintptr_t address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

// With a 16-byte unit and an 8-byte size word in front of every block,
// a request of n bytes takes u = (n + 23) >> 4 units and may use 16u - 8
// bytes; classes run from 8 usable bytes (u = 1) to 2040 (u = 128).
TEST_F(SmallBlockAllocatorTest, RequestsMapToTheirSizeClassAndAreAligned)
{
    struct Case {
        std::size_t request;
        std::size_t usable;
        bool small;
    };
    // The rows sit on both sides of class edges. 2024 + 23 = 2047 gives 127 units and 2024 usable
    // bytes, 2025 + 23 = 2048 gives 128 units and 2040; 2041 needs 129 units, one past the last
    // class, and so becomes a large block of 2056.
    const Case cases[] = {
        {0, 8, true},       {1, 8, true},       {8, 8, true},       {9, 24, true},
        {24, 24, true},     {25, 40, true},     {2024, 2024, true}, {2025, 2040, true},
        {2040, 2040, true}, {2041, 2056, false}, {100000, 100008, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // Compared for large blocks alone: the first small request also starts a chunk, which
        // stays live after its block is released.
        const int before = FakeSystem::s_live;
        void* p = m_allocator.allocate(c.request);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(address(p) % 16, 0u);
        EXPECT_EQ(SmallBlockAllocator::blockSize(p), c.usable);
        EXPECT_EQ(SmallBlockAllocator::unitsFor(c.request) <= SmallBlockAllocator::kClassCount, c.small);
        // The whole usable size belongs to the caller.
        std::memset(p, 0xA5, c.usable);
        m_allocator.release(p);
        if (!c.small) {
            EXPECT_EQ(FakeSystem::s_live, before) << "a large block goes back to the system";
        }
    }
}

TEST_F(SmallBlockAllocatorTest, FreedBlockIsReusedForItsClassOnlyLastFreedFirst)
{
    // Requests of 24 and 20 bytes both take 2 units and share a free list, while 40 bytes take 3.
    // The list is a stack, so after releasing a and then b it hands out b first.
    void* a = m_allocator.allocate(24);
    void* b = m_allocator.allocate(20);
    void* other = m_allocator.allocate(40);
    m_allocator.release(a);
    m_allocator.release(b);
    EXPECT_NE(m_allocator.allocate(8), b) << "a smaller class does not take the block";
    EXPECT_EQ(m_allocator.allocate(9), b);
    EXPECT_EQ(m_allocator.allocate(24), a);
    m_allocator.release(other);
}

TEST_F(SmallBlockAllocatorTest, SecondChunkStartsWhenTheFirstIsFull)
{
    EXPECT_EQ(m_allocator.chunkCount(), 0u);
    std::vector<unsigned char*> blocks;
    // Each 1-byte request takes one unit, so 4095 of them use up the chunk exactly and the next
    // request has to start another.
    for (std::size_t i = 0; i < SmallBlockAllocator::kChunkUnits; ++i) {
        blocks.push_back(static_cast<unsigned char*>(m_allocator.allocate(1)));
    }
    EXPECT_EQ(m_allocator.chunkCount(), 1u);
    EXPECT_EQ(blocks[1] - blocks[0], 16) << "1-unit blocks are carved back to back";
    auto* next = static_cast<unsigned char*>(m_allocator.allocate(1));
    EXPECT_EQ(m_allocator.chunkCount(), 2u);
    EXPECT_EQ(address(next) % 16, 0u);

    // A request that no longer fits abandons the tail of the current chunk.
    for (std::size_t i = 1; i < SmallBlockAllocator::kChunkUnits - 100; ++i) {
        m_allocator.allocate(1);
    }
    EXPECT_NE(m_allocator.allocate(2040), nullptr);
    EXPECT_EQ(m_allocator.chunkCount(), 3u);
}

TEST_F(SmallBlockAllocatorTest, ReleasingChunksReportsEachNewestFirst)
{
    // The first block of a chunk sits right after the chunk's 24-byte
    // header; its caller bytes follow its 8-byte size word.
    constexpr std::size_t headerBytes = 24 + 8;
    auto* inFirst = static_cast<unsigned char*>(m_allocator.allocate(1));
    for (std::size_t i = 1; i < SmallBlockAllocator::kChunkUnits; ++i) {
        m_allocator.allocate(1);
    }
    auto* inSecond = static_cast<unsigned char*>(m_allocator.allocate(1));

    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* report = open_memstream(&text, &length);
    ASSERT_NE(report, nullptr);
    m_allocator.releaseChunks(report, "ZevuzaVuz");
    // The stream's buffer and length are valid only after a flush or close, so it is closed before
    // text is read; the buffer then belongs to the caller and is freed with free.
    std::fclose(report);
    const std::string lines(text, length);
    std::free(text);

    EXPECT_EQ(FakeSystem::s_live, 0);
    EXPECT_EQ(m_allocator.chunkCount(), 0u);
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(std::sscanf(lines.c_str(), "ZevuzaVuz: freed chunk at %p\nZevuzaVuz: freed chunk at %p\n", &first,
                          &second),
              2)
        << lines;
    // Full 64-bit addresses, newest chunk first.
    EXPECT_EQ(first, inSecond - headerBytes);
    EXPECT_EQ(second, inFirst - headerBytes);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
}

TEST_F(SmallBlockAllocatorTest, NothingIsFreedAfterTheChunksAreGone)
{
    void* small = m_allocator.allocate(10);
    m_allocator.releaseChunks();
    m_allocator.release(small); // would touch a released chunk
    // Refused before the old size word is read, since that word lay in a chunk that has been
    // handed back.
    EXPECT_EQ(m_allocator.reallocate(small, 20), nullptr);
}

TEST_F(SmallBlockAllocatorTest, ReallocateCopiesWhatFitsAndFreesTheOldBlock)
{
    auto* p = static_cast<char*>(m_allocator.allocate(4));
    std::memcpy(p, "abc", 4);
    // 100 + 23 = 123 gives 7 units, hence 104 usable bytes. The old 1-unit block is released after
    // the copy, which puts it at the head of its list for the next 4-byte request.
    auto* grown = static_cast<char*>(m_allocator.reallocate(p, 100));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "abc");
    EXPECT_EQ(SmallBlockAllocator::blockSize(grown), 104u);
    EXPECT_EQ(m_allocator.allocate(4), p) << "the old block went back to its free list";

    // This allocator has its own system functions, so growing to a large block and shrinking back
    // both go through allocate, copy and release, never through reallocateLarge.
    auto* big = static_cast<char*>(m_allocator.reallocate(grown, 5000));
    ASSERT_NE(big, nullptr);
    EXPECT_STREQ(big, "abc");
    auto* shrunk = static_cast<char*>(m_allocator.reallocate(big, 2));
    ASSERT_NE(shrunk, nullptr);
    // Two bytes are compared and not a string: shrinking to 2 copies just those, so the NUL is not
    // carried over.
    EXPECT_EQ(std::memcmp(shrunk, "ab", 2), 0);

    EXPECT_EQ(m_allocator.reallocate(shrunk, 0), nullptr);
    EXPECT_EQ(m_allocator.allocate(2), shrunk) << "realloc to 0 freed the block";
    EXPECT_EQ(m_allocator.reallocate(nullptr, 0), nullptr);
    void* fresh = m_allocator.reallocate(nullptr, 3001);
    EXPECT_EQ(SmallBlockAllocator::blockSize(fresh), 3016u);
    m_allocator.release(fresh);
}

TEST_F(SmallBlockAllocatorTest, FailingSystemAllocatorGivesNullAndKeepsOldBlocks)
{
    auto* kept = static_cast<char*>(m_allocator.allocate(100));
    std::strcpy(kept, "still here");
    FakeSystem::s_fail = true;
    EXPECT_EQ(m_allocator.allocate(5000), nullptr);
    EXPECT_EQ(m_allocator.reallocate(kept, 5000), nullptr);
    EXPECT_STREQ(kept, "still here");
    EXPECT_EQ(m_allocator.allocateZeroed(1, 5000), nullptr);
    EXPECT_EQ(m_allocator.duplicate(std::string(3000, 'x').c_str()), nullptr);

    // Small requests still come from the free lists and the current chunk...
    EXPECT_NE(m_allocator.allocate(10), nullptr);
    // ...until the chunk runs out.
    void* last = nullptr;
    // The 7 units of kept and the 2 of the 10-byte block leave 4086, room for 31 blocks of 128
    // units; the 32nd needs a new chunk and gets null. The loop's bound merely keeps it finite
    // should null never come.
    for (std::size_t i = 0; i <= SmallBlockAllocator::kChunkUnits; ++i) {
        last = m_allocator.allocate(2040);
        if (last == nullptr) {
            break;
        }
    }
    EXPECT_EQ(last, nullptr);
    // A failed chunk request leaves the current chunk in place, still linked and counted.
    EXPECT_EQ(m_allocator.chunkCount(), 1u);
}

TEST_F(SmallBlockAllocatorTest, ImpossibleSizesAreRefusedWithoutWrapping)
{
    EXPECT_EQ(m_allocator.allocate(SIZE_MAX), nullptr);
    // Without the limit, adding 23 would wrap to 12 and give 0 units, and SIZE_MAX itself would
    // wrap to 22 and pass as a 1-unit block.
    EXPECT_EQ(m_allocator.allocate(SIZE_MAX - 10), nullptr);
    // The product would wrap to SIZE_MAX / 2 - 2, which is within the request limit, so the
    // multiplication's own overflow check has to catch it.
    EXPECT_EQ(m_allocator.allocateZeroed(SIZE_MAX / 2, 3), nullptr) << "count * size overflows";
    EXPECT_EQ(FakeSystem::s_live, 0) << "nothing was asked of the system";
}

TEST_F(SmallBlockAllocatorTest, CallocZeroesReusedBlocksAndStrdupCopies)
{
    auto* dirty = static_cast<unsigned char*>(m_allocator.allocate(40));
    std::memset(dirty, 0xFF, 40);
    m_allocator.release(dirty);
    // 10 * 4 = 40 bytes falls in the class just freed, so the dirty block comes back. A free
    // block's link lies in its size word, not in the caller's bytes, so the 0xFF bytes are still
    // there unless they are cleared.
    auto* zeroed = static_cast<unsigned char*>(m_allocator.allocateZeroed(10, 4));
    ASSERT_EQ(zeroed, dirty);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(zeroed[i], 0) << i;
    }

    char* copy = m_allocator.duplicate("hello");
    EXPECT_STREQ(copy, "hello");
    EXPECT_EQ(SmallBlockAllocator::blockSize(copy), 8u);
    EXPECT_EQ(m_allocator.duplicate(nullptr), nullptr);
    m_allocator.release(nullptr);
}

TEST_F(SmallBlockAllocatorTest, SecondFreeOfABlockNeverCorruptsItsList)
{
    if (AddressPoisoning::kActive) {
        void* p = m_allocator.allocate(8);
        m_allocator.release(p);
        // The death check runs the second release in a child process, so the abort does not end
        // the test run.
        EXPECT_DEATH(m_allocator.release(p), "freed twice");
        return;
    }
    void* p = m_allocator.allocate(8);
    m_allocator.release(p);
    // The mark is set even on the last block of a list, whose link is null, so the second release
    // sees it and returns without linking the block to itself.
    m_allocator.release(p);
    EXPECT_EQ(SmallBlockAllocator::blockSize(p), 0u);
    void* first = m_allocator.allocate(8);
    void* second = m_allocator.allocate(8);
    EXPECT_EQ(first, p);
    EXPECT_NE(second, p) << "the block was listed once";
}

// Without a system allocator of its own the allocator packs its chunks
// into 2 MiB huge-page slabs: the blocks of a slab's 31 chunks share one
// huge page, the 32nd chunk starts the next slab, and no block overlaps
// another or a slab's link to the previous slab.
TEST(SmallBlockAllocatorSlabTest, ChunksFillHugePagesWithoutOverlapping)
{
    SmallBlockAllocator allocator;
    // 4095 / 128 = 31 blocks, with 127 units left over as the abandoned tail. That a slab also
    // holds 31 chunks is a coincidence of the numbers.
    constexpr std::size_t blocksPerChunk = SmallBlockAllocator::kChunkUnits / 128;
    constexpr std::size_t chunks = 40;
    std::vector<unsigned char*> blocks;
    for (std::size_t i = 0; i < chunks * blocksPerChunk; ++i) {
        auto* block = static_cast<unsigned char*>(allocator.allocate(SmallBlockAllocator::kLargestSmallRequest));
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(address(block) % 16, 0u);
        std::memset(block, int(i % 251), SmallBlockAllocator::kLargestSmallRequest);
        blocks.push_back(block);
    }
    EXPECT_EQ(allocator.chunkCount(), chunks);
    // Checked only once all blocks are written, so a later block that overlaps an earlier one is
    // noticed.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const unsigned char* block = blocks[i];
        ASSERT_TRUE(std::all_of(block, block + SmallBlockAllocator::kLargestSmallRequest,
                                [&](unsigned char byte) { return byte == i % 251; }))
            << "block " << i << " was overwritten";
    }
    // Shifting by 21 bits numbers the 2 MiB pages, so equal results mean the same slab.
    const auto hugePage = [](const void* p) { return address(p) >> 21; };
    const unsigned char* lastOfFirstSlab = blocks[31 * blocksPerChunk - 1];
    const unsigned char* firstOfSecondSlab = blocks[31 * blocksPerChunk];
    EXPECT_EQ(hugePage(blocks.front()), hugePage(lastOfFirstSlab));
    EXPECT_NE(hugePage(lastOfFirstSlab), hugePage(firstOfSecondSlab));
    EXPECT_EQ(hugePage(firstOfSecondSlab), hugePage(blocks.back()));

    // Freed blocks are recycled within the slabs as before.
    allocator.release(blocks[5]);
    EXPECT_EQ(allocator.allocate(SmallBlockAllocator::kLargestSmallRequest), blocks[5]);
    allocator.releaseChunks();
    EXPECT_EQ(allocator.chunkCount(), 0u);
}

TEST(SmallBlockAllocatorSlabTest, LargeBlocksGrowAndShrinkKeepingTheirBytes)
{
    // Without a system allocator of its own, a large block may grow where
    // it lies: whichever way, the bytes that fit stay, the size is the new
    // one, and a block shrunk into the small classes is an ordinary one.
    SmallBlockAllocator allocator;
    // The steps cover each route: small to large by copying, large to large through
    // reallocateLarge across the 2 MiB mark in both directions, then down to a small class at 500
    // and up again.
    const std::size_t sizes[] = {3000, 3u << 20, (3u << 20) + 100000, 9u << 20, 40000, 500, 5u << 20};
    unsigned char* block = static_cast<unsigned char*>(allocator.allocate(16));
    ASSERT_NE(block, nullptr);
    // Nothing is written to the first 16-byte block, so there is nothing to compare on the first
    // step.
    std::size_t kept = 0;
    for (std::size_t size : sizes) {
        auto* moved = static_cast<unsigned char*>(allocator.reallocate(block, size));
        ASSERT_NE(moved, nullptr) << size;
        ASSERT_EQ(address(moved) % 16, 0u);
        EXPECT_GE(SmallBlockAllocator::blockSize(moved), size);
        // Runs before the block is refilled, over the shorter of the old and new sizes. The stride
        // of 4093 is no multiple of 251, so neighbouring samples expect different values.
        for (std::size_t i = 0; i < std::min(kept, size); i += 4093)
            ASSERT_EQ(moved[i], static_cast<unsigned char>(i % 251)) << "byte " << i << " at size " << size;
        for (std::size_t i = 0; i < size; ++i)
            moved[i] = static_cast<unsigned char>(i % 251);
        block = moved;
        kept = size;
    }
    allocator.release(block);
    allocator.releaseChunks();
}

// Under AddressSanitizer only what the caller owns is addressable.
TEST_F(SmallBlockAllocatorTest, PoolMemoryTheCallerDoesNotOwnIsPoisoned)
{
    if (!AddressPoisoning::kActive) {
        GTEST_SKIP() << "needs AddressSanitizer";
    }
    // 20 bytes take 2 units with 24 usable bytes, all of them open to the caller. In a fresh chunk
    // b follows directly, so a + 24 is the first byte of its size word.
    auto* a = static_cast<unsigned char*>(m_allocator.allocate(20));
    auto* b = static_cast<unsigned char*>(m_allocator.allocate(20));
    auto* big = static_cast<unsigned char*>(m_allocator.allocate(3000));
    EXPECT_FALSE(AddressPoisoning::isPoisoned(a));
    EXPECT_FALSE(AddressPoisoning::isPoisoned(a + 23));
    EXPECT_TRUE(AddressPoisoning::isPoisoned(a + 24)) << "next block's size word";
    EXPECT_TRUE(AddressPoisoning::isPoisoned(a - 1)) << "own size word";
    EXPECT_TRUE(AddressPoisoning::isPoisoned(b + 24)) << "uncarved chunk space";
    EXPECT_TRUE(AddressPoisoning::isPoisoned(big - 1));
    m_allocator.release(a);
    EXPECT_TRUE(AddressPoisoning::isPoisoned(a));
    EXPECT_TRUE(AddressPoisoning::isPoisoned(a + 23));

    // The volatile access keeps the compiler from dropping a store whose result is never used.
    EXPECT_DEATH(static_cast<volatile unsigned char*>(a)[0] = 1, "use-after-poison");
    EXPECT_DEATH(static_cast<volatile unsigned char*>(b)[24] = 1, "use-after-poison");
    m_allocator.release(b);
    m_allocator.release(big);
}

} // namespace
