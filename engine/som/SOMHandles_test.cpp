// Handles of a framework: values, table growth, stale handles, peers and
// their index, conversion between frameworks and the death of an object.
#include "SOMFrameworks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SOMFrameworkTestSupport.h"
#include "SOMPackage.h"

namespace {

// Two frameworks with handle tables of their own, so a test can tell a handle of one from a handle
// of the other. They differ in handle width, which puts the generation at a different bit in each.
class HandleTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        m_plugIn = &framework("C++ Import");
        // 30 handle bits leave 30 - 30/3 = 20 bits for the value. The framework above keeps the
        // default width, for which the tests below expect 22 value bits (32 - 32/3).
        m_script = &framework("JavaScript", 0, kSOMFrameworkUntrustedScript, 30);
        m_plugInId = SOMRegisterFramework(m_plugIn);
        m_scriptId = SOMRegisterFramework(m_script);
    }

    SOMFramework_s* m_plugIn = nullptr;
    SOMFramework_s* m_script = nullptr;
    int m_plugInId = 0;
    int m_scriptId = 0;
};

TEST_F(HandleTest, HandlesCountFromOneAndStayWithTheirObject)
{
    TestObject a(5), b(6), c(7);
    EXPECT_EQ(valueOf(SOMGetObjectHandle(m_scriptId, &a)), 1u);
    EXPECT_EQ(valueOf(SOMGetObjectHandle(m_scriptId, &b)), 2u);
    EXPECT_EQ(valueOf(SOMGetObjectHandle(m_scriptId, &c)), 3u);
    // Asking again adds no slot: the peer entry of b still holds handle 2, and slot 2 still points
    // back to b, so SOMNewHandle returns that handle.
    EXPECT_EQ(valueOf(SOMGetObjectHandle(m_scriptId, &b)), 2u);
    EXPECT_EQ(valueOf(SOMNewHandle(m_scriptId, &b)), 2u);
    // With a handle table the object's peer entry holds the handle itself. The host's peer pointer
    // is kept in the slot instead.
    EXPECT_EQ(b.getPeer(m_scriptId), SOMHandleFromValue(2));
    EXPECT_EQ(SOMGetHandleClass(m_scriptId, SOMHandleFromValue(2)), 6);
    // Each framework counts on its own.
    EXPECT_EQ(valueOf(SOMGetObjectHandle(m_plugInId, &c)), 1u);
    EXPECT_EQ(SOMGetHandleClass(m_plugInId, SOMHandleFromValue(1)), 7);
}

TEST_F(HandleTest, ReleasedValueComesBackWithNewGenerationAndOldHandleFails)
{
    TestObject a, b, c, d(42);
    SOMGetObjectHandle(m_scriptId, &a);
    SOMHandle_s stale = SOMGetObjectHandle(m_scriptId, &b);
    SOMGetObjectHandle(m_scriptId, &c);
    // Leaves data in the slot of b, so that the check on the reused slot further down would notice
    // data that survived the release.
    SOMSetHandleData(m_scriptId, stale, &a);

    // No peer is bound, so the release goes through to SOMFreeHandle with clean-up on. That
    // empties the peer entry of b and raises the generation of slot 2 from 0 to 1.
    SOMReleaseHandle(m_scriptId, stale);
    EXPECT_EQ(b.cleanups(), 1);
    EXPECT_EQ(b.getPeer(m_scriptId), nullptr);

    // 30-bit handles: 20 value bits, the generation above them.
    SOMHandle_s reused = SOMGetObjectHandle(m_scriptId, &d);
    EXPECT_EQ(valueOf(reused), (uintptr_t(1) << 20) | 2u);

    // The stale handle 2 still leads to slot 2, but the slot now holds 1048578 (2^20 + 2). The
    // lookup compares the whole handle, not just the value, so it fails.
    EXPECT_EQ(SOMGetHandleClass(m_scriptId, stale), 0);
    EXPECT_EQ(SOMGetHandleData(m_scriptId, stale), nullptr);
    EXPECT_EQ(SOMGetHandlePeer(m_scriptId, stale), nullptr);
    EXPECT_EQ(SOMConvertHandle(m_scriptId, stale, 0), nullptr);
    int peer = 0;
    // Writes and a release through the stale handle must not touch d, which now occupies the same
    // slot. The four checks after them would show a write or clean-up that got through.
    SOMSetHandlePeer(m_scriptId, stale, &peer);
    SOMSetHandleData(m_scriptId, stale, &peer);
    SOMReleaseHandle(m_scriptId, stale);
    EXPECT_EQ(SOMGetHandlePeer(m_scriptId, reused), nullptr);
    EXPECT_EQ(SOMGetHandleData(m_scriptId, reused), nullptr);
    EXPECT_EQ(SOMGetHandleClass(m_scriptId, reused), 42);
    EXPECT_EQ(d.cleanups(), 0);
}

