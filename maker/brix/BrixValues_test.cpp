// Errors, string atoms, memory blocks and shared buffers.
#include "BrixTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace brixtest {
namespace {

class BrixValuesTest : public BinderTest {};

TEST_F(BrixValuesTest, ErrorsAreCountedAndGiveTheirMessageAndComponentAtoms)
{
    BrixError* error = m_error.NewError("Cannot open", "VLM", 0, 0, nullptr);
    ASSERT_NE(error, nullptr);
    BrixStringAtom* message = m_error.GetErrorMessage(error);
    EXPECT_STREQ(m_string.GetCString(message), "Cannot open");
    EXPECT_STREQ(m_string.GetCString(m_error.GetComponent(error)), "VLM");
    EXPECT_EQ(m_error.GetID(error), 0);

    // What the engine's what() does: keep the atom past the error.
    EXPECT_NE(m_string.AddRef(message), 0);
    EXPECT_NE(m_error.AddRef(error), 0);
    m_error.Release(error);
    EXPECT_NE(m_error.GetErrorMessage(error), nullptr);  // one reference left
    m_error.Release(error);
    EXPECT_EQ(m_error.GetErrorMessage(error), nullptr);  // gone
    EXPECT_EQ(m_error.AddRef(error), 0);
    EXPECT_STREQ(m_string.GetCString(message), "Cannot open");
    m_string.DeleteStringAtom(message);

    EXPECT_EQ(m_error.AddRef(nullptr), 0);
    m_error.Release(nullptr);
    EXPECT_EQ(m_error.GetErrorMessage(nullptr), nullptr);
}

TEST_F(BrixValuesTest, CoreErrorsExistForTheWholeStart)
{
    BrixError* outOfMemory = m_error.GetCoreError(kBrixCoreErrorOutOfMemory);
    ASSERT_NE(outOfMemory, nullptr);
    EXPECT_EQ(m_error.GetCoreError(kBrixCoreErrorOutOfMemory), outOfMemory);
    EXPECT_EQ(m_error.GetID(outOfMemory), 1);
    EXPECT_STREQ(m_string.GetCString(m_error.GetErrorMessage(outOfMemory)), "Out of memory");
    // Every receiver releases the errors it gets; a core error survives that.
    m_error.Release(outOfMemory);
    m_error.Release(outOfMemory);
    EXPECT_STREQ(m_string.GetCString(m_error.GetErrorMessage(outOfMemory)), "Out of memory");

    EXPECT_NE(m_error.GetCoreError(kBrixCoreErrorUnsupported), nullptr);
    EXPECT_EQ(m_error.GetCoreError(-1), nullptr);
    EXPECT_EQ(m_error.GetCoreError(kBrixCoreErrorCount), nullptr);
}

TEST_F(BrixValuesTest, AtomsAreInternedAndCounted)
{
    std::string text = "stroke-width";
    BrixStringAtom* a = m_string.NewStringAtom(text.c_str());
    BrixStringAtom* b = m_string.NewStringAtom("stroke-width");
    EXPECT_EQ(a, b);
    EXPECT_EQ(m_string.GetCString(a), m_string.GetCString(b));
    EXPECT_NE(m_string.GetCString(a), text.c_str());
    EXPECT_EQ(m_string.NewStringAtom(nullptr), nullptr);

    m_string.DeleteStringAtom(a);
    EXPECT_STREQ(m_string.GetCString(b), "stroke-width");  // b's reference keeps it
    m_string.DeleteStringAtom(b);
    EXPECT_EQ(m_string.GetCString(b), nullptr);
    m_string.DeleteStringAtom(b);  // stale: ignored
    m_string.DeleteStringAtom(nullptr);
    EXPECT_EQ(m_string.AddRef(nullptr), 0);

    BrixStringAtom* empty = m_string.NewStringAtom("");
    EXPECT_STREQ(m_string.GetCString(empty), "");
    m_string.DeleteStringAtom(empty);
}

TEST_F(BrixValuesTest, MemoryBlocksKnowTheirSizeAndForeignPointersAreIgnored)
{
    auto* block = static_cast<unsigned char*>(m_memory.Alloc(40));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(m_memory.GetBlockSize(block), 40u);
    block[39] = 7;
    block = static_cast<unsigned char*>(m_memory.Realloc(block, 4000));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[39], 7);
    EXPECT_EQ(m_memory.GetBlockSize(block), 4000u);
    m_memory.Free(block);
    EXPECT_EQ(m_memory.GetBlockSize(block), 0u);

