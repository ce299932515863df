// Creating objects of creatable classes and importing host objects as
// stubs, on stand-in factories and a stand-in stub class.
#include "SOMPackage.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "SOMAutoFrame.h"
#include "SOMFrameworkTestSupport.h"
#include "SOMHostStub.h"
#include "SOMPackageTables.h"

namespace {

enum { kRect = 47, kMenuSupport = 111 };

// Counts live Created and Stub objects together: constructors add, destructors subtract. TearDown
// expects zero, so a leaked object fails the test that made it.
int g_liveObjects = 0;
SOMCallFrame_s g_frameSeen{};

class Created : public SOMObjectImpl, public XPAllocated {
public:
    Created() { ++g_liveObjects; }
    ~Created() override { --g_liveObjects; }
    int getClass() const override { return kRect; }
    // Deletes the object only when no peer holds it. An object that was refused a handle has no
    // peers, so the cleanup call SOMCreateInstance makes for it ends it at once.
    void cleanup() override
    {
        if (!hasPeers())
            delete this;
    }
};

void* createObject()
{
    // Copied by value, because the frame belongs to a scope inside SOMCreateInstance and is gone
    // before the test can look at it.
    g_frameSeen = *SOMStackGet();
    // The cast must come before the conversion to void*: SOMCreateInstance casts the pointer
    // straight back to SOMObject*, and with two base classes the address of a Created need not be
    // that of its SOMObject part.
    return static_cast<SOMObject*>(new Created());
}
void* createNothing()
{
    return nullptr;
}
void* throwRecord()
{
    // Carries no text, so the test can see the class name being filled in for it.
    throw SOMErrorInfo_s{13, 0, nullptr};
}
void* throwOther()
{
    throw std::runtime_error("other");
}

class Stub : public SOMHostStub<SOMObject, kMenuSupport> {
public:
    // Returns the SOMObject address for the same reason as createObject, since SOMImportObject
    // casts the void* back to SOMObject*.
    static void* create_(const SOMFramework_s* framework, void* peer)
    {
        return static_cast<SOMObject*>(new Stub(framework, peer));
    }
    Stub(const SOMFramework_s* framework, void* peer) : SOMHostStub(framework, peer) { ++g_liveObjects; }
    ~Stub() override { --g_liveObjects; }
};

class Creation : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        g_liveObjects = 0;
        ASSERT_TRUE(SOMSetClassFactory(kRect, &createObject));
        ASSERT_TRUE(SOMSetClassStubCreate(kMenuSupport, &Stub::create_));
        id = SOMRegisterFramework(&framework("creation"));
    }
    void TearDown() override
    {
        // Goes first because some tests end with a handle still held, such as the second import of
        // the same peer. Those objects have to be gone before the live count is checked below.
        FrameworkTest::TearDown();
        SOMSetClassFactory(kRect, nullptr);
        SOMSetClassStubCreate(kMenuSupport, nullptr);
        EXPECT_EQ(0, g_liveObjects);
    }

    int id = 0;
};

TEST_F(Creation, ClassProceduresGoOnlyWhereTheContentsPutThem)
{
    // A class takes only the kind of procedure its table entry provides for: class 3 gets no
    // factory, kRect no stub creator and no C interface, and 0 is no class at all. The flags read
    // at the end show that the refused calls left no mark.
    EXPECT_FALSE(SOMSetClassFactory(3, &createObject));
    EXPECT_FALSE(SOMSetClassStubCreate(kRect, &Stub::create_));
    EXPECT_FALSE(SOMSetClassCInterface(kRect, nullptr));
    EXPECT_FALSE(SOMSetClassFactory(0, &createObject));
    EXPECT_EQ(kSOMClassHasFactory, SOMGetClassFlags(kRect));
    EXPECT_EQ(kSOMClassHasStub, SOMGetClassFlags(kMenuSupport));
}

