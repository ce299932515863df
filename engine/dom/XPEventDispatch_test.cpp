// Events, listener lists and dispatch over a small tree:
//   document > root > parent > target (+ a text node under parent).
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "SOMFrameworks.h"
#include "XPEvent.h"
#include "XPEventListener.h"
#include "XPListenerItem.h"
#include "XPMutationEvent.h"
#include "XPText.h"
#include "XPUIEvent.h"

namespace {

using domtest::str;

std::string phaseName(int phase)
{
    return phase == CAPTURING_PHASE ? "capture" : phase == AT_TARGET ? "target" : "bubble";
}

// A native listener that records every call in a shared log and then runs
// an optional action.
class Listener : public XPEventListenerImpl {
public:
    Listener(std::vector<std::string>& log, std::string name,
             std::function<void(XPEvent*)> action = nullptr)
        : m_log(log)
        , m_name(std::move(name))
        , m_action(std::move(action))
    {
    }
    void handleEvent(XPEvent* event) override
    {
        XPNode* current = event->getCurrentNode();
        m_log.push_back(m_name + "@" + (current ? str(current->getNodeName()) : "?") + ":"
                        + phaseName(event->getEventPhase()));
        if (m_action)
            m_action(event);
    }
    int references() const
    {
        const int32_t* count = static_cast<const int32_t*>(getPeer(kSOMPeerKeyRefCount));
        return count ? *count : 0;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    std::function<void(XPEvent*)> m_action;
};

// A listener an event attribute would install: owned by its list, copied
// with its element.
class AttributeListener : public MatchableEventListener {
public:
    explicit AttributeListener(std::string script)
        : script(std::move(script))
    {
        ++s_alive;
    }
    ~AttributeListener() override { --s_alive; }
    void handleEvent(XPEvent*) override {}
    bool equals(XPEventListener* other) override
    {
        auto* same = dynamic_cast<AttributeListener*>(other);
        return same && same->script == script;
    }
    MatchableEventListener* cloneListener() override { return new AttributeListener(script); }

    std::string script;
    static int s_alive;
};
int AttributeListener::s_alive = 0;

// The host context disposes of matchable listeners that lists give up.
class DisposingContext : public domtest::RecordingContext {
public:
    void eventListenerRemoved(XPEventListener* listener) override { delete listener; }
};

class EventDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = std::make_unique<domtest::TestDocument>(&context);
        root = document->createElement(XPString("root"));
        parent = document->createElement(XPString("parent"));
        target = document->createElement(XPString("target"));
        text = document->createTextNode(XPString("t"));
        document->appendChild(root);
        root->appendChild(parent);
        parent->appendChild(target);
        parent->appendChild(text);
    }

    Listener* listener(const std::string& name, std::function<void(XPEvent*)> action = nullptr)
    {
        listeners.push_back(std::make_unique<Listener>(log, name, std::move(action)));
        return listeners.back().get();
    }

    bool dispatch(XPNode* node, const char* type, bool bubbles = true, bool cancelable = true)
    {
        std::unique_ptr<XPUIEvent> event(node->createUIEvent(XPString(type), bubbles, cancelable, 0, 0));
        return node->dispatchEvent(event.get());
    }

    const XPString click{"click"};
    std::vector<std::string> log;
    DisposingContext context;
    std::unique_ptr<domtest::TestDocument> document;
    XPElement* root = nullptr;
    XPElement* parent = nullptr;
    XPElement* target = nullptr;
    XPText* text = nullptr;
    // Declared last: destroyed first would leave lists pointing at them.
    std::vector<std::unique_ptr<Listener>> listeners;

    void TearDown() override
    {
        document.reset();
        listeners.clear();
    }
};

