// Object lifetimes across frameworks, driven as a script host would: delete
// procedures that call back into the package, several frameworks holding
// one object, handles running out.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "XPDOMBindings.h"
#include "XPEventListener.h"
#include "XPListenerItem.h"
#include "XPNamedNodeMap.h"
#include "XPUIEvent.h"

namespace {

enum { kCloneNode = 21 };

// Two frameworks, each with a delete procedure that records what it was
// told and may run an action: the way a binding lets go of its other
// wrappers of an object when one of them dies.
class TwoFrameworks : public ::testing::Test {
protected:
    struct Binding {
        SOMFramework_s record{};
        std::function<void(void* peer)> onDelete;
        std::vector<void*> deletedPeers;
    };

    static void deleteProc(const SOMFramework_s* framework, void* peer, void*)
    {
        Binding* binding = s_bindings[framework->id];
        binding->deletedPeers.push_back(peer);
        if (binding->onDelete)
            binding->onDelete(peer);
    }

    void SetUp() override
    {
        XPInstallDOMBindings();
        SOMPeerHolder::setPeerInvalidator(SOMInvalidatePeer, -1);
        for (Binding* binding : {&a, &b}) {
            binding->record.size = sizeof binding->record;
            binding->record.name = binding == &a ? "A" : "B";
            binding->record.stringEncoding = kSOMStringUTF8;
            binding->record.deleteProc = &TwoFrameworks::deleteProc;
            ASSERT_NE(0, SOMRegisterFramework(&binding->record));
            s_bindings[binding->record.id] = binding;
        }
    }
    void TearDown() override { SOMUnregisterAllFrameworks(); }

    // A handle with the binding's wrapper bound to it as its peer.
    SOMHandle_s wrap(Binding& binding, SOMObject* object, void* wrapper)
    {
        const SOMHandle_s handle = SOMGetObjectHandle(binding.record.id, object);
        SOMSetHandlePeer(binding.record.id, handle, wrapper);
        return handle;
    }

    // The binding drops a wrapper: unbinds it and releases the handle.
    static void drop(Binding& binding, SOMHandle_s handle)
    {
        SOMSetHandlePeer(binding.record.id, handle, nullptr);
        SOMReleaseHandle(binding.record.id, handle);
    }

