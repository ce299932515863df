// The element table: every name makes its class with its trait list and
// its name; everything else makes an unknown element or a plain node.
#include "SVGDrawElementFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "RecordingSVGContext.h"
#include "SVGDocumentDump.h"
#include "SVGDrawDocument.h"
#include "SVGPlaceholderElements.h"
#include "SVGKelvoVistanePIImpl.h"
#include "SVGXMLStyleSheetPIImpl.h"
#include "SVGTestTables.h"
#include "SVGUnknownElementImpl.h"
#include "XPProcessingInstruction.h"
#include "XPText.h"

using svgtest::RecordingSVGContext;
using svgtest::utf8;

namespace {

const char kSVG[] = "http://www.w3.org/2000/svg";
const char kExtension[] = "http://ns.kelvo.com/KelvoVistaneExtensions/3.0/";

// Each test gets its own context and document. Tests that parse never see the constructor's
// document again, since parse() puts a new one in its place.
class ElementTable : public ::testing::Test {
protected:
    ElementTable()
    {
        // The tables are built before the first document, so that its factory can be asked for its
        // count without any parse.
        svgtest::buildLibraryTables();
        document = std::make_unique<SVGDrawDocument>(&context);
    }

    // Parses `<svg>` holding the markup; false when the parse failed.
    bool parse(const std::string& content)
    {
        // A fresh document for each call keeps nodes of an earlier parse out of the tree; pointers
        // taken from that earlier tree must not be used afterwards. The context is not replaced,
        // so its status messages add up over several calls unless a test clears them.
        document = std::make_unique<SVGDrawDocument>(&context);
        document->createParser();
        // SVG is the default namespace and `k` is bound to the extension namespace, so a bare name
        // in the content is an SVG name and `k:name` an extension one.
        const std::string bytes = std::string("<svg xmlns=\"") + kSVG + "\" xmlns:k=\""
            + kExtension + "\">" + content + "</svg>";
        return document->parse(bytes.data(), static_cast<int>(bytes.size()), true);
    }

    XPNode* firstChildOfRoot() const
    {
        // The root is the wrapping `<svg>`, so this is the first node of the markup under test;
        // null both without a root and when the markup left no node.
        XPElement* root = document->getXPDocumentElement();
        return root ? root->getXPFirstChild() : nullptr;
    }

