/*
 * Tests the binder's entry points and its procedure registry through the loaded library: lookup by
 * suite, name and type, the unregister count, error reporting, and stop and restart. The fixture
 * starts the binder with start counter 1 and binds the tables; the tests then go through m_lookup
 * or those tables. Tests that stop the binder themselves clear m_lookup afterwards, because
 * TearDown stops it only while that pointer is set. The two small procedures are never called and
 * serve only as distinct addresses to register.
 */
#include "BrixTestSupport.h"

#include <string>

namespace brixtest {
namespace {

class BrixLibraryTest : public BinderTest {};

int dummyProcedure()
{
    return 7;
}

void* dummyAddress()
{
    return reinterpret_cast<void*>(&dummyProcedure);
}

int otherProcedure()
{
    // Differs from dummyProcedure's 7, so a linker that folds identical functions cannot give both
    // the same address; the replacement check needs two.
    return 8;
}

TEST_F(BrixLibraryTest, CoreProceduresAnswerOnlyUnderTheirOwnNameAsType)
{
    for (const _t_BrixFTabEntry& entry : kCoreEntries) {
        SCOPED_TRACE(entry.name);
        // The lookups below pass the name as the type too, which can only succeed if the listed
        // type is the same string.
        EXPECT_STREQ(entry.name, entry.type);
        EXPECT_NE(m_lookup(BRIX_CORE_SUITE, entry.name, entry.name), nullptr);
        // An empty type and core names with a suffix added must miss: the whole string has to
        // match, not just its beginning.
        for (const char* wrongType : {"", "BrixRegisterProcAddressV2", "BrixGetUnregisterCountProc"})
            EXPECT_EQ(m_lookup(BRIX_CORE_SUITE, entry.name, wrongType), nullptr) << wrongType;
        // Another core procedure's name as type, and another suite.
        const char* other = std::string(entry.name) == "BrixIsMultiThreaded" ? "BrixReportError" : "BrixIsMultiThreaded";
        // The choice above makes sure the type is a real core name but not this entry's own,
        // BrixIsMultiThreaded included.
        EXPECT_EQ(m_lookup(BRIX_CORE_SUITE, entry.name, other), nullptr);
        EXPECT_EQ(m_lookup(BRIX_STRING_SUITE, entry.name, entry.name), nullptr);
    }
    // A null in any of the three places is answered with null.
    EXPECT_EQ(m_lookup(nullptr, "BrixIsMultiThreaded", "BrixIsMultiThreaded"), nullptr);
    EXPECT_EQ(m_lookup(BRIX_CORE_SUITE, nullptr, "BrixIsMultiThreaded"), nullptr);
    EXPECT_EQ(m_lookup(BRIX_CORE_SUITE, "BrixIsMultiThreaded", nullptr), nullptr);
}

// The library's rows and the entries here expand the same interface lists, so this proves that
// each row was registered and can be found, not that the lists themselves are right.
TEST_F(BrixLibraryTest, EveryListedProcedureOfEverySuiteIsRegisteredUnderItsExactType)
{
    struct SuiteCase {
        const char* suite;
        const _t_BrixFTabEntry* entries;
        size_t count;
    };
    const SuiteCase suites[] = {
        {BRIX_CONTAINER_SUITE, kContainerEntries, std::size(kContainerEntries)},
        {BRIX_ERROR_SUITE, kErrorEntries, std::size(kErrorEntries)},
        {BRIX_STRING_SUITE, kStringEntries, std::size(kStringEntries)},
        {BRIX_MEMORY_SUITE, kMemoryEntries, std::size(kMemoryEntries)},
        {BRIX_SHARED_BUFF_SUITE, kSharedBuffEntries, std::size(kSharedBuffEntries)},
        {BRIX_STREAM_FACTORY_SUITE, kStreamFactoryEntries, std::size(kStreamFactoryEntries)},
        {BRIX_FILTER_SUITE, kFilterEntries, std::size(kFilterEntries)},
        {BRIX_PROGRESS_SUITE, kProgressEntries, std::size(kProgressEntries)},
        {BRIX_CACHE_SUITE, kCacheEntries, std::size(kCacheEntries)},
    };
    for (const SuiteCase& s : suites) {
        for (size_t i = 0; i < s.count; ++i) {
            SCOPED_TRACE(std::string(s.suite) + " " + s.entries[i].name);
            EXPECT_NE(m_lookup(s.suite, s.entries[i].name, s.entries[i].type), nullptr);
            std::string otherVersion = std::string(s.entries[i].type) + "V9";
            EXPECT_EQ(m_lookup(s.suite, s.entries[i].name, otherVersion.c_str()), nullptr);
        }
    }
    // Positions other code relies on.
    EXPECT_EQ(MAKER_PROC_POSITION(_t_BrixContainerInterface, GetMethod), 8u);
    // Tables are filled by copying pointers in list order, so a row inserted ahead of these would
    // shift them for code that goes by position.
    EXPECT_EQ(MAKER_PROC_POSITION(_t_BrixContainerInterface, GetOffsetToPrimaryInstance), 14u);
    EXPECT_EQ(MAKER_PROC_POSITION(_t_BrixErrorInterface, GetErrorMessage), 4u);
}

TEST_F(BrixLibraryTest, UnregisterCountStartsAboveZeroAndMovesWhenProceduresGoAway)
{
    // The count outlives a stopped binder and may already have moved in earlier tests of this
    // process, so later checks compare with this value and not with a fixed number.
    uint32_t start = m_core.BrixGetUnregisterCount();
    EXPECT_GE(start, 1u);
    EXPECT_EQ(m_core.BrixIsMultiThreaded(), 0);

    ASSERT_NE(m_core.BrixRegisterProcAddress("TestSuite", "Do", "TestDoProcV2", dummyAddress()), 0);
    EXPECT_EQ(m_lookup("TestSuite", "Do", "TestDoProcV2"), dummyAddress());
    EXPECT_EQ(m_lookup("TestSuite", "Do", "TestDoProc"), nullptr);
    // Adding, or registering the same procedure again, leaves caches valid.
    EXPECT_NE(m_core.BrixRegisterProcAddress("TestSuite", "Do", "TestDoProcV2", dummyAddress()), 0);
    EXPECT_EQ(m_core.BrixGetUnregisterCount(), start);

    // Another procedure under the same key replaces it: cached tables are stale.
    auto other = reinterpret_cast<void*>(&otherProcedure);
    EXPECT_NE(m_core.BrixRegisterProcAddress("TestSuite", "Do", "TestDoProcV2", other), 0);
    EXPECT_EQ(m_lookup("TestSuite", "Do", "TestDoProcV2"), other);
    // Read again, so that the checks on removal are not satisfied by the change the replacement
    // caused.
    uint32_t afterReplace = m_core.BrixGetUnregisterCount();
    EXPECT_NE(afterReplace, start);

    EXPECT_EQ(m_core.BrixUnregisterInterface("NoSuchSuite"), 0);
    EXPECT_EQ(m_core.BrixGetUnregisterCount(), afterReplace);
    EXPECT_NE(m_core.BrixUnregisterInterface("TestSuite"), 0);
    EXPECT_NE(m_core.BrixGetUnregisterCount(), afterReplace);
    EXPECT_NE(m_core.BrixGetUnregisterCount(), 0u);
    EXPECT_EQ(m_lookup("TestSuite", "Do", "TestDoProcV2"), nullptr);

    // Incomplete registrations are refused.
    EXPECT_EQ(m_core.BrixRegisterProcAddress("TestSuite", "Do", "TestDoProcV2", nullptr), 0);
    // TestSuite was removed above, so the refusal is due to the null argument and not to an entry
    // already there.
    EXPECT_EQ(m_core.BrixRegisterProcAddress("TestSuite", nullptr, "TestDoProcV2", dummyAddress()), 0);
}

// The report callback gets only the message and no context pointer, so the text has to come back
// through a global.
std::string g_reported;

void recordReport(const char* message)
{
    g_reported = message;
}

TEST_F(BrixLibraryTest, ReportErrorGoesToTheHostsReportProcedure)
{
    // Starting a running binder again keeps it and takes the new values.
    ASSERT_EQ(m_initialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &recordReport, 2), m_lookup);
    BrixError* error = m_error.NewError("Disk on fire", "Test", 0, 0, nullptr);
    g_reported.clear();
    m_core.BrixReportError(error);
    EXPECT_EQ(g_reported, "Disk on fire");
    // The error still belongs to the caller.
    EXPECT_EQ(takeMessage(error), "Disk on fire");
    // A null error brings no new report, so the earlier text stays.
    m_core.BrixReportError(nullptr);
    EXPECT_EQ(g_reported, "Disk on fire");
    // The counter from the second start comes back, not the fixture's 1.
    EXPECT_EQ(m_terminate(), 2);
    m_lookup = nullptr;
}

TEST_F(BrixLibraryTest, StopHandsBackTheStartCounterAndTheBinderStartsAgain)
{
    // Left undeleted on purpose, to have a handle from before the stop to ask about afterwards.
    BrixStringAtom* atom = m_string.NewStringAtom("left behind");
    uint32_t countBefore = m_core.BrixGetUnregisterCount();
    EXPECT_EQ(m_terminate(), 1);
    // Stopped: nothing answers; procedures already bound fail cleanly.
    EXPECT_EQ(m_lookup(BRIX_CORE_SUITE, "BrixIsMultiThreaded", "BrixIsMultiThreaded"), nullptr);
    // The bound table still holds valid code addresses, since the library is never unloaded; the
    // call arrives but finds no running binder.
    EXPECT_EQ(m_string.NewStringAtom("after stop"), nullptr);
    EXPECT_EQ(m_string.GetCString(atom), nullptr);
    // With nothing running, the stop returns the counter that the first stop saved.
    EXPECT_EQ(m_terminate(), 1);

    // The host raises its counter by 1 on every start.
    BrixGetProcAddressPtr again = m_initialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 2);
    ASSERT_NE(again, nullptr);
    _t_BrixCoreProcs core{};
    ASSERT_TRUE(loadTable(again, BRIX_CORE_SUITE, kCoreEntries, core));
    // Caches filled before the stop must reload.
    EXPECT_NE(core.BrixGetUnregisterCount(), countBefore);
    EXPECT_NE(core.BrixGetUnregisterCount(), 0u);
    _t_BrixStringInterface strings{};
    ASSERT_TRUE(loadTable(again, BRIX_STRING_SUITE, kStringEntries, strings));
    BrixStringAtom* fresh = strings.NewStringAtom("fresh");
    EXPECT_STREQ(strings.GetCString(fresh), "fresh");
    strings.DeleteStringAtom(fresh);
    EXPECT_EQ(m_terminate(), 2);
    m_lookup = nullptr;
}

}  // namespace
}  // namespace brixtest