    void* empty = m_memory.Alloc(0);
    EXPECT_NE(empty, nullptr);
    int local = 0;
    m_memory.Free(&local);
    m_memory.Free(nullptr);
    EXPECT_EQ(m_memory.Realloc(&local, 8), nullptr);
    // Left allocated on purpose: the stop gives it back.
    (void)empty;
}

TEST_F(BrixValuesTest, BlocksKeepTheirBytesAsTheyGrowAndShrinkAcrossMegabytes)
{
    // Small to large (a mapping of its own from 2 MiB), larger within and
    // beyond its room, back to small, and up again: every step keeps the
    // bytes that fit and reports the new size.
    const uint32_t sizes[] = {1000, 3u << 20, 3500000, 9u << 20, 5000, 4u << 20};
    uint32_t kept = 0;
    unsigned char* block = nullptr;
    for (uint32_t size : sizes) {
        auto* grown = static_cast<unsigned char*>(m_memory.Realloc(block, size));
        ASSERT_NE(grown, nullptr) << size;
        EXPECT_EQ(m_memory.GetBlockSize(grown), size);
        const uint32_t checked = std::min(kept, size);
        for (uint32_t i = 0; i < checked; i += 4093)
            ASSERT_EQ(grown[i], uint8_t(i * 7)) << "byte " << i << " after growing to " << size;
        for (uint32_t i = 0; i < size; ++i)
            grown[i] = uint8_t(i * 7);
        block = grown;
        kept = size;
    }
    m_memory.Free(block);
    EXPECT_EQ(m_memory.GetBlockSize(block), 0u);
}

TEST_F(BrixValuesTest, ManyBlocksFreedInAnyOrderStayKnownUntilFreed)
{
    // Enough blocks for the binder's table to grow several times, freed
    // every third one first and the rest in reverse: the blocks left keep
    // their sizes, the freed ones are unknown and freeing them again is
    // ignored.
    std::vector<void*> blocks;
    for (uint32_t i = 0; i < 5000; ++i) {
        blocks.push_back(m_memory.Alloc(i % 97 + 1));
        ASSERT_NE(blocks.back(), nullptr);
    }
    for (size_t i = 0; i < blocks.size(); i += 3)
        m_memory.Free(blocks[i]);
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i % 3 == 0)
            EXPECT_EQ(m_memory.GetBlockSize(blocks[i]), 0u) << i;
        else
            ASSERT_EQ(m_memory.GetBlockSize(blocks[i]), i % 97 + 1) << i;
    }
    for (size_t i = blocks.size(); i-- > 0;) {
        if (i % 3 == 0) {
            m_memory.Free(blocks[i]);
            continue;
        }
        if (i % 3 == 1) {
            void* grown = m_memory.Realloc(blocks[i], 300);
            ASSERT_NE(grown, nullptr);
            EXPECT_EQ(m_memory.GetBlockSize(grown), 300u);
            blocks[i] = grown;
        }
        m_memory.Free(blocks[i]);
        EXPECT_EQ(m_memory.GetBlockSize(blocks[i]), 0u) << i;
    }
}

int g_deleted = 0;
void* g_deletedData = nullptr;

void countDelete(void* data)
{
    ++g_deleted;
    g_deletedData = data;
}

