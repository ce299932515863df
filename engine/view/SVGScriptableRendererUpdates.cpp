// Updates: document changes mark device rectangles changed and ask for an
// update; the update animates, lays out and tells the view listeners what
// to draw (viewChanged) and what to copy to the screen (areaChanged).
#include "SVGScriptableRenderer.h"

#include <algorithm>
#include <climits>

#include "SVGDrawDocument.h"
#include "SVGDrawSVGElement.h"
#include "SVGTellListeners.h"
#include "SVGViewClock.h"
#include "SVGZygPort.h"

namespace {

int16_t clampToShort(int64_t value)
{
    return static_cast<int16_t>(std::max<int64_t>(SHRT_MIN, std::min<int64_t>(SHRT_MAX, value)));
}

// A device rectangle from wide coordinates, held inside the 16-bit plane
// rather than wrapped around it.
SVGInt16Rect deviceRect(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return SVGInt16Rect(clampToShort(left), clampToShort(top), clampToShort(right), clampToShort(bottom));
}

// What the animation answers when nothing will change any more.
const long kNoFurtherChange = 0x7FFFFFFF;

// The document event that tells scripts the client area changed size.
const char kResizeEvent[] = "SVGResize";

} // namespace

void SVGScriptableRenderer::scheduleUpdate(int delay)
{
    if (m_inAnimation)
        return;
    if (delay < 0)
        delay = 0;
    if (m_document && !m_document->isDocumentLoaded() && delay < kLoadingUpdateDelay)
        delay = kLoadingUpdateDelay;
    const uint64_t due = SVGViewClock::now() + static_cast<uint64_t>(delay);
    if (m_updateAction.isScheduled()) {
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

void SVGScriptableRenderer::invalidateDevRect(const SVGInt16Rect* area)
{
    if (area)
        m_changedAreas.addChangedArea(deviceRect(int64_t(area->left) + m_origin.x,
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
    if (m_changeNesting > 0)
        --m_changeNesting;
    if (m_changeNesting == 0 && !(m_changeFlags & kInSeries))
        m_changeFlags &= ~kChangeInProgress;
}

void SVGScriptableRenderer::startSeriesOfChanges(bool open)
{
    m_changeFlags |= kInSeries;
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
    if (!m_clientSizeSet || m_viewListeners.empty() || !m_document) {
        m_changedAreas.clearChangedAreas();
        return;
    }
    updateViewAndDrawRect();
    layOutChanges();
    if (m_changedAreas.drawStart()) {
        SVGInt16Rect area;
        while (m_changedAreas.getAreaToDraw(area))
            fireViewChanged(area);
        m_changedAreas.drawComplete();
    }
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
    // The selection's own rectangle goes to the host with find and
    // selection; here only the areas to be painted.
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

// View geometry.

SVGInt16Rect SVGScriptableRenderer::getVisibleRect(float)
{
    return m_clientRect;
}

void SVGScriptableRenderer::setClientRect(long width, long height)
{
    m_clientSizeSet = true;
    const SVGInt16Rect old = m_clientRect;
    m_clientRect = deviceRect(0, 0, std::max(0L, width), std::max(0L, height));
    updateViewAndDrawRect();
    if (m_clientRect == old)
        return;
    m_changedAreas.addAreaToPaint(deviceRect(int64_t(m_clientRect.left) + m_origin.x,
                                             int64_t(m_clientRect.top) + m_origin.y,
                                             int64_t(m_clientRect.right) + m_origin.x,
                                             int64_t(m_clientRect.bottom) + m_origin.y),
                                  false);
    adjustChangedAreasVisibleArea(false);

    SVGElementImpl* root = m_document ? m_document->getSVGDocumentElement() : nullptr;
    if (!root)
        return;
    if (layoutFollowsClientSize(root)) {
        beforeChange();
        m_document->resetDevInfo();
        m_document->resetAllSprites();
        afterChange();
    }
    m_document->fireDocumentEvent(XPString(kResizeEvent));
}

bool SVGScriptableRenderer::layoutFollowsClientSize(SVGElementImpl* root) const
{
    // A full-screen document of fixed size keeps its own size whatever the
    // window; only one sized in percentages of it is laid out again.
    if (!m_fullScreen)
        return true;
    const auto* svg = dynamic_cast<SVGDrawSVGElement*>(root);
    return svg && svg->getWidth().unit == kSVGLengthPercentage
           && svg->getHeight().unit == kSVGLengthPercentage;
}

void SVGScriptableRenderer::updateViewAndDrawRect()
{
    const SVGInt16Rect visible = getVisibleRect(1.0f);
    if (!m_offscreenManager || (m_viewRectSent && visible == m_sentViewRect))
        return;
    const bool hadOld = m_viewRectSent;
    const SVGInt16Rect old = m_sentViewRect;
    m_sentViewRect = visible;
    m_viewRectSent = true;
    m_offscreenManager->setViewRect(visible.left, visible.top, long(visible.right) - visible.left,
                                    long(visible.bottom) - visible.top);
    adjustChangedAreasVisibleArea(true);
    if (hadOld)
        m_changedAreas.addAreaToPaint(deviceRect(int64_t(old.left) + m_origin.x, int64_t(old.top) + m_origin.y,
                                                 int64_t(old.right) + m_origin.x,
                                                 int64_t(old.bottom) + m_origin.y),
                                      false);
}

void SVGScriptableRenderer::adjustChangedAreasVisibleArea(bool all)
{
    const SVGInt16Rect view = m_viewRectSent ? m_sentViewRect : m_clientRect;
    const SVGInt16Rect moved = deviceRect(int64_t(view.left) + m_origin.x, int64_t(view.top) + m_origin.y,
                                          int64_t(view.right) + m_origin.x, int64_t(view.bottom) + m_origin.y);
    m_changedAreas.setVisibleArea(moved);
    if (all) {
        m_changedAreas.addChangedArea(moved);
        scheduleUpdate(0);
    }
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
    offscreen.size = int64_t(height) * bytesPerRow;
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

void SVGScriptableRenderer::scheduleImmediatePaint(void* renderer, long x, long y, long width, long height)
{
    auto* view = static_cast<SVGScriptableRenderer*>(renderer);
    if (!view || width <= 0 || height <= 0)
        return;
    const int64_t left = int64_t(x) + view->m_origin.x;
    const int64_t top = int64_t(y) + view->m_origin.y;
    view->m_changedAreas.addAreaToPaint(deviceRect(left, top, left + width, top + height), false);
}