// With one generation bit the counter goes 0, 1, 0. Value 1 is thus handed out as 1, then (1 << 2)
// | 1 = 5, then 1 again, which is the point where an old handle becomes valid once more.
TEST_F(HandleTest, GenerationWrapsWithinHandleBits)
{
    // 3 handle bits: 2 value bits and 1 generation bit.
    SOMFramework_s& tiny = framework("tiny", 0, 0, 3);
    const int id = SOMRegisterFramework(&tiny);
    TestObject object;
    std::vector<uintptr_t> seen;
    for (int i = 0; i < 3; ++i) {
        SOMHandle_s handle = SOMGetObjectHandle(id, &object);
        seen.push_back(valueOf(handle));
        // The release frees the handle but leaves the object alive, so the same object can ask
        // again and finds value 1 free in each round.
        SOMReleaseHandle(id, handle);
    }
    EXPECT_EQ(seen, (std::vector<uintptr_t>{1, 5, 1}));
}

TEST_F(HandleTest, TableGrowsPastSixtyFourLiveHandles)
{
    // Held by pointer because the slots store object addresses: the vector may reallocate as it
    // grows, but the objects must stay where they are and stay alive.
    std::vector<std::unique_ptr<TestObject>> objects;
    std::vector<SOMHandle_s> handles;
    for (int i = 0; i < 200; ++i) {
        objects.push_back(std::make_unique<TestObject>(i + 1));
        handles.push_back(SOMGetObjectHandle(m_plugInId, objects.back().get()));
        EXPECT_EQ(valueOf(handles.back()), uintptr_t(i + 1));
        if (i == 63) {
            // The 64th lives in slot 0 of the first 64-slot table.
            EXPECT_EQ(SOMGetFrameworkRecord(m_plugInId)->tableLog2, 6u);
            EXPECT_EQ(SOMGetFrameworkRecord(m_plugInId)->table[0].handle, 64u);
        }
        // The 65th object finds all 64 slots taken. The table doubles, the probe starts over at
        // value 1 and stops at 65, the first free one.
        if (i == 64) {
            EXPECT_EQ(SOMGetFrameworkRecord(m_plugInId)->tableLog2, 7u);
        }
    }
    // The second doubling comes with the 129th object, so 200 live handles sit in 256 slots.
    EXPECT_EQ(SOMGetFrameworkRecord(m_plugInId)->tableLog2, 8u);
    // Each object has its own class number, so a slot moved to the wrong index would show up here.
    // Value 64 is the special case: it moves from slot 0 to slot 64 at the first doubling.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(SOMGetHandleClass(m_plugInId, handles[i]), i + 1);
}

