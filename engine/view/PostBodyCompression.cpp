/*
 * Compresses a block of bytes once, in the constructor, and from then on exposes either the result
 * or the caller's own data through the same pointer and length. The encoding passed in is left
 * alone on success and emptied otherwise, so it has to be read after construction. Uncompressed
 * data is not copied and must outlive the object.
 */
#include "PostBodyCompression.h"

#include <cstring>
#include <zlib.h>

#include "SVGCRC32.h"

namespace {

const uint8_t kGzipHeader[10] = {0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 0};

// Ample for any input: deflate grows incompressible data only by a few
// bytes per block.
uint64_t bufferSizeFor(uint32_t length)
{
    return 2 * uint64_t(length) + 100;
}

void putLittleEndian32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

voidpf allocate(voidpf, uInt items, uInt size)
{
    return svg_malloc(static_cast<std::size_t>(items) * size);
}

void release(voidpf, voidpf block)
{
    svg_free(block);
}

} // namespace

PostBodyCompression::PostBodyCompression(const void* data, uint32_t length, XPString& encoding)
    : m_data(data), m_length(length)
{
    const bool gzip = std::strcmp(encoding.c_str(), "gzip") == 0;
    const bool deflate = std::strcmp(encoding.c_str(), "deflate") == 0;
    if ((gzip || deflate) && data && compress(data, length, gzip))
        return;
    encoding = XPString("");
    m_data = data;
    m_length = length;
}

PostBodyCompression::~PostBodyCompression()
{
    svg_free(m_buffer);
}

bool PostBodyCompression::compress(const void* data, uint32_t length, bool gzip)
{
    const uint64_t size = bufferSizeFor(length);
    // The size is computed in 64 bits, so a length above 2147483597 is caught here instead of
    // wrapping.
    if (size > 0xFFFFFFFFu)
        return false;
    m_buffer = static_cast<uint8_t*>(svg_malloc(static_cast<std::size_t>(size)));
    if (!m_buffer)
        return false;

    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    stream.zalloc = &allocate;
    stream.zfree = &release;
    // Negative window bits make zlib write raw deflate, since the gzip header and trailer are
    // added by hand; 15 makes it write the zlib wrapper itself.
    if (deflateInit2(&stream, 9, Z_DEFLATED, gzip ? -15 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    const uint32_t headerLength = gzip ? sizeof kGzipHeader : 0;
    if (gzip)
        std::memcpy(m_buffer, kGzipHeader, sizeof kGzipHeader);
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream.avail_in = length;
    stream.next_out = m_buffer + headerLength;
    stream.avail_out = static_cast<uInt>(size - headerLength);
    // One call has to finish the stream; on any other result the buffer is left for the destructor
    // to free.
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return false;
    uint32_t used = headerLength + static_cast<uint32_t>(stream.total_out);
    if (gzip) {
        if (size - used < 8)
            return false;
        // Both trailer values describe the input, not the compressed bytes.
        putLittleEndian32(m_buffer + used, SVGCRC32(data, length));
        putLittleEndian32(m_buffer + used + 4, length);
        used += 8;
    }
    m_data = m_buffer;
    m_length = used;
    return true;
}
