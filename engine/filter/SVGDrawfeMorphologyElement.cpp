/*
 * Replaces each pixel by the maximum or minimum of a rectangle around it, channel by channel and
 * in place in the input's buffer. The rectangle is split into a pass along rows and a pass along
 * columns, and erosion runs the same maximum on inverted bytes. deviceRadii supplies the sizes
 * both to drawing and to the region request, so the pixels asked of the input match the window
 * that reads them.
 */
#include "SVGDrawfeMorphologyElement.h"

#include <algorithm>
#include <cmath>

#include "CFilterMemory.h"
#include "FilterLengthPair.h"
#include "FilterNumbers.h"
#include "FilterPixelArea.h"
#include "FilterRunningMaximum.h"
#include "SVGDrawFilterElement.h"
#include "SVGFilterAtoms.h"
#include "SVGFilterTraitValues.h"

namespace {

// Columns are filtered in strips of this many pixels, so that every row
// of the strip is read as one piece.
const int kColumnStrip = 16;

int32_t widened(int64_t value)
{
    // Sums of a coordinate and a radius are formed in 64 bits and limited here, so a saturated
    // radius cannot wrap around.
    return saturatedInt32(static_cast<long double>(value));
}

// Inverts the written channels of the area: a minimum is a maximum of
// the inverted bytes.
void invert(unsigned char* pixels, const FilterPixelArea& area, const bool write[4])
{
    // For 100 and 200 the inverted bytes are 155 and 55. Their maximum is 155, which inverts back
    // to 100, the minimum.
    for (int y = area.y1; y < area.y2; ++y) {
        unsigned char* p = area.rowStart(pixels, y);
        for (int x = area.x1; x < area.x2; ++x, p += 4) {
            for (int c = 0; c < 4; ++c) {
                if (write[c])
                    p[c] = static_cast<unsigned char>(255 - p[c]);
            }
        }
    }
}

} // namespace

SVGDrawfeMorphologyElement::SVGDrawfeMorphologyElement(const SVGElementArguments& arguments)
    : SVGDrawfeNodeOneInputElement(arguments, 16, true, 0)
{
}

SVGDrawfeMorphologyElement::Operator SVGDrawfeMorphologyElement::getOperator() const
{
    switch (filtertraits::keyword(*this, kFilterAtomOperator)) {
    case kErode:
        return kErode;
    case kDilate:
        return kDilate;
    default:
        return kUnknown;
    }
}

void SVGDrawfeMorphologyElement::getRadius(float& x, float& y) const
{
    x = y = 0;
    if (const SVGLengthPair* radius = filterLengthPair(*this, kFilterAtomRadius)) {
        // A comparison with NaN is false, so a radius that is not a number counts as 0 too.
        x = radius->first.value > 0 ? radius->first.value : 0;
        y = radius->second.value > 0 ? radius->second.value : 0;
    }
}

void SVGDrawfeMorphologyElement::deviceRadii(int32_t& ri, int32_t& rj) const
{
    ri = rj = 0;
    SVGDrawFilterElement* filter = owningFilter();
    const SVGLengthPair* radius = filterLengthPair(*this, kFilterAtomRadius);
    if (!filter || !radius || getOperator() == kUnknown)
        return;
    // The sign goes before the lengths become device sizes, which have
    // none.
    SVGLengthPair positive = *radius;
    positive.first.value = positive.first.value > 0 ? positive.first.value : 0;
    positive.second.value = positive.second.value > 0 ? positive.second.value : 0;
    float rx = 0, ry = 0;
    filter->transformWidthHeight(positive.first, positive.second, rx, ry);
    // Written with "not" so that NaN also ends here. When just one radius is below 1 the other
    // still works: "0 1" thickens vertically only.
    if (!(rx >= 1) && !(ry >= 1))
        return;
    ri = rx >= 1 ? saturatedInt32(rx) : 0;
    rj = ry >= 1 ? saturatedInt32(ry) : 0;
}