TEST_F(HandleTest, GrowthKeepsHandleGenerations)
{
    std::vector<std::unique_ptr<TestObject>> objects;
    std::vector<SOMHandle_s> handles;
    // Exactly fills the first table, so that value 10, freed next, is the only free value and the
    // refill has to take it.
    for (int i = 0; i < 64; ++i) {
        objects.push_back(std::make_unique<TestObject>());
        handles.push_back(SOMGetObjectHandle(m_plugInId, objects.back().get()));
    }
    SOMHandle_s stale = handles[9];
    SOMReleaseHandle(m_plugInId, stale);
    TestObject refill;
    SOMHandle_s refilled = SOMGetObjectHandle(m_plugInId, &refill);
    // The mask keeps the 22 value bits. The generation above them is 1 by now, which makes the
    // whole handle (1 << 22) | 10.
    EXPECT_EQ(valueOf(refilled) & 0x3fffff, 10u);
    // The second release of value 10 takes its slot to generation 2, a count that has to survive
    // both doublings.
    SOMReleaseHandle(m_plugInId, refilled);
    // Fill value 10 again, then force the table to double twice.
    for (int i = 0; i < 100; ++i) {
        objects.push_back(std::make_unique<TestObject>());
        SOMGetObjectHandle(m_plugInId, objects.back().get());
    }
    EXPECT_EQ(SOMGetFrameworkRecord(m_plugInId)->tableLog2, 8u);
    // Both earlier handles for value 10 carry generations 0 and 1, while the moved slot holds
    // generation 2, so neither resolves.
    EXPECT_EQ(SOMGetHandleClass(m_plugInId, stale), 0);
    EXPECT_EQ(SOMGetHandleClass(m_plugInId, refilled), 0);
    // Index 64 is the first object added by the loop above, hence the one that took over value 10.
    SOMHandle_s third = static_cast<SOMHandle_s>(objects[64]->getPeer(m_plugInId));
    EXPECT_EQ(valueOf(third), (uintptr_t(2) << 22) | 10u);
    EXPECT_EQ(SOMGetHandleClass(m_plugInId, third), 1);
}

TEST_F(HandleTest, FullHandleRangeGivesZero)
{
    // 2 handle bits: 2 value bits, no generation, so values 1 to 3.
    SOMFramework_s& tiny = framework("tiny", 0, 0, 2);
    const int id = SOMRegisterFramework(&tiny);
    TestObject objects[4];
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(valueOf(SOMGetObjectHandle(id, &objects[i])), uintptr_t(i + 1));
    // The probe visits 1, 2 and 3, then wraps to 1, its first slot, and reports the table full.
    // The table has 64 slots but the largest value is 3, so growing could add no new value and the
    // call gives up.
    EXPECT_EQ(SOMGetObjectHandle(id, &objects[3]), nullptr);
    // SOMNewHandle returns before it sets the peer entry, so a failed request leaves no trace on
    // the object.
    EXPECT_EQ(objects[3].getPeer(id), nullptr);
}

TEST_F(HandleTest, ReleaseWaitsUntilPeerIsUnbound)
{
    TestObject object;
    SOMHandle_s handle = SOMGetObjectHandle(m_plugInId, &object);
    int peer = 0;
    SOMSetHandlePeer(m_plugInId, handle, &peer);
    EXPECT_EQ(SOMGetHandlePeer(m_plugInId, handle), &peer);

    // SOMReleaseHandle does nothing while a peer is bound: the object is not cleaned up and its
    // handle keeps resolving.
    SOMReleaseHandle(m_plugInId, handle);
    EXPECT_EQ(object.cleanups(), 0);
    EXPECT_EQ(SOMGetHandleClass(m_plugInId, handle), 1);

    SOMSetHandlePeer(m_plugInId, handle, nullptr);
    SOMReleaseHandle(m_plugInId, handle);
    EXPECT_EQ(object.cleanups(), 1);
    EXPECT_EQ(object.getPeer(m_plugInId), nullptr);
    // A repeated release finds no slot for the handle, so the object is not cleaned up twice.
    SOMReleaseHandle(m_plugInId, handle);
    EXPECT_EQ(object.cleanups(), 1);
}

