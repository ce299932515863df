// A text download ends exactly once, however its transfer ends, and the
// document's load stops waiting for it exactly once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordingSVGContext.h"
#include "SVGDocument.h"
#include "SVGTestTables.h"
#include "URLTestSupport.h"
#include "URLTextDownload.h"

namespace {

using svgtest::RecordingRecipient;
using svgtest::RecordingSVGContext;
using svgtest::ScriptedConnection;

// The member order matters. The document is built on the context and goes before it, and the
// download comes last so that its destructor, which cancels, still finds a living document.
class URLTextDownloadTest : public ::testing::Test {
protected:
    URLTextDownloadTest()
    {
        svgtest::buildLibraryTables();
        context.document = &document;
    }

    void start() { download->start(document, XPString("http://h/a.js"), &recipient); }
    bool documentWaits() { return document.areRequiredExternalResourcesPending(); }

    RecordingSVGContext context;
    SVGDocument document{&context};
    RecordingRecipient recipient;
    ScriptedConnection connection;
    std::unique_ptr<URLTextDownload> download = std::make_unique<URLTextDownload>();
};

TEST_F(URLTextDownloadTest, ATransferEndsOnceHoweverTheHostEndsIt)
{
    struct Case {
        // The name only labels failures through SCOPED_TRACE.
        const char* name;
        // What getData does: deliver synchronously, answer a connection
        // that failed without telling the receiver, or answer none.
        enum { kDeliverAtOnce, kFailedSilently, kNoConnection, kLater } how;
        // Besides the flag the recipient hears, this picks the expected text: "f();" on success,
        // nothing on failure.
        bool ok;
        // How often the scripted connection is released; 0 where the host never hands it over.
        int releases;
    };
    const Case cases[] = {
        {"data delivered inside getData", Case::kDeliverAtOnce, true, 1},
        {"open failed, receiver never told", Case::kFailedSilently, false, 1},
        {"no connection", Case::kNoConnection, false, 0},
        {"delivered after getData", Case::kLater, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedConnection scripted;
        RecordingRecipient told;
        URLReceiver* receiver = nullptr;
        // The receiver is kept so that the kLater case can deliver to it after start has returned.
        context.onGetData = [&](const XPString&, URLReceiver* given) -> URLConnection* {
            receiver = given;
            switch (c.how) {
            case Case::kDeliverAtOnce:
                // The report arrives while the download does not hold the connection yet. start
                // then finds its receiver gone and releases the returned connection itself, which
                // makes the one release.
                scripted.deliver(given, "f();", URLConnection::kComplete);
                return &scripted;
            case Case::kFailedSilently:
                // The receiver hears nothing here; start reads the status once getData returns and
                // ends the transfer as failed.
                scripted.status = URLConnection::kFailedToOpen;
                return &scripted;
            case Case::kNoConnection:
                return nullptr;
            case Case::kLater:
                return &scripted;
            }
            return nullptr;
        };
        download->start(document, XPString("a.js"), &told);
        // Only this case is still running when start returns; the others have to meet the
        // expectations below without further help.
        if (c.how == Case::kLater) {
            EXPECT_TRUE(download->isRunning());
            EXPECT_TRUE(documentWaits());
            scripted.deliver(receiver, "f();", URLConnection::kComplete);
        }
        EXPECT_FALSE(download->isRunning());
        EXPECT_FALSE(documentWaits());
        ASSERT_EQ(1u, told.transfers.size());
        EXPECT_EQ(c.ok, told.transfers[0].ok);
        EXPECT_EQ(c.ok ? "f();" : "", told.transfers[0].text);
        EXPECT_EQ(c.releases, scripted.releases);
        // Cancelling what has ended does nothing more.
        download->cancel();
        EXPECT_EQ(c.releases, scripted.releases);
        EXPECT_EQ(1u, told.transfers.size());
    }
}

TEST_F(URLTextDownloadTest, CancellingTellsNobodyAndEndsTheConnectionOnce)
{
    for (bool abortReportsTheEnd : {false, true}) {
        SCOPED_TRACE(abortReportsTheEnd ? "the abort reports the end" : "the abort is silent");
        ScriptedConnection scripted;
        RecordingRecipient told;
        context.onGetData = [&](const XPString&, URLReceiver* given) -> URLConnection* {
            // With this set, the abort calls back into the download while cancel is still running.
            // By then cancel has cleared the recipient and the connection, so the report neither
            // tells anyone nor releases a second time.
            if (abortReportsTheEnd)
                scripted.reportAbortTo = given;
            return &scripted;
        };
        download->start(document, XPString("a.js"), &told);
        ASSERT_TRUE(documentWaits());
        download->cancel();
        EXPECT_FALSE(download->isRunning());
        EXPECT_FALSE(documentWaits());
        EXPECT_EQ(1, scripted.aborts);
        EXPECT_EQ(1, scripted.releases);
        EXPECT_TRUE(told.transfers.empty());
    }
}

TEST_F(URLTextDownloadTest, DestroyingARunningDownloadOrStartingAnotherCancelsIt)
{
    ScriptedConnection first;
    ScriptedConnection second;
    // One host function serves three starts; changing this pointer decides which connection the
    // next one gets.
    ScriptedConnection* next = &first;
    URLReceiver* receiver = nullptr;
    context.onGetData = [&](const XPString&, URLReceiver* given) -> URLConnection* {
        receiver = given;
        return next;
    };
    start();
    next = &second;
    // start cancels first, so the first connection is released and the shared recipient hears
    // nothing of it.
    start();
    EXPECT_EQ(1, first.releases);
    EXPECT_TRUE(recipient.transfers.empty());
    second.deliver(receiver, "g();", URLConnection::kComplete);
    ASSERT_EQ(1u, recipient.transfers.size());
    EXPECT_EQ("g();", recipient.transfers[0].text);
    EXPECT_FALSE(documentWaits());

    // start checks the status after getData. It has to be running again, or the transfer would end
    // there and leave the destructor nothing to cancel.
    second.status = URLConnection::kRunning;
    start();
    download.reset();
    // One release from the delivered transfer, one from the destructor's cancel.
    EXPECT_EQ(2, second.releases);
    EXPECT_FALSE(documentWaits());
    EXPECT_EQ(1u, recipient.transfers.size());
}

} // namespace
