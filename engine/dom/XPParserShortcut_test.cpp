// The parse takes shortcuts for what it met before (names known by the
// address the tokenizer hands them at, and the like). The first time an
// element is met it goes the general way; here each awkward element comes
// several times, in different company, and every later copy must be built
// exactly as the first was, and a second parser must build the same.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "XPAttr.h"
#include "XPNamedNodeMap.h"
#include "XPNameCache.h"
#include "XPParser.h"
#include "XPText.h"

namespace {

using domtest::str;

std::string text(const XPString& value)
{
    return value.isNull() ? "<null>" : "'" + str(value) + "'";
}

std::string namespaceOf(const XPNamespace* ns)
{
    // Namespaces a document declares are numbered in the order it meets
    // them: only their URI is the same from one document to the next.
    if (!ns)
        return "-";
    const std::string type = ns->getType() < 256 ? std::to_string(ns->getType()) : "declared";
    return type + "/" + std::to_string(ns->getVersion()) + "/" + str(ns->getURI());
}

// Everything a caller can learn of an element's own parse: its names, its
// records as the parse left them, then its attributes as nodes.
std::string describe(XPNode* element)
{
    std::string out = text(element->getNodeName()) + " local " + text(element->getLocalName())
                      + " prefix " + text(element->getPrefix()) + " ns "
                      + namespaceOf(element->getNamespace()) + " uri "
                      + text(element->getNamespaceURI()) + " {";
    XPNamedNodeMap* map = element->getXPAttributes();
    if (!map)
        return out + "no map}";
    for (int32_t i = 0; i < map->getPairCount(); ++i) {
        const XPNameValuePair& pair = map->getPair(i);
        out += " " + text(pair.m_name) + " atom " + std::to_string(pair.m_atomID) + " ns "
               + namespaceOf(pair.m_namespace) + " = " + text(pair.m_value) + ";";
    }
    out += " } [";
    for (uint32_t i = 0; i < map->getLength(); ++i) {
        auto* attribute = static_cast<XPAttr*>(map->item(i));
        out += " " + text(attribute->getNodeName()) + " local " + text(attribute->getLocalName())
               + " prefix " + text(attribute->getPrefix()) + " uri "
               + text(attribute->getNamespaceURI()) + " = " + text(attribute->getValue()) + ";";
    }
    return out + " ]";
}

// Each element below the root, in document order, with the texts between.
void collect(XPNode* node, std::vector<std::string>& out)
{
    for (XPNode* child = node->getXPFirstChild(); child; child = child->getXPNextSibling()) {
        if (child->getXPNodeType() == ELEMENT_NODE) {
            out.push_back(describe(child));
            collect(child, out);
        } else if (child->getXPNodeType() == TEXT_NODE) {
            out.push_back("text " + text(static_cast<XPText*>(child)->getData()));
        }
    }
}

struct Built {
    std::unique_ptr<domtest::TestDocument> document = std::make_unique<domtest::TestDocument>();
    std::vector<std::string> parts;
    int32_t error = 0;