TEST_F(HandleTest, BadIdsAndHandlesChangeNothing)
{
    TestObject object;
    SOMHandle_s handle = SOMGetObjectHandle(m_plugInId, &object);
    SOMSetHandleData(m_plugInId, handle, &object);
    // Each entry fails in its own way: no handle at all, an empty slot, an occupied slot holding
    // another generation, and a number above the handle mask.
    const SOMHandle_s badHandles[] = {
        nullptr,
        SOMHandleFromValue(2),                                   // never given
        SOMHandleFromValue(valueOf(handle) + (uintptr_t(1) << 22)),  // wrong generation
        SOMHandleFromValue(valueOf(handle) | (uintptr_t(1) << 40)),  // beyond 32 bits
    };
    for (SOMHandle_s bad : badHandles) {
        SCOPED_TRACE(valueOf(bad));
        EXPECT_EQ(SOMGetHandleClass(m_plugInId, bad), 0);
        EXPECT_EQ(SOMGetHandlePeer(m_plugInId, bad), nullptr);
        EXPECT_EQ(SOMGetHandleData(m_plugInId, bad), nullptr);
        EXPECT_EQ(SOMConvertHandle(m_plugInId, bad, m_scriptId), nullptr);
        // From here on the calls try to change something. The checks after both loops confirm that
        // the one live handle kept its class, data and unbound peer.
        SOMSetHandlePeer(m_plugInId, bad, &object);
        SOMSetHandleData(m_plugInId, bad, nullptr);
        SOMReleaseHandle(m_plugInId, bad);
        SOMFreeHandle(m_plugInId, bad, true);
    }
    // None of these ids names a registered framework. Id 0 stands for plain object addresses in
    // SOMConvertHandle only; the other functions find no record for it and stop.
    for (int id : {0, -2, 2, 99}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(SOMGetHandleClass(id, handle), 0);
        EXPECT_EQ(SOMGetHandlePeer(id, handle), nullptr);
        EXPECT_EQ(SOMGetHandleData(id, handle), nullptr);
        EXPECT_EQ(SOMFindHandleByPeer(id, &object), nullptr);
        EXPECT_EQ(SOMGetObjectHandle(id, &object), nullptr);
        SOMReleaseHandle(id, handle);
        SOMInvalidatePeer(id, handle);
    }
    EXPECT_EQ(SOMGetObjectHandle(m_plugInId, nullptr), nullptr);
    EXPECT_EQ(SOMGetHandleClass(m_plugInId, handle), 1);
    EXPECT_EQ(SOMGetHandleData(m_plugInId, handle), &object);
    EXPECT_EQ(SOMGetHandlePeer(m_plugInId, handle), nullptr);
    EXPECT_EQ(object.cleanups(), 0);
    // SOMInvalidatePeer reports a deletion only after it has found the framework, so the calls
    // with bad ids must leave this list empty.
    EXPECT_TRUE(deleteCalls().empty());
}

TEST_F(HandleTest, ConvertHandleBetweenFrameworks)
{
    TestObject object(9);
    SOMHandle_s plugInHandle = SOMGetObjectHandle(m_plugInId, &object);
    // Takes value 1 in the script framework, so the converted handle must be 2. Otherwise source
    // and result would both be 1, and a conversion that merely passed its argument through would
    // go unnoticed.
    TestObject earlier;
    SOMGetObjectHandle(m_scriptId, &earlier);

    SOMHandle_s first = SOMConvertHandle(m_plugInId, plugInHandle, m_scriptId);
    EXPECT_EQ(valueOf(first), 2u);
    // Converting twice gives the same handle, because the first conversion left it in the object's
    // peer entry.
    EXPECT_EQ(SOMConvertHandle(m_plugInId, plugInHandle, m_scriptId), first);
    EXPECT_EQ(SOMGetHandleClass(m_scriptId, first), 9);

    // Target id 0 asks for the object's address instead of a handle, and source id 0 below takes
    // such an address back.
    SOMHandle_s address = SOMConvertHandle(m_scriptId, first, 0);
    EXPECT_EQ(address, SOMHandleFromValue(reinterpret_cast<uintptr_t>(static_cast<SOMObject*>(&object))));
    EXPECT_EQ(SOMConvertHandle(0, address, m_plugInId), plugInHandle);
    EXPECT_EQ(SOMConvertHandle(0, nullptr, m_plugInId), nullptr);
    EXPECT_EQ(SOMConvertHandle(77, plugInHandle, m_scriptId), nullptr);
    EXPECT_EQ(SOMConvertHandle(m_plugInId, plugInHandle, 77), nullptr);
}

