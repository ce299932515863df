// Starting the binder client, loading procedure tables (all or nothing,
// with BrixMissingFunction once started), reloading them after an
// interface went away, and terminators.
#include "BrixInterfaceTables.h"
#include "CBrixContainer.h"
#include "CBrixError.h"
#include "CBrixMemory.h"
#include "CBrixStringAtom.h"
#include "GraphicsTestSupport.h"
#include "LazyTerminate.h"

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// A lookup function over the real binder's that counts what is asked per
// suite, can hide procedures, and can run a probe in the middle of the
// client's start-up.
struct LookupSpy {
    BrixGetProcAddressPtr real = nullptr;
    std::map<std::string, int> asked;
    std::set<std::string> hidden;
    void (*probeOnSuite)() = nullptr;
    std::string probeSuite;
};

LookupSpy gSpy;

void* spyLookup(const char* suite, const char* name, const char* type)
{
    ++gSpy.asked[suite];
    if (gSpy.probeOnSuite && gSpy.probeSuite == suite) {
        auto probe = gSpy.probeOnSuite;
        gSpy.probeOnSuite = nullptr;
        probe();
    }
    if (gSpy.hidden.count(name))
        return nullptr;
    return gSpy.real(suite, name, type);
}

int gOtherLookupCalls = 0;

void* otherLookup(const char*, const char*, const char*)
{
    ++gOtherLookupCalls;
    return nullptr;
}

// Three string procedures, the second under a type name the binder does
// not know.
const _t_BrixFTabEntry kOneUnknownType[] = {
    {"NewStringAtom", "BrixNewStringAtomProc"},
    {"DeleteStringAtom", "BrixDeleteStringAtomNoSuchVersionProc"},
    {"GetCString", "BrixGetCStringProc"},
};

struct LoadResult {
    bool loaded = false;
    void* procs[3] = {};
};

LoadResult gDuringStartUp;

void loadDuringStartUp()
{
    gDuringStartUp.procs[0] = gDuringStartUp.procs[2] = &gDuringStartUp;  // must be cleared
    gDuringStartUp.loaded = BrixLoadProcTable(kOneUnknownType, 3, BRIX_STRING_SUITE, gDuringStartUp.procs);
}

// The binder alone, started directly; the tests start the client on it.
class BrixClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _SVGVelmarFunctionTable entries = graphicstest::binderEntryPoints();
        ASSERT_NE(entries.BrixInitialize3, nullptr);
        m_terminate = entries.BrixTerminate;
        gSpy = LookupSpy{};
        gSpy.real = entries.BrixInitialize3(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
        ASSERT_NE(gSpy.real, nullptr);
    }

    void TearDown() override
    {
        BrixClientTerminate();
        m_terminate();
    }

    BrixTerminatePtr m_terminate = nullptr;
};

