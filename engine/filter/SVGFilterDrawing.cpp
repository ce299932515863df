// Drawing an element through its filter: the region and its clipping to
// what the visible area needs, the intermediate image, the planning and
// the real run of the graph, the replay of a recorded result, and the
// bounds the pass leaves behind.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "FilterNumbers.h"
#include "PushedParentLink.h"
#include "SVGDrawFilterElement.h"
#include "SVGDrawfeNodeElement.h"
#include "SVGLeftOutContent.h"
#include "SVGPrintFilterResults.h"
#include "SVGSavedFilterOffscreen.h"
#include "SVGfeMergeNodeElementImpl.h"
#include "TraitAtoms.h"
#include "UDirectory.h"
#include "UDirectoryEntry.h"

namespace {

// SourceGraphic, SourceAlpha, BackgroundImage, BackgroundAlpha, FillPaint
// and StrokePaint.
const int kStandardInputCount = 6;

// The feMergeNode children of a primitive: each reads an input of its own.
int countMergeNodes(const SVGDrawfeNodeElement& primitive)
{
    int count = 0;
    // Only direct children count. runFilter adds the result to the number of primitives, both for
    // the limit on a graph's size and for the allocations it announces to the pass.
    for (XPNode* child = primitive.getXPFirstChild(); child; child = child->getXPNextSibling()) {
        if (dynamic_cast<const SVGfeMergeNodeElementImpl*>(child))
            ++count;
    }
    return count;
}

// The element's own opacity value set to 1 while its filter runs, so that
// it is applied once, when the result is composited.
class OwnOpacity {
public:
    // Takes effect for the lifetime of the object, so every return from runFilter puts the value
    // back. An element without a stored opacity has a null pointer here and counts as opaque.
    explicit OwnOpacity(SVGElementImpl& element)
        : m_value(static_cast<float*>(element.getTraitList().getTraitValuePtr(
              kAnimatedValues, kTraitAtomOpacity, true)))
    {
        if (m_value) {
            m_saved = *m_value;
            *m_value = 1;
        }
    }
    // A copy would write the saved value back a second time, possibly after something else had
    // changed it.
    OwnOpacity(const OwnOpacity&) = delete;
    OwnOpacity& operator=(const OwnOpacity&) = delete;
    ~OwnOpacity()
    {
        if (m_value)
            *m_value = m_saved;
    }
    // What the result is composited with; NaN and out-of-range values as
    // the port takes them.
    float opacity() const { return m_value ? m_saved : 1.0f; }

private:
    // Points into the element's own trait storage, so the element and that value have to outlive
    // this object.
    float* m_value;
    float m_saved = 1;
};

// Pairs GSave with GRestore over the many returns of runFilter. Declared first there, it is
// destroyed last, after the sub-port is popped and the opacity restored.
class SavedGState {
public:
    explicit SavedGState(SVGPort* port) : m_port(port) { m_port->GSave(); }
    SavedGState(const SavedGState&) = delete;
    SavedGState& operator=(const SavedGState&) = delete;
    ~SavedGState() { m_port->GRestore(); }

private:
    // Not owned; the port must outlive this object.
    SVGPort* m_port;
};

// Copies a buffer without gaps into the port's image, row by row.
void copyIntoImage(const unsigned char* pixels, int width, int height, const _SVGImageRecord& image)
{
    const int imageWidth = int(image.bounds.right) - image.bounds.left;
    const int imageHeight = int(image.bounds.bottom) - image.bounds.top;
    // The two sizes may differ, and only the part they share is copied. The source rows are width
    // * 4 bytes apart, while the target uses its own rowBytes.
    const int columns = std::min(width, imageWidth);
    const int rows = std::min(height, imageHeight);
    if (columns <= 0 || rows <= 0)
        return;
    auto* target = static_cast<unsigned char*>(image.baseAddress);
    for (int y = 0; y < rows; ++y)
        std::memcpy(target + ptrdiff_t(y) * image.rowBytes, pixels + size_t(y) * size_t(width) * 4,
                    size_t(columns) * 4);
}

// Clears the margins of a buffer: pixels computed for what the primitives
// read, outside the visible area.
void clearMargins(unsigned char* pixels, int width, int height, int left, int top, int right,
                  int bottom)
{
    const size_t row = size_t(width) * 4;
    // Each second margin is limited to what the first leaves, so the two cannot overlap or run
    // past the buffer. For a width of 10 with margins 7 and 5, the right one becomes 3. Negative
    // margins count as 0.
    left = std::min(std::max(left, 0), width);
    right = std::min(std::max(right, 0), width - left);
    top = std::min(std::max(top, 0), height);
    bottom = std::min(std::max(bottom, 0), height - top);
    // Only the rows between the top and bottom margins need their ends cleared; the margin rows
    // are cleared whole below.
    for (int y = top; y < height - bottom; ++y) {
        std::memset(pixels + row * size_t(y), 0, size_t(left) * 4);
        std::memset(pixels + row * size_t(y) + size_t(width - right) * 4, 0, size_t(right) * 4);
    }
    std::memset(pixels, 0, row * size_t(top));
    std::memset(pixels + row * size_t(height - bottom), 0, row * size_t(bottom));
}

} // namespace

