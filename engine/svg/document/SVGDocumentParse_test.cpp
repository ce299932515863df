// Parsing an SVG document: the decompressor chosen from the first two
// bytes, blocks of any size, completion, and the parse errors and DOCTYPE
// checks on the host's status line.
#include "SVGDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingSVGContext.h"
#include "SVGDocumentDump.h"
#include "SVGDrawDocument.h"
#include "SVGTestTables.h"
#include "SVGUnknownElementImpl.h"
#include "XPAllocationTally.h"
#include "XPParser.h"
#include "ZLibTestSupport.h"

using svgtest::RecordingSVGContext;

namespace {

// One of each kind of content the tree can hold: processing instructions, a DOCTYPE, a comment,
// text beside CDATA, and elements of the SVG, a foreign and the extension namespace. The dump
// checks below quote names and strings from it, so a change here has to be carried over to them.
const char kFixture[] =
    "<?xml version=\"1.0\" standalone=\"no\"?>\n"
    "<?xml-stylesheet href=\"look.css\" type=\"text/css\"?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.0//EN\" "
    "\"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
    "     xmlns:k=\"http://ns.kelvo.com/KelvoVistaneExtensions/3.0/\" width=\"100\">\n"
    "  <title>Six ways in</title>\n"
    "  <!-- a comment -->\n"
    "  <defs><linearGradient id=\"lg\"><stop offset=\"0\"/></linearGradient></defs>\n"
    "  <g id=\"group\" style=\"fill:red\">\n"
    "    <rect id=\"r\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>\n"
    "    <text>Hello <tspan>there</tspan><![CDATA[ & <more> ]]></text>\n"
    "    <foreign xmlns=\"urn:other\"><child/></foreign>\n"
    "    <k:animateClock/>\n"
    "  </g>\n"
    "</svg>\n";

// Each test starts with a fresh document that has a parser and a recording host, and calls renew()
// wherever it needs another. The host's counters and status lines therefore cover one parse at a
// time.
class DocumentParse : public ::testing::Test {
protected:
    DocumentParse()
    {
        // The tables have to stand before renew() makes the first document.
        svgtest::buildLibraryTables();
        renew();
    }

    void renew()
    {
        // The old document goes before the context it was built on, which the next line replaces.
        // The host then gets a pointer back to the new document, so the two refer to each other.
        document.reset();
        context = std::make_unique<RecordingSVGContext>();
        document = std::make_unique<SVGDrawDocument>(context.get());
        context->document = document.get();
        EXPECT_TRUE(document->createParser());
    }

    // The bytes in one block, then the empty last one.
    bool parseWhole(const std::string& bytes)
    {
        // Both calls are made before the results are joined, so the last block is sent even when
        // the first one failed. Tests that expect exactly one status line after a failure thereby
        // also check that the second call adds none.
        const bool first = document->parse(bytes.data(), static_cast<int>(bytes.size()), false);
        const bool last = document->parse(bytes.data(), 0, true);
        return first && last;
    }

    // The bytes one at a time, then the empty last block.
    bool parseByteByByte(const std::string& bytes)
    {
        for (char byte : bytes) {
            // The block is the loop's own variable, overwritten by the next byte, so whatever the
            // parser needs later it must have kept itself. The first refusal ends the loop, and
            // the last block is then not sent.
            if (!document->parse(&byte, 1, false))
                return false;
        }
        return document->parse(bytes.data(), 0, true);
    }

    std::vector<std::string> statusTexts() const { return context->statusTexts(); }

