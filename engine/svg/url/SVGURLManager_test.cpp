// The URL manager and its holders: one fetch per URL and document, the
// states and bytes the document reads, how arrivals and failures end the
// document's waiting, holders of earlier documents, clearing out, and the
// connections they end.
#include "SVGURLManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "DataProtocolConnection.h"
#include "DataProtocolDecoder.h"
#include "RecordingSVGContext.h"
#include "SVGDrawDocument.h"
#include "SVGTestTables.h"
#include "URLHolder.h"
#include "URLTestSupport.h"

using svgtest::RecordingSVGContext;
using svgtest::ScriptedConnection;

namespace {

const unsigned long kSheet = kExternalURLRequiredBeforeParsing;
const unsigned long kScript = kExternalURLRequiredBeforeOnload;

// Joins a real document to a recording context whose fetches are answered by scripted connections.
// Tests request URLs through the document, then play the network's part with end(), where i counts
// the fetches from 0 in the order they were made.
class URLManager : public ::testing::Test {
protected:
    URLManager()
    {
        svgtest::buildLibraryTables();
        // Needed by the tests: the manager ignores requests from a document whose URL is empty.
        context.url = "http://h/doc.svg";
        document = std::make_unique<SVGDrawDocument>(&context);
        context.document = document.get();
        // Every fetch runs on: the test ends it through the connection.
        context.onGetData = [this](const XPString& url, URLReceiver* receiver) {
            // Growing a deque at its end leaves its elements where they are, so the pointers
            // returned for earlier fetches stay valid.
            connections.emplace_back();
            connections.back().url = url.c_str();
            receivers.push_back(receiver);
            return &connections.back();
        };
    }
    ~URLManager() override
    {
        // The context holds a plain pointer to the document, so it is cleared before the document
        // goes.
        context.document = nullptr;
        document.reset();
    }

    SVGURLManager& manager() { return *context.getSVGURLManager(); }
    ScriptedConnection& connection(size_t i) { return connections.at(i); }
    // Ends fetch i with the bytes and the status.
    void end(size_t i, const std::string& bytes, int status)
    {
        // With the status kRunning this only hands over a piece of the resource, so a test can
        // call it several times for one fetch before ending it.
        connections.at(i).deliver(receivers.at(i), bytes, status);
    }
    int state(const char* url) { return manager().getState(XPString(url), document.get()); }
    void request(const char* url, unsigned long type)
    {
        document->requestExternalURL(XPString(url), static_cast<unsigned int>(type));
    }
    // Looks for one recorded status with exactly this text and priority, wherever it stands among
    // the others.
    bool statusShows(const std::string& text, unsigned long priority) const
    {
        for (const auto& status : context.statuses) {
            if (status.text == text && status.priority == priority)
                return true;
        }
        return false;
    }

    // The connections outlive the holders that end them.
    std::deque<ScriptedConnection> connections;
    // Filled in step with connections by the default onGetData, which lets end() use one index for
    // both. A test that installs its own onGetData adds nothing here and has to deliver through
    // the connection itself.
    std::deque<URLReceiver*> receivers;
    RecordingSVGContext context;
    std::unique_ptr<SVGDrawDocument> document;
};

} // namespace

TEST_F(URLManager, TwoRequestsForOneURLMakeOneHolderAndOneFetch)
{
    request("a.js", kScript);
    request("a.js", kScript);
    // Another type for a known URL adds its bit to the holder but starts no second fetch.
    request("a.js", kSheet);
    ASSERT_EQ(1u, context.requests.size());
    EXPECT_EQ("a.js", context.requests[0].url);
    const URLHolder* holder = manager().findURLHolder(XPString("a.js"), XPString("http://h/doc.svg"));
    ASSERT_NE(nullptr, holder);
    EXPECT_EQ(kSheet | kScript, holder->getURLTypes());
    EXPECT_EQ(URLHolder::kRequested, state("a.js"));
    EXPECT_TRUE(manager().urlHasBeenRequested(XPString("a.js"), document.get()));
    EXPECT_FALSE(document->externalURLIsAvailable(XPString("a.js")));
    EXPECT_EQ(SVGURLManager::kNotRequested, state("b.js"));

    end(0, "var a", URLConnection::kRunning);
    // "var a" has arrived, but the state is still kRequested, so the document reads nothing yet.
    EXPECT_TRUE(document->getExternalURLData(XPString("a.js")).empty());
    end(0, " = 1;", URLConnection::kComplete);
    EXPECT_EQ(URLHolder::kAvailable, state("a.js"));
    EXPECT_TRUE(document->externalURLIsAvailable(XPString("a.js")));
    EXPECT_EQ(std::string("var a = 1;"), document->getExternalURLData(XPString("a.js")).c_str());
    EXPECT_EQ(0, connection(0).releases);

    // The holder keeps its connection until it goes.
    manager().clearOutURLHolders(kScript);
    // The holder carries kSheet as well, but sharing the one bit kScript with the mask is enough
    // for it to be deleted.
    EXPECT_EQ(1, connection(0).aborts);
    EXPECT_EQ(1, connection(0).releases);
    EXPECT_FALSE(manager().urlHasBeenRequested(XPString("a.js"), document.get()));
}

