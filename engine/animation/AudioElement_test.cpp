// The audio elements without an audio engine: fetching the file through
// the host cache (only in interactive documents, once per href, aborted on
// removal), taking part in the document's load, and timing with its
// events; every fetch failure leaves the element timed and silent.
#include <memory>

#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "CAnimatorList.h"
#include "CacheEntry.h"
#include "SVGAudioBuffer.h"
#include "SVGDrawAudioElement.h"
#include "URLTestSupport.h"

using namespace animtest;

namespace {

// Spliced into the root start tag by startAudio, so that the k: prefix used in the test bodies is
// bound to a namespace.
const std::string kExtension = "xmlns:k='http://ns.kelvo.com/KelvoVistaneExtensions/3.0/'";

// An engine whose tracks note what they are told, for the calls an
// engine would receive.
class NotingTrack : public SVGAudioTrack {
public:
    // The vector is borrowed from the engine and written to until release, so the engine has to
    // outlive its tracks.
    explicit NotingTrack(std::vector<std::string>* notes) : m_notes(notes) {}
    void updateValues(SVGElementImpl*) override { m_notes->push_back("values"); }
    void schedule(long start, long length, long simple, long zero, long active) override
    {
        // The numbers follow the parameter order: start, length, simple, zero, active.
        m_notes->push_back("schedule " + std::to_string(start) + " " + std::to_string(length)
                           + " " + std::to_string(simple) + " " + std::to_string(zero) + " "
                           + std::to_string(active));
    }
    void stop(long) override { m_notes->push_back("stop"); }
    void release() override
    {
        // The note is taken before the track deletes itself; no member may be touched after that.
        m_notes->push_back("release");
        delete this;
    }
    // A fixed length that the engine test finds again as the simple duration of an element without
    // dur.
    long getLength() override { return 3000; }

private:
    std::vector<std::string>* m_notes;
};

// Engine and tracks write into one vector, so a test can check the order of calls across both, not
// just within each.
class NotingEngine : public SVGAudioEngine {
public:
    SVGAudioTrack* createTrack(SVGAudioTrackOwner* owner, CacheEntry*, bool is3D) override
    {
        notes.push_back(std::string("track") + (is3D ? " 3D" : ""));
        lastOwner = owner;
        return new NotingTrack(&notes);
    }
    void resync(SVGAbstractTimeline* timeline) override
    {
        // A null timeline is noted apart from a given one, as "resync all".
        notes.push_back(timeline ? "resync timeline" : "resync all");
    }
    void setMute(bool muted) override { notes.push_back(muted ? "mute" : "sound"); }

