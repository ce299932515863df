// The drawing document: the render cache it shares with every other
// drawing document and the preferences that size it, layout into a
// changed-areas list, and drawing through a port.
#include "SVGDrawDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CAnimationCallback.h"
#include "CDocumentAnimatorList.h"
#include "ChangedAreas.h"
#include "DrawUtils.h"
#include "DrawingLayerTestSupport.h"
#include "LoadedDocumentTestSupport.h"
#include "RecordingPortTestSupport.h"
#include "SVGCache.h"
#include "SVGElementClasses.h"
#include "SVGSelectionData.h"

using rendertest::RecordingPort;

namespace {

// A root svg element that shows what layout and drawing hand it: it adds
// the area (10, 10, 20, 20) to the list it is given and lays itself out
// there.
class ProbeRoot : public SVGElementImpl {
public:
    explicit ProbeRoot(const SVGElementArguments& arguments)
        : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                         arguments.document, arguments.traitList)
    {
        setFlags(kContainer | kSVGViewport);
        setAndParseAllowedPresentationAttributes(0x3fff);
        s_last = this;
    }
    ProbeRoot(const ProbeRoot& other) = default;
    ~ProbeRoot() override
    {
        if (s_last == this)
            s_last = nullptr;
    }
    XPNode* cloneNodeShallow() const override { return new ProbeRoot(*this); }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        setSimpleElementChanged(changed, notifyParent);
    }
    SVGLayout doLayout(SVGPort*, ChangedAreas* areas, ValuesBlockSelector, bool,
                       SVGLayoutStatusValue status) override
    {
        ++layouts;
        layoutStatus = status;
        if (areas)
            areas->addChangedArea(SVGInt16Rect(10, 10, 20, 20));
        return SVGLayout{SVGInt16Rect(10, 10, 20, 20), 2};
    }
    void draw(SVGPort* port, ValuesBlockSelector) override
    {
        ++draws;
        clipAppliedWhileDrawing = port->getClipRectIsApplied();
    }

    static SVGElementImpl* make(const SVGElementArguments& arguments)
    {
        return new ProbeRoot(arguments);
    }
    static ProbeRoot* last() { return s_last; }

    int layouts = 0;
    int draws = 0;
    int layoutStatus = -1;
    bool clipAppliedWhileDrawing = false;

private:
    static ProbeRoot* s_last;
};

ProbeRoot* ProbeRoot::s_last = nullptr;

class DrawDocument : public svgtest::LoadedDocumentTest {
protected:
    void SetUp() override
    {
        rendertest::installDrawingLayer();
        // The document clock stands still while a test runs.
        CDocumentAnimatorList::setSystemClockForTesting([]() -> int64_t { return 50000; });
    }
    void TearDown() override
    {
        CDocumentAnimatorList::setSystemClockForTesting(nullptr);
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawSVGElement, nullptr);
        document.reset();
        EXPECT_EQ(0, SVGDrawDocument::numDocumentsInUse());
    }

    void setPreference(const char* section, const char* key, const char* value)
    {
        context.preferences[{section, key}] = value;
    }
    // The root is a probe from here on.
    void loadWithProbeRoot(const std::string& body = std::string())
    {
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawSVGElement, &ProbeRoot::make);
        load(body);
        ASSERT_NE(nullptr, ProbeRoot::last());
    }
    // What a port from (0, 0) to (100, 100) at the origin (5, 7) records.
    void preparePort(RecordingPort& port)
    {
        port.setOrigin(SVGInt16Point{5, 7});
        port.setClipRect(SVGInt16Rect(0, 0, 100, 100));
    }
};

