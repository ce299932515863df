/*
 * Holds a filter primitive's result and shares it among its consumers. A result exists in up to
 * two forms, plain and premultiplied, each with its own buffer and its own count of consumers
 * still to come. The references are counted first, then getNodeOutput draws on the first demand,
 * copies for all but the last consumer of a form and gives that one the buffer itself. The
 * remaining methods work on the node's regions and on pixels in place, and reset returns the node
 * to its state before counting.
 */
#include "SVGDrawfeNode.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "SVGDrawFilterElement.h"

namespace {

// Limits the span [at, at + size) to [0, limit), empty when it lies
// outside; a span from minus to plus infinity covers all of it.
void clipSpan(double& at, double& size, double limit)
{
    // A span of -5 and 20 in a limit of 10 becomes 0 and 10. One that starts at 120 with a limit
    // of 100 starts at 100 and has size 0. The end is NaN when minus infinity meets plus infinity,
    // which stands for the whole length.
    double end = at + size;
    if (std::isnan(end))
        end = limit;
    const double start = at < 0 ? 0 : at > limit ? limit : at;
    end = end > limit ? limit : end;
    at = start;
    size = end > start ? end - start : 0;
}

float saturatedFloat(double value)
{
    return float(value > FLT_MAX ? FLT_MAX : value < -FLT_MAX ? -FLT_MAX : value);
}

} // namespace

SVGDrawfeNode::SVGDrawfeNode(bool premultiplied, int alphaOnly)
    : m_premultiplied(premultiplied), m_alphaOnly(alphaOnly)
{
}

// Buffers, counts and the filter are deliberately left out: two nodes holding the same pointers
// would both release them. The defaulted copy constructors of derived elements rely on this.
SVGDrawfeNode::SVGDrawfeNode(const SVGDrawfeNode& other)
    : m_premultiplied(other.m_premultiplied), m_alphaOnly(other.m_alphaOnly)
{
}

CFilterMemory* SVGDrawfeNode::pool() const
{
    return m_filter ? &m_filter->memory() : nullptr;
}

bool SVGDrawfeNode::planning() const
{
    return m_filter && m_filter->memory().isPlanning();
}

void SVGDrawfeNode::setPassRect(const SVGInt16Rect& rect)
{
    m_passRect = rect;
    // A rectangle of 100 x 100 needs 40000 bytes. An empty or reversed one gets size 0.
    const int width = int(rect.right) - rect.left;
    const int height = int(rect.bottom) - rect.top;
    // 16-bit sides: the product stays far below the unsigned range.
    m_bufferSize = width > 0 && height > 0 ? unsigned(width) * unsigned(height) * 4u : 0;
}

void SVGDrawfeNode::reset(bool freeBuffers)
{
    // Without this flag the pointers are merely dropped, and the memory stays as it is in the
    // pool.
    if (freeBuffers) {
        if (CFilterMemory* memory = pool()) {
            memory->deleteMem(m_plainResult);
            memory->deleteMem(m_premultipliedResult);
        }
    }
    m_channelReferences = 0;
    m_plainResult = nullptr;
    m_premultipliedResult = nullptr;
    m_plainCount = 0;
    m_premultipliedCount = 0;
    m_subWidth = -1;
    m_regionRequested = false;
    m_requested = SVGInt32Rect();
}

void SVGDrawfeNode::requestRegion(const SVGInt32Rect& area)
{
    // The first area is stored as it is, so the default rectangle does not enter the union.
    if (!m_regionRequested) {
        m_regionRequested = true;
        m_requested = area;
        return;
    }
    m_requested.unionWith(area);
}

bool SVGDrawfeNode::incReferenceCount(bool premultiplied)
{
    // Taken before the count goes up. Derived elements pass references on to their inputs just
    // when this is true, so a node with many consumers still counts once at its inputs.
    const bool first = !hasReferences();
    ++countOf(premultiplied);
    return first;
}

int SVGDrawfeNode::decReferenceCount(bool premultiplied)
{
    int& count = countOf(premultiplied);
    // The count stays at 0 when there are more requests than references. A further consumer is
    // then treated as the last one.
    if (count > 0)
        --count;
    return count;
}

void SVGDrawfeNode::setChannelReferences(int mask)
{
    m_channelReferences |= mask;
}