    explicit Built(const std::string& markup)
    {
        XPParser parser(document.get(), XPString());
        parser.parse(markup.data(), static_cast<int32_t>(markup.size()), true);
        error = parser.getErrorCode();
        if (XPNode* root = document->getDocumentElement())
            collect(root, parts);
    }
};

// Awkward start tags: prefixes bound, redeclared and unbound, declarations,
// xml: and xlink: names, names that share a beginning, a colon first.
const char* const kElements[] = {
    "<a x='1' y='2'/>",
    "<a stroke='1' stroke-width='2' stroke-w='3' s='4'/>",
    "<a xlink:href='#h' x='1' stroke='2'/>",
    "<a xml:space='preserve' space='x' lang='y' xml:lang='z'/>",
    "<p:a xmlns:p='urn:p' p:x='1' x='2'/>",
    "<a xmlns:p='urn:p'><p:b p:x='1' x='2' p:y=''/></a>",
    "<a xmlns:p='urn:q' p:x='3' x='4'/>",
    "<a xmlns:q='urn:p' q:x='2' x='1'/>",
    "<a xmlns:p='urn:p'><b xmlns:q='urn:p' q:x='2' p:x='3'/><b p:x='4'/></a>",
    "<a xmlns='urn:d' x='1'><b x='2'/></a>",
    "<a xmlns:xlink='urn:other' xlink:href='#o' href='#p'/>",
    "<a :x='1' x='2'/>",
    "<a x='' y='a long value that no cache of short texts keeps, longer than any'/>",
    "<xlink:a x='1'/>",
    "<a xm='1' xmln='2' xmlnsx='3' x='4' xmlns:p='urn:p'/>",
};

std::string documentOf(const std::vector<const char*>& elements, int rounds)
{
    std::string markup = "<root xmlns:xl='http://www.w3.org/1999/xlink'>";
    for (int round = 0; round < rounds; ++round) {
        for (const char* element : elements)
            markup += element;
    }
    return markup + "</root>";
}

TEST(XMLParserShortcuts, RepeatedElementsAreBuiltAsTheFirstWas)
{
    const std::vector<const char*> elements(std::begin(kElements), std::end(kElements));
    // Each alone, in a parser of its own: the general way throughout.
    std::vector<std::vector<std::string>> alone;
    for (const char* element : elements) {
        Built single(documentOf({element}, 1));
        ASSERT_EQ(0, single.error) << element;
        ASSERT_FALSE(single.parts.empty()) << element;
        alone.push_back(single.parts);
    }
    const int kRounds = 4;
    Built together(documentOf(elements, kRounds));
    ASSERT_EQ(0, together.error);
    std::size_t at = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t e = 0; e < elements.size(); ++e) {
            for (const std::string& expected : alone[e]) {
                ASSERT_LT(at, together.parts.size());
                EXPECT_EQ(expected, together.parts[at]) << "round " << round << ": " << elements[e];
                ++at;
            }
        }
    }
    // Names that begin like a declaration are attributes.
    const std::string& lookalikes = alone.back().front();
    for (const char* name : {"'xm'", "'xmln'", "'xmlnsx'"})
        EXPECT_NE(std::string::npos, lookalikes.find(std::string(name) + " local " + name)) << lookalikes;
    EXPECT_NE(std::string::npos, lookalikes.find("'xmlns:p' local 'p' prefix 'xmlns'")) << lookalikes;

    // A second parser in the same process builds the same again.
    Built again(documentOf(elements, kRounds));
    EXPECT_EQ(together.parts, again.parts);
}

TEST(XMLParserShortcuts, AttributesAfterAPrefixedOneFindTheRecordsTheyWouldFind)
{
    // Once a start tag has a prefixed attribute, a later one without a
    // prefix replaces an earlier record it finds by name ("x" finds ":x");
    // what it cannot find it adds.
    const std::string href = " 'xlink:href' atom -1 ns 5/2/http://www.w3.org/1999/xlink = '#';";
    const auto plain = [](const char* name, const char* value) {
        return std::string(" '") + name + "' atom -1 ns 3/1/ = '" + value + "';";
    };
    struct Case {
        const char* markup;
        std::string records;
    } const cases[] = {
        {"<a xlink:href='#' x='1' y='2'/>", href + plain("x", "1") + plain("y", "2")},
        {"<a xlink:href='#' :x='1' x='2'/>", href + plain(":x", "2")},
        {"<a :x='1' xlink:href='#' x='2'/>", plain(":x", "2") + href},
        {"<a :x='1' x='2' xlink:href='#'/>", plain(":x", "1") + plain("x", "2") + href},
        {"<a x='1' xlink:href='#' :x='2' y='3'/>",
         plain("x", "1") + href + plain(":x", "2") + plain("y", "3")},
        {"<a xml:x='1' x='2' :x='3'/>",
         " 'xml:x' atom -1 ns 4/1/http://www.w3.org/XML/1998/namespace = '1';" + plain("x", "2")
             + plain(":x", "3")},
    };
    for (const Case& c : cases) {
        Built built(std::string("<root>") + c.markup + "</root>");
        ASSERT_EQ(0, built.error) << c.markup;
        ASSERT_FALSE(built.parts.empty()) << c.markup;
        // The records as the parse left them, before any became a node.
        const std::string& element = built.parts.front();
        const std::size_t from = element.find(" {");
        const std::size_t to = element.find(" } [");
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << element;
        EXPECT_EQ(c.records, element.substr(from + 2, to - from - 2)) << c.markup;
    }
}

TEST(XMLParserShortcuts, AnUnboundPrefixStopsTheParseWhereverItComes)
{
    // Once as the first use of the names and once after they are known.
    for (const char* markup : {"<root><a q:x='1' x='2'/></root>",
                               "<root><a x='2' y='1'/><a x='2' q:y='1'/><b/></root>"}) {
        Built built(markup);
        EXPECT_EQ(kParserErrorUnboundPrefix, built.error) << markup;
        ASSERT_FALSE(built.parts.empty()) << markup;
        EXPECT_EQ(std::string::npos, built.parts.back().find("'q:")) << markup;
    }
}