TEST_F(Creation, FailuresFillTheRecord)
{
    SOMErrorInfo_s error{0, 77, nullptr};
    EXPECT_EQ(nullptr, SOMCreateInstance(0, id, &error, nullptr));
    expectError(error, 10, 0, nullptr);
    EXPECT_EQ(nullptr, SOMCreateInstance(138, id, &error, nullptr));
    expectError(error, 10, 138, nullptr);
    EXPECT_EQ(nullptr, SOMCreateInstance(3, id, &error, nullptr));
    expectError(error, 10, 3, "Node");
    // kRect has a factory, so this call gets past the class checks and fails on the framework; the
    // extra is then the framework id, 99, and no longer the class id.
    EXPECT_EQ(nullptr, SOMCreateInstance(kRect, 99, &error, nullptr));
    expectError(error, 5, 99, "SVGRect");
    EXPECT_EQ(nullptr, SOMCreateInstance(kRect, 99, nullptr, nullptr));

    // A factory that answers nothing leaves the preset record: code 1, the
    // extra information untouched.
    SOMSetClassFactory(kRect, &createNothing);
    error = SOMErrorInfo_s{0, 77, nullptr};
    EXPECT_EQ(nullptr, SOMCreateInstance(kRect, id, &error, nullptr));
    expectError(error, 1, 77, "SVGRect");

    SOMSetClassFactory(kRect, &throwRecord);
    EXPECT_EQ(nullptr, SOMCreateInstance(kRect, id, &error, nullptr));
    // Code and extra are those of the thrown record; its null text is replaced by the class name.
    expectError(error, 13, 0, "SVGRect");
    SOMSetClassFactory(kRect, &throwOther);
    EXPECT_EQ(nullptr, SOMCreateInstance(kRect, id, &error, nullptr));
    expectError(error, kSOMErrorUnexpectedException, 0, "SVGRect");
    // The two throwing factories left through the frame's scope, and its destructor must have
    // taken the frame off the stack each time.
    EXPECT_EQ(nullptr, SOMStackGet());
}

TEST_F(Creation, TheFactoryRunsInAFrameOfTheCallerAndItsObjectGetsAHandle)
{
    int data = 0;
    SOMErrorInfo_s error{};
    SOMHandle_s handle = SOMCreateInstance(kRect, id, &error, &data);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(kRect, SOMGetHandleClass(id, handle));
    EXPECT_EQ(kRect, g_frameSeen.classId);
    EXPECT_EQ(0, g_frameSeen.method);
    // The frame names the framework through the pointer in its record, so the test compares with
    // that pointer.
    EXPECT_EQ(SOMGetFrameworkRecord(id)->framework, g_frameSeen.framework);
    EXPECT_EQ(&data, g_frameSeen.data);
    EXPECT_EQ(nullptr, SOMStackGet());
    EXPECT_EQ(1, g_liveObjects);
    // The handle is the object's only holder.
    SOMReleaseHandle(id, handle);
    EXPECT_EQ(0, g_liveObjects);
}

TEST_F(Creation, AnObjectThatGetsNoHandleIsNotKept)
{
    // One handle value in all: the second object finds the table full.
    const int tiny = SOMRegisterFramework(&framework("tiny", 0, 0, 1));
    SOMErrorInfo_s error{};
    SOMHandle_s first = SOMCreateInstance(kRect, tiny, &error, nullptr);
    ASSERT_NE(nullptr, first);
    error = SOMErrorInfo_s{};
    EXPECT_EQ(nullptr, SOMCreateInstance(kRect, tiny, &error, nullptr));
    // Running out of handles has no code of its own: the record keeps the preset code 1 and class
    // name, and the extra stays 0 from the fresh record.
    expectError(error, 1, 0, "SVGRect");
    // The second object was built and then destroyed again through its cleanup, which leaves only
    // the first.
    EXPECT_EQ(1, g_liveObjects);
    SOMReleaseHandle(tiny, first);
}

