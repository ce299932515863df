// Style sheets from style elements and from xml-stylesheet instructions:
// what text makes a sheet, when it applies, and how a fetched sheet's
// transfer ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FetchingDocumentTestSupport.h"
#include "SVGElementTexts.h"
#include "SVGStyleElementImpl.h"
#include "SVGXMLStyleSheetPIImpl.h"
#include "StyleSheetList.h"

namespace {

using svgtest::ScriptedConnection;

const char kRed[] = "#ff0000";
const char kBlue[] = "#0000ff";

// Wraps the body in a root svg element; prolog and epilog land outside it, as siblings of the
// root.
std::string svgText(const std::string& prolog, const std::string& body,
                    const std::string& epilog = std::string())
{
    return prolog + "<svg xmlns='" + svgtest::kSVGNamespaceURI + "'>" + body + "</svg>" + epilog;
}

class StyleSheetTest : public svgtest::FetchingDocumentTest {
protected:
    unsigned long sheetCount() const { return document->getStyleSheets()->getLength(); }
    SVGStyleElementImpl* style(const char* id) const
    {
        // Gives null when the id is missing or belongs to an element of another class.
        return dynamic_cast<SVGStyleElementImpl*>(byId(id));
    }
    SVGXMLStyleSheetPIImpl* instruction() const
    {
        // Walks the document's direct children only, so an instruction inside the root element is
        // not found, and the first of several wins.
        for (XPNode* node = document->getXPFirstChild(); node; node = node->getXPNextSibling()) {
            if (auto* found = dynamic_cast<SVGXMLStyleSheetPIImpl*>(node))
                return found;
        }
        return nullptr;
    }
    // The instruction's data answered at once with the sheet's text.
    void answerAtOnce(const std::string& text)
    {
        // The whole text and the end of the transfer are delivered before the request returns its
        // connection, so the receiver hears the end while it is still asking. The text is captured
        // by value because the handler outlives this call.
        context.onGetData = [this, text](const XPString&, URLReceiver* receiver) {
            connection.status = URLConnection::kRunning;
            connection.deliver(receiver, text, URLConnection::kComplete);
            return static_cast<URLConnection*>(&connection);
        };
    }
};

// One element with four children, text "a", CDATA "b", comment "c" and text "d", is read in each
// mode. The last mode puts a blank after every part it keeps, the final one included, which gives
// "a b d " with a blank at the end.
TEST(SVGGatherChildTextTest, ChildTextByMode)
{
    svgtest::buildLibraryTables();
    svgtest::RecordingSVGContext context;
    SVGDrawDocument document(&context);
    const std::string text = svgText("", "<style id='s'>a<![CDATA[b]]><!--c-->d</style>");
    ASSERT_TRUE(document.createParser());
    ASSERT_TRUE(document.parse(text.data(), static_cast<int>(text.size()), true));
    const XPNode* element = document.getElementById(XPString("s"));
    ASSERT_NE(nullptr, element);
    EXPECT_EQ("abcd", svgtest::utf8(SVGGatherChildText(*element, SVGChildText::kWithComments)));
    EXPECT_EQ("abd", svgtest::utf8(SVGGatherChildText(*element, SVGChildText::kWithoutComments)));
    EXPECT_EQ("a b d ", svgtest::utf8(SVGGatherChildText(
                            *element, SVGChildText::kWithoutCommentsBlankAfterEach)));
}

TEST_F(StyleSheetTest, AStyleElementMakesASheetOfItsCSSText)
{
    // The text holds each of the four characters that count as blank, so no sheet is made although
    // the type is right.
    load("<style id='s' type='text/css'> \n\t\r </style><rect id='r' fill='blue'/>");
    EXPECT_EQ(nullptr, style("s")->getStyleSheet());
    EXPECT_EQ(0u, sheetCount());

    // Parts joined with a blank after each: "re" and "ct" stay apart, so
    // the rule is for descendants of "re" and the rect keeps its fill;
    // the comment's rule is not part of the sheet.
    load("<style type='text/css'>re<![CDATA[ct{fill:red}]]><!--rect{fill:red}--></style>"
         "<rect id='r' fill='blue'/>");
    // The sheet is made and listed even though its only rule matches nothing in this document.
    EXPECT_EQ(1u, sheetCount());
    EXPECT_EQ(kBlue, value("r", "fill"));

    // The joined text is "rect{fill: red} ": a blank that falls between the colon and the value
    // does no harm, so the rule works across the two parts.
    load("<style id='s' type='text/css'>rect{fill:<![CDATA[red}]]></style><rect id='r'/>");
    EXPECT_EQ(kRed, value("r", "fill"));

    // A type other than exactly text/css, or none, makes no sheet.
    load("<style id='s' type='TEXT/CSS'>rect{fill:red}</style><rect id='r' fill='blue'/>");
    EXPECT_EQ(nullptr, style("s")->getStyleSheet());
    EXPECT_EQ(kBlue, value("r", "fill"));
    load("<style id='s'>rect{fill:red}</style><rect id='r' fill='blue'/>");
    EXPECT_EQ(nullptr, style("s")->getStyleSheet());
    EXPECT_EQ(kBlue, value("r", "fill"));
}

// Setting the type goes through traitValueChanged() to createStyleSheetFromText(). With
// "text/plain" the old sheet is dropped and none replaces it, and the restyle brings back the blue
// of the fill attribute. Setting "text/css" again parses the same children once more.
TEST_F(StyleSheetTest, ChangingTheTypeRemovesTheSheetAndTheFillFallsBack)
{
    load("<style id='s' type='text/css'>rect{fill:red}</style><rect id='r' fill='blue'/>");
    ASSERT_EQ(kRed, value("r", "fill"));
    style("s")->setAttribute(XPString("type"), XPString("text/plain"));
    EXPECT_EQ(nullptr, style("s")->getStyleSheet());
    EXPECT_EQ(0u, sheetCount());
    EXPECT_EQ(kBlue, value("r", "fill"));

    style("s")->setAttribute(XPString("type"), XPString("text/css"));
    EXPECT_EQ(kRed, value("r", "fill"));
}

// Removal takes the sheet off the document's list but leaves it with the element, and it is this
// sheet that makes the insertion read the text again. An element that came back without one would
// not pass the check in OnInsertionInDocument().
TEST_F(StyleSheetTest, RemovingAndInsertingAStyleElementTakesItsSheetAlong)
{
    load("<style id='s' type='text/css'>rect{fill:red}</style><rect id='r' fill='blue'/>");
    XPNode* root = document->getSVGDocumentElement();
    // The removed element is not deleted: the pointer returned here is the one inserted again
    // below.
    XPNode* element = root->removeChild(style("s"));
    EXPECT_EQ(0u, sheetCount());
    EXPECT_EQ(kBlue, value("r", "fill"));
    root->insertBefore(element, root->getFirstChild());
    EXPECT_EQ(1u, sheetCount());
    EXPECT_EQ(kRed, value("r", "fill"));
}

// The test document is styled for the screen, so a sheet for "print" alone leaves the rect blue,
// while a list needs just one matching medium: "print, screen" turns it red.
TEST_F(StyleSheetTest, TheMediaAttributeDecidesWhereTheSheetApplies)
{
    const struct {
        const char* media;
        const char* fill;
    } cases[] = {{"print", kBlue}, {"print, screen", kRed}, {"screen", kRed}, {"all", kRed}};
    // Each case loads a new document, and the trace names the media text of the case that fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.media);
        load(std::string("<style type='text/css' media='") + c.media
             + "'>rect{fill:red}</style><rect id='r' fill='blue'/>");
        EXPECT_EQ(c.fill, value("r", "fill"));
    }
}

