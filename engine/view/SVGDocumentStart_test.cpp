// A document's way in: when it starts, how a reload replaces it, what bad
// documents and stray writes do, and its natural size.
#include "SVGScriptableRenderer.h"

#include <gtest/gtest.h>

#include "SVGDrawDocument.h"
#include "SOMURLConnection.h"
#include "SVGWindowObject.h"
#include "StyleSheetList.h"
#include "ViewTestSupport.h"

namespace {

using viewtest::HostCall;
using viewtest::TestClock;

const char kSmallDocument[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><rect width='5' height='5'/></svg>";

class DocumentStartTest : public viewtest::ViewTest {
protected:
    static void openAndWrite(SVGScriptableRenderer* view, const char* text)
    {
        view->documentOpen();
        view->documentWriteString(XPString(text));
    }
    static bool started(SVGScriptableRenderer* view)
    {
        return view->getDrawDocument() && view->getDrawDocument()->isDocumentLoaded();
    }
};

TEST_F(DocumentStartTest, AResourceOutstandingAtCloseDelaysTheStartToTheRetryAfterItArrived)
{
    SVGScriptableRenderer* view = makeListenedView();
    const uint64_t start = TestClock::now();
    openAndWrite(view, kSmallDocument);
    SVGDrawDocument* document = view->getDrawDocument();
    ASSERT_TRUE(document->resourcePending());
    view->documentClose();
    runAt(view, start);
    EXPECT_FALSE(started(view));
    // Still out at the first retry; it arrives before the second.
    runAt(view, start + 200);
    EXPECT_FALSE(started(view));
    TestClock::now() = start + 250;
    document->resourceArrived();
    runAt(view, start + 399);
    EXPECT_FALSE(started(view));
    runAt(view, start + 400);
    EXPECT_TRUE(started(view));
}

TEST_F(DocumentStartTest, ALoaderBusyThreeTimesDelaysTheStartBy300Ms)
{
    SVGScriptableRenderer* view = makeListenedView();
    int asked = 0;
    host->answer("documentLoaded", [&](const HostCall&, SOMVariant_s* result) {
        result->type = kSOMTypeBoolean;
        result->value.b = ++asked <= 3;
        // The fourth time the loader is ready and starts the document.
        if (asked == 4)
            view->startDocument();
    });
    view->setScriptEngineLoader(host->make<ScriptEngineLoader>(viewtest::kScriptEngineLoader));
    const uint64_t start = TestClock::now();
    openAndWrite(view, kSmallDocument);
    view->documentClose();
    for (uint64_t at = start; at < start + 300; at += 10) {
        runAt(view, at);
        ASSERT_FALSE(started(view)) << at - start;
    }
    EXPECT_EQ(3, asked);
    runAt(view, start + 300);
    EXPECT_EQ(4, asked);
    EXPECT_TRUE(started(view));
    // Nothing asks again once the loader took over.
    runAt(view, start + 1000);
    EXPECT_EQ(4, asked);
}

TEST_F(DocumentStartTest, TwoReloadsBeforeTheTimerReloadOnce)
{
    SVGScriptableRenderer* view = makeListenedView();
    view->setHostActionSupport(host->make<HostActionSupport>(viewtest::kHostActionSupport));
    view->setURLLoader(host->make<URLLoader>(viewtest::kURLLoader));
    view->setDocumentURL(XPString("http://example.com/doc.svg"));
    load(view, "<rect width='5' height='5'/>");
    ASSERT_NE(nullptr, view->getDrawDocument()->getDocumentElement());
    host->calls.clear();

    view->reload();
    view->reload();
    EXPECT_TRUE(view->isReloadPending());
    // The host's timer is asked to fire at once.
    const std::vector<HostCall> timers = host->callsOf("processActionQueueAfter");
    ASSERT_FALSE(timers.empty());
    EXPECT_EQ(0, timers.back().numbers[0]);
    view->processActionQueue();
    view->processActionQueue();
    const std::vector<HostCall> actions = host->callsOf("performAction");
    ASSERT_EQ(1u, actions.size());
    EXPECT_EQ((std::vector<std::string>{"killScriptObjects", ""}), actions[0].texts);
    const std::vector<HostCall> loads = host->callsOf("loadURL");
    ASSERT_EQ(1u, loads.size());
    EXPECT_EQ("http://example.com/doc.svg", loads[0].texts[0]);
    // A new, empty document waits for the stream; the allocator may give it
    // the old one's address, so only its contents tell them apart.
    EXPECT_EQ(nullptr, view->getDrawDocument()->getDocumentElement());
    EXPECT_FALSE(started(view));

    // The host streams the document URL: a "URL" header names where it
    // came from, the bytes are the new document, the end starts it.
    auto* sink = dynamic_cast<SOMURLConnection*>(reinterpret_cast<SOMObject*>(SOMConvertHandle(
        host->id(), reinterpret_cast<SOMHandle_s>(static_cast<intptr_t>(loads[0].numbers.back())), 0)));
    ASSERT_NE(nullptr, sink);
    sink->reportHeaderField(XPString("Content-Type"), XPString("image/svg+xml"));
    sink->reportHeaderField(XPString("URL"), XPString("http://example.com/moved.svg"));
    EXPECT_EQ(XPString("http://example.com/moved.svg"), view->getDocumentURL());
    const std::string bytes = kSmallDocument;
    sink->onData(SOMBinary_s{bytes.data(), static_cast<uint32_t>(bytes.size())});
    sink->close(false);
    view->processActionQueue();
    EXPECT_TRUE(started(view));
    EXPECT_NE(nullptr, view->getDrawDocument()->getDocumentElement());
}

TEST_F(DocumentStartTest, AReloadStartsTheNewDocumentWithAFreshWindow)
{
    SVGScriptableRenderer* view = makeListenedView();
    view->setURLLoader(host->make<URLLoader>(viewtest::kURLLoader));
    view->setDocumentURL(XPString("http://example.com/doc.svg"));
    load(view, "<rect width='5' height='5'/>");
    view->getWindow()->setStatus(XPString("old status"));
    view->getWindow()->setDefaultStatus(XPString("old default"));
    view->reload();
    view->processActionQueue();
    // The allocator may give the new window the old one's address, so only
    // what it holds tells them apart.
    EXPECT_TRUE(view->getWindow()->getStatus().empty());
    EXPECT_TRUE(view->getWindow()->getDefaultStatus().empty());
}

TEST_F(DocumentStartTest, AFailedReloadAbortsTheNewDocument)
{
    SVGScriptableRenderer* view = makeListenedView();
    view->setURLLoader(host->make<URLLoader>(viewtest::kURLLoader));
    view->setDocumentURL(XPString("http://example.com/doc.svg"));
    load(view, "<rect width='5' height='5'/>");
    view->reload();
    view->processActionQueue();
    const std::vector<HostCall> loads = host->callsOf("loadURL");
    ASSERT_EQ(1u, loads.size());
    auto* sink = dynamic_cast<SOMURLConnection*>(reinterpret_cast<SOMObject*>(SOMConvertHandle(
        host->id(), reinterpret_cast<SOMHandle_s>(static_cast<intptr_t>(loads[0].numbers.back())), 0)));
    ASSERT_NE(nullptr, sink);
    const std::string bytes = "<svg xmlns='http://www.w3.org/2000/svg'>";
    sink->onData(SOMBinary_s{bytes.data(), static_cast<uint32_t>(bytes.size())});
    sink->close(true);
    view->processActionQueue();
    EXPECT_FALSE(started(view));
    EXPECT_TRUE(view->getDrawDocument()->isParseCompleted());
}

TEST_F(DocumentStartTest, AnExternalStyleSheetIsFetchedByItsInstructionWithoutAReload)
{
    SVGScriptableRenderer* view = makeListenedView();
    // The view is never an embedded image: its size is a given zero, and
    // it keeps no URL manager for its documents.
    EXPECT_EQ(0, view->getEmbeddedWidth().isDefault);
    EXPECT_EQ(0.0f, view->getEmbeddedHeight().value);
    EXPECT_EQ(kSVGLengthUserUnits, view->getEmbeddedHeight().unit);
    EXPECT_EQ(nullptr, view->getSVGURLManager());

    view->setURLLoader(host->make<URLLoader>(viewtest::kURLLoader));
    view->setDocumentURL(XPString("http://example.com/doc.svg"));
    const uint64_t start = TestClock::now();
    openAndWrite(view, "<?xml-stylesheet href='s.css' type='text/css'?>"
                       "<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/></svg>");
    SVGDrawDocument* document = view->getDrawDocument();
    view->documentClose();
    runAt(view, start);
    EXPECT_FALSE(started(view));
    EXPECT_FALSE(document->waitingForExternalStyleSheet());
    const std::vector<HostCall> loads = host->callsOf("loadURL");
    ASSERT_EQ(1u, loads.size());
    EXPECT_EQ("http://example.com/s.css", loads[0].texts.at(0));

    auto* sink = dynamic_cast<SOMURLConnection*>(reinterpret_cast<SOMObject*>(SOMConvertHandle(
        host->id(), reinterpret_cast<SOMHandle_s>(static_cast<intptr_t>(loads[0].numbers.back())), 0)));
    ASSERT_NE(nullptr, sink);
    const std::string sheet = "rect { fill: blue }";
    sink->onData(SOMBinary_s{sheet.data(), static_cast<uint32_t>(sheet.size())});
    sink->close(false);
    runAt(view, start + 200);
    // The same document starts with the sheet; the host was not asked to
    // load the document again.
    EXPECT_EQ(document, view->getDrawDocument());
    EXPECT_TRUE(started(view));
    EXPECT_EQ(1u, document->getStyleSheets()->getLength());
    EXPECT_EQ(1u, host->callsOf("loadURL").size());
}

TEST_F(DocumentStartTest, AMismatchedTagIsReportedAndTheDocumentOnlyDrawn)
{
    SVGScriptableRenderer* view = makeListenedView();
    view->setCaptionSupport(host->make<CaptionSupport>(viewtest::kCaptionSupport));
    view->processActionQueue();
    const uint64_t start = TestClock::now();
    host->calls.clear();
    openAndWrite(view, "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>\n"
                       "  <g><rect width='5' height='5'/></a></svg>");
    view->documentClose();
    EXPECT_STREQ("mismatched tag: line 2, column 35", view->getDefaultStatusText().c_str());
    EXPECT_EQ(2u, view->getDefaultStatusPriority());
    const std::vector<HostCall> shown = host->callsOf("setDefaultStatus");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ("mismatched tag: line 2, column 35", shown.back().texts[0]);

    // Never started, but what was parsed is drawn with the loading floor.
    runAt(view, start + 1999);
    EXPECT_FALSE(started(view));
    EXPECT_TRUE(host->callsOf("viewChanged").empty());
    runAt(view, start + 2000);
    EXPECT_FALSE(started(view));
    EXPECT_FALSE(host->callsOf("viewChanged").empty());
}

TEST_F(DocumentStartTest, WritesOutsideAnOpenParseChangeNothing)
{
    SVGScriptableRenderer* view = makeListenedView();
    view->processActionQueue();
    // Before any open: no document comes of it.
    view->documentWriteString(XPString(kSmallDocument));
    const char bytes[] = "<svg/>";
    view->documentWriteData(bytes, sizeof bytes - 1);
    view->documentClose();
    EXPECT_EQ(nullptr, view->getDrawDocument());
    EXPECT_EQ(nullptr, view->getActionQueue().head());

    // After an abort: neither writes nor a close reach the document.
    openAndWrite(view, "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>");
    view->documentClose(true);
    view->documentWriteString(XPString("<rect width='5' height='5'/></svg>"));
    view->documentWriteData(bytes, sizeof bytes - 1);
    view->documentClose();
    XPNode* root = view->getDrawDocument()->getDocumentElement();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(nullptr, root->getFirstChild());
    runAt(view, TestClock::now() + 5000);
    EXPECT_FALSE(started(view));

    // A second close does not start the document a second time: the
    // loader is asked once.
    view->setScriptEngineLoader(host->make<ScriptEngineLoader>(viewtest::kScriptEngineLoader));
    openAndWrite(view, kSmallDocument);
    view->documentClose();
    view->documentClose();
    view->processActionQueue();
    EXPECT_EQ(1u, host->callsOf("documentLoaded").size());
}

TEST_F(DocumentStartTest, TheNaturalSizeComesFromTheRootsSizeOrViewBox)
{
    const struct {
        const char* root;
        float width;
        float height;
    } cases[] = {
        {"width='50%' height='100%' viewBox='0 0 300 200'", 300, 200},
        {"width='10cm' height='2in'", 354.33f, 180},
        {"width='120' height='30'", 120, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        SVGScriptableRenderer* view = makeView();
        openAndWrite(view, (std::string("<svg xmlns='http://www.w3.org/2000/svg' ") + c.root + "/>").c_str());
        view->documentClose();
        EXPECT_NEAR(c.width, view->getNaturalWidth(), 0.01);
        EXPECT_NEAR(c.height, view->getNaturalHeight(), 0.01);
    }
    SVGScriptableRenderer* view = makeView();
    EXPECT_EQ(0, view->getNaturalWidth());
    view->documentOpen();
    view->documentClose();
    EXPECT_EQ(0, view->getNaturalWidth());
    EXPECT_EQ(0, view->getNaturalHeight());
}

} // namespace
