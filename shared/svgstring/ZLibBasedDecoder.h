// The inflating stage shared by gzip members and zlib streams: collects the
// stream header (subclasses say how), inflates, and hands the output to the
// next stage in bounded slices.
#ifndef ZLIB_BASED_DECODER_H
#define ZLIB_BASED_DECODER_H

#include "Decoder.h"

#include <zlib.h>

// zlib allocates through the engine allocator, zero-filled like calloc.
extern "C" {
voidpf zlibAlloc(voidpf opaque, uInt items, uInt size);
void zlibFree(voidpf opaque, voidpf block);
}

class ZLibBasedDecoder : public Decoder {
public:
    static constexpr int kHeaderBufferSize = 0x4000;
    static constexpr int kOutputBufferSize = 0x8000;
    // Short garbage in blocks after the one that ended the stream (padding,
    // a stray newline) is tolerated; a longer block means the data is not
    // what we think.
    static constexpr int kMaxTrailingBytes = 7;

    explicit ZLibBasedDecoder(Decoder* next);
    ZLibBasedDecoder(const ZLibBasedDecoder&) = delete;
    ZLibBasedDecoder& operator=(const ZLibBasedDecoder&) = delete;

    bool decode(const char* data, int length, bool last) override;
    ~ZLibBasedDecoder() override;

protected:
    // Consumes header bytes of this block and answers how many belonged to
    // the header, or -1 when the header is bad. Once the header is complete
    // it must call initialiseInflation.
    virtual int decodeHeader(const char* data, int length) = 0;

    // Sees every inflated byte before the next stage does.
    virtual void noteInflated(const unsigned char* data, unsigned length);

    // Consumes trailer bytes that follow the compressed data; answers how
    // many were used, or -1 when the trailer does not match the data.
    virtual int decodeTrailer(const char* data, int length);
    virtual bool trailerComplete() const;

    // Sets up zlib with the given window bits; false when zlib refuses.
    bool initialiseInflation(int windowBits);

    char* m_headerBuffer = nullptr;
    int m_headerLength = 0;

private:
    bool fail();
    bool inflateBlock(const unsigned char* data, unsigned length, unsigned& consumed);
    bool deliverFinalSlice();

    Decoder* m_next;
    z_stream m_stream;
    unsigned char* m_outputBuffer = nullptr;
    bool m_headerDone = false;
    bool m_finished = false;
    bool m_failed = false;
    bool m_inflating = false;   // zlib initialised: inflateEnd is owed
    bool m_inflateEnded = false; // zlib saw the end of the compressed data
    unsigned m_finalSliceLength = 0; // output held back until the trailer checks out
};

#endif // ZLIB_BASED_DECODER_H
