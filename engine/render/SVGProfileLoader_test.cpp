// Profile downloads through a stand-in retriever (a recording host context
// whose connections the test drives): the loader per profile name, what
// the waiting elements are told, and the document told of the change.
#include "ColorMgrTestSupport.h"
#include "ExternalResourceObserver.h"
#include "ICCProfileTestSupport.h"
#include "RecordingAnimatorList.h"
#include "RecordingSVGContext.h"
#include "SVGColorProfile.h"
#include "SVGColorSpace.h"
#include "SVGDrawDocument.h"
#include "SVGElementTestSupport.h"
#include "TraitTestSupport.h"
#include "URLConnection.h"
#include "URLReceiver.h"

#include <string>
#include <vector>

namespace {

using graphicstest::linearRGBProfile;

// A connection whose status the test sets by hand. Ending it only counts the calls, since the
// fixture owns the object and reads the counts afterwards.
class ScriptedConnection : public URLConnection {
public:
    int getStatus() const override { return status; }
    XPString getURL() const override { return XPString("http://example.org/linear.icc"); }
    void abort() override { ++aborts; }
    void release() override { ++releases; }
    bool receiverWillReleaseConnection() override { return false; }

    int status = kRunning;
    int aborts = 0;
    int releases = 0;
};

// An element waiting for a profile.
class WaitingElement : public ExternalResourceObserver {
public:
    // Each notice is appended, so an element told twice shows two entries and fails a comparison
    // with a single one.
    void Update(Subject*, bool finished) override { told.push_back(finished); }
    bool IncrementAncestors() override { return ++pending > 0; }
    bool DecrementAncestors() override { return --pending >= 0; }

    std::vector<bool> told;
    // Goes up when the element starts to wait; a refused download must leave it at 0.
    int pending = 0;
};

// Joins a colour manager, a document with a root and recording animators, and a host context that
// answers requests with the one scripted connection. A test calls download, which leaves the
// loader in receivers, and then plays the host through deliver.
class SVGProfileLoaderTest : public rendertest::ColorMgrTest {
protected:
    SVGProfileLoaderTest() : ColorMgrTest("zyg/"), document(&context) {}

    void SetUp() override
    {
        m_installed.install("linear.icc", linearRGBProfile());
        ColorMgrTest::SetUp();
        m_manager = manager();
        ASSERT_NE(m_manager, nullptr);
        const XPNamespace* svg =
            document.getNamespaceCatalog()->find(SVGDocument::kSVGNamespace, 0);
        root = new svgtest::TestElement(XPString("svg"), XPString(), svg, nullptr, &document,
                                        traittest::tables().classList);
        document.appendChild(root);
        // Notices from building the document are dropped, so that tests can compare the root's
        // changes exactly.
        root->forgetNotices();
        animators = new RecordingAnimatorList(&document);
        document.replaceDocumentAnimatorList(animators);
        context.document = &document;
        context.onGetData = [this](const XPString&, URLReceiver* receiver) -> URLConnection* {
            // A plain pointer without a reference: it may be used only while the manager still
            // keeps the loader.
            receivers.push_back(receiver);
            return answerRequests ? &connection : nullptr;
        };
    }

    // The profile is named "lin" on each call, so a second call meets the loader or the tag left
    // by the first.
    bool download(WaitingElement* element, const char* source = "http://example.org/linear.icc",
                  const char* local = "")
    {
        XPString name("lin"), from(source), localName(local), intent("default");
        return m_manager->DownloadProfile(&context, name, from, localName, intent, element);
    }

    bool loading()
    {
        XPString name("lin");
        return m_manager->IsProfileLoading(name);
    }

    // The bytes in blocks, the last with the status given.
    void deliver(const std::vector<uint8_t>& bytes, int finalStatus)
    {
        // A test that downloads a second time must clear receivers first, or this stops it.
        ASSERT_EQ(receivers.size(), 1u);
        std::vector<uint8_t> copy = bytes;
        // 500 bytes go out as 250, an empty block, and 250. The empty block checks that a call
        // with null data changes nothing, and an odd size leaves its extra byte to the last block.
        const int half = static_cast<int>(copy.size() / 2);
        connection.status = URLConnection::kRunning;
        receivers[0]->onData(&connection, copy.data(), half);
        receivers[0]->onData(&connection, nullptr, 0);
        connection.status = finalStatus;
        receivers[0]->onData(&connection, copy.data() + half, static_cast<int>(copy.size()) - half);
    }

