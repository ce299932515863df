/*
 * Runs the life of a drawing document: construction, animation clock, layout, drawing and
 * teardown. Work on the picture starts at the root svg element and goes through the port, with
 * operation tables that may not be installed, so their absence is checked before use. A layout
 * leaves behind the kinds of content it had to leave out, and the next drawings pass them on to
 * the host. Layout and drawing each refill the expansion budgets that nested references then spend
 * through takeExpansion. Live documents share one render cache and a count, so construction and
 * destruction must stay balanced.
 */
#include "SVGDrawDocument.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "CAnimationCallback.h"
#include "SVGAudioEngine.h"
#include "SVGColorMgr.h"
#include "SVGContext.h"
#include "SVGDecimalText.h"
#include "SVGDrawElementFactory.h"
#include "SVGDrawingOperations.h"
#include "SVGElementImpl.h"
#include "SVGLeftOutContent.h"
#include "SVGPort.h"
#include "SVGSelectionData.h"
#include "SVGSpriteRecord.h"
#include "UDirectoryOperations.h"
#include "XPAllocationFailures.h"

// Raised in joinProcessState and lowered in the destructor. The cache is considered only when this
// is 0, so if the first document made none, later ones go without until every live document has
// gone.
int32_t SVGDrawDocument::s_numDocumentsInUse = 0;
SVGCache* SVGDrawDocument::s_svgCache = nullptr;

namespace {

// A cache size of the preferences: its leading decimal number when that
// is above 0 (a number beyond 32 bits counts as the largest 32-bit one),
// else the default.
int32_t cacheSizePreference(const SVGContext* context, const char* key, int32_t fallback)
{
    // With the number "4000000000" the result is 2147483647; with "0", or with no preference at
    // all, it is the fallback.
    const XPString text = context->getPreferenceString(XPString("Cache"), XPString(key));
    if (text.empty())
        return fallback;
    const long size = SVGReadLong(text);
    if (size <= 0)
        return fallback;
    return static_cast<int32_t>(std::min<long>(size, INT32_MAX));
}

// The megabytes of pixels a drawing may hold beyond its target's (groups,
// intermediate images, pattern tiles), when the preferences give them.
uint64_t imageBudgetPreference(const SVGContext* context)
{
    const XPString text =
        context->getPreferenceString(XPString("Cache"), XPString("MaxDrawingImageMB"));
    // The cap of 2^30 megabytes keeps the shift by 20 within 64 bits, at most 2^50 bytes. A
    // preference of 64 gives 67108864 bytes, and 0 means that no limit was given.
    const long megabytes = text.empty() ? 0 : SVGReadLong(text);
    return megabytes > 0 ? uint64_t(std::min(megabytes, 1L << 30)) << 20 : 0;
}

} // namespace

SVGDrawDocument::SVGDrawDocument(SVGContext* context)
    : SVGDocument(context)
{
    // Made before joinProcessState, whose failure path deletes it.
    m_animatorList = new CDocumentAnimatorList(this);
    // Must be tested before joinProcessState counts this document in, or the count would never be
    // 0 here.
    if (s_numDocumentsInUse == 0)
        createRenderCache(context);
    joinProcessState();
}

SVGDrawDocument::SVGDrawDocument(const SVGDrawDocument& other)
    : SVGDocument(other)
    , m_paused(other.m_paused)
    , m_muted(other.m_muted)
{
    m_animatorList = new CDocumentAnimatorList(this);
    joinProcessState();
}

void SVGDrawDocument::joinProcessState()
{
    ++s_numDocumentsInUse;
    m_colorMgr = SVGColorMgr::GetInstance();
    // What was taken so far is given back by hand on a throw: the colour manager, the count and
    // the animator list. Anything new acquired before this point needs its own release in the
    // handler.
    try {
        m_elementFactory = new SVGDrawElementFactory(this);
    } catch (...) {
        // The destructor does not run for a document that was never made.
        if (m_colorMgr)
            SVGColorMgr::ReleaseInstance();
        --s_numDocumentsInUse;
        delete m_animatorList;
        throw;
    }
}