TEST_F(DrawDocument, CachePreferences)
{
    struct Case {
        const char* enable;
        const char* maxSize;
        const char* afterPurge;
        bool cached;
        int32_t expectedMax;
        int32_t expectedAfterPurge;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, true, 5242880, 4194304},
        // Only exactly "no" turns caching off.
        {"No", nullptr, nullptr, true, 5242880, 4194304},
        {"no", nullptr, nullptr, false, 0, 0},
        {"", "0", "0", true, 5242880, 4194304},
        {"", "-5", "-1", true, 5242880, 4194304},
        {"", "abc", "", true, 5242880, 4194304},
        {"", "1000", "500", true, 1000, 500},
        // Beyond 32 bits: the largest 32-bit size, not an overflow.
        {"", "99999999999", "4294967296", true, 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        context.preferences.clear();
        if (c.enable)
            setPreference("DebugPreferences", "EnableCaching", c.enable);
        if (c.maxSize)
            setPreference("Cache", "MaxCacheSize", c.maxSize);
        if (c.afterPurge)
            setPreference("Cache", "AfterPurgeSize", c.afterPurge);
        load("<rect/>");
        SVGCache* cache = document->getSVGCache();
        SCOPED_TRACE(std::string(c.enable ? c.enable : "-") + " " + (c.maxSize ? c.maxSize : "-"));
        ASSERT_EQ(c.cached, cache != nullptr);
        if (cache) {
            EXPECT_EQ(c.expectedMax, cache->getMaxSize());
            EXPECT_EQ(c.expectedAfterPurge, cache->getAfterPurgeSize());
        }
        // An element reaches the document's cache.
        EXPECT_EQ(cache, document->getSVGDocumentElement()->getSVGCache());
    }
}

TEST_F(DrawDocument, OneCacheServesEveryDocumentUntilTheLastCloses)
{
    setPreference("Cache", "MaxCacheSize", "1000");
    load("<rect/>");
    SVGCache* shared = document->getSVGCache();
    ASSERT_NE(nullptr, shared);

    // A second document shares the cache without reading the preferences.
    setPreference("Cache", "MaxCacheSize", "2000");
    auto second = std::make_unique<SVGDrawDocument>(&context);
    EXPECT_EQ(shared, second->getSVGCache());
    EXPECT_EQ(1000, second->getSVGCache()->getMaxSize());
    EXPECT_EQ(2, SVGDrawDocument::numDocumentsInUse());

    // Closing one leaves the cache to the other; after the last, the next
    // document reads the preferences again.
    document.reset();
    EXPECT_EQ(shared, second->getSVGCache());
    second.reset();
    EXPECT_EQ(0, SVGDrawDocument::numDocumentsInUse());
    load("<rect/>");
    ASSERT_NE(nullptr, document->getSVGCache());
    EXPECT_EQ(2000, document->getSVGCache()->getMaxSize());
}

TEST_F(DrawDocument, WithoutACacheDocumentsLayOutDrawAndClose)
{
    const char* body = "<g transform='translate(1 2)'><rect id='r' fill='red'/></g>"
                       "<mask id='m'><rect/></mask><rect mask='url(#m)'/>";
    // Caching off.
    setPreference("DebugPreferences", "EnableCaching", "no");
    load(body);
    ASSERT_EQ(nullptr, document->getSVGCache());
    RecordingPort port;
    preparePort(port);
    ChangedAreas areas;
    document->doLayout(&port, &areas, kAnimatedValues, 2);
    document->draw(&port, kAnimatedValues);
    ASSERT_NE(nullptr, document->getUDirectoryRoot());
    document.reset();

    // A clone made first counts itself without making a cache: caching
    // turned on afterwards finds a document in use and makes none.
    auto original = std::make_unique<SVGDrawDocument>(&context);
    std::unique_ptr<XPNode> clone(original->cloneNodeShallow());
    original.reset();
    context.preferences.clear();
    load(body);
    EXPECT_EQ(nullptr, document->getSVGCache());
    document->doLayout(&port, &areas, kAnimatedValues, 2);
    document->draw(&port, kAnimatedValues);
    document.reset();
    clone.reset();
}

TEST_F(DrawDocument, NothingIsLaidOutWithoutARootOrWhileASheetIsAwaited)
{
    const SVGLayout empty = SVGLayout::tightEmptyLayout;
    RecordingPort port;
    preparePort(port);
    ChangedAreas areas;
    areas.ignoreNextArea(true);

    // No root.
    auto bare = std::make_unique<SVGDrawDocument>(&context);
    SVGLayout layout = bare->doLayout(&port, &areas, kAnimatedValues, 2);
    EXPECT_EQ(SVGInt16Rect(32767, 32767, -32768, -32768), layout.rect);
    EXPECT_EQ(3, layout.status);
    bare.reset();

    // Awaiting a style sheet.
    loadWithProbeRoot();
    document->couldNotRetrieveURL();
    layout = document->doLayout(&port, &areas, kAnimatedValues, 2);
    EXPECT_EQ(empty.rect, layout.rect);
    EXPECT_EQ(3, layout.status);
    EXPECT_EQ(0, ProbeRoot::last()->layouts);
    document->draw(&port, kAnimatedValues);
    EXPECT_EQ(0, ProbeRoot::last()->draws);

    // The list was left alone: its ignore flag still drops the next area.
    areas.addChangedArea(SVGInt16Rect(0, 0, 5, 5));
    EXPECT_FALSE(areas.hasChangedAreas());
}

