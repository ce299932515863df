/*
 * Exercises the tree operations of DOM nodes: insertion, moving, replacing and removal with their
 * error codes, document hooks, normalizing, cloning, text gathering, live child lists, cleanup and
 * printing. Tests on the TreeTest fixture build small branches from its document and compare child
 * names or markup with literal strings. Many nodes are left detached at the end of a test, because
 * the document's removed-node chain keeps them. HookedElement counts entries into and exits from
 * the document through counters that the test supplies.
 */
#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "XPAttr.h"
#include "XPCharacterData.h"
#include "XPComment.h"
#include "XPDocumentFragment.h"
#include "XPEntityReference.h"
#include "XPNamedNodeMap.h"
#include "XPNodeList.h"
#include "XPProcessingInstruction.h"
#include "XPText.h"

using namespace domtest;

namespace {

// Counts the in-document hooks it is given.
class HookedElement : public XPElement {
public:
    // The counters stay the test's own. Both hooks write through them unchecked, so they must be
    // valid for as long as the element can be told anything.
    HookedElement(XPDocument* document, const char* name, int* insertions, int* removals)
        : XPElement(document, XPString(name), nullptr, XPString(name), XPString(),
                    document->getNamespaceCatalog()->find(kNamespaceTypeRootElement, 0), 0)
        , m_insertions(insertions)
        , m_removals(removals)
    {
    }
    void OnInsertionInDocument() override
    {
        XPElement::OnInsertionInDocument();
        ++*m_insertions;
    }
    void OnRemovalFromDocument() override
    {
        XPElement::OnRemovalFromDocument();
        ++*m_removals;
    }

private:
    int* m_insertions;
    int* m_removals;
};

class TreeTest : public ::testing::Test {
protected:
    XPElement* element(const char* name) { return document.createElement(XPString(name)); }
    XPText* text(const char* data) { return document.createTextNode(XPString(data)); }

    // Follows the sibling links instead of asking the child list, so the answer does not depend on
    // what a list remembers. Gives "a,b" for two children and an empty string for none.
    std::string childNames(const XPNode* parent)
    {
        std::string names;
        for (XPNode* child = parent->getFirstChild(); child; child = child->getNextSibling()) {
            if (!names.empty())
                names += ",";
            names += str(child->getNodeName());
        }
        return names;
    }

    // The framework makes a new fixture for each test, so no nodes carry over from one test to the
    // next.
    TestDocument document;
};

} // namespace

