/*
 * Tests reference counting, peer entries, retirement and casts on small objects that live on the
 * stack. Invalidators installed for a test append to two global lists, so the order and the values
 * of the notices can be compared after an object is gone. The invalidator registry and the class
 * table are shared by the whole process, so each fixture puts back what it changed. The cast tests
 * compute addresses from offsets they write themselves and never read through the result.
 */
#include "SOMObject.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "SOMPackageTables.h"

namespace {

// Two lists tell the default invalidator from one registered for a key; SetUp empties both.
std::vector<std::pair<int, void*>> g_invalidated;
std::vector<std::pair<int, void*>> g_invalidatedByKeyed;

void recordInvalidation(int key, void* value)
{
    g_invalidated.emplace_back(key, value);
}

void recordKeyedInvalidation(int key, void* value)
{
    g_invalidatedByKeyed.emplace_back(key, value);
}

// Claims whatever class id it is given, and its cleanup() only records what it sees. Since it
// doesn't delete itself, one object can be cleaned up several times.
class TestObject : public SOMObjectImpl {
public:
    explicit TestObject(int classId = 1)
        : m_class(classId)
    {
    }
    int getClass() const override { return m_class; }
    void cleanup() override
    {
        ++m_cleanups;
        m_hadPeersAtCleanup = hasPeers();
        m_hadCounterAtCleanup = getPeer(kSOMPeerKeyRefCount) != nullptr;
    }

    using SOMObjectImpl::retirePeers;

    int m_class;
    int m_cleanups = 0;
    // Both flags start as true, so a false afterwards shows that cleanup() ran and found the
    // entries gone.
    bool m_hadPeersAtCleanup = true;
    bool m_hadCounterAtCleanup = true;
};

class SOMObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_invalidated.clear();
        g_invalidatedByKeyed.clear();
        // The key -1 is negative and therefore sets the default invalidator.
        SOMPeerHolder::setPeerInvalidator(&recordInvalidation, -1);
    }
    void TearDown() override
    {
        SOMPeerHolder::removeAllPeerInvalidators();
        // Removing the keyed invalidators leaves the default in place, so it needs a reset of its
        // own.
        SOMPeerHolder::setPeerInvalidator(nullptr, -1);
    }
};

// Only the addresses matter, as two distinct peer values; the integers are never read.
int p1, p2;

TEST_F(SOMObjectTest, CountedReferencesCallCleanupOnceAfterTheCounterIsGone)
{
    TestObject object;
    SOMAddRef(&object);
    SOMAddRef(&object);
    EXPECT_TRUE(object.hasPeers());
    EXPECT_EQ(2, *static_cast<int32_t*>(object.getPeer(kSOMPeerKeyRefCount)));

    SOMRelease(&object);
    EXPECT_EQ(0, object.m_cleanups);
    SOMRelease(&object);
    EXPECT_EQ(1, object.m_cleanups);
    EXPECT_FALSE(object.m_hadPeersAtCleanup);
    EXPECT_FALSE(object.m_hadCounterAtCleanup);

    // Counting starts again from scratch.
    SOMRelease(&object);
    // No counter is left at this point, so the extra release returns before it reaches cleanup().
    EXPECT_EQ(1, object.m_cleanups);
    SOMAddRef(&object);
    SOMRelease(&object);
    EXPECT_EQ(2, object.m_cleanups);
}

TEST_F(SOMObjectTest, ReleaseWithoutACounterDoesNothing)
{
    TestObject object;
    SOMRelease(&object);
    SOMRelease(nullptr);
    SOMAddRef(nullptr);
    EXPECT_EQ(0, object.m_cleanups);
    EXPECT_FALSE(object.hasPeers());
}