bool SVGDrawfeNode::referencesBackgroundImage()
{
    return false;
}

unsigned char* SVGDrawfeNode::generateCopy(unsigned char* buffer, int count)
{
    if (!buffer)
        return nullptr;
    // The count is the number of consumers still waiting for the buffer. With none left the buffer
    // itself is returned, so callers compare pointers to learn whether they got a copy or the
    // original.
    if (count <= 0)
        return buffer;
    CFilterMemory* memory = pool();
    auto* copy = memory ? static_cast<unsigned char*>(memory->allocMem(m_bufferSize)) : nullptr;
    // In planning the allocation alone matters, so no bytes are copied.
    if (copy && !memory->isPlanning())
        std::memcpy(copy, buffer, m_bufferSize);
    return copy;
}

bool SVGDrawfeNode::generateBothOutputs(bool premultiplied)
{
    unsigned char*& native = resultOf(m_premultiplied);
    // A native result that is still stored is used again instead of being drawn anew.
    if (!native) {
        native = generateOutput();
        if (!native)
            return false;
        if (m_filter && !planning())
            m_filter->countEvaluation();
    }
    unsigned char*& other = resultOf(!m_premultiplied);
    // The second form is made when it has consumers waiting or is the one asked for now, so an
    // unused form costs no buffer.
    if (!other && (countOf(!m_premultiplied) > 0 || premultiplied != m_premultiplied)) {
        const int nativeCount = countOf(m_premultiplied);
        other = generateCopy(native, nativeCount);
        // Without consumers of its own the native buffer became the other.
        if (other == native)
            native = nullptr;
        if (other && !planning()) {
            if (m_premultiplied)
                unpremultiply(other);
            else
                premultiply(other);
        }
    }
    return resultOf(premultiplied) != nullptr;
}

unsigned char* SVGDrawfeNode::getNodeOutput(bool premultiplied, bool linearRGB,
                                            const SVGInt16Rect& rect, int& alphaOnly)
{
    alphaOnly = m_alphaOnly;
    if (!resultOf(premultiplied)) {
        setPassRect(rect);
        if (!generateBothOutputs(premultiplied))
            return nullptr;
    }
    // Counted down before the copy is made. With two consumers the first sees 1 remaining and gets
    // a copy, the second sees 0 and gets the stored buffer.
    const int remaining = decReferenceCount(premultiplied);
    unsigned char*& wanted = resultOf(premultiplied);
    unsigned char* result = generateCopy(wanted, remaining);
    // The buffer now belongs to the caller, who has to release it or pass it on, so the node
    // forgets it.
    if (result == wanted)
        wanted = nullptr;
    if (!result || planning() || linearRGB == m_linearRGB)
        return result;
    // The change of colour space is not linear and has to work on plain colours, so premultiplied
    // pixels are divided by alpha first and multiplied again afterwards. The buffer is the
    // caller's own by now, so a stored result for later consumers is not altered.
    if (premultiplied)
        unpremultiply(result);
    if (linearRGB)
        linearize(result);
    else
        unlinearize(result);
    if (premultiplied)
        premultiply(result);
    return result;
}

void SVGDrawfeNode::setSubRegion(float x, float y, float w, float h)
{
    m_subX = x;
    m_subY = y;
    m_subWidth = w;
    m_subHeight = h;
}

void SVGDrawfeNode::getSubRegion(float& x, float& y, float& w, float& h) const
{
    x = m_subX;
    y = m_subY;
    w = m_subWidth;
    h = m_subHeight;
}