TEST(Events, FactoriesFixClassAndFlagsAtConstruction)
{
    domtest::TestDocument document;
    XPElement* node = document.createElement(XPString("n"));

    std::unique_ptr<XPUIEvent> error(node->createErrorEvent());
    EXPECT_EQ("error", str(error->getType()));
    EXPECT_EQ(22, error->getClass());
    EXPECT_TRUE(error->getBubbles());
    EXPECT_FALSE(error->getCancelable());
    EXPECT_EQ(node, error->getTarget());
    EXPECT_EQ(nullptr, error->getCurrentNode());
    EXPECT_EQ(CAPTURING_PHASE, error->getEventPhase());
    error->preventDefault();
    EXPECT_FALSE(error->isDefaultPrevented());
    unsigned int second = 7;
    EXPECT_EQ(-1, error->getEventTime(second));
    EXPECT_EQ(0u, second);
    error->initEvent(XPString("other"), false, true);
    EXPECT_EQ("error", str(error->getType()));
    EXPECT_TRUE(error->getBubbles());
    EXPECT_FALSE(error->getCancelable());

    struct {
        const char* type;
        int classId;
    } const kinds[] = {{"keyup", 24}, {"keypress", 24}, {"Keydown", 23}, {"click", 23}, {"ke", 23}};
    for (const auto& kind : kinds) {
        // The flags come as alt, ctrl, shift: each must land in its own field.
        std::unique_ptr<XPUIEvent> event(node->createUIEvent(
            XPString(kind.type), 1, 2, 3, 4, true, false, true, 65, 97, 2, -3, true, true,
            nullptr, 1234, 5));
        EXPECT_EQ(kind.classId, event->getClass()) << kind.type;
        EXPECT_TRUE(event->getAltKey());
        EXPECT_FALSE(event->getCtrlKey());
        EXPECT_TRUE(event->getShiftKey());
        EXPECT_FALSE(event->getMetaKey());
        EXPECT_EQ(-3, event->getDetail());
        EXPECT_EQ(65u, event->getKeyCode());
        EXPECT_EQ(97u, event->getCharCode());
        EXPECT_EQ(2, event->getButton());
        EXPECT_EQ(4, event->getClientY());
        EXPECT_EQ(1234, event->getEventTime(second));
        EXPECT_EQ(5u, second);
    }

    std::unique_ptr<XPMutationEvent> mutation(node->createMutationEvent(
        XPString("DOMAttrModified"), XPString("a"), XPString("b"), XPString("c")));
    EXPECT_EQ(25, mutation->getClass());
    EXPECT_TRUE(mutation->getCancelable());
    EXPECT_TRUE(mutation->getAttrName().isNull());
    std::unique_ptr<XPMutationEvent> quiet(node->createMutationEvent(XPString("m"), false));
    EXPECT_FALSE(quiet->getBubbles());
    EXPECT_TRUE(quiet->getCancelable());
}

TEST_F(EventDispatch, CaptureRunsTopDownThenTargetThenBubblesNewestFirst)
{
    document->addEventListener(click, listener("doc"), true);
    parent->addEventListener(click, listener("parentCapture"), true);
    target->addEventListener(click, listener("A"), false);
    target->addEventListener(click, listener("B"), false);
    // A capture listener of the target itself only captures for descendants.
    target->addEventListener(click, listener("targetCapture"), true);
    parent->addEventListener(click, listener("parentBubble"), false);
    document->addEventListener(click, listener("docBubble"), false);

    EXPECT_TRUE(dispatch(target, "click"));
    EXPECT_EQ((std::vector<std::string>{"doc@#document:capture", "parentCapture@parent:capture",
                                        "B@target:target", "A@target:target",
                                        "parentBubble@parent:bubble",
                                        "docBubble@#document:bubble"}),
              log);
}

TEST_F(EventDispatch, CaptureListenersAreHeardHoweverTheyJoinedTheDocument)
{
    // A document none of whose nodes ever had a capture listener skips the
    // walk over the target's ancestors.
    EXPECT_FALSE(document->mayHaveCaptureListeners());
    parent->addEventListener(click, listener("bubble"), false);
    EXPECT_TRUE(dispatch(target, "click"));
    EXPECT_FALSE(document->mayHaveCaptureListeners());

    // Added later, and removed again: heard, then the walk stays on.
    Listener* added = listener("added");
    root->addEventListener(click, added, true);
    EXPECT_TRUE(dispatch(target, "click"));
    root->removeEventListener(click, added, true, false);
    EXPECT_TRUE(document->mayHaveCaptureListeners());

    // A node that brings one from another document.
    domtest::TestDocument other;
    XPElement* stranger = other.createElement(XPString("stranger"));
    stranger->addEventListener(click, listener("stranger"), true);
    EXPECT_TRUE(other.mayHaveCaptureListeners());
    domtest::TestDocument fresh;
    stranger->setXPOwnerDocument(&fresh);
    EXPECT_TRUE(fresh.mayHaveCaptureListeners());
    stranger->removeEventListener(click, listeners.back().get(), true, false);
    stranger->setXPOwnerDocument(&other);

    EXPECT_EQ((std::vector<std::string>{"bubble@parent:bubble", "added@root:capture",
                                        "bubble@parent:bubble"}),
              log);
}

