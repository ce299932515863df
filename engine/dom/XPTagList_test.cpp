/*
 * Exercises tag lists through a real document: counts and order after insertions, moves and
 * removals, wildcards in both modes, indexed access and the loss of the basis. Most cases start
 * from the same six-element tree, in which the name b occurs twice. Lists are fetched before the
 * tree changes and read again afterwards, so a stale count or cache shows up as a wrong length or
 * name.
 */
#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "XPNodeList.h"
#include "XPTagList.h"
#include "XPText.h"

using namespace domtest;

namespace {

class TagListTest : public ::testing::Test {
protected:
    XPElement* element(const char* name) { return document.createElement(XPString(name)); }

    // root( a( b, c ), d( b ) )
    void buildTree()
    {
        // Document order is root, a, b, c, d, b, which is what the index and name expectations
        // below rely on.
        root = element("root");
        document.appendChild(root);
        a = element("a");
        root->appendChild(a);
        a->appendChild(element("b"));
        a->appendChild(element("c"));
        d = element("d");
        root->appendChild(d);
        d->appendChild(element("b"));
    }

    // Joins the names in index order, so one string checks both membership and order. Reading
    // upwards moves the list's cache one match at a time.
    std::string names(XPTagList* list)
    {
        std::string all;
        for (uint32_t i = 0; i < list->getLength(); ++i)
            all += str(list->item(i)->getNodeName());
        return all;
    }

    TestDocument document;
    XPElement* root = nullptr;
    XPElement* a = nullptr;
    XPElement* d = nullptr;
};

} // namespace

TEST_F(TagListTest, StarOnTheDocumentCountsTheRootAndFollowsChanges)
{
    buildTree();
    XPTagList* all = document.getElementsByTagName(XPString("*"));
    // The root counts here because the basis is the document: root, a, b, c, d and b.
    EXPECT_EQ(all->getLength(), 6u);
    EXPECT_EQ(names(all), "rootabcdb");

    XPElement* branch = element("x");
    branch->appendChild(element("y"));
    branch->appendChild(element("z"));
    // x, y and z arrive as one branch: two matches below x plus x itself raise 6 to 9.
    d->appendChild(branch);
    EXPECT_EQ(all->getLength(), 9u);
    EXPECT_EQ(names(all), "rootabcdbxyz");

    a->appendChild(branch);  // moved within the basis
    // The move takes three matches out and puts three back, so only the order changes.
    EXPECT_EQ(all->getLength(), 9u);
    EXPECT_EQ(names(all), "rootabcxyzdb");

    a->removeChild(branch);
    EXPECT_EQ(all->getLength(), 6u);
    // 6 is the first index past the end, and -1 becomes the largest uint32_t; both are refused by
    // the length check.
    EXPECT_EQ(all->item(6), nullptr);
    EXPECT_EQ(all->item(static_cast<uint32_t>(-1)), nullptr);
}

TEST_F(TagListTest, ElementBasisCountsOnlyDescendantsAndListsAreShared)
{
    buildTree();
    XPTagList* below = root->getElementsByTagName(XPString("*"));
    // The same wildcard gives one fewer than on the document, since root is now the basis.
    EXPECT_EQ(below->getLength(), 5u);
    // Asking again with the same basis and name answers the same list object, while another basis
    // gets its own.
    EXPECT_EQ(root->getElementsByTagName(XPString("*")), below);
    EXPECT_NE(a->getElementsByTagName(XPString("*")), below);
    EXPECT_EQ(document.getElementsByTagName(XPString("b")),
              document.getElementsByTagName(XPString("b")));
    EXPECT_EQ(document.getElementsByTagName(XPString("b"))->getLength(), 2u);
}

TEST_F(TagListTest, IndexedAccessInBothDirections)
{
    buildTree();
    XPTagList* all = document.getElementsByTagName(XPString("*"));
    // Last right after first, then back down, then a jump to the front.
    EXPECT_EQ(str(all->item(0)->getNodeName()), "root");
    // From index 0 this is beyond half (3), so the list jumps to its last match.
    EXPECT_EQ(str(all->item(5)->getNodeName()), "b");
    // Both b elements have the same name, so the parent tells that this is the second one.
    EXPECT_EQ(all->item(5)->getParentNode(), d);
    EXPECT_EQ(str(all->item(4)->getNodeName()), "d");
    EXPECT_EQ(str(all->item(3)->getNodeName()), "c");
    // From index 3 the list starts again at the front; the next lookup then goes one step forward.
    EXPECT_EQ(str(all->item(1)->getNodeName()), "a");
    EXPECT_EQ(str(all->item(2)->getNodeName()), "b");
}

TEST_F(TagListTest, NamespaceModeWildcards)
{
    root = element("root");
    document.appendChild(root);
    root->appendChild(document.createElementNS(XPString("urn:p"), XPString("p:item")));
    root->appendChild(document.createElementNS(XPString("urn:q"), XPString("q:item")));
    root->appendChild(document.createElementNS(XPString("urn:p"), XPString("p:other")));

    // The wildcard namespace finds item under both urn:p and urn:q; the wildcard local name finds
    // item and other under urn:p.
    EXPECT_EQ(document.getElementsByTagNameNS(XPString("*"), XPString("item"))->getLength(), 2u);
    EXPECT_EQ(document.getElementsByTagNameNS(XPString("urn:p"), XPString("*"))->getLength(), 2u);
    XPTagList* one = root->getElementsByTagNameNS(XPString("urn:q"), XPString("item"));
    EXPECT_EQ(one->getLength(), 1u);
    EXPECT_EQ(str(one->item(0)->getNodeName()), "q:item");
}

TEST_F(TagListTest, ChildListIsLive)
{
    root = element("root");
    XPNodeList* children = root->getChildNodes();
    // The child list is taken while root is still empty, so the later length shows that it follows
    // the tree.
    EXPECT_EQ(children->getLength(), 0u);
    XPText* text = document.createTextNode(XPString("t"));
    root->appendChild(text);
    EXPECT_EQ(children->getLength(), 1u);
    EXPECT_EQ(children->item(0), text);
    EXPECT_EQ(children->item(1), nullptr);
}

// A list whose basis is deleted must never reach into freed memory.
TEST_F(TagListTest, ListOfADeletedBasisBecomesEmpty)
{
    buildTree();
    XPTagList* list = a->getElementsByTagName(XPString("*"));
    EXPECT_EQ(list->getLength(), 2u);
    EXPECT_NE(list->item(1), nullptr);  // caches an element below the basis

    // Removal alone keeps a alive in a removed-node record; the collection is what deletes it.
    root->removeChild(a);
    document.garbageCollect();  // deletes a and its branch

    EXPECT_EQ(list->getBasisNode(), nullptr);
    EXPECT_EQ(list->getLength(), 0u);
    EXPECT_EQ(list->item(0), nullptr);
    // Later changes elsewhere do not touch it either.
    d->appendChild(element("e"));
    EXPECT_EQ(list->getLength(), 0u);
}

TEST_F(TagListTest, InsertingADetachedBasisDoesNotCountItsBranchTwice)
{
    XPElement* basis = element("basis");
    basis->appendChild(element("x"));
    XPTagList* list = basis->getElementsByTagName(XPString("*"));
    // x is counted when the list is made, while basis is still outside the tree.
    EXPECT_EQ(list->getLength(), 1u);
    root = element("root");
    document.appendChild(root);
    root->appendChild(basis);
    // The insertion reports basis itself, which adjust skips; counting its branch again would give
    // 2.
    EXPECT_EQ(list->getLength(), 1u);
    EXPECT_EQ(list->item(1), nullptr);
}