// Takes the port's clip back through the inverse matrix into user space, then scales it to the
// filter's pixels. The result is in the same pixel grid as the regions the primitives request.
SVGInt32Rect SVGDrawFilterElement::visibleArea(SVGPort* port) const
{
    SVGMatrix matrix = SVGMatrix::identity;
    port->GetMatrix(&matrix);
    SVGMatrix inverse;
    SVGRectangle user = {0, 0, 0, 0};
    const SVGInt16Rect clip = port->getClipRect();
    // With an empty clip or a matrix without an inverse, the user rectangle stays zero and the
    // result is the single pixel from 0 to 1.
    if (!clip.isEmpty() && matrix.calculateInverse(&inverse))
        transformBBox(inverse, clip.left, clip.top, clip.right, clip.bottom, user);
    const double sx = m_pass.scaleX;
    const double sy = m_pass.scaleY;
    SVGInt32Rect visible;
    // Rounds outwards and adds one pixel at the far edges, so partly covered pixels count as
    // visible. At a scale of 2, x = 10.25 and width = 20 give 20 to 62.
    visible.x1 = saturatedInt32(std::floor(double(user.x) * sx));
    visible.y1 = saturatedInt32(std::floor(double(user.y) * sy));
    visible.x2 = saturatedInt32(std::ceil((double(user.x) + user.width) * sx) + 1.0);
    visible.y2 = saturatedInt32(std::ceil((double(user.y) + user.height) * sy) + 1.0);
    return visible;
}

void SVGDrawFilterElement::resetNodes(bool freeBuffers)
{
    // The standard inputs are members rather than children of the filter, so the walk over the
    // primitives does not reach them. The casts give the list one common type.
    for (SVGDrawfeNode* input : {static_cast<SVGDrawfeNode*>(&m_sourceGraphic),
                                 static_cast<SVGDrawfeNode*>(&m_sourceAlpha),
                                 static_cast<SVGDrawfeNode*>(&m_backgroundImage),
                                 static_cast<SVGDrawfeNode*>(&m_backgroundAlpha),
                                 static_cast<SVGDrawfeNode*>(&m_fillPaint),
                                 static_cast<SVGDrawfeNode*>(&m_strokePaint)})
        input->reset(freeBuffers);
    forEachPrimitive([&](SVGDrawfeNodeElement& primitive) { primitive.reset(freeBuffers); });
}

// Works out which pixels have to be computed. The last primitive is asked for the visible area,
// and each requested primitive passes its own needs on to its inputs; needed grows to cover all
// the requests. passWork later relies on the requests left behind here.
void SVGDrawFilterElement::calculateNeededRegion(SVGPort* port, SVGDrawfeNodeElement& last,
                                                 const SVGInt32Rect& visible,
                                                 SVGInt32Rect& needed)
{
    // A primitive reads only those before it, so once the walk reaches it
    // from the last one back, every consumer has requested its share.
    std::vector<SVGDrawfeNodeElement*> primitives;
    forEachPrimitive([&](SVGDrawfeNodeElement& primitive) { primitives.push_back(&primitive); });
    last.requestRegion(visible);
    for (auto at = primitives.rbegin(); at != primitives.rend(); ++at) {
        SVGDrawfeNodeElement& primitive = **at;
        // Nothing downstream reads this primitive, so it adds neither area nor requests of its
        // own.
        if (!primitive.regionRequested())
            continue;
        const SVGInt32Rect requested = primitive.requestedRegion();
        needed.unionWith(requested);
        primitive.calculateInputRegion(port, needed, requested);
        ++m_counts.regionQueries;
    }
}