    std::vector<std::string> notes;
    SVGAudioTrackOwner* lastOwner = nullptr;
};

// A cache file with no content that counts its own destruction, which shows whether the entry
// handed to a receiver is freed, and how often. The counter must outlive the entry.
class FileEntry : public CacheEntry {
public:
    explicit FileEntry(int* deleted) : m_deleted(deleted) {}
    ~FileEntry() override { ++*m_deleted; }
    XPString getFileName() const override { return XPString("/cache/a.wav"); }
    bool isLocal() const override { return false; }
    bool open() override { return true; }
    void seek(long) override {}
    long read(void*, long) override { return 0; }
    void close() override {}

private:
    int* m_deleted;
};

class AudioElement : public AnimationTest {
protected:
    // Reads the body into a document (interactive unless told otherwise)
    // and notes the events of the element `listenTo` from the start; the
    // load is completed.
    void startAudio(const std::string& body, const char* listenTo = nullptr,
                    bool interactive = true)
    {
        testClock() = kClockStart;
        rendertest::ShapeDocument& shapes = m_shapes;
        // The previous document goes before its successor is made, so a test may call startAudio
        // several times. Requests noted in the context and the connections are not cleared here; a
        // test that indexes them from 0 in a second round clears them itself.
        shapes.document.reset();
        shapes.document = std::make_unique<SVGDrawDocument>(&shapes.context);
        shapes.context.document = shapes.document.get();
        // Set before parsing, because the elements are made during the parse and a fetch depends
        // on this setting.
        shapes.document->setInteractive(interactive);
        const std::string text = "<svg xmlns='http://www.w3.org/2000/svg' "
                                 "xmlns:xlink='http://www.w3.org/1999/xlink' "
                                 + kExtension + " width='100' height='100'>" + body + "</svg>";
        ASSERT_TRUE(document().createParser());
        ASSERT_TRUE(document().parse(text.data(), int(text.size()), false));
        // The empty last piece, with the flag true, ends the input; the call above passed the
        // whole text as an unfinished one.
        ASSERT_TRUE(document().parse(text.data(), 0, true));
        // Log and listener are in place before onAfterParse. Attached later, they would miss the
        // begin of an element that starts at 0.
        log = std::make_unique<EventLog>(&clock());
        if (listenTo)
            listen(listenTo);
        document().onAfterParse(true);
    }
    SVGDrawAudioElement* audio(const char* id)
    {
        return dynamic_cast<SVGDrawAudioElement*>(byId(id));
    }
    // Both must hold: the load event has fired and the document counts as loaded.
    bool loaded() { return document().hasLoadEventFired() && document().isDocumentLoaded(); }
    std::vector<std::string> fetchedURLs() const
    {
        std::vector<std::string> urls;
        for (const auto& request : m_shapes.context.cacheRequests)
            urls.push_back(request.url);
        return urls;
    }
    // Fetches answer a connection still running.
    void fetchesRun()
    {
        // The fixture owns the connections and hands out plain pointers. These stay valid as the
        // vector grows, since it moves the unique_ptrs and not the connections, and a test can
        // still read the abort and release counts after the element let go.
        m_shapes.context.onGetCacheData = [this](const XPString&, CacheEntryReceiver*) {
            connections.push_back(std::make_unique<svgtest::ScriptedConnection>());
            return connections.back().get();
        };
    }

