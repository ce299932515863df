#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "XPEntityReference.h"
#include "XPNodeList.h"
#include "XPProcessingInstruction.h"
#include "XPText.h"

using namespace domtest;

// Script loops can nest elements without limit: entering and leaving the
// document, collection and teardown must not recurse once per level.
TEST(DeepTree, InsertRemoveCollectAndTeardownDoNotRecursePerLevel)
{
    const int depth = 200000;
    TestDocument document;
    auto chain = [&] {
        XPElement* top = document.createElement(XPString("leaf"));
        for (int i = 0; i < depth; ++i) {
            XPElement* parent = document.createElement(XPString("e"));
            parent->appendChild(top);
            top = parent;
        }
        return top;
    };

    XPElement* collected = chain();
    document.appendChild(collected);
    EXPECT_TRUE(collected->getFirstChild()->isInDocument());
    document.removeChild(collected);
    EXPECT_FALSE(collected->getFirstChild()->isInDocument());
    document.garbageCollect();

    document.appendChild(chain());  // deleted with the document
}

// A script's deep branch is also normalized, cloned, printed and finally
// dropped; none of these may recurse once per level either.
TEST(DeepTree, NormalizeClonePrintAndCleanupDoNotRecursePerLevel)
{
    const int depth = 200000;
    TestDocument document;
    XPElement* leaf = document.createElement(XPString("leaf"));
    leaf->appendChild(document.createTextNode(XPString("a")));
    leaf->appendChild(document.createTextNode(XPString("b")));
    XPElement* top = leaf;
    for (int i = 0; i < depth; ++i) {
        XPElement* parent = document.createElement(XPString("e"));
        parent->appendChild(top);
        top = parent;
    }

    top->normalize();
    EXPECT_EQ(leaf->getChildNodes()->getLength(), 1u);
    EXPECT_EQ(str(leaf->getFirstChild()->getNodeValue()), "ab");

    XPNode* clone = top->cloneNode(true);
    const XPNode* cloned = clone;
    for (int i = 0; i < depth; ++i)
        cloned = cloned->getFirstChild();
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, leaf);
    EXPECT_EQ(str(cloned->getNodeName()), "leaf");
    EXPECT_EQ(str(cloned->getFirstChild()->getNodeValue()), "ab");

    std::string expected;
    for (int i = 0; i < depth; ++i)
        expected += "<e>";
    expected += "<leaf>ab</leaf>";
    for (int i = 0; i < depth; ++i)
        expected += "</e>";
    const XPNode* branches[] = {top, clone};
    for (const XPNode* branch : branches) {
        // Reserved: a string grows linearly, one append after another.
        XPString printed;
        printed.reserve(static_cast<XPString::size_type>(expected.size()));
        branch->printNode(printed);
        EXPECT_EQ(str(printed), expected);
    }

    // Nobody holds either branch: cleanup deletes each whole (the
    // sanitizer checks that nothing is left or freed twice).
    clone->cleanup();
    top->cleanup();
    EXPECT_EQ(document.getRemovedNodeChainHead()->getNextContainer(), nullptr);

    auto* outer = new XPEntityReference(&document, XPString("r"));
    outer->appendChild(document.createTextNode(XPString("deep")));
    for (int i = 0; i < depth; ++i) {
        auto* wrapper = new XPEntityReference(&document, XPString("r"));
        wrapper->appendChild(outer);
        outer = wrapper;
    }
    EXPECT_EQ(str(outer->expandTextValue()), "deep");
    EXPECT_EQ(markup(outer), "deep");
}

// A processing instruction's data can carry any number of pseudo-attributes.
TEST(DeepTree, LongPseudoAttributeChainsCopyAndDeleteWithoutRecursion)
{
    const int length = 500000;
    XPPseudoNameValuePair* head = nullptr;
    for (int i = 0; i < length; ++i)
        head = new XPPseudoNameValuePair(XPString("n"), XPString("v"), head);
    auto* copy = new XPPseudoNameValuePair(*head);
    int copied = 0;
    for (const XPPseudoNameValuePair* pair = copy; pair; pair = pair->getNext())
        ++copied;
    EXPECT_EQ(copied, length);
    delete head;
    delete copy;
}

// A parser appends each new element below the deepest one: the ancestry
// check on insertion must not walk the whole chain every time.
TEST(DeepTree, AppendingBelowTheDeepestNodeStaysLinear)
{
    const int depth = 300000;
    TestDocument document;
    XPElement* parent = document.createElement(XPString("root"));
    document.appendChild(parent);
    for (int i = 0; i < depth; ++i) {
        XPElement* child = document.createElement(XPString("e"));
        parent->appendChild(child);
        parent = child;
    }
    // Moving an ancestor below its descendant is still refused.
    EXPECT_EQ(HIERARCHY_REQUEST_ERR,
              domCode([&] { parent->appendChild(document.getDocumentElement()); }));
}
