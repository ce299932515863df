// Hostile scripts against invoke and the document model's bindings: a
// seeded random script, and the faults such scripts found, each as the
// smallest sequence of calls that showed it.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "XPAttr.h"
#include "XPDocumentType.h"
#include "XPEntity.h"
#include "XPNamedNodeMap.h"
#include "XPEntityReference.h"
#include "XPInvokeFuzzer.h"

namespace {

using invokefuzz::InvokeFuzzer;
using invokefuzz::Outcome;
using invokefuzz::SeededChoices;

TEST(InvokeFuzz, SeededScriptsLeaveNothingBehind)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SeededChoices choices(seed, 60000);
        InvokeFuzzer fuzzer(choices);
        fuzzer.run();
        // The script must get past the argument checks into the members,
        // listeners included, or it tests nothing.
        const Outcome& outcome = fuzzer.outcome();
        EXPECT_GT(outcome.succeeded, outcome.calls / 5) << "seed " << seed;
        EXPECT_GT(outcome.listenerCalls, 0u) << "seed " << seed;
        EXPECT_GT(outcome.domExceptions, 0u) << "seed " << seed;
        // DOM members fail only with DOM exceptions.
        EXPECT_EQ(0u, outcome.unexpected) << "seed " << seed;
    }
}

enum {
    kCloneNode = 21,
    kDocumentElement = 85,
    kTarget = 105,
    kCurrentNode = 106,
    kRelatedTarget = 123,
    kRelatedNode = 134
};

class HostileScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        XPInstallDOMBindings();
        SOMPeerHolder::setPeerInvalidator(SOMInvalidatePeer, -1);
        framework.size = sizeof framework;
        framework.name = "script";
        framework.stringEncoding = kSOMStringUTF8;
        id = SOMRegisterFramework(&framework);
        document.appendChild(document.createElement(XPString("root")));
    }
    void TearDown() override { SOMUnregisterAllFrameworks(); }

    // Calls a method without arguments and answers its object result.
    SOMHandle_s objectResult(SOMHandle_s target, int method)
    {
        SOMVariant_s result{};
        SOMErrorInfo_s error{};
        EXPECT_TRUE(SOMInvoke(id, target, method, 0, nullptr, &result, &error, nullptr))
            << "error " << error.code;
        EXPECT_GT(result.type, 0);
        return result.value.handle;
    }

    // A node in the tree that nobody else holds, taken out and collected.
    void collect(XPNode* node)
    {
        node->getParentNode()->removeChild(node);
        document.garbageCollect();
    }

    SOMFramework_s framework{};
    int id = 0;
    domtest::TestDocument document;
};

TEST_F(HostileScript, EventsForgetNodesThatDied)
{
    XPElement* root = document.getDocumentElement();
    auto* target = root->appendChild(document.createElement(XPString("target")));
    auto* related = static_cast<invokefuzz::TargetElement*>(root->appendChild(
        new invokefuzz::TargetElement(&document, XPString("g"), nullptr, XPString("g"),
                                      XPString(), nullptr)));
    std::unique_ptr<XPUIEvent> mouse(target->createUIEvent(XPString("click"), 1, 2, 3, 4, false,
                                                           false, false, 0, 0, 0, 0, true, true,
                                                           related, 0, 0));
    std::unique_ptr<XPMutationEvent> mutation(
        root->createMutationEvent(XPString("DOMNodeRemoved"), related));
    mouse->setCurrentNode(related);
    const SOMHandle_s mouseHandle = SOMGetObjectHandle(id, mouse.get());
    const SOMHandle_s mutationHandle = SOMGetObjectHandle(id, mutation.get());
    ASSERT_EQ(SOMGetObjectHandle(id, target), objectResult(mouseHandle, kTarget));
    SOMReleaseHandle(id, SOMGetObjectHandle(id, target));

    // The events outlive both nodes; a script still reading them gets null
    // objects, not the freed nodes.
    collect(target);
    collect(related);
    EXPECT_EQ(nullptr, objectResult(mouseHandle, kTarget));
    EXPECT_EQ(nullptr, objectResult(mouseHandle, kCurrentNode));
    EXPECT_EQ(nullptr, objectResult(mouseHandle, kRelatedTarget));
    EXPECT_EQ(nullptr, objectResult(mutationHandle, kRelatedNode));
    EXPECT_EQ(root, mutation->getTarget());
}