    std::vector<std::unique_ptr<svgtest::ScriptedConnection>> connections;
};

TEST_F(AudioElement, IsFetchedThroughTheCacheOnlyInAnInteractiveDocument)
{
    const std::string body = "<k:audio id='a' xlink:href='a.wav'/>";
    // The element is made here as well; just the fetch is left out.
    startAudio(body, nullptr, false);
    EXPECT_TRUE(fetchedURLs().empty());
    ASSERT_NE(nullptr, audio("a"));

    startAudio(body);
    EXPECT_EQ(std::vector<std::string>{"a.wav"}, fetchedURLs());
    EXPECT_NE(nullptr, m_shapes.context.cacheRequests[0].receiver);
    // No engine, no track: silent.
    EXPECT_EQ(nullptr, audio("a")->getAudioTrack());
}

TEST_F(AudioElement, ANewHrefFetchesAnewAndTheSameOneNothing)
{
    fetchesRun();
    startAudio("<k:audio id='a' xlink:href='a.wav'/>");
    SVGDrawAudioElement* a = audio("a");
    const XPString xlink("http://www.w3.org/1999/xlink");
    a->setAttributeNS(xlink, XPString("xlink:href"), XPString("b.wav"));
    EXPECT_EQ((std::vector<std::string>{"a.wav", "b.wav"}), fetchedURLs());
    // The old transfer is given up.
    EXPECT_EQ(1, connections[0]->aborts);
    EXPECT_EQ(1, connections[0]->releases);
    // Setting the same href again is no change: still two requests, and the running transfer is
    // not disturbed.
    a->setAttributeNS(xlink, XPString("xlink:href"), XPString("b.wav"));
    EXPECT_EQ(2u, fetchedURLs().size());
    EXPECT_EQ(0, connections[1]->aborts);
}

TEST_F(AudioElement, RemovalAbortsAFetchInFlightAndEndsTheWait)
{
    fetchesRun();
    startAudio("<g id='g'><k:audio id='a' xlink:href='a.wav'/></g>");
    SVGElementImpl* g = byId("g");
    SVGDrawAudioElement* a = audio("a");
    EXPECT_TRUE(a->isFetching());
    // A running fetch is counted at the ancestor. Removal has to take it back, or the group would
    // wait for a file that no longer matters.
    EXPECT_EQ(1, g->externalResourcesPending());
    g->removeChild(a);
    EXPECT_EQ(1, connections[0]->aborts);
    EXPECT_EQ(1, connections[0]->releases);
    EXPECT_FALSE(a->isFetching());
    EXPECT_EQ(0, g->externalResourcesPending());
    // removeChild hands the node back to the caller, who has to delete it.
    delete a;
}

TEST_F(AudioElement, WithoutDurAndTrackTheDurationIsIndefinite)
{
    startAudio("<k:audio id='a' xlink:href='a.wav'/><k:audio id='b' dur='2s'/>");
    // With neither dur nor a track there is nothing to take a length from; dur='2s' alone gives
    // 2000.
    EXPECT_EQ(kSVGTimeIndefinite, audio("a")->getSimpleDuration());
    EXPECT_EQ(2000, audio("b")->getSimpleDuration());
}

TEST_F(AudioElement, ItIsTimedAsAnEntryThatAnimatesNothing)
{
    startAudio("<k:audio id='a' xlink:href='a.wav' dur='2s'/><rect width='5' height='5'/>");
    animateAt(1000);
    SVGDrawAudioElement* a = audio("a");
    ASSERT_NE(nullptr, a->getList());
    // The entry still needs a list to be timed, so it sits in one with a null target and attribute
    // 0.
    EXPECT_EQ(nullptr, a->getList()->getTarget());
    EXPECT_EQ(0, a->getList()->getAttribute());
    EXPECT_TRUE(a->hasFlag(CAnimatorEntry::kReplace));
    EXPECT_TRUE(a->hasFlag(CAnimatorEntry::kDiscrete));
    // Moved to the end it joins that list again, still as nothing.
    document().getXPDocumentElement()->appendChild(a);
    // appendChild on a node already in the tree removes it first, so the entry leaves its list and
    // has to join again with the same flags.
    animateAt(1500);
    ASSERT_NE(nullptr, a->getList());
    EXPECT_EQ(nullptr, a->getList()->getTarget());
    EXPECT_TRUE(a->hasFlag(CAnimatorEntry::kDiscrete));
}

TEST_F(AudioElement, ItFiresBeginRepeatAndEndEvents)
{
    startAudio("<k:audio id='a' xlink:href='a.wav' dur='2s' repeatCount='2'/>", "a");
    for (long t : {1000L, 2000L, 3000L, 4000L})
        animateAt(t);
    // Two runs of 2 s: the repeat falls at 2000 and the end at 4000, while the samples at 1000 and
    // 3000 add nothing.
    EXPECT_EQ((std::vector<std::string>{"begin@0", "repeat1@2000", "end@4000"}), log->entries);
}

TEST_F(AudioElement, AFailedFetchLeavesItTimedAndSilentAndTheDocumentLoads)
{
    // The three ways to fail: no connection at all, one that has failed when it is returned, and
    // one that runs and is aborted after the parse.
    enum Failure { kNoConnection, kFailsAtOnce, kFailsLater };
    for (Failure failure : {kNoConnection, kFailsAtOnce, kFailsLater}) {
        // Emptied each round, so that connections[0] is the one of this round or, with
        // kNoConnection, absent.
        connections.clear();
        m_shapes.context.onGetCacheData = [&](const XPString&,
                                              CacheEntryReceiver*) -> URLConnection* {
            if (failure == kNoConnection)
                return nullptr;
            connections.push_back(std::make_unique<svgtest::ScriptedConnection>(
                failure == kFailsAtOnce ? URLConnection::kFailedToOpen : URLConnection::kRunning));
            return connections.back().get();
        };
        startAudio("<g externalResourcesRequired='true'>"
                         "<k:audio id='a' xlink:href='bad.wav' dur='2s'/></g>",
                         "a");
        // externalResourcesRequired holds the load back while the fetch runs. The failure arrives
        // as onData with a null entry, and a further onAfterParse then completes the load.
        if (failure == kFailsLater) {
            EXPECT_FALSE(loaded());
            svgtest::ScriptedConnection& connection = *connections[0];
            connection.status = URLConnection::kAborted;
            m_shapes.context.cacheRequests[0].receiver->onData(&connection, nullptr);
            EXPECT_EQ(1, connection.releases);
            document().onAfterParse(true);
        }
        EXPECT_TRUE(loaded()) << failure;
        if (!connections.empty()) {
            EXPECT_EQ(1, connections[0]->releases) << failure;
        }
        EXPECT_FALSE(audio("a")->isFetching()) << failure;
        EXPECT_EQ(nullptr, audio("a")->getAudioTrack()) << failure;
        // Timing does not depend on the sound: dur='2s' still ends at 2000. Only the last entry is
        // compared, as the log may hold the begin too.
        animateAt(2000);
        ASSERT_FALSE(log->entries.empty()) << failure;
        EXPECT_EQ("end@2000", log->entries.back()) << failure;
        // The noted receivers belong to this round's document, which the next startAudio destroys;
        // index 0 must then mean the new request.
        m_shapes.context.cacheRequests.clear();
    }
}

TEST_F(AudioElement, AnEmptyHrefFetchesNothing)
{
    startAudio("<k:audio id='a' xlink:href='' dur='1s'/>");
    EXPECT_TRUE(fetchedURLs().empty());
    EXPECT_TRUE(loaded());
}

TEST_F(AudioElement, WithAnEngineTheTrackIsMadeScheduledAndReleased)
{
    NotingEngine engine;
    m_shapes.context.audioEngine = static_cast<SVGAudioEngine*>(&engine);
    fetchesRun();
    startAudio("<k:audio3d id='a' xlink:href='a.wav'/>");
    SVGDrawAudioElement* a = audio("a");
    int deleted = 0;
    // Drops whatever the load noted, so that the list below holds just the calls caused by the
    // file's arrival.
    engine.notes.clear();
    connections[0]->status = URLConnection::kComplete;
    CacheEntryReceiver* receiver = m_shapes.context.cacheRequests[0].receiver;
    // The status is set before the call, and the entry is passed on for good: the test never
    // deletes it.
    receiver->onData(connections[0].get(), new FileEntry(&deleted));
    // The sound's length is the simple duration.
    EXPECT_EQ(3000, a->getSimpleDuration());
    EXPECT_EQ(static_cast<SVGAudioTrackOwner*>(a), engine.lastOwner);
    // Without dur, the track's 3000 serves as length and simple duration, and with a single run as
    // the active duration too.
    EXPECT_EQ((std::vector<std::string>{"track 3D", "schedule 0 3000 3000 0 3000"}), engine.notes);
    EXPECT_EQ(1, connections[0]->releases);

    engine.notes.clear();
    document().pauseDocument(true, false, false);
    clock().setMainTimelineTime(500);
    a->getXPParentNode()->removeChild(a);
    // Pausing, seeking and removing give these four calls in this order; the track is released
    // without a stop before it.
    EXPECT_EQ((std::vector<std::string>{"mute", "resync all", "values", "release"}),
              engine.notes);
    // The file entry is freed exactly once, by the removal and not just when the element is
    // deleted.
    EXPECT_EQ(1, deleted);
    delete a;
    // The document goes while the engine, a local of this test, still exists.
    m_shapes.document.reset();
}

} // namespace