TEST_F(BrixClientTest, StartNeedsEveryCoreProcedureAndLeavesNothingWhenItFails)
{
    EXPECT_FALSE(BrixClientInit(nullptr));

    gSpy.hidden = {"BrixIsMultiThreaded"};
    EXPECT_FALSE(BrixClientInit(&spyLookup));
    EXPECT_FALSE(BrixClientIsStarted());
    EXPECT_EQ(BrixGetProcAddress(BRIX_CORE_SUITE, "BrixGetUnregisterCount", "BrixGetUnregisterCount"), nullptr);
    EXPECT_EQ(BrixGetUnregisterCount(), 0u);

    // A memory interface without Free: the container, error and string
    // tables loaded, the start still fails and keeps none of them.
    gSpy.hidden = {"Free"};
    EXPECT_FALSE(BrixClientInit(&spyLookup));
    EXPECT_EQ(CBrixContainer::fProcs, nullptr);
    EXPECT_EQ(CBrixError::fProcs, nullptr);
    EXPECT_EQ(CBrixStringAtom::fProcs, nullptr);
    EXPECT_EQ(CBrixMemory::fProcs, nullptr);

    gSpy.hidden.clear();
    gSpy.asked.clear();
    ASSERT_TRUE(BrixClientInit(&spyLookup));
    EXPECT_TRUE(BrixClientIsStarted());
    // Loaded afresh, not taken from the failed start.
    EXPECT_EQ(gSpy.asked[BRIX_CONTAINER_SUITE], 15);
    EXPECT_NE(CBrixContainer::fProcs, nullptr);
    EXPECT_NE(CBrixMemory::fProcs, nullptr);
    EXPECT_NE(CBrixContainer::fPrimaryOffset, 0u);

    // A second start changes nothing, whatever it is given.
    _t_BrixContainerInterface* containers = CBrixContainer::fProcs;
    EXPECT_TRUE(BrixClientInit(&otherLookup));
    EXPECT_EQ(gOtherLookupCalls, 0);
    EXPECT_EQ(CBrixContainer::fProcs, containers);
    EXPECT_NE(BrixGetProcAddress(BRIX_CORE_SUITE, "BrixGetUnregisterCount", "BrixGetUnregisterCount"), nullptr);
}

TEST_F(BrixClientTest, TablesLoadAllOrNothingDuringStartUpAndWithMissingFunctionAfter)
{
    gSpy.probeSuite = BRIX_MEMORY_SUITE;  // the last interface the start loads
    gSpy.probeOnSuite = &loadDuringStartUp;
    ASSERT_TRUE(BrixClientInit(&spyLookup));
    EXPECT_FALSE(gDuringStartUp.loaded);
    for (void* proc : gDuringStartUp.procs)
        EXPECT_EQ(proc, nullptr);

    void* procs[3] = {};
    ASSERT_TRUE(BrixLoadProcTable(kOneUnknownType, 3, BRIX_STRING_SUITE, procs));
    EXPECT_EQ(procs[0], gSpy.real(BRIX_STRING_SUITE, "NewStringAtom", "BrixNewStringAtomProc"));
    EXPECT_EQ(procs[1], BrixMissingFunctionAddress());
    EXPECT_EQ(procs[2], gSpy.real(BRIX_STRING_SUITE, "GetCString", "BrixGetCStringProc"));

    // An empty description loads.
    EXPECT_TRUE(BrixLoadProcTable(kOneUnknownType, 0, BRIX_STRING_SUITE, procs));
}

TEST_F(BrixClientTest, CallingAProcedureTheBinderLacksStopsTheProcess)
{
    ASSERT_TRUE(BrixClientInit(gSpy.real));
    ASSERT_TRUE(BrixUnregisterInterface(BRIX_CACHE_SUITE));
    _t_BrixCacheInterface* cache = GetGlobalBrixCacheInterfaceProcs();
    ASSERT_NE(cache, nullptr);
    EXPECT_NE(reinterpret_cast<void*>(cache->NewCacheID), BrixMissingFunctionAddress());
    EXPECT_DEATH(cache->NewCacheID(), "called a procedure that the component binder does not have");
}

TEST_F(BrixClientTest, AnUnregistrationMakesTheNextRequestReload)
{
    ASSERT_TRUE(BrixClientInit(&spyLookup));
    _t_BrixStringInterface* strings = GetGlobalBrixStringInterfaceProcs();
    ASSERT_EQ(strings, CBrixStringAtom::fProcs);
    const int asked = gSpy.asked[BRIX_STRING_SUITE];
    EXPECT_EQ(GetGlobalBrixStringInterfaceProcs(), strings);
    EXPECT_EQ(gSpy.asked[BRIX_STRING_SUITE], asked);

    ASSERT_TRUE(BrixUnregisterInterface(BRIX_CACHE_SUITE));
    EXPECT_EQ(GetGlobalBrixStringInterfaceProcs(), strings);  // filled in place
    EXPECT_EQ(gSpy.asked[BRIX_STRING_SUITE], asked + 4);
    EXPECT_EQ(GetGlobalBrixStringInterfaceProcs(), strings);
    EXPECT_EQ(gSpy.asked[BRIX_STRING_SUITE], asked + 4);
}