TEST_F(URLManager, ScriptsArrivingAskForTheAfterParseCallWhenTheLastIsIn)
{
    ASSERT_TRUE(document->createParser());
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'/>";
    ASSERT_TRUE(document->parse(svg.data(), static_cast<int>(svg.size()), true));
    // Parsing may have raised this count already, so the checks below compare with the value taken
    // here.
    const int afterParse = context.afterParseRequests;
    request("a.js", kScript);
    request("b.js", kScript);
    EXPECT_FALSE(document->allExternalURLsRequiredBeforeOnloadAreAvailable());
    end(0, "1", URLConnection::kComplete);
    // b.js is still running, so one script out of two does not end the wait.
    EXPECT_EQ(afterParse, context.afterParseRequests);
    // A failed script will never arrive: the load no longer waits for it.
    end(1, "", URLConnection::kAborted);
    EXPECT_EQ(afterParse + 1, context.afterParseRequests);
    EXPECT_TRUE(document->allExternalURLsRequiredBeforeOnloadAreAvailable());
}

TEST_F(URLManager, AFailedSheetEndsTheDocumentsWait)
{
    // Makes the document wait for style sheets. Without this, notifyDocument would not ask for a
    // reload when the sheets settle.
    document->couldNotRetrieveURL();
    request("a.css", kSheet);
    request("b.css", kSheet);
    end(0, "rect {", URLConnection::kAborted);
    EXPECT_EQ(URLHolder::kFailed, state("a.css"));
    // The "rect {" that came before the abort is not handed out, as only a complete transfer gives
    // data.
    EXPECT_TRUE(document->getExternalURLData(XPString("a.css")).empty());
    EXPECT_TRUE(statusShows("a.css", 10));
    EXPECT_EQ(1, connection(0).releases);
    // b.css is still on its way.
    EXPECT_TRUE(context.reloads.empty());
    EXPECT_TRUE(document->waitingForExternalStyleSheet());
    EXPECT_FALSE(manager().allMatchingURLsAreAvailable(document.get(), kSheet));

    end(1, "", URLConnection::kFailedToOpen);
    // Both sheets failed, and still there is exactly one reload, asked for when the last of them
    // settled.
    ASSERT_EQ(1u, context.reloads.size());
    EXPECT_EQ(0xFFFFFFFEul, context.reloads[0]);
    EXPECT_FALSE(document->waitingForExternalStyleSheet());
    EXPECT_TRUE(manager().allMatchingURLsAreAvailable(document.get(), kSheet));
    EXPECT_EQ(1, connection(1).releases);
    EXPECT_EQ(1, connection(1).aborts);
}

TEST_F(URLManager, ASheetArrivingReloadsOnlyADocumentThatWaits)
{
    request("a.css", kSheet);
    end(0, "rect {}", URLConnection::kComplete);
    // The document was not waiting for a sheet, so the arrival alone causes no reload.
    EXPECT_TRUE(context.reloads.empty());

    document->couldNotRetrieveURL();
    request("b.css", kSheet);
    end(1, "circle {}", URLConnection::kComplete);
    // a.css had already arrived, so b.css was the last sheet outstanding and its end brings the
    // reload.
    EXPECT_EQ(1u, context.reloads.size());
    EXPECT_FALSE(document->waitingForExternalStyleSheet());
    EXPECT_TRUE(context.statuses.empty());
}