TEST_F(SOMObjectTest, PeerTypesDecideWhetherAnEntryCounts)
{
    struct Step {
        int key;
        void* value;
        SOMPeerType type;
        bool counts;
    };
    // The steps run in order on one holder, so each row builds on the entry that the row before it
    // left.
    const Step steps[] = {
        {5, &p1, kSOMPeerWeak, false},
        {5, &p2, kSOMPeerDefault, false},   // keeps the flag
        {5, &p2, kSOMPeerStrong, true},
        {5, &p1, kSOMPeerDefault, true},
        {5, nullptr, kSOMPeerStrong, false}, // removed
        {6, &p1, kSOMPeerDefault, true},     // a new entry counts
        {6, nullptr, kSOMPeerDefault, false},
        {kSOMPeerKeyAlwaysWeak, &p1, kSOMPeerStrong, false},
        {kSOMPeerKeyAlwaysWeak, &p2, kSOMPeerDefault, false},
    };
    SOMPeerHolder holder;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << step.key << " type " << step.type);
        holder.setPeer(step.key, step.value, step.type);
        EXPECT_EQ(step.value, holder.getPeer(step.key));
        EXPECT_EQ(step.counts, holder.hasPeers());
        // Removes the entry of key 2 after each step. The last row therefore makes a new entry,
        // which for another key would count, and shows that this key's entry does not.
        holder.setPeer(kSOMPeerKeyAlwaysWeak, nullptr, kSOMPeerDefault);
    }
}

TEST_F(SOMObjectTest, RemovingAMissingKeyAndOutOfRangeKeysChangeNothing)
{
    SOMPeerHolder holder;
    holder.setPeer(9, nullptr, kSOMPeerStrong);
    holder.setPeer(70000, &p1, kSOMPeerStrong);
    holder.setPeer(-40000, &p1, kSOMPeerStrong);
    EXPECT_FALSE(holder.hasPeers());
    EXPECT_EQ(nullptr, holder.getPeer(70000));
    // 70000 - 65536 = 4464 is the key that cutting 70000 to 16 bits would give; finding nothing
    // there shows that the key was ignored and not cut.
    EXPECT_EQ(nullptr, holder.getPeer(70000 - 65536));
}

TEST_F(SOMObjectTest, StubHolderStartsWithOneNonCountingEntry)
{
    SOMPeerHolder holder(7, &p1);
    EXPECT_EQ(&p1, holder.getPeer(7));
    EXPECT_FALSE(holder.hasPeers());
}

TEST_F(SOMObjectTest, DestructionInvalidatesEveryEntryInTheOrderMade)
{
    // Key 4 gets its own invalidator, so its notice lands in the other list and is missing from
    // the default one.
    SOMPeerHolder::setPeerInvalidator(&recordKeyedInvalidation, 4);
    {
        // The inner block ends the object's life before the recorded notices are checked.
        TestObject object;
        object.setPeer(3, &p1, kSOMPeerDefault);
        object.setExternalContextData(&p2);
        object.setPeer(4, &p2, kSOMPeerWeak);
        object.setPeer(8, &p1, kSOMPeerWeak);
        object.setPeer(3, &p2, kSOMPeerDefault);  // replaced in place
        SOMAddRef(&object);                        // dropped with the object
        EXPECT_EQ(&p2, object.getExternalContextData());
    }
    ASSERT_EQ(4u, g_invalidated.size());
    // Key 3 is still first although it was set again last, and it reports the second value,
    // because a replacement keeps the entry's place.
    EXPECT_EQ(std::make_pair(3, static_cast<void*>(&p2)), g_invalidated[0]);
    EXPECT_EQ(std::make_pair(0, static_cast<void*>(&p2)), g_invalidated[1]);
    EXPECT_EQ(std::make_pair(8, static_cast<void*>(&p1)), g_invalidated[2]);
    // The value here is the address of the counter, which the test did not choose, so only the key
    // is compared.
    EXPECT_EQ(kSOMPeerKeyRefCount, g_invalidated[3].first);
    ASSERT_EQ(1u, g_invalidatedByKeyed.size());
    EXPECT_EQ(std::make_pair(4, static_cast<void*>(&p2)), g_invalidatedByKeyed[0]);
}