TEST_F(DrawDocument, LayoutMeasuresAreasFromThePortsOrigin)
{
    loadWithProbeRoot();
    RecordingPort port;
    preparePort(port);
    ChangedAreas areas;
    areas.setVisibleArea(SVGInt16Rect(0, 0, 100, 100));

    const SVGLayout layout = document->doLayout(&port, &areas, kAnimatedValues, 2);
    EXPECT_EQ(1, ProbeRoot::last()->layouts);
    EXPECT_EQ(2, ProbeRoot::last()->layoutStatus);
    // The root's bounds come back relative to the origin.
    EXPECT_EQ(SVGInt16Rect(5, 3, 15, 13), layout.rect);
    EXPECT_EQ(2, layout.status);
    // During layout the list measured from the port's origin.
    ASSERT_EQ(1, areas.getChangedList().count());
    EXPECT_EQ(SVGInt16Rect(5, 3, 15, 13), areas.getChangedList()[0].rect);
    // Afterwards from (0, 0), and the next area is not ignored.
    areas.ignoreNextArea(true);
    document->doLayout(&port, &areas, kAnimatedValues, 2);
    areas.addChangedArea(SVGInt16Rect(40, 40, 50, 50));
    bool found = false;
    for (int32_t i = 0; i < areas.getChangedList().count(); ++i)
        found = found || areas.getChangedList()[i].rect == SVGInt16Rect(40, 40, 50, 50);
    EXPECT_TRUE(found);
    // The port's state is as it was.
    EXPECT_EQ(0, port.CurrentGStateLevel());
    // An exporting port lays out nothing.
    port.exporting = true;
    EXPECT_EQ(3, document->doLayout(&port, &areas, kAnimatedValues, 2).status);
    EXPECT_EQ(2, ProbeRoot::last()->layouts);
}

TEST_F(DrawDocument, DrawingClipsOnlyWhenTheClipIsNotTheVisibleAreaAndNothingChanged)
{
    loadWithProbeRoot();
    context.visibleRect = SVGInt16Rect(0, 0, 100, 100);
    ProbeRoot* root = ProbeRoot::last();
    struct Case {
        SVGInt16Rect clip;
        bool rootChanged;
        bool clipped;
    };
    const Case cases[] = {
        {SVGInt16Rect(0, 0, 100, 100), false, false},
        {SVGInt16Rect(10, 10, 50, 50), false, true},
        {SVGInt16Rect(10, 10, 50, 50), true, false},
    };
    for (const Case& c : cases) {
        RecordingPort port;
        port.setClipRect(c.clip);
        root->setElementChanged(c.rootChanged, false);
        document->draw(&port, kAnimatedValues);
        EXPECT_EQ(c.clipped, port.called("RectClip"));
        EXPECT_EQ(c.clipped, root->clipAppliedWhileDrawing);
        if (c.clipped) {
            EXPECT_EQ(c.clip, port.rectClips.front());
        }
        // Drawing ends with the clip not applied, its state restored.
        EXPECT_EQ("ClipRectNotApplied", port.calls().back());
        EXPECT_FALSE(port.getClipRectIsApplied());
        EXPECT_EQ(0, port.CurrentGStateLevel());
    }
    EXPECT_EQ(3, root->draws);

    // Awaiting a sheet, nothing is drawn, and the clip still ends not
    // applied.
    RecordingPort port;
    document->couldNotRetrieveURL();
    document->draw(&port, kAnimatedValues);
    EXPECT_EQ(3, root->draws);
    EXPECT_EQ(std::vector<std::string>{"ClipRectNotApplied"}, port.calls());
}

TEST_F(DrawDocument, AnEmbeddedDocumentDrawsWithoutClipRectangleOrRootTransform)
{
    loadWithProbeRoot();
    context.visibleRect = SVGInt16Rect(0, 0, 100, 100);
    RecordingPort port;
    port.setClipRect(SVGInt16Rect(10, 10, 50, 50));
    ProbeRoot::last()->setElementChanged(false, false);
    document->drawEmbeddedImageDocument(&port, kAnimatedValues);
    EXPECT_EQ(1, ProbeRoot::last()->draws);
    EXPECT_FALSE(port.called("RectClip"));
    EXPECT_EQ("ClipRectNotApplied", port.calls().back());
}

