// The view object's roles beside the host context: the holder of the
// document scripts reach through the plug-in's element, the receiver of
// its own document's bytes on a reload, the DOM implementation of its
// documents and the keeper of pending script requests.
#include "SVGScriptableRenderer.h"

#include <gtest/gtest.h>

#include "AsyncPostStatusImpl.h"
#include "ImageBindings.h"
#include "SVGDrawDocument.h"
#include "URLConnection.h"
#include "ViewTestSupport.h"

namespace {

enum { kGetSVGDocument = 224 };

// A transfer whose status the test sets; notes what the view asks of it.
class ScriptedConnection : public URLConnection {
public:
    int getStatus() const override { return status; }
    XPString getURL() const override { return XPString("http://example.com/a.svg"); }
    void abort() override { ++aborts; }
    void release() override { ++releases; }
    bool receiverWillReleaseConnection() override { return false; }

    int status = kRunning;
    int aborts = 0;
    int releases = 0;
};

class ViewHostRolesTest : public viewtest::ViewTest {
protected:
    // Feeds the text to the view as one block of a transfer in the status.
    static int feed(SVGScriptableRenderer* view, ScriptedConnection& connection, int status,
                    const std::string& text)
    {
        connection.status = status;
        std::string bytes = text;
        return view->onData(&connection, reinterpret_cast<unsigned char*>(&bytes[0]),
                            static_cast<int>(bytes.size()));
    }
    static constexpr const char* kDocument = "<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/></svg>";
};

TEST_F(ViewHostRolesTest, ScriptsReachTheViewsDocumentThroughGetSVGDocument)
{
    ImageInstallBindings();
    SOMErrorInfo_s error{};
    SOMHandle_s handle = SOMCreateInstance(SVGScriptableRenderer::kClassId, host->id(), &error, nullptr);
    ASSERT_NE(nullptr, handle);
    auto* view = dynamic_cast<SVGScriptableRenderer*>(
        reinterpret_cast<SOMObject*>(SOMConvertHandle(host->id(), handle, 0)));
    ASSERT_NE(nullptr, view);

    // Before the host opened a document a script reaches an empty one.
    SOMVariant_s result{};
    ASSERT_TRUE(SOMInvoke(host->id(), handle, kGetSVGDocument, 0, nullptr, &result, &error, nullptr));
    ASSERT_NE(nullptr, result.value.handle);
    EXPECT_EQ(nullptr, view->getDrawDocument()->getDocumentElement());
    SOMReleaseHandle(host->id(), result.value.handle);

    load(view, "<rect width='5' height='5'/>");
    result = SOMVariant_s{};
    ASSERT_TRUE(SOMInvoke(host->id(), handle, kGetSVGDocument, 0, nullptr, &result, &error, nullptr));
    ASSERT_NE(nullptr, result.value.handle);
    EXPECT_EQ(static_cast<SOMObject*>(view->getDrawDocument()),
              reinterpret_cast<SOMObject*>(SOMConvertHandle(host->id(), result.value.handle, 0)));
    SOMReleaseHandle(host->id(), result.value.handle);
    SOMReleaseHandle(host->id(), handle);
}

TEST_F(ViewHostRolesTest, AReloadsBytesAreParsedAndTheCompleteTransferStartsTheDocument)
{
    SVGScriptableRenderer* view = makeListenedView();
    view->setDocumentURL(XPString("http://example.com/a.svg"));
    view->documentOpen();
    int length = 99;
    EXPECT_EQ(nullptr, view->onDataAvail(nullptr, &length));
    EXPECT_EQ(0, length);

    // Only a field named exactly "URL" moves the document.
    view->reportHeaderField(XPString("url"), XPString("http://other.org/x.svg"));
    EXPECT_STREQ("http://example.com/a.svg", view->getDocumentURL().c_str());
    view->reportHeaderField(XPString("URL"), XPString("http://example.com/b.svg"));
    EXPECT_STREQ("http://example.com/b.svg", view->getDocumentURL().c_str());

    ScriptedConnection connection;
    const std::string text = kDocument;
    EXPECT_EQ(20, feed(view, connection, URLConnection::kRunning, text.substr(0, 20)));
    // The last block comes with the complete status and closes the parse.
    feed(view, connection, URLConnection::kComplete, text.substr(20));
    EXPECT_EQ(0, connection.aborts);
    view->processActionQueue();
    EXPECT_TRUE(view->getDrawDocument()->isDocumentLoaded());
}

TEST_F(ViewHostRolesTest, AFailedTransferOrParseAbortsTheDocument)
{
    const struct {
        const char* name;
        int lastStatus;
        const char* bytes;
        int aborts;
    } cases[] = {
        {"bytes that do not parse", URLConnection::kComplete, "<svg xmlns='http://www.w3.org/2000/svg'><</x>", 1},
        {"a transfer that failed on the way", URLConnection::kAborted, "", 0},
        {"a URL that could not be opened", URLConnection::kFailedToOpen, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SVGScriptableRenderer* view = makeListenedView();
        view->documentOpen();
        ScriptedConnection connection;
        feed(view, connection, URLConnection::kRunning, "<svg xmlns='http://www.w3.org/2000/svg'>");
        feed(view, connection, c.lastStatus, c.bytes);
        EXPECT_EQ(c.aborts, connection.aborts);
        // An aborted document is never started.
        view->processActionQueue();
        view->processActionQueue();
        ASSERT_NE(nullptr, view->getDrawDocument());
        EXPECT_FALSE(view->getDrawDocument()->isDocumentLoaded());
    }
}

TEST_F(ViewHostRolesTest, TheDocumentsImplementationIsTheViews)
{
    SVGScriptableRenderer* view = makeListenedView();
    XPDOMImplementation* implementation = view->getDOMImplementation();
    ASSERT_NE(nullptr, dynamic_cast<SVGImplementation*>(implementation));
    load(view, "");
    EXPECT_EQ(implementation, view->getDrawDocument()->getImplementation());
    EXPECT_TRUE(implementation->hasFeature(XPString("xml"), XPString("1.0")));
}

TEST_F(ViewHostRolesTest, PendingRequestsAreListedNewestFirstAndEndWithTheView)
{
    SVGScriptableRenderer* view = makeView();
    auto* first = new AsyncPostStatusImpl(nullptr, view);
    auto* second = new AsyncPostStatusImpl(nullptr, view);
    auto* third = new AsyncPostStatusImpl(nullptr, view);
    EXPECT_EQ(third, view->getPendingPosts());
    EXPECT_EQ(second, third->getNextStatus());
    EXPECT_EQ(first, second->getNextStatus());
    // Nothing was transferred: no status claims success.
    EXPECT_FALSE(second->getSuccess());

    // A status that ends leaves the list; removing one not listed changes
    // nothing.
    delete second;
    EXPECT_EQ(first, third->getNextStatus());
    view->removeAsyncPostStatusImpl(second);
    view->removeAsyncPostStatusImpl(nullptr);
    EXPECT_EQ(third, view->getPendingPosts());
    EXPECT_EQ(first, third->getNextStatus());
    EXPECT_EQ(nullptr, first->getNextStatus());

    // The rest go with the view (the leak checker sees any left behind).
    const unsigned live = SVGScriptableRenderer::getInstanceCount();
    auto* own = new SVGScriptableRenderer();
    SOMAddRef(own);
    new AsyncPostStatusImpl(nullptr, own);
    new AsyncPostStatusImpl(nullptr, own);
    SOMRelease(own);
    EXPECT_EQ(live, SVGScriptableRenderer::getInstanceCount());
}

TEST_F(ViewHostRolesTest, TheUpdateCheckAsksTheHostsPreferences)
{
    SVGAutoUpdate::ResetProcessFlagForTesting();
    SVGScriptableRenderer* view = makeView();
    view->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
    host->calls.clear();
    view->doSafeAutoUpdateCheck();
    bool askedUpdatePreferences = false;
    for (const viewtest::HostCall& call : host->callsOf("getPreference"))
        askedUpdatePreferences = askedUpdatePreferences || call.texts[0] == "AutoUpdate";
    EXPECT_TRUE(askedUpdatePreferences);
    // The view knows of no connection to the internet: nothing is fetched.
    EXPECT_TRUE(host->callsOf("loadURL").empty());
    SVGAutoUpdate::ResetProcessFlagForTesting();
}

} // namespace
