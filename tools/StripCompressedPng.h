// Writes straight RGBA rows as a PNG whose pixels are compressed in strips
// side by side: strips of rows are deflated a few at a time, each on a
// thread of its own, into pieces of one zlib stream (every piece but the
// last ends on a byte boundary without ending the stream, and none refers
// to another's bytes), written in order as IDAT chunks as each round ends;
// the stream's checksum is put together from theirs. The strips depend on
// the picture's size alone, so the file is the same whatever the number of
// processors, and only a round's pieces are held at once.
#ifndef TOOLS_STRIP_COMPRESSED_PNG_H
#define TOOLS_STRIP_COMPRESSED_PNG_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// False when the file cannot be written or there is no memory.
bool writeStripCompressedPng(std::FILE* file, const uint8_t* rows, int width, int height);

#endif // TOOLS_STRIP_COMPRESSED_PNG_H