void SVGDrawDocument::createRenderCache(SVGContext* context)
{
    // Without the rendering layer or a host to read preferences from, the process simply runs with
    // a null cache.
    const SVGDrawingOperations* operations = SVGDrawingOperations::installed();
    if (!operations || !context)
        return;
    // Only exactly "no" turns caching off; an absent preference reads as
    // empty.
    const XPString enable =
        context->getPreferenceString(XPString("DebugPreferences"), XPString("EnableCaching"));
    if (enable == "no")
        return;
    const int32_t maxSize = cacheSizePreference(context, "MaxCacheSize", kDefaultMaxCacheSize);
    const int32_t afterPurge =
        cacheSizePreference(context, "AfterPurgeSize", kDefaultAfterPurgeSize);
    s_svgCache = operations->newRenderCache(maxSize, afterPurge);
}

// The order of the steps matters: children first, then the directory their entries sit in, then
// the shared cache, and last the colour manager, timeline and factories.
SVGDrawDocument::~SVGDrawDocument()
{
    // From here on no framework reaches this object (SOMDeleteNotices.h).
    retirePeers();
    markBeingDestructed();
    // Cleared before the children go, so that elementBeingRemoved finds no match and does not call
    // setSelection on a document that is being torn down.
    m_selection = nullptr;
    m_cursorElement = nullptr;
    delete m_selectionData;
    m_selectionData = nullptr;
    // The elements leave while the drawing document, its directory and
    // the render cache are whole: their entries leave the directory and
    // take their items out of the cache.
    removeAndDeleteAllChildren();
    dropExternalDocuments();
    // A root directory exists only if the operations were installed when it was made, so they are
    // used here without a check and must stay installed until the last such document is gone.
    if (m_directoryRoot)
        UDirectoryOperations::installed()->deleteDirectory(m_directoryRoot);
    m_directoryRoot = nullptr;
    // The decrement stands first in the condition, so the count falls even when there is no cache
    // to delete.
    if (--s_numDocumentsInUse == 0 && s_svgCache) {
        SVGDrawingOperations::installed()->deleteRenderCache(s_svgCache);
        s_svgCache = nullptr;
    }
    if (m_colorMgr)
        SVGColorMgr::ReleaseInstance();
    m_colorMgr = nullptr;
    delete m_animatorList;
    m_animatorList = nullptr;
    delete m_elementFactory;
    m_elementFactory = nullptr;
}

XPNode* SVGDrawDocument::cloneNodeShallow() const
{
    return new SVGDrawDocument(*this);
}

XPNode* SVGDrawDocument::insertXPBefore(XPNode* newChild, XPNode* refChild)
{
    XPNode* inserted = SVGDocument::insertXPBefore(newChild, refChild);
    // The root is looked up after the insertion, so a root that has just arrived counts. While a
    // style sheet is awaited no layout is requested, since doLayout would return an empty one.
    if (inserted && getDrawDocumentElement() && !waitingForExternalStyleSheet()) {
        if (SVGContext* context = getSVGContext())
            context->requestLayout();
    }
    return inserted;
}

void SVGDrawDocument::elementBeingRemoved(SVGElementImpl* element)
{
    if (m_elementAtMouse == element)
        m_elementAtMouse = nullptr;
    if (m_cursorElement == element)
        m_cursorElement = nullptr;
    // Goes through setSelection instead of clearing the pointer, because the selection data must
    // be freed along with it and the host told.
    if (m_selection == element)
        setSelection(nullptr, nullptr);
    SVGDocument::elementBeingRemoved(element);
}

void SVGDrawDocument::documentLoaded()
{
    SVGDocument::documentLoaded();
    // A time a script sought while the document loaded (setCurrentTime in
    // a script element or an onload handler) is where the timeline begins.
    m_animatorList->beginTimeline();
}

int32_t SVGDrawDocument::getMainTimelineTime() const
{
    return static_cast<int32_t>(m_animatorList->getMainTimelineTime());
}