TEST_F(EventDispatch, SameListenerTwiceForOnePhaseIsOneItem)
{
    Listener* a = listener("A");
    target->addEventListener(click, a, false);
    target->addEventListener(click, a, false);
    target->addEventListener(click, a, true);
    EXPECT_EQ(2, a->references());
    dispatch(target, "click");
    EXPECT_EQ(std::vector<std::string>{"A@target:target"}, log);

    // Removing what is not there changes nothing; release false leaves the
    // listener its caller's reference.
    target->removeEventListener(XPString("other"), a, false, true);
    target->removeEventListener(click, a, false, false);
    EXPECT_EQ(2, a->references());
    target->removeEventListener(click, a, true, true);
    EXPECT_EQ(1, a->references());
    EXPECT_EQ(nullptr, target->getListeners());
}

TEST_F(EventDispatch, StoppingAndPreventing)
{
    parent->addEventListener(click, listener("stopper", [](XPEvent* e) { e->stopPropagation(); }), true);
    target->addEventListener(click, listener("never"), false);
    EXPECT_TRUE(dispatch(target, "click"));
    EXPECT_EQ(std::vector<std::string>{"stopper@parent:capture"}, log);

    log.clear();
    parent->removeEventListener(click, listeners[0].get(), true, true);
    target->addEventListener(click, listener("stopAtTarget", [](XPEvent* e) {
        e->stopPropagation();
        e->preventDefault();
    }), false);
    parent->addEventListener(click, listener("ancestor"), false);
    // The target's other listeners in the snapshot still run; no ancestor's.
    EXPECT_FALSE(dispatch(target, "click"));
    EXPECT_EQ((std::vector<std::string>{"stopAtTarget@target:target", "never@target:target"}), log);

    log.clear();
    EXPECT_TRUE(dispatch(target, "click", true, false)) << "not cancelable: nothing to prevent";

    // A stopped event that is re-targeted stays stopped.
    std::unique_ptr<XPEvent> event(target->createUIEvent(click, true, true, 0, 0));
    event->stopPropagation();
    XPEvent* again = parent->createUIEvent(event.get(), XPString("ignored"), false, false, 9, 9);
    EXPECT_EQ(event.get(), again);
    EXPECT_EQ(parent, again->getTarget());
    EXPECT_EQ("click", str(again->getType()));
    log.clear();
    parent->dispatchEvent(again);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatch, AThrowingListenerDoesNotStopTheNext)
{
    target->addEventListener(click, listener("after"), false);
    target->addEventListener(click, listener("thrower", [](XPEvent*) { throw std::runtime_error("x"); }), false);
    target->addEventListener(click, listener("domThrower", [](XPEvent*) { XPCheckErr::ThrowDOMException(8); }), false);
    EXPECT_TRUE(dispatch(target, "click"));
    EXPECT_EQ((std::vector<std::string>{"domThrower@target:target", "thrower@target:target",
                                        "after@target:target", }),
              log);
}

