/*
 * Checks elements together with their attribute map, whose attributes have two forms. They begin
 * as name and value records, counted by getPairCount(), and become XPAttr nodes when a node is
 * asked for; getLength() counts both. Lookup, change reports, errors, printing and copying are
 * followed across that conversion. The later tests turn to default listeners and to maps with so
 * many entries that the way they are stored or searched matters.
 */
#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "SVGAtom.h"
#include "XPAtom.h"
#include "XPAttr.h"
#include "XPDocumentType.h"
#include "XPEntity.h"
#include "XPEventListener.h"
#include "XPNamedNodeMap.h"
#include "XPText.h"

using namespace domtest;

namespace {

// Each test gets a fixture of its own, and so a fresh document and namespace catalog.
class ElementTest : public ::testing::Test {
protected:
    // The element notes each call of the attribute hook in its changes list, which the tests then
    // read.
    RecordingElement* recording(const char* name)
    {
        return new RecordingElement(&document, name);
    }

    // As the parser leaves them: three records in parse order.
    XPElement* parsedElement()
    {
        // The map has no owner while it is filled; the XPElement constructor below makes the
        // element its owner.
        auto* map = new XPNamedNodeMap(&document);
        map->setXPNamedItemValue(XPString("x"), XPString("1"));
        map->setXPNamedItemValueNS(kNamespaceTypeXLink, 0, XPString("xlink:href"),
                                   XPString("xlink"), XPString("href"), XPString("#a"));
        map->setXPNamedItemValue(XPString("y"), XPString("2"));
        return new XPElement(&document, XPString("e"), map, XPString("e"), XPString(),
                             document.getNamespaceCatalog()->find(kNamespaceTypeRootElement, 0),
                             0);
    }

    TestDocument document;
};

} // namespace

