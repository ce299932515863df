// The font engine's memory: the budget, purging before a request that
// would pass it, and the header every block carries.
#include "SVGWynMemory.h"
#include "SVGZygPortStatics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A font engine that holds blocks and gives them back one at a time when
// asked to purge, recording the calls.
struct PurgingEngine {
    SVGWynMemoryAccount* account = nullptr;
    std::vector<void*> held;
    std::string calls;
};

PurgingEngine gEngine;

void beginPurge()
{
    gEngine.calls += "begin ";
}

uint8_t purgeNext(int32_t)
{
    gEngine.calls += "next ";
    if (gEngine.held.empty())
        return 0;
    SVGWynMemoryAccount::release(gEngine.held.back(), gEngine.account);
    gEngine.held.pop_back();
    return 1;
}

void endPurge()
{
    gEngine.calls += "end";
}

class FontMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _SVGVelmarFunctionTable entries{};
        entries.WynBeginModalPurge = &beginPurge;
        entries.WynPurgeNextBlock = &purgeNext;
        entries.WynEndModalPurge = &endPurge;
        SVGZygPortStatics::registerVelmarFunctions(entries);
        gEngine = PurgingEngine{};
        gEngine.account = &m_account;
    }

    void TearDown() override
    {
        for (void* block : gEngine.held)
            SVGWynMemoryAccount::release(block, &m_account);
        gEngine.held.clear();
        EXPECT_EQ(m_account.inUse, 0u);
        SVGZygPortStatics::registerVelmarFunctions(_SVGVelmarFunctionTable{});
    }

    // The font engine takes blocks of the given size until in-use is total.
    void hold(uint32_t blockSize, uint32_t total)
    {
        while (m_account.inUse < total) {
            void* block = SVGWynMemoryAccount::allocate(blockSize, &m_account);
            ASSERT_NE(block, nullptr);
            gEngine.held.push_back(block);
        }
        gEngine.calls.clear();
    }

    SVGWynMemoryAccount m_account;
};

TEST_F(FontMemoryTest, AFirstLargeRequestRaisesTheBudgetBeforeAnythingElse)
{
    EXPECT_EQ(m_account.budget, 2097152u);
    void* block = SVGWynMemoryAccount::allocate(3000000, &m_account);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(m_account.budget, 3102400u);
    EXPECT_EQ(m_account.inUse, 3000000u);
    EXPECT_EQ(gEngine.calls, "");
    // Blocks are aligned for any type; the header is not counted.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    SVGWynMemoryAccount::release(block, &m_account);
    EXPECT_EQ(m_account.inUse, 0u);
    EXPECT_EQ(m_account.budget, 3102400u);  // only ever grows
    SVGWynMemoryAccount::release(nullptr, &m_account);
}

TEST_F(FontMemoryTest, ARequestOverTheBudgetPurgesAMarginBelowWhereItStarted)
{
    hold(100000, 2000000);
    void* block = SVGWynMemoryAccount::allocate(200000, &m_account);
    ASSERT_NE(block, nullptr);
    // 2,000,000 -> 1,900,000 is still above 1,897,600; 1,800,000 is not.
    EXPECT_EQ(gEngine.calls, "begin next next end");
    EXPECT_EQ(m_account.inUse, 2000000u);
    gEngine.held.push_back(block);
}

TEST_F(FontMemoryTest, APurgeStopsWhenTheEngineHasNothingLeftAndTheBlockIsMadeAnyway)
{
    hold(100000, 2000000);
    std::vector<void*> keep;
    keep.swap(gEngine.held);  // blocks the engine cannot purge
    void* block = SVGWynMemoryAccount::allocate(200000, &m_account);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(gEngine.calls, "begin next end");
    EXPECT_EQ(m_account.inUse, 2200000u);
    keep.push_back(block);
    gEngine.held.swap(keep);
}

TEST_F(FontMemoryTest, BelowTheMarginAPurgeBeginsAndEndsWithoutPurging)
{
    hold(50000, 50000);
    void* block = SVGWynMemoryAccount::allocate(2060000, &m_account);  // over what remains, not over the budget
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(gEngine.calls, "begin end");
    EXPECT_EQ(m_account.budget, 2097152u);
    gEngine.held.push_back(block);
}

TEST_F(FontMemoryTest, SizesSummingPastFourGigabytesFail)
{
    m_account.inUse = 4000000000u;
    EXPECT_EQ(SVGWynMemoryAccount::allocate(300000000u, &m_account), nullptr);
    EXPECT_EQ(m_account.inUse, 4000000000u);
    m_account.inUse = 0;
    // Alone, but with the budget's headroom past 4 GiB.
    EXPECT_EQ(SVGWynMemoryAccount::allocate(UINT32_MAX - 1000, &m_account), nullptr);
    EXPECT_EQ(m_account.budget, 2097152u);
    EXPECT_EQ(gEngine.calls, "");
}

TEST(FontMemoryObjectTest, TheMemoryObjectCountsAgainstTheProcessAccount)
{
    const uint32_t before = gWynMemoryAccount.inUse;
    void* block = wynMemObj.alloc(1000, wynMemObj.clientData);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(gWynMemoryAccount.inUse, before + 1000);
    wynMemObj.release(block, wynMemObj.clientData);
    EXPECT_EQ(gWynMemoryAccount.inUse, before);
}

} // namespace
