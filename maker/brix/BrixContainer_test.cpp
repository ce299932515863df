/*
 * Exercises containers through the binder's suites: creation, counting, lookup and destruction.
 * The fixture works out where a container's primary instance and data lie from the offset the
 * suite reports, and the tests compare those addresses with what lookups and the destroy callback
 * deliver. Methods are sought by name and type atoms and shared through the signature, while
 * instances are registered on a container and sought by name. The tests also hand back the atoms,
 * errors and containers they obtain.
 */
#include "BrixTestSupport.h"

#include <string>

namespace brixtest {
namespace {

class BrixContainerTest : public BinderTest {
protected:
    // The container comes back with a count of 0, so a single Release without an AddRef already
    // destroys it. A failed creation is reported but does not stop the test, because gtest's
    // ASSERT macros need a function returning void; the caller may then receive null.
    BrixContainer* make(const char* signature, uint32_t size = 0, BrixInstanceDestroyPtr destroy = nullptr)
    {
        BrixContainer* container = nullptr;
        BrixError* error = m_container.NewContainer(&container, signature, size, destroy);
        // The streamed part is evaluated only when the check fails, so takeMessage runs only for a
        // real error.
        EXPECT_EQ(error, nullptr) << takeMessage(error);
        return container;
    }

    // The offset counts bytes from the container's start and is the same for all containers, hence
    // the cast to unsigned char before adding it.
    const BrixPrimaryInstance* primaryOf(const BrixContainer* container)
    {
        return reinterpret_cast<const BrixPrimaryInstance*>(reinterpret_cast<const unsigned char*>(container) +
                                                            m_container.GetOffsetToPrimaryInstance());
    }

    void* instanceDataOf(BrixContainer* container)
    {
        return BrixInstanceData(container, m_container.GetOffsetToPrimaryInstance());
    }
};

// The destroy callback receives nothing but the data pointer, so its findings go into globals.
// They outlive a test, which is why a test that counts must first set g_destroyed to 0.
int g_destroyed = 0;
void* g_destroyedData = nullptr;

void countDestroy(void* data)
{
    ++g_destroyed;
    g_destroyedData = data;
}

// Only the addresses of methodA and methodB matter: the tests register and compare them but never
// call them.
int methodA(int x)
{
    return x + 1;
}

int methodB(int x)
{
    return x + 2;
}

TEST_F(BrixContainerTest, SignatureAtThePrimaryInstanceIsTheInternedAtomText)
{
    std::string signature = "TestPortSignature";  // caller's copy, not the binder's
    BrixContainer* first = make(signature.c_str());
    BrixContainer* second = make(signature.c_str());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    const BrixPrimaryInstance* primary = primaryOf(first);
    const char* s = primary->signature;  // the second pointer-sized word
    // Checks the field's position as well as its name: read as an array of pointers, the instance
    // must hold the signature at index 1.
    EXPECT_EQ(reinterpret_cast<const char* const*>(primary)[1], s);
    EXPECT_EQ(primary->container, first);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "TestPortSignature");
    EXPECT_NE(s, signature.c_str());
    // Same signature, same pointer: a method-table cache keyed by it finds
    // the second object's table again.
    EXPECT_EQ(primaryOf(second)->signature, s);
    EXPECT_EQ(m_container.GetSignature(first), s);

    BrixStringAtom* atom = m_string.NewStringAtom(s);
    // Interning the signature's text yields the very same address, so the container points at the
    // atom's text and not at a further copy.
    EXPECT_EQ(m_string.GetCString(atom), s);
    m_string.DeleteStringAtom(atom);