    static std::map<int, Binding*> s_bindings;
    Binding a;
    Binding b;
};
std::map<int, TwoFrameworks::Binding*> TwoFrameworks::s_bindings;

// A's delete procedure lets go of the object's handle in B while the event
// is being destroyed: B's handle already names nothing, so neither a
// release nor a cleanup reaches the half-destroyed event.
TEST_F(TwoFrameworks, DeleteProcedureReleasingAnotherHandleOfTheDyingObjectFindsNothing)
{
    domtest::TestDocument document;
    XPElement* root = document.createElement(XPString("root"));
    XPUIEvent* event = root->createUIEvent(XPString("click"), true, true, 0, 0);
    int wrapperA = 0;
    int wrapperB = 0;
    wrap(a, event, &wrapperA);
    const SOMHandle_s inB = wrap(b, event, &wrapperB);
    int classSeenInB = -1;
    a.onDelete = [&](void*) {
        classSeenInB = SOMGetHandleClass(b.record.id, inB);
        drop(b, inB);
    };

    delete event;
    EXPECT_EQ(0, classSeenInB);
    EXPECT_EQ(std::vector<void*>{&wrapperA}, a.deletedPeers);
    EXPECT_EQ(std::vector<void*>{&wrapperB}, b.deletedPeers);
}

// An element's attribute map dies inside the element's destructor; the
// map's delete procedure (A) lets go of the element's handle in B. The
// element's destruction started before: nothing deletes it a second time.
TEST_F(TwoFrameworks, MapDyingInsideItsElementCannotDeleteTheElementAgain)
{
    auto document = std::make_unique<domtest::TestDocument>();
    XPElement* root = document->createElement(XPString("root"));
    document->appendChild(root);
    root->setAttribute(XPString("id"), XPString("x"));
    int rootWrapper = 0;
    int mapWrapper = 0;
    const SOMHandle_s rootInB = wrap(b, root, &rootWrapper);
    wrap(a, root->getAttributes(), &mapWrapper);
    a.onDelete = [&](void*) { drop(b, rootInB); };

    document.reset();
    EXPECT_EQ(std::vector<void*>{&mapWrapper}, a.deletedPeers);
    EXPECT_EQ(std::vector<void*>{&rootWrapper}, b.deletedPeers);
}

// Delete procedures hear of a whole tree only once it is gone (every node
// has told the host context of its end), in the order its objects were
// invalidated, and each may call back into the package.
TEST_F(TwoFrameworks, DeleteProceduresRunOnceTheOutermostDestructionHasEnded)
{
    domtest::RecordingContext context;
    auto document = std::make_unique<domtest::TestDocument>(&context);
    XPElement* root = document->createElement(XPString("root"));
    document->appendChild(root);
    XPElement* child = document->createElement(XPString("child"));
    root->appendChild(child);
    int wrappers[3] = {};
    XPNode* const nodes[3] = {document.get(), root, child};
    SOMHandle_s handles[3] = {};
    for (int i = 0; i < 3; ++i) {
        handles[i] = wrap(a, nodes[i], &wrappers[i]);
        nodes[i]->setExternalContextData(&wrappers[i]);
    }
    a.onDelete = [&](void*) {
        EXPECT_EQ(3u, context.deletedNodes.size()) << "told while the tree was being destroyed";
        // Every handle of the tree is stale; a call on one is refused.
        for (SOMHandle_s handle : handles)
            EXPECT_EQ(0, SOMGetHandleClass(a.record.id, handle));
        SOMVariant_s deep{};
        deep.type = kSOMTypeBoolean;
        SOMVariant_s result{};
        SOMErrorInfo_s error{};
        EXPECT_FALSE(SOMInvoke(a.record.id, handles[2], kCloneNode, 1, &deep, &result, &error, nullptr));
        EXPECT_EQ(6u, error.code);
    };

    document.reset();
    // The document first, then its tree as it was taken down (children
    // before their parents).
    EXPECT_EQ((std::vector<void*>{&wrappers[0], &wrappers[2], &wrappers[1]}), a.deletedPeers);
}

// A copy that only a framework would own is destroyed when the framework
// cannot name it, whichever invoke form asked for it.
class CountedDocument : public XPDocument {
public:
    explicit CountedDocument(XPContext* context) : XPDocument(context) { ++s_alive; }
    CountedDocument(const CountedDocument& other) : XPDocument(other) { ++s_alive; }
    ~CountedDocument() override { --s_alive; }
    XPNode* cloneNodeShallow() const override { return new CountedDocument(*this); }
    static int s_alive;
};
int CountedDocument::s_alive = 0;

TEST(ObjectLifetime, ResultThatCannotBeHandedOutIsDestroyed)
{
    XPInstallDOMBindings();
    SOMPeerHolder::setPeerInvalidator(SOMInvalidatePeer, -1);
    SOMFramework_s oneHandle{};
    oneHandle.size = sizeof oneHandle;
    oneHandle.name = "one handle";
    oneHandle.stringEncoding = kSOMStringUTF8;
    oneHandle.handleBits = 1;
    const int id = SOMRegisterFramework(&oneHandle);
    ASSERT_NE(0, id);
    {
        CountedDocument document(nullptr);
        const SOMHandle_s handle = SOMGetObjectHandle(id, &document);
        ASSERT_NE(nullptr, handle);
        ASSERT_EQ(1, CountedDocument::s_alive);

        SOMVariant_s deep{};
        deep.type = kSOMTypeBoolean;
        SOMVariant_s result{};
        SOMErrorInfo_s error{};
        EXPECT_FALSE(SOMInvoke(id, handle, kCloneNode, 1, &deep, &result, &error, nullptr));
        EXPECT_EQ(1u, error.code);
        EXPECT_EQ(1, CountedDocument::s_alive);

        SOMHandle_s copy = nullptr;
        error = SOMErrorInfo_s{};
        EXPECT_FALSE(SOMInvokeV(id, handle, kCloneNode, 1, &copy, &error, nullptr, 1));
        EXPECT_EQ(1u, error.code);
        EXPECT_EQ(1, CountedDocument::s_alive);
        // The document asked stays its owner's.
        EXPECT_EQ(18, SOMGetHandleClass(id, handle));
    }
    EXPECT_EQ(0, CountedDocument::s_alive);
    SOMUnregisterFramework(id);
}

// A list owns the matchable listeners handed to it: one it refuses as equal
// to a listener it holds is disposed of, and the caller need not guess.
class Script : public MatchableEventListener {
public:
    Script(std::string text, int& alive) : m_text(std::move(text)), m_alive(alive) { ++m_alive; }
    ~Script() override { --m_alive; }
    void handleEvent(XPEvent*) override {}
    bool equals(XPEventListener* other) override
    {
        auto* script = dynamic_cast<Script*>(other);
        return script && script->m_text == m_text;
    }
    MatchableEventListener* cloneListener() override { return new Script(m_text, m_alive); }

private:
    std::string m_text;
    int& m_alive;
};

class DisposingContext : public domtest::RecordingContext {
public:
    void eventListenerRemoved(XPEventListener* listener) override
    {
        ++disposed;
        delete listener;
    }
    int disposed = 0;
};

TEST(ObjectLifetime, RefusedMatchableListenerIsDisposedOf)
{
    int alive = 0;
    DisposingContext context;
    {
        domtest::TestDocument document(&context);
        XPElement* element = document.createElement(XPString("e"));
        const XPString click("click");
        auto* first = new Script("go()", alive);
        element->addEventListener(click, first, false);
        element->addEventListener(click, new Script("go()", alive), false);
        EXPECT_EQ(1, alive);
        EXPECT_EQ(1, context.disposed);
        // The very listener the list holds is not disposed of again.
        element->addEventListener(click, first, false);
        EXPECT_EQ(1, alive);
        // Another phase is another registration.
        element->addEventListener(click, new Script("go()", alive), true);
        EXPECT_EQ(2, alive);

        // A document node has no context: its list deletes what it refuses
        // and what it lets go of.
        document.addEventListener(click, new Script("go()", alive), false);
        document.addEventListener(click, new Script("go()", alive), false);
        EXPECT_EQ(3, alive);
    }
    EXPECT_EQ(0, alive);
}

} // namespace