TEST_F(BrixValuesTest, SharedBufferOverCallerMemoryNeverFreesIt)
{
    unsigned char pixels[64] = {};  // on the stack: freeing it would be caught
    BrixSharedBuff* buffer = m_sharedBuff.NewBuffer(0, pixels, nullptr);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(m_sharedBuff.GetBuffer(buffer), pixels);
    EXPECT_EQ(m_sharedBuff.GetSize(buffer), 0u);
    EXPECT_NE(m_sharedBuff.AddRef(buffer), 0);
    m_sharedBuff.Release(buffer);
    m_sharedBuff.Release(buffer);
    EXPECT_EQ(m_sharedBuff.GetBuffer(buffer), nullptr);
    pixels[0] = 1;  // still ours

    // With a deleter, the deleter runs once, after the last reference.
    g_deleted = 0;
    buffer = m_sharedBuff.NewBuffer(sizeof(pixels), pixels, &countDelete);
    EXPECT_EQ(m_sharedBuff.GetSize(buffer), sizeof(pixels));
    EXPECT_NE(m_sharedBuff.AddRef(buffer), 0);
    m_sharedBuff.Release(buffer);
    EXPECT_EQ(g_deleted, 0);
    m_sharedBuff.Release(buffer);
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(g_deletedData, pixels);
    m_sharedBuff.Release(buffer);
    EXPECT_EQ(g_deleted, 1);

    // Without data the buffer owns zeroed bytes of its own.
    buffer = m_sharedBuff.NewBuffer(16, nullptr, &countDelete);
    auto* own = static_cast<unsigned char*>(m_sharedBuff.GetBuffer(buffer));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own[15], 0);
    m_sharedBuff.Release(buffer);
    EXPECT_EQ(g_deleted, 1);
}

// What the binder holds for its callers at once: its blocks as they are
// resized, and the buffers whose data it frees, but not caller memory it
// only points at. The peak keeps the most until restarted.
TEST_F(BrixValuesTest, TheTallyCountsWhatTheBinderHoldsAtOnce)
{
    using Tally = void (*)(uint64_t*, uint64_t*, int32_t);
    const auto tally = symbol<Tally>("BrixMemoryTally");
    ASSERT_NE(tally, nullptr);
    uint64_t held = 0;
    uint64_t peak = 0;
    tally(&held, &peak, 1);
    const uint64_t before = held;
    const auto expectTally = [&](uint64_t heldNow, uint64_t peakNow) {
        tally(&held, &peak, 0);
        EXPECT_EQ(held - before, heldNow);
        EXPECT_EQ(peak - before, peakNow);
    };

    void* block = m_memory.Alloc(1000);
    expectTally(1000, 1000);
    // Across the size from which blocks are mapped, and back.
    block = m_memory.Realloc(block, 3u << 20);
    ASSERT_NE(block, nullptr);
    expectTally(3u << 20, 3u << 20);
    block = m_memory.Realloc(block, 500);
    expectTally(500, 3u << 20);

    unsigned char pixels[64] = {};
    BrixSharedBuff* borrowed = m_sharedBuff.NewBuffer(sizeof(pixels), pixels, nullptr);
    BrixSharedBuff* handedOver = m_sharedBuff.NewBuffer(sizeof(pixels), pixels, &countDelete);
    BrixSharedBuff* own = m_sharedBuff.NewBuffer(4096, nullptr, nullptr);
    expectTally(500 + 64 + 4096, 3u << 20);
    EXPECT_NE(m_sharedBuff.AddRef(own), 0);
    m_sharedBuff.Release(own);
    expectTally(500 + 64 + 4096, 3u << 20);
    for (BrixSharedBuff* buffer : {borrowed, handedOver, own})
        m_sharedBuff.Release(buffer);
    m_memory.Free(block);
    // Things unknown to the binder change nothing.
    m_memory.Free(pixels);
    m_sharedBuff.Release(own);
    expectTally(0, 3u << 20);

    tally(nullptr, nullptr, 1);
    expectTally(0, 0);
}

}  // namespace
}  // namespace brixtest
