/*
 * Sends each channel of an image through a 256-entry lookup table, in place. generateOutput takes
 * the input's buffer, clears it outside the filter area and asks buildTables to collect the tables
 * from the child elements; if none changes a channel, the pixels go on as they are. Otherwise each
 * pixel of the area is replaced byte by byte.
 */
#include "SVGDrawfeComponentTransferElement.h"

#include <cstring>

#include "FilterPixelArea.h"
#include "SVGfeFuncElementImpl.h"

namespace {

// color-interpolation-filters.
const unsigned long kComponentTransferPresentationGroups = 16;

// The byte of a function's channel (1 red to 4 alpha) in A, R, G, B.
int byteOfChannel(int channel)
{
    // Red, green and blue are already at bytes 1 to 3; alpha, channel 4, moves to byte 0.
    return channel == SVGfeFuncElementImpl::kAlphaChannel ? 0 : channel;
}

} // namespace

SVGDrawfeComponentTransferElement::SVGDrawfeComponentTransferElement(
    const SVGElementArguments& arguments)
    : SVGDrawfeNodeOneInputElement(arguments, kComponentTransferPresentationGroups, false, 0)
{
}

bool SVGDrawfeComponentTransferElement::buildTables(unsigned char (&tables)[4][256]) const
{
    // Indexed by byte position, A, R, G, B, like the tables.
    bool identity[4] = {true, true, true, true};
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        // Children of other kinds give null here and are skipped, as is a function without a
        // channel.
        const auto* function = dynamic_cast<const SVGfeFuncElementImpl*>(child);
        if (!function || function->getColorChannel() == SVGfeFuncElementImpl::kNoChannel)
            continue;
        const int byte = byteOfChannel(function->getColorChannel());
        if (function->buildTransferTable(tables[byte]))
            identity[byte] = false;
    }
    // On this exit the tables may hold unset entries, so a caller must not read them after a false
    // result.
    if (identity[0] && identity[1] && identity[2] && identity[3])
        return false;
    // Channels without a table of their own get one that maps each value to itself, so the pixel
    // loop needs no test per channel.
    for (int byte = 0; byte < 4; ++byte) {
        if (!identity[byte])
            continue;
        for (int i = 0; i < 256; ++i)
            tables[byte][i] = static_cast<unsigned char>(i);
    }
    return true;
}

unsigned char* SVGDrawfeComponentTransferElement::generateOutput()
{
    SVGDrawfeNode* input = getInput();
    if (!input)
        return nullptr;
    int alphaOnly = 0;
    unsigned char* pixels = input->getNodeOutput(false, getLinearRGB(), getPassRect(), alphaOnly);
    if (!pixels || planning())
        return pixels;
    const FilterPixelArea area(*this);
    clearExteriorRegion(pixels, area.x1, area.y1, area.x2, area.y2);
    unsigned char tables[4][256];
    if (area.isEmpty() || !buildTables(tables))
        return pixels;
    unsigned char previousIn[4] = {0, 0, 0, 0};
    // Starts with the result for a clear pixel, matching the zeros in previousIn, so the first
    // comparison is valid without a flag. Clear pixels may change: an alpha table that maps 0 to
    // 255 makes them opaque.
    unsigned char previousOut[4] = {tables[0][0], tables[1][0], tables[2][0], tables[3][0]};
    for (int y = area.y1; y < area.y2; ++y) {
        unsigned char* p = area.rowStart(pixels, y);
        for (int x = area.x1; x < area.x2; ++x, p += 4) {
            // Runs of equal pixels are common: each is looked up once.
            if (std::memcmp(p, previousIn, 4) == 0) {
                std::memcpy(p, previousOut, 4);
                continue;
            }
            // Saved before the lookup, because the pixel is overwritten in place.
            std::memcpy(previousIn, p, 4);
            for (int byte = 0; byte < 4; ++byte)
                p[byte] = tables[byte][p[byte]];
            std::memcpy(previousOut, p, 4);
        }
    }
    return pixels;
}

void SVGDrawfeComponentTransferElement::calculateInputRegion(SVGPort* port,
                                                             SVGInt32Rect& needed,
                                                             const SVGInt32Rect& requested)
{
    // Lookups never reach neighbouring pixels, so the input needs the same region and no margin.
    if (SVGDrawfeNode* input = getInput())
        input->requestRegion(requested);
}