    graphicstest::InstalledProfiles m_installed;
    svgtest::RecordingSVGContext context;
    SVGDrawDocument document;
    RecordingAnimatorList* animators = nullptr;
    svgtest::TestElement* root = nullptr;
    ScriptedConnection connection;
    std::vector<URLReceiver*> receivers;
    bool answerRequests = true;
    SVGPimColorMgr* m_manager = nullptr;
};

// Follows one download through its whole life: two elements share a request, the finished space is
// tagged, the document is told, and the loader stays until flushed.
TEST_F(SVGProfileLoaderTest, ACompleteDownloadTagsTheSpaceAndTellsTheElementsTrue)
{
    WaitingElement first, second;
    EXPECT_TRUE(download(&first));
    ASSERT_EQ(context.requests.size(), 1u);
    EXPECT_EQ(context.requests[0].url, "http://example.org/linear.icc");
    EXPECT_TRUE(loading());
    // A second request for the name joins the download.
    EXPECT_TRUE(download(&second));
    EXPECT_EQ(context.requests.size(), 1u);
    EXPECT_EQ(first.pending, 1);
    EXPECT_EQ(second.pending, 1);

    deliver(linearRGBProfile("Downloaded Linear"), URLConnection::kComplete);
    EXPECT_EQ(first.told, std::vector<bool>{true});
    EXPECT_EQ(second.told, std::vector<bool>{true});
    SVGColorSpace* space = m_manager->GetCSByTag("lin", true);
    ASSERT_NE(space, nullptr);
    // Red, green and blue, with alpha as the fourth.
    EXPECT_EQ(space->GetNumComponents(), 4u);
    // The name joins the profile's description and the intent with a hyphen, which shows that the
    // intent passed to the download reached the profile.
    EXPECT_EQ(rendertest::text(space->GetColorProfile()->MakeName()), "Downloaded Linear-default");
    // The document heard of the change, within one bracket.
    EXPECT_EQ(context.beforeChanges, 1);
    EXPECT_EQ(context.afterChanges, 1);
    // One entry with both flags true, as installProfile passes them to the root.
    EXPECT_EQ(root->getElementChanges(), (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_EQ(animators->updateRequests, 1);

    // The finished loader stays until it is flushed; one who joins it now
    // hears at once.
    EXPECT_TRUE(loading());
    WaitingElement late;
    EXPECT_TRUE(download(&late));
    EXPECT_EQ(late.told, std::vector<bool>{true});
    m_manager->FlushProfileLoader("lin");
    EXPECT_FALSE(loading());
    // The connection is held until the flush and released once, not once for each of the three
    // elements.
    EXPECT_EQ(connection.releases, 1);
    // A tagged name is not downloaded again.
    EXPECT_FALSE(download(&late));
}

// The bytes are a good profile, so it is the final status alone that makes the load fail.
TEST_F(SVGProfileLoaderTest, AFailedDownloadTellsFalseAndDropsTheLoader)
{
    WaitingElement element;
    EXPECT_TRUE(download(&element));
    deliver(linearRGBProfile(), URLConnection::kFailedToOpen);
    EXPECT_EQ(element.told, std::vector<bool>{false});
    EXPECT_FALSE(loading());
    EXPECT_EQ(m_manager->GetCSByTag("lin", true), nullptr);
    // The connection is ended once, although more than one step on the loader's way out could end
    // it.
    EXPECT_EQ(connection.aborts, 1);
    EXPECT_EQ(connection.releases, 1);
    // No space was made, so the document has nothing to redraw and its root hears nothing.
    EXPECT_TRUE(root->getElementChanges().empty());
}

// Two ways for a complete download to give no profile: bytes that are not one, and a profile whose
// name the manager already has. Both must tell false without tagging a space.
TEST_F(SVGProfileLoaderTest, BytesThatMakeNoNewProfileTellFalse)
{
    WaitingElement garbage;
    EXPECT_TRUE(download(&garbage));
    deliver(std::vector<uint8_t>(500, 7), URLConnection::kComplete);
    EXPECT_EQ(garbage.told, std::vector<bool>{false});
    EXPECT_EQ(m_manager->GetCSByTag("lin", true), nullptr);

    // A profile whose name is registered already is not made again.
    m_manager->FlushProfileLoader("lin");
    receivers.clear();
    XPString installed("Test Linear RGB");
    // Looking the installed profile up makes sure its name is registered before the same profile
    // arrives by download.
    ASSERT_NE(m_manager->GetColorProfile(installed), nullptr);
    WaitingElement again;
    EXPECT_TRUE(download(&again));
    deliver(linearRGBProfile(), URLConnection::kComplete);
    EXPECT_EQ(again.told, std::vector<bool>{false});
    EXPECT_EQ(m_manager->GetCSByTag("lin", true), nullptr);
}

// The local name wins over the URL: the host gets no request, the element hears true during the
// call, and the loader is already gone when it returns.
TEST_F(SVGProfileLoaderTest, AnInstalledLocalProfileIsTakenWithoutFetching)
{
    WaitingElement element;
    EXPECT_TRUE(download(&element, "http://example.org/linear.icc", "Test Linear RGB"));
    EXPECT_TRUE(context.requests.empty());
    EXPECT_EQ(element.told, std::vector<bool>{true});
    EXPECT_FALSE(loading());
    EXPECT_NE(m_manager->GetCSByTag("lin", true), nullptr);
}

// Covers both dead ends of startDownload: a host that answers null without delivering, where one
// request is still counted, and no host at all. DownloadProfile answers true in both, since the
// element was told through its notice.
TEST_F(SVGProfileLoaderTest, WhenNothingCanComeTheElementsAreToldAtOnce)
{
    answerRequests = false;
    WaitingElement element;
    EXPECT_TRUE(download(&element));
    EXPECT_EQ(context.requests.size(), 1u);
    EXPECT_EQ(element.told, std::vector<bool>{false});
    EXPECT_FALSE(loading());

    // Without a host nothing is fetched either.
    XPString name("lin"), from("http://example.org/linear.icc"), none(""), intent("default");
    WaitingElement hostless;
    EXPECT_TRUE(m_manager->DownloadProfile(nullptr, name, from, none, intent, &hostless));
    EXPECT_EQ(hostless.told, std::vector<bool>{false});
    EXPECT_FALSE(loading());
}

// The host delivers from inside getData, so the loader must accept the connection from onData
// before startDownload has it, and must not act twice on the same outcome.
TEST_F(SVGProfileLoaderTest, DeliveryWithinTheRequestIsTakenAsItComes)
{
    std::vector<uint8_t> bytes = linearRGBProfile("Inline Linear");
    int status = URLConnection::kComplete;
    // Captures by reference, so changing status or bytes later changes what the next request
    // delivers.
    context.onGetData = [&](const XPString&, URLReceiver* receiver) -> URLConnection* {
        connection.status = status;
        receiver->onData(&connection, bytes.data(), static_cast<int>(bytes.size()));
        return &connection;
    };
    WaitingElement element;
    EXPECT_TRUE(download(&element));
    EXPECT_EQ(element.told, std::vector<bool>{true});
    EXPECT_NE(m_manager->GetCSByTag("lin", true), nullptr);
    // Both leftovers of the first half must go before "lin" can be fetched again: a finished
    // loader would be joined, and a tagged name is refused.
    m_manager->FlushProfileLoader("lin");
    XPString tag("lin");
    m_manager->RemoveCSTag(tag, true);

    // A failure within the request removes the loader while the request
    // is still running.
    status = URLConnection::kAborted;
    WaitingElement failed;
    EXPECT_TRUE(download(&failed));
    // One false and not two: onData has failed the load already, and startDownload sees its status
    // and does not fail it again.
    EXPECT_EQ(failed.told, std::vector<bool>{false});
    EXPECT_FALSE(loading());
}

// The manager takes 25 loaders here and refuses the next. Nothing is delivered, so the loaders
// named "profile 0" to "profile 24" all stay and fill it.
TEST_F(SVGProfileLoaderTest, ALoaderThatCannotBeKeptIsNotStarted)
{
    XPString from("http://example.org/linear.icc"), none(""), intent("default");
    for (int i = 0; i < 25; ++i) {
        XPString name(("profile " + std::to_string(i)).c_str());
        EXPECT_TRUE(m_manager->DownloadProfile(&context, name, from, none, intent, nullptr)) << i;
    }
    XPString last("profile 25");
    WaitingElement element;
    EXPECT_FALSE(m_manager->DownloadProfile(&context, last, from, none, intent, &element));
    // Still 25, so the refused loader never reached the host.
    EXPECT_EQ(context.requests.size(), 25u);
    EXPECT_EQ(element.pending, 0);
    EXPECT_FALSE(m_manager->IsProfileLoading(last));
}

// Detaching, aborting, flushing and removing are separate steps: this checks what each answers for
// a known and an unknown name, and that none of them sends a notice.
TEST_F(SVGProfileLoaderTest, LoadsCanBeAbortedAndLeft)
{
    WaitingElement element, leaving;
    EXPECT_TRUE(download(&element));
    EXPECT_TRUE(download(&leaving));
    EXPECT_TRUE(m_manager->DetachFromProfileLoader("lin", &leaving));
    EXPECT_FALSE(m_manager->DetachFromProfileLoader("other", &leaving));
    EXPECT_TRUE(m_manager->AbortProfileLoad("lin"));
    // The abort ends the connection at once, while the loader itself stays with the manager until
    // RemoveProfileLoader.
    EXPECT_EQ(connection.aborts, 1);
    EXPECT_EQ(connection.releases, 1);
    EXPECT_FALSE(m_manager->AbortProfileLoad("other"));
    // An unfinished loader is stopped, not removed, by a flush.
    m_manager->FlushProfileLoader("lin");
    EXPECT_TRUE(loading());
    EXPECT_TRUE(m_manager->RemoveProfileLoader("lin"));
    EXPECT_FALSE(m_manager->RemoveProfileLoader("lin"));
    // An abort asked for by the caller is silent, unlike one reported by the connection, which
    // tells the elements false.
    EXPECT_TRUE(element.told.empty());
    EXPECT_TRUE(leaving.told.empty());
}

} // namespace
