// One stage of a chain that turns the byte blocks of a resource into plain
// bytes. The caller owns the final stage (its parser or store) and puts an
// inflating stage in front of it when the stream's first bytes ask for one.
#ifndef DECODER_H
#define DECODER_H

#include "XPMemory.h"

class Decoder : public XPAllocated {
public:
    // Consumes one block; last is true on the final block of the stream.
    // False means the stream failed: the chain must not be fed any further.
    virtual bool decode(const char* data, int length, bool last) = 0;
    virtual ~Decoder();

    // Picks the stage for a stream from its first two bytes: a gzip member
    // (1F 8B) or a zlib stream (78 9C, 78 DA) get an inflating stage that
    // owns next; anything else is plain and next itself is returned. The
    // caller then feeds the whole stream, these two bytes included.
    static Decoder* findDecoder(char first, char second, Decoder* next);
};

#endif // DECODER_H