TEST_F(HandleTest, DestroyedObjectClearsItsHandlesAndTellsEachFramework)
{
    // Declared outside the block because their addresses are compared after the object is gone.
    int plugInPeer = 0;
    int scriptData = 0;
    SOMHandle_s plugInHandle;
    SOMHandle_s scriptHandle;
    {
        TestObject object;
        // The script handle is made first on purpose: the notices are expected in the order of the
        // peer entries, not of the framework ids.
        scriptHandle = SOMGetObjectHandle(m_scriptId, &object);
        plugInHandle = SOMGetObjectHandle(m_plugInId, &object);
        SOMSetHandlePeer(m_plugInId, plugInHandle, &plugInPeer);
        // Binding alone does not index a peer in this framework, so the entry is added by hand to
        // see that the object's death removes it.
        SOMIndexPeer(m_plugInId, &plugInPeer, plugInHandle);
        SOMSetHandleData(m_scriptId, scriptHandle, &scriptData);
        object.setExternalContextData(&scriptData);
        SOMAddRef(&object);
    }
    // In the order the entries were made; the host data and count entries
    // name no framework.
    ASSERT_EQ(deleteCalls().size(), 2u);
    EXPECT_EQ(deleteCalls()[0].framework, m_script);
    // No peer was bound in the script framework, so its notice carries only the data, and the
    // plug-in's carries only the peer. Both are read from the slot before it is cleared.
    EXPECT_EQ(deleteCalls()[0].peer, nullptr);
    EXPECT_EQ(deleteCalls()[0].data, &scriptData);
    EXPECT_EQ(deleteCalls()[1].framework, m_plugIn);
    EXPECT_EQ(deleteCalls()[1].peer, &plugInPeer);
    EXPECT_EQ(deleteCalls()[1].data, nullptr);
    EXPECT_EQ(SOMGetHandleClass(m_plugInId, plugInHandle), 0);
    EXPECT_EQ(SOMGetHandleClass(m_scriptId, scriptHandle), 0);
    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, &plugInPeer), nullptr);
    EXPECT_EQ(SOMGetFrameworkRecord(m_plugInId)->peerCount, 0u);
}