void SVGDrawfeNode::getSubRegionInDeviceUnits(float& x, float& y, float& w, float& h,
                                              bool clip) const
{
    x = y = w = h = 0;
    if (!m_filter)
        return;
    // In double: subregions reach the float range, and the sums of their
    // sides past it would make infinities and then NaN.
    const SVGRectangle& region = m_filter->getRegion();
    // Positions are measured from the filter region's corner: x 30 in a region starting at 10, at
    // scale 2, is device 40. Sizes are scaled alone.
    double dx = (double(m_subX) - region.x) * m_filter->getScaleX();
    double dy = (double(m_subY) - region.y) * m_filter->getScaleY();
    double dw = double(m_subWidth) * m_filter->getScaleX();
    double dh = double(m_subHeight) * m_filter->getScaleY();
    // The negated comparison also catches NaN, which becomes an empty side like a negative one.
    if (!(dw >= 0))
        dw = 0;
    if (!(dh >= 0))
        dh = 0;
    // A side without a place is empty.
    if (std::isnan(dx)) {
        dx = 0;
        dw = 0;
    }
    if (std::isnan(dy)) {
        dy = 0;
        dh = 0;
    }
    if (clip) {
        clipSpan(dx, dw, double(passWidth()));
        clipSpan(dy, dh, double(passHeight()));
    }
    // Limited again for the float results, as an unclipped side may be larger than a float holds.
    x = saturatedFloat(dx);
    y = saturatedFloat(dy);
    w = saturatedFloat(dw);
    h = saturatedFloat(dh);
}

// Keeps the pixels from (x1, y1) up to but not including (x2, y2) and sets all others to clear
// black.
void SVGDrawfeNode::clearExteriorRegion(unsigned char* buffer, int x1, int y1, int x2,
                                        int y2) const
{
    if (!buffer)
        return;
    const int width = passWidth();
    const int height = passHeight();
    if (width <= 0 || height <= 0)
        return;
    // All four sides are brought into the pass first, so that no length given to memset below can
    // be negative and wrap to a huge size.
    x1 = x1 < 0 ? 0 : x1 > width ? width : x1;
    x2 = x2 < 0 ? 0 : x2 > width ? width : x2;
    y1 = y1 < 0 ? 0 : y1 > height ? height : y1;
    y2 = y2 < 0 ? 0 : y2 > height ? height : y2;
    const size_t row = size_t(width) * 4;
    // Nothing is kept, which callers use on purpose with 0, 0, 0, 0 to clear everything.
    if (x1 >= x2 || y1 >= y2) {
        std::memset(buffer, 0, row * size_t(height));
        return;
    }
    // The rows above go in one piece, then both ends of each kept row, then the rows below. With a
    // width of 100 and columns 30 to 70 kept, 120 bytes are cleared at each end of a row.
    std::memset(buffer, 0, row * size_t(y1));
    for (int y = y1; y < y2; ++y) {
        unsigned char* line = buffer + row * size_t(y);
        std::memset(line, 0, size_t(x1) * 4);
        std::memset(line + size_t(x2) * 4, 0, size_t(width - x2) * 4);
    }
    std::memset(buffer + row * size_t(y2), 0, row * size_t(height - y2));
}

void SVGDrawfeNode::premultiply(unsigned char* buffer) const
{
    filterpixels::premultiply(buffer, pixelCount());
}

void SVGDrawfeNode::unpremultiply(unsigned char* buffer) const
{
    filterpixels::unpremultiply(buffer, pixelCount());
}

// Expects plain colours; getNodeOutput sees to that before the call.
void SVGDrawfeNode::linearize(unsigned char* buffer) const
{
    filterpixels::mapColors(buffer, pixelCount(), linearizedRGB);
}

void SVGDrawfeNode::unlinearize(unsigned char* buffer) const
{
    filterpixels::mapColors(buffer, pixelCount(), unlinearizedRGB);
}

void SVGDrawfeNode::moveFilterState(SVGDrawfeNode& other)
{
    // Moving a node onto itself would end with its own buffers forgotten.
    if (&other == this)
        return;
    m_channelReferences = other.m_channelReferences;
    m_passRect = other.m_passRect;
    m_bufferSize = other.m_bufferSize;
    m_subX = other.m_subX;
    m_subY = other.m_subY;
    m_subWidth = other.m_subWidth;
    m_subHeight = other.m_subHeight;
    m_regionRequested = other.m_regionRequested;
    m_requested = other.m_requested;
    m_plainResult = other.m_plainResult;
    m_premultipliedResult = other.m_premultipliedResult;
    m_plainCount = other.m_plainCount;
    m_premultipliedCount = other.m_premultipliedCount;
    m_linearRGB = other.m_linearRGB;
    // The buffers have changed owner. Cleared here, they cannot be released a second time when the
    // other node is reset, and its counts no longer promise them to anyone.
    other.m_plainResult = nullptr;
    other.m_premultipliedResult = nullptr;
    other.m_plainCount = 0;
    other.m_premultipliedCount = 0;
}
