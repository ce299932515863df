// Updates: when they are due, what the view listeners hear, the frame
// loop of an animated document, change brackets and the shared off-screen
// procedures.
#include "SVGScriptableRenderer.h"

#include <gtest/gtest.h>

#include "SVGDrawDocument.h"
#include "ViewTestSupport.h"
#include "XPEventListener.h"
#include "XPUIEvent.h"

namespace {

using viewtest::HostCall;
using viewtest::TestClock;

// Changes are gathered as areas and an update action gets a due time. processActionQueue runs what
// is due, and the update passes the areas to the listeners, whose calls the host records. Tests
// therefore make a change, look at the due time or move the clock with runAt, run the queue and
// compare listenerCalls. Several runs may be needed, since the start of a document and its first
// update take separate ones.
class ViewUpdatesTest : public viewtest::ViewTest {
protected:
    // The listener calls, as "viewChanged 0 0 100 100".
    std::vector<std::string> listenerCalls() const
    {
        std::vector<std::string> found;
        for (const HostCall& call : host->calls) {
            if (call.method != "viewChanged" && call.method != "areaChanged")
                continue;
            // Keeps the calls in the order they were made and reduces each to one string. The
            // numbers are position and size, not edges: the rectangle from 60, 60 to 70, 70 reads
            // "viewChanged 60 60 10 10".
            std::string text = call.method;
            for (long number : call.numbers)
                text += " " + std::to_string(number);
            found.push_back(text);
        }
        return found;
    }
    // A started view of a document with one small rectangle, its first
    // update run and the calls forgotten.
    SVGScriptableRenderer* startedView()
    {
        SVGScriptableRenderer* view = makeListenedView();
        load(view, "<rect x='10' y='10' width='5' height='5' fill='red'/>");
        view->processActionQueue();
        // Opening a document reports the whole view as changed. Dropping those calls leaves only
        // what the test itself causes.
        host->calls.clear();
        return view;
    }
    // Takes the four edges, unlike the strings of listenerCalls, which hold a width and a height.
    static SVGInt16Rect rect(int16_t l, int16_t t, int16_t r, int16_t b) { return SVGInt16Rect(l, t, r, b); }
};

TEST_F(ViewUpdatesTest, UpdatesWaitWhileTheDocumentLoadsAndComeAtOnceAfterItStarted)
{
    SVGScriptableRenderer* view = makeListenedView();
    view->processActionQueue();
    const uint64_t start = TestClock::now();
    load(view, "<rect width='10' height='10'/>", false);
    const SVGInt16Rect area = rect(0, 0, 10, 10);
    view->invalidateDevRect(&area);
    ASSERT_TRUE(view->getUpdateAction().isScheduled());
    // While the document loads, an update is put off by 2000 ms rather than refused, so the
    // changed area is kept for later.
    EXPECT_EQ(start + 2000, view->getUpdateAction().getScheduledTime());

    // The start asks for an update now, which moves the pending one.
    view->processActionQueue();
    ASSERT_TRUE(view->getDrawDocument()->isDocumentLoaded());
    EXPECT_EQ(start, view->getUpdateAction().getScheduledTime());
    // Starting the document only made the update due; it takes this second run of the queue to
    // carry it out.
    view->processActionQueue();
    EXPECT_FALSE(view->getUpdateAction().isScheduled());

    // A later update is moved earlier, never later.
    view->scheduleNextUpdate();
    EXPECT_EQ(start + 10, view->getUpdateAction().getScheduledTime());
    view->invalidateDevRect(&area);
    EXPECT_EQ(start, view->getUpdateAction().getScheduledTime());
    view->scheduleUpdate(500);
    EXPECT_EQ(start, view->getUpdateAction().getScheduledTime());
}

TEST_F(ViewUpdatesTest, ABusyScriptLoaderPutsTheStartOffAndTakesItOver)
{
    SVGScriptableRenderer* view = makeListenedView();
    // Captured by reference, so the test can change the loader's answer between two runs of the
    // queue.
    bool busy = true;
    host->answer("documentLoaded", [&busy](const HostCall&, SOMVariant_s* result) {
        result->type = kSOMTypeBoolean;
        result->value.i = busy ? 1 : 0;
    });
    view->setScriptEngineLoader(host->make<ScriptEngineLoader>(viewtest::kScriptEngineLoader));
    const uint64_t start = TestClock::now();
    load(view, "<rect width='10' height='10'/>");
    EXPECT_FALSE(view->getDrawDocument()->isDocumentLoaded());
    // Asked again 100 ms later.
    runAt(view, start + 99);
    EXPECT_EQ(1u, host->callsOf("documentLoaded").size());
    busy = false;
    runAt(view, start + 100);
    EXPECT_EQ(2u, host->callsOf("documentLoaded").size());
    // The loader took the start over: nothing more is queued for it.
    runAt(view, start + 1000);
    EXPECT_EQ(2u, host->callsOf("documentLoaded").size());
    EXPECT_FALSE(view->getDrawDocument()->isDocumentLoaded());
    // The test plays the loader here. Once the loader has answered that it is no longer busy, the
    // view does not start the document by itself, and it stays unstarted until this call.
    view->startDocument();
    EXPECT_TRUE(view->getDrawDocument()->isDocumentLoaded());
}

TEST_F(ViewUpdatesTest, AFailedParseIsNeverStarted)
{
    SVGScriptableRenderer* view = makeListenedView();
    view->documentOpen();
    // The text breaks off inside the rect tag, so closing the document ends the parse with an
    // error. The queue is run afterwards to show that no start was left waiting in it.
    view->documentWriteString(XPString("<svg xmlns='http://www.w3.org/2000/svg'><rect"));
    view->documentClose();
    view->processActionQueue();
    EXPECT_FALSE(view->getDrawDocument()->isDocumentLoaded());
}

TEST_F(ViewUpdatesTest, ListenersHearEveryAreaToDrawThenEveryAreaToCopy)
{
    SVGScriptableRenderer* view = makeListenedView();
    load(view, "<rect x='10' y='10' width='5' height='5' fill='red'/>");
    view->processActionQueue();
    // The opened document changed the whole view.
    EXPECT_EQ((std::vector<std::string>{"viewChanged 0 0 100 100", "areaChanged 0 0 100 100"}),
              listenerCalls());

    // A second listener, and the first added twice: three of each call.
    host->calls.clear();
    view->addViewListener(host->make<ViewListener>(viewtest::kViewListener));
    // The two areas lie far apart, so they are reported as two and not as one joined rectangle.
    const SVGInt16Rect a = rect(0, 0, 10, 10);
    const SVGInt16Rect b = rect(60, 60, 70, 70);
    view->invalidateDevRect(&a);
    view->invalidateDevRect(&b);
    view->processActionQueue();
    const std::vector<std::string> calls = listenerCalls();
    // Two listeners times two areas make four calls of each kind, eight in all.
    ASSERT_EQ(8u, calls.size());
    // The first four must be viewChanged and the last four areaChanged, across both listeners: no
    // area is copied before the listeners have heard of everything to draw. A find result of 0
    // means the text begins with that name.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(0u, calls[i].find("viewChanged")) << i;
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(0u, calls[i].find("areaChanged")) << i;
    // Only presence is checked, so the order of areas and listeners within the two halves is left
    // open.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "viewChanged 60 60 10 10"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "areaChanged 0 0 10 10"), calls.end());
}

TEST_F(ViewUpdatesTest, WithoutClientSizeListenerOrDocumentTheAreasAreDropped)
{
    const SVGInt16Rect area = rect(0, 0, 10, 10);
    // One part is left out per round: the client size in round 0, the listener in round 1, the
    // document in round 2. The view comes from makeView so that the parts can be given one by one.
    for (int missing = 0; missing < 3; ++missing) {
        SVGScriptableRenderer* view = makeView();
        view->setActionQueueSupport(host->make<ActionQueueSupport>(viewtest::kActionQueueSupport));
        if (missing != 0)
            view->setClientRect(100, 100);
        if (missing != 1)
            view->addViewListener(host->make<ViewListener>(viewtest::kViewListener));
        if (missing != 2)
            load(view, "<rect width='10' height='10'/>");
        view->processActionQueue();
        view->invalidateDevRect(&area);
        view->processActionQueue();
        // The areas must be gone, not kept for a time when the missing part turns up. In round 1
        // this is the check that counts, since without a listener no calls could be recorded
        // anyway.
        EXPECT_FALSE(view->getChangedAreas().hasChangedAreas()) << missing;
        EXPECT_TRUE(listenerCalls().empty()) << missing;
    }
}

TEST_F(ViewUpdatesTest, AnAnimatedDocumentUpdatesEveryFrameIntervalUntilItsAnimationEnds)
{
    SVGScriptableRenderer* view = makeListenedView();
    // 25 frames a second make an interval of 1000 / 25 = 40 ms, the spacing expected below.
    host->answerText("getPreference", [](const HostCall& call) -> const char* {
        return call.texts[1] == "MaxAnimationFrameRate" ? "25" : nullptr;
    });
    view->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
    load(view, "<rect width='10' height='10'/>");
    view->processActionQueue();
    // A document without animation has nothing scheduled after its first update, so the updates
    // seen from here on come from the animation.
    ASSERT_FALSE(view->getUpdateAction().isScheduled());

    // The animation says it changes again in 5 ms, three times over; the
    // frames still come 40 ms apart.
    auto* animators = new viewtest::ScriptedAnimatorList({5, 5, 5});
    view->getDrawDocument()->replaceDocumentAnimatorList(animators);
    const uint64_t start = TestClock::now();
    view->signalAnimationUpdate();
    view->processActionQueue();
    // The animation asked for 5 ms, but the frame interval of 40 ms is longer and wins.
    EXPECT_EQ(start + 40, view->getUpdateAction().getScheduledTime());
    // At 39 ms the animators have been called just once, by the update at the start; the frame is
    // not brought forward.
    runAt(view, start + 39);
    EXPECT_EQ(1u, animators->calls.size());
    runAt(view, start + 40);
    runAt(view, start + 80);
    EXPECT_EQ(start + 120, view->getUpdateAction().getScheduledTime());
    runAt(view, start + 120);
    // The three scripted answers lead to the frames at 40, 80 and 120 ms. The fourth call, at 120
    // ms, finds no answer left, and the loop ends there.
    EXPECT_EQ((std::vector<uint64_t>{start, start + 40, start + 80, start + 120}), animators->calls);
    // It answered "no further change": no next frame.
    EXPECT_FALSE(view->getUpdateAction().isScheduled());
}

TEST_F(ViewUpdatesTest, ChangeBracketsNestAndSeriesCloseWhatTheyOpened)
{
    SVGScriptableRenderer* view = makeView();
    // The pairs are counted: the flag is set by the first call and has to survive the first
    // afterChange, because the outer change is still open.
    view->beforeChange();
    view->beforeChange();
    EXPECT_EQ(unsigned(SVGScriptableRenderer::kChangeInProgress), view->getChangeFlags());
    view->afterChange();
    EXPECT_EQ(unsigned(SVGScriptableRenderer::kChangeInProgress), view->getChangeFlags());
    view->afterChange();
    EXPECT_EQ(0u, view->getChangeFlags());

    view->startSeriesOfChanges(true);
    // Opening with true sets three flag bits at once, 0xE, while opening with false further down
    // sets only kInSeries. In both cases endSeriesOfChanges has to bring the flags back to 0, so
    // it must clear just what was set.
    EXPECT_EQ(0xEu, view->getChangeFlags());
    // Inside a series the change stays in progress.
    view->beforeChange();
    view->afterChange();
    EXPECT_EQ(0xEu, view->getChangeFlags());
    view->endSeriesOfChanges();
    EXPECT_EQ(0u, view->getChangeFlags());
    view->startSeriesOfChanges(false);
    EXPECT_EQ(unsigned(SVGScriptableRenderer::kInSeries), view->getChangeFlags());
    view->endSeriesOfChanges();
    EXPECT_EQ(0u, view->getChangeFlags());
    // More afters than befores leave the count at 0.
    view->afterChange();
    view->beforeChange();
    view->afterChange();
    EXPECT_EQ(0u, view->getChangeFlags());
}

TEST_F(ViewUpdatesTest, TheSharedOffscreenProceduresRedrawAndRepaint)
{
    SVGScriptableRenderer* view = startedView();
    // The table is looked up by name and version and comes back untyped, so the cast is right only
    // for the version asked for. Another version gives null and not a similar table.
    const auto* procedures = static_cast<const SVGSharedOffscreenInterface_s*>(
        SVGScriptableRenderer::getCInterface("SharedOffscreen", 2));
    ASSERT_NE(nullptr, procedures);
    EXPECT_EQ(nullptr, SVGScriptableRenderer::getCInterface("SharedOffscreen", 1));

    // 100 rows of 400 bytes, that is 100 pixels of four bytes each.
    std::vector<unsigned char> pixels(100 * 400);
    // A negative size in either direction is refused before anything changes: no update gets
    // scheduled.
    EXPECT_FALSE(procedures->setSharedOffscreen(view, 100, -1, 400, "BGRA", pixels.data()));
    EXPECT_FALSE(procedures->setSharedOffscreen(view, -1, 100, 400, "BGRA", pixels.data()));
    EXPECT_FALSE(view->getUpdateAction().isScheduled());
    EXPECT_TRUE(procedures->setSharedOffscreen(view, 100, 100, 400, "BGRA", pixels.data()));
    EXPECT_TRUE(view->getUpdateAction().isScheduled());
    // A newly accepted buffer holds nothing of the picture yet, so the whole view is drawn and
    // copied, although the document itself did not change.
    view->processActionQueue();
    EXPECT_EQ((std::vector<std::string>{"viewChanged 0 0 100 100", "areaChanged 0 0 100 100"}),
              listenerCalls());

    host->calls.clear();
    EXPECT_EQ(0, procedures->setHWND(view, nullptr));
    // Both pointers start with a recognisable value, so that a write by startDrawThread would
    // show. It returns 0 and leaves the draw pointer as it was.
    void* draw = &pixels;
    void* notify = &pixels;
    EXPECT_EQ(0, procedures->startDrawThread(view, nullptr, &draw, &notify));
    EXPECT_EQ(&pixels, draw);
    procedures->endDrawThread(view);
    // An empty width and a negative height are ignored and leave no area behind to be copied.
    procedures->scheduleImmediatePaint(view, 5, 5, 0, 10);
    procedures->scheduleImmediatePaint(view, 5, 5, 10, -1);
    EXPECT_FALSE(view->getChangedAreas().hasRefreshAreas());
    procedures->scheduleImmediatePaint(view, 5, 6, 10, 20);
    // The area waits for an update, which the test asks for itself. Only areaChanged is heard: an
    // immediate paint copies pixels that are already there, so nothing is drawn again.
    view->scheduleUpdate(0);
    view->processActionQueue();
    EXPECT_EQ((std::vector<std::string>{"areaChanged 5 6 10 20"}), listenerCalls());
}

TEST_F(ViewUpdatesTest, ABlitTellsTheListenersLater)
{
    SVGScriptableRenderer* view = startedView();
    // Scheduling does not run the action, so the listeners hear nothing until the queue is
    // processed. The four numbers then arrive unchanged as position and size, and without a
    // viewChanged, since nothing has to be redrawn.
    view->schedule(new SVGBlitAction(1, 2, 3, 4));
    EXPECT_TRUE(listenerCalls().empty());
    view->processActionQueue();
    EXPECT_EQ((std::vector<std::string>{"areaChanged 1 2 3 4"}), listenerCalls());
    // Unrun blits go with the view (the leak checker sees them).
    view->schedule(new SVGBlitAction(1, 2, 3, 4));
}

// Notes the type of every event it hears and whether it bubbles.
class HeardEvents : public XPEventListenerImpl {
public:
    void handleEvent(XPEvent* event) override
    {
        // The type and the bubbling end up in one string, so a single comparison checks both along
        // with the number of events.
        heard.push_back(std::string(XPString(event->getType()).c_str())
                        + (event->getBubbles() ? " bubbles" : ""));
    }
    std::vector<std::string> heard;
};

// Adds views whose root has a chosen size and that can be full screen, so tests can tell what a
// new client size does to the document from what it does to the picture.
class ClientSizeTest : public ViewUpdatesTest {
protected:
    // A started view of a document whose root has the size attributes,
    // shown full screen or not, its first update run and the calls
    // forgotten; `events` hears "SVGResize" on the root.
    SVGScriptableRenderer* resizableView(bool fullScreen, const std::string& size)
    {
        // Captured by value, because the host can call this after resizableView has returned and
        // its parameter is gone.
        host->answerText("getProperty", [fullScreen](const HostCall& call) -> const char* {
            return fullScreen && call.texts[0] == "FullScreen" ? "yes" : nullptr;
        });
        SVGScriptableRenderer* view = makeListenedView();
        view->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
        // The document is written out here so that its root element can carry the size attributes
        // of the case.
        view->documentOpen();
        view->documentWriteString(XPString(("<svg xmlns='http://www.w3.org/2000/svg' " + size
                                            + "><rect x='10' y='10' width='5' height='5'/></svg>")
                                               .c_str()));
        view->documentClose();
        view->processActionQueue();
        // The first run starts the document and this one carries out its first update, so nothing
        // is left over to mix with the effects of a resize.
        view->processActionQueue();
        // Added only after the start, so the events heard are those caused by the test's own
        // change of size.
        view->getDrawDocument()->getXPDocumentElement()->addEventListener(XPString("SVGResize"), &events,
                                                                          false);
        host->calls.clear();
        events.heard.clear();
        return view;
    }
    size_t countOf(const std::string& method) const { return host->callsOf(method).size(); }