// Retirement starts an object's destruction: every framework entry and the
// reference count go at once, nothing new can be added, and the host data
// stays for the destructors still to run.
TEST_F(SOMObjectTest, RetirementEmptiesTheHolderAndRefusesNewEntries)
{
    {
        TestObject object;
        object.setPeer(3, &p1, kSOMPeerDefault);
        object.setExternalContextData(&p2);
        SOMAddRef(&object);
        EXPECT_FALSE(SOMIsRetired(&object));

        object.retirePeers();
        EXPECT_TRUE(SOMIsRetired(&object));
        // Two notices and not three: the host data entry stays and is not reported yet.
        ASSERT_EQ(2u, g_invalidated.size());
        EXPECT_EQ(std::make_pair(3, static_cast<void*>(&p1)), g_invalidated[0]);
        EXPECT_EQ(kSOMPeerKeyRefCount, g_invalidated[1].first);
        EXPECT_EQ(nullptr, object.getPeer(3));
        EXPECT_EQ(nullptr, object.getPeer(kSOMPeerKeyRefCount));
        EXPECT_EQ(&p2, object.getExternalContextData());

        // A late release or reference reaches nothing and keeps nothing.
        SOMRelease(&object);
        SOMAddRef(&object);
        EXPECT_EQ(nullptr, object.getPeer(kSOMPeerKeyRefCount));
        object.setPeer(4, &p1, kSOMPeerStrong);
        EXPECT_EQ(nullptr, object.getPeer(4));
        EXPECT_EQ(0, object.m_cleanups);
        // Retiring again sends no second round of notices.
        object.retirePeers();
        EXPECT_EQ(2u, g_invalidated.size());
    }
    // The host data goes with the holder.
    ASSERT_EQ(3u, g_invalidated.size());
    EXPECT_EQ(std::make_pair(0, static_cast<void*>(&p2)), g_invalidated[2]);
}

TEST_F(SOMObjectTest, InvalidatorRegistryFallsBackToTheDefault)
{
    EXPECT_EQ(&recordInvalidation, SOMPeerHolder::getPeerInvalidator(5));
    SOMPeerHolder::setPeerInvalidator(&recordKeyedInvalidation, 5);
    SOMPeerHolder::setPeerInvalidator(&recordKeyedInvalidation, 2);
    EXPECT_EQ(&recordKeyedInvalidation, SOMPeerHolder::getPeerInvalidator(5));
    EXPECT_EQ(&recordKeyedInvalidation, SOMPeerHolder::getPeerInvalidator(2));
    // Keys 4 and 6 lie on either side of the registered 5 and still get the default, so only an
    // exact key matches.
    EXPECT_EQ(&recordInvalidation, SOMPeerHolder::getPeerInvalidator(4));
    EXPECT_EQ(&recordInvalidation, SOMPeerHolder::getPeerInvalidator(6));
    EXPECT_EQ(&recordInvalidation, SOMPeerHolder::getPeerInvalidator(-2));
    SOMPeerHolder::removeAllPeerInvalidators();
    EXPECT_EQ(&recordInvalidation, SOMPeerHolder::getPeerInvalidator(5));
}

TEST_F(SOMObjectTest, ACopyIsANewObjectWithoutPeers)
{
    TestObject original;
    original.setPeer(3, &p1, kSOMPeerStrong);
    TestObject copy(original);
    EXPECT_EQ(nullptr, copy.getPeer(3));
    copy.setPeer(4, &p2, kSOMPeerStrong);
    copy = original;
    // Assignment leaves the target's own entry for key 4 and brings over nothing from the source,
    // as the next line shows for key 3.
    EXPECT_EQ(&p2, copy.getPeer(4));
    EXPECT_EQ(nullptr, copy.getPeer(3));
    g_invalidated.clear();
}