void SVGDrawDocument::onAfterParse(bool runScripts)
{
    m_animatorList->updateAnimatorSettings();
    m_animatorList->markAnimationTargets();
    SVGDocument::onAfterParse(runScripts);
    // Asked only after the base class has completed the load, so the animators present at that
    // moment decide whether a first frame is animated.
    if (!hasAnimators())
        return;
    SVGContext* context = getSVGContext();
    if (context)
        context->startSeriesOfChanges(true);
    m_animatorList->animate();
    if (context)
        context->endSeriesOfChanges();
}

// --- The animation clock ---------------------------------------------------------

void SVGDrawDocument::setAnimationClockSlaveMode(bool slave)
{
    m_animatorList->setAnimationClockSlaveMode(slave);
}

void SVGDrawDocument::setHost(CAnimationCallback* host)
{
    // The host is kept in two places: the timeline has its own pointer, and the document's copy
    // receives pauseStateChanged. Both must name the same host.
    m_animatorList->setHost(host);
    m_animationHost = host;
}

long SVGDrawDocument::getAnimationDuration()
{
    const long duration = m_animatorList->getAnimationDuration();
    return duration == CDocumentAnimatorList::kIndefinite ? -1 : duration;
}

long SVGDrawDocument::getAnimationClockTime()
{
    return m_animatorList->getAnimationClockTime();
}

long SVGDrawDocument::getAnimationFrameRenderTime()
{
    return m_animatorList->getAnimationFrameRenderTime();
}

void SVGDrawDocument::setAnimationClockTime(long time, long a, long b, bool flag)
{
    m_animatorList->setAnimationClockTime(time, a, b, flag);
}

void SVGDrawDocument::pauseAnimationClock(bool pause)
{
    // Stops or resumes at the current timeline time, and the host is not told.
    pauseDocument(pause, false, false);
}

void SVGDrawDocument::pauseDocument(bool pause, bool atLastDisplayedTime, bool tellHost)
{
    if (pause != m_paused) {
        m_paused = pause;
        long time = 0;
        // Only a pause can hold at the last displayed time. Resuming takes the other branch
        // whatever the flag says, and so does a pause at the current time, which animates up to
        // that time before the clock is switched.
        if (pause && atLastDisplayedTime) {
            time = m_animatorList->getLastTimeDisplayed();
        } else {
            time = m_animatorList->getMainTimelineTime();
            m_animatorList->animateThrough(time);
        }
        m_animatorList->pauseAnimationClock(m_paused, time);
        if (tellHost && m_animationHost)
            m_animationHost->pauseStateChanged(m_paused, time);
    }
    // Runs even when the pause state did not change, and after m_paused is set, because
    // muteDocument reads it.
    muteDocument(m_muted);
}

void SVGDrawDocument::muteDocument(bool mute)
{
    // Keeps only what the caller asked for, apart from silence caused by pausing. With mute off,
    // pausing gives the engine true and resuming gives it false again, while m_muted stays false
    // throughout.
    m_muted = mute;
    // A paused document is silent too.
    if (SVGAudioEngine* engine = SVGAudioEngine::of(getSVGContext(), false))
        engine->setMute(m_muted || isPaused());
}

// --- Layout and drawing -------------------------------------------------------

SVGLayout SVGDrawDocument::doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block,
                                    SVGLayoutStatusValue status)
{
    SVGElementImpl* root = getDrawDocumentElement();
    if (waitingForExternalStyleSheet() || !port || port->isImport() || !root)
        return SVGLayout::tightEmptyLayout;
    const SVGDrawingOperations* operations = SVGDrawingOperations::installed();
    const SVGInt16Point origin = port->getOrigin();
    // The areas list works with the port's origin only during this layout; it is set back to (0,
    // 0) below.
    if (areas && operations)
        operations->setAreasOrigin(areas, origin.x, origin.y);

    resetExpansionBudgets();
    SVGLayout layout;
    {
        // The scope collects what the limits leave out during the root's layout. Its kinds are
        // read before it closes and handed to the scope that drawRoot opens.
        const SVGLeftOutContent::Scope layoutScope(nullptr);
        port->GSave();
        layout = root->doLayout(port, areas, block, false, status);
        port->GRestore();
        m_leftOutByLayout = layoutScope.kinds();
    }

    if (areas && operations) {
        operations->setAreasOrigin(areas, 0, 0);
        operations->ignoreNextArea(areas, false);
    }
    // Turns device bounds into bounds relative to the origin: with the origin at (10, 20), a
    // rectangle starting at (15, 30) comes to start at (5, 10). An empty rectangle is left as it
    // is.
    if (!layout.rect.isEmpty())
        layout.rect.offset(static_cast<short>(-origin.x), static_cast<short>(-origin.y));
    return layout;
}

