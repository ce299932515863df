/*
 * Fills a newly allocated buffer with one colour inside the element's subregion and clears the
 * rest. The colour is looked up with the filtered element and the filter as parents, converted if
 * the primitive works in linearRGB, and packed once into a four-byte pixel that is then copied
 * along each row.
 */
#include "SVGDrawfeFloodElement.h"

#include <cstdint>
#include <cstring>

#include "FilterNumbers.h"
#include "PushedParentLink.h"
#include "SVGDrawFilterElement.h"
#include "SVGRGBAQuad.h"

namespace {

// flood-color, flood-opacity, color-interpolation-filters and the colour
// groups.
const unsigned long kFloodPresentationGroups = 21;

} // namespace

SVGDrawfeFloodElement::SVGDrawfeFloodElement(const SVGElementArguments& arguments)
    : SVGDrawfeNodeElement(arguments, kFloodPresentationGroups, false, 0)
{
}

unsigned char* SVGDrawfeFloodElement::generateOutput()
{
    SVGDrawFilterElement* filter = owningFilter();
    if (!filter)
        return nullptr;
    auto* block = static_cast<unsigned char*>(filter->memory().allocMem(getBufferSize()));
    // A planning pass needs only the allocation, so the block goes back unfilled.
    if (!block || filter->memory().isPlanning())
        return block;
    int x1, y1, x2, y2;
    getSubRegionPixelArea(x1, y1, x2, y2);
    clearExteriorRegion(block, x1, y1, x2, y2);
    // The fill below computes addresses from these edges, so they must lie within the buffer. An
    // empty result leaves nothing to fill.
    x1 = x1 < 0 ? 0 : x1;
    y1 = y1 < 0 ? 0 : y1;
    x2 = x2 > passWidth() ? passWidth() : x2;
    y2 = y2 > passHeight() ? passHeight() : y2;
    if (x1 >= x2 || y1 >= y2)
        return block;

    // Opaque black stands when there is no port to resolve the properties with.
    SVGRGBAQuad color = {0, 0, 0, 255};
    float opacity = 1;
    if (SVGPort* port = filter->getPort()) {
        // Both links must stay in place while colour and opacity are read, as the inherit link
        // comes from the port they were pushed on. The colour is copied out before they go.
        PushedParentLink element(*port, filter->getFilteredElement());
        PushedParentLink filterLink(*port, filter);
        const CParentLink* link = port->getCSSPropertyInheritParentLink();
        if (const SVGRGBAQuad* flood = getFloodColor(link))
            color = *flood;
        opacity = getFloodOpacity(link);
    }
    if (getLinearRGB())
        linearize(color);
    // Pixels are stored as A, R, G, B. Going through memcpy keeps that byte order on any machine.
    const unsigned char bytes[4] = {opacityAlpha(opacity), color.r, color.g, color.b};
    uint32_t pixel;
    std::memcpy(&pixel, bytes, 4);
    const size_t row = size_t(passWidth()) * 4;
    // Whole pixels at once: a flood may cover the view.
    const size_t width = size_t(x2 - x1);
    for (int y = y1; y < y2; ++y) {
        unsigned char* start = block + row * size_t(y) + size_t(x1) * 4;
        for (size_t x = 0; x < width; ++x)
            std::memcpy(start + 4 * x, &pixel, 4);
    }
    return block;
}