// --- xml-stylesheet without a URL manager (the view object) ------------

class StyleSheetInstructionTest : public StyleSheetTest {
protected:
    // Set in the constructor, so the context has no URL manager by the time a test loads its
    // document.
    StyleSheetInstructionTest() { context.hasURLManager = false; }
};

const char kInstruction[] = "<?xml-stylesheet href='s.css' type='text/css'?>";
const char kRect[] = "<rect id='r' fill='blue'/>";

// The transfer is left open after parsing to show both states. Until the text arrives the rect is
// blue and the load event is held back, even though onAfterParse() was called; after delivery the
// sheet applies and the next onAfterParse() fires the event.
TEST_F(StyleSheetInstructionTest, InTheProlog_ItsSheetAppliesAfterTheTransfer)
{
    loadText(svgText(kInstruction, kRect));
    ASSERT_EQ(1u, receivers.size());
    EXPECT_EQ(kBlue, value("r", "fill"));
    document->onAfterParse(true);
    EXPECT_FALSE(document->hasLoadEventFired());

    connection.deliver(receivers[0], "rect{fill:red}", URLConnection::kComplete);
    EXPECT_EQ(kRed, value("r", "fill"));
    EXPECT_EQ(1u, sheetCount());
    // The connection is given back exactly once when the transfer completes.
    EXPECT_EQ(1, connection.releases);
    document->onAfterParse(true);
    EXPECT_TRUE(document->hasLoadEventFired());
}