TEST_F(ElementTest, MapOfParsedAttributesBecomesNodesInParseOrder)
{
    XPElement* element = parsedElement();
    XPNamedNodeMap* map = element->getAttributes();
    EXPECT_EQ(map->getLength(), 3u);
    // Nothing has asked for a node yet, so the map holds records alone.
    EXPECT_EQ(map->getFirstAttr(), nullptr);

    // Asking for one item by index turns all three records into nodes and keeps their order: the
    // pair count falls from 3 to 0 while the length remains 3.
    XPNode* first = map->item(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(map->getPairCount(), 0);
    EXPECT_EQ(map->getLength(), 3u);
    EXPECT_EQ(str(first->getNodeName()), "x");
    EXPECT_EQ(str(map->item(1)->getNodeName()), "xlink:href");
    EXPECT_EQ(str(map->item(2)->getNodeValue()), "2");
    EXPECT_EQ(map->item(3), nullptr);
    EXPECT_EQ(static_cast<XPAttr*>(first)->getOwnerElement(), element);
    EXPECT_EQ(first->getRemovedNodeContainer(), nullptr);
}

TEST_F(ElementTest, NamespaceAwareLookup)
{
    XPElement* element = parsedElement();
    // By URI the catalog first yields the type and version; the next call gives them directly.
    // Both must reach the same record.
    EXPECT_EQ(str(element->getAttributeNS(XPString(kXLinkNamespaceURI), XPString("href"))), "#a");
    EXPECT_EQ(str(element->getAttributeNS(kNamespaceTypeXLink, 0, XPString("href"), nullptr)),
              "#a");
    // Version -1: any version; the draft version 1 does not match.
    EXPECT_TRUE(element->getAttributeNS(kNamespaceTypeXLink, 1, XPString("href"), nullptr).empty());
    EXPECT_EQ(str(element->getAttributeNS(kNamespaceTypeXLink, -1, XPString("href"), nullptr)),
              "#a");
    // No namespace: type 1, and the empty URI.
    EXPECT_EQ(str(element->getAttributeNS(kNamespaceTypeUnbound, 0, XPString("x"), nullptr)),
              "1");
    // The empty URI goes through the catalog too, which has to know it for y to be found.
    EXPECT_EQ(str(element->getAttributeNS(XPString(""), XPString("y"))), "2");
    EXPECT_TRUE(element->hasAttributeNS(XPString(kXLinkNamespaceURI), XPString("href")));
    // x exists, but without a namespace, so a lookup in the XLink namespace must not find it.
    EXPECT_FALSE(element->hasAttributeNS(XPString(kXLinkNamespaceURI), XPString("x")));
    // A local name with a colon never matches the namespace forms.
    EXPECT_EQ(element->getAttributeNodeNS(XPString(kXLinkNamespaceURI), XPString("xlink:href")),
              nullptr);

    XPAttr* href = element->getAttributeNodeNS(XPString(kXLinkNamespaceURI), XPString("href"));
    ASSERT_NE(href, nullptr);
    EXPECT_TRUE(href->isInAnyXLinkNamespace());
    EXPECT_EQ(str(href->getPrefix()), "xlink");
    EXPECT_EQ(element->getAttributes()->getPairCount(), 2);  // only that one was converted
}

TEST_F(ElementTest, MissingAttributesAnswerEmptyOrTheDefault)
{
    XPElement* element = document.createElement(XPString("e"));
    const XPString fallback("fallback");
    // The element has no map yet, so the questions up to the first setAttribute take the early way
    // out in getAttribute.
    EXPECT_FALSE(element->getAttribute(XPString("none")).isNull());
    EXPECT_TRUE(element->getAttribute(XPString("none")).empty());
    EXPECT_EQ(str(element->getAttribute(XPString("none"), &fallback)), "fallback");
    // Gives the element a map, so the same question now goes through the map's own lookup and must
    // get the same answer.
    element->setAttribute(XPString("some"), XPString("v"));
    EXPECT_EQ(str(element->getAttribute(XPString("none"), &fallback)), "fallback");
    // A value set to empty text must come back empty but not null.
    element->setAttribute(XPString("blank"), XPString(""));
    EXPECT_FALSE(element->getAttribute(XPString("blank")).isNull());
}

TEST_F(ElementTest, HookSeesEveryValueChange)
{
    RecordingElement* element = recording("e");
    element->setAttribute(XPString("a"), XPString("1"));
    element->setAttribute(XPString("a"), XPString("1"));  // a record: reported again
    ASSERT_EQ(element->changes.size(), 2u);
    EXPECT_EQ(element->changes[0].name, "a");
    EXPECT_FALSE(element->changes[0].removed);
    EXPECT_EQ(element->changes[0].type, kNamespaceTypeAnonymous);

    XPAttr* node = element->getAttributeNode(XPString("a"));  // conversion: not reported
    EXPECT_EQ(element->changes.size(), 2u);
    element->setAttribute(XPString("a"), XPString("1"));  // a node: reported again
    EXPECT_EQ(element->changes.size(), 3u);

    // The attribute's value follows its child text, so editing that text node turns "1" into "12"
    // and must be reported like a set.
    static_cast<XPText*>(node->getFirstChild())->appendData(XPString("2"));
    ASSERT_EQ(element->changes.size(), 4u);
    EXPECT_EQ(element->changes[3].value, "12");

    // The removal carries the last value, "12", and not the one first set.
    element->removeAttribute(XPString("a"));
    ASSERT_EQ(element->changes.size(), 5u);
    EXPECT_TRUE(element->changes[4].removed);
    EXPECT_EQ(element->changes[4].value, "12");

    // Detached, the attribute tells nobody.
    node->setValue(XPString("3"));
    EXPECT_EQ(element->changes.size(), 5u);
    element->removeAttribute(XPString("never"));
    EXPECT_EQ(element->changes.size(), 5u);
}

TEST_F(ElementTest, SetNamedItemReplacesAndReportsRemovalFirst)
{
    RecordingElement* element = recording("e");
    element->setAttribute(XPString("a"), XPString("old"));
    XPAttr* fresh = document.createAttribute(XPString("a"));
    fresh->setValue(XPString("new"));
    // Drops the report of the first set, so the two entries checked below come from setNamedItem
    // alone.
    element->changes.clear();

    // The old attribute is still a record here, yet the map has to return it as a node.
    XPNode* old = element->getAttributes()->setNamedItem(fresh);
    ASSERT_NE(old, nullptr);
    XPAttr* oldAttribute = static_cast<XPAttr*>(old);
    EXPECT_EQ(oldAttribute->getOwnerElement(), nullptr);
    EXPECT_TRUE(oldAttribute->getSpecified());
    // The displaced node now has a container for removed nodes, which a node held by the map does
    // not.
    EXPECT_NE(old->getRemovedNodeContainer(), nullptr);
    // The removal must come first: a subclass told in the reverse order would end up treating the
    // attribute as gone.
    ASSERT_EQ(element->changes.size(), 2u);
    EXPECT_TRUE(element->changes[0].removed);
    EXPECT_EQ(element->changes[0].value, "old");
    EXPECT_FALSE(element->changes[1].removed);
    EXPECT_EQ(element->changes[1].value, "new");
    EXPECT_EQ(fresh->getOwnerElement(), element);
}

TEST_F(ElementTest, MapAndNodeErrors)
{
    XPElement* element = document.createElement(XPString("e"));
    XPElement* other = document.createElement(XPString("o"));
    other->setAttribute(XPString("a"), XPString("1"));
    XPAttr* owned = other->getAttributeNode(XPString("a"));
    // A second document makes an attribute that nobody owns but that is foreign, so only the
    // document check can refuse it.
    TestDocument elsewhere;
    XPAttr* foreign = elsewhere.createAttribute(XPString("f"));
    // The map must exist: removeAttributeNode(nullptr) gets to INVALID_ACCESS_ERR only past the
    // check for a missing map.
    XPNamedNodeMap* map = element->getOrCreateAttributes();

    EXPECT_EQ(domCode([&] { map->setNamedItem(owned); }), INUSE_ATTRIBUTE_ERR);
    EXPECT_EQ(domCode([&] { element->setAttributeNode(owned); }), INUSE_ATTRIBUTE_ERR);
    EXPECT_EQ(domCode([&] { map->setNamedItem(foreign); }), WRONG_DOCUMENT_ERR);
    EXPECT_EQ(domCode([&] { element->setAttributeNode(foreign); }), WRONG_DOCUMENT_ERR);
    EXPECT_EQ(domCode([&] { map->removeNamedItem(XPString("none")); }), NOT_FOUND_ERR);
    // A new element has no map, so the call ends at that check before the attribute is looked at.
    EXPECT_EQ(domCode([&] { document.createElement(XPString("bare"))->removeAttributeNode(owned); }),
              NOT_FOUND_ERR);
    EXPECT_EQ(domCode([&] { element->removeAttributeNode(nullptr); }), INVALID_ACCESS_ERR);
    // A tree node in a map would have its tree links overwritten.
    EXPECT_EQ(domCode([&] { map->setNamedItem(other); }), HIERARCHY_REQUEST_ERR);
    EXPECT_EQ(map->getLength(), 0u);
}

TEST_F(ElementTest, NamespaceFormsOfTheMapReplaceAndRemoveByNamespaceAndLocalName)
{
    XPElement* element = parsedElement();
    XPNamedNodeMap* map = element->getAttributes();
    // Has the namespace and local name of the parsed xlink:href but another prefix, so it must
    // count as the same attribute.
    XPAttr* href = document.createAttributeNS(XPString(kXLinkNamespaceURI), XPString("l:href"));
    href->setValue(XPString("#b"));

    XPNode* old = map->setNamedItemNS(href);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(str(old->getNodeValue()), "#a");
    EXPECT_EQ(map->getLength(), 3u);
    EXPECT_EQ(str(element->getAttributeNS(kNamespaceTypeXLink, 0, XPString("href"), nullptr)),
              "#b");

    EXPECT_EQ(map->removeNamedItemNS(XPString(kXLinkNamespaceURI), XPString("href")), href);
    EXPECT_EQ(href->getOwnerElement(), nullptr);
    // The map's own removal throws for a missing attribute, where removeAttributeNS of the element
    // stays quiet.
    EXPECT_EQ(domCode([&] { map->removeNamedItemNS(XPString(kXLinkNamespaceURI), XPString("href")); }),
              NOT_FOUND_ERR);
    EXPECT_EQ(map->getLength(), 2u);
}

TEST_F(ElementTest, SetAttributeNodeOfTheSameElementIsRemovedAndAddedAgain)
{
    XPElement* element = document.createElement(XPString("e"));
    element->setAttribute(XPString("a"), XPString("1"));
    XPAttr* node = element->getAttributeNode(XPString("a"));
    // The node removed is the node set: it comes back, held by the map again.
    EXPECT_EQ(element->setAttributeNode(node), node);
    EXPECT_EQ(element->getAttributeNode(XPString("a")), node);
    EXPECT_EQ(node->getOwnerElement(), element);
    // Adding the node again must clear the container its removal gave it.
    EXPECT_EQ(node->getRemovedNodeContainer(), nullptr);
    // The same through the namespace form, which finds the node by namespace URI and local name.
    EXPECT_EQ(element->setAttributeNodeNS(node), node);
    EXPECT_EQ(element->getAttributeNode(XPString("a")), node);
    EXPECT_EQ(node->getOwnerElement(), element);
    EXPECT_EQ(element->getAttributes()->getLength(), 1u);
}

TEST_F(ElementTest, SetAttributeNSAndTheXmlPrefix)
{
    XPElement* element = document.createElement(XPString("e"));
    element->setAttributeNS(XPString(kXMLNamespaceURI), XPString("xml:lang"), XPString("en"));
    EXPECT_EQ(str(element->getAttributeNS(kNamespaceTypeXML, 0, XPString("lang"), nullptr)), "en");
    // The xml prefix may not go with another URI, and the refused call must not store anything;
    // the length checked at the end counts on that.
    EXPECT_EQ(domCode([&] {
                  element->setAttributeNS(XPString("urn:x"), XPString("xml:lang"), XPString("x"));
              }),
              NAMESPACE_ERR);
    element->setAttributeNS(XPString("urn:new"), XPString("n:a"), XPString("1"));
    // The prefix differs but namespace and local name agree, so this replaces the value "1". The
    // length of 2 is xml:lang and this one attribute.
    element->setAttributeNS(XPString("urn:new"), XPString("m:a"), XPString("2"));
    EXPECT_EQ(str(element->getAttributeNS(XPString("urn:new"), XPString("a"))), "2");
    EXPECT_EQ(element->getAttributes()->getLength(), 2u);
}

TEST_F(ElementTest, DefaultsNeverOverrideAndStayUnspecified)
{
    SVGAtom atoms;
    // setDefaultAttributeNS takes the name as an atom number, so the test cannot go on if the
    // lookup gives -1 for "fill".
    const int16_t fill = XPAtom::stringID(XPString("fill"));
    ASSERT_NE(fill, -1);

    RecordingElement* element = recording("e");
    element->setDefaultAttributeNS(kNamespaceTypeAnonymous, fill, XPString("black"));
    ASSERT_EQ(element->changes.size(), 1u);
    EXPECT_EQ(element->changes[0].value, "black");
    EXPECT_EQ(element->getAttributes()->getPair(0).m_specified, false);

    // The value "black" is already there, so a second default changes nothing.
    element->setDefaultAttributeNS(kNamespaceTypeAnonymous, fill, XPString("red"));
    EXPECT_EQ(str(element->getAttribute(XPString("fill"))), "black");
    // A normal set does replace a default, but the record keeps its unspecified mark, and the node
    // made from it later carries the mark on.
    element->setAttribute(XPString("fill"), XPString("blue"));
    EXPECT_EQ(str(element->getAttribute(XPString("fill"))), "blue");
    EXPECT_EQ(element->getAttributes()->getPair(0).m_specified, false);
    XPAttr* node = element->getAttributeNode(XPString("fill"));
    EXPECT_FALSE(node->getSpecified());
}

TEST_F(ElementTest, PrintingEscapesValuesAndClosesEmptyElements)
{
    XPElement* element = document.createElement(XPString("x"));
    EXPECT_EQ(markup(element), "<x/>");

    element->setAttribute(XPString("r"), XPString("a<b&\"c"));
    element->setAttribute(XPString("xmlns:xmlns"), XPString("u"));
    EXPECT_EQ(markup(element), "<x r=\"a&lt;b&amp;&quot;c\" xmlns=\"u\"/>");

    element->getAttributeNode(XPString("r"));  // a node prints the same way
    // Once r is a node it has left the records, and the remaining records print before the nodes,
    // so xmlns now comes first.
    EXPECT_EQ(markup(element), "<x xmlns=\"u\" r=\"a&lt;b&amp;&quot;c\"/>");

    element->appendChild(document.createTextNode(XPString("1<2")));
    EXPECT_EQ(markup(element), "<x xmlns=\"u\" r=\"a&lt;b&amp;&quot;c\">1&lt;2</x>");
}

TEST_F(ElementTest, CopiedElementOwnsACopiedMap)
{
    XPElement* element = parsedElement();
    // Makes the map mixed, one node and two records, so that the copy has to handle both forms.
    element->getAttributeNode(XPString("x"));
    auto* copy = static_cast<XPElement*>(element->cloneNode(false));
    EXPECT_NE(copy->getAttributes(), element->getAttributes());
    EXPECT_EQ(copy->getAttributes()->getOwnerElement(), copy);
    EXPECT_EQ(copy->getAttributes()->getLength(), 3u);
    XPAttr* copied = copy->getAttributeNode(XPString("x"));
    // Each element needs its own node for x, since a node names a single owner element.
    EXPECT_NE(copied, element->getAttributeNode(XPString("x")));
    EXPECT_EQ(copied->getOwnerElement(), copy);
    EXPECT_EQ(copied->getRemovedNodeContainer(), nullptr);
}

TEST_F(ElementTest, ManyAttributeRecordsSurviveTheGrowthOfTheirArray)
{
    XPNamedNodeMap map(&document);
    const int count = 3000;
    for (int i = 0; i < count; ++i)
        map.setXPNamedItemValue(XPString(("a" + std::to_string(i)).c_str()),
                                XPString(std::to_string(i).c_str()));
    ASSERT_EQ(map.getPairCount(), count);
    // Samples every seventh name, from 0 to 2996. The last record, 2999, falls outside these steps
    // and is checked by position below.
    for (int i = 0; i < count; i += 7)
        EXPECT_EQ(str(map.getXPNamedItemValue(XPString(("a" + std::to_string(i)).c_str()),
                                              nullptr)),
                  std::to_string(i));
    EXPECT_EQ(str(map.getPair(count - 1).m_name), "a" + std::to_string(count - 1));
}

namespace {

// A script listener as event attributes make them; counts live copies.
class ScriptListener : public MatchableEventListener {
public:
    ScriptListener(const char* script, int* alive) : m_script(script), m_alive(alive)
    {
        ++*m_alive;
    }
    ~ScriptListener() override { --*m_alive; }
    void handleEvent(XPEvent*) override {}
    // Equal means two ScriptListeners with the same script text; for a listener of another class
    // the cast gives null and the answer is false.
    bool equals(XPEventListener* other) override
    {
        auto* script = dynamic_cast<ScriptListener*>(other);
        return script && script->m_script == m_script;
    }
    // The clone shares the counter, so it counts as one more live listener.
    MatchableEventListener* cloneListener() override
    {
        return new ScriptListener(m_script.c_str(), m_alive);
    }

private:
    std::string m_script;
    int* m_alive;
};

// Deletes the matchable listeners that leave a list, as the host does.
class DisposingContext : public RecordingContext {
public:
    void eventListenerRemoved(XPEventListener* listener) override { delete listener; }
};

} // namespace

TEST(ElementDefaultListener, OnePerTypeReplacedRemovedAndCloned)
{
    // Declared before the document, which is given its address, so that it is destroyed after the
    // document.
    DisposingContext context;
    TestDocument document(&context);
    int alive = 0;
    XPElement* element = document.createElement(XPString("e"));
    EXPECT_EQ(element->getDefaultEventListener(XPString("click")), nullptr);

    auto* first = new ScriptListener("a()", &alive);
    element->setDefaultEventListener(XPString("click"), first);
    EXPECT_EQ(element->getDefaultEventListener(XPString("click")), first);

    auto* second = new ScriptListener("b()", &alive);
    element->setDefaultEventListener(XPString("click"), second);
    EXPECT_EQ(element->getDefaultEventListener(XPString("click")), second);
    EXPECT_EQ(alive, 1);  // the replaced one was handed back to the context

    // Cloning the element clones its listener as well, so the copy holds a different object and
    // two are alive.
    XPNode* clone = element->cloneNode(false);
    auto* cloned = static_cast<XPElement*>(clone)->getDefaultEventListener(XPString("click"));
    EXPECT_NE(cloned, nullptr);
    EXPECT_NE(cloned, second);
    EXPECT_EQ(alive, 2);

    // Only the original's listener goes; the one still alive belongs to the clone.
    element->setDefaultEventListener(XPString("click"), nullptr);
    EXPECT_EQ(element->getDefaultEventListener(XPString("click")), nullptr);
    EXPECT_EQ(alive, 1);
}

// A map with many attributes searches through indexes; the answers about
// some names must not depend on how many other attributes there are.
TEST_F(ElementTest, LargeMapsAnswerLikeSmallOnes)
{
    // Asks a fixed list of questions and joins the answers into one string, so that two runs can
    // be compared whole. The number of fillers is the only difference between runs.
    const auto answers = [&](int fillers) {
        XPElement* element = document.createElement(XPString("e"));
        document.appendChild(element);
        for (int i = 0; i < fillers; ++i)
            element->setAttribute(XPString(("f" + std::to_string(i)).c_str()), XPString("filler"));
        XPNamedNodeMap* map = element->getOrCreateAttributes();
        element->setAttribute(XPString("a"), XPString("plain"));
        // The local name a occurs with and without a namespace, XLink comes in versions 2 and 1,
        // and x:a is used in two namespaces. An index that ignored part of the key, or settled
        // ties in another order, would give a different string.
        map->setXPNamedItemValueNS(kNamespaceTypeXLink, 2, XPString("xlink:a"), XPString("xlink"),
                                   XPString("a"), XPString("link2"));
        map->setXPNamedItemValueNS(kNamespaceTypeXLink, 1, XPString("xlink:a"), XPString("xlink"),
                                   XPString("a"), XPString("link1"));
        element->setAttributeNS(XPString("urn:x"), XPString("x:a"), XPString("x"));
        element->setAttributeNS(XPString("urn:y"), XPString("y:a"), XPString("y"));
        element->setAttributeNS(XPString("urn:z"), XPString("x:a"), XPString("same qualified name"));
        std::string out;
        const auto note = [&](const XPString& value) { out += str(value) + "|"; };
        const auto noteNode = [&](XPNode* node) { out += node ? str(node->getNodeValue()) + "|" : "null|"; };
        for (int round = 0; round < 2; ++round) {
            note(element->getAttribute(XPString("a")));
            note(element->getAttribute(XPString("x:a")));
            note(element->getAttributeNS(XPString("urn:x"), XPString("a")));
            note(element->getAttributeNS(XPString("urn:z"), XPString("a")));
            note(element->getAttributeNS(XPString(""), XPString("a")));
            // Covers any version (-1), one that was not stored (0) and the two that were.
            for (ENamespaceVersion version : {-1, 0, 1, 2})
                note(element->getAttributeNS(kNamespaceTypeXLink, version, XPString("a"), nullptr));
            note(element->getAttributeNS(kNamespaceTypeUnbound, 0, XPString("a"), nullptr));
            out += element->hasAttribute(XPString("y:a")) ? "has|" : "hasnot|";
            out += element->hasAttribute(XPString("b")) ? "has|" : "hasnot|";
            noteNode(map->getXPNamedItem(XPString("x:a"), false));
            noteNode(map->getXPNamedItemNS(XPString("urn:y"), XPString("a"), false));
            // The second round asks again once some have become nodes and
            // others have gone or changed.
            if (round == 0) {
                // Turns some records into nodes, then removes one attribute and changes two, so
                // whatever the map searches by must follow these changes.
                element->getAttributeNode(XPString("x:a"));
                element->getAttributeNodeNS(XPString("urn:y"), XPString("a"));
                map->getXPNamedItemNS(kNamespaceTypeXLink, 1, XPString("a"), true);
                element->removeAttributeNS(XPString("urn:y"), XPString("a"));
                element->setAttribute(XPString("a"), XPString("changed"));
                element->setAttributeNS(XPString("urn:x"), XPString("x:a"), XPString("x2"));
            }
        }
        // The fillers are subtracted so that the count can agree between runs.
        out += std::to_string(map->getLength() - static_cast<uint32_t>(fillers));
        return out;
    };
    EXPECT_EQ(answers(40), answers(0));
}

TEST_F(ElementTest, ManyEntitiesAreFoundAndReplacedByName)
{
    auto* doctype = new XPDocumentType(&document, XPString("r"), XPString(), XPString(), XPString());
    document.setDoctype(doctype);
    for (int i = 0; i < 50; ++i) {
        // i % 40 gives e0 to e39, and then e0 to e9 again for i from 40 to 49.
        auto* entity = new XPEntity(&document, XPString(("e" + std::to_string(i % 40)).c_str()), nullptr,
                                    nullptr, nullptr);
        // The child text is i itself, so it tells which entity of a name was kept.
        entity->appendChild(document.createTextNode(XPString(std::to_string(i).c_str())));
        doctype->addEntity(entity);  // the last ten replace earlier ones
    }
    XPNamedNodeMap* entities = doctype->getEntities();
    EXPECT_EQ(entities->getLength(), 40u);
    // e3 was added for i = 3 and again for i = 43, and the later one counts. e39 came once, and
    // e40 is not a name the loop makes.
    EXPECT_EQ(str(entities->getXPNamedItem(XPString("e3"), false)->getFirstChild()->getNodeValue()), "43");
    EXPECT_EQ(str(entities->getXPNamedItem(XPString("e39"), false)->getFirstChild()->getNodeValue()), "39");
    EXPECT_EQ(entities->getXPNamedItem(XPString("e40"), false), nullptr);
}
