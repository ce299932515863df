/*
 * Checks what a document does for the nodes it owns: creating them through factories and
 * namespaces, freeing detached ones, reporting deletions to its context, expanding entities,
 * printing and copying. New nodes start on the document's removed-node chain, leave it when
 * inserted and return when detached; garbageCollect frees what is on the chain unless a framework
 * holds it. Deletion is observed through flags and address lists that outlast the node, since a
 * freed node cannot be asked.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "XPAttr.h"
#include "XPComment.h"
#include "XPDocumentFragment.h"
#include "XPDocumentType.h"
#include "XPEntity.h"
#include "XPEntityReference.h"
#include "XPEventListener.h"
#include "XPNamedNodeMap.h"
#include "XPNodeList.h"
#include "XPProcessingInstruction.h"
#include "XPTagList.h"
#include "XPText.h"

using namespace domtest;

namespace {

class DocumentTest : public ::testing::Test {
protected:
    // Declares an internal entity as the parser does.
    void declare(const char* name, const char* text)
    {
        if (!document.getXPDoctype())
            document.setDoctype(new XPDocumentType(&document, XPString("svg"), XPString(),
                                                   XPString(), XPString()));
        // The entity passes to the doctype's map. Declaring a name a second time replaces the
        // earlier entity and deletes it, so pointers to it must not be kept.
        auto* entity = new XPEntity(&document, XPString(name), nullptr, nullptr, nullptr);
        entity->appendChild(document.createTextNode(XPString(text)));
        document.getXPDoctype()->addEntity(entity);
    }

    // Compares addresses only and never follows the pointer, so it can be asked about a node that
    // has been freed.
    bool wasDeleted(const void* node)
    {
        return std::find(context.deletedNodes.begin(), context.deletedNodes.end(), node)
            != context.deletedNodes.end();
    }

    // Outlive the document, which deletes what is left when it goes.
    bool removedDeleted = false;
    bool reinsertedDeleted = false;
    bool heldDeleted = false;
    bool countedDeleted = false;
    bool innerDeleted = false;
    RecordingContext context;
    TestDocument document{&context};
};

// Tells when it is destroyed.
class TrackedElement : public XPElement {
public:
    TrackedElement(XPDocument* document, bool* deleted)
        : XPElement(document, XPString("tracked"), nullptr, XPString("tracked"), XPString(),
                    nullptr, 0)
        , m_deleted(deleted)
    {
    }
    ~TrackedElement() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

class NamedFactory : public XPElementFactory {
public:
    explicit NamedFactory(XPDocument* document) : XPElementFactory(document) {}
    XPElement* createElement(const XPString& localName, XPNamedNodeMap* attributes,
                             const XPString& prefix, const XPNamespace* ns) override
    {
        // The last argument comes back from getClientTypeInfo, where 256 tells this factory's
        // elements from the default ones, which give 0.
        return new XPElement(getDocument(), XPString(), attributes, localName, prefix, ns, 256);
    }
};

} // namespace

TEST_F(DocumentTest, CreatesEveryNodeKind)
{
    struct Case {
        XPNode* node;
        uint16_t type;
        int classId;
        const char* name;
    };
    const Case cases[] = {
        {document.createElement(XPString("e")), ELEMENT_NODE, 8, "e"},
        {document.createAttribute(XPString("a")), ATTRIBUTE_NODE, 7, "a"},
        {document.createTextNode(XPString("t")), TEXT_NODE, 9, "#text"},
        {document.createCDATASection(XPString("c")), CDATA_SECTION_NODE, 11, "#cdata-section"},
        {document.createEntityReference(XPString("amp")), ENTITY_REFERENCE_NODE, 15, "amp"},
        {document.createProcessingInstruction(XPString("pi"), XPString("d")),
         PROCESSING_INSTRUCTION_NODE, 16, "pi"},
        {document.createComment(XPString("c")), COMMENT_NODE, 10, "#comment"},
        {document.createDocumentFragment(), DOCUMENT_FRAGMENT_NODE, 17, "#document-fragment"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.node, nullptr) << c.name;
        EXPECT_EQ(c.node->getNodeType(), c.type) << c.name;
        EXPECT_EQ(c.node->getClass(), c.classId) << c.name;
        EXPECT_EQ(str(c.node->getNodeName()), c.name);
        EXPECT_EQ(c.node->getOwnerDocument(), &document) << c.name;
        // A new node has no parent yet, so it must already be on the removed-node chain; otherwise
        // nothing would free one that is never inserted.
        EXPECT_NE(c.node->getRemovedNodeContainer(), nullptr) << c.name;
    }
    EXPECT_EQ(document.getClass(), 18);
    EXPECT_TRUE(document.isInDocument());
    EXPECT_EQ(document.getImplementation(), &context.implementation);
    EXPECT_EQ(domCode([&] { document.importNode(nullptr, true); }), UNIMPLEMENTED_DOM_ERR);
}

TEST_F(DocumentTest, QualifiedNamesAndNamespaces)
{
    // The xml prefix is enough to find its namespace when the URI is empty, but a URI that
    // contradicts the prefix is refused, for elements and attributes alike.
    XPElement* xmlElement = document.createElementNS(XPString(""), XPString("xml:a"));
    EXPECT_TRUE(xmlElement->isInNamespace(kNamespaceTypeXML));
    EXPECT_EQ(str(xmlElement->getLocalName()), "a");
    EXPECT_EQ(domCode([&] { document.createElementNS(XPString("urn:u"), XPString("xml:a")); }),
              NAMESPACE_ERR);
    EXPECT_EQ(domCode([&] { document.createAttributeNS(XPString("urn:u"), XPString("xml:a")); }),
              NAMESPACE_ERR);

    XPElement* one = document.createElementNS(XPString("urn:new"), XPString("p:a"));
    XPElement* two = document.createElementNS(XPString("urn:new"), XPString("p:a"));
    // The pointers are compared, not the URIs: the second call must find the namespace object of
    // the first instead of making another.
    EXPECT_EQ(one->getNamespace(), two->getNamespace());
    EXPECT_EQ(one->getNamespace()->getType(), 256);
    EXPECT_EQ(str(one->getPrefix()), "p");

    XPAttr* plain = document.createAttributeNS(XPString(""), XPString("a"));
    EXPECT_TRUE(plain->isInAnonymousNamespace());
    EXPECT_TRUE(plain->getPrefix().empty());
    // A tag name with a colon is not split by createElement.
    EXPECT_EQ(str(document.createElement(XPString("p:q"))->getLocalName()), "p:q");
}

TEST_F(DocumentTest, DocumentElementIsTheFirstRootVocabularyElement)
{
    document.appendChild(document.createComment(XPString("c")));
    XPElement* foreign = document.createElementNS(XPString("urn:other"), XPString("o"));
    document.appendChild(foreign);
    // Neither child counts: a comment is no element, and the foreign element is outside the root
    // vocabulary.
    EXPECT_EQ(document.getDocumentElement(), nullptr);
    XPElement* root = document.createElement(XPString("root"));
    document.appendChild(root);
    EXPECT_EQ(document.getDocumentElement(), root);
}

TEST_F(DocumentTest, FindsTheFactoryRegisteredForANamespaceAndName)
{
    NamedFactory special(&document);
    // The key is the namespace URI, a colon and the local name. Both parts must match, so another
    // name or an unknown namespace type gives the document's default factory.
    document.setXPElementFactory(&special, XPString(std::string(kRootURI).append(":special").c_str()));
    EXPECT_EQ(document.getXPElementFactory(kNamespaceTypeRootElement, 0, XPString("special")),
              &special);
    EXPECT_EQ(document.getXPElementFactory(kNamespaceTypeRootElement, 0, XPString("plain")),
              &document.factory());
    EXPECT_EQ(document.getXPElementFactory(999, 0, XPString("special")), &document.factory());

    XPElement* made = document.createElement(XPString("special"));
    EXPECT_EQ(made->getClientTypeInfo(), 256);
    EXPECT_EQ(document.createElement(XPString("plain"))->getClientTypeInfo(), 0);

    XPDocument bare(nullptr);
    EXPECT_EQ(domCode([&] { bare.createElement(XPString("e")); }), INVALID_ACCESS_ERR);
    EXPECT_EQ(bare.createTextNode(XPString("t")), nullptr);
}

TEST_F(DocumentTest, GarbageCollectDeletesDetachedNodesButKeepsReinsertedOnes)
{
    XPElement* root = document.createElement(XPString("root"));
    document.appendChild(root);
    XPElement* removed = new TrackedElement(&document, &removedDeleted);
    XPElement* reinserted = new TrackedElement(&document, &reinsertedDeleted);
    root->appendChild(removed);
    root->appendChild(reinserted);
    // Removal puts both elements on the chain; appending one again has to take it off, or the
    // collection below would delete a child that root still links to.
    root->removeChild(removed);
    root->removeChild(reinserted);
    root->appendChild(reinserted);

    document.garbageCollect();
    EXPECT_TRUE(removedDeleted);
    EXPECT_FALSE(reinsertedDeleted);
    EXPECT_EQ(reinserted->getParentNode(), root);
    // The head is a record that stays even when the chain is empty, so an empty chain shows as a
    // head with no next record.
    EXPECT_EQ(document.getRemovedNodeChainHead()->getNextContainer(), nullptr);
}

// A node a script still names (a framework peer or a reference count)
// must not be freed under it.
TEST_F(DocumentTest, GarbageCollectSparesNodesAFrameworkStillHolds)
{
    XPElement* held = new TrackedElement(&document, &heldDeleted);
    // The peer is just a non-null number; filling the slot as a strong peer is what makes the
    // element count as held.
    held->setPeer(3, reinterpret_cast<void*>(0x7), kSOMPeerStrong);
    XPElement* counted = new TrackedElement(&document, &countedDeleted);
    SOMAddRef(counted);

    document.garbageCollect();
    EXPECT_FALSE(heldDeleted);
    EXPECT_FALSE(countedDeleted);
    EXPECT_EQ(str(held->getNodeName()), "tracked");
    // A spared node stays on the chain, so a later collection can still free it once the hold is
    // gone.
    EXPECT_NE(held->getRemovedNodeContainer(), nullptr);

    // A held node inside a collected branch survives, detached.
    XPElement* branch = document.createElement(XPString("branch"));
    // Only inner is held. Collecting branch must cut inner loose and put it on the chain in its
    // own right, with its text child still attached; a parent pointer into the deleted branch
    // would dangle.
    XPElement* inner = new TrackedElement(&document, &innerDeleted);
    branch->appendChild(inner);
    inner->appendChild(document.createTextNode(XPString("kept with it")));
    SOMAddRef(inner);
    document.garbageCollect();
    EXPECT_FALSE(innerDeleted);
    EXPECT_EQ(inner->getParentNode(), nullptr);
    EXPECT_NE(inner->getRemovedNodeContainer(), nullptr);
    EXPECT_TRUE(inner->hasChildNodes());
    // Inner has no parent and no other hold left, so dropping the last reference deletes it at
    // once, without a collection.
    SOMRelease(inner);
    EXPECT_TRUE(innerDeleted);

    SOMRelease(counted);  // the last reference: its cleanup deletes it
    EXPECT_TRUE(countedDeleted);
    held->setPeer(3, nullptr, kSOMPeerDefault);
    document.garbageCollect();
    EXPECT_TRUE(heldDeleted);
    EXPECT_EQ(document.getRemovedNodeChainHead()->getNextContainer(), nullptr);
}

TEST_F(DocumentTest, TellsItsContextAboutDeletions)
{
    RecordingContext other;
    std::vector<void*> expected;
    {
        TestDocument doomed(&context);
        XPElement* root = doomed.createElement(XPString("root"));
        doomed.appendChild(root);
        // The objects carry their own addresses as host data, so the context's records can be
        // matched to them after they are gone.
        root->setExternalContextData(root);
        XPNodeList* children = root->getChildNodes();
        children->setExternalContextData(children);
        XPTagList* tags = doomed.getElementsByTagName(XPString("*"));
        tags->setExternalContextData(tags);
        root->setAttribute(XPString("a"), XPString("1"));
        root->getAttributes()->setExternalContextData(root->getAttributes());
        doomed.setExternalContextData(&doomed);
        expected = {root, children, tags, root->getAttributes(), &doomed};
    }
    EXPECT_TRUE(wasDeleted(expected[0]));
    EXPECT_EQ(context.deletedSibsLists, std::vector<void*>{expected[1]});
    EXPECT_EQ(context.deletedTagLists, std::vector<void*>{expected[2]});
    EXPECT_EQ(context.deletedMaps, std::vector<void*>{expected[3]});
    EXPECT_TRUE(wasDeleted(expected[4]));
}

namespace {

class PlainListener : public XPEventListenerImpl {
public:
    void handleEvent(XPEvent*) override {}
};

} // namespace

TEST_F(DocumentTest, ANewContextDropsTheListenersMadeForTheOldOne)
{
    PlainListener listener;
    RecordingContext other;
    XPElement* root = document.createElement(XPString("root"));
    document.appendChild(root);
    XPElement* child = document.createElement(XPString("child"));
    root->appendChild(child);
    child->addEventListener(XPString("click"), &listener, false);
    EXPECT_NE(child->getListeners(), nullptr);

    document.setXPContext(&context);  // unchanged: nothing happens
    EXPECT_NE(child->getListeners(), nullptr);
    document.setXPContext(&other);
    EXPECT_EQ(child->getListeners(), nullptr);
    EXPECT_EQ(document.getImplementation(), &other.implementation);
    // The fixture's document outlives the local context, so it must point back to the fixture's
    // context before other is destroyed.
    document.setXPContext(&context);
}

TEST_F(DocumentTest, KeepsItsDocumentTypeAndPrintsIt)
{
    auto* doctype = new XPDocumentType(&document, XPString("svg"), XPString("-//P//ID"),
                                       XPString("s.dtd"), XPString("<!ENTITY x 'y'>"));
    document.setDoctype(doctype);
    EXPECT_EQ(document.getDoctype(), doctype);
    // The document now owns the doctype directly. It has to be off the chain, or a collection
    // would free it while the document still points to it.
    EXPECT_EQ(doctype->getRemovedNodeContainer(), nullptr);
    EXPECT_EQ(domCode([&] { doctype->getInternalSubset(); }), UNIMPLEMENTED_DOM_ERR);
    // Owned outside the tree: it cannot hang in the tree too.
    EXPECT_EQ(domCode([&] { document.appendChild(doctype); }), HIERARCHY_REQUEST_ERR);
    declare("e", "v\"w");
    EXPECT_EQ(markup(doctype),
              "<!DOCTYPE svg PUBLIC \"-//P//ID\"\n  \"s.dtd\" [\n"
              "    <!ENTITY e \"v&quot;w\">\n]>\n");

    auto* systemOnly = new XPDocumentType(&document, XPString("svg"), XPString(),
                                          XPString("S"), XPString());
    EXPECT_EQ(markup(systemOnly), "<!DOCTYPE svg SYSTEM \"S\">\n");
    systemOnly->setSystemId(XPString(""));
    EXPECT_EQ(markup(systemOnly), "<!DOCTYPE svg>\n");

    XPDocumentType orphan(nullptr, XPString("n"), XPString(), XPString(), XPString());
    // The setter stores before it notifies, so the error for the missing owner document comes too
    // late to stop the change: the new identifier stays.
    EXPECT_EQ(domCode([&] { orphan.setPublicId(XPString("p")); }), INVALID_ACCESS_ERR);
    EXPECT_EQ(str(orphan.getPublicId()), "p");

    document.appendChild(document.createElement(XPString("svg")));
    // The XML declaration with its newline is 38 characters and the empty root with its newline is
    // 7, so these checks cover the two ends of the output and skip the doctype between them.
    EXPECT_EQ(markup(&document).substr(0, 38), "<?xml version=\"1.0\" standalone=\"no\"?>\n");
    EXPECT_EQ(markup(&document).substr(markup(&document).size() - 7), "<svg/>\n");
}

TEST_F(DocumentTest, EntitiesAndEntityReferences)
{
    declare("e", "first");
    declare("e", "second");  // replaces (and deletes) the first
    EXPECT_EQ(document.getDoctype()->getEntities()->getLength(), 1u);
    // Adding the entity it already holds changes nothing: the map keeps
    // it, and collection must not free it under the map.
    XPNode* held = document.getDoctype()->getEntities()->item(0);
    document.getDoctype()->addEntity(held);
    document.garbageCollect();
    EXPECT_EQ(held->getRemovedNodeContainer(), nullptr);
    EXPECT_EQ(document.getDoctype()->getEntities()->item(0), held);
    EXPECT_EQ(document.getDoctype()->getEntities()->getLength(), 1u);
    declare("nested", "[&e;]");

    // Entity e was replaced above, so the brackets close around second, not first.
    XPEntityReference* reference = document.createEntityReference(XPString("nested"));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(str(reference->expandTextValue()), "[second]");
    EXPECT_EQ(markup(reference), "[second]");

    // An undeclared name still gives a reference, with a child whose value is empty, while a
    // malformed character reference gives null: Z is not a hexadecimal digit.
    XPEntityReference* unknown = document.createEntityReference(XPString("unknown"));
    ASSERT_NE(unknown, nullptr);
    ASSERT_NE(unknown->getFirstChild(), nullptr);
    EXPECT_TRUE(unknown->getFirstChild()->getNodeValue().empty());
    EXPECT_EQ(document.createEntityReference(XPString("#xZ1")), nullptr);

    // An attribute value reads through its entity reference children.
    XPAttr* attribute = document.createAttribute(XPString("a"));
    XPEntityReference* inner = document.createEntityReference(XPString("e"));
    // No entity is declared under this name, so the value comes from the children alone: a from
    // the text, second from the inner reference and nothing from the comment, which makes asecond.
    auto* outer = new XPEntityReference(&document, XPString("outer"));
    outer->appendChild(document.createTextNode(XPString("a")));
    outer->appendChild(inner);
    outer->appendChild(document.createComment(XPString("skip")));
    EXPECT_EQ(str(outer->expandTextValue()), "asecond");
    attribute->appendChild(outer);
    EXPECT_EQ(str(attribute->getValue()), "asecond");

    // Entities never hang in the tree: their map owns their links.
    XPNode* entity = document.getDoctype()->getEntities()->item(0);
    EXPECT_EQ(domCode([&] { document.createElement(XPString("x"))->appendChild(entity); }),
              HIERARCHY_REQUEST_ERR);
}

TEST_F(DocumentTest, EntityExpansionIsBoundedAndLeavesTheTextOnFailure)
{
    // Two different cycles: self expands to itself and never gets longer, while loop gains one x
    // per round, so a limit on length alone would stop only the second.
    declare("self", "&self;");
    declare("loop", "x&loop;");
    // Ten references to the level below at every level: 10^8 leaves.
    declare("l0", "");
    const char* names[] = {"l0", "l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8"};
    // Level 1 holds ten references to l0, level 2 ten to l1, and so on. Nothing is circular, and
    // as l0 is empty no text builds up, so neither a cycle check nor a length limit is enough: the
    // amount of expansion has to be bounded.
    for (int level = 1; level < 9; ++level) {
        std::string text;
        for (int i = 0; i < 10; ++i)
            text += std::string("&") + names[level - 1] + ";";
        declare(names[level], text.c_str());
    }
    declare("big", "0123456789012345678901234567890123456789");

    for (const char* name : {"self", "loop", "l8"}) {
        XPString text = XPString("<&") + XPString(name) + XPString(";>");
        // Expansion works in place, so a copy is needed to show that a failed call leaves the text
        // as it was, with no half-expanded result.
        const XPString before = text;
        EXPECT_FALSE(document.expandEntities(text, true)) << name;
        EXPECT_EQ(str(text), str(before)) << name;
        EXPECT_EQ(document.createEntityReference(XPString(name)), nullptr) << name;
    }
    // Ordinary growth stays within the bound: the five characters of the first reference become
    // the forty digits of big, and the predefined one adds an ampersand, 41 characters in all.
    XPString ok("&big;&amp;");
    EXPECT_TRUE(document.expandEntities(ok, true));
    EXPECT_EQ(str(ok), "0123456789012345678901234567890123456789&");
    // The document still works afterwards.
    EXPECT_NE(document.createEntityReference(XPString("big")), nullptr);
}

TEST_F(DocumentTest, ProcessingInstructionPseudoAttributes)
{
    XPProcessingInstruction* pi =
        document.createProcessingInstruction(XPString("xml-stylesheet"), XPString(""));
    struct Case {
        const char* data;
        const char* name;
        bool found;
        const char* value;
    };
    // A malformed pair does not spoil those before it: with an unquoted b, a is still found. The
    // first of two equal names wins, an undeclared reference vanishes from the value, leaving xy,
    // and a missing closing quote yields no pair.
    const Case cases[] = {
        {"a=\"1\" b='2'", "b", true, "2"},
        {"a = \"x\"", "a", true, "x"},
        {"a=\"1\" b=2", "a", true, "1"},
        {"a=\"1\" b=2", "b", false, ""},
        {"a=\"1\" a=\"2\"", "a", true, "1"},
        {"v=\"x&amp;y\"", "v", true, "x&y"},
        {"v=\"x&nope;y\"", "v", true, "xy"},
        {"v=\"unterminated", "v", false, ""},
    };
    for (const Case& c : cases) {
        pi->setData(XPString(c.data));
        // Reusing one node also shows that recomputing discards the pairs of earlier cases: b is
        // found in the first case but not in the fourth.
        pi->computePseudoAttributeValues();
        XPString value;
        EXPECT_EQ(pi->findPseudoAttributeValue(XPString(c.name), value), c.found) << c.data;
        EXPECT_EQ(str(pi->findPseudoAttributeValue(XPString(c.name))), c.value) << c.data;
    }
    pi->setData(XPString("k=\"old\""));
    pi->computePseudoAttributeValues();
    pi->setData(XPString("a=\"new\""));
    // The pairs stay those of the old data until they are recomputed.
    EXPECT_EQ(str(pi->findPseudoAttributeValue(XPString("k"))), "old");
    EXPECT_EQ(str(pi->findPseudoAttributeValue(XPString("a"))), "");
    EXPECT_EQ(markup(pi), "<?xml-stylesheet a=\"new\"?>");
    EXPECT_EQ(str(pi->getNodeValue()), "a=\"new\"");
}

TEST_F(DocumentTest, CopiedDocument)
{
    document.setActualEncoding(XPString("UTF-8"));
    document.setVersion(XPString("1.0"));
    declare("e", "v");
    document.appendChild(document.createElement(XPString("root")));

    XPNode* copy = document.cloneNode(true);
    auto* copied = static_cast<XPDocument*>(copy);
    // The version carries over, while the actual encoding and the default element factory do not.
    EXPECT_TRUE(copied->getActualEncoding().empty());
    EXPECT_EQ(str(copied->getVersion()), "1.0");
    EXPECT_EQ(copied->getDefaultXPElementFactory(), nullptr);
    ASSERT_NE(copied->getDoctype(), nullptr);
    // The copy must have a doctype of its own, entities included; a shared one would be owned by
    // two documents.
    EXPECT_NE(copied->getDoctype(), document.getDoctype());
    EXPECT_EQ(copied->getDoctype()->getEntities()->getLength(), 1u);
    ASSERT_NE(copied->getDocumentElement(), nullptr);
    EXPECT_EQ(copied->getDocumentElement()->getOwnerDocument(), copied);
    // The copy belongs to the caller, and nothing in the fixture would delete it.
    delete copy;
}