TEST_F(DrawDocument, TheSelectionDrawsInXORWhenHighlighted)
{
    load("<rect id='r'/>");
    RecordingPort port;
    document->drawSelection(&port, true);
    EXPECT_TRUE(port.calls().empty());
    document->setSelection(byId("r"), new SVGSelectionData());
    document->drawSelection(&port, true);
    const std::vector<std::string> expected = {
        "GSave",    "SetPortOptions 512", "SetXORMode on", "GSave",
        "Fill",     "GRestore",           "SetPortOptions 0", "GRestore"};
    EXPECT_EQ(expected, port.calls());
    port.clearCalls();
    document->drawSelection(&port, false);
    EXPECT_TRUE(port.called("Stroke"));
    EXPECT_FALSE(port.called("SetXORMode on"));

    // Removing the selected element clears the selection.
    XPNode* rect = byId("r");
    delete rect->getXPParentNode()->removeChild(rect);
    EXPECT_EQ(nullptr, document->getSelection());
    EXPECT_EQ(nullptr, document->getSelectionData());
}

TEST_F(DrawDocument, ANewRootAsksForALayout)
{
    const int before = context.layoutRequests;
    load("<rect/>");
    EXPECT_GT(context.layoutRequests, before);
    // Without a root, and while a sheet is awaited, nothing is asked.
    SVGDrawDocument waiting(&context);
    waiting.couldNotRetrieveURL();
    const int requests = context.layoutRequests;
    waiting.appendChild(waiting.createElementNS(XPString(svgtest::kSVGNamespaceURI),
                                                XPString("svg")));
    EXPECT_EQ(requests, context.layoutRequests);
}

// A host that records what the document tells it of its clock.
class RecordingAnimationHost : public CAnimationCallback {
public:
    void animationDurationChanged(bool, long) override {}
    void pauseStateChanged(bool paused, long time) override
    {
        pauses.push_back({paused, time});
    }
    void muteStateChanged(bool, long) override {}

    std::vector<std::pair<bool, long>> pauses;
};

TEST_F(DrawDocument, PausingTellsTheHostOnlyOfChanges)
{
    load("<rect/>");
    RecordingAnimationHost host;
    document->setHost(&host);
    EXPECT_EQ(&host, document->getAnimationCallback());
    EXPECT_EQ(&host, document->getDocumentAnimatorList()->getHost());
    // Loaded, so that the seek is not held for the timeline's begin.
    document->documentLoaded();
    document->setAnimationClockTime(250, 0, 0, false);

    document->pauseDocument(true, false, true);
    document->pauseDocument(true, false, true);
    EXPECT_TRUE(document->isPaused());
    EXPECT_TRUE(document->getDocumentAnimatorList()->mainTimelinePaused());
    ASSERT_EQ(1u, host.pauses.size());
    EXPECT_EQ(std::make_pair(true, 250L), host.pauses[0]);
    // The clock's own pause tells no host.
    document->pauseAnimationClock(false);
    EXPECT_FALSE(document->isPaused());
    EXPECT_EQ(1u, host.pauses.size());

    document->muteDocument(true);
    EXPECT_TRUE(document->isMuted());
    // A clone keeps the paused and muted states.
    document->pauseAnimationClock(true);
    std::unique_ptr<XPNode> clone(document->cloneNodeShallow());
    auto* copy = static_cast<SVGDrawDocument*>(clone.get());
    EXPECT_TRUE(copy->isPaused());
    EXPECT_TRUE(copy->isMuted());
    EXPECT_EQ(nullptr, copy->getAnimationCallback());

    // Without animators the duration is 0 and loading animates nothing.
    EXPECT_EQ(0, document->getAnimationDuration());
    EXPECT_FALSE(document->hasAnimators());
    const int series = context.seriesStarted;
    document->onAfterParse(false);
    EXPECT_EQ(series, context.seriesStarted);
}

TEST_F(DrawDocument, ResettingTheDeviceInformationMarksTheTreeChanged)
{
    load("<g id='g'><rect id='r'/></g>");
    RecordingPort port;
    document->getSVGDocumentElement()->doLayout(&port, nullptr, kAnimatedValues, false, 2);
    ASSERT_FALSE(byId("r")->elementChanged());
    document->resetDevInfo();
    EXPECT_TRUE(document->getSVGDocumentElement()->elementChanged());
}

} // namespace
