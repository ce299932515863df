// Inflates one gzip member (RFC 1952): parses the member header itself,
// inflates the raw deflate data, and checks the CRC-32 and length trailer
// before the next stage is told the stream is complete.
#ifndef GZIP_DECODER_H
#define GZIP_DECODER_H

#include "ZLibBasedDecoder.h"

class GZipDecoder : public ZLibBasedDecoder {
public:
    static constexpr int kTrailerSize = 8;

    explicit GZipDecoder(Decoder* next);
    bool decode(const char* data, int length, bool last) override;

protected:
    int decodeHeader(const char* data, int length) override;
    void noteInflated(const unsigned char* data, unsigned length) override;
    int decodeTrailer(const char* data, int length) override;
    bool trailerComplete() const override;

private:
    // Where the header ends in the buffered bytes, or 0 while incomplete.
    int headerEnd() const;

    unsigned long m_crc;
    unsigned long m_inflatedLength = 0; // modulo 2^32, as the trailer stores it
    unsigned char m_trailer[kTrailerSize] = {};
    int m_trailerLength = 0;
};

#endif // GZIP_DECODER_H
