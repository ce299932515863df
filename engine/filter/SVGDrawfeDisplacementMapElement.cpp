/*
 * Builds an image by looking up, for each pixel, which pixel of the first input to copy; the
 * second input, the map, gives the distance. Reference counts and channel masks are passed on to
 * both inputs, calculateInputRegion asks them for areas, and generateOutput makes the pixels. The
 * last two both take their distances from deviceScales, so the margin requested and the furthest
 * move agree. The result is written over the map's buffer, while the image's buffer is only read
 * and then released.
 */
#include "SVGDrawfeDisplacementMapElement.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "CFilterMemory.h"
#include "FilterNumbers.h"
#include "FilterPixelArea.h"
#include "SVGDrawFilterElement.h"
#include "SVGFilterAtoms.h"
#include "SVGFilterTraitValues.h"
#include "SVGLength.h"

namespace {

// Any keyword outside 0 to 3 becomes kA, so the result can index the four bytes of a pixel without
// a further check.
SVGDrawfeDisplacementMapElement::Channel channelOf(int keyword)
{
    return keyword >= 0 && keyword <= 3 ? SVGDrawfeDisplacementMapElement::Channel(keyword)
                                        : SVGDrawfeDisplacementMapElement::kA;
}

int channelBit(SVGDrawfeDisplacementMapElement::Channel channel)
{
    return 1 << int(channel);
}

} // namespace

SVGDrawfeDisplacementMapElement::SVGDrawfeDisplacementMapElement(
    const SVGElementArguments& arguments)
    : SVGDrawfeNodeTwoInputElement(arguments, 16, true, 0)
{
}

float SVGDrawfeDisplacementMapElement::getScale() const
{
    return filtertraits::number(*this, kFilterAtomScale, 1);
}

SVGDrawfeDisplacementMapElement::Channel
SVGDrawfeDisplacementMapElement::getXChannelSelector() const
{
    return channelOf(filtertraits::keyword(*this, kFilterAtomXChannelSelector));
}

SVGDrawfeDisplacementMapElement::Channel
SVGDrawfeDisplacementMapElement::getYChannelSelector() const
{
    return channelOf(filtertraits::keyword(*this, kFilterAtomYChannelSelector));
}

bool SVGDrawfeDisplacementMapElement::incReferenceCount(bool premultiplied)
{
    // Goes to SVGDrawfeNodeElement directly because the two inputs are needed in different forms.
    // They are referenced only when this call returns true, so a repeated reference is not passed
    // on.
    const bool first = SVGDrawfeNodeElement::incReferenceCount(premultiplied);
    if (first) {
        if (SVGDrawfeNode* input = getInput())
            input->incReferenceCount(true);
        if (SVGDrawfeNode* map = getInput2())
            map->incReferenceCount(false);
    }
    return first;
}

void SVGDrawfeDisplacementMapElement::setChannelReferences(int mask)
{
    if (!addChannelReferences(mask))
        return;
    if (SVGDrawfeNode* input = getInput())
        input->setChannelReferences(getChannelReferences());
    // Each selector becomes one bit: R and G give 2 | 4 = 6, while A for both gives just 1.
    if (SVGDrawfeNode* map = getInput2())
        map->setChannelReferences(channelBit(getXChannelSelector())
                                  | channelBit(getYChannelSelector()));
}

void SVGDrawfeDisplacementMapElement::deviceScales(double& sx, double& sy) const
{
    // The zeros stand when no filter owns the element; every offset and margin is then 0.
    sx = sy = 0;
    SVGDrawFilterElement* filter = owningFilter();
    if (!filter)
        return;
    const float scale = getScale();
    SVGLength length;
    length.value = scale;
    float x = 0, y = 0;
    filter->transformWidthHeight(length, length, x, y);
    // Device sizes have no sign; a negative scale moves the other way.
    sx = std::copysign(double(x), double(scale));
    sy = std::copysign(double(y), double(scale));
}

