// The shape base's records, render-cache items, change handling, path
// playing and content bounds.
#include "SVGBasePathElementImpl.h"

#include <memory>

#include "CZygUtils.h"
#include "DrawUtils.h"
#include "SVGCache.h"
#include "SVGCachedZygRun.h"
#include "SVGDrawPatternElement.h"
#include "SVGPaint.h"
#include "SVGPathType.h"
#include "SVGZygPort.h"
#include "UDirectory.h"
#include "ZygLocker.h"

namespace {

// Installs a cached paint server; only the graphics-manager port can.
bool installCachedPaint(SVGPort* port, const SVGCacheItem& item)
{
    // A null port, or one of another kind, makes the cast give null, so the function answers false
    // and the item stays uninstalled.
    auto* zygPort = dynamic_cast<SVGZygPort*>(port);
    return zygPort && zygPort->SetZygColorServer(item);
}

// Takes the item out of the cache and forgets its key.
void dropItem(SVGCache* cache, SVGCacheKey& key)
{
    // The key is cleared even without a cache to remove from. Callers mostly pass a local copy of
    // a record's key, so they must write the cleared value back, or the record would go on naming
    // a removed item.
    if (cache && key != SVGCacheKey::kNone)
        cache->RemoveCacheItem(key);
    key = SVGCacheKey::kNone;
}

// The cached run under the key, locked; null when the key names no run.
SVGCachedZygRun* lockRun(SVGCache& cache, SVGCacheKey key)
{
    SVGCacheItem* item = cache.LockCacheItem(key);
    if (!item)
        return nullptr;
    auto* run = dynamic_cast<SVGCachedZygRun*>(item);
    // An item of another kind is unlocked here, because the caller sees only null and could not
    // give that lock back. On success the lock passes to the caller, who ends it with releaseRun.
    if (!run)
        cache.UnLockCacheItem(key);
    return run;
}

} // namespace

SVGBasePathElementImpl::SVGBasePathElementImpl(const XPString& localName,
                                               const XPString& prefix, const XPNamespace* ns,
                                               XPNamedNodeMap* attributes, SVGDocument* document,
                                               CTraitContainer* traitList)
    : SVGElementImpl(localName, prefix, ns, attributes, document, traitList)
{
}

// SVGDrawnItemKeys is left out of the initializer list, so its default constructor runs and the
// keys are not copied. With shared keys, destroying one element would take the other's items out
// of the cache.
SVGBasePathElementImpl::SVGBasePathElementImpl(const SVGBasePathElementImpl& other)
    : SVGElementImpl(other), Clippable(other)
{
}

SVGBasePathElementImpl::~SVGBasePathElementImpl()
{
    // The base class parts are still alive in this body; the dropping works through inherited
    // members and could not be left until after them.
    dropOwnCachedItems();
}

void SVGBasePathElementImpl::dropOwnCachedItems() const
{
    dropDrawnItems(getSVGCache());
}

void SVGBasePathElementImpl::releaseRun(SVGCachedZygRun* run)
{
    // A true result from releaseLock leaves the run to the caller to delete, so the pointer must
    // not be used after this call.
    if (run && run->releaseLock())
        delete run;
}

bool SVGBasePathElementImpl::hasData(const SVGPathType& path)
{
    // The operations pointer is tested before its first element is read. A list that starts with
    // kPathOpEnd counts as empty, while a lone move-to with floats passes.
    return path.getOps() && path.getOps()[0] != kPathOpEnd && path.getData();
}

// Records.

SVGBasePathElementImpl::Record::Record(const SVGBasePathElementImpl& element, const SVGPort* port)
    : m_element(const_cast<SVGBasePathElementImpl&>(element)), m_entry(nullptr)
{
    // Without a port or a directory the entry stays null, and every method below then works on the
    // element itself. The directory is looked up once, so a Record is meant for one drawing or
    // layout step on that port.
    if (UDirectory* directory = port ? port->getUDirectory() : nullptr)
        m_entry = directory->findEntry(&element, 0);
}

bool SVGBasePathElementImpl::Record::changed() const
{
    return m_entry ? m_entry->isChanged() : m_element.elementChanged();
}

SVGLayout SVGBasePathElementImpl::Record::layout() const
{
    return m_entry ? m_entry->getLayout() : m_element.getLayout();
}

void SVGBasePathElementImpl::Record::setLayout(const SVGLayout& layout) const
{
    if (m_entry)
        m_entry->setLayout(layout);
    else
        m_element.setLayout(layout);
}

