// Updates: document changes mark device rectangles changed and ask for an
// update; the update animates, lays out and tells the view listeners what
// to draw (viewChanged) and what to copy to the screen (areaChanged).
#include "SVGScriptableRenderer.h"

#include <algorithm>
#include <climits>

#include "SVGDrawDocument.h"
#include "SVGTellListeners.h"
#include "SVGViewClock.h"
#include "SVGViewGeometry.h"
#include "SVGZygPort.h"

namespace {

// What the animation answers when nothing will change any more.
const long kNoFurtherChange = 0x7FFFFFFF;

} // namespace

// At most one update is pending, and a new request can only bring it forward. With one due at 1000
// and the clock at 900, a delay of 50 moves it to 950, while a delay of 200 would mean 1100 and
// leaves it at 1000.
void SVGScriptableRenderer::scheduleUpdate(int delay)
{
    // Changes made by the animation need no request: the update running it lays out and draws
    // right afterwards, and layOutChanges asks for the next frame.
    if (m_inAnimation)
        return;
    if (delay < 0)
        delay = 0;
    if (m_document && !m_document->isDocumentLoaded() && delay < kLoadingUpdateDelay)
        delay = kLoadingUpdateDelay;
    const uint64_t due = SVGViewClock::now() + static_cast<uint64_t>(delay);
    if (m_updateAction.isScheduled()) {
        // The time is changed only once the action is out of the schedule; if cancel fails, it
        // keeps the time it was queued under.
        if (due < m_updateAction.getScheduledTime() && cancel(m_updateAction.getToken())) {
            m_updateAction.setScheduledTime(due);
            schedule(&m_updateAction);
        } else {
            updateTimer();
        }
        return;
    }
    m_updateAction.setScheduledTime(due);
    schedule(&m_updateAction);
}

// Takes client coordinates and adds the origin: with an origin of (100, 50), a left edge of 10 is
// marked at 110. The sums are 64-bit so that they cannot overflow. A null area marks nothing but
// still asks for an update.
void SVGScriptableRenderer::invalidateDevRect(const SVGInt16Rect* area)
{
    if (area)
        m_changedAreas.addChangedArea(SVGDeviceRect(int64_t(area->left) + m_origin.x,
                                                 int64_t(area->top) + m_origin.y,
                                                 int64_t(area->right) + m_origin.x,
                                                 int64_t(area->bottom) + m_origin.y));
    scheduleUpdate(0);
}

// Change brackets.

void SVGScriptableRenderer::beforeChange()
{
    if (m_changeNesting++ == 0)
        m_changeFlags |= kChangeInProgress;
}

void SVGScriptableRenderer::afterChange()
{
    // An unmatched afterChange leaves the count at 0; below it, the next outermost beforeChange
    // would not find 0 and would not raise the flag.
    if (m_changeNesting > 0)
        --m_changeNesting;
    if (m_changeNesting == 0 && !(m_changeFlags & kInSeries))
        m_changeFlags &= ~kChangeInProgress;
}

void SVGScriptableRenderer::startSeriesOfChanges(bool open)
{
    m_changeFlags |= kInSeries;
    // With open, the series takes a bracket of its own and remembers it, so that
    // endSeriesOfChanges gives back only a bracket that was taken.
    if (open) {
        beforeChange();
        m_changeFlags |= kSeriesOpenedChange;
    }
}

void SVGScriptableRenderer::endSeriesOfChanges()
{
    if (m_changeFlags & kSeriesOpenedChange)
        afterChange();
    m_changeFlags &= ~(kChangeInProgress | kInSeries | kSeriesOpenedChange);
}

// The update.

void SVGScriptableRenderer::reportDirtyAreas()
{
    // What a close request or a new size made the last update give up is
    // drawn now.
    if (!m_stoppedArea.isEmpty()) {
        m_changedAreas.addChangedArea(m_stoppedArea);
        m_stoppedArea.makeEmpty();
    }
    m_drawingGivenUp = false;
    m_closePollDue = SVGViewClock::now() + kClosePollInterval;
    // The guard lowers the flag on every way out, the early return and exceptions included.
    struct Reporting {
        bool& flag;
        explicit Reporting(bool& f) : flag(f) { flag = true; }
        ~Reporting() { flag = false; }
    } reporting(m_inDirtyReport);
    if (!m_clientSizeSet || m_viewListeners.empty() || !m_document) {
        m_changedAreas.clearChangedAreas();
        return;
    }
    // The visible area is settled before layout, and layout comes before drawStart so that the
    // areas it changes are drawn in this same update.
    updateViewAndDrawRect();
    layOutChanges();
    if (m_changedAreas.drawStart()) {
        SVGInt16Rect area;
        // Drawing can be given up while this loop runs. The remaining areas are still taken out,
        // but gathered for the next update instead of drawn.
        while (m_changedAreas.getAreaToDraw(area)) {
            if (m_drawingGivenUp)
                m_stoppedArea.unionWith(area);
            else
                fireViewChanged(area);
        }
        m_changedAreas.drawComplete();
    }
    // A picture given up is not copied as if it were whole: the areas wait
    // for the next update, which draws what was given up and copies them.
    if (!m_drawingGivenUp)
        paintInvalidAreas();
}