TEST_F(StyleSheetInstructionTest, AfterTheRootOrInsideAnElementNothingLoads)
{
    // The same instruction is placed twice, inside the root and after it, and neither place may
    // cause a request.
    loadText(svgText("", std::string(kRect) + kInstruction, kInstruction));
    EXPECT_TRUE(context.requests.empty());
    // This is the instruction after the root, since the search does not enter the root element.
    ASSERT_NE(nullptr, instruction());
    EXPECT_FALSE(instruction()->isXMLStyleSheetPI());
    EXPECT_EQ(0u, sheetCount());
}

// Each setData() is answered before it returns, so the sheets follow one another as red, lime,
// red. The count of one at the end shows that a new sheet takes the place of the old instead of
// joining it.
TEST_F(StyleSheetInstructionTest, NewDataReplacesTheSheet)
{
    answerAtOnce("rect{fill:red}");
    loadText(svgText(kInstruction, kRect));
    ASSERT_EQ(kRed, value("r", "fill"));
    SVGXMLStyleSheetPIImpl* pi = instruction();
    ASSERT_NE(nullptr, pi);
    EXPECT_TRUE(pi->isXMLStyleSheetPI());

    // The answer has to be set before setData(), which makes its request at once.
    answerAtOnce("rect{fill:lime}");
    pi->setData(XPString("href='b.css' type='text/css'"));
    answerAtOnce("rect{fill:red}");
    pi->setData(XPString("href='c.css' type='text/css'"));
    EXPECT_EQ(1u, sheetCount());
    EXPECT_EQ(kRed, value("r", "fill"));

    // Data that names no CSS sheet leaves none.
    pi->setData(XPString("href='c.css' type='text/xsl'"));
    // A type of "text/xsl" drops the present sheet without loading another, so the fill attribute
    // shows again.
    EXPECT_EQ(0u, sheetCount());
    EXPECT_EQ(kBlue, value("r", "fill"));
}

// The first transfer is never answered and is still open when the data changes. It must be aborted
// and released once, while the second, on its own connection, completes within setData() and is
// released once as well.
TEST_F(StyleSheetInstructionTest, NewDataWhileATransferRunsEndsItOnce)
{
    loadText(svgText(kInstruction, kRect));
    SVGXMLStyleSheetPIImpl* pi = instruction();
    // A second connection keeps the counts of the two transfers apart.
    ScriptedConnection other;
    context.onGetData = [&other](const XPString&, URLReceiver* receiver) -> URLConnection* {
        other.deliver(receiver, "rect{fill:red}", URLConnection::kComplete);
        return &other;
    };
    pi->setData(XPString("href='b.css' type='text/css'"));
    EXPECT_EQ(1, connection.aborts);
    EXPECT_EQ(1, connection.releases);
    EXPECT_EQ(1, other.releases);
    EXPECT_EQ(kRed, value("r", "fill"));
    document->onAfterParse(true);
    // The event fires only if the document no longer waits for either transfer.
    EXPECT_TRUE(document->hasLoadEventFired());
}

TEST_F(StyleSheetInstructionTest, RemovingItGivesTheFillBack)
{
    answerAtOnce("rect{fill:red}");
    loadText(svgText(kInstruction, kRect));
    ASSERT_EQ(kRed, value("r", "fill"));
    // removeChild() hands the instruction to the caller, who deletes it; by then its sheet has to
    // be out of the list.
    delete document->removeChild(instruction());
    EXPECT_EQ(0u, sheetCount());
    EXPECT_EQ(kBlue, value("r", "fill"));
}

// The text comes in while the transfer is still running and the abort follows. A part already
// received must not become a sheet, and a failed transfer must not hold back the load event.
TEST_F(StyleSheetInstructionTest, AFailedTransferAppliesNothingAndTheDocumentLoads)
{
    loadText(svgText(kInstruction, kRect));
    connection.deliver(receivers.at(0), "rect{fill:red}", URLConnection::kRunning);
    connection.deliver(receivers.at(0), "", URLConnection::kAborted);
    EXPECT_EQ(0u, sheetCount());
    EXPECT_EQ(nullptr, instruction()->getStyleSheet());
    EXPECT_EQ(kBlue, value("r", "fill"));
    document->onAfterParse(true);
    EXPECT_TRUE(document->hasLoadEventFired());
}