const SVGDrawnItemKeys& SVGBasePathElementImpl::Record::keys() const
{
    // Both the entry and the element serve as SVGDrawnItemKeys. The reference is to the live
    // object, so keys set through it change the record and not a copy.
    if (m_entry)
        return *m_entry;
    return m_element;
}

void SVGBasePathElementImpl::Record::markUnchangedAfterLayout() const
{
    // Only this instance's entry is marked; the element's own flag may still be needed by its
    // drawing in the document tree.
    if (m_entry) {
        m_entry->markAsUnchanged();
        return;
    }
    m_element.setElementChanged(false, true);
    resetBranchBoundsDevAndMarkUnchanged(&m_element, false);
}

void SVGBasePathElementImpl::Record::markUnchangedEmpty() const
{
    // The entry's old layout is replaced as well, so that no stale bounds outlive a drawing that
    // paints nothing. The element branch passes true to the reset where markUnchangedAfterLayout
    // passes false.
    if (m_entry) {
        m_entry->markAsUnchanged();
        m_entry->setLayout(SVGLayout::tightEmptyLayout);
        return;
    }
    resetBranchBoundsDevAndMarkUnchanged(&m_element, true);
}

// Changes.

void SVGBasePathElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    // Clearing the flag skips this block, so runs captured just before, as in doLayoutUtil, stay
    // in the cache. With changed false, notifyParent has no effect either.
    if (changed) {
        dropOwnCachedItems();
        markAsChanged();
    }
    if (changed && notifyParent)
        childElementChanged(getBoundsDev());
    else
        baseSetElementChanged(changed);
}

bool SVGBasePathElementImpl::transformLayout(SVGPort& port, const SVGMatrix& matrix)
{
    // The base class does its part first, and its result is returned whatever happens to the
    // cached items below.
    const bool result = SVGElementImpl::transformLayout(port, matrix);
    SVGCache* cache = getSVGCache();
    if (!cache)
        return result;
    const Record record(*this, &port);
    const CParentLink* link = port.getCSSPropertyInheritParentLink();
    // A pattern's tile is device pixels and goes with the transform; a
    // gradient's paint does not depend on it.
    for (const bool fill : {true, false}) {
        // The paint is looked up through the inheritance link, since the fill or stroke may come
        // from a parent. A record without a key, or a paint without a server, has nothing to drop.
        const SVGPaint* paint = fill ? getFill(link) : getStroke(link);
        SVGCacheKey key = record.keys().getPaintServer(fill);
        if (key == SVGCacheKey::kNone || !paint || !paint->hasPaintServer())
            continue;
        // The kind of paint is found by resolving the reference. If it leads to no pattern
        // element, the cast gives null and the key is kept.
        if (dynamic_cast<const SVGDrawPatternElement*>(
                getElementByURL(paint->getPaintServerReference()))) {
            dropItem(cache, key);
            // The key is a local copy that dropItem has cleared; storing it keeps the record from
            // naming the removed item.
            record.keys().setPaintServer(fill, key);
        }
    }
    const SVGDrawnItemKeys& keys = record.keys();
    SVGCacheKey fillRun = keys.getFillRun();
    SVGCacheKey strokeRun = keys.getStrokeRun();
    // Both runs go whatever the matrix is. They are dropped through local copies, and the two
    // setters below carry the cleared keys into the record.
    dropItem(cache, fillRun);
    dropItem(cache, strokeRun);
    keys.setFillRun(fillRun);
    keys.setStrokeRun(strokeRun);
    return result;
}

// Paint servers.

bool SVGBasePathElementImpl::InstallCachedPaintServer(SVGPort* port, bool fill) const
{
    const Record record(*this, port);
    const SVGCacheKey key = record.keys().getPaintServer(fill);
    SVGCache* cache = getSVGCache();
    if (key == SVGCacheKey::kNone || !cache)
        return false;
    // The lock keeps the item in place while the port takes the paint from it. It is given back
    // whether or not the installing worked.
    SVGCacheItem* item = cache->LockCacheItem(key);
    if (!item)
        return false;
    const bool installed = installCachedPaint(port, *item);
    cache->UnLockCacheItem(key);
    return installed;
}

bool SVGBasePathElementImpl::RecordCachedPaintServer(SVGCacheKey key, SVGPort* port,
                                                     bool fill) const
{
    // The former key is overwritten without removing its item from the cache; a caller that
    // replaces a paint server has to see to the old one.
    Record(*this, port).keys().setPaintServer(fill, key);
    return true;
}