    // Outlives the views' documents, which hold it.
    HeardEvents events;
};

TEST_F(ClientSizeTest, TheSameSizeAgainOnlyRechecksTheView)
{
    SVGScriptableRenderer* view = resizableView(false, "width='100' height='100'");
    // Given so that the view rectangle has somewhere to be sent; the first test counts it by the
    // recorded setViewRect call.
    view->setOffscreenManager(host->make<OffscreenManager>(viewtest::kOffscreenManager));
    view->setClientRect(100, 100);
    // The view rectangle is sent, as for any size...
    EXPECT_EQ(1u, countOf("setViewRect"));
    // ...but nothing is repainted and the document hears nothing.
    view->processActionQueue();
    host->calls.clear();
    view->setClientRect(100, 100);
    // An update is forced, because silence would prove nothing if none had run. It runs and finds
    // no area to report.
    view->scheduleUpdate(0);
    view->processActionQueue();
    EXPECT_TRUE(listenerCalls().empty());
    EXPECT_TRUE(events.heard.empty());
}

TEST_F(ClientSizeTest, ANewSizeRedrawsTheClientAreaAndTellsTheDocument)
{
    // A full-screen document keeps its layout unless it is sized in
    // percentages of the window in both directions. The host's buffer is
    // new whatever the layout: the next update draws all of it.
    const struct {
        bool fullScreen;
        const char* size;
        bool laidOutAgain;
    } cases[] = {
        {false, "width='100' height='100'", true},
        {false, "width='50%' height='100'", true},
        {true, "width='100' height='100'", false},
        {true, "width='100%' height='100'", false},
        {true, "width='100%' height='50%'", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.size) + (c.fullScreen ? " full screen" : ""));
        SVGScriptableRenderer* view = resizableView(c.fullScreen, c.size);
        ASSERT_EQ(c.fullScreen, view->isFullScreen());
        view->setClientRect(120, 80);
        // The event is sent from within setClientRect, once and before the queue runs, including
        // in the cases whose layout is kept.
        EXPECT_EQ((std::vector<std::string>{"SVGResize bubbles"}), events.heard);
        // Read before the queue runs, while the mark left by setClientRect has not yet been
        // through an update.
        EXPECT_EQ(c.laidOutAgain, view->getDrawDocument()->getDrawDocumentElement()->elementChanged());
        view->processActionQueue();
        const std::vector<std::string> calls = listenerCalls();
        // The area is the new 120 by 80, not the 100 by 100 of before, and is expected even where
        // no new layout was made.
        EXPECT_NE(std::find(calls.begin(), calls.end(), "viewChanged 0 0 120 80"), calls.end());
        EXPECT_NE(std::find(calls.begin(), calls.end(), "areaChanged 0 0 120 80"), calls.end());
        events.heard.clear();
    }
}

} // namespace