TEST_F(HandleTest, PeerIndexFollowsBindingPerFlags)
{
    SOMFramework_s& indexAll = framework("all", 0, kSOMFrameworkPeerIndexA);
    SOMFramework_s& noIndex = framework("none", 0, kSOMFrameworkPeerIndexB);
    const int allId = SOMRegisterFramework(&indexAll);
    const int noneId = SOMRegisterFramework(&noIndex);
    TestObject object;
    int p = 0, q = 0, r = 0;

    // Bit 24: every bound peer is indexed, and follows rebinding.
    SOMHandle_s h = SOMGetObjectHandle(allId, &object);
    SOMSetHandlePeer(allId, h, &p);
    EXPECT_EQ(SOMFindHandleByPeer(allId, &p), h);
    // Rebinding first drops the entry of p and then adds q, so the index holds just the current
    // peer of the handle.
    SOMSetHandlePeer(allId, h, &q);
    EXPECT_EQ(SOMFindHandleByPeer(allId, &p), nullptr);
    EXPECT_EQ(SOMFindHandleByPeer(allId, &q), h);
    SOMSetHandlePeer(allId, h, nullptr);
    EXPECT_EQ(SOMFindHandleByPeer(allId, &q), nullptr);

    // Default: a bound peer is not indexed unless it was imported.
    SOMHandle_s d = SOMGetObjectHandle(m_plugInId, &object);
    SOMSetHandlePeer(m_plugInId, d, &p);
    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, &p), nullptr);
    SOMIndexPeer(m_plugInId, &p, d);
    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, &p), d);
    // This framework lacks bit 24, but p was indexed by the call above. Its removal succeeds, and
    // that success is what lets r take over the entry.
    SOMSetHandlePeer(m_plugInId, d, &r);
    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, &p), nullptr);
    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, &r), d);

    // Bit 25 alone: no index at all.
    SOMHandle_s n = SOMGetObjectHandle(noneId, &object);
    SOMSetHandlePeer(noneId, n, &p);
    SOMIndexPeer(noneId, &p, n);
    EXPECT_EQ(SOMFindHandleByPeer(noneId, &p), nullptr);
    // The binding itself lives in the slot and works without an index; only the search from peer
    // to handle is unavailable.
    EXPECT_EQ(SOMGetHandlePeer(noneId, n), &p);

    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, nullptr), nullptr);
}

TEST_F(HandleTest, PeersAreFoundPerFramework)
{
    TestObject a, b;
    int shared = 0;
    SOMHandle_s inPlugIn = SOMGetObjectHandle(m_plugInId, &a);
    // Uses up value 1 in the script framework. Without it both handles would be 1, and the test
    // would pass even if the two frameworks shared one index.
    TestObject filler;
    SOMGetObjectHandle(m_scriptId, &filler);
    SOMHandle_s inScript = SOMGetObjectHandle(m_scriptId, &b);
    SOMIndexPeer(m_plugInId, &shared, inPlugIn);
    SOMIndexPeer(m_scriptId, &shared, inScript);
    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, &shared), inPlugIn);
    EXPECT_EQ(SOMFindHandleByPeer(m_scriptId, &shared), inScript);
}

TEST_F(HandleTest, PeerIndexBucketChains)
{
    // Peers 117 bytes apart share a bucket: remove the head, a middle and
    // the tail of one chain and keep finding the rest.
    static char block[117 * 4];
    void* peers[4];
    SOMHandle_s handles[4];
    std::unique_ptr<TestObject> objects[4];
    for (int i = 0; i < 4; ++i) {
        // Only the addresses matter, as keys of the index; the bytes behind them are not read
        // here.
        peers[i] = block + 117 * i;
        objects[i] = std::make_unique<TestObject>();
        handles[i] = SOMGetObjectHandle(m_plugInId, objects[i].get());
        SOMIndexPeer(m_plugInId, peers[i], handles[i]);
    }
    SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(m_plugInId);
    EXPECT_EQ(record->peerCount, 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, peers[i]), handles[i]);

    // Indexing did not bind the peers to their handles. The removals below start from the peer
    // stored in the slot, so without this step they would find none and leave the entries behind.
    // Peer 1 stays unbound, as it is not removed.
    for (int i : {0, 2, 3})
        SOMSetHandlePeer(m_plugInId, handles[i], peers[i]);
    // Called directly, without the object dying: the slot is cleared and the index entry goes with
    // it. The other two removals only unbind the peer and leave their handles alive.
    SOMInvalidatePeer(m_plugInId, handles[0]);          // the head
    SOMSetHandlePeer(m_plugInId, handles[2], nullptr);  // the middle
    SOMSetHandlePeer(m_plugInId, handles[3], nullptr);  // the tail
    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, peers[0]), nullptr);
    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, peers[1]), handles[1]);
    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, peers[2]), nullptr);
    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, peers[3]), nullptr);
    EXPECT_EQ(record->peerCount, 1u);

    // Emptied buckets take new peers again.
    SOMIndexPeer(m_plugInId, peers[3], handles[3]);
    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, peers[3]), handles[3]);
    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, peers[1]), handles[1]);
}