void SVGBasePathElementImpl::fillPath(SVGPort*, SVGPathType&) const {}

// Runs.

SVGCache* SVGBasePathElementImpl::cacheFor(SVGPort* port) const
{
    // A null result turns caching off for the caller: doLayoutUtil then captures no runs, and
    // hitTestContent plays the path instead of asking a run. The port itself must not be null.
    if (port->drawingMarker() || port->drawingPattern() || port->drawingFilter()
        || port->isImport())
        return nullptr;
    return getSVGCache();
}

SVGCachedZygRun* SVGBasePathElementImpl::getCachedFillRun(SVGCache& cache,
                                                          UDirectoryEntry* entry) const
{
    // A run returned here is locked, and the caller must pass it to releaseRun. That function
    // accepts null, so one call serves both outcomes.
    return lockRun(cache, Record(*this, entry).keys().getFillRun());
}

SVGCachedZygRun* SVGBasePathElementImpl::getCachedStrokeRun(SVGCache& cache,
                                                            UDirectoryEntry* entry) const
{
    return lockRun(cache, Record(*this, entry).keys().getStrokeRun());
}

void SVGBasePathElementImpl::CacheZygRuns(SVGPort* port, UDirectoryEntry* entry, SVGCache& cache,
                                          bool stroke, bool fill, SVGFillRule rule)
{
    const Record record(*this, entry);
    const auto capture = [&](bool ofStroke, bool evenOdd) {
        // The run is taken from the port's present state, so the path must already be played and
        // the stroke parameters set. doLayoutUtil ensures this by calling getContentBoundsDev
        // first and dropPath only afterwards.
        SVGCachedZygRun* run = port->GetCurrentZygRun(ofStroke, evenOdd);
        if (!run)
            return;
        // Given back on every way out, memory running out included.
        const std::unique_ptr<SVGCachedZygRun, void (*)(SVGCachedZygRun*)> held(run, releaseRun);
        uint32_t size;
        {
            // The inner block limits the lock to the size measurement; it is released before the
            // cache is called.
            ZygLocker lock;
            size = CZygUtils::GetRunSize(run->getRun());
        }
        // The cache takes a signed size. A run of 3,000,000,000 bytes is entered as 2,147,483,647,
        // where a plain cast would make it negative.
        const SVGCacheKey key =
            cache.AddCacheItem(run, int32_t(size > INT32_MAX ? INT32_MAX : size));
        // If the cache gives no key, the record keeps its former one and the new run is merely
        // given back by `held`.
        if (key != SVGCacheKey::kNone) {
            // A run the new one replaces (a layout made tighter) goes.
            const SVGDrawnItemKeys& keys = record.keys();
            // The old key must be read and its item dropped before the new key is stored, or
            // nothing would name the old item any more.
            SVGCacheKey replaced = ofStroke ? keys.getStrokeRun() : keys.getFillRun();
            dropItem(&cache, replaced);
            ofStroke ? keys.setStrokeRun(key) : keys.setFillRun(key);
            // The cache's own lock, given back in place: the run rests in
            // the least-recently-used list.
            run->releaseLock();
        }
    };
    if (stroke)
        capture(true, true);
    // The fill rule shapes the captured coverage itself, so a later test against this run needs no
    // rule.
    if (fill)
        capture(false, rule == kSVGFillRuleEvenOdd);
}

// Paths.

void SVGBasePathElementImpl::playPath(SVGPort* port, const PathOp* ops, const float* data,
                                      const SVGMatrix* matrix)
{
    // The test comes before NewPath, so a call without operations or floats leaves the port's
    // current path as it was. Unlike appendPath, this method does not check the port for null.
    if (!ops || !data)
        return;
    port->NewPath();
    appendPath(port, ops, data, matrix);
}

void SVGBasePathElementImpl::dropPath(SVGPort* port)
{
    port->NewPath();
}