// Pushes a port of the saved size, copies the pixels in and lets popPort composite them. The
// position comes from the saved region, the scale from the current pass, so calculateFilterRegion
// must have run first.
bool SVGDrawFilterElement::replay(SVGPort* port, float opacity,
                                  SVGColorInterpolation interpolation,
                                  const SVGSavedFilterOffscreen& saved)
{
    const SVGRectangle& region = saved.getRegion();
    SVGPort* sub = port->pushPort(opacity, interpolation, false, saved.getPixelWidth(),
                                  saved.getPixelHeight(), -region.x, -region.y, m_pass.scaleX,
                                  m_pass.scaleY);
    const _SVGImageRecord* image = sub ? sub->getImageRecord() : nullptr;
    if (!image || !image->baseAddress) {
        // A port that was pushed but has no image still has to be popped, or the stack of ports
        // would be left unbalanced.
        if (sub)
            sub->popPort();
        return false;
    }
    copyIntoImage(saved.getPixels(), saved.getPixelWidth(), saved.getPixelHeight(), *image);
    sub->popPort();
    return true;
}

// Takes over pixels. Once a record is made it owns them and goes to the print's results; if none
// can be made, they are freed here. The caller must not use them afterwards.
void SVGDrawFilterElement::keepForPrint(SVGPrintFilterResults& results,
                                        const UDirectory* directory, SVGElementImpl* element,
                                        unsigned char* pixels, int width, int height)
{
    auto* record = pixels ? new (std::nothrow) SVGSavedFilterOffscreen(m_pass.region, width,
                                                                       height, width * 4, pixels)
                          : nullptr;
    if (!record) {
        svg_free(pixels);
        return;
    }
    // Not kept (past the budget), it is computed again where it is seen.
    results.keep(directory, element, record);
}

// Estimates the cost as pixels times the sum of each primitive's kernel size plus a fixed
// overhead. A sum too large for 64 bits comes back as UINT64_MAX, so it fails any lower limit.
// With readOnly, primitives that nobody requested are left out.
uint64_t SVGDrawFilterElement::passWork(int64_t area, bool readOnly) const
{
    // Also keeps the division by pixels below from dividing by zero.
    if (area <= 0)
        return 0;
    const uint64_t pixels = uint64_t(area);
    uint64_t work = 0;
    bool over = false;
    forEachPrimitive([&](SVGDrawfeNodeElement& primitive) {
        if (over || (readOnly && !primitive.regionRequested()))
            return;
        const uint64_t size = primitive.kernelSize();
        const uint64_t perPixel =
            size > UINT64_MAX - kPrimitiveOverhead ? UINT64_MAX : size + kPrimitiveOverhead;
        // Dividing the room that is left tests the multiplication and the addition at once, before
        // either can wrap round.
        if (perPixel > (UINT64_MAX - work) / pixels) {
            over = true;
            return;
        }
        work += perPixel * pixels;
    });
    return over ? UINT64_MAX : work;
}

// Reports the filter as left out. It does not end the pass: callers return or skip the drawing
// themselves.
void SVGDrawFilterElement::refuse() const
{
    showOutOfMemoryMessage();
    SVGLeftOutContent::note(SVGLeftOutContent::kFilterLimits);
}

// Bounds belong to the directory entry when the port's directory has one for this element,
// otherwise to the element itself. runFilter reads the status and the changed flag from the same
// place.
void SVGDrawFilterElement::storeBounds(SVGElementImpl* element, UDirectoryEntry* entry,
                                       const SVGLayout& layout)
{
    if (entry)
        entry->setLayout(layout);
    else
        element->setLayout(layout);
}

void SVGDrawFilterElement::drawFilteredElement(SVGElementImpl* element, SVGPort* port,
                                               ValuesBlockSelector block)
{
    if (!element || !port)
        return;
    // A change to the filter itself makes the bounds stored in its branch stale, so they are
    // dropped before the pass begins.
    if (elementChanged()) {
        resetBranchBoundsDevAndMarkUnchanged(this, true);
        setElementChanged(false, true);
    }
    // Sets the filter's present pass state aside until restoreFilterState, so the two calls have
    // to stay paired around runFilter.
    SavedPass* saved = enterPass();
    runFilter(element, port, block);
    // primitiveMatrix points to a local variable of runFilter and would dangle from here on.
    // Clearing the pointers here covers all of its early returns.
    m_pass.primitiveMatrix = nullptr;
    m_pass.filteredElement = nullptr;
    m_pass.port = nullptr;
    // The flag can still be set when runFilter returned early, before it stored new bounds.
    if (element->elementChanged() && !port->getUDirectory())
        resetBranchBoundsDevAndMarkUnchanged(element, true);
    restoreFilterState(saved);
}