TEST_F(HandleTest, FreeingHandleDropsItsIndexEntry)
{
    TestObject object;
    int peer = 0;
    SOMHandle_s handle = SOMGetObjectHandle(m_plugInId, &object);
    SOMSetHandlePeer(m_plugInId, handle, &peer);
    SOMIndexPeer(m_plugInId, &peer, handle);
    // Unlike SOMReleaseHandle, this frees the handle although a peer is bound. With clean-up off,
    // the object only loses its peer entry and the peer its index entry.
    SOMFreeHandle(m_plugInId, handle, false);
    EXPECT_EQ(object.cleanups(), 0);
    EXPECT_EQ(object.getPeer(m_plugInId), nullptr);
    EXPECT_EQ(SOMFindHandleByPeer(m_plugInId, &peer), nullptr);
}

TEST_F(HandleTest, FrameworkWithoutTableUsesObjectAddresses)
{
    SOMFramework_s& direct = framework("direct", 0, kSOMFrameworkNoHandleTable | kSOMFrameworkPeerIndexA);
    const int id = SOMRegisterFramework(&direct);
    int peer = 0;
    {
        TestObject object(12);
        SOMHandle_s handle = SOMGetObjectHandle(id, &object);
        EXPECT_EQ(handle, SOMHandleFromValue(reinterpret_cast<uintptr_t>(static_cast<SOMObject*>(&object))));
        EXPECT_EQ(SOMGetHandleClass(id, handle), 12);
        // Without slots the peer goes straight into the object's own peer entry, where a framework
        // with a table would keep the handle.
        SOMSetHandlePeer(id, handle, &peer);
        EXPECT_EQ(object.getPeer(id), &peer);
        EXPECT_EQ(SOMGetHandlePeer(id, handle), &peer);
        EXPECT_EQ(SOMFindHandleByPeer(id, &peer), handle);
        // Data needs a slot to live in, so the call is silently ignored and the read below gives
        // null.
        SOMSetHandleData(id, handle, &peer);
        EXPECT_EQ(SOMGetHandleData(id, handle), nullptr);
        SOMReleaseHandle(id, handle);  // peer still bound: nothing
        EXPECT_EQ(object.cleanups(), 0);
    }
    ASSERT_EQ(deleteCalls().size(), 1u);
    // With no table the value in the peer entry is the peer itself, so it is reported as it
    // stands, and there is no data to go with it.
    EXPECT_EQ(deleteCalls()[0].peer, &peer);
    EXPECT_EQ(deleteCalls()[0].data, nullptr);
    EXPECT_EQ(SOMFindHandleByPeer(id, &peer), nullptr);
}

// An object whose SOMObject part does not start it: getThis() answers the
// start, where its class's base offsets are measured from.
struct LeadingBase {
    // The virtual destructor and the data member give this base a size of its own, which pushes
    // the TestObject part away from the start of the object.
    virtual ~LeadingBase() = default;
    int m_word = 0;
};
class OffsetObject : public LeadingBase, public TestObject {
public:
    OffsetObject()
        : TestObject(137)
    {
    }
    void* getThis() override { return static_cast<LeadingBase*>(this); }
};

TEST_F(HandleTest, AddressHandleIsTheObjectPartNotGetThis)
{
    SOMFramework_s& direct = framework("direct", 0, kSOMFrameworkNoHandleTable);
    const int id = SOMRegisterFramework(&direct);
    OffsetObject object;
    SOMObject* part = &object;
    // Guards the premise: if the two addresses were equal, the checks below could not tell which
    // of them became the handle.
    ASSERT_NE(static_cast<void*>(part), object.getThis());
    SOMHandle_s handle = SOMGetObjectHandle(id, &object);
    EXPECT_EQ(SOMHandleValue(handle), reinterpret_cast<uintptr_t>(part));
    EXPECT_EQ(SOMGetHandleClass(id, handle), 137);
    EXPECT_EQ(SOMConvertHandle(id, handle, 0), handle);
    // Either call may run first; whichever does creates the script handle, and the other finds it
    // through the peer entry.
    EXPECT_EQ(SOMConvertHandle(0, handle, m_scriptId), SOMGetObjectHandle(m_scriptId, &object));
}