TEST_F(TreeTest, InsertionRaisesTheHierarchyAndNotFoundCodes)
{
    XPElement* root = element("root");
    XPElement* child = element("child");
    XPElement* stranger = element("stranger");
    document.appendChild(root);
    root->appendChild(child);

    struct Case {
        const char* what;
        XPNode* parent;
        XPNode* newChild;
        XPNode* refChild;
        int code;
    };
    XPAttr* attribute = document.createAttribute(XPString("a"));
    // The code tells which check refused the call. In the row with a bad reference, stranger would
    // be acceptable under root, so the detached "other" is what raises NOT_FOUND_ERR; the
    // remaining rows break the hierarchy itself.
    const Case cases[] = {
        {"before itself", root, child, child, HIERARCHY_REQUEST_ERR},
        {"into itself", root, root, nullptr, HIERARCHY_REQUEST_ERR},
        {"into its descendant", child, root, nullptr, HIERARCHY_REQUEST_ERR},
        {"an attribute", root, attribute, nullptr, HIERARCHY_REQUEST_ERR},
        {"a document into itself", &document, &document, nullptr, HIERARCHY_REQUEST_ERR},
        {"reference not a child", root, stranger, element("other"), NOT_FOUND_ERR},
        {"into a text node", text("t"), stranger, nullptr, HIERARCHY_REQUEST_ERR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(domCode([&] { c.parent->insertBefore(c.newChild, c.refChild); }), c.code)
            << c.what;
    }
    // Nothing changed on the way.
    EXPECT_EQ(childNames(root), "child");
    // stranger was offered twice, once with a bad reference and once to a text node. A refused
    // insertion must not leave it half attached.
    EXPECT_EQ(stranger->getParentNode(), nullptr);

    XPProcessingInstruction* pi =
        document.createProcessingInstruction(XPString("t"), XPString("d"));
    EXPECT_EQ(domCode([&] { pi->appendChild(text("x")); }), HIERARCHY_REQUEST_ERR);
    EXPECT_EQ(domCode([&] { root->removeChild(stranger); }), NOT_FOUND_ERR);
    EXPECT_EQ(domCode([&] { root->removeChild(nullptr); }), NOT_FOUND_ERR);
    // A null new child is no error here: nothing is inserted and null comes back.
    EXPECT_EQ(root->insertBefore(nullptr, nullptr), nullptr);
}

TEST_F(TreeTest, NodeOfAnotherDocumentRaisesWrongDocument)
{
    // As a local, this document is destroyed before the fixture's one, so a refused foreign node
    // must leave no link behind in root.
    TestDocument other;
    XPElement* foreign = other.createElement(XPString("foreign"));
    XPElement* root = element("root");
    EXPECT_EQ(domCode([&] { root->appendChild(foreign); }), WRONG_DOCUMENT_ERR);
    // A null new child counts as a node of the wrong document in replaceChild, unlike in
    // insertBefore, which answers null.
    EXPECT_EQ(domCode([&] { root->replaceChild(nullptr, nullptr); }), WRONG_DOCUMENT_ERR);
    EXPECT_EQ(foreign->getParentNode(), nullptr);
}

TEST_F(TreeTest, FragmentInsertsItsChildrenInOrderAndEndsEmpty)
{
    XPElement* root = element("root");
    XPElement* last = element("last");
    root->appendChild(last);

    XPDocumentFragment* fragment = document.createDocumentFragment();
    XPElement* a = element("a");
    fragment->appendChild(a);
    fragment->appendChild(element("b"));
    fragment->appendChild(element("c"));

    // insertBefore answers the first child it moved, not the fragment. appendChild further down
    // answers the fragment itself, so callers can't treat the two results alike.
    EXPECT_EQ(root->insertBefore(fragment, last), a);
    EXPECT_EQ(childNames(root), "a,b,c,last");
    EXPECT_FALSE(fragment->hasChildNodes());
    EXPECT_EQ(a->getParentNode(), root);

    // An emptied fragment stays usable and can be filled and inserted again.
    fragment->appendChild(element("d"));
    EXPECT_EQ(root->appendChild(fragment), fragment);
    EXPECT_EQ(childNames(root), "a,b,c,last,d");
    EXPECT_EQ(markup(fragment), "");
}

TEST_F(TreeTest, MovingAChildKeepsItOutOfTheRemovedChain)
{
    XPElement* first = element("first");
    XPElement* second = element("second");
    XPElement* moving = element("moving");
    first->appendChild(moving);
    // Gaining a parent takes the node out of the removed-node chain it was registered in when it
    // was made; the parent keeps it from then on.
    EXPECT_EQ(moving->getRemovedNodeContainer(), nullptr);

    // No removeChild comes first: appending an attached node must unlink it from its old parent as
    // well.
    second->appendChild(moving);
    EXPECT_EQ(childNames(first), "");
    EXPECT_EQ(moving->getParentNode(), second);
    EXPECT_EQ(moving->getRemovedNodeContainer(), nullptr);

    // Detached again it is registered, and collection deletes it (checked
    // by the sanitizer: nothing still points at it afterwards).
    second->removeChild(moving);
    EXPECT_NE(moving->getRemovedNodeContainer(), nullptr);
    // Parent and owner document share one field in XPNode, so detaching has to put the document
    // back there in place of the parent.
    EXPECT_EQ(moving->getOwnerDocument(), &document);
}

TEST_F(TreeTest, ReplaceChild)
{
    XPElement* root = element("root");
    XPElement* old = element("old");
    XPElement* fresh = element("fresh");
    root->appendChild(old);

    // Replacing a child with itself must leave it in place instead of removing it first and losing
    // the position.
    EXPECT_EQ(root->replaceChild(old, old), old);
    EXPECT_EQ(childNames(root), "old");
    EXPECT_EQ(root->replaceChild(fresh, old), old);
    EXPECT_EQ(childNames(root), "fresh");
    EXPECT_EQ(old->getParentNode(), nullptr);
    // old left root in the replacement above, so it is no longer a valid child to replace.
    EXPECT_EQ(domCode([&] { root->replaceChild(element("x"), old); }), NOT_FOUND_ERR);
}

TEST(TreeHooks, BranchesAreToldWhenTheyEnterAndLeaveTheDocument)
{
    // Declared before the document: its destruction tells the hooks too.
    int insertions = 0;
    int removals = 0;
    TestDocument document;
    XPElement* root = document.createElement(XPString("root"));
    document.appendChild(root);
    auto* outer = new HookedElement(&document, "outer", &insertions, &removals);
    auto* inner = new HookedElement(&document, "inner", &insertions, &removals);
    outer->appendChild(inner);
    EXPECT_EQ(insertions, 0);  // not in the document yet

    root->appendChild(outer);
    // One call for outer and one for inner: the whole branch is told, not just the node that was
    // appended.
    EXPECT_EQ(insertions, 2);
    EXPECT_TRUE(inner->isInDocument());

    root->removeChild(outer);
    EXPECT_EQ(removals, 2);
    EXPECT_FALSE(inner->isInDocument());

    root->appendChild(outer);
    // The counter runs on: 2 from the first entry and 2 from this one. inner stayed a child of
    // outer while the branch was detached, so it is told again.
    EXPECT_EQ(insertions, 4);
}

TEST_F(TreeTest, AcceptAnyRootMovesAForeignRootIntoTheRootVocabulary)
{
    document.setAcceptAny(true);
    XPElement* foreign = document.createElementNS(XPString("urn:other"), XPString("o:top"));
    EXPECT_FALSE(foreign->isInAnyRootElementNamespace());
    // Appending to the document is what changes the namespace. With the flag already set, the new
    // element still answered false just above.
    document.appendChild(foreign);
    EXPECT_TRUE(foreign->isInAnyRootElementNamespace());
    EXPECT_EQ(foreign->getNamespace()->getVersion(), 1);
    EXPECT_EQ(document.getDocumentElement(), foreign);
}

TEST_F(TreeTest, NormalizeMergesAdjacentTextOnly)
{
    XPElement* root = element("root");
    root->appendChild(text("a"));
    root->appendChild(text("b"));
    root->appendChild(text("c"));
    root->appendChild(document.createCDATASection(XPString("d")));
    root->appendChild(text("e"));
    root->appendChild(text(""));
    root->setAttribute(XPString("attr"), XPString("v"));
    XPAttr* attribute = root->getAttributeNode(XPString("attr"));
    // Setting the attribute gave it one text child, "v"; this adds a second beside it, so there is
    // something to merge.
    attribute->appendChild(text("w"));
    document.appendChild(root);

    // Six children become three. "a", "b" and "c" merge into one node, the CDATA section ends that
    // run and stays separate, and the empty text after "e" disappears.
    root->normalize();
    EXPECT_EQ(childNames(root), "#text,#cdata-section,#text");
    EXPECT_EQ(str(static_cast<XPText*>(root->getFirstChild())->getData()), "abc");
    EXPECT_EQ(attribute->getChildNodes()->getLength(), 2u);  // left alone by the element

    // Normalizing from the document reaches attribute values too, so "v" and "w" become the single
    // text "vw".
    document.normalize();
    EXPECT_EQ(attribute->getChildNodes()->getLength(), 1u);
    EXPECT_EQ(str(attribute->getValue()), "vw");
}

TEST_F(TreeTest, DeepAndShallowClones)
{
    XPElement* root = element("root");
    root->setAttribute(XPString("k"), XPString("v"));
    XPElement* child = element("child");
    root->appendChild(child);
    child->appendChild(text("t"));
    document.appendChild(root);

    XPNode* deep = root->cloneNode(true);
    EXPECT_EQ(deep->getParentNode(), nullptr);
    EXPECT_EQ(markup(deep), "<root k=\"v\"><child>t</child></root>");
    EXPECT_NE(deep->getFirstChild(), child);
    // root itself is in the document, but its clone starts outside and must not inherit that
    // state.
    EXPECT_FALSE(deep->isInDocument());

    // Shallow leaves out the children but not the attributes, so k="v" is still printed.
    XPNode* shallow = root->cloneNode(false);
    EXPECT_EQ(markup(shallow), "<root k=\"v\"/>");
}

TEST_F(TreeTest, GatherTextAndEscaping)
{
    XPElement* root = element("root");
    XPText* first = text("one");
    root->appendChild(first);
    XPElement* middle = element("middle");
    middle->appendChild(text("hidden"));
    root->appendChild(middle);
    root->appendChild(document.createCDATASection(XPString("two")));
    // The walk goes along the siblings and steps over elements without entering them: "one", then
    // past middle and its "hidden", then "two".
    EXPECT_EQ(str(first->gatherTextFromNodes()), "onetwo");

    // Escaping does not recognize references already in the text, so "&amp;" gets its ampersand
    // escaped again. The quote stays because the flag is false. The string is a named variable
    // because the function takes a non-const reference.
    XPString plain("a&b<c>d\"e&amp;");
    EXPECT_EQ(str(XPNode::makeXMLStringLegal(plain, false)),
              "a&amp;b&lt;c&gt;d\"e&amp;amp;");
    XPString quoted("\"");
    EXPECT_EQ(str(XPNode::makeXMLStringLegal(quoted, true)), "&quot;");
}

TEST_F(TreeTest, FeatureTest)
{
    XPText* leaf = text("x");
    EXPECT_TRUE(leaf->supports(XPString("XML"), XPString("1.0")));
    // "core" is answered with an empty version only; asking for "1.0" gets false, although the
    // same version is accepted for "XML".
    EXPECT_TRUE(leaf->supports(XPString("core"), XPString("")));
    EXPECT_FALSE(leaf->supports(XPString("core"), XPString("1.0")));
    EXPECT_FALSE(leaf->supports(XPString("events"), XPString("")));
    EXPECT_TRUE(element("e")->supports(XPString("MouseEvents"), XPString("2.0")));
}

// A child list remembers where it last was; every way the children change
// must leave it answering what a walk from the first child answers.
TEST_F(TreeTest, ChildListStaysCurrentThroughEveryChange)
{
    XPElement* parent = element("p");
    XPElement* other = element("o");
    // Taken while the parent is still empty and used to the end, so every later answer depends on
    // the list noticing changes.
    XPNodeList* list = parent->getChildNodes();
    const auto listed = [&] {
        std::string names;
        const uint32_t length = list->getLength();
        for (uint32_t i = 0; i < length; ++i)
            names += (i ? "," : "") + str(list->item(i)->getNodeName());
        // Asking one past the end must give null.
        EXPECT_EQ(list->item(length), nullptr);
        return names;
    };
    XPElement* a = element("a");
    XPElement* b = element("b");
    XPElement* c = element("c");
    XPElement* d = element("d");
    parent->appendChild(a);
    parent->appendChild(b);
    parent->appendChild(c);
    EXPECT_EQ(listed(), "a,b,c");
    EXPECT_EQ(list->item(2), c);  // remembered position at the end
    // The count goes from 3 to 4 and c moves from index 2 to 3. If the old count were kept,
    // listed() would stop at "d,a,b".
    parent->insertBefore(d, a);   // before the remembered child
    EXPECT_EQ(listed(), "d,a,b,c");
    EXPECT_EQ(list->item(3), c);
    // The list last handed out c. Were it still remembered after the delete, the next lookup could
    // start from freed memory.
    delete parent->removeChild(c);  // the remembered child itself
    EXPECT_EQ(listed(), "d,a,b");
    EXPECT_EQ(list->item(1), a);
    XPNodeList* otherList = other->getChildNodes();
    // One call changes two parents, so both lists have to forget: this one loses the child it last
    // handed out and the other gains one.
    other->appendChild(a);  // moved away to another parent
    EXPECT_EQ(listed(), "d,b");
    EXPECT_EQ(otherList->item(0), a);
    // Runs off the end from the remembered b at index 1, which must not disturb the lookup of
    // index 0 that follows.
    EXPECT_EQ(list->item(5), nullptr);
    EXPECT_EQ(list->item(0), d);  // back before the remembered position
    // a comes back from the other parent and d is detached. The test does not delete d, so it is
    // left to the document.
    parent->replaceChild(a, d);
    EXPECT_EQ(listed(), "a,b");
    EXPECT_EQ(otherList->getLength(), 0u);  // and back out of the other list
    EXPECT_EQ(otherList->item(0), nullptr);
    delete parent->removeChild(a);
    delete parent->removeChild(b);
    EXPECT_EQ(listed(), "");
    delete parent;
    delete other;
}

TEST_F(TreeTest, LeafAnswersAndChildOperations)
{
    XPText* leaf = text("x");
    EXPECT_EQ(leaf->getChildNodes()->getLength(), 0u);
    EXPECT_EQ(leaf->getChildNodes(), text("y")->getChildNodes());  // one shared list
    EXPECT_TRUE(leaf->getLocalName().isNull());
    EXPECT_FALSE(leaf->getNamespaceURI().isNull());
    // A leaf refuses child operations whatever the argument. The same null given to an element
    // raises NOT_FOUND_ERR, because an element can have children.
    EXPECT_EQ(domCode([&] { leaf->removeChild(nullptr); }), HIERARCHY_REQUEST_ERR);
    EXPECT_EQ(domCode([&] { element("e")->setNodeValue(XPString("v")); }),
              NO_MODIFICATION_ALLOWED_ERR);
}

TEST_F(TreeTest, ANodeStillHeldByAScriptSurvivesItsParentsCleanup)
{
    XPElement* parent = element("parent");
    XPElement* held = element("held");
    XPElement* dropped = element("dropped");
    parent->appendChild(held);
    parent->appendChild(dropped);
    // A strong peer makes a framework one of held's owners, which is what separates it from
    // dropped.
    held->setPeer(1, reinterpret_cast<void*>(0x1), kSOMPeerStrong);

    parent->cleanup();  // no parent, no peers: goes with its free children
    // parent and dropped are gone by now, so only held may be read. It has to be back in the
    // chain, since no parent keeps it.
    EXPECT_EQ(held->getParentNode(), nullptr);
    EXPECT_NE(held->getRemovedNodeContainer(), nullptr);

    // Clearing the peer does not delete the node by itself, so cleanup() can still be called on
    // it.
    held->setPeer(1, nullptr, kSOMPeerDefault);
    held->cleanup();  // now it goes too (the sanitizer checks nothing is left)
}

TEST(XPNodeWithoutDocument, OwnerOfAChildOfADocumentlessContainerIsNull)
{
    XPElement parent(nullptr, XPString("p"), nullptr, XPString("p"), XPString(), nullptr, 0);
    auto* child = new XPText(nullptr, "t", -1);
    parent.appendChild(child);
    // The parent takes the place of the owner document in the child's link field, so the answer
    // has to be null and not the parent mistaken for a document.
    EXPECT_EQ(child->getOwnerDocument(), nullptr);
    EXPECT_EQ(child->getChildNodes()->getLength(), 0u);
    EXPECT_FALSE(child->isInDocument());
}


// Containers of every kind hand their children to one printing walk; the
// markup still nests in document order.
TEST_F(TreeTest, PrintingNestsMixedContainersInDocumentOrder)
{
    XPDocumentFragment* fragment = document.createDocumentFragment();
    XPElement* a = element("a");
    fragment->appendChild(a);
    fragment->appendChild(document.createComment(XPString("c")));
    a->appendChild(text("x"));
    auto* reference = new XPEntityReference(&document, XPString("r"));
    a->appendChild(reference);
    // An entity reference prints no markup of its own, just its children, so "b" and "y<" appear
    // between "x" and "z" as if they were children of a.
    reference->appendChild(element("b"));
    reference->appendChild(text("y<"));
    a->appendChild(element("z"));
    // The closing tag of a has to wait until the reference's children and z are printed, and come
    // before the comment that follows a in the fragment.
    EXPECT_EQ(markup(fragment), "<a>x<b/>y&lt;<z/></a><!--c-->");
    EXPECT_EQ(markup(reference), "<b/>y&lt;");
}
