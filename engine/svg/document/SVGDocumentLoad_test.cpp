// Load completion: scripts in document order, then "SVGLoad" to every
// element after its descendants and the root last; what holds the load
// back (counted resources, waiting elements under externalResourcesRequired)
// and what ends the wait (arrival or failure); scripts and listeners that
// change the tree; very deep trees; the document-level events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LoadedDocumentTestSupport.h"
#include "SVGScriptElementImpl.h"
#include "Subject.h"
#include "XPBranchWalk.h"
#include "XPEventListener.h"
#include "XPText.h"
#include "XPUIEvent.h"

using svgtest::LoadedDocumentTest;
using svgtest::RecordingSVGContext;
using svgtest::runOnStackOf;
using svgtest::utf8;

namespace {

// Records every event it hears as "type@id" (the node name for an element
// without id), then runs an optional action.
class EventLog : public XPEventListenerImpl {
public:
    void handleEvent(XPEvent* event) override
    {
        auto* element = static_cast<XPElement*>(event->getTarget());
        std::string name = utf8(element->getAttribute(XPString("id")));
        if (name.empty())
            name = utf8(element->getNodeName());
        entries.push_back(utf8(event->getType()) + "@" + name);
        events.push_back({utf8(event->getType()), event->getBubbles(), event->getCancelable(),
                          static_cast<XPUIEvent*>(event)->getDetail()});
        scriptsBefore.push_back(scriptCount ? scriptCount() : 0);
        if (action)
            action(event);
    }

    struct Heard {
        std::string type;
        bool bubbles;
        bool cancelable;
        int32_t detail;
    };
    std::vector<std::string> entries;
    std::vector<Heard> events;
    std::vector<size_t> scriptsBefore;
    std::function<size_t()> scriptCount;
    std::function<void(XPEvent*)> action;
};

// A host context that runs an action for each script it evaluates.
class ActingContext : public RecordingSVGContext {
public:
    bool evaluateScript(const XPString& script) override
    {
        const bool result = RecordingSVGContext::evaluateScript(script);
        if (onScript)
            onScript(scripts.back());
        return result;
    }
    std::function<void(const std::string&)> onScript;
};

class DocumentLoad : public LoadedDocumentTest {
protected:
    ~DocumentLoad() override
    {
        // The listeners are the test's: the document goes first.
        document.reset();
    }

    // The log hears "SVGLoad" on the root and on every element with an id.
    void listenEverywhere()
    {
        log.scriptCount = [this] { return context.scripts.size(); };
        XPElement* root = document->getXPDocumentElement();
        root->addEventListener(XPString("SVGLoad"), &log, false);
        for (XPNode* node = root->getXPFirstChild(); node;
             node = XPNextInBranch(node, root, true)) {
            auto* element = SVGElementImpl::toSVGElementImpl(node);
            if (element && !element->getId().empty())
                element->addEventListener(XPString("SVGLoad"), &log, false);
        }
    }
    bool loadFired() const
    {
        return document->hasLoadEventFired() && document->isDocumentLoaded();
    }