unsigned char* SVGDrawfeMorphologyElement::generateOutput()
{
    SVGDrawfeNode* input = getInput();
    CFilterMemory* memory = pool();
    if (!input || !memory)
        return nullptr;
    int alphaOnly = 0;
    unsigned char* pixels = input->getNodeOutput(true, getLinearRGB(), getPassRect(), alphaOnly);
    if (!pixels)
        return nullptr;
    int32_t ri = 0, rj = 0;
    deviceRadii(ri, rj);
    // Nothing to filter: the input's buffer goes on as this element's result.
    if (ri == 0 && rj == 0)
        return pixels;

    const FilterPixelArea area(*this);
    if (area.isEmpty()) {
        // The empty rectangle makes clearExteriorRegion clear the whole buffer.
        if (!memory->isPlanning())
            clearExteriorRegion(pixels, 0, 0, 0, 0);
        return pixels;
    }
    const int columns = area.columns();
    const int rows = area.y2 - area.y1;
    // Each half must hold the larger of a row and a column strip. For an area of 100 x 100 that is
    // 400 against 100 * 16 * 4 = 6400 bytes, so 12800 are allocated.
    const size_t half = std::max(size_t(columns) * 4, size_t(rows) * kColumnStrip * 4);
    auto* scratch = static_cast<unsigned char*>(memory->allocMem(half * 2));
    if (!scratch) {
        memory->deleteMem(pixels);
        return nullptr;
    }
    // Planning has now seen the same allocation as a real run. It ends before any pixel is
    // touched.
    if (memory->isPlanning()) {
        memory->deleteMem(scratch);
        return pixels;
    }

    // Channels that no consumer reads are left unfiltered, and an input with alpha alone has no
    // colours to filter.
    int channels = getChannelReferences();
    if (alphaOnly)
        channels &= kAlpha;
    const bool write[4] = {(channels & kAlpha) != 0, (channels & kRed) != 0,
                           (channels & kGreen) != 0, (channels & kBlue) != 0};
    const bool erode = getOperator() == kErode;
    if (erode)
        invert(pixels, area, write);
    // The maximum over a rectangle is the maximum over columns of the maxima over rows, so the
    // cost of the two passes does not multiply the radii. Here the step between pixels is 4 bytes.
    if (ri > 0) {
        for (int y = area.y1; y < area.y2; ++y)
            filterRunningMaximum(area.rowStart(pixels, y), 4, columns, 4, ri, write, scratch,
                                 scratch + half);
    }
    if (rj > 0) {
        for (int x = area.x1; x < area.x2; x += kColumnStrip) {
            // The last strip may be narrower: 100 columns make six strips of 16 and one of 4. The
            // step is now a whole row, and every byte of the strip is a lane of its own.
            const int strip = std::min(kColumnStrip, area.x2 - x);
            filterRunningMaximum(pixels + area.rowBytes * size_t(area.y1) + size_t(x) * 4,
                                 area.rowBytes, rows, strip * 4, rj, write, scratch,
                                 scratch + half);
        }
    }
    memory->deleteMem(scratch);
    if (erode) {
        // The bytes are inverted back before the clearing: in the other order the cleared zeros
        // inside the area would turn into 255.
        invert(pixels, area, write);
        // Where the window left the area there is nothing to thin.
        clearExteriorRegion(pixels, widened(int64_t(area.x1) + ri), widened(int64_t(area.y1) + rj),
                            widened(int64_t(area.x2) - ri), widened(int64_t(area.y2) - rj));
    } else {
        // Dilation keeps the full area, since a window that reaches past its edge still finds its
        // maximum inside.
        clearExteriorRegion(pixels, area.x1, area.y1, area.x2, area.y2);
    }
    return pixels;
}

void SVGDrawfeMorphologyElement::calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                                                      const SVGInt32Rect& requested)
{
    // The window reads ri and rj pixels beyond each side of what is requested. With both radii 0
    // the request goes on unchanged.
    int32_t ri = 0, rj = 0;
    deviceRadii(ri, rj);
    SVGInt32Rect wider;
    wider.x1 = widened(int64_t(requested.x1) - ri);
    wider.y1 = widened(int64_t(requested.y1) - rj);
    wider.x2 = widened(int64_t(requested.x2) + ri);
    wider.y2 = widened(int64_t(requested.y2) + rj);
    needed.unionWith(wider);
    if (SVGDrawfeNode* input = getInput())
        input->requestRegion(wider);
}
