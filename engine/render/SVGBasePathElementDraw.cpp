// Drawing a shape: visibility and paint, cached runs, the transparency
// group that carries the element's opacity when both parts are painted,
// culling against the clip, and painting the fill and then the stroke.
#include "SVGBasePathElementImpl.h"

#include "DrawUtils.h"
#include "SVGDrawMarker.h"
#include "SVGCache.h"
#include "SVGCachedZygRun.h"
#include "SVGPathType.h"

#include <memory>

namespace {

const SVGBlendingMode kNormalBlending = static_cast<SVGBlendingMode>(0);

float floatValue(const void* value, float fallback)
{
    return value ? *static_cast<const float*>(value) : fallback;
}

// An opacity above 1 is 1; at or below 0 nothing is drawn, except where a
// zero still matters (an import port records it, a shape channel keeps
// the shape). False when nothing is to be drawn.
bool clampPaintOpacity(float& opacity, bool zeroCounts)
{
    if (opacity > 1.0f)
        opacity = 1.0f;
    if (opacity <= 0.0f) {
        opacity = 0.0f;
        return zeroCounts;
    }
    return true;
}

} // namespace

void SVGBasePathElementImpl::drawUtil(SVGPort* port, ValuesBlockSelector block, SVGPathType& path,
                                      bool isImport, bool pathHandled)
{
    const Record record(*this, port);
    const bool changed = record.changed();
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    const bool paintFill = isFill(link);
    const bool paintStroke = isStroke(link);
    const bool shown =
        getVisibility(link) == kSVGVisibilityVisible && getDisplay(link) != kSVGDisplayNone;

    if (isImport) {
        port->SetVisibility(shown ? kSVGVisibilityVisible : kSVGVisibilityHidden);
    } else if (!shown || (!paintFill && !paintStroke)) {
        if (changed)
            record.markUnchangedEmpty();
        return;
    }
    if (!hasData(path)) {
        if (changed)
            record.markUnchangedEmpty();
        return;
    }

    SVGCache* cache = cacheFor(port);
    SVGCachedZygRun* fillRun = nullptr;
    SVGCachedZygRun* strokeRun = nullptr;
    if (cache && paintFill)
        fillRun = getCachedFillRun(*cache, record.entry());
    if (cache && paintStroke)
        strokeRun = getCachedStrokeRun(*cache, record.entry());
    // The locks on the runs go back on every way out, memory running out
    // included.
    const std::unique_ptr<SVGCachedZygRun, void (*)(SVGCachedZygRun*)> heldFill(fillRun, releaseRun);
    const std::unique_ptr<SVGCachedZygRun, void (*)(SVGCachedZygRun*)> heldStroke(strokeRun,
                                                                                   releaseRun);
    const bool fillRunMissing = cache && paintFill && !fillRun;
    const bool strokeRunMissing = cache && paintStroke && !strokeRun;

    SVGLayout working = record.layout();
    if (!isImport && (!paintFill || fillRun) && (!paintStroke || strokeRun))
        pathHandled = true;
    const bool groupOpacityByPort = isImport && port->canDoGroupOpacity();

    // What a parent group of this shape alone handed down instead of
    // fading a group of its own.
    float opacity = getOpacity(link) * port->takeHandedDownOpacity(this);
    SVGBlendingMode mode = getBlendingMode(link);
    const void* knockoutValue = getKnockout(link);
    const bool knockout = knockoutValue && *static_cast<const bool*>(knockoutValue);
    const float opacityShare = floatValue(getKelvoOpacityShare(link), 1.0f);
    const bool opacityShareIsZero = opacityShare == 0.0f;
    const bool shapeChannel = port->hasShapeChannel();

    // The element's opacity is folded into the one paint drawn, unless the
    // paint's own share of it or blending needs a group.
    bool group = false;
    if ((opacity < 1.0f && (shapeChannel || opacity > 0.0f)) || mode != kNormalBlending
        || knockout != port->isInKnockoutGroup()) {
        const auto shareDiffers = [&](const void* share, float partOpacity) {
            return (floatValue(share, 1.0f) == 0.0f) != opacityShareIsZero && partOpacity < 1.0f;
        };
        group = (paintFill && paintStroke) || isImport
            || (opacity < 1.0f
                && ((paintFill
                     && shareDiffers(getKelvoFillOpacityShare(link), getFillOpacity(link)))
                    || (paintStroke
                        && shareDiffers(getKelvoStrokeOpacityShare(link),
                                        getStrokeOpacity(link)))));
    }

    const SVGColorInterpolation interpolation = getColorInterpolation(link);
    const SVGFillRule rule = getFillRule(link);
    // Bounds outside the clip cull the shape, except where what is drawn
    // is not seen at its own place (markers, pattern tiles) or is recorded.
    const bool keepWhenOutside = port->drawingMarker() || port->drawingPattern() || isImport;
    bool boundsComputed = false;
    // Measuring needs the path in the port even where cached runs make
    // painting do without it; an import port that takes the geometry
    // itself needs none.
    bool pathInPort = isImport && pathHandled;
    bool visible = true;
    const auto computeBounds = [&] {
        visible = storeTightBounds(port, record, path, pathInPort, paintStroke, paintFill, rule,
                                   working)
            || keepWhenOutside;
        pathInPort = true;
        boundsComputed = true;
        if (changed)
            record.markUnchangedAfterLayout();
    };

    bool groupStarted = false;
    if (group) {
        if (groupOpacityByPort) {
            port->SetGroupOpacity(true, knockout, opacity, opacityShareIsZero, mode);
        } else if (!port->drawingPattern() && !isImport) {
            if (port->markerLayoutWhileDraw() || port->canTightenLayout(working, 3))
                computeBounds();
            if (visible) {
                port->StartTransparencyGroup(&working.rect, true, knockout, opacity, opacityShare,
                                             mode, interpolation);
                groupStarted = true;
            }
        }
        opacity = 1.0f;
        mode = kNormalBlending;
    }

    if (!pathHandled && !pathInPort) {
        playPath(port, path.getOps(), path.getData(), nullptr);
        pathInPort = true;
    }
    if (!boundsComputed
        && (port->markerLayoutWhileDraw()
            || (!port->drawingPattern() && port->canTightenLayout(working, 3))))
        computeBounds();

    if (visible)
        pathFillStroke(port, opacity, opacityShareIsZero, mode, interpolation, group, paintFill,
                       paintStroke, fillRun, strokeRun, isImport);

    if (cache && (fillRunMissing || strokeRunMissing)
        && (boundsComputed || !port->getClipRectIsApplied())) {
        // The stroke's run needs the stroke's geometry, which painting set
        // inside a saved state only.
        port->GSave();
        if (strokeRunMissing)
            DrawUtils::setStrokeSpecificParameters(*this, link, *this, port);
        CacheZygRuns(port, record.entry(), *cache, strokeRunMissing, fillRunMissing, rule);
        port->GRestore();
    }
    if (groupStarted)
        port->EndTransparencyGroup();
    if (SVGDrawMarker* markers = markerHost()) {
        if (visible || boundsComputed) {
            SVGLayout markerLayout = SVGLayout::tightEmptyLayout;
            markers->DrawMarkers(this, path, port, block, boundsComputed, &markerLayout);
            if (boundsComputed) {
                working.unionWith(markerLayout);
                record.setLayout(working);
            }
        }
    }
    if (pathInPort && !isImport)
        dropPath(port);
}