void SVGDrawDocument::getViewportRectangle(SVGRectangle* rect, bool honourOverflow,
                                           float scale) const
{
    const SVGElementImpl* root = getDrawDocumentElement();
    const SVGDrawingOperations* operations = SVGDrawingOperations::installed();
    // Missing drawing operations give the empty rectangle too, just as a missing root does.
    if (!root || !operations) {
        rect->makeEmpty();
        return;
    }
    operations->rootViewportRectangle(*root, rect, honourOverflow, scale);
}

void SVGDrawDocument::draw(SVGPort* port, ValuesBlockSelector block)
{
    drawRoot(port, block, true);
}

void SVGDrawDocument::drawEmbeddedImageDocument(SVGPort* port, ValuesBlockSelector block)
{
    drawRoot(port, block, false);
}

// Failure has two records here: the port's flag, which may already be set by an enclosing drawing,
// and m_lastDrawingFailed, which covers this document alone. The port's flag is saved, cleared,
// read for this drawing and then set again if it was set before.
void SVGDrawDocument::drawRoot(SVGPort* port, ValuesBlockSelector block, bool inView)
{
    SVGElementImpl* root = getDrawDocumentElement();
    // Reset ahead of the early exits, so a call that draws nothing does not keep reporting an
    // older failure.
    m_lastDrawingFailed = false;
    if (!port)
        return;
    if (!waitingForExternalStyleSheet() && root) {
        SVGContext* context = getSVGContext();
        // What the limits leave out of this picture, or left out of the
        // layout it draws from, the host hears of once the picture is done.
        const SVGLeftOutContent::Scope drawing(context, m_leftOutByLayout);
        // An embedded document draws within its host's drawing, which keeps
        // its own failure.
        const bool failedBefore = port->drawingFailed();
        port->clearDrawingFailure();
        // Much of the drawing leaves out what it cannot allocate and goes
        // on; any allocation that failed meanwhile marks the picture as
        // missing parts (one failed on another thread too, to be safe).
        const unsigned long allocationFailures = svgAllocationFailures();
        resetExpansionBudgets();
        // Without a preference the port's budget keeps the limit it already has.
        if (const uint64_t limit = context ? imageBudgetPreference(context) : 0)
            port->imageBudget().setLimit(limit);
        port->beginDrawing();
        port->GSave();
        const SVGInt16Rect clip = port->getClipRect();
        // Only an update confined to part of the view clips to it.
        if (inView && context && clip != context->getVisibleRect(1.0f)
            && !root->elementChanged()) {
            port->RectClip(clip.left, clip.top, clip.right, clip.bottom);
            port->setClipRectIsApplied(true);
        }
        // The root's transform is applied before its clip. An embedded document skips the
        // transform but is still clipped.
        if (const SVGDrawingOperations* operations = SVGDrawingOperations::installed()) {
            if (inView)
                operations->doConcat(*root, port, block);
            operations->doClip(*root, port, block);
        }
        root->draw(port, block);
        port->GRestore();
        port->endDrawing();
        // Compared after endDrawing, so an allocation that fails while the drawing is being
        // finished counts as well.
        if (svgAllocationFailures() != allocationFailures)
            port->noteDrawingFailure();
        // Read before the earlier failure is put back. If the enclosing drawing had failed and
        // this one did not, this is false while the port ends up marked as failed again.
        m_lastDrawingFailed = port->drawingFailed();
        if (failedBefore)
            port->noteDrawingFailure();
    }
    // Also reached when there was nothing to draw, so the port does not leave here with the flag
    // set.
    port->setClipRectIsApplied(false);
}