TEST_F(EventDispatch, NoListenersStillWalksThePhasesAndBadTargetsFail)
{
    std::unique_ptr<XPUIEvent> event(target->createUIEvent(click, true, true, 0, 0));
    EXPECT_TRUE(target->dispatchEvent(event.get()));
    EXPECT_EQ(BUBBLING_PHASE, event->getEventPhase());
    EXPECT_EQ(0, *document->getEventDispatchLevelCounter());

    EXPECT_FALSE(text->dispatchEvent(event.get()));
    EXPECT_EQ(INVALID_ACCESS_ERR, domtest::domCode([&] { document->dispatchEvent(event.get()); }));
    target->addEventListener(click, listener("A"), false);
    EXPECT_EQ(INVALID_ACCESS_ERR,
              domtest::domCode([&] { target->getListeners()->fire(nullptr, event.get()); }));
    EXPECT_EQ(INVALID_ACCESS_ERR, domtest::domCode([&] { target->getListeners()->fire(target, nullptr); }));
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatch, ListenersChangingListsDuringAFire)
{
    Listener* late = listener("late");
    Listener* added = listener("added");
    target->addEventListener(click, late, false);
    target->addEventListener(click, listener("remover", [&](XPEvent*) {
        target->removeEventListener(click, late, false, true);
        target->addEventListener(click, added, false);
    }), false);
    Listener* self = nullptr;
    self = listener("selfRemover", [&](XPEvent*) { target->removeEventListener(click, self, false, true); });
    target->addEventListener(click, self, false);

    dispatch(target, "click");
    EXPECT_EQ((std::vector<std::string>{"selfRemover@target:target", "remover@target:target"}), log);
    // The removed items went when the fire ended.
    EXPECT_EQ(0, late->references());
    EXPECT_EQ(0, self->references());

    log.clear();
    dispatch(target, "click");
    EXPECT_EQ((std::vector<std::string>{"added@target:target", "remover@target:target"}), log);
}

TEST_F(EventDispatch, NestedDispatchOnTheSameNodeKeepsSharedItemsAlive)
{
    int depth = 0;
    Listener* victim = listener("victim");
    // The outer fire and the nested one both queue `victim`; the nested
    // one removes it and ends first. The outer queue must still hold a
    // live item, skip it, and free it last.
    target->addEventListener(click, victim, false);
    target->addEventListener(click, listener("nester", [&](XPEvent*) {
        if (depth++ > 0)
            return;
        dispatch(target, "click");
        target->removeEventListener(click, victim, false, true);
        // Dropping every list of the branch while fires still hold items.
        target->changeContext(nullptr);
        parent->changeContext(nullptr);
    }), false);
    parent->addEventListener(click, listener("parentListener"), false);

    dispatch(target, "click");
    EXPECT_EQ((std::vector<std::string>{"nester@target:target", "nester@target:target",
                                        "victim@target:target", "parentListener@parent:bubble"}),
              log);
    EXPECT_EQ(nullptr, target->getListeners());
    EXPECT_EQ(0, victim->references());
    EXPECT_EQ(0, *document->getEventDispatchLevelCounter());
}

TEST_F(EventDispatch, AListenerRemovingItsNodeChangesTheRestOfThePath)
{
    target->addEventListener(click, listener("detacher", [&](XPEvent*) { parent->removeChild(target); }), false);
    parent->addEventListener(click, listener("oldParent"), false);
    // Dispatch keeps the node alive through its listeners; whoever else
    // wants it afterwards holds a reference of its own.
    SOMAddRef(target);
    dispatch(target, "click");
    EXPECT_EQ(std::vector<std::string>{"detacher@target:target"}, log);
    EXPECT_EQ(nullptr, target->getParentNode());
    SOMRelease(target);
}

// Dispatch only holds the nodes it walks: letting go never deletes one
// that the tree or its document still keeps.
TEST_F(EventDispatch, LettingGoOfADispatchHoldDeletesNothing)
{
    // A new element, detached and kept by its document.
    XPElement* loose = document->createElement(XPString("loose"));
    loose->addEventListener(click, listener("loose"), false);
    EXPECT_TRUE(dispatch(loose, "click"));
    EXPECT_NE(nullptr, loose->getRemovedNodeContainer());
    EXPECT_TRUE(dispatch(loose, "click"));

    // An element under a detached parent.
    XPElement* detached = document->createElement(XPString("detached"));
    XPElement* child = document->createElement(XPString("child"));
    detached->appendChild(child);
    detached->addEventListener(click, listener("detachedCapture"), true);
    EXPECT_TRUE(dispatch(child, "click"));
    EXPECT_EQ(detached, child->getParentNode());
    EXPECT_TRUE(dispatch(child, "click"));

    // The parent's capture listener takes the target out of the tree; the
    // engine code that made the event still deletes it through the target.
    parent->addEventListener(click, listener("remover", [&](XPEvent*) {
        if (target->getParentNode())
            parent->removeChild(target);
    }), true);
    XPUIEvent* event = target->createUIEvent(click, true, true, 0, 0);
    EXPECT_TRUE(target->dispatchEvent(event));
    EXPECT_EQ(nullptr, target->getParentNode());
    EXPECT_NE(nullptr, target->getRemovedNodeContainer());
    target->deleteEvent(event);

    EXPECT_EQ((std::vector<std::string>{"loose@loose:target", "loose@loose:target",
                                        "detachedCapture@detached:capture",
                                        "detachedCapture@detached:capture",
                                        "remover@parent:capture"}),
              log);
    EXPECT_TRUE(context.deletedNodes.empty());
    for (XPNode* node : {static_cast<XPNode*>(loose), static_cast<XPNode*>(detached),
                         static_cast<XPNode*>(child), static_cast<XPNode*>(target)})
        EXPECT_EQ(nullptr, node->getPeer(kSOMPeerKeyRefCount));
}

