// Inflates a zlib-format stream (RFC 1950); zlib reads the two header bytes
// and checks the Adler-32 trailer itself.
#ifndef ZLIB_DECODER_H
#define ZLIB_DECODER_H

#include "ZLibBasedDecoder.h"

class ZLibDecoder : public ZLibBasedDecoder {
public:
    explicit ZLibDecoder(Decoder* next);

protected:
    int decodeHeader(const char* data, int length) override;
};

#endif // ZLIB_DECODER_H
