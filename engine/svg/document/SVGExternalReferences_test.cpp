// What a document loads for its references outside itself: the sheets of
// @import rules, and the documents that "other.svg#id" references point
// into. Fetches are answered at once (as a stand-alone host's files are)
// or held and answered later (as a viewer's downloads are).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FetchingDocumentTestSupport.h"
#include "SVGExternalDocuments.h"
#include "SVGImportedSheets.h"
#include "SVGLeftOutContent.h"

namespace {

using svgtest::ScriptedConnection;

const char kRed[] = "#ff0000";
const char kBlue[] = "#0000ff";
const char kSVGStart[] = "<svg xmlns='http://www.w3.org/2000/svg' "
                         "xmlns:xlink='http://www.w3.org/1999/xlink'>";

class ExternalReferenceTest : public svgtest::FetchingDocumentTest {
protected:
    ExternalReferenceTest()
    {
        context.url = "http://site/dir/doc.svg";
        // The view object's way: no URL manager.
        context.hasURLManager = false;
        context.onGetData = [this](const XPString& requested, URLReceiver* receiver) {
            return serve(svgtest::utf8(requested), receiver);
        };
    }
    ~ExternalReferenceTest() override
    {
        document.reset();
        context.onGetData = nullptr;
    }

    // A file's text at once, a held transfer, or no connection for a file
    // there is not.
    URLConnection* serve(const std::string& url, URLReceiver* receiver)
    {
        const auto file = files.find(url);
        if (file == files.end())
            return nullptr;
        connections.push_back(std::make_unique<ScriptedConnection>());
        ScriptedConnection* connection = connections.back().get();
        if (holdTransfers)
            held.push_back({receiver, connection, file->second});
        else
            connection->deliver(receiver, file->second, URLConnection::kComplete);
        return connection;
    }
    // Ends the held transfer at the index with its file's text.
    void answerHeld(size_t index)
    {
        ASSERT_LT(index, held.size());
        held[index].connection->deliver(held[index].receiver, held[index].text, URLConnection::kComplete);
    }
    std::vector<std::string> requested() const
    {
        std::vector<std::string> urls;
        for (const auto& request : context.requests)
            urls.push_back(request.url);
        return urls;
    }
    XPElement* lookUp(const char* url) const { return document->getElementByURL(XPString(url)); }

