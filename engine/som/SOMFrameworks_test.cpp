// The framework registry: ids, lookup by name, and giving up every handle
// when a framework leaves.
#include "SOMFrameworks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "SOMFrameworkTestSupport.h"
#include "SOMPackage.h"
#include "SOMPackageTables.h"

namespace {

using RegistryTest = FrameworkTest;

// With no wanted id, the search starts at 3 and takes the first empty slot, or the next id past
// the end. The first record grows the registry to four slots, so the second finds 3 taken and gets
// 4.
TEST_F(RegistryTest, GivesIdsFromThreeAndReusesFreedOnes)
{
    SOMFramework_s& a = framework("a");
    SOMFramework_s& b = framework("b");
    EXPECT_EQ(SOMRegisterFramework(&a), 3);
    EXPECT_EQ(SOMRegisterFramework(&b), 4);
    EXPECT_EQ(a.id, 3);
    EXPECT_EQ(b.id, 4);

    // An id past the end of the registry counts as free. Granting 7 grows the registry to eight
    // slots, and slots 5 and 6 stay zeroed, which is why id 6 has no record.
    SOMFramework_s& wanted = framework("w", 7);
    EXPECT_EQ(SOMRegisterFramework(&wanted), 7);
    EXPECT_NE(SOMGetFrameworkRecord(7), nullptr);
    EXPECT_EQ(SOMGetFrameworkRecord(6), nullptr);

    // The gap below the wanted id is filled first.
    SOMFramework_s& c = framework("c");
    EXPECT_EQ(SOMRegisterFramework(&c), 5);

    // Unregistering clears the slot but does not shrink the registry, so the next search from 3
    // finds this gap before any higher one.
    SOMUnregisterFramework(3);
    EXPECT_EQ(a.id, 0);
    EXPECT_EQ(SOMGetFrameworkRecord(3), nullptr);
    SOMFramework_s& d = framework("d");
    EXPECT_EQ(SOMRegisterFramework(&d), 3);
}

TEST_F(RegistryTest, TakenOrOutOfRangeWantedIdsFallBackToFirstFree)
{
    // Ids 1 and 2 are given only on request, since the search for a free id starts at 3.
    SOMFramework_s& plugIn = framework("C++ Import", 1);
    EXPECT_EQ(SOMRegisterFramework(&plugIn), 1);
    // The wanted id is taken and the registry has just two slots, so the answer is the first
    // ordinary id, 3, and not the next slot, 2.
    SOMFramework_s& clash = framework("clash", 1);
    EXPECT_EQ(SOMRegisterFramework(&clash), 3);
    // Framework ids are 16-bit peer keys: a larger one is not honoured.
    SOMFramework_s& huge = framework("huge", 40000);
    EXPECT_EQ(SOMRegisterFramework(&huge), 4);
    SOMFramework_s& negative = framework("negative", -5);
    EXPECT_EQ(SOMRegisterFramework(&negative), 5);

    // The same record again gets a second id.
    EXPECT_EQ(SOMRegisterFramework(&plugIn), 6);
    EXPECT_EQ(SOMGetFrameworkRecord(1)->framework, &plugIn);
    EXPECT_EQ(SOMGetFrameworkRecord(6)->framework, &plugIn);
}

TEST_F(RegistryTest, RejectsMissingOrShortRecords)
{
    EXPECT_EQ(SOMRegisterFramework(nullptr), 0);
    SOMFramework_s& shortRecord = framework("short", 9);
    // The size is compared with sizeof(SOMFramework_s) before anything is chosen or written, so
    // the refused record keeps its wanted id of 9.
    shortRecord.size = 44;
    EXPECT_EQ(SOMRegisterFramework(&shortRecord), 0);
    EXPECT_EQ(shortRecord.id, 9);
    EXPECT_EQ(SOMGetFrameworkRecord(9), nullptr);
}

TEST_F(RegistryTest, RecordReflectsFlagsAndHandleBits)
{
    // The first two fields go into the record; the rest are what registration must make of them.
    // Bits of 0 or above 32 become 32.
    struct Case {
        uint32_t flags;
        uint32_t handleBits;
        uint32_t writtenBits;
        uint32_t mask;
        bool table;
        bool index;
    };
    const Case cases[] = {
        {0, 0, 32, UINT32_MAX, true, true},
        {kSOMFrameworkUntrustedScript, 30, 30, 0x3fffffff, true, true},
        {kSOMFrameworkNoHandleTable, 0, 32, UINT32_MAX, false, true},
        // Scripts never hand in addresses: a script framework always has a table.
        {kSOMFrameworkNoHandleTable | kSOMFrameworkUntrustedScript, 0, 32, UINT32_MAX, true, true},
        // Address handles need all 32 bits; with fewer the table stays.
        {kSOMFrameworkNoHandleTable, 16, 16, 0xffff, true, true},
        {0, 64, 32, UINT32_MAX, true, true},
        {kSOMFrameworkPeerIndexB, 0, 32, UINT32_MAX, true, false},
        {kSOMFrameworkPeerIndexA | kSOMFrameworkPeerIndexB, 0, 32, UINT32_MAX, true, true},
        {kSOMFrameworkPeerIndexA, 0, 32, UINT32_MAX, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags << " bits " << std::dec << c.handleBits);
        SOMFramework_s& fw = framework("f", 0, c.flags, c.handleBits);
        const int id = SOMRegisterFramework(&fw);
        ASSERT_GT(id, 0);
        const SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(id);
        EXPECT_EQ(fw.handleBits, c.writtenBits);
        // The mask is (1 << bits) - 1: 30 bits give 0x3fffffff and 16 give 0xffff. 32 bits are
        // handled apart, because shifting a 32-bit value by 32 is undefined.
        EXPECT_EQ(record->handleMask, c.mask);
        EXPECT_EQ(record->firstHandle, 1u);
        EXPECT_EQ(record->table != nullptr, c.table);
        // A new table has 64 slots, whose log2 is 6; without a table the field stays zero.
        EXPECT_EQ(record->tableLog2, c.table ? 6u : 0u);
        EXPECT_EQ(record->peerIndex != nullptr, c.index);
        EXPECT_EQ(record->peerIndexSize, c.index ? 117u : 0u);
        SOMUnregisterFramework(id);
    }
}

// The answer lives in one static buffer that the next call overwrites, so each result must be
// compared before another lookup is made.
void* findByName(const SOMFramework_s* fw, const char* objectName, int mode)
{
    static char answer[64];
    std::snprintf(answer, sizeof answer, "%s:%s:%d", fw->name, objectName, mode);
    return answer;
}

TEST_F(RegistryTest, FindFrameworkAnswersRecordOrAsksFindProcedure)
{
    SOMFramework_s& plugIn = framework("C++ Import");
    SOMFramework_s& script = framework("JavaScript");
    script.find = findByName;
    SOMRegisterFramework(&plugIn);
    SOMRegisterFramework(&script);

    // The record itself is answered only for "*Framework" together with mode 1. The same name with
    // mode 0 goes to the find procedure, as does any other object name.
    EXPECT_EQ(SOMFindFramework("JavaScript", "*Framework", 1), &script);
    EXPECT_STREQ(static_cast<const char*>(SOMFindFramework("JavaScript", "*Framework", 0)),
                 "JavaScript:*Framework:0");
    EXPECT_STREQ(static_cast<const char*>(SOMFindFramework("JavaScript", "window", 1)), "JavaScript:window:1");
    EXPECT_EQ(SOMFindFramework("C++ Import", "*Framework", 1), &plugIn);
    // This framework has no find procedure, so the name matches but the lookup still answers null.
    EXPECT_EQ(SOMFindFramework("C++ Import", "window", 0), nullptr);
    EXPECT_EQ(SOMFindFramework("Python", "*Framework", 1), nullptr);
    EXPECT_EQ(SOMFindFramework(nullptr, "*Framework", 1), nullptr);
}

// Deletes itself in the clean-up that finds no peer entry left. Unregistering removes the entry
// before it calls cleanup, so an object named by one framework alone dies there. The counter is
// static because it is read after the object is gone.
class SelfDeletingObject : public TestObject {
public:
    void cleanup() override
    {
        TestObject::cleanup();
        s_cleanups++;
        if (!hasPeers())
            delete this;
    }
    static int s_cleanups;
};
int SelfDeletingObject::s_cleanups = 0;

TEST_F(RegistryTest, UnregisteringGivesUpEveryHandle)
{
    SOMFramework_s& fw = framework("f");
    const int id = SOMRegisterFramework(&fw);
    SOMFramework_s& other = framework("other");
    const int otherId = SOMRegisterFramework(&other);

    TestObject kept;
    SelfDeletingObject::s_cleanups = 0;
    SelfDeletingObject* dying = new SelfDeletingObject;
    SOMHandle_s keptHandle = SOMGetObjectHandle(id, &kept);
    SOMHandle_s dyingHandle = SOMGetObjectHandle(id, dying);
    // A handle in a second framework gives the object another peer entry, which must survive when
    // the first framework leaves.
    SOMGetObjectHandle(otherId, &kept);
    int peer = 0;
    SOMSetHandlePeer(id, keptHandle, &peer);
    SOMSetHandleData(id, keptHandle, &fw);
    // This handle never gets a peer, so its data word is what identifies its delete call below.
    SOMSetHandleData(id, dyingHandle, &other);

    SOMUnregisterFramework(id);

    // Delete calls follow the order of the table slots, and the handle made first has the lower
    // slot. A call is made for each taken slot, even when its peer is null.
    ASSERT_EQ(deleteCalls().size(), 2u);
    EXPECT_EQ(deleteCalls()[0].framework, &fw);
    EXPECT_EQ(deleteCalls()[0].peer, &peer);
    EXPECT_EQ(deleteCalls()[0].data, &fw);
    EXPECT_EQ(deleteCalls()[1].peer, nullptr);
    EXPECT_EQ(deleteCalls()[1].data, &other);
    EXPECT_EQ(kept.cleanups(), 1);
    EXPECT_EQ(SelfDeletingObject::s_cleanups, 1);  // and it deleted itself (ASan checks)
    EXPECT_EQ(kept.getPeer(id), nullptr);
    EXPECT_NE(kept.getPeer(otherId), nullptr);
    EXPECT_EQ(fw.id, 0);
    // The id has no record any more, so the old handle and the old peer both lead nowhere.
    EXPECT_EQ(SOMGetHandleClass(id, keptHandle), 0);
    EXPECT_EQ(SOMFindHandleByPeer(id, &peer), nullptr);

    // Unknown ids are ignored, and so is a second unregistration.
    SOMUnregisterFramework(id);
    SOMUnregisterFramework(0);
    SOMUnregisterFramework(-1);
    SOMUnregisterFramework(1000);
    EXPECT_EQ(deleteCalls().size(), 2u);
}

void throwingDelete(const SOMFramework_s*, void*, void*)
{
    throw std::runtime_error("binding failure");
}

// The exception is caught around each delete call, so the object of that slot is still given up
// and the loop goes on to the next slot. Both objects must therefore be cleaned up and the id
// freed.
TEST_F(RegistryTest, ThrowingProcedureDoesNotLeaveFrameworkHalfRegistered)
{
    SOMFramework_s& fw = framework("f");
    fw.deleteProc = throwingDelete;
    const int id = SOMRegisterFramework(&fw);
    TestObject first;
    TestObject second;
    SOMGetObjectHandle(id, &first);
    SOMGetObjectHandle(id, &second);

    SOMUnregisterFramework(id);

    EXPECT_EQ(first.cleanups(), 1);
    EXPECT_EQ(second.cleanups(), 1);
    EXPECT_EQ(first.getPeer(id), nullptr);
    EXPECT_EQ(second.getPeer(id), nullptr);
    EXPECT_EQ(SOMGetFrameworkRecord(id), nullptr);
    EXPECT_EQ(fw.id, 0);
}

// A clean-up that asks for a handle in the framework being unregistered
// must not leave a slot behind in a table that is about to go.
class GreedyObject : public TestObject {
public:
    int frameworkId = 0;
    // Starts non-null so that the null expected later can only come from the request made during
    // clean-up.
    SOMHandle_s handleDuringCleanup = SOMHandleFromValue(1);
    void cleanup() override
    {
        TestObject::cleanup();
        handleDuringCleanup = SOMGetObjectHandle(frameworkId, this);
    }
};

TEST_F(RegistryTest, NoNewHandlesWhileUnregistering)
{
    SOMFramework_s& fw = framework("f");
    const int id = SOMRegisterFramework(&fw);
    GreedyObject object;
    object.frameworkId = id;
    SOMGetObjectHandle(id, &object);
    SOMUnregisterFramework(id);
    EXPECT_EQ(object.handleDuringCleanup, nullptr);
    // The peer entry was removed before cleanup ran, and the refused request must not have put one
    // back.
    EXPECT_EQ(object.getPeer(id), nullptr);
}

// Sees whether its framework's registration is live during clean-up.
class WatchingObject : public TestObject {
public:
    void cleanup() override
    {
        TestObject::cleanup();
        liveDuringCleanup = SOMGetLiveFrameworkRecord(frameworkId, registration) != nullptr;
    }
    int frameworkId = 0;
    uint32_t registration = 0;
    // Starts true, so a false result also proves that cleanup ran.
    bool liveDuringCleanup = true;
};

TEST_F(RegistryTest, ARegistrationEndsWhenItsFrameworkLeavesEvenIfItComesBack)
{
    SOMFramework_s& fw = framework("f", 5);
    const int id = SOMRegisterFramework(&fw);
    const uint32_t first = SOMGetFrameworkRecord(id)->registration;
    // Registration numbers skip 0 when the counter wraps, so 0 never names a registration.
    EXPECT_NE(first, 0u);
    EXPECT_EQ(SOMGetLiveFrameworkRecord(id, first), SOMGetFrameworkRecord(id));
    EXPECT_EQ(SOMGetLiveFrameworkRecord(id, first + 1), nullptr);
    EXPECT_EQ(SOMGetLiveFrameworkRecord(0, 0), nullptr);

    WatchingObject object;
    object.frameworkId = id;
    object.registration = first;
    SOMGetObjectHandle(id, &object);
    SOMUnregisterFramework(id);
    // During clean-up the record is still in its slot with the same number; the unregistering flag
    // alone makes the live lookup answer null.
    EXPECT_FALSE(object.liveDuringCleanup) << "a framework that is being torn down is no longer live";

    // The same record comes back under the same id: another registration.
    fw.id = id;
    ASSERT_EQ(SOMRegisterFramework(&fw), id);
    // Unregistering set the record's id to 0, so it was put back to ask for 5 again. Id and record
    // now match the earlier registration, and only the number tells the two apart.
    EXPECT_EQ(SOMGetLiveFrameworkRecord(id, first), nullptr);
    EXPECT_NE(SOMGetLiveFrameworkRecord(id, SOMGetFrameworkRecord(id)->registration), nullptr);
}

TEST_F(RegistryTest, UnregisterAllEmptiesRegistry)
{
    SOMFramework_s& a = framework("a");
    // Asking for 9 leaves empty slots between the two frameworks, which unregistering everything
    // has to step over.
    SOMFramework_s& b = framework("b", 9);
    SOMRegisterFramework(&a);
    SOMRegisterFramework(&b);
    TestObject object;
    SOMGetObjectHandle(9, &object);

    EXPECT_TRUE(SOMUnregisterAllFrameworks());
    EXPECT_EQ(a.id, 0);
    EXPECT_EQ(b.id, 0);
    EXPECT_EQ(object.cleanups(), 1);
    EXPECT_EQ(SOMFindFramework("a", "*Framework", 1), nullptr);
    // The first call freed the registry, so there is nothing left to walk. The teardown of the
    // fixture makes the same call again.
    EXPECT_FALSE(SOMUnregisterAllFrameworks());

    // The registry is built anew from nothing, and ids start from 3 again.
    SOMFramework_s& c = framework("c");
    EXPECT_EQ(SOMRegisterFramework(&c), 3);
}

// What unloading the library does for the package: every framework goes
// (its delete procedures run for the handles it still has) and so do the
// method-name tables; a second termination finds nothing to do.
TEST_F(RegistryTest, PackageTerminationUnregistersFrameworksAndFreesNameTables)
{
    SOMFramework_s& a = framework("a");
    SOMRegisterFramework(&a);
    TestObject object;
    SOMGetObjectHandle(a.id, &object);
    EXPECT_EQ(6, SOMFindMethod(3, "nodeValue", kSOMGetter));
    // The name table must exist before termination, or finding it null afterwards would prove
    // nothing.
    ASSERT_NE(nullptr, s_SOMClassTable[3].nameTable);

    SOMPackageTerminate();
    EXPECT_EQ(a.id, 0);
    EXPECT_EQ(deleteCalls().size(), 1u);
    EXPECT_EQ(object.cleanups(), 1);
    EXPECT_EQ(nullptr, s_SOMClassTable[3].nameTable);
    // The one handle was already given up, so the count of delete calls stays at one.
    SOMPackageTerminate();
    EXPECT_EQ(deleteCalls().size(), 1u);
}

} // namespace