    EventLog log;
};

TEST_F(DocumentLoad, ScriptsRunInOrderThenChildrenHearTheLoadBeforeParentsAndTheRootLast)
{
    load("<script id='s1'>one()</script>"
         "<g id='g'><circle id='c'/><rect id='r'/></g>"
         "<script id='s2'>t<![CDATA[w<o>]]><!--()--></script>");
    listenEverywhere();
    document->onAfterParse(true);

    // A comment is no part of a script.
    EXPECT_EQ((std::vector<std::string>{"one()", "tw<o>"}), context.scripts);
    EXPECT_EQ((std::vector<std::string>{"SVGLoad@s1", "SVGLoad@c", "SVGLoad@r", "SVGLoad@g",
                                        "SVGLoad@s2", "SVGLoad@svg"}),
              log.entries);
    for (size_t scripts : log.scriptsBefore)
        EXPECT_EQ(2u, scripts);
    for (const EventLog::Heard& heard : log.events) {
        EXPECT_FALSE(heard.bubbles);
        EXPECT_FALSE(heard.cancelable);
        EXPECT_EQ(-1, heard.detail);
    }
    EXPECT_TRUE(loadFired());

    // Loaded once: a later after-parse call runs nothing again.
    document->onAfterParse(true);
    EXPECT_EQ(2u, context.scripts.size());
    EXPECT_EQ(6u, log.entries.size());
}

TEST_F(DocumentLoad, WithoutScriptsTheDocumentIsLoadedButHearsNothing)
{
    load("<script>one()</script><circle id='c'/>");
    listenEverywhere();
    document->onAfterParse(false);
    EXPECT_TRUE(document->isDocumentLoaded());
    EXPECT_FALSE(document->hasLoadEventFired());
    EXPECT_TRUE(context.scripts.empty());
    EXPECT_TRUE(log.entries.empty());
    // Document events wait for the load event.
    document->fireDocumentEvent(XPString("SVGScroll"));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(DocumentLoad, ACountedResourceHoldsTheLoadUntilItArrivesOrFails)
{
    load("<circle id='c'/>");
    listenEverywhere();
    context.afterParseRequests = 0;
    ASSERT_TRUE(document->resourcePending());
    ASSERT_TRUE(document->resourcePending());
    document->onAfterParse(true);
    EXPECT_TRUE(log.entries.empty());

    // One arrives, the other fails: its fetcher reports the end alike.
    EXPECT_TRUE(document->resourceArrived());
    EXPECT_EQ(0, context.afterParseRequests);
    EXPECT_TRUE(document->resourceArrived());
    EXPECT_EQ(1, context.afterParseRequests);
    document->onAfterParse(true);
    EXPECT_EQ((std::vector<std::string>{"SVGLoad@c", "SVGLoad@svg"}), log.entries);

    // After the load event nothing is counted any more.
    EXPECT_FALSE(document->resourcePending());
    EXPECT_FALSE(document->resourceArrived());
}

TEST_F(DocumentLoad, AWaitingElementHoldsTheLoadOnlyUnderExternalResourcesRequiredTrue)
{
    struct Case {
        const char* value;
        bool holds;
    } cases[] = {{"true", true}, {"TRUE", false}, {"false", false}};
    for (const Case& c : cases) {
        load(std::string("<g id='g' externalResourcesRequired='") + c.value
             + "'><image id='i'/></g><rect id='after'/>");
        listenEverywhere();
        Subject loader;
        SVGElementImpl* image = byId("i");
        loader.Attach(image);
        image->IncrementAncestors();
        document->onAfterParse(true);
        EXPECT_EQ(!c.holds, loadFired()) << c.value;

        // The load fails: the wait ends as after an arrival.
        context.afterParseRequests = 0;
        loader.Notify(false);
        EXPECT_EQ(c.holds ? 1 : 0, context.afterParseRequests) << c.value;
        document->onAfterParse(true);
        EXPECT_TRUE(loadFired()) << c.value;
        EXPECT_EQ("SVGLoad@svg", log.entries.back()) << c.value;
        document.reset();
        log.entries.clear();
    }
}

TEST_F(DocumentLoad, ALoadListenerThatRemovesItsParentLeavesTheWalkOnLiveNodes)
{
    load("<g id='g'><circle id='c'/><rect id='r'/></g><rect id='after'/>");
    listenEverywhere();
    XPElement* root = document->getXPDocumentElement();
    log.action = [&](XPEvent* event) {
        if (event->getTarget() != byId("c"))
            return;
        // The group leaves the tree, and what is not held is freed.
        root->removeChild(byId("g"));
        document->garbageCollect();
    };
    document->onAfterParse(true);
    // Gone by their turn: the rect and the group hear nothing.
    EXPECT_EQ((std::vector<std::string>{"SVGLoad@c", "SVGLoad@after", "SVGLoad@svg"}),
              log.entries);
    EXPECT_TRUE(loadFired());
    document->garbageCollect();
}

TEST_F(DocumentLoad, ScriptsThatRemoveOrInsertScriptsLeaveTheWalkOnLiveNodes)
{
    load("<script id='s1'>first</script><g id='g'><script id='s2'>second</script></g>"
         "<script id='s3'>third</script>");
    ActingContext acting;
    acting.document = document.get();
    document->setSVGContext(&acting, true);
    XPElement* root = document->getXPDocumentElement();
    acting.onScript = [&](const std::string& script) {
        if (script != "first")
            return;
        root->removeChild(byId("g"));
        document->garbageCollect();
        // A script inserted on the way is not run.
        XPElement* added = create("script");
        added->appendChild(document->createTextNode(XPString("added")));
        root->appendChild(added);
    };
    document->onAfterParse(true);
    EXPECT_EQ((std::vector<std::string>{"first", "third"}), acting.scripts);
    EXPECT_TRUE(loadFired());
    document->setSVGContext(&context, true);
}

TEST_F(DocumentLoad, AHundredThousandLevelsLoadWithinAFixedStack)
{
    load("<g id='top'/>");
    XPNode* parent = byId("top");
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
        parent = parent->appendChild(create("g"));
    parent->appendChild(create("script"))->appendChild(document->createTextNode(XPString("deep")));
    auto* bottom = static_cast<XPElement*>(parent);
    bottom->setAttribute(XPString("id"), XPString("bottom"));
    listenEverywhere();

    ASSERT_TRUE(runOnStackOf(256 * 1024, [&] { document->onAfterParse(true); }));
    EXPECT_EQ((std::vector<std::string>{"deep"}), context.scripts);
    EXPECT_EQ((std::vector<std::string>{"SVGLoad@bottom", "SVGLoad@top", "SVGLoad@svg"}),
              log.entries);
}

TEST_F(DocumentLoad, DocumentEventsReachTheRootOnlyOnceTheLoadEventFired)
{
    load("<rect id='r'/>");
    XPElement* root = document->getXPDocumentElement();
    root->addEventListener(XPString("SVGScroll"), &log, false);
    document->fireDocumentEvent(XPString("SVGScroll"));
    EXPECT_TRUE(log.entries.empty());

    document->onAfterParse(true);
    document->fireDocumentEvent(XPString("SVGScroll"));
    ASSERT_EQ((std::vector<std::string>{"SVGScroll@svg"}), log.entries);
    EXPECT_TRUE(log.events[0].bubbles);
    EXPECT_TRUE(log.events[0].cancelable);
    EXPECT_EQ(-1, log.events[0].detail);
}

TEST_F(DocumentLoad, AScriptHandsItsCodeAndTypeToTheHost)
{
    const std::string extension = "xmlns:k='http://www.kelvo.com/svg10-extensions'";
    struct Case {
        std::string rootAttributes;
        std::string script;
        std::string text;
        std::string type;
    } cases[] = {
        {"", "<script id='s'>a<!--b-->c</script>", "ac", "text/ecmascript"},
        {extension + " k:scriptImplementation='Kelvo'", "<script id='s'>x</script>", "x",
         "text/ecmascript; Kelvo"},
        {extension + " k:scriptImplementation='Kelvo'",
         "<script id='s' type='text/javascript'>x</script>", "x", "text/javascript"},
        {extension, "<script id='s' type='text/javascript' k:scriptImplementation='J'>x</script>",
         "x", "text/javascript; J"},
        // The host fetches nothing here: a script with an href has no code.
        {"", "<script id='s' xlink:href='s.js'>x</script>", "", "text/ecmascript"},
    };
    for (const Case& c : cases) {
        rootAttributes = c.rootAttributes;
        context.scripts.clear();
        load(c.script);
        const std::string text = c.rootAttributes + " " + c.script;
        auto* script = dynamic_cast<SVGScriptElementImpl*>(byId("s"));
        ASSERT_NE(nullptr, script) << text;
        EXPECT_EQ(c.text, utf8(script->getText())) << text;
        EXPECT_EQ(c.type, utf8(script->getScriptType())) << text;
        document->onAfterParse(true);
        EXPECT_EQ(c.text.empty() ? 0u : 1u, context.scripts.size()) << text;
    }
}

} // namespace