TEST_F(HostileScript, DocumentCopyGoesWithItsLastHandle)
{
    const SOMHandle_s original = SOMGetObjectHandle(id, &document);
    for (bool deep : {false, true}) {
        SOMVariant_s flag{};
        flag.type = kSOMTypeBoolean;
        flag.value.b = deep;
        SOMVariant_s result{};
        SOMErrorInfo_s error{};
        ASSERT_TRUE(SOMInvoke(id, original, kCloneNode, 1, &flag, &result, &error, nullptr));
        ASSERT_EQ(18, result.type);
        const SOMHandle_s copy = result.value.handle;
        ASSERT_NE(original, copy);
        const SOMHandle_s copiedRoot = deep ? objectResult(copy, kDocumentElement) : nullptr;

        // Nothing else owns the copy: letting go of it frees it and every
        // node in it (the sanitizer's leak check sees the rest).
        SOMReleaseHandle(id, copy);
        if (deep) {
            EXPECT_EQ(0, SOMGetHandleClass(id, copiedRoot));
        }
    }
    // The engine's own document stays its owner's.
    SOMReleaseHandle(id, original);
    EXPECT_EQ(18, SOMGetHandleClass(id, SOMGetObjectHandle(id, &document)));
}

// A capture listener of the target's parent that takes the target out and
// lets go of it, as a script whose collector runs meanwhile does.
class DropTarget : public XPEventListenerImpl {
public:
    DropTarget(int framework, XPDocument& document) : m_framework(framework), m_document(document) {}
    void handleEvent(XPEvent* event) override
    {
        XPNode* target = event->getTarget();
        target->getParentNode()->removeChild(target);
        SOMReleaseHandle(m_framework, SOMGetObjectHandle(m_framework, target));
        m_document.garbageCollect();
    }

private:
    int m_framework;
    XPDocument& m_document;
};

TEST_F(HostileScript, DispatchKeepsTargetThroughCapture)
{
    XPElement* root = document.getDocumentElement();
    auto* target = new invokefuzz::TargetElement(&document, XPString("g"), nullptr, XPString("g"),
                                                 XPString(), nullptr);
    root->appendChild(target);
    DropTarget listener(id, document);
    root->addEventListener(XPString("click"), &listener, true);
    std::unique_ptr<XPUIEvent> event(target->createUIEvent(XPString("click"), true, true, 0, 0));

    SOMVariant_s arg{};
    arg.type = event->getClass();
    arg.value.handle = SOMGetObjectHandle(id, event.get());
    const SOMHandle_s targetHandle = SOMGetObjectHandle(id, target);
    SOMVariant_s result{};
    SOMErrorInfo_s error{};
    ASSERT_TRUE(SOMInvoke(id, targetHandle, 102, 1, &arg, &result, &error, nullptr));
    EXPECT_EQ(1, result.value.b);
    // Nothing held the target once the dispatch let go of it.
    EXPECT_EQ(0, SOMGetHandleClass(id, targetHandle));
    EXPECT_EQ(nullptr, event->getTarget());
    EXPECT_EQ(nullptr, root->getFirstChild());
    root->removeEventListener(XPString("click"), &listener, true, false);
}

// Lets go of a framework's handle while the event is at the node.
class ReleaseHandle : public XPEventListenerImpl {
public:
    ReleaseHandle(int framework, SOMHandle_s handle) : m_framework(framework), m_handle(handle) {}
    void handleEvent(XPEvent*) override { SOMReleaseHandle(m_framework, m_handle); }

private:
    int m_framework;
    SOMHandle_s m_handle;
};