// Tries a recorded result first and otherwise computes one. It links the primitives, works
// backwards from the visible area to the pixels needed, cuts the region to them and checks the
// limits. Then the graph runs twice, once for planning and once for real, and the image is
// composited when the sub-port is popped. The bounds stored at the end describe the whole region,
// not the cut one.
void SVGDrawFilterElement::runFilter(SVGElementImpl* element, SVGPort* port,
                                     ValuesBlockSelector block)
{
    SavedGState state(port);

    UDirectoryEntry* entry =
        port->getUDirectory() ? port->getUDirectory()->findEntry(element, 0) : nullptr;
    const bool changed = entry ? entry->isChanged() : element->elementChanged();
    const SVGLayoutStatusValue status = entry ? entry->getLayoutStatus() : element->getLayoutStatus();
    // This pass stores status 3 with its bounds, so a status of 2 or less means they still have to
    // be worked out.
    const bool layoutNeeded = changed || port->getForceBounds() || status <= 2;

    SVGRectangle bbox;
    int pixelWidth = 0, pixelHeight = 0;
    if (!calculateFilterRegion(element, port, bbox, pixelWidth, pixelHeight))
        return;

    SVGMatrix primitiveMatrix = {m_pass.scaleX, 0, 0, m_pass.scaleY, 0, 0};
    // With objectBoundingBox units the matrix also carries the size and origin of the box, so that
    // 0 to 1 in a primitive spans the filtered element.
    if (getPrimitiveUnits() == kObjectBoundingBox)
        primitiveMatrix.concat(SVGMatrix{bbox.width, 0, 0, bbox.height, bbox.x, bbox.y});
    m_pass.primitiveMatrix = &primitiveMatrix;

    const SVGColorInterpolation interpolation =
        element->getColorInterpolation(port->getCSSPropertyInheritParentLink());
    // Must stay alive until the function ends: the content is drawn at opacity 1, and the saved
    // value is handed to pushPort instead. Without this the opacity would be applied twice.
    const OwnOpacity ownOpacity(*element);
    const float opacity = ownOpacity.opacity();

    // In replay mode nothing is computed. If the record is absent or cannot be drawn, the filter
    // is reported as left out.
    if (port->getFilterCacheMode() == SVGPort::kFilterCacheReplay) {
        UDirectoryEntry* own = element->getOrCreateUDirectoryEntry(port);
        const SVGSavedFilterOffscreen* saved = own ? own->getSavedFilterOffscreen() : nullptr;
        if (!saved || !replay(port, opacity, interpolation, *saved))
            refuse();
        return;
    }

    // A print tile replays what an earlier tile of the print computed.
    SVGPrintFilterResults* printResults =
        port->getPrintTile() && port->getFilterCacheMode() == SVGPort::kFilterCacheRecord
            ? SVGPrintFilterResults::current()
            : nullptr;
    if (printResults) {
        // The lookup includes region and pixel size, so it has to come after calculateFilterRegion
        // and before the region is cut down.
        const SVGSavedFilterOffscreen* kept = printResults->find(
            port->getUDirectory(), element, m_pass.region, pixelWidth, pixelHeight);
        if (kept) {
            if (!replay(port, opacity, interpolation, *kept))
                refuse();
            return;
        }
    }

    resetNodes(false);
    m_counts = PassCounts();
    // Any value other than sRGB is treated as linear, here and for the primitives below.
    m_sourceGraphic.setLinearRGB(interpolation != kSVGColorInterpolationSRGB);

    int primitives = 0;
    int mergeNodes = 0;
    SVGDrawfeNodeElement* last = nullptr;
    {
        // Primitives look up their inherited properties through these links, first the element and
        // then the filter. The block limits the links to this lookup.
        PushedParentLink elementLink(*port, element);
        PushedParentLink filterLink(*port, this);
        const CParentLink* link = port->getCSSPropertyInheritParentLink();
        forEachPrimitive([&](SVGDrawfeNodeElement& primitive) {
            primitive.setLinearRGB(primitive.getColorInterpolationFilters(link)
                                   != kSVGColorInterpolationSRGB);
            ++primitives;
            mergeNodes += countMergeNodes(primitive);
            // The walk ends with the last primitive, whose output is the result of the filter.
            last = &primitive;
        });
        if (!last)
            return;
        // Each merge node reads an input of its own, so it weighs as much as a primitive: 10
        // primitives with 5 merge nodes count as 15.
        if (primitives + mergeNodes > kMaxPrimitives) {
            refuse();
            return;
        }
        m_pass.filteredElement = element;
        m_pass.selector = block;
        last->calculateSubRegion(port);
    }

    // Only what the visible area needs is computed; a print tile computes
    // the whole region once, for every tile it reaches into, when that
    // stays within the limits of one pass and the print's budget. A graph
    // that reads the background is computed in each tile: a tile's port
    // holds only that tile's background.
    const int64_t fullPixels = int64_t(pixelWidth) * pixelHeight;
    m_pass.port = port;
    // passWork is told to count every primitive, because no regions have been requested yet;
    // counting only requested ones would leave them out. The cheap size checks come first and
    // spare the walks over the graph.
    const bool whole = printResults && pixelWidth <= kMaxPixelSide && pixelHeight <= kMaxPixelSide
                       && fullPixels <= kMaxPixelArea
                       && printResults->admits(uint64_t(fullPixels) * 4)
                       && passWork(fullPixels, false) <= kMaxPassWork
                       && !graphReadsBackground(*last);
    m_pass.port = nullptr;
    SVGInt32Rect visible = visibleArea(port);
    // The visible area is widened to the whole region, so the cuts below do not apply and the
    // result fits every tile.
    if (whole) {
        visible.x1 = saturatedInt32(std::floor(double(m_pass.region.x) * m_pass.scaleX));
        visible.y1 = saturatedInt32(std::floor(double(m_pass.region.y) * m_pass.scaleY));
        visible.x2 = saturatedInt32(double(visible.x1) + pixelWidth);
        visible.y2 = saturatedInt32(double(visible.y1) + pixelHeight);
    }
    SVGInt32Rect needed = visible;
    m_pass.port = port;
    calculateNeededRegion(port, *last, visible, needed);
    m_pass.port = nullptr;

    // Kept because the cuts below overwrite m_pass.region, while the stored bounds need the full
    // extent.
    const SVGRectangle fullRegion = m_pass.region;
    const int fullWidth = pixelWidth;
    const int fullHeight = pixelHeight;
    const double sx = m_pass.scaleX;
    const double sy = m_pass.scaleY;
    int64_t width = pixelWidth, height = pixelHeight;
    int64_t leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    int64_t leftCut = 0, topCut = 0;
    const int64_t floorX = saturatedInt32(std::floor(double(m_pass.region.x) * sx));
    const int64_t floorY = saturatedInt32(std::floor(double(m_pass.region.y) * sy));
    // Cuts the far side. Example: a region of 0 to 100 with needed ending at 60 and visible at 55
    // gives a width of 60 and a right margin of 5, which is computed for the primitives' reads and
    // cleared later.
    if (needed.x2 < floorX + width) {
        width = needed.x2 - floorX;
        m_pass.region.width = float(width / sx);
        rightMargin = int64_t(needed.x2) - visible.x2;
    }
    // The near side rounds up where the far side rounded down, so a fractional start does not
    // count as a cut of its own.
    const int64_t ceilX = saturatedInt32(std::ceil(double(m_pass.region.x) * sx));
    if (needed.x1 > ceilX) {
        // Continuing that example, needed starting at 20 and visible at 25 cut 20 pixels, leaving
        // a width of 40 and a left margin of 5. The region's origin moves by the same distance in
        // user units.
        leftCut = needed.x1 - ceilX;
        m_pass.region.x = float(m_pass.region.x + leftCut / sx);
        width -= leftCut;
        m_pass.region.width = float(width / sx);
        leftMargin = int64_t(visible.x1) - needed.x1;
    }
    if (needed.y2 < floorY + height) {
        height = needed.y2 - floorY;
        m_pass.region.height = float(height / sy);
        bottomMargin = int64_t(needed.y2) - visible.y2;
    }
    const int64_t ceilY = saturatedInt32(std::ceil(double(m_pass.region.y) * sy));
    if (needed.y1 > ceilY) {
        topCut = needed.y1 - ceilY;
        m_pass.region.y = float(m_pass.region.y + topCut / sy);
        height -= topCut;
        m_pass.region.height = float(height / sy);
        topMargin = int64_t(visible.y1) - needed.y1;
    }
    m_pass.leftCut = saturatedInt32(leftCut);
    m_pass.topCut = saturatedInt32(topCut);

    // If the margins use up the whole width or height, no visible pixel is left between them.
    if (width <= leftMargin + rightMargin || height <= topMargin + bottomMargin) {
        // Nothing of it is seen; its bounds are still the whole region.
        if (!layoutNeeded)
            return;
        const SVGRectangle clipped = m_pass.region;
        m_pass.region = fullRegion;
        // One pixel is enough, as this port serves for layout and nothing is composited from it.
        // It is placed at the full region's origin, so the bounds start at 0, 0.
        SVGPort* sub = port->pushPort(1, kSVGColorInterpolationSRGB, false, 1, 1, -fullRegion.x,
                                      -fullRegion.y, m_pass.scaleX, m_pass.scaleY);
        m_pass.region = clipped;
        if (!sub)
            return;
        sub->setLockCount(sub->getLockCount() + 1);
        element->doLayout(sub, nullptr, block, true, 3);
        SVGLayout layout;
        layout.rect = originalDeviceRect(*sub, 0, 0, fullWidth, fullHeight);
        layout.status = 3;
        storeBounds(element, entry, layout);
        sub->setLockCount(sub->getLockCount() - 1);
        sub->popPort();
        return;
    }

    // Checked after the cuts, so a huge filter region still runs when little of it is visible. The
    // product is formed in 64 bits.
    if (width > kMaxPixelSide || height > kMaxPixelSide || width * height > kMaxPixelArea) {
        refuse();
        return;
    }
    m_pass.port = port;
    // Now that the regions are requested, primitives that contribute nothing to the visible area
    // are left out of the count.
    m_counts.work = passWork(width * height, true);
    m_pass.port = nullptr;
    if (m_counts.work > kMaxPassWork) {
        refuse();
        return;
    }
    // The port starts at the cut region's origin and has its size. Opacity and interpolation are
    // handed over here and take effect when it is popped.
    SVGPort* sub = port->pushPort(opacity, interpolation, false, int(width), int(height),
                                  -m_pass.region.x, -m_pass.region.y, m_pass.scaleX,
                                  m_pass.scaleY);
    if (!sub) {
        refuse();
        return;
    }
    sub->setLockCount(sub->getLockCount() + 1);
    // A result of a resolution of its own is seen as its blocks.
    float resX, resY;
    if (getFilterRes(resX, resY))
        sub->setSmoothComposite(false);
    // Filters inside the element's content are drawn through this port. They must neither record
    // nor replay, nor take themselves for print tiles: only the outer result is kept.
    sub->setFilterCacheMode(SVGPort::kFilterCacheNone);
    sub->setPrintTile(false);
    m_pass.port = sub;

    // No other primitive reads the last one, so its single consumer, the pass itself, is counted
    // by hand. The real run counts it again.
    last->incReferenceCount(false);
    last->setChannelReferences(SVGDrawfeNode::kAllChannels);

    if (!m_sourceGraphic.hasReferences()) {
        // Not drawn for the filter, but laid out all the same.
        SavedGState layoutState(sub);
        // The Concat is undone at the end of this block, so it affects the layout but not the
        // drawing that follows.
        const SVGMatrix* own = element->getStoredTransform(block);
        SVGMatrix inverse;
        if (own && own->calculateInverse(&inverse))
            sub->Concat(&inverse);
        element->doLayout(sub, nullptr, block, false, 3);
    }

    // The sub-port's origin is that of the cut region, so the full one begins at minus the cuts.
    // With 20 pixels cut from 100, it runs from -20 to 80.
    const SVGInt16Rect fullOriginal = originalDeviceRect(
        *sub, -double(leftCut), -double(topCut), double(fullWidth) - double(leftCut),
        double(fullHeight) - double(topCut));
    // An unseen result skips the graph but still gets its bounds below. A full layout or a pattern
    // needs the pixels even outside the clip.
    const bool seen = fullOriginal.intersects(port->getClipRectInOriginalDeviceCoords())
                      || sub->getFullLayout() || sub->drawingPattern();
    const _SVGImageRecord* image = seen ? sub->getImageRecord() : nullptr;
    if (image && image->baseAddress) {
        const SVGInt16Rect passRect = image->bounds;
        // Blocks for each primitive and each input a merge reads, and the
        // output and copy of each standard input: a merge of several
        // standard inputs needs more than its own four.
        const unsigned allocations =
            unsigned(4 * (primitives + mergeNodes) + 2 * kStandardInputCount);
        int alphaOnly = 0;
        unsigned char* result = nullptr;
        // The planning run walks the same graph as the real one, so a shortage shows before
        // anything is drawn. For 3 primitives and 2 merge nodes, allocations is 4 * 5 + 2 * 6 =
        // 32.
        const bool planned = initializePass(true, allocations);
        if (planned) {
            m_sourceGraphic.preGenerateImages(passRect);
            result = last->getNodeOutput(false, false, passRect, alphaOnly);
        }
        if (!result) {
            resetNodes(true);
            // A planning run that merely yields no output leaves the image untouched; only a
            // shortage of memory is reported.
            if (!planned || allocationFailed())
                refuse();
        } else {
            // The planning result is given back and the pass set up afresh, so the real run starts
            // from the same state as the plan.
            deleteMem(result);
            initializePass(false, allocations);
            last->incReferenceCount(false);
            m_sourceGraphic.preGenerateImages(passRect);
            result = last->getNodeOutput(false, interpolation != kSVGColorInterpolationSRGB,
                                         passRect, alphaOnly);
        }
        if (result) {
            const int passWidth = int(passRect.right) - passRect.left;
            const int passHeight = int(passRect.bottom) - passRect.top;
            // The margins were computed as input for neighbouring pixels. They are cleared before
            // the copy, so neither the image nor a kept record shows them.
            clearMargins(result, passWidth, passHeight, int(leftMargin), int(topMargin),
                         int(rightMargin), int(bottomMargin));
            copyIntoImage(result, passWidth, passHeight, *image);
            UDirectoryEntry* own =
                port->getFilterCacheMode() == SVGPort::kFilterCacheRecord && !printResults
                    ? element->getOrCreateUDirectoryEntry(port)
                    : nullptr;
            // Nothing was cut in this case, so the region and size stored match those the next
            // tile looks up.
            if (whole) {
                keepForPrint(*printResults, port->getUDirectory(), element,
                             static_cast<unsigned char*>(fixAndForget(result)), passWidth,
                             passHeight);
            } else if (own) {
                auto* pixels = static_cast<unsigned char*>(fixAndForget(result));
                // The record keeps the cut region along with its pixels, and replay uses it to
                // place them again.
                auto* record = pixels ? new (std::nothrow) SVGSavedFilterOffscreen(
                                            m_pass.region, passWidth, passHeight, passWidth * 4,
                                            pixels)
                                      : nullptr;
                if (!record)
                    svg_free(pixels);
                try {
                    if (record)
                        own->setSavedFilterOffscreen(record);
                } catch (const std::bad_alloc&) {
                    // The entry freed the record.
                }
            } else {
                deleteMem(result);
            }
        }
        resetNodes(false);
        reset(false);
    }

    if (layoutNeeded) {
        // Drawing the content may already have laid it out and cleared the flag. It is read again
        // here rather than taken from changed, which dates from before the run.
        const bool stillChanged = entry ? entry->isChanged() : element->elementChanged();
        if (stillChanged)
            element->doLayout(sub, nullptr, block, true, 3);
        SVGLayout layout;
        // The bounds cover the full region, so they do not depend on how much of it was visible
        // this time.
        layout.rect = fullOriginal;
        layout.status = 3;
        storeBounds(element, entry, layout);
        if (entry)
            entry->markAsUnchanged();
        else
            element->setElementChanged(false, true);
    }
    // Cleared before the pop, so the pass does not keep a pointer to a port that is gone. The lock
    // count is lowered first as well, matching the increase after the push.
    m_pass.port = nullptr;
    sub->setLockCount(sub->getLockCount() - 1);
    sub->popPort();
}