TEST_F(BrixClientTest, AReloadThatFailsKeepsTheTableAndIsTriedAgain)
{
    ASSERT_TRUE(BrixClientInit(gSpy.real));
    _t_BrixErrorInterface* errors = GetGlobalBrixErrorInterfaceProcs();
    ASSERT_NE(errors, nullptr);
    const _t_BrixErrorInterface before = *errors;

    BrixClientTerminate();
    EXPECT_EQ(GetGlobalBrixErrorInterfaceProcs(), nullptr);
    // Whoever holds the table still holds every procedure.
    EXPECT_EQ(std::memcmp(errors, &before, sizeof before), 0);
    EXPECT_EQ(GetGlobalBrixErrorInterfaceProcs(), nullptr);

    ASSERT_TRUE(BrixClientInit(gSpy.real));
    EXPECT_EQ(GetGlobalBrixErrorInterfaceProcs(), errors);
}

TEST_F(BrixClientTest, RegisteredProceduresAreFoundUnderTheirExactType)
{
    ASSERT_TRUE(BrixClientInit(gSpy.real));
    static int marker;
    const _t_BrixFTabRegEntry rows[] = {
        {"First", "TestFirstProcV2", &marker},
        {"Second", "TestSecondProc", &marker + 1},
    };
    ASSERT_TRUE(BrixRegisterProcTable(rows, 2, "TestInterface"));
    EXPECT_EQ(BrixGetProcAddress("TestInterface", "First", "TestFirstProcV2"), &marker);
    EXPECT_EQ(BrixGetProcAddress("TestInterface", "First", "TestFirstProcV3"), BrixMissingFunctionAddress());
    const _t_BrixFTabRegEntry refused[] = {{"Third", "TestThirdProc", nullptr}};
    EXPECT_FALSE(BrixRegisterProcTable(refused, 1, "TestInterface"));
    EXPECT_FALSE(BrixIsMultiThreaded());
}

// Terminators that record what is done to them.
std::string gTerminatorLog;

class RecordingTerminate : public LazyTerminate {
public:
    RecordingTerminate(const char* name, bool initializes) : m_name(name), m_initializes(initializes) {}
    bool Initialize() override
    {
        gTerminatorLog += std::string(m_name) + ".Initialize ";
        return m_initializes;
    }
    void Terminate() override { gTerminatorLog += std::string(m_name) + ".Terminate "; }
    void Kill() override { gTerminatorLog += std::string(m_name) + ".Kill "; }

private:
    const char* m_name;
    bool m_initializes;
};

TEST_F(BrixClientTest, AFailingTerminatorFailsTheStartAndTerminatesTheOnesBeforeIt)
{
    gTerminatorLog.clear();
    {
        RecordingTerminate refusing("B", false);
        RecordingTerminate accepting("A", true);  // linked in front of B
        EXPECT_FALSE(BrixClientInit(gSpy.real));
        EXPECT_FALSE(BrixClientIsStarted());
        EXPECT_EQ(gTerminatorLog, "A.Initialize B.Initialize A.Terminate ");
    }
    // Destroyed terminators have left the list.
    gTerminatorLog.clear();
    ASSERT_TRUE(BrixClientInit(gSpy.real));
    BrixClientTerminate();
    EXPECT_EQ(gTerminatorLog, "");

    RecordingTerminate only("C", true);
    ASSERT_TRUE(BrixClientInit(gSpy.real));
    BrixClientTerminate();
    BrixClientTerminate();  // a stopped client terminates nothing
    EXPECT_EQ(gTerminatorLog, "C.Initialize C.Terminate ");
}

} // namespace
