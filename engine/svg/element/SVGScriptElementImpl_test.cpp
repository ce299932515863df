// The script element: its code, its type, its download, and how the
// document's load waits for it whatever happens to the transfer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataProtocolConnection.h"
#include "DataProtocolDecoder.h"
#include "FetchingDocumentTestSupport.h"
#include "SVGPortTestSupport.h"
#include "SVGScriptElementImpl.h"
#include "XPText.h"

namespace {

using svgtest::ScriptedConnection;

const char kExtensionNamespace[] = "http://www.kelvo.com/svg10-extensions";

// Tests load markup, drive the transfers by hand through a scripted connection and then call
// finishLoading, whose results show in `context.scripts` and `context.scriptPlaces`.
class ScriptElementTest : public svgtest::FetchingDocumentTest {
protected:
    SVGScriptElementImpl* script(const char* id) const
    {
        return dynamic_cast<SVGScriptElementImpl*>(byId(id));
    }
    // Runs the load completion as the view object does.
    void finishLoading() { document->onAfterParse(true); }
};

TEST_F(ScriptElementTest, InlineCodeIsTheTextAndCDATAWithoutComments)
{
    load("<script id='s'>a();<![CDATA[b();]]><!--c();--></script>");
    ASSERT_NE(nullptr, script("s"));
    EXPECT_TRUE(script("s")->isLoaded());
    finishLoading();
    EXPECT_TRUE(document->hasLoadEventFired());
    EXPECT_EQ(std::vector<std::string>{"a();b();"}, context.scripts);
}

TEST_F(ScriptElementTest, AnExternalScriptRunsTheDownloadedCodeOnceItArrived)
{
    // The inline text is there to be ignored: with an href, getText gives the fetched code.
    load("<script id='s' xlink:href='s.js'>inline();</script>");
    ASSERT_EQ(1u, receivers.size());
    EXPECT_EQ("s.js", context.requests.at(0).url);
    EXPECT_FALSE(script("s")->isLoaded());
    // Called once with the transfer pending, where it must not fire the load event, and again
    // after the delivery.
    finishLoading();
    EXPECT_FALSE(document->hasLoadEventFired());

    connection.deliver(receivers[0], "fetched();", URLConnection::kComplete);
    EXPECT_TRUE(script("s")->isLoaded());
    EXPECT_EQ(1, connection.releases);
    finishLoading();
    EXPECT_TRUE(document->hasLoadEventFired());
    EXPECT_EQ(std::vector<std::string>{"fetched();"}, context.scripts);
    // Its lines are the fetched file's.
    EXPECT_EQ(std::vector<std::string>{"s.js 1"}, context.scriptPlaces);
}

TEST_F(ScriptElementTest, InlineCodeIsPlacedOnTheLineItsTextStartsOn)
{
    // evaluateScript passes the context's URL as the place of inline code, so the test sets a
    // known one.
    context.url = "file:///tmp/lines.svg";
    // The root's start tag is line 1; every line break inside the element
    // counts, those in comments too.
    load("\n<script><![CDATA[\n"
         "a();\n"
         "]]><!--\n-->b();</script><script\n>c();</script>");
    finishLoading();
    EXPECT_EQ((std::vector<std::string>{"file:///tmp/lines.svg 2", "file:///tmp/lines.svg 6"}),
              context.scriptPlaces);
    EXPECT_EQ((std::vector<std::string>{"\na();\nb();", "c();"}), context.scripts);

    // Code the parser never read is not placed in the document.
    context.scriptPlaces.clear();
    context.scripts.clear();
    // Built through the DOM, so setEndTagLine is never called and the text line stays 0.
    auto* made = dynamic_cast<SVGScriptElementImpl*>(
        document->createElementNS(XPString(svgtest::kSVGNamespaceURI), XPString("script")));
    ASSERT_NE(nullptr, made);
    made->appendChild(document->createTextNode(XPString("d();")));
    document->getXPDocumentElement()->appendChild(made);
    EXPECT_TRUE(made->evaluateScript());
    EXPECT_TRUE(context.scriptPlaces.empty());
    EXPECT_EQ(std::vector<std::string>{"d();"}, context.scripts);
}

TEST_F(ScriptElementTest, TheTypeComesFromTheScriptOrElseTheRoot)
{
    // The root is written out here because it has to carry the extension attribute itself.
    const std::string root = std::string("<svg xmlns='") + svgtest::kSVGNamespaceURI
        + "' xmlns:k='" + kExtensionNamespace + "' k:scriptImplementation='X'>";
    loadText(root + "<script id='plain'/><script id='typed' type='text/x'/>"
             + "<script id='own' k:scriptImplementation='Y'/></svg>");
    EXPECT_EQ("text/ecmascript; X", svgtest::utf8(script("plain")->getScriptType()));
    // A type of its own is enough to keep the root's X out.
    EXPECT_EQ("text/x", svgtest::utf8(script("typed")->getScriptType()));
    EXPECT_EQ("text/ecmascript; Y", svgtest::utf8(script("own")->getScriptType()));

    load("<script id='plain'/>");
    EXPECT_EQ("text/ecmascript", svgtest::utf8(script("plain")->getScriptType()));
}

TEST_F(ScriptElementTest, ADataURLCompletesDuringInsertionAndItsConnectionIsReleasedOnce)
{
    load("");
    // A connection that delivers inside getData and counts its ends.
    context.onGetData = [this](const XPString&, URLReceiver* receiver) -> URLConnection* {
        connection.deliver(receiver, "d();", URLConnection::kComplete);
        return &connection;
    };
    SVGElementImpl* element = create("script");
    // The href must be set before the append, as insertion is what reads it.
    element->setAttributeNS(XPString("http://www.w3.org/1999/xlink"), XPString("xlink:href"),
                            XPString("data:,d();"));
    document->getSVGDocumentElement()->appendChild(element);
    auto* inserted = dynamic_cast<SVGScriptElementImpl*>(element);
    // The whole transfer has run inside appendChild, even before getData returned the connection.
    // The release count of 1 below shows that the connection returned late is still let go, and
    // just once.
    EXPECT_TRUE(inserted->isLoaded());
    EXPECT_EQ("d();", svgtest::utf8(inserted->getText()));
    EXPECT_EQ(1, connection.releases);

    // A real data: URL, whose connection deletes itself on release.
    context.onGetData = [](const XPString& url, URLReceiver* receiver) -> URLConnection* {
        return DataProtocolDecoder::openDataURL(url, receiver);
    };
    load("<script id='s' xlink:href='data:;base64,ZSgpOw=='/>");
    EXPECT_TRUE(script("s")->isLoaded());
    finishLoading();
    EXPECT_EQ(std::vector<std::string>{"e();"}, context.scripts);
}

TEST_F(ScriptElementTest, AFailedDownloadRunsNothingAndTheDocumentStillLoads)
{
    struct Case {
        const char* name;
        bool required;
        // kOpenFailed reports the failure from inside getData, kNoConnection hands back null, and
        // kFailedLater returns a connection that fails after the load call.
        enum { kOpenFailed, kNoConnection, kFailedLater } how;
    };
    const Case cases[] = {
        {"open failed", false, Case::kOpenFailed},
        {"open failed, resources required", true, Case::kOpenFailed},
        {"no connection", false, Case::kNoConnection},
        {"no connection, resources required", true, Case::kNoConnection},
        {"failed after some code", true, Case::kFailedLater},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.scripts.clear();
        ScriptedConnection failing;
        URLReceiver* receiver = nullptr;
        context.onGetData = [&](const XPString&, URLReceiver* given) -> URLConnection* {
            receiver = given;
            if (c.how == Case::kNoConnection)
                return nullptr;
            if (c.how == Case::kOpenFailed)
                failing.deliver(given, "", URLConnection::kFailedToOpen);
            return &failing;
        };
        load(std::string("<g externalResourcesRequired='") + (c.required ? "true" : "false")
             + "'><script id='s' xlink:href='s.js'/></g>");
        if (c.how == Case::kFailedLater) {
            // A first piece arrives, then the transfer aborts; the partial "half(" must not be
            // kept, so evaluateScript below finds no code.
            failing.deliver(receiver, "half(", URLConnection::kRunning);
            failing.deliver(receiver, "", URLConnection::kAborted);
        }
        EXPECT_TRUE(script("s")->isLoaded());
        EXPECT_FALSE(script("s")->evaluateScript());
        finishLoading();
        EXPECT_TRUE(document->hasLoadEventFired());
        EXPECT_TRUE(context.scripts.empty());
        // The document goes before `failing` leaves scope, since `failing` was lent to its
        // transfer. The bound is at most 1 because in the no-connection cases `failing` was never
        // handed out.
        document.reset();
        EXPECT_LE(failing.releases, 1);
    }
}

TEST_F(ScriptElementTest, AScriptDeletedInFlightHearsNothingAndTheDocumentLoads)
{
    // Runs the same deletion twice, as a connection may report the end during the abort or stay
    // silent; neither may end the transfer twice.
    for (bool abortReportsTheEnd : {false, true}) {
        SCOPED_TRACE(abortReportsTheEnd ? "the abort reports the end" : "the abort is silent");
        ScriptedConnection flight;
        answerBy(flight, abortReportsTheEnd);
        load("<script id='s' xlink:href='s.js'/><script>after();</script>");
        SVGScriptElementImpl* element = script("s");
        // The pending transfer holds the load event back here, so its firing further down is due
        // to the deletion.
        finishLoading();
        ASSERT_FALSE(document->hasLoadEventFired());

        // Removal cancels the transfer and gives the element back; the destructor that follows
        // must not abort or release again.
        delete element->getParentNode()->removeChild(element);
        EXPECT_EQ(1, flight.aborts);
        EXPECT_EQ(1, flight.releases);
        finishLoading();
        EXPECT_TRUE(document->hasLoadEventFired());
        EXPECT_EQ(std::vector<std::string>{"after();"}, context.scripts);
        // `context` outlives the reload, so its record is emptied for the next round.
        context.scripts.clear();
    }
}

// No script is removed by hand here: destroying the document alone has to abort the transfer and
// release the connection, once each.
TEST_F(ScriptElementTest, ADocumentDestroyedWithAScriptInFlightEndsTheTransfer)
{
    load("<script xlink:href='s.js'/>");
    document.reset();
    EXPECT_EQ(1, connection.aborts);
    EXPECT_EQ(1, connection.releases);
}

TEST_F(ScriptElementTest, ACopyNeverDownloads)
{
    load("<script id='inline'>i();</script><script id='external' xlink:href='e.js'/>");
    // The original is completed first, so the request count taken next stays final unless a copy
    // asks for something.
    connection.deliver(receivers.at(0), "e();", URLConnection::kComplete);
    const size_t requests = context.requests.size();
    for (const char* id : {"inline", "external"}) {
        // A deep clone, since the inline copy needs the text child it runs.
        XPNode* copy = script(id)->cloneNode(true);
        // Insertion is the step where a copy would start a fetch.
        document->getSVGDocumentElement()->appendChild(copy);
        auto* cloned = dynamic_cast<SVGScriptElementImpl*>(copy);
        ASSERT_NE(nullptr, cloned);
        EXPECT_TRUE(cloned->isLoaded());
    }
    EXPECT_EQ(requests, context.requests.size());
    finishLoading();
    // The inline copy runs its own text; the external copy has no code.
    EXPECT_EQ((std::vector<std::string>{"i();", "e();", "i();"}), context.scripts);
}

// An exporting port that records the script elements it is given.
class ExportingPort : public svgtest::TestPort {
public:
    // draw announces scripts only to a port that answers true here.
    bool isImport() override { return true; }
    int beginScriptElement(const XPNode* node) override
    {
        calls.push_back(node ? "begin" : "begin null");
        return answer;
    }
    void endScriptElement() override { calls.push_back("end"); }

    // Returned by beginScriptElement; 2 makes draw leave out the end call, other values get it.
    int answer = 0;
    std::vector<std::string> calls;
};

TEST_F(ScriptElementTest, DrawingAnnouncesTheScriptToAnExportingPortAndForgetsItsChange)
{
    load("<script id='s'>a();</script>");
    SVGScriptElementImpl* element = script("s");
    // Marked by hand without telling the parent, so the check after the draw shows that draw
    // clears the mark.
    element->setElementChanged(true, false);
    svgtest::TestPort plain;
    element->draw(&plain, kAnimatedValues);
    EXPECT_FALSE(element->elementChanged());

    ExportingPort exporting;
    element->draw(&exporting, kAnimatedValues);
    exporting.answer = 2;
    element->draw(&exporting, kAnimatedValues);
    EXPECT_EQ((std::vector<std::string>{"begin", "end", "begin"}), exporting.calls);
}

} // namespace