unsigned char* SVGDrawfeDisplacementMapElement::generateOutput()
{
    SVGDrawfeNode* input = getInput();
    SVGDrawfeNode* mapInput = getInput2();
    CFilterMemory* memory = pool();
    if (!input || !mapInput || !memory)
        return nullptr;
    // The image stays in its own colour space while it moves.
    const bool inputLinear = input->getLinearRGB();
    int alphaOnly = 0;
    unsigned char* image = input->getNodeOutput(true, inputLinear, getPassRect(), alphaOnly);
    if (!image)
        return nullptr;
    // From here on both buffers belong to this method, so each early return has to release
    // whatever it does not hand back.
    unsigned char* map = mapInput->getNodeOutput(false, getLinearRGB(), getPassRect(), alphaOnly);
    if (!map) {
        memory->deleteMem(image);
        return nullptr;
    }
    auto* tables = static_cast<int64_t*>(memory->allocMem(2 * 256 * sizeof(int64_t)));
    // Planning makes the same requests and releases as drawing but touches no pixels. It returns
    // the map because that is the buffer drawing returns too.
    if (!tables || memory->isPlanning()) {
        memory->deleteMem(tables);
        memory->deleteMem(image);
        if (!tables) {
            memory->deleteMem(map);
            return nullptr;
        }
        return map;
    }

    const FilterPixelArea area(*this);
    // The loop below writes only inside the area; without this the map's own pixels would show
    // around it.
    clearExteriorRegion(map, area.x1, area.y1, area.x2, area.y2);
    double sx = 0, sy = 0;
    deviceScales(sx, sy);
    int64_t* tx = tables;
    int64_t* ty = tables + 256;
    // One entry for each byte value: with sx at 20, byte 0 gives -10, byte 255 gives 10 and byte
    // 128 gives 20/510, which is cut to 0. Entries are 64 bits wide so that adding a coordinate to
    // a saturated one cannot wrap.
    for (int i = 0; i < 256; ++i) {
        const long double offset = i / 255.0L - 0.5L;
        tx[i] = saturatedInt32(sx * offset);
        ty[i] = saturatedInt32(sy * offset);
    }

    const int width = passWidth();
    const int height = passHeight();
    const int xChannel = getXChannelSelector();
    const int yChannel = getYChannelSelector();
    for (int y = area.y1; y < area.y2; ++y) {
        unsigned char* p = area.rowStart(map, y);
        for (int x = area.x1; x < area.x2; ++x, p += 4) {
            // Here p is map pixel and output pixel in one, so both selectors must be read before
            // anything is stored through it.
            const int64_t fromX = x + tx[p[xChannel]];
            const int64_t fromY = y + ty[p[yChannel]];
            // The limits are those of the whole buffer, not of the area: a source may lie outside
            // the area and still be copied.
            if (fromX < 0 || fromX >= width || fromY < 0 || fromY >= height) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            const unsigned char* from = image + area.rowBytes * size_t(fromY) + size_t(fromX) * 4;
            p[0] = from[0];
            p[1] = from[1];
            p[2] = from[2];
            p[3] = from[3];
        }
    }
    // The transfer curve applies to plain colours, so alpha is divided out first and multiplied
    // back in afterwards.
    if (inputLinear != getLinearRGB()) {
        unpremultiply(map);
        if (getLinearRGB())
            linearize(map);
        else
            unlinearize(map);
        premultiply(map);
    }
    memory->deleteMem(tables);
    memory->deleteMem(image);
    return map;
}

void SVGDrawfeDisplacementMapElement::calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                                                           const SVGInt32Rect& requested)
{
    double sx = 0, sy = 0;
    deviceScales(sx, sy);
    // Offsets run from -0.5 to 0.5, so half the scale is the furthest reach: scale 20 widens 40 to
    // 60 into 30 to 70. The absolute value is taken in 64 bits because the lowest 32-bit value has
    // no positive counterpart.
    const int64_t mx = std::abs(int64_t(saturatedInt32(sx * 0.5)));
    const int64_t my = std::abs(int64_t(saturatedInt32(sy * 0.5)));
    SVGInt32Rect wider;
    wider.x1 = saturatedInt32(static_cast<long double>(requested.x1 - mx));
    wider.y1 = saturatedInt32(static_cast<long double>(requested.y1 - my));
    wider.x2 = saturatedInt32(static_cast<long double>(requested.x2 + mx));
    wider.y2 = saturatedInt32(static_cast<long double>(requested.y2 + my));
    needed.unionWith(wider);
    if (SVGDrawfeNode* input = getInput())
        input->requestRegion(wider);
    // The map is read only at the output pixel's own position, so it needs no margin.
    if (SVGDrawfeNode* map = getInput2())
        map->requestRegion(requested);
}