    // Declared before the document so that it is destroyed after it: members go in reverse order,
    // and the document holds a pointer to this host.
    std::unique_ptr<RecordingSVGContext> context;
    std::unique_ptr<SVGDrawDocument> document;
};

TEST_F(DocumentParse, PlainGzipAndZlibWholeOrByteByByteBuildTheSameTree)
{
    const std::string plain(kFixture);
    const std::string encodings[] = {plain, ziptest::gzipOf(plain), ziptest::zlibOf(plain)};
    // Checks the helpers themselves: 1f is the first byte of a gzip stream and 78 the usual first
    // byte of a zlib one. Were plain text returned by mistake, the comparison below would pass
    // without any decompression.
    ASSERT_EQ('\x1f', encodings[1][0]);
    ASSERT_EQ('\x78', encodings[2][0]);
    const std::vector<std::string> traits = {"x", "width"};

    std::vector<std::string> dumps;
    for (const std::string& bytes : encodings) {
        for (bool byteByByte : {false, true}) {
            // Three encodings fed in two ways give six runs, each on its own document and host.
            // The single after-parse request expected below would not hold if a host were kept
            // from one run to the next.
            renew();
            EXPECT_TRUE(byteByByte ? parseByteByByte(bytes) : parseWhole(bytes));
            EXPECT_TRUE(document->isParseCompleted());
            EXPECT_EQ(1, context->afterParseRequests);
            EXPECT_TRUE(statusTexts().empty());
            dumps.push_back(svgdump::dump(*document, traits));
        }
    }
    // dumps[0] is the plain text parsed whole; the other five are held against it.
    for (size_t i = 1; i < dumps.size(); ++i)
        EXPECT_EQ(dumps[0], dumps[i]) << "dump " << i;

    // Equal dumps could still be equally wrong, so the content of the first is pinned as well.
    // Through the equality above, what is found here holds for all six.
    const std::string& dump = dumps[0];
    EXPECT_NE(std::string::npos, dump.find("svg [SVGDrawSVGElement] ns=64.2"));
    EXPECT_NE(std::string::npos, dump.find("rect [SVGDrawRectElement]"));
    EXPECT_NE(std::string::npos, dump.find("tspan [SVGDrawTextContainerElement]"));
    EXPECT_NE(std::string::npos, dump.find("<?xml-stylesheet"));
    EXPECT_NE(std::string::npos, dump.find("[SVGXMLStyleSheetPIImpl]"));
    // An element of a namespace that is not SVG's stays in the tree as an unknown element, while
    // the one of the extension namespace below gets a class of its own.
    EXPECT_NE(std::string::npos, dump.find("foreign [SVGUnknownElementImpl]"));
    EXPECT_NE(std::string::npos, dump.find("k:animateClock [SVGDrawAnimateClockElement] ns=65.3"));
    // The characters that look like markup inside the CDATA section stay text.
    EXPECT_NE(std::string::npos, dump.find("<![CDATA[\" & <more> \"]]> [SVGDrawTextNode]"));
    EXPECT_NE(std::string::npos, dump.find("\"Hello \" [SVGDrawTextNode]"));
}

TEST_F(DocumentParse, TheEmptyLastBlockCompletesTheParse)
{
    const std::string bytes(kFixture);
    // The closing tag of the root is already in this block, yet that does not complete the parse:
    // only the block marked as last does.
    EXPECT_TRUE(document->parse(bytes.data(), static_cast<int>(bytes.size()), false));
    EXPECT_FALSE(document->isParseCompleted());
    EXPECT_EQ(0, context->afterParseRequests);
    EXPECT_TRUE(document->parse(bytes.data(), 0, true));
    EXPECT_TRUE(document->isParseCompleted());
    EXPECT_EQ(1, context->afterParseRequests);
    EXPECT_NE(nullptr, document->getSVGDocumentElement());

    // Before any data the last block completes a document without a root;
    // a byte still held then is no document.
    renew();
    // One byte is too few to choose a decompressor, which takes two. It is still held when the
    // last block comes, so it is not reported as broken XML.
    EXPECT_TRUE(document->parse("<", 1, false));
    EXPECT_TRUE(document->parse("", 0, true));
    EXPECT_TRUE(document->isParseCompleted());
    EXPECT_EQ(nullptr, document->getXPDocumentElement());
    EXPECT_EQ(1, context->afterParseRequests);

    // Without a parser nothing is parsed.
    renew();
    document->destroyParser();
    // The result is false although no error is recorded, so a caller who needs to know why parse()
    // failed has to ask parserHitError() as well.
    EXPECT_FALSE(document->parse(bytes.data(), static_cast<int>(bytes.size()), true));
    EXPECT_FALSE(document->parserHitError());
    EXPECT_EQ(0, document->getErrorCode());
}

TEST_F(DocumentParse, AParseErrorGivesItsLineAndColumnAtPriorityTwo)
{
    std::string bytes = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    for (int line = 2; line <= 11; ++line)
        bytes += "<g>\n";
    // Columns count from 0: two spaces take 0 and 1, the start tag 2 to 4, the opening of the end
    // tag 5 and 6, and the mismatched name stands at 7.
    bytes += "  <a></g>\n";
    EXPECT_FALSE(parseWhole(bytes));
    EXPECT_EQ(7, document->getErrorCode());
    EXPECT_TRUE(document->parserHitError());
    ASSERT_EQ(1u, context->statuses.size());
    EXPECT_EQ("mismatched tag: line 12, column 7", context->statuses[0].text);
    EXPECT_EQ(2u, context->statuses[0].priority);
    // What was built stays; the parse is not complete and nothing follows.
    EXPECT_NE(nullptr, document->getSVGDocumentElement());
    EXPECT_FALSE(document->isParseCompleted());
    EXPECT_EQ(0, context->afterParseRequests);
    // The position stays latched.
    EXPECT_EQ(12, document->getErrorLineNumber());
    EXPECT_EQ(7, document->getErrorColumnNumber());
}

TEST_F(DocumentParse, ADocumentPastTheSizeOrElementLimitIsRefused)
{
    // The limits come from the host's preferences; a compressed document
    // counts by its decompressed bytes.
    std::string elements = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    // The root and nine groups make ten elements, so a limit of 10 passes and 9 refuses. The
    // root's start tag is 40 bytes long and each group 4, so the tenth element starts at column 40
    // + 8 * 4 = 72. With the 6 bytes of the end tag the text is 82 bytes long.
    for (int i = 0; i < 9; ++i)
        elements += "<g/>";
    elements += "</svg>";
    struct Case {
        const char* key;
        std::string limit;
        std::string bytes;
        bool refused;
        const char* message;
    };
    // Exactly the document's size, 82, is still allowed, and 81 is not. The gzip rows use the same
    // two limits, which works only if the decompressed bytes are what is counted.
    const std::string size = std::to_string(elements.size());
    const std::string oneLess = std::to_string(elements.size() - 1);
    const Case cases[] = {
        {"MaxElementCount", "10", elements, false, ""},
        {"MaxElementCount", "9", elements, true,
         "the document has more elements than the limit: line 1, column 72"},
        {"MaxElementCount", "9", ziptest::gzipOf(elements), true,
         "the document has more elements than the limit: line 1, column 72"},
        {"MaxDocumentSize", size, elements, false, ""},
        {"MaxDocumentSize", size, ziptest::gzipOf(elements), false, ""},
        {"MaxDocumentSize", oneLess, elements, true,
         "the document is larger than the size limit: line 1, column 0"},
        {"MaxDocumentSize", oneLess, ziptest::gzipOf(elements), true,
         "the document is larger than the size limit: line 1, column 0"},
        // A limit that is no positive number leaves the default.
        {"MaxElementCount", "-1", elements, false, ""},
        {"MaxDocumentSize", "none", elements, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.limit);
        renew();
        context->preferences[{"Parsing", c.key}] = c.limit;
        // renew() has already created a parser, but before the preference was set. Creating it
        // again lets the new limit take effect.
        ASSERT_TRUE(document->createParser());
        EXPECT_EQ(!c.refused, parseWhole(c.bytes));
        if (!c.refused) {
            EXPECT_TRUE(context->statuses.empty());
            continue;
        }
        ASSERT_EQ(1u, context->statuses.size());
        EXPECT_EQ(c.message, context->statuses[0].text);
        EXPECT_EQ(2u, context->statuses[0].priority);
    }
    // Byte by byte, the limit falls on the byte that passes it.
    renew();
    // The root's start tag is exactly 40 bytes and fits; the 41st byte, which opens the first
    // group, is one too many.
    context->preferences[{"Parsing", "MaxDocumentSize"}] = "40";
    ASSERT_TRUE(document->createParser());
    EXPECT_FALSE(parseByteByByte(elements));
    EXPECT_EQ(kParserErrorDocumentTooLarge, document->getErrorCode());
}

TEST_F(DocumentParse, TheDefaultElementLimitRefusesADocumentBeforeItsElementsHoldAGigabyte)
{
    // What 20,000 empty elements ask of the allocator, temporaries
    // included, is more than they hold: the default count of them stays
    // within a gigabyte.
    const int kElements = 20000;
    std::string elements = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    for (int i = 0; i < kElements; ++i)
        elements += "<g/>";
    elements += "</svg>";
    renew();
    ASSERT_TRUE(document->createParser());
    // Taken after the text is built and the parser created, so that neither counts towards the
    // elements.
    const SVGAllocationTally before = svgAllocationTally();
    ASSERT_TRUE(parseWhole(elements));
    // The cost of the root and of the parse as a whole is spread over the 20,000 elements too, so
    // the figure errs on the high side.
    const double perElement = double(svgAllocationTally().bytes - before.bytes) / kElements;
    EXPECT_LE(perElement * double(SVGDocument::kDefaultMaxElements), double(1u << 30)) << perElement;
}

TEST_F(DocumentParse, ADoctypeNamedOtherThanSvgStopsTheParse)
{
    // The second name differs from the right one only in letter case, which is enough to be
    // refused. The public identifier is a recognised one, so the name alone stops the parse.
    for (const char* name : {"html", "SVG"}) {
        renew();
        const std::string bytes = std::string("<!DOCTYPE ") + name
            + " PUBLIC \"-//W3C//DTD SVG 1.0//EN\" \"x.dtd\">\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
        EXPECT_FALSE(parseWhole(bytes)) << name;
        EXPECT_EQ(kParserErrorUnexpectedDocType, document->getErrorCode()) << name;
        ASSERT_EQ(1u, context->statuses.size()) << name;
        EXPECT_EQ("DOCTYPE name doesn't match root element name.  No image drawn.",
                  context->statuses[0].text);
        EXPECT_EQ(2u, context->statuses[0].priority);
        // The parse stops at the DOCTYPE, before the root that follows it is built.
        EXPECT_EQ(nullptr, document->getXPDocumentElement());
    }
}

TEST_F(DocumentParse, PublicIdentifiersOfTheDoctype)
{
    struct Case {
        const char* publicId;
        const char* rootNamespace;
        bool unrecognised;
        bool svgRoot;
    } const cases[] = {
        {"-//W3C//DTD SVG 1.0//EN", "http://www.w3.org/2000/svg", false, true},
        {"-//W3C//DTD SVG 20010904//EN", "http://www.w3.org/2000/svg", false, true},
        // Another version is shown and still parsed.
        {"-//W3C//DTD SVG 1.1//EN", "http://www.w3.org/2000/svg", true, true},
        // The stylable draft knows only its own namespace.
        {"-//W3C//DTD SVG 20000303 Stylable//EN", "http://www.w3.org/2000/svg", false, false},
        {"-//W3C//DTD SVG 20000303 Stylable//EN",
         "http://www.w3.org/2000/svg-20000303-stylable", false, true},
    };
    // The stylable rows rest on SVGDocumentType::setPublicId, which makes the usual SVG namespace
    // unfamiliar in the document's catalog. The same root is then an SVG element under one public
    // identifier and an unknown element under another.
    for (const Case& c : cases) {
        renew();
        const std::string bytes = std::string("<!DOCTYPE svg PUBLIC \"") + c.publicId
            + "\" \"x.dtd\">\n<svg xmlns=\"" + c.rootNamespace + "\"><rect/></svg>\n";
        EXPECT_TRUE(parseWhole(bytes)) << c.publicId;
        EXPECT_TRUE(document->isParseCompleted());
        // The status lines follow from the two flags. These are notices at priority 20, and the
        // parse still completes, unlike the errors at priority 2 that end it. No row sets off
        // both, so at most one line is expected.
        std::vector<RecordingSVGContext::Status> expected;
        if (c.unrecognised) {
            expected.push_back({"Unrecognized DOCTYPE declaration. Image might not display "
                                "correctly.",
                                20});
        }
        if (!c.svgRoot)
            expected.push_back({"SVG root element in unknown namespace.  No image drawn.", 20});
        ASSERT_EQ(expected.size(), context->statuses.size()) << c.publicId;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(expected[i].text, context->statuses[i].text);
            EXPECT_EQ(expected[i].priority, context->statuses[i].priority);
        }
        // A root in an unknown namespace is no document element of an SVG
        // document, but it is in the tree.
        XPNode* root = document->getXPFirstChild();
        ASSERT_NE(nullptr, root);
        EXPECT_EQ(c.svgRoot, document->getSVGDocumentElement() != nullptr) << c.publicId;
        EXPECT_EQ(!c.svgRoot, dynamic_cast<SVGUnknownElementImpl*>(root) != nullptr);
    }
}