    // Declared before the document, which holds its address: members are destroyed in reverse
    // order, so the document goes first.
    RecordingSVGContext context;
    std::unique_ptr<SVGDrawDocument> document;
};

TEST_F(ElementTable, EveryNameMakesItsClassWithItsTraitListAndName)
{
    // Rows stand for classes and may carry several names: the 66 rows hold 81 names in all,
    // counted below.
    const std::vector<SVGElementFactoryRow>& table = SVGElementFactoryTable();
    EXPECT_EQ(66u, table.size());
    EXPECT_EQ(69u, document->getElementFactory()->getFactoryCount());
    size_t names = 0;
    std::set<std::string> keys;
    for (const SVGElementFactoryRow& row : table) {
        for (const char* key : row.names) {
            ++names;
            // The set spans all rows, so a name listed under two different classes is caught as
            // well as one repeated within a row.
            EXPECT_TRUE(keys.insert(key).second) << key << " twice";
            // A key starting with ">:" belongs to the extension namespace. The two characters are
            // cut off and the prefix is put on instead, so a key ">:name" is parsed as `<k:name/>`
            // and expected to have the local name "name".
            const bool extension = std::string(key).rfind(">:", 0) == 0;
            const std::string name = extension ? std::string(key + 2) : std::string(key);
            const std::string qualified = extension ? "k:" + name : name;
            ASSERT_TRUE(parse("<" + qualified + "/>")) << name;
            XPNode* node = firstChildOfRoot();
            ASSERT_NE(nullptr, node) << name;
            auto* element = SVGElementImpl::toSVGElementImpl(node);
            ASSERT_NE(nullptr, element) << name;
            EXPECT_EQ(SVGElementClassName(row.elementClass), svgdump::className(*element))
                << name;
            // Pointers are compared, not contents: the element must use the very list the row
            // refers to. A row without a list expects a null one.
            EXPECT_EQ(row.traitList ? *row.traitList : nullptr,
                      element->getTraitList().getClassTraitList())
                << name;
            // Names shared by one class stay as parsed ("tspan", "feFuncG").
            EXPECT_EQ(name, utf8(element->getLocalName())) << name;
            EXPECT_EQ(qualified, utf8(element->getNodeName())) << name;
            EXPECT_EQ(extension ? SVGDocument::kExtensionNamespace : SVGDocument::kSVGNamespace,
                      element->getNamespace()->getType())
                << name;
            // Nothing clears the statuses in this loop, so one message makes this check fail for
            // each later name too; the first name reported is the one to look at.
            EXPECT_TRUE(context.statuses.empty()) << name;
        }
    }
    EXPECT_EQ(81u, names);

    // The two processing-instruction targets, and one of no class.
    ASSERT_TRUE(parse("<?xml-stylesheet href=\"a.css\" type=\"text/css\"?>"
                      "<?KelvoVistane zoom?><?other data?>"));
    // The three instructions are checked in the order written by walking the siblings; the null
    // after the third shows that nothing else was made.
    XPNode* node = firstChildOfRoot();
    ASSERT_NE(nullptr, node);
    auto* styleSheet = dynamic_cast<SVGXMLStyleSheetPIImpl*>(node);
    ASSERT_NE(nullptr, styleSheet);
    EXPECT_EQ("a.css", utf8(styleSheet->findPseudoAttributeValue(XPString("href"))));
    node = node->getXPNextSibling();
    EXPECT_NE(nullptr, dynamic_cast<SVGKelvoVistanePIImpl*>(node));
    node = node->getXPNextSibling();
    ASSERT_NE(nullptr, node);
    EXPECT_EQ("XPProcessingInstruction", svgdump::className(*node));
    EXPECT_EQ(nullptr, node->getXPNextSibling());
}

TEST_F(ElementTable, NamesOutsideTheirNamespaceAreUnknown)
{
    // animateClock and audio belong to the extension namespace, circle to
    // SVG.
    // The processing-instruction targets share the element names' keys.
    for (const char* markup : {"<animateClock/>", "<audio/>", "<k:circle/>", "<k:rect/>",
                               "<notAnElement/>",
                               "<xml-stylesheet href=\"a.css\"><rect/></xml-stylesheet>",
                               "<KelvoVistane/>", "<x:svg xmlns:x=\"urn:other\"/>"}) {
        // Cleared before each markup, so the message checked after the loop can only come from the
        // last one, `<x:svg>`. Keep that markup at the end of the list.
        context.statuses.clear();
        ASSERT_TRUE(parse(markup)) << markup;
        XPNode* node = firstChildOfRoot();
        ASSERT_NE(nullptr, node) << markup;
        EXPECT_EQ("SVGUnknownElementImpl", svgdump::className(*node)) << markup;
    }
    // Only an svg element that ends up unknown is worth a message.
    ASSERT_EQ(1u, context.statuses.size());
    EXPECT_EQ("SVG root element in unknown namespace.  No image drawn.", context.statuses[0].text);
    EXPECT_EQ(20u, context.statuses[0].priority);
}

TEST_F(ElementTable, AProcessingInstructionNamedLikeAnElementMakesNoNode)
{
    // The group is the root's first child although two instructions stand before it, which shows
    // that neither of them left a node behind.
    ASSERT_TRUE(parse("<?rect x?><?g y?><g/>"));
    XPNode* node = firstChildOfRoot();
    ASSERT_NE(nullptr, node);
    EXPECT_EQ("SVGDrawGroupElement", svgdump::className(*node));
    EXPECT_EQ(nullptr, node->getXPNextSibling());
}

TEST_F(ElementTable, TextAndCDATAAreTheDocumentsTextNodes)
{
    ASSERT_TRUE(parse("<text>a<![CDATA[<b>]]></text>"));
    XPNode* text = firstChildOfRoot();
    ASSERT_NE(nullptr, text);
    XPNode* plain = text->getXPFirstChild();
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ("SVGDrawTextNode", svgdump::className(*plain));
    EXPECT_EQ(TEXT_NODE, plain->getXPNodeType());
    // The section stays a sibling of its own and is not joined to the "a" before it; only the node
    // type tells the two apart, as both are of one class.
    XPNode* section = plain->getXPNextSibling();
    ASSERT_NE(nullptr, section);
    EXPECT_EQ("SVGDrawTextNode", svgdump::className(*section));
    EXPECT_EQ(CDATA_SECTION_NODE, section->getXPNodeType());
    EXPECT_EQ("<b>", utf8(section->getNodeValue()));
    // Made by the document too.
    std::unique_ptr<XPNode> made(document->createCDATASection(XPString("c")));
    EXPECT_EQ(CDATA_SECTION_NODE, made->getXPNodeType());
    EXPECT_EQ("SVGDrawTextNode", svgdump::className(*made));
}

// The factory's text nodes hold the bytes given, the parser's (never
// empty) as other callers'.
TEST_F(ElementTable, TextNodesHoldTheBytesGiven)
{
    // Called directly, since the parser would not hand over the empty and null inputs below.
    SVGDefaultDrawElementFactory factory(document.get());
    // A count of 0 or more limits the bytes taken, so "abcdef" with 3 gives "abc"; -1 reads to the
    // terminating null. Null data gives an empty node whatever the count, never a null node. A
    // null `text` stands for that empty result.
    const struct {
        const char* data;
        int32_t count;
        const char* text;
    } cases[] = {{"abc", 3, "abc"}, {"abcdef", 3, "abc"},  {"  \n", 3, "  \n"},
                 {"\n", 1, "\n"},  {"abc", -1, "abc"},    {"", -1, nullptr},
                 {"abc", 0, nullptr}, {nullptr, 3, nullptr}, {nullptr, -1, nullptr}};
    for (const auto& c : cases) {
        std::unique_ptr<XPText> node(factory.createText(c.data, c.count));
        ASSERT_NE(nullptr, node);
        EXPECT_EQ("SVGDrawTextNode", svgdump::className(*node));
        EXPECT_EQ(c.text ? c.text : "", utf8(node->getData())) << c.count;
        EXPECT_EQ(c.text ? std::strlen(c.text) : 0u, node->getLength()) << c.count;
    }
}

TEST_F(ElementTable, PlaceholdersCarryWhatTheirClassesGiveThemselves)
{
    // The numbers are written out rather than taken from the classes, so that a change of a single
    // bit fails here. `<text>` and `<tspan>` share class number 72 and differ only in their
    // groups: 0x18a9 against 0x08a9, the bit 0x1000.
    struct Case {
        const char* markup;
        unsigned long groups;
        unsigned int flags;
        int type;
        int classNumber;
    } const cases[] = {
        {"<svg/>", 0x3fff, 0x0006, 2, 53},
        {"<g/>", 0x3fff, 0x0004, 0, 54},
        {"<rect/>", 0x89, 0, 0, 66},
        {"<path/>", 0x489, 0, 0, 65},
        {"<clipPath/>", 0x18a9, 0x4004, 0, 88},
        {"<linearGradient/>", 0x41, 0x4000, 0, 84},
        {"<text/>", 0x18a9, 0, 1, 72},
        {"<tspan/>", 0x08a9, 0, 1, 72},
        {"<feFlood/>", 0x15, 0x0008, 0, 92},
        {"<view/>", 0, 0x4000, 3, 46},
        {"<metadata/>", 0, 0x0004, 0, 46},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(parse(c.markup)) << c.markup;
        auto* element = SVGElementImpl::toSVGElementImpl(firstChildOfRoot());
        ASSERT_NE(nullptr, element) << c.markup;
        EXPECT_EQ(c.groups, element->getPresentationAttributeFlags()) << c.markup;
        EXPECT_EQ(c.flags, element->getFlags()) << c.markup;
        EXPECT_EQ(c.type, element->getSVGElementType()) << c.markup;
        EXPECT_EQ(c.classNumber, element->getClass()) << c.markup;
        // A copy is of the same class and keeps what the class gave it.
        std::unique_ptr<XPNode> clone(element->cloneNodeShallow());
        EXPECT_EQ(svgdump::className(*element), svgdump::className(*clone));
        EXPECT_EQ(c.flags, static_cast<SVGElementImpl*>(clone.get())->getFlags());
    }
}

TEST_F(ElementTable, ALaterLayerReplacesAPlaceholder)
{
    // Static, so that the lambda can count its calls without a capture.
    static int made = 0;
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawRectElement,
                            [](const SVGElementArguments& arguments) -> SVGElementImpl* {
                                ++made;
                                return new SVGUnknownElementImpl(
                                    arguments.name, arguments.prefix, arguments.ns,
                                    arguments.attributes, arguments.document, arguments.traitList);
                            });
    ASSERT_TRUE(parse("<rect/>"));
    EXPECT_EQ(1, made);
    EXPECT_EQ("SVGUnknownElementImpl", svgdump::className(*firstChildOfRoot()));
    // A null maker brings the placeholder back, as the next parse shows. The registration names no
    // document and outlasts the one it was made under, so leaving it in place would change
    // `<rect>` for tests that run later.
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawRectElement, nullptr);
    ASSERT_TRUE(parse("<rect/>"));
    EXPECT_EQ("SVGDrawRectElement", svgdump::className(*firstChildOfRoot()));
}

} // namespace