// Deleting the instruction must abort and release its open transfer once, whether or not the abort
// itself calls back with the end of the transfer. In both cases the document must stop waiting and
// reach its load event.
TEST_F(StyleSheetInstructionTest, AnInstructionDeletedInFlightHearsNothingAndTheDocumentLoads)
{
    for (bool abortReportsTheEnd : {false, true}) {
        SCOPED_TRACE(abortReportsTheEnd ? "the abort reports the end" : "the abort is silent");
        ScriptedConnection flight;
        answerBy(flight, abortReportsTheEnd);
        loadText(svgText(kInstruction, kRect));
        delete document->removeChild(instruction());
        EXPECT_EQ(1, flight.aborts);
        EXPECT_EQ(1, flight.releases);
        document->onAfterParse(true);
        EXPECT_TRUE(document->hasLoadEventFired());
        EXPECT_EQ(kBlue, value("r", "fill"));
        // The connection is local to this pass of the loop, so the document is destroyed here,
        // before the connection goes out of scope.
        document.reset();
    }
}

// Pseudo-attributes are read from the instruction's data, and new data replaces them all.
TEST_F(StyleSheetInstructionTest, PseudoAttributes)
{
    loadText(svgText("<?xml-stylesheet href='s.css' type='text/css' title='T' media='print'"
                     " charset='utf-8' alternate='yes'?>",
                     kRect));
    SVGXMLStyleSheetPIImpl* pi = instruction();
    ASSERT_NE(nullptr, pi);
    EXPECT_EQ("s.css", svgtest::utf8(pi->getHRef()));
    EXPECT_EQ("T", svgtest::utf8(pi->getTitle()));
    EXPECT_EQ("print", svgtest::utf8(pi->getMedia()));
    EXPECT_EQ("utf-8", svgtest::utf8(pi->getCharset()));
    EXPECT_TRUE(pi->isAlternate());
    // The instruction's media do not restrict the sheet it loads.
    connection.deliver(receivers.at(0), "rect{fill:red}", URLConnection::kComplete);
    // The instruction says media='print', yet the rect turns red, unlike with the media attribute
    // of a style element.
    EXPECT_EQ(kRed, value("r", "fill"));
    pi->setData(XPString("href='s.css' type='text/css' alternate='YES'"));
    // The value is compared with case: "yes" makes the sheet an alternate one and "YES" does not.
    EXPECT_FALSE(pi->isAlternate());
}

// --- xml-stylesheet through the URL manager ----------------------------

TEST_F(StyleSheetTest, WithAURLManagerAFailedHrefLeavesTheDocumentDrawing)
{
    context.url = "http://h/doc.svg";
    // A null connection stands for a request that could not be started; the document must then
    // neither wait nor leave its parse unfinished.
    context.onGetData = [](const XPString&, URLReceiver*) -> URLConnection* { return nullptr; };
    loadText(svgText(kInstruction, kRect));
    EXPECT_FALSE(document->waitingForExternalStyleSheet());
    EXPECT_TRUE(document->isParseCompleted());
    EXPECT_EQ(kBlue, value("r", "fill"));
}

// With a URL manager the sheet is not applied to the document being read. The first load waits,
// the finished transfer asks the host for one reload, and the test plays the host by loading the
// same text again.
TEST_F(StyleSheetTest, WithAURLManagerTheDocumentIsReadAgainOnceTheSheetIsIn)
{
    context.url = "http://h/doc.svg";
    const std::string text = svgText(kInstruction, kRect);
    loadText(text);
    EXPECT_TRUE(document->waitingForExternalStyleSheet());
    ASSERT_EQ(1u, receivers.size());
    connection.deliver(receivers[0], "rect{fill:red}", URLConnection::kComplete);
    EXPECT_EQ(std::vector<unsigned long>{SVGContext::kReloadAfterStyleSheets}, context.reloads);

    // The test delivers nothing for this second load, so the red fill comes from the sheet that
    // arrived during the first.
    loadText(text);
    EXPECT_FALSE(document->waitingForExternalStyleSheet());
    EXPECT_EQ(kRed, value("r", "fill"));
}

} // namespace