    struct Held {
        URLReceiver* receiver;
        ScriptedConnection* connection;
        std::string text;
    };
    std::map<std::string, std::string> files;
    bool holdTransfers = false;
    std::vector<Held> held;
    std::vector<std::unique_ptr<ScriptedConnection>> connections;
};

std::string svgDocument(const std::string& body)
{
    return kSVGStart + body + "</svg>";
}

// --- @import ------------------------------------------------------------

TEST_F(ExternalReferenceTest, ImportedSheetsApply_NestedOnesRelativeToTheirSheet_PerTheirMedia)
{
    files["css/a.css"] = "@import 'b.css'; @import url(p.css) print; rect { stroke: red }";
    files["css/b.css"] = "rect { fill: red }";
    files["css/p.css"] = "rect { stroke-width: 7 }";
    load("<style type='text/css'>@import url(css/a.css);</style><rect id='r' fill='blue'/>");
    EXPECT_EQ(kRed, value("r", "fill"));
    EXPECT_EQ(kRed, value("r", "stroke"));
    EXPECT_EQ("1", value("r", "stroke-width"));
    EXPECT_EQ((std::vector<std::string>{"css/a.css", "css/b.css", "css/p.css"}), requested());

    // An xml-stylesheet instruction's sheet imports relative to itself.
    context.requests.clear();
    files["css/main.css"] = "@import 'b.css';";
    loadText("<?xml-stylesheet href='css/main.css' type='text/css'?>" + svgDocument("<rect id='r'/>"));
    EXPECT_EQ(kRed, value("r", "fill"));
    EXPECT_EQ((std::vector<std::string>{"css/main.css", "css/b.css"}), requested());
}

TEST_F(ExternalReferenceTest, AnImportArrivingLaterRecascadesTheDocument)
{
    holdTransfers = true;
    files["a.css"] = "rect { fill: red }";
    load("<style type='text/css'>@import 'a.css';</style><rect id='r' fill='blue'/>");
    EXPECT_EQ(kBlue, value("r", "fill"));
    const int changes = context.afterChanges;
    answerHeld(0);
    EXPECT_EQ(kRed, value("r", "fill"));
    // The host hears that the drawing changed.
    EXPECT_LT(changes, context.afterChanges);
}

TEST_F(ExternalReferenceTest, ASheetLeavingEndsItsImportsTransfers)
{
    holdTransfers = true;
    files["a.css"] = "rect { fill: red }";
    load("<style id='s' type='text/css'>@import 'a.css';</style><rect id='r' fill='blue'/>");
    ASSERT_EQ(1u, held.size());
    delete document->getSVGDocumentElement()->removeChild(byId("s"));
    EXPECT_EQ(1, held[0].connection->aborts);
    EXPECT_EQ(kBlue, value("r", "fill"));
}

TEST_F(ExternalReferenceTest, ImportCyclesAndChainsStop)
{
    // A sheet importing itself, or one that imports it back.
    files["a.css"] = "@import 'a.css'; @import 'b.css'; rect { fill: red }";
    files["b.css"] = "@import 'a.css';";
    load("<style type='text/css'>@import 'a.css';</style><rect id='r' fill='blue'/>");
    EXPECT_EQ((std::vector<std::string>{"a.css", "b.css"}), requested());
    EXPECT_EQ(kRed, value("r", "fill"));

    // A chain of distinct sheets as long as a hostile server makes it.
    context.requests.clear();
    for (int i = 0; i < 40; ++i)
        files["c" + std::to_string(i) + ".css"] = "@import 'c" + std::to_string(i + 1) + ".css';";
    load("<style type='text/css'>@import 'c0.css';</style>");
    EXPECT_EQ(SVGImportedSheets::kMostDepth, requested().size());

    // Many imports in one sheet.
    context.requests.clear();
    std::string many;
    for (int i = 0; i < 100; ++i) {
        files["m" + std::to_string(i) + ".css"] = "";
        many += "@import 'm" + std::to_string(i) + ".css';";
    }
    load("<style type='text/css'>" + many + "</style>");
    EXPECT_EQ(SVGImportedSheets::kMostLoads, requested().size());
}

// --- References into other documents -------------------------------------

TEST_F(ExternalReferenceTest, AReferenceFindsItsElementInTheOtherDocument_FetchedOnce)
{
    files["http://site/dir/lib.svg"] = svgDocument("<rect id='a'/><circle id='b'/>");
    load("<rect id='own'/>");
    XPElement* a = lookUp("lib.svg#a");
    ASSERT_NE(nullptr, a);
    EXPECT_NE(document.get(), a->getXPOwnerDocument());
    EXPECT_EQ("rect", svgtest::utf8(a->getLocalName()));
    XPElement* b = lookUp("lib.svg#b");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(a->getXPOwnerDocument(), b->getXPOwnerDocument());
    EXPECT_EQ(nullptr, lookUp("lib.svg#none"));
    EXPECT_EQ(nullptr, lookUp("lib.svg"));
    EXPECT_EQ(nullptr, lookUp("lib.svg#"));
    // The document's own URL looks in the document.
    EXPECT_EQ(byId("own"), lookUp("doc.svg#own"));
    EXPECT_EQ(byId("own"), lookUp("http://site/dir/doc.svg#own"));
    EXPECT_EQ((std::vector<std::string>{"http://site/dir/lib.svg"}), requested());

    // A missing document, or one that is not SVG, names nothing and is
    // asked for once; the one that arrived unusable is one status line of
    // content left out (the host tells of what it could not fetch).
    files["http://site/dir/text.svg"] = "not XML";
    files["http://site/dir/html.svg"] = "<html/>";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(nullptr, lookUp("missing.svg#a"));
        EXPECT_EQ(nullptr, lookUp("text.svg#a"));
        EXPECT_EQ(nullptr, lookUp("html.svg#a"));
    }
    EXPECT_EQ(4u, requested().size());
    std::vector<std::string> leftOut;
    for (const auto& status : context.statuses) {
        if (status.priority == SVGLeftOutContent::kStatusPriority)
            leftOut.push_back(status.text);
    }
    ASSERT_EQ(2u, leftOut.size());
    EXPECT_NE(std::string::npos, leftOut[0].find("http://site/dir/text.svg")) << leftOut[0];
    EXPECT_NE(std::string::npos, leftOut[1].find("http://site/dir/html.svg")) << leftOut[1];
}