std::string records(const XPNamedNodeMap& map)
{
    std::string out;
    for (int32_t i = 0; i < map.getPairCount(); ++i) {
        const XPNameValuePair& pair = map.getPair(i);
        out += text(pair.m_name) + " " + std::to_string(pair.m_atomID) + " "
               + namespaceOf(pair.m_namespace) + " " + std::to_string(pair.m_specified) + " = "
               + text(pair.m_value) + ";";
    }
    return out;
}

TEST(XMLParserShortcuts, AnAppendedRecordIsTheRecordTheGeneralSetMakes)
{
    // The parse appends to a map made with room and no owner yet; a map
    // that is full, indexed or owned takes the general way. Every kind
    // must end with the records setXPNamedItemValueNS makes.
    domtest::TestDocument document;
    const XPNamespace* anonymous = document.getNamespaceCatalog()->find(kNamespaceTypeAnonymous, 1);
    ASSERT_NE(nullptr, anonymous);
    const int kCount = 40;  // past the size at which a searched map is indexed
    auto name = [](int i) { return XPString(("n" + std::to_string(i)).c_str()); };
    auto value = [](int i) { return XPString(i % 3 ? "v" : ""); };

    std::unique_ptr<XPNamedNodeMap> general(new XPNamedNodeMap(&document));
    for (int i = 0; i < kCount; ++i)
        general->setXPNamedItemValueNS(kNamespaceTypeAnonymous, 1, name(i),
                                       XPString::emptyNonNullXPString(), name(i), value(i));
    const std::string expected = records(*general);

    for (int room : {kCount, 3, 0}) {
        std::unique_ptr<XPNamedNodeMap> map(XPNamedNodeMap::createWithRoom(&document, room));
        for (int i = 0; i < kCount; ++i) {
            map->appendParsedValue(anonymous, name(i), -1, value(i));
            if (i == kCount / 2) {
                // A search indexes the map halfway.
                EXPECT_TRUE(map->hasXPNamedItemNS(kNamespaceTypeAnonymous, 1, name(1)));
            }
        }
        EXPECT_EQ(expected, records(*map)) << room;
        EXPECT_TRUE(map->hasXPNamedItemNS(kNamespaceTypeAnonymous, 1, name(kCount - 1))) << room;
        EXPECT_FALSE(map->hasXPNamedItemNS(kNamespaceTypeAnonymous, 1, XPString("n"))) << room;
    }

    // An owned map reports each record to its element.
    domtest::RecordingElement* element = new domtest::RecordingElement(&document, "e");
    std::unique_ptr<XPNamedNodeMap> owned(XPNamedNodeMap::createWithRoom(&document, 2));
    owned->setXPOwnerElement(element);
    owned->appendParsedValue(anonymous, XPString("a"), -1, XPString("1"));
    ASSERT_EQ(1u, element->changes.size());
    EXPECT_EQ("a", element->changes[0].name);
    EXPECT_EQ("1", element->changes[0].value);
    EXPECT_EQ("'a' -1 3/1/ 1 = '1';", records(*owned));
    owned.reset();
    delete element;
}

TEST(XPNameCache, AnUnprefixedNameIsKnownOnlyAtItsAddressWithItsText)
{
    XPNameCache names;
    char buffer[32] = "stroke";
    EXPECT_EQ(nullptr, names.unprefixedAt(buffer));
    const XPNameCache::Name& remembered = names.rememberUnprefixed(buffer);
    EXPECT_EQ("stroke", str(remembered.text));
    const XPNameCache::Name* known = names.unprefixedAt(buffer);
    ASSERT_NE(nullptr, known);
    EXPECT_EQ(remembered.text.c_str(), known->text.c_str());

    // Other text at the same address: longer, shorter, sharing a start.
    for (const char* other : {"stroke-width", "str", "", "strokf"}) {
        std::strcpy(buffer, other);
        EXPECT_EQ(nullptr, names.unprefixedAt(buffer)) << other;
    }
    // The same text at another address is not known there.
    char elsewhere[] = "stroke";
    std::strcpy(buffer, "stroke");
    EXPECT_EQ(nullptr, names.unprefixedAt(elsewhere));
    EXPECT_NE(nullptr, names.unprefixedAt(buffer));
}

} // namespace