TEST_F(HostileScript, DocumentCopyDroppedWhileEventBubblesThroughIt)
{
    SOMVariant_s deep{};
    deep.type = kSOMTypeBoolean;
    deep.value.b = 1;
    SOMVariant_s result{};
    SOMErrorInfo_s error{};
    ASSERT_TRUE(SOMInvoke(id, SOMGetObjectHandle(id, &document), kCloneNode, 1, &deep, &result,
                          &error, nullptr));
    auto* copy = static_cast<XPDocument*>(
        reinterpret_cast<SOMObject*>(SOMConvertHandle(id, result.value.handle, 0)));
    ReleaseHandle listener(id, result.value.handle);
    copy->addEventListener(XPString("click"), &listener, false);
    XPElement* copiedRoot = copy->getDocumentElement();
    std::unique_ptr<XPUIEvent> event(copiedRoot->createUIEvent(XPString("click"), true, true, 0, 0));

    // The copy goes as the event leaves it, and its root with it: the
    // dispatch must not touch either again.
    EXPECT_FALSE(copiedRoot->dispatchEvent(event.get()));
    EXPECT_EQ(nullptr, event->getTarget());
}

TEST_F(HostileScript, DocumentTypeMapsAreReadOnlyToScripts)
{
    auto* doctype = new XPDocumentType(&document, XPString("svg"), XPString(), XPString(),
                                       XPString());
    document.setDoctype(doctype);
    auto* entity = new XPEntity(&document, XPString("e"), nullptr, nullptr, nullptr);
    doctype->addEntity(entity);
    XPAttr* attribute = document.createAttribute(XPString("a"));
    XPNamedNodeMap* entities = doctype->getEntities();
    XPNamedNodeMap* notations = doctype->getNotations();

    // An attribute parked in the map would be freed when the script let go
    // of it; an entity moved to the other map would sit in both lists.
    const std::function<void()> changes[] = {
        [&] { entities->setNamedItem(attribute); },
        [&] { entities->setNamedItemNS(attribute); },
        [&] { notations->setNamedItem(entity); },
        [&] { entities->removeNamedItem(XPString("e")); },
        [&] { entities->removeNamedItemNS(XPString(), XPString("e")); },
    };
    for (const auto& change : changes)
        EXPECT_EQ(NO_MODIFICATION_ALLOWED_ERR, domtest::domCode(change));
    EXPECT_EQ(entity, entities->item(0));
    EXPECT_EQ(1u, entities->getLength());
    EXPECT_EQ(0u, notations->getLength());
    SOMReleaseHandle(id, SOMGetObjectHandle(id, attribute));
}

TEST_F(HostileScript, ElementNeverHangsInItsOwnAttributes)
{
    XPElement* root = document.getDocumentElement();
    auto* child = static_cast<XPElement*>(root->appendChild(document.createElement(XPString("c"))));
    XPAttr* owned = document.createAttribute(XPString("owned"));
    child->setAttributeNode(owned);
    XPEntityReference* reference = document.createEntityReference(XPString("r"));
    owned->appendChild(reference);

    // Into the value of an attribute of itself or of a descendant.
    EXPECT_EQ(HIERARCHY_REQUEST_ERR, domtest::domCode([&] { owned->appendChild(root); }));
    EXPECT_EQ(HIERARCHY_REQUEST_ERR, domtest::domCode([&] { owned->appendChild(child); }));
    EXPECT_EQ(HIERARCHY_REQUEST_ERR, domtest::domCode([&] { reference->appendChild(root); }));
    EXPECT_EQ(root, child->getParentNode());
    EXPECT_EQ(&document, root->getParentNode());

    // An attribute whose value holds the element, set on that element.
    XPAttr* loose = document.createAttribute(XPString("loose"));
    XPElement* holder = document.createElement(XPString("h"));
    loose->appendChild(holder);
    EXPECT_EQ(HIERARCHY_REQUEST_ERR, domtest::domCode([&] { holder->setAttributeNode(loose); }));
    EXPECT_EQ(nullptr, loose->getXPOwnerElement());
    // Anywhere else it goes.
    EXPECT_EQ(-1, domtest::domCode([&] { root->setAttributeNode(loose); }));
    EXPECT_EQ(root, loose->getXPOwnerElement());
}

} // namespace