TEST_F(Creation, ImportMakesAStubPerCallWithThePeerBoundAndIndexed)
{
    int peer = 0;
    // Four refusals, each for its own reason: 99 is not registered, 0 and 138 are not class ids,
    // and class 3 has no stub creator.
    EXPECT_EQ(nullptr, SOMImportObject(kMenuSupport, 99, &peer));
    EXPECT_EQ(nullptr, SOMImportObject(0, id, &peer));
    EXPECT_EQ(nullptr, SOMImportObject(138, id, &peer));
    EXPECT_EQ(nullptr, SOMImportObject(3, id, &peer));

    SOMHandle_s first = SOMImportObject(kMenuSupport, id, &peer);
    SOMHandle_s second = SOMImportObject(kMenuSupport, id, &peer);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // An import does not look for an earlier stub of the same peer, so two calls give two handles
    // and two stubs.
    EXPECT_NE(first, second);
    EXPECT_EQ(2, g_liveObjects);
    SOMObject* stub = reinterpret_cast<SOMObject*>(SOMConvertHandle(id, first, 0));
    EXPECT_NE(stub, reinterpret_cast<SOMObject*>(SOMConvertHandle(id, second, 0)));
    EXPECT_EQ(kMenuSupport, stub->getClass());
    // The handle took the placeholder's place; the peer is bound to it.
    EXPECT_EQ(first, stub->getPeer(id));
    EXPECT_EQ(&peer, SOMGetHandlePeer(id, first));
    // Both stubs are bound to the same peer, so the test asks only that some handle is found, not
    // which.
    EXPECT_NE(nullptr, SOMFindHandleByPeer(id, &peer));
    // Its own framework's entry does not keep it alive: the last release
    // by engine code ends it, and the framework hears its peer is gone.
    SOMAddRef(stub);
    SOMRelease(stub);
    EXPECT_EQ(1, g_liveObjects);
    // The handle went stale with its stub and now answers class 0. The second stub is untouched,
    // hence the count of 1 above.
    EXPECT_EQ(0, SOMGetHandleClass(id, first));
    ASSERT_EQ(1u, deleteCalls().size());
    EXPECT_EQ(&peer, deleteCalls()[0].peer);
}

TEST_F(Creation, WithoutAHandleTableTheStubHoldsThePeerAndIsItsOwnHandle)
{
    // Without a handle table SOMImportObject gives the foreign peer to the stub's constructor
    // directly, and no placeholder is involved.
    const int direct = SOMRegisterFramework(&framework("direct", 0, kSOMFrameworkNoHandleTable));
    int peer = 0;
    SOMHandle_s handle = SOMImportObject(kMenuSupport, direct, &peer);
    ASSERT_NE(nullptr, handle);
    // The handle is the object's address, so a cast takes the place of SOMConvertHandle.
    SOMObject* stub = reinterpret_cast<SOMObject*>(handle);
    EXPECT_EQ(kMenuSupport, stub->getClass());
    EXPECT_EQ(&peer, stub->getPeer(direct));
    EXPECT_EQ(handle, SOMFindHandleByPeer(direct, &peer));

    // Its last release ends it; the framework hears of its peer.
    SOMAddRef(stub);
    SOMRelease(stub);
    EXPECT_EQ(0, g_liveObjects);
    ASSERT_EQ(1u, deleteCalls().size());
    EXPECT_EQ(&peer, deleteCalls()[0].peer);
}

TEST_F(Creation, AStubThatGetsNoHandleTellsNobody)
{
    const int tiny = SOMRegisterFramework(&framework("tiny", 0, 0, 1));
    int peer = 0;
    ASSERT_NE(nullptr, SOMImportObject(kMenuSupport, tiny, &peer));
    // Emptied so that anything found below can only come from the failed import.
    deleteCalls().clear();
    EXPECT_EQ(nullptr, SOMImportObject(kMenuSupport, tiny, &peer));
    // The second stub was made before the table turned out to be full, and it was destroyed again.
    // Its peer was cleared first, which is why no delete procedure ran for it.
    EXPECT_EQ(1, g_liveObjects);
    EXPECT_TRUE(deleteCalls().empty()) << "the placeholder peer is no handle of the framework";
}

} // namespace
