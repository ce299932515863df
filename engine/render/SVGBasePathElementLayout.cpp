// Laying a shape out into device bounds, testing the pointer against it
// and adding it to a clip.
#include "SVGBasePathElementImpl.h"

#include "DrawUtils.h"
#include "SVGDrawMarker.h"
#include "HitDetails.h"
#include "SVGCachedZygRun.h"
#include "SVGPathType.h"
#include "UDirectoryEntry.h"
#include "XPString.h"

namespace {

// Parts of the pointer-events codes.
const int32_t kEventsPainted = 0x1;
// This bit and kEventsStroke test the area whether or not it is painted, while kEventsPainted
// counts only together with isFill or isStroke.
const int32_t kEventsFill = 0x2;
const int32_t kEventsStroke = 0x4;
// Checked in hitTestUtil alone; hitTestContent takes no account of visibility.
const int32_t kEventsVisibleOnly = 0x8;

bool hasOwnTransform(const SVGMatrix* transform)
{
    // A null transform and an identity one both count as none, which spares the caller a saved
    // state or a matrix change.
    return transform && *transform != SVGMatrix::identity;
}

// Whether the element's transform or clip path needs a saved state
// around what is done in its user space.
bool needsOwnSpace(const SVGElementImpl& element, const CParentLink* link)
{
    // A clip path may be null or an empty string, and both mean that the element has none.
    const XPString* clipPath = element.getClipPath(link);
    return hasOwnTransform(element.getTransform(kAnimatedValues))
        || (clipPath && !clipPath->empty());
}

} // namespace

SVGLayout SVGBasePathElementImpl::doLayoutUtil(SVGPort* port, SVGPathType& path,
                                               ChangedAreas* areas, ValuesBlockSelector block,
                                               SVGLayoutStatusValue status)
{
    const Record record(*this, port);
    // This must be read before the element is marked unchanged just below, or a changed shape
    // would take the early return. Markers and patterns are laid out every time, even when
    // unchanged.
    const bool again = record.changed() || port->drawingMarker() || port->drawingPattern();
    if (!record.entry() && elementChanged())
        resetBranchBoundsDevAndMarkUnchanged(this, false);
    // An unchanged shape is laid out again only if the port can still tighten the stored layout to
    // the requested status.
    if (!again && !port->canTightenLayout(record.layout(), status))
        return SVGLayout::tightEmptyLayout;

    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    const bool paintFill = isFill(link);
    const bool paintStroke = isStroke(link);
    // A shape that is hidden, unpainted or without data skips the work below, and this empty
    // layout is what gets stored for it.
    SVGLayout layout = SVGLayout::tightEmptyLayout;
    if (getVisibility(link) == kSVGVisibilityVisible && getDisplay(link) != kSVGDisplayNone
        && (paintFill || paintStroke)) {
        const bool ownSpace = needsOwnSpace(*this, link);
        if (ownSpace) {
            port->GSave();
            // The transform goes in before the clip, so that doClip runs with the element's user
            // space in force. Both end with the GRestore below.
            DrawUtils::doConcat(*this, port, block);
            DrawUtils::doClip(*this, port, block);
        }
        fillPath(port, path);
        if (hasData(path)) {
            // Without a fill the rule has no effect on the result, so the property is not looked
            // up.
            const SVGFillRule rule = paintFill ? getFillRule(link) : kSVGFillRuleNonZero;
            playPath(port, path.getOps(), path.getData(), nullptr);
            SVGCache* cache = cacheFor(port);
            // Measuring comes before the capture of runs because it also puts the rendering policy
            // and the stroke parameters into the port.
            layout.status =
                getContentBoundsDev(port, &layout.rect, false, paintStroke, paintFill, rule);
            if (port->drawingMarker())
                layout.status = 3;
            if (cache)
                CacheZygRuns(port, record.entry(), *cache, paintStroke, paintFill, rule);
            // The markers get the layout while it is still local, so whatever they change in it
            // reaches both the record and the caller.
            if (SVGDrawMarker* markers = markerHost())
                markers->doMarkerLayout(this, port, path, areas, block, &layout);
            dropPath(port);
        }
        if (ownSpace)
            port->GRestore();
    }
    record.setLayout(layout);
    // A layout that only became tighter reports nothing.
    if (!again)
        return SVGLayout::tightEmptyLayout;
    if (record.entry())
        record.entry()->markAsUnchanged();
    else
        setElementChanged(false, true);
    return layout;
}

