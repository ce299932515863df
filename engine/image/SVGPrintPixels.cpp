/*
 * Finds the rows of an image record and fills their pixels; the fill has no row count of its own
 * and stops at the null that the row lookup gives past the last row.
 */
#include "SVGPrintPixels.h"

#include <cstring>

namespace {

int extent(int16_t from, int16_t to)
{
    return to > from ? int(to) - int(from) : 0;
}

} // namespace

uint8_t* SVGImageRecordRow(const _SVGImageRecord& record, int row)
{
    if (!record.baseAddress || row < 0 || row >= extent(record.bounds.top, record.bounds.bottom))
        return nullptr;
    return static_cast<uint8_t*>(record.baseAddress) + ptrdiff_t(row) * record.rowBytes;
}

size_t SVGImageRecordRowLength(const _SVGImageRecord& record)
{
    const int bitsPerPixel = record.bitsPerPixel > 0 ? record.bitsPerPixel : 0;
    // Rounds up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2.
    return (size_t(extent(record.bounds.left, record.bounds.right)) * size_t(bitsPerPixel) + 7) / 8;
}

void SVGFillImageRecord(const _SVGImageRecord& record, uint8_t value)
{
    const size_t length = SVGImageRecordRowLength(record);
    for (int row = 0; uint8_t* bytes = SVGImageRecordRow(record, row); ++row)
        std::memset(bytes, value, length);
}
