// Binary data as PostScript's ASCII85 text: four bytes make five
// characters from "!" upwards, a tuple of four zero bytes makes "z", and
// the run ends with "~>". The data may be rows of an image whose lines lie
// further apart than the bytes they hold: only `rowBytes` of every
// `rowStride` bytes are taken.
#ifndef ASCII85_WRITER_H
#define ASCII85_WRITER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Writes `count` bytes of `data`, taken as rows of `rowBytes` bytes that
// start `rowStride` bytes apart, and the end of the run. Lines are broken
// once they pass 79 characters. Rows of no bytes, or rows longer than
// their stride, write an empty run.
void writeASCII85(std::FILE* file, const uint8_t* data, size_t count, size_t rowBytes,
                  size_t rowStride);

#endif // ASCII85_WRITER_H
