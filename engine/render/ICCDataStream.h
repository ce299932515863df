// ICC bytes served to the graphics manager as a sequential stream.
#ifndef ICC_DATA_STREAM_H
#define ICC_DATA_STREAM_H

#include <cstdint>

#include "MakerInterfaces.h"
#include "XPMemory.h"

class ICCDataStream : public XPAllocated {
public:
    // Takes over bytes allocated with svg_malloc.
    ICCDataStream(unsigned char* bytes, unsigned int size);
    virtual ~ICCDataStream();
    ICCDataStream(const ICCDataStream&) = delete;
    ICCDataStream& operator=(const ICCDataStream&) = delete;

    // A new record {SeqStreamProc, this} the graphics manager reads this
    // stream through; the caller deletes it.
    ZygSeqStream* NewZygStreamWrapper();

    // Action 0 reads up to *count bytes (the count is cut to the bytes
    // left) into buffer and advances; 1 does nothing; 2 moves the read
    // position to *count, kept within the bytes; 3 reports the position in
    // *count. Answers 0, or -1 for another action or a missing argument.
    static int32_t SeqStreamProc(ZygSeqStream* stream, int32_t action, void* buffer,
                                 int32_t* count);

private:
    unsigned char* m_bytes;
    uint32_t m_size;
    uint32_t m_left;
    uint32_t m_position = 0;
};

#endif // ICC_DATA_STREAM_H