TEST_F(DocumentParse, TheExtensionFeatureAndAClone)
{
    for (const char* version : {"", "1", "1.0", "1.00"})
        EXPECT_TRUE(document->supports(XPString("COM.Kelvo.SVG.Extensions"), XPString(version)));
    EXPECT_FALSE(document->supports(XPString("com.kelvo.svg.extensions"), XPString("2")));
    // The number is read as far as the x, and the text left over makes it no version.
    EXPECT_FALSE(document->supports(XPString("com.kelvo.svg.extensions"), XPString("1x")));
    EXPECT_TRUE(document->supports(XPString("xml"), XPString("1.0")));

    EXPECT_TRUE(document->isInteractive());
    // The caller owns the clone. This pointer deletes it at the end of the test, before the
    // fixture lets go of the host that both documents share.
    std::unique_ptr<XPNode> clone(document->cloneNodeShallow());
    auto* copy = dynamic_cast<SVGDrawDocument*>(clone.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_FALSE(copy->isInteractive());
    EXPECT_EQ(context.get(), copy->getSVGContext());
    // The host is shared, but the managers belong to each document, and neither the parser nor the
    // interactive state is carried over.
    EXPECT_NE(document->getIDManager(), copy->getIDManager());
    EXPECT_NE(document->getFontManager(), copy->getFontManager());
    EXPECT_EQ(nullptr, copy->getParser());
    EXPECT_EQ(51, copy->getClass());
    // The clone knows the SVG namespaces too.
    EXPECT_NE(nullptr, copy->getNamespaceCatalog()->getNamespace(SVGDocument::kSVGNamespace, 2));
    EXPECT_NE(nullptr,
              copy->getNamespaceCatalog()->getNamespace(SVGDocument::kExtensionNamespace, 3));
}

} // namespace