void SVGDrawDocument::resetExpansionBudgets() const
{
    for (int32_t& left : m_expansionsLeft)
        left = m_expansionLimit;
}

bool SVGDrawDocument::takeExpansion(Expansion kind, int32_t count) const
{
    if (kind < 0 || kind >= kExpansionKinds)
        return false;
    // With 5 left, a request for 3 leaves 2. A second request for 3 is refused and drops the
    // budget to 0, so even a request for 1 then fails until the next reset.
    if (m_expansionsLeft[kind] >= count) {
        m_expansionsLeft[kind] -= count;
        return true;
    }
    m_expansionsLeft[kind] = 0;
    SVGLeftOutContent::note(kind == kUseInstance ? SVGLeftOutContent::kUseInstances
                                                 : SVGLeftOutContent::kReferencedContent);
    return false;
}

bool SVGDrawDocument::takeExpansion(const XPNode& element, Expansion kind, int32_t count)
{
    const auto* document = dynamic_cast<const SVGDrawDocument*>(element.getXPOwnerDocument());
    return !document || document->takeExpansion(kind, count);
}

void SVGDrawDocument::drawSelection(SVGPort* port, bool highlight) const
{
    if (!m_selection || !port)
        return;
    port->GSave();
    unsigned long previousOptions = 0;
    if (highlight) {
        // The previous options are kept and put back explicitly before GRestore.
        previousOptions = port->SetPortOptions(512);
        port->SetXORMode(true);
    }
    m_selection->drawSelected(port, m_selectionData, highlight);
    if (highlight)
        port->SetPortOptions(previousOptions);
    port->GRestore();
}

bool SVGDrawDocument::transformLayout(SVGPort& port, const SVGMatrix& matrix)
{
    SVGElementImpl* root = getDrawDocumentElement();
    return root && root->transformLayout(port, matrix);
}

void SVGDrawDocument::resetDevInfo()
{
    if (SVGElementImpl* root = getDrawDocumentElement())
        root->setElementChanged(true, true);
}

UDirectory* SVGDrawDocument::getUDirectoryRoot()
{
    // A failed attempt is not remembered: while the root is null, each call tries again.
    if (!m_directoryRoot) {
        if (const UDirectoryOperations* operations = UDirectoryOperations::installed())
            m_directoryRoot = operations->newRootDirectory(this);
    }
    return m_directoryRoot;
}

void SVGDrawDocument::resetAllSprites()
{
    // Document order without a call per level; only elements that hold
    // animated content can hold sprites below them.
    std::vector<XPNode*> pending;
    if (XPNode* root = getXPDocumentElement())
        pending.push_back(root);
    while (!pending.empty()) {
        XPNode* node = pending.back();
        pending.pop_back();
        SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(node);
        if (!element)
            continue;
        if (element->getSpriteRecord())
            element->setSpriteRecord(nullptr);
        // An element without the flag has still had its own sprite cleared above; only its subtree
        // is skipped.
        if (!(element->getFlags() & SVGElementImpl::kHasAnimatedContents))
            continue;
        // Children are pushed last to first so that the first is popped next. For children A, B, C
        // the stack ends with A on top, and A's descendants are handled before B.
        for (XPNode* child = node->getXPLastChild(); child; child = child->getXPPreviousSibling())
            pending.push_back(child);
    }
}

void SVGDrawDocument::replaceDocumentAnimatorList(CDocumentAnimatorList* list)
{
    // Passing the current list must change nothing, as it would otherwise be deleted below while
    // still in use.
    if (!list || list == m_animatorList)
        return;
    list->setHost(m_animatorList->getHost());
    list->setAnimationClockSlaveMode(m_animatorList->isSlaveMode());
    // The animations already in the document stay on their lists.
    if (!list->getChain())
        list->setChain(m_animatorList->takeChain());
    delete m_animatorList;
    m_animatorList = list;
}
