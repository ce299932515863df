/*
 * Buffers header bytes across chunks until headerEnd finds the end, then sets up raw inflation.
 * noteInflated keeps a running checksum and length of the output, and decodeTrailer compares both
 * with the eight stored bytes. decodeHeader and decodeTrailer answer how many bytes of the chunk
 * they used, or -1 on failure.
 */
#include "GZipDecoder.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr unsigned char kFlagHeaderCheck = 0x02;
constexpr unsigned char kFlagExtra = 0x04;
constexpr unsigned char kFlagName = 0x08;
constexpr unsigned char kFlagComment = 0x10;
constexpr int kFixedHeaderSize = 10;

unsigned long readLittleEndian32(const unsigned char* p)
{
    // Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<unsigned long>(p[0]) | static_cast<unsigned long>(p[1]) << 8
        | static_cast<unsigned long>(p[2]) << 16 | static_cast<unsigned long>(p[3]) << 24;
}
} // namespace

GZipDecoder::GZipDecoder(Decoder* next)
    : ZLibBasedDecoder(next)
    , m_crc(crc32(0L, Z_NULL, 0))
{
}

bool GZipDecoder::decode(const char* data, int length, bool last)
{
    return ZLibBasedDecoder::decode(data, length, last);
}

int GZipDecoder::headerEnd() const
{
    const unsigned char* h = reinterpret_cast<const unsigned char*>(m_headerBuffer);
    const int held = m_headerLength;
    const unsigned char flags = h[3];
    int p = kFixedHeaderSize;
    if (flags & kFlagExtra) {
        if (held < p + 2)
            return 0;
        // Two length bytes, the low one first, then that many bytes of data: 05 00 moves p from 10
        // to 17.
        p += 2 + (h[10] | h[11] << 8);
        if (p > held)
            return 0;
    }
    // The name comes before the comment in the header, so the order of this list matters.
    for (unsigned char stringFlag : {kFlagName, kFlagComment}) {
        if (!(flags & stringFlag))
            continue;
        const void* nul = std::memchr(h + p, 0, static_cast<std::size_t>(held - p));
        if (!nul)
            return 0;
        p = static_cast<int>(static_cast<const unsigned char*>(nul) - h) + 1;
        // The string only counts once a byte beyond its terminator is held.
        if (p >= held)
            return 0;
    }
    if (flags & kFlagHeaderCheck) {
        p += 2;
        if (p > held)
            return 0;
    }
    return p;
}

int GZipDecoder::decodeHeader(const char* data, int length)
{
    if (!m_headerBuffer) {
        m_headerBuffer = static_cast<char*>(svg_malloc(kHeaderBufferSize));
        if (!m_headerBuffer)
            return -1;
        m_headerLength = 0;
    }
    const int taken = std::min(kHeaderBufferSize - m_headerLength, length);
    if (taken > 0)
        std::memcpy(m_headerBuffer + m_headerLength, data, static_cast<std::size_t>(taken));
    m_headerLength += taken;

    if (m_headerLength < kFixedHeaderSize)
        return taken;
    const unsigned char* h = reinterpret_cast<const unsigned char*>(m_headerBuffer);
    if (h[0] != 0x1F || h[1] != 0x8B || h[2] != Z_DEFLATED)
        return -1;
    const int end = headerEnd();
    if (end == 0)
        return taken;

    // With a plain 10-byte header and a first chunk of 30 bytes that fits the buffer, the surplus
    // is 20 and the answer 10, which leaves those 20 bytes counted as unused.
    const int surplus = m_headerLength - end; // inflatable bytes we buffered
    svg_free(m_headerBuffer);
    m_headerBuffer = nullptr;
    // Negative window bits mean raw deflate data to zlib, as the gzip header has been taken off
    // here.
    if (!initialiseInflation(-MAX_WBITS))
        return -1;
    return std::max(0, taken - surplus);
}

void GZipDecoder::noteInflated(const unsigned char* data, unsigned length)
{
    m_crc = crc32(m_crc, data, length);
    // The mask keeps the count at 32 bits where unsigned long is wider.
    m_inflatedLength = (m_inflatedLength + length) & 0xFFFFFFFFUL;
}

int GZipDecoder::decodeTrailer(const char* data, int length)
{
    const int taken = std::min(kTrailerSize - m_trailerLength, length);
    if (taken > 0)
        std::memcpy(m_trailer + m_trailerLength, data, static_cast<std::size_t>(taken));
    m_trailerLength += taken;
    // The trailer may arrive over several calls, so it is judged only once all eight bytes are
    // held.
    if (m_trailerLength == kTrailerSize
        && (readLittleEndian32(m_trailer) != m_crc
            || readLittleEndian32(m_trailer + 4) != m_inflatedLength))
        return -1;
    return taken;
}

bool GZipDecoder::trailerComplete() const
{
    return m_trailerLength == kTrailerSize;
}
