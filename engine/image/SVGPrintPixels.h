// Whole-row work on the pixels of a port's image record: the rows are
// reached through the record's row bytes, whatever padding they carry,
// and only the bytes of the record's width are touched.
#ifndef SVG_PRINT_PIXELS_H
#define SVG_PRINT_PIXELS_H

#include <cstddef>
#include <cstdint>

#include "SVGImageRecord.h"

// The first byte of a row; null outside the record.
uint8_t* SVGImageRecordRow(const _SVGImageRecord& record, int row);
// The bytes of one row's pixels.
size_t SVGImageRecordRowLength(const _SVGImageRecord& record);
// Sets every byte of every row's pixels to the value.
void SVGFillImageRecord(const _SVGImageRecord& record, uint8_t value);

#endif // SVG_PRINT_PIXELS_H