TEST_F(SOMObjectTest, ObjectImplDefaults)
{
    // Overrides only cleanup(), the one function SOMObjectImpl leaves pure, so the answers below
    // are those of the base implementation.
    struct Plain : SOMObjectImpl {
        void cleanup() override {}
    } plain;
    EXPECT_EQ(1, plain.getClass());
    EXPECT_EQ(static_cast<void*>(&plain), plain.getThis());
}

// Writes base offsets as the layout of real classes would, and puts the
// static table back afterwards.
class SOMCastTest : public ::testing::Test {
protected:
    void setOffset(int classId, int baseIndex, int32_t offset)
    {
        // Noted before the write is checked, so TearDown resets the entry even if the assertion
        // fails. That assertion leaves only this helper; the calling test goes on.
        m_written.emplace_back(classId, baseIndex);
        ASSERT_TRUE(SOMSetClassBaseOffset(classId, baseIndex, offset));
    }
    void TearDown() override
    {
        for (const auto& w : m_written)
            SOMSetClassBaseOffset(w.first, w.second, 0);
    }
    std::vector<std::pair<int, int>> m_written;
};

TEST_F(SOMCastTest, CastAddsTheBaseOffsetOrAnswersNull)
{
    setOffset(137, 0, 12);  // SVGRenderer: GetSVGDocument
    // The object only claims to be of class 137. That is enough, since SOMCast needs no more than
    // getClass(), getThis() and the table.
    TestObject renderer(137);
    char* self = reinterpret_cast<char*>(renderer.getThis());
    EXPECT_EQ(self + 12, SOMCast(&renderer, 52));
    EXPECT_EQ(self, SOMCast(&renderer, 137));
    EXPECT_EQ(nullptr, SOMCast(&renderer, 19));  // EventTarget
    EXPECT_EQ(nullptr, SOMCast(nullptr, 52));
}

TEST_F(SOMCastTest, OffsetsAddUpAlongTheFirstPathDepthFirst)
{
    setOffset(53, 0, 8);   // SVGSVGElement: SVGElement
    setOffset(46, 0, 4);   // SVGElement: Element
    setOffset(8, 0, 2);    // Element: Node
    setOffset(53, 3, 40);  // SVGSVGElement: EventTarget
    int offset = -1;
    ASSERT_TRUE(SOMFindInstanceOffset(53, 3, &offset));
    // The path runs 53, 46, 8, 3, and its offsets give 8 + 4 + 2 = 14.
    EXPECT_EQ(14, offset);
    ASSERT_TRUE(SOMFindInstanceOffset(53, 19, &offset));
    // The bases before EventTarget are searched first without success, and their offsets leave no
    // trace in the answer of 40.
    EXPECT_EQ(40, offset);
    // SVGTextElement reaches SVGLocatable only through its second base.
    ASSERT_TRUE(SOMFindInstanceOffset(74, 49, &offset));
    EXPECT_EQ(0, offset);

    TestObject svg(53);
    EXPECT_EQ(reinterpret_cast<char*>(svg.getThis()) + 14, SOMCast(&svg, 3));

    // Valid ids run from 1 to 137, so 0 and 138 are the nearest misses on either side.
    for (int bad : {0, -1, 138, 1 << 30})
        EXPECT_FALSE(SOMFindInstanceOffset(bad, 3, &offset)) << bad;
    // The search goes from a class to its bases, never to classes derived from it, so the reverse
    // of a successful query fails.
    EXPECT_FALSE(SOMFindInstanceOffset(3, 53, &offset));
    EXPECT_FALSE(SOMFindInstanceOffset(2, 3, &offset));
    // A base index past the class's last base is refused: class 137 has only index 0, and class 2
    // has no base at all.
    EXPECT_FALSE(SOMSetClassBaseOffset(137, 1, 4));
    EXPECT_FALSE(SOMSetClassBaseOffset(2, 0, 4));
}

} // namespace