    m_container.Release(first);
    m_container.Release(second);
}

TEST_F(BrixContainerTest, ReferencesCountAndTheLastReleaseDestroysOnce)
{
    g_destroyed = 0;
    BrixContainer* container = make("Counted", 24, &countDestroy);
    ASSERT_NE(container, nullptr);
    // Null is accepted by all three calls; AddRef answers 0 for it, the same answer a destroyed
    // container gets below.
    EXPECT_EQ(m_container.AddRef(nullptr), 0);
    m_container.Release(nullptr);
    m_container.DecrementWithoutDelete(nullptr);

    EXPECT_NE(m_container.AddRef(container), 0);  // the first counted reference
    EXPECT_NE(m_container.AddRef(container), 0);
    // The count started at 0 and two AddRefs made it 2. The Release below leaves 1, and
    // DecrementWithoutDelete then reaches 0 with the object still alive.
    EXPECT_EQ(*m_container.DebugGetRefCountAddr(container), 2);
    m_container.Release(container);
    EXPECT_EQ(g_destroyed, 0);

    // Handing the object back without deleting it.
    m_container.DecrementWithoutDelete(container);
    EXPECT_EQ(*m_container.DebugGetRefCountAddr(container), 0);
    EXPECT_EQ(g_destroyed, 0);
    // Brings the count from 0 back to 1, so that the next Release is the one that destroys.
    EXPECT_NE(m_container.AddRef(container), 0);

    void* data = instanceDataOf(container);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
    static_cast<unsigned char*>(data)[23] = 1;  // all 24 bytes are the maker's
    m_container.Release(container);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(g_destroyedData, data);
    // A released container is no longer known: nothing happens twice.
    m_container.Release(container);
    EXPECT_EQ(m_container.AddRef(container), 0);
    EXPECT_EQ(g_destroyed, 1);

    // A result nobody adopted can still be discarded.
    BrixContainer* floating = make("Counted", 0, &countDestroy);
    // The count is still 0 here, yet Release destroys the container, taking g_destroyed from 1 to
    // 2.
    m_container.Release(floating);
    EXPECT_EQ(g_destroyed, 2);
}

TEST_F(BrixContainerTest, MethodsAreFoundByNameAndExactTypeAtomsPerSignature)
{
    BrixContainer* container = make("WithMethods");
    BrixContainer* sibling = make("WithMethods");
    BrixContainer* stranger = make("OtherSignature");
    const _t_BrixFTabRegEntry methods[] = {
        {"Apply", "TestApplyProcV2", reinterpret_cast<void*>(&methodA)},
        {"Other", "TestOtherProc", reinterpret_cast<void*>(&methodB)},
    };
    // Only this container registers the methods; the sibling, made earlier with the same
    // signature, must find them without a registration of its own.
    ASSERT_EQ(m_container.RegisterInterface(container, methods, 2), nullptr);

    BrixStringAtom* apply = m_string.NewStringAtom("Apply");
    BrixStringAtom* applyV2 = m_string.NewStringAtom("TestApplyProcV2");
    // Differs from the registered type name only by the missing V2, which is enough to make it
    // another atom and the lookup a miss.
    BrixStringAtom* applyV1 = m_string.NewStringAtom("TestApplyProc");

    void* found = nullptr;
    EXPECT_EQ(m_container.GetMethod(&found, container, apply, applyV2, 1), nullptr);
    EXPECT_EQ(found, reinterpret_cast<void*>(&methodA));
    // Every container of the signature answers the same table.
    found = nullptr;
    EXPECT_EQ(m_container.GetMethod(&found, sibling, apply, applyV2, 1), nullptr);
    EXPECT_EQ(found, reinterpret_cast<void*>(&methodA));

    // Wrong version or other signature: nothing, with an error when required.
    found = &found;
    // The result pointer was set to a non-null address first, so finding null afterwards proves
    // that the failed lookup cleared it.
    BrixError* error = m_container.GetMethod(&found, container, apply, applyV1, 1);
    EXPECT_EQ(found, nullptr);
    EXPECT_NE(error, nullptr);
    m_error.Release(error);
    found = &found;
    // With 0 as the last argument a miss is no error: the call returns null and only the cleared
    // result tells that nothing was found.
    EXPECT_EQ(m_container.GetMethod(&found, stranger, apply, applyV2, 0), nullptr);
    EXPECT_EQ(found, nullptr);
    error = m_container.GetMethod(&found, nullptr, apply, applyV2, 1);
    EXPECT_NE(error, nullptr);
    m_error.Release(error);

    // A registration with a missing procedure is refused as a whole.
    const _t_BrixFTabRegEntry broken[] = {{"Broken", "TestBrokenProc", nullptr}};
    error = m_container.RegisterInterface(container, broken, 1);
    EXPECT_NE(error, nullptr);
    m_error.Release(error);

    m_string.DeleteStringAtom(apply);
    m_string.DeleteStringAtom(applyV2);
    m_string.DeleteStringAtom(applyV1);
    m_container.Release(container);
    m_container.Release(sibling);
    m_container.Release(stranger);
}

TEST_F(BrixContainerTest, InstancesAreFoundByAtomAndTheSignatureNamesThePrimaryOne)
{
    BrixContainer* container = make("WithInstances", 8);
    int extra = 5;
    // The container keeps the address and not a copy of the value, so extra has to stay alive
    // while it can be looked up.
    ASSERT_EQ(m_container.RegisterInstance(container, "Extra", &extra), nullptr);

    BrixStringAtom* signature = m_string.NewStringAtom("WithInstances");
    BrixStringAtom* name = m_string.NewStringAtom("Extra");
    BrixStringAtom* missing = m_string.NewStringAtom("Missing");
    void* instance = nullptr;
    EXPECT_EQ(m_container.NGetInstance(&instance, container, signature), nullptr);
    // The signature leads to the primary instance record itself, not to the 8 bytes of data that
    // belong to it.
    EXPECT_EQ(instance, primaryOf(container));
    EXPECT_EQ(m_container.NGetInstance(&instance, container, name), nullptr);
    EXPECT_EQ(instance, &extra);
    EXPECT_EQ(m_container.GetInstance(container, "Extra"), &extra);

    instance = &extra;
    BrixError* error = m_container.NGetInstance(&instance, container, missing);
    EXPECT_EQ(instance, nullptr);
    EXPECT_NE(error, nullptr);
    m_error.Release(error);
    // This form takes plain text and has no error to return, so null is its only sign of a miss.
    EXPECT_EQ(m_container.GetInstance(container, "Missing"), nullptr);

    m_string.DeleteStringAtom(signature);
    m_string.DeleteStringAtom(name);
    m_string.DeleteStringAtom(missing);
    m_container.Release(container);
}

TEST_F(BrixContainerTest, FullContainerRegistersItsMethodsAndBadRequestsAreRefused)
{
    const _t_BrixFTabRegEntry methods[] = {{"Apply", "TestApplyProcV2", reinterpret_cast<void*>(&methodA)}};
    BrixContainer* container = nullptr;
    ASSERT_EQ(m_container.NewFullContainer(&container, "Full", 16, nullptr, methods, 1), nullptr);
    // No separate registration was made: NewFullContainer has entered both the primary instance
    // and the method table.
    EXPECT_EQ(m_container.GetInstance(container, "Full"), primaryOf(container));
    BrixStringAtom* apply = m_string.NewStringAtom("Apply");
    BrixStringAtom* type = m_string.NewStringAtom("TestApplyProcV2");
    void* found = nullptr;
    EXPECT_EQ(m_container.GetMethod(&found, container, apply, type, 1), nullptr);
    EXPECT_EQ(found, reinterpret_cast<void*>(&methodA));
    m_string.DeleteStringAtom(apply);
    m_string.DeleteStringAtom(type);
    m_container.Release(container);

    // The cast gives both list elements the type const char*; a bare nullptr beside a string
    // literal would leave the list's type undeducible.
    for (const char* signature : {static_cast<const char*>(nullptr), ""}) {
        // A non-null placeholder that is never dereferenced; NewContainer has to replace it with
        // null when it refuses.
        container = reinterpret_cast<BrixContainer*>(&found);
        BrixError* error = m_container.NewContainer(&container, signature, 0, nullptr);
        EXPECT_NE(error, nullptr);
        EXPECT_EQ(container, nullptr);
        m_error.Release(error);
    }
    BrixError* error = m_container.CloneContainer(&container, nullptr);
    EXPECT_NE(error, nullptr);
    EXPECT_EQ(container, nullptr);
    m_error.Release(error);
}

}  // namespace
}  // namespace brixtest