void SVGBasePathElementImpl::pathFillStroke(SVGPort* port, float opacity, bool opacityShareIsZero,
                                            SVGBlendingMode mode,
                                            SVGColorInterpolation interpolation, bool inGroup,
                                            bool paintFill, bool paintStroke,
                                            SVGCachedZygRun* fillRun, SVGCachedZygRun* strokeRun,
                                            bool isImport)
{
    const bool zeroCounts = isImport || port->hasShapeChannel();
    if (!clampPaintOpacity(opacity, zeroCounts))
        return;
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    if (opacity < 1.0f && !inGroup) {
        // Exactly one part is painted: the opacity goes into its alpha.
        const bool fill = paintFill;
        float partOpacity = fill ? getFillOpacity(link) : getStrokeOpacity(link);
        if (!clampPaintOpacity(partOpacity, zeroCounts))
            return;
        const void* partShare =
            fill ? getKelvoFillOpacityShare(link) : getKelvoStrokeOpacityShare(link);
        const bool shareZero =
            partOpacity < 1.0f ? floatValue(partShare, 1.0f) == 0.0f : opacityShareIsZero;
        paintPart(port, fill, fill ? fillRun : strokeRun, opacity * partOpacity, shareZero, true,
                  mode, interpolation);
        return;
    }
    if (paintFill)
        paintPart(port, true, fillRun, 1.0f, false, false, mode, interpolation);
    if (paintStroke)
        paintPart(port, false, strokeRun, 1.0f, false, false, mode, interpolation);
}

void SVGBasePathElementImpl::paintPart(SVGPort* port, bool fill, SVGCachedZygRun* run,
                                       float alpha, bool shareZero, bool setAlpha,
                                       SVGBlendingMode mode, SVGColorInterpolation interpolation)
{
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    port->GSave();
    const bool painted = fill ? DrawUtils::setFillPaint(*this, link, port)
                              : DrawUtils::setStrokePaint(*this, link, *this, port, run != nullptr);
    if (painted) {
        if (setAlpha) {
            port->SetAlpha(alpha, shareZero);
            port->SetBlendingMode(mode);
            port->SetColorInterpolation(interpolation);
        } else {
            port->SetBlendingMode(mode);
        }
        if (run)
            port->RunFill(run);
        else if (!fill)
            port->Stroke();
        else if (getFillRule(link) == kSVGFillRuleEvenOdd)
            port->EOFill();
        else
            port->Fill();
    }
    port->GRestore();
}