TEST_F(URLManager, FetchesEndingInsideGetDataSettleTheirHolder)
{
    // A connection that fails before getData returns is ended once, by
    // the holder, after getData.
    context.onGetData = [this](const XPString&, URLReceiver* receiver) {
        // Starts out running and fails on the next line, while the holder is still inside its
        // getData call and has not been given the connection.
        connections.emplace_back(URLConnection::kRunning);
        connections.back().deliver(receiver, "", URLConnection::kFailedToOpen);
        EXPECT_EQ(0, connections.back().releases);
        return &connections.back();
    };
    request("late.css", kSheet);
    EXPECT_EQ(URLHolder::kFailed, state("late.css"));
    EXPECT_EQ(1, connection(0).releases);
    EXPECT_EQ(1, connection(0).aborts);

    // The same for real data: URLs, good and bad.
    context.onGetData = [](const XPString& url, URLReceiver* receiver) -> URLConnection* {
        return DataProtocolDecoder::openDataURL(url, receiver);
    };
    request("data:text/css,rect%20{}", kSheet);
    // Fails because a data: URL needs a comma before its data and this one has none.
    request("data:text/plain", kSheet);
    EXPECT_EQ(URLHolder::kAvailable, state("data:text/css,rect%20{}"));
    EXPECT_EQ(std::string("rect {}"),
              document->getExternalURLData(XPString("data:text/css,rect%20{}")).c_str());
    EXPECT_EQ(URLHolder::kFailed, state("data:text/plain"));
    EXPECT_TRUE(statusShows("data:text/plain", 10));

    // No connection at all.
    context.onGetData = nullptr;
    request("none.css", kSheet);
    EXPECT_EQ(URLHolder::kFailed, state("none.css"));
    EXPECT_TRUE(statusShows("none.css", 10));

    // A connection handed back already failed, with no call of the
    // receiver (a stand-alone host's refused file): the holder fails and
    // ends it at once.
    context.onGetData = [this](const XPString&, URLReceiver*) {
        connections.emplace_back(URLConnection::kFailedToOpen);
        return &connections.back();
    };
    request("refused.css", kSheet);
    EXPECT_EQ(URLHolder::kFailed, state("refused.css"));
    EXPECT_TRUE(statusShows("refused.css", 10));
    // The data: URLs and the empty hook added nothing to the deque, so this is its second entry,
    // after the one for late.css.
    EXPECT_EQ(1, connections.back().releases);
}

TEST_F(URLManager, HoldersOfAnEarlierDocumentAffectTheCurrentOneNoMore)
{
    document->couldNotRetrieveURL();
    request("a.css", kSheet);
    context.url = "http://h/next.svg";
    EXPECT_EQ(SVGURLManager::kNotRequested, state("a.css"));
    end(0, "", URLConnection::kAborted);
    EXPECT_TRUE(context.reloads.empty());
    EXPECT_TRUE(context.statuses.empty());
    // The late failure was not passed on: notifyDocument returns when the holder's document URL
    // differs from the context's.
    EXPECT_TRUE(document->waitingForExternalStyleSheet());

    // A request for the new document fetches again.
    request("a.css", kSheet);
    // The same relative URL under a new document URL is a different key, so it gets its own holder
    // and fetch.
    EXPECT_EQ(2u, context.requests.size());
}

TEST_F(URLManager, ADocumentWithoutAURLTracksNothing)
{
    context.url = "";
    request("a.css", kSheet);
    // request returns before it makes a holder, so the host is never asked.
    EXPECT_TRUE(context.requests.empty());
    EXPECT_EQ(SVGURLManager::kNotRequested, state("a.css"));
    EXPECT_TRUE(manager().allMatchingURLsAreAvailable(document.get(), kSheet));
    EXPECT_EQ(nullptr, manager().findURLHolder(XPString("a.css"), XPString("")));
}

TEST_F(URLManager, ClearingOutKeepsTheOthersInOrder)
{
    request("a", kSheet);
    request("b", kScript);
    request("c", kSheet);
    request("d", kScript);
    // New holders go to the front, so the list runs d, c, b, a. Clearing the sheets takes c from
    // the middle and a from the end, and must leave d linked to b.
    manager().clearOutURLHolders(kSheet);
    EXPECT_EQ(1, connection(0).releases);
    EXPECT_EQ(0, connection(1).releases);
    EXPECT_EQ(1, connection(2).releases);
    const XPString docURL("http://h/doc.svg");
    URLHolder* d = manager().findURLHolder(XPString("d"), docURL);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(manager().findURLHolder(XPString("b"), docURL), d->getNext());
    // b was followed by a, so its link has to be null now and not point to the deleted holder.
    EXPECT_EQ(nullptr, d->getNext()->getNext());
    EXPECT_EQ(nullptr, manager().findURLHolder(XPString("a"), docURL));
}

TEST_F(URLManager, AResourcePastTheCapFails)
{
    request("huge.css", kSheet);
    const std::string block(1 << 20, 'x');
    // Sends blocks of 1,048,576 bytes until the total reaches the cap. The cap has to be a whole
    // number of blocks, or the last one would already pass it.
    for (uint32_t sent = 0; sent < URLReceiver::kMaxResourceSize; sent += block.size())
        end(0, block, URLConnection::kRunning);
    EXPECT_EQ(URLHolder::kRequested, state("huge.css"));
    EXPECT_EQ(0, connection(0).releases);
    // One byte past the cap fails the holder, although the connection itself still reports that it
    // is running.
    end(0, "x", URLConnection::kRunning);
    EXPECT_EQ(URLHolder::kFailed, state("huge.css"));
    EXPECT_EQ(1, connection(0).releases);
    EXPECT_TRUE(statusShows("huge.css", 10));
}