TEST_F(ExternalReferenceTest, ADocumentArrivingLaterHasTheReferrerDrawnAgain)
{
    holdTransfers = true;
    files["http://site/dir/lib.svg"] = svgDocument("<rect id='a'/>");
    load("<use xlink:href='lib.svg#a'/>");
    EXPECT_EQ(nullptr, lookUp("lib.svg#a"));
    ASSERT_EQ(1u, held.size());
    SVGElementImpl* root = document->getSVGDocumentElement();
    root->setElementChanged(false, false);
    const int changes = context.afterChanges;
    answerHeld(0);
    EXPECT_TRUE(root->elementChanged());
    EXPECT_EQ(changes + 1, context.afterChanges);
    EXPECT_NE(nullptr, lookUp("lib.svg#a"));
    EXPECT_EQ(1u, requested().size());
}

TEST_F(ExternalReferenceTest, ReferencesBackAlongTheChainNameNothing)
{
    // doc.svg refers into b.svg, whose elements refer back into doc.svg
    // and into b.svg itself.
    files["http://site/dir/b.svg"] = svgDocument("<rect id='x'/>");
    load("<rect id='y'/>");
    XPElement* x = lookUp("b.svg#x");
    ASSERT_NE(nullptr, x);
    auto* inner = SVGDocument::toSVGDocument(x->getXPOwnerDocument());
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(nullptr, inner->getElementByURL(XPString("doc.svg#y")));
    EXPECT_EQ(x, inner->getElementByURL(XPString("b.svg#x")));
    EXPECT_EQ(x, inner->getElementByURL(XPString("#x")));
    EXPECT_EQ(1u, requested().size());
}

TEST_F(ExternalReferenceTest, ChainsAndCountsOfDocumentsStop)
{
    // d0 refers into d1, d1 into d2, and so on.
    for (int i = 0; i < 10; ++i)
        files["http://site/dir/d" + std::to_string(i) + ".svg"] = svgDocument("<rect id='r'/>");
    load("");
    SVGDocument* at = document.get();
    size_t reached = 0;
    for (int i = 0; i < 10 && at; ++i) {
        XPElement* next = at->getElementByURL(XPString(("d" + std::to_string(i) + ".svg#r").c_str()));
        at = next ? SVGDocument::toSVGDocument(next->getXPOwnerDocument()) : nullptr;
        reached += next ? 1 : 0;
    }
    EXPECT_EQ(SVGExternalDocuments::kMostDepth - 1, reached);

    context.requests.clear();
    for (int i = 0; i < 100; ++i)
        files["http://site/dir/n" + std::to_string(i) + ".svg"] = svgDocument("<rect id='r'/>");
    load("");
    for (int i = 0; i < 100; ++i)
        lookUp(("n" + std::to_string(i) + ".svg#r").c_str());
    EXPECT_EQ(size_t(SVGExternalDocuments::kMostDocuments), requested().size());

    // The bytes are counted over every document loaded: one that would
    // take the total past them is not parsed, and names nothing.
    const std::string small = svgDocument("<rect id='r'/>");
    files["http://site/dir/small.svg"] = small;
    files["http://site/dir/large.svg"] = small + std::string(SVGExternalDocuments::kMostBytes - small.size(), ' ');
    load("");
    context.statuses.clear();
    EXPECT_NE(nullptr, lookUp("small.svg#r"));
    EXPECT_EQ(nullptr, lookUp("large.svg#r"));
    ASSERT_EQ(1u, context.statuses.size());
    EXPECT_NE(std::string::npos, context.statuses[0].text.find("large.svg"));
}

} // namespace