// A node whose owners let go of it while an event passes through it could
// not be cleaned up then; it is as soon as dispatch lets go of it.
TEST_F(EventDispatch, ANodeItsOwnersDropDuringDispatchIsCleanedUpAfterwards)
{
    // Framework 2 names objects without keeping them alive: its delete
    // procedure tells when the node goes.
    static int s_deleted;
    s_deleted = 0;
    SOMPeerHolder::setPeerInvalidator(SOMInvalidatePeer, -1);
    SOMFramework_s watcher{};
    watcher.size = sizeof watcher;
    watcher.name = "watcher";
    watcher.id = 2;
    watcher.deleteProc = [](const SOMFramework_s*, void*, void*) { ++s_deleted; };
    ASSERT_EQ(2, SOMRegisterFramework(&watcher));

    XPElement* loose = document->createElement(XPString("loose"));
    ASSERT_NE(nullptr, SOMGetObjectHandle(2, loose));
    SOMAddRef(loose);
    loose->addEventListener(click, listener("dropper", [&](XPEvent*) { SOMRelease(loose); }), false);
    EXPECT_TRUE(dispatch(loose, "click"));
    EXPECT_EQ(1, s_deleted);

    // Nobody owned this one when the event came: it stays with its document.
    XPElement* kept = document->createElement(XPString("kept"));
    ASSERT_NE(nullptr, SOMGetObjectHandle(2, kept));
    EXPECT_TRUE(dispatch(kept, "click"));
    EXPECT_EQ(1, s_deleted);
    SOMUnregisterFramework(2);
}

TEST_F(EventDispatch, ADocumentDestroyedByAListenerEndsEveryDispatch)
{
    bool nested = false;
    target->addEventListener(click, listener("outer", [&](XPEvent*) {
        if (nested)
            return;
        nested = true;
        dispatch(target, "click");
    }), false);
    // Runs first in each fire; in the nested one it destroys the document.
    target->addEventListener(click, listener("destroyer", [&](XPEvent*) {
        if (nested)
            document.reset();
    }), false);
    root->addEventListener(click, listener("afterwards"), false);

    std::unique_ptr<XPUIEvent> event(target->createUIEvent(click, true, true, 0, 0));
    EXPECT_FALSE(target->dispatchEvent(event.get()));
    EXPECT_EQ(nullptr, document);
    for (const std::string& entry : log)
        EXPECT_EQ(std::string::npos, entry.find("afterwards"));
}

TEST_F(EventDispatch, CopiesKeepOnlyCopiableAttributeListeners)
{
    target->setDefaultEventListener(click, new AttributeListener("alert(1)"));
    target->addEventListener(click, listener("plain"), false);
    EXPECT_EQ(1, AttributeListener::s_alive);

    XPNode* copy = target->cloneNode(true);
    auto* copied = static_cast<XPContainerNode*>(copy);
    ASSERT_NE(nullptr, copied->getListeners());
    EXPECT_EQ(nullptr, copied->getListeners()->getNext());
    EXPECT_TRUE(copied->getListeners()->isDefault());
    EXPECT_EQ(2, AttributeListener::s_alive);

    // Replacing the default listener hands the old one to the context.
    target->setDefaultEventListener(click, new AttributeListener("alert(2)"));
    EXPECT_EQ(2, AttributeListener::s_alive);
    auto* current = dynamic_cast<AttributeListener*>(target->getDefaultEventListener(click));
    ASSERT_NE(nullptr, current);
    EXPECT_EQ("alert(2)", current->script);
    document.reset();
    EXPECT_EQ(0, AttributeListener::s_alive);
}

} // namespace