TEST_F(HandleTest, StalePeerEntryIsNotAnsweredAsHandle)
{
    // A host stub starts with a placeholder in its own framework's entry.
    TestObject stub;
    // Handle 4096 maps to slot 0 of the 64-slot table, which is empty. The entry therefore names
    // no live handle, and SOMNewHandle replaces it with a real one.
    stub.setPeer(m_plugInId, SOMHandleFromValue(4096), kSOMPeerWeak);
    SOMHandle_s handle = SOMGetObjectHandle(m_plugInId, &stub);
    EXPECT_EQ(valueOf(handle), 1u);
    EXPECT_EQ(stub.getPeer(m_plugInId), handle);
}

} // namespace

namespace {

// An object whose destructor, after retiring it, lets a host reach it back
// through an address handle and through a handle it had in a table.
class DyingObject : public TestObject {
public:
    DyingObject(int direct, int table) : m_direct(direct), m_table(table) {}
    ~DyingObject() override
    {
        // Has to come first: the calls below check what a host can still do once the object is
        // retired.
        retirePeers();
        const SOMHandle_s address = reinterpret_cast<SOMHandle_s>(static_cast<SOMObject*>(this));
        SOMErrorInfo_s error{};
        SOMInvoke(m_direct, address, 1, 0, nullptr, nullptr, &error, nullptr);
        s_addressError = error.code;
        // No table can reject this address, so only the SOMIsRetired check in SOMFreeHandle keeps
        // the object from being cleaned up in the middle of its destruction.
        SOMReleaseHandle(m_direct, address);
        // SOMNewHandle reads the peer entry back after setting it. When the entry did not take, it
        // clears the new slot again and returns null, so no slot is left pointing at a dead
        // object.
        s_newHandle = SOMGetObjectHandle(m_table, this);
        s_cleanupsWhileDying = cleanups();
    }

    // Static, because the results are read after the object that recorded them is gone.
    static int s_cleanupsWhileDying;
    static uint32_t s_addressError;
    static SOMHandle_s s_newHandle;

private:
    int m_direct;
    int m_table;
};
// Starts at -1 so that the expected 0 also proves the destructor ran.
int DyingObject::s_cleanupsWhileDying = -1;
uint32_t DyingObject::s_addressError = 0;
SOMHandle_s DyingObject::s_newHandle = nullptr;

// From the moment its destruction starts, nothing reaches an object: no
// handle resolves, address handles included, no release cleans it up, and
// no framework can name it anew.
TEST_F(HandleTest, NothingReachesAnObjectWhoseDestructionHasStarted)
{
    SOMFramework_s& direct = framework("direct", 0, kSOMFrameworkNoHandleTable);
    const int directId = SOMRegisterFramework(&direct);
    SOMHandle_s tableHandle;
    {
        DyingObject object(directId, m_scriptId);
        // Gives the object a live table handle, so that there is something for its retirement to
        // clear.
        tableHandle = SOMGetObjectHandle(m_scriptId, &object);
    }
    EXPECT_EQ(0, DyingObject::s_cleanupsWhileDying);
    EXPECT_EQ(8u, DyingObject::s_addressError);
    EXPECT_EQ(nullptr, DyingObject::s_newHandle);
    EXPECT_EQ(0, SOMGetHandleClass(m_scriptId, tableHandle));
    // One notice, for the handle made before destruction. The address handle left no peer entry to
    // report, and neither did the refused request for a new handle.
    ASSERT_EQ(1u, deleteCalls().size());
    EXPECT_EQ(m_script, deleteCalls()[0].framework);
}

} // namespace