void SVGBasePathElementImpl::appendPath(SVGPort* port, const PathOp* ops, const float* data,
                                        const SVGMatrix* matrix)
{
    if (!port || !ops || !data)
        return;
    // Reads the pair of floats at i and i + 1 and maps it on a copy, so the path's own data stays
    // in user units.
    const auto point = [&](unsigned i) {
        _SVGFloatPoint p = {data[i], data[i + 1]};
        if (matrix)
            matrix->applyToPoint(p);
        return p;
    };
    // Operations and floats lie in separate arrays, and this index tracks the first float of the
    // current operation. If dataParamsOf gives 2 for a move-to, a curve right after it reads
    // floats 2 to 7.
    unsigned index = 0;
    for (const PathOp* op = ops; *op != kPathOpEnd; ++op) {
        switch (*op) {
        case kPathOpMoveTo: {
            const _SVGFloatPoint p = point(index);
            port->MoveTo(p.x, p.y);
            break;
        }
        case kPathOpLineTo: {
            const _SVGFloatPoint p = point(index);
            port->LineTo(p.x, p.y);
            break;
        }
        // An arc piece is drawn as a plain cubic from its first six floats. How far the index then
        // moves is decided by dataParamsOf, not by the number of floats read here.
        case kPathOpCurveTo:
        case kPathOpArcCurveTo: {
            const _SVGFloatPoint p1 = point(index);
            const _SVGFloatPoint p2 = point(index + 2);
            const _SVGFloatPoint p3 = point(index + 4);
            port->CurveTo(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
            break;
        }
        case kPathOpClosePath:
            port->ClosePath();
            break;
        // An operation without a case draws nothing, but the index still moves past its floats so
        // that later points stay aligned.
        default:
            break;
        }
        index += SVGPathType::dataParamsOf(*op);
    }
}

SVGLayoutStatusValue SVGBasePathElementImpl::getContentBoundsDev(SVGPort* port,
                                                                 SVGInt16Rect* bounds,
                                                                 bool measureOnly, bool stroke,
                                                                 bool fill, SVGFillRule rule)
{
    // With nothing painted the bounds are empty, and the port's options and stroke settings are
    // not touched.
    if (!stroke && !fill) {
        bounds->makeEmpty();
        return 3;
    }
    SVGLayoutStatusValue status = 3;
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    unsigned long savedOptions = 0;
    bool savedAdjust = false;
    if (measureOnly) {
        // SetPortOptions and SetStrokeAdjust hand back the former values, which are restored at
        // the end; measuring thus leaves both settings as they were. Stroke adjustment is changed,
        // and so restored, only when a stroke is measured.
        savedOptions = port->SetPortOptions(0);
        if (stroke) {
            savedAdjust = port->SetStrokeAdjust(false);
            // Adjusted strokes land on whole pixels, which the measure
            // without adjustment can miss by one.
            if (savedAdjust && isShapeRenderingAntiAlias(link))
                status = 2;
        }
    } else {
        // The rendering policy set here is not undone by this method, so it remains in the port
        // for whatever uses the path next.
        DrawUtils::setRenderingPolicy(*this, link, port);
    }
    if (stroke) {
        // The stroke's bounds depend on these parameters, so they must be in the port before the
        // measurement. CacheZygRuns relies on them as well.
        DrawUtils::setStrokeSpecificParameters(*this, link, *this, port);
        DrawUtils::getPathBoundsDev(port, true, rule, bounds);
        if (fill) {
            SVGInt16Rect fillBounds;
            DrawUtils::getPathBoundsDev(port, false, rule, &fillBounds);
            // The stroke's bounds need not contain the fill: a dashed stroke, for one, can leave
            // parts of the outline bare.
            bounds->unionWith(fillBounds);
        }
    } else {
        DrawUtils::getPathBoundsDev(port, false, rule, bounds);
    }
    if (measureOnly) {
        if (stroke)
            port->SetStrokeAdjust(savedAdjust);
        port->SetPortOptions(savedOptions);
    }
    return status;
}

bool SVGBasePathElementImpl::storeTightBounds(SVGPort* port, const Record& record,
                                              SVGPathType& path, bool pathInPort, bool stroke,
                                              bool fill, SVGFillRule rule, SVGLayout& working)
{
    // A caller passing pathInPort as true vouches that the port's current path is this shape's;
    // the path is then measured as it stands.
    if (!pathInPort)
        playPath(port, path.getOps(), path.getData(), nullptr);
    // With measureOnly false the bounds are exact and the returned status is always 3, the value
    // stored below.
    getContentBoundsDev(port, &working.rect, false, stroke, fill, rule);
    working.status = 3;
    // The layout is stored before the clip test, so the record is up to date even when the shape
    // lies outside the clip and the answer is false.
    record.setLayout(working);
    return working.rect.intersects(port->getClipRectInOriginalDeviceCoords());
}