SVGElementImpl* SVGBasePathElementImpl::hitTestUtil(SVGPort* port, SVGPathType& path, short x,
                                                    short y, HitDetails* details)
{
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    const SVGPointerEvents events = getPointerEvents(link);
    if (getDisplay(link) == kSVGDisplayNone || events == kSVGPointerEventsNone)
        return nullptr;
    if ((events & kEventsVisibleOnly) && getVisibility(link) != kSVGVisibilityVisible)
        return nullptr;
    const Record record(*this, port);
    // The stored bounds allow a quick miss only in this mode. Other modes can hit areas that are
    // not painted or not visible, which the layout does not cover. Edges count as inside: with
    // right at 20, x = 20 goes on to the full test and x = 21 is a miss.
    if (events == kSVGPointerEventsVisiblePainted && !record.changed()) {
        const SVGInt16Rect bounds = record.layout().rect;
        if (x < bounds.left || x > bounds.right || y < bounds.top || y > bounds.bottom)
            return nullptr;
    }
    const bool ownSpace = needsOwnSpace(*this, link);
    if (ownSpace) {
        port->GSave();
        DrawUtils::doConcat(*this, port, kAnimatedValues);
        DrawUtils::doClip(*this, port, kAnimatedValues);
    }
    const bool hit = hitTestContent(port, record.entry(), path, events, x, y);
    if (ownSpace)
        port->GRestore();
    if (!hit)
        return nullptr;
    // The entry tells which instance was hit; it is null when the element was hit in its own place
    // in the tree.
    if (details)
        details->setAll(this, record.entry());
    return this;
}

bool SVGBasePathElementImpl::hitTestContent(SVGPort* port, UDirectoryEntry* entry,
                                            SVGPathType& path, SVGPointerEvents events, short x,
                                            short y)
{
    const SVGInt16Point origin = port->getOrigin();
    // The differences are computed as int and then clamped, since a point minus an origin can
    // leave the 16-bit range: -32769 becomes -32768 instead of wrapping to 32767.
    const auto edge = [](int value) {
        return int16_t(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
    };
    const int px = x - origin.x;
    const int py = y - origin.y;
    // A thin outline is hit from a pixel away.
    SVGInt16Rect area(edge(px - 1), edge(py - 1), edge(px + 1), edge(py + 1));
    // This return comes before the options and the graphics state are saved, so it has nothing to
    // restore.
    if (port->ClipClassDev(&area) == 2)
        return false;
    const unsigned long savedOptions = port->SetPortOptions(0);
    // The stroke's geometry and the played path stay inside the test.
    port->GSave();
    SVGCache* cache = cacheFor(port);
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    bool pathInPort = false;
    // Builds and plays the path on first need only. If the stroke test has played it, the fill
    // test reuses it, and when cached runs answer both tests no path is built at all.
    const auto playOnce = [&] {
        if (pathInPort)
            return hasData(path);
        pathInPort = true;
        fillPath(port, path);
        if (!hasData(path))
            return false;
        playPath(port, path.getOps(), path.getData(), nullptr);
        return true;
    };

    bool hit = false;
    if ((events & kEventsStroke) || ((events & kEventsPainted) && isStroke(link))) {
        // A cached run already holds the stroke's coverage, so neither the path nor the stroke
        // parameters are needed.
        SVGCachedZygRun* run = cache ? getCachedStrokeRun(*cache, entry) : nullptr;
        if (run) {
            hit = port->InRun(run, &area);
        } else if (playOnce()) {
            DrawUtils::setStrokeSpecificParameters(*this, link, *this, port);
            hit = port->InStroke(&area);
        }
        releaseRun(run);
    }
    // The fill is tested only when the stroke was missed, as one hit is enough.
    if (!hit && ((events & kEventsFill) || ((events & kEventsPainted) && isFill(link)))) {
        SVGCachedZygRun* run = cache ? getCachedFillRun(*cache, entry) : nullptr;
        if (run)
            hit = port->InRun(run, &area);
        else if (playOnce())
            hit = getFillRule(link) == kSVGFillRuleEvenOdd ? port->InEOFill(&area)
                                                            : port->InFill(&area);
        releaseRun(run);
    }
    // Undone in reverse order: the graphics state first, then the options, which were changed
    // before GSave.
    port->GRestore();
    port->SetPortOptions(savedOptions);
    return hit;
}

bool SVGBasePathElementImpl::clipUtil(SVGPort* port, SVGPathType& path)
{
    // The matrix is put back as it was found rather than undone with the
    // inverse of the shape's transform, which a singular transform lacks.
    const SVGMatrix* transform = getTransform(kAnimatedValues);
    const bool transformed = hasOwnTransform(transform);
    SVGMatrix found = SVGMatrix::identity;
    // There is no GSave around this work, because a GRestore would throw away the clip being
    // built. Only the matrix is saved and put back.
    if (transformed) {
        port->GetMatrix(&found);
        port->Concat(transform);
    }
    fillPath(port, path);
    // The element's own clip path is applied in its user space, and this happens even when the
    // shape turns out to have no data.
    DrawUtils::doClip(*this, port, kAnimatedValues);
    const bool clipped = hasData(path);
    if (clipped) {
        const CParentLink* link = port->getCSSPropertyInheritParentLink();
        DrawUtils::setRenderingPolicy(*this, link, port);
        playPath(port, path.getOps(), path.getData(), nullptr);
        // The shape is clipping here, so clip-rule decides and not fill-rule.
        if (getClipRule(link) == kSVGFillRuleEvenOdd)
            port->EOClip();
        else
            port->Clip();
    }
    if (transformed)
        port->SetMatrix(&found);
    return clipped;
}