void SVGScriptableRenderer::layOutChanges()
{
    startSeriesOfChanges(true);
    struct EndSeries {
        SVGScriptableRenderer* view;
        ~EndSeries() { view->endSeriesOfChanges(); }
    } endSeries{this};

    if (CDocumentAnimatorList* animators = m_document->getDocumentAnimatorList()) {
        long delay;
        {
            // The flag covers animate alone. It must be down before the next frame is asked for,
            // since scheduleUpdate ignores requests while it is up.
            struct Animating {
                bool& flag;
                explicit Animating(bool& f) : flag(f) { flag = true; }
                ~Animating() { flag = false; }
            } animating(m_inAnimation);
            delay = animators->animate();
        }
        // The next frame comes after the frame interval, however soon the
        // animation said it changes next.
        if (delay != kNoFurtherChange)
            scheduleNextUpdate();
    }
    if (m_port)
        m_document->doLayout(m_port, &m_changedAreas, kAnimatedValues, 2);
}

// Turns device edges into a client position and a size: with an origin of (100, 50), the edges
// 110, 60, 160, 90 are told as x 10, y 10, width 50, height 30.
void SVGScriptableRenderer::fireViewChanged(const SVGInt16Rect& area)
{
    const long x = long(area.left) - m_origin.x;
    const long y = long(area.top) - m_origin.y;
    const long width = long(area.right) - area.left;
    const long height = long(area.bottom) - area.top;
    SVGTellListeners(m_viewListeners,
                     [&](ViewListener* listener) { listener->viewChanged(x, y, width, height); });
}

void SVGScriptableRenderer::paintInvalidAreas()
{
    if (m_document)
        updateSelectionRect(m_document->getSelectionBoundsDev(m_port, nullptr), false);
    SVGInt16Rect area;
    while (m_changedAreas.getAreaToBePainted(area))
        fireAreaChanged(area.left, area.top, long(area.right) - area.left, long(area.bottom) - area.top);
}

void SVGScriptableRenderer::fireAreaChanged(long x, long y, long width, long height)
{
    const long clientX = x - m_origin.x;
    const long clientY = y - m_origin.y;
    SVGTellListeners(m_viewListeners, [&](ViewListener* listener) {
        listener->areaChanged(clientX, clientY, width, height);
    });
}

// The "SharedOffscreen" procedures.

bool SVGScriptableRenderer::setSharedOffscreen(void* renderer, int width, int height, int bytesPerRow,
                                               const char* format, void* pixels)
{
    auto* view = static_cast<SVGScriptableRenderer*>(renderer);
    if (!view || width < 0 || height < 0 || bytesPerRow < 0)
        return false;
    SharedOffscreen& offscreen = view->m_sharedOffscreen;
    offscreen.width = width;
    offscreen.height = height;
    offscreen.bytesPerRow = bytesPerRow;
    offscreen.format = format ? XPString(format) : XPString();
    offscreen.pixels = pixels;
    // Widened before multiplying: 40000 rows of 160000 bytes make 6400000000, more than a 32-bit
    // int holds.
    offscreen.size = int64_t(height) * bytesPerRow;
    // Earlier drawing went to the previous buffer, so everything visible is drawn again.
    view->m_changedAreas.entireVisibleAreaChanged();
    view->scheduleUpdate(0);
    return true;
}

int SVGScriptableRenderer::setHWND(void*, void*)
{
    return 0;
}

int SVGScriptableRenderer::startDrawThread(void*, void*, void**, void**)
{
    // Every drawing happens inside renderTo on the host's thread.
    return 0;
}

void SVGScriptableRenderer::endDrawThread(void* renderer)
{
    if (auto* view = static_cast<SVGScriptableRenderer*>(renderer))
        view->m_drawThreadRunning = false;
}

// Queues the area for copying to the screen without marking it changed, so this call asks for no
// redrawing. Empty sizes are ignored.
void SVGScriptableRenderer::scheduleImmediatePaint(void* renderer, long x, long y, long width, long height)
{
    auto* view = static_cast<SVGScriptableRenderer*>(renderer);
    if (!view || width <= 0 || height <= 0)
        return;
    const int64_t left = int64_t(x) + view->m_origin.x;
    const int64_t top = int64_t(y) + view->m_origin.y;
    view->m_changedAreas.addAreaToPaint(SVGDeviceRect(left, top, left + width, top + height), false);
}
