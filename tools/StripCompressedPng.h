// Writes straight RGBA rows as a PNG whose pixels are compressed in strips
// side by side: a few threads deflate strips of rows, each taking the next
// strip as it finishes one, into pieces of one zlib stream (every piece but
// the last ends on a byte boundary without ending the stream, and none
// refers to another's bytes), and the pieces are written in order as IDAT
// chunks as soon as each is next; the stream's checksum is put together
// from theirs. The strips depend on the picture's size alone, so the file
// is the same whatever the number of processors, and only a few pieces for
// each thread are held at once.
#ifndef TOOLS_STRIP_COMPRESSED_PNG_H
#define TOOLS_STRIP_COMPRESSED_PNG_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// False when the file cannot be written or there is no memory.
bool writeStripCompressedPng(std::FILE* file, const uint8_t* rows, int width, int height);

#endif // TOOLS_STRIP_COMPRESSED_PNG_H
