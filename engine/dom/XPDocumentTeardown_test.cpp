// A document going away removes its tree bottom up through each parent's
// removeChild and deletes what that returns; nodes detached by then go
// with the removed-node chain. Live lists, tag lists, events and the
// chain's records must follow every step.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "XPAttr.h"
#include "XPDocumentFragment.h"
#include "XPEvent.h"
#include "XPNodeList.h"
#include "XPTagList.h"
#include "XPText.h"
#include "XPUIEvent.h"

using namespace domtest;

namespace {

struct TeardownLog {
    std::vector<std::string> lines;
    XPTagList* allElements = nullptr;
    XPTagList* belowB = nullptr;
    XPNodeList* rootChildren = nullptr;
};

std::string label(const XPNode* node)
{
    if (node->getXPNodeType() == TEXT_NODE)
        return "'" + str(static_cast<const XPText*>(node)->getData()) + "'";
    return str(node->getNodeName());
}

// Writes each removal it is asked for, with what the live lists say right
// after it, and its own deletion.
class LoggingElement : public XPElement {
public:
    LoggingElement(XPDocument* document, const char* name, TeardownLog& log)
        : XPElement(document, XPString(name), nullptr, XPString(name), XPString(),
                    document->getNamespaceCatalog()->find(kNamespaceTypeRootElement, 0), 0)
        , m_log(log)
    {
    }
    ~LoggingElement() override
    {
        m_log.lines.push_back("delete " + label(this) + (getXPParentNode() ? " attached" : "")
                              + (getRemovedNodeContainer() ? " registered" : ""));
    }

    XPNode* removeChild(XPNode* oldChild) override
    {
        XPNode* removed = XPElement::removeChild(oldChild);
        if (!m_log.allElements)
            return removed;  // still building the tree
        std::string line = label(this) + " removes " + label(removed);
        if (removed->getXPParentNode() || !removed->getRemovedNodeContainer())
            line += " (not detached and registered)";
        line += " all=" + std::to_string(m_log.allElements->getLength());
        if (label(this) == "b")
            line += " belowB=" + std::to_string(m_log.belowB->getLength());
        if (label(this) == "root")
            line += " children=" + std::to_string(m_log.rootChildren->getLength());
        m_log.lines.push_back(line);
        return removed;
    }

private:
    TeardownLog& m_log;
};

} // namespace

TEST(DocumentTeardown, RemovesBottomUpThroughRemoveChildWithListsEventsAndTheChainFollowing)
{
    RecordingContext context;
    TeardownLog log;
    XPUIEvent* event = nullptr;
    std::vector<void*> reported;
    {
        TestDocument document(&context);
        auto* root = new LoggingElement(&document, "root", log);
        auto* a = new LoggingElement(&document, "a", log);
        auto* b = new LoggingElement(&document, "b", log);
        auto* c = new LoggingElement(&document, "c", log);
        auto* d = new LoggingElement(&document, "d", log);
        auto* old = new LoggingElement(&document, "old", log);
        auto* loose = new LoggingElement(&document, "loose", log);
        XPText* first = document.createTextNode(XPString("t1"));
        XPText* last = document.createTextNode(XPString("t2"));

        document.appendChild(root);
        root->appendChild(a);
        a->appendChild(first);
        // An attribute node handed out, as to a script.
        a->setAttribute(XPString("x"), XPString("1"));
        XPAttr* attribute = a->getAttributeNode(XPString("x"));
        ASSERT_NE(attribute, nullptr);
        // b comes from another parent, c from a fragment, d back from the
        // removed-node chain.
        old->appendChild(b);
        root->appendChild(b);
        XPDocumentFragment* fragment = document.createDocumentFragment();
        fragment->appendChild(c);
        b->appendChild(fragment);
        root->appendChild(d);
        root->removeChild(d);
        b->appendChild(d);
        root->appendChild(last);

        log.allElements = document.getElementsByTagName(XPString("*"));
        log.belowB = b->getElementsByTagName(XPString("*"));
        log.rootChildren = root->getChildNodes();
        ASSERT_EQ(log.allElements->getLength(), 5u);
        ASSERT_EQ(log.belowB->getLength(), 2u);
        ASSERT_EQ(log.rootChildren->getLength(), 3u);
        event = last->createUIEvent(XPString("click"), true, true, 0, 0);
        log.lines.clear();

        // The context hears of every node that carries host data.
        for (XPNode* node : std::vector<XPNode*>{root, a, first, attribute, b, c, d, last, old,
                                                 loose, fragment}) {
            node->setExternalContextData(node);
        }
        reported = {first, attribute, a, c, d, b, last, root, fragment, loose, old};
    }

    const std::vector<std::string> expected = {
        "a removes 't1' all=5",
        "root removes a all=4 children=2",
        "delete a registered",
        "b removes c all=3 belowB=1",
        "delete c registered",
        "b removes d all=2 belowB=0",
        "delete d registered",
        "root removes b all=1 children=1",
        "delete b registered",
        "root removes 't2' all=1 children=0",
        "delete root registered",
        // The chain, newest record first; each record lets go of its node
        // before deleting it.
        "delete loose",
        "delete old",
    };
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(context.deletedNodes, reported);
    EXPECT_EQ(event->getTarget(), nullptr);
    delete event;
}
