// Copying a document's bytes between files, compressing or inflating
// with gzip on the way when one side is compressed and the other not.
#ifndef SVG_FILE_COPY_H
#define SVG_FILE_COPY_H

#include <cstdio>

#include "XPString.h"

// Copies the whole source (from its start) into the destination in blocks of 2048
// bytes; gzip decompression on reading only when the source is compressed
// and the destination not, compression on writing only the other way
// round. Both files stay open. False when a read or a write failed.
bool copyWithCompression(FILE* source, FILE* destination, bool sourceCompressed,
                         bool destinationCompressed);

// Whether the text ends in the suffix, ignoring ASCII case; a shorter text
// never does.
bool hasSuffixIgnoringCase(const XPString& text, const char* suffix);

#endif // SVG_FILE_COPY_H
