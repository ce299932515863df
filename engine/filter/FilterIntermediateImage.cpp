/*
 * Zeroes a port's image and copies it out into packed buffers. clear and copyInto both ask
 * pixelsOf for the image, so a null port or one without pixels leaves clear with nothing to do and
 * makes copyInto zero the whole buffer. Image rows lie rowBytes apart, buffer rows width x 4
 * bytes, which is why copying goes row by row.
 */
#include "FilterIntermediateImage.h"

#include <cstddef>
#include <cstring>

#include "SVGImageRecord.h"
#include "SVGPort.h"

namespace filterimage {

const _SVGImageRecord* pixelsOf(SVGPort* port)
{
    const _SVGImageRecord* record = port ? port->getImageRecord() : nullptr;
    return record && record->baseAddress ? record : nullptr;
}

void clear(SVGPort* port)
{
    if (const _SVGImageRecord* record = pixelsOf(port)) {
        const int rows = int(record->bounds.bottom) - record->bounds.top;
        if (rows > 0 && record->rowBytes > 0)
            std::memset(record->baseAddress, 0, size_t(rows) * size_t(record->rowBytes));
    }
}

void copyInto(SVGPort* port, unsigned char* block, int width, int height)
{
    const _SVGImageRecord* image = pixelsOf(port);
    const size_t row = size_t(width) * 4;
    int columns = 0;
    int rows = 0;
    if (image) {
        const int imageWidth = int(image->bounds.right) - image->bounds.left;
        const int imageHeight = int(image->bounds.bottom) - image->bounds.top;
        // An 80 x 60 image and a 100 x 50 block give 80 columns and 50 rows.
        columns = imageWidth < width ? imageWidth : width;
        rows = imageHeight < height ? imageHeight : height;
    }
    // An empty overlap in one direction empties both, so the last memset zeroes the whole block.
    if (columns <= 0 || rows <= 0)
        columns = rows = 0;
    const auto* source = rows ? static_cast<const unsigned char*>(image->baseAddress) : nullptr;
    for (int y = 0; y < rows; ++y) {
        unsigned char* target = block + size_t(y) * row;
        std::memcpy(target, source + ptrdiff_t(y) * image->rowBytes, size_t(columns) * 4);
        std::memset(target + size_t(columns) * 4, 0, row - size_t(columns) * 4);
    }
    if (rows < height)
        std::memset(block + size_t(rows) * row, 0, size_t(height - rows) * row);
}

} // namespace filterimage
