#include "ZLibBasedDecoder.h"

#include <cstring>
#include <limits>

extern "C" voidpf zlibAlloc(voidpf, uInt items, uInt size)
{
    if (size != 0 && items > std::numeric_limits<std::size_t>::max() / size)
        return Z_NULL;
    return svg_calloc(items, size);
}

extern "C" void zlibFree(voidpf, voidpf block)
{
    if (block)
        svg_free(block);
}

ZLibBasedDecoder::ZLibBasedDecoder(Decoder* next)
    : m_next(next)
{
    std::memset(&m_stream, 0, sizeof m_stream);
    m_stream.zalloc = zlibAlloc;
    m_stream.zfree = zlibFree;
    m_stream.opaque = Z_NULL;
}

ZLibBasedDecoder::~ZLibBasedDecoder()
{
    svg_free(m_headerBuffer);
    svg_free(m_outputBuffer);
    if (m_inflating)
        inflateEnd(&m_stream);
    delete m_next;
}

bool ZLibBasedDecoder::initialiseInflation(int windowBits)
{
    m_headerDone = true;
    if (inflateInit2(&m_stream, windowBits) != Z_OK)
        return false;
    m_inflating = true;
    return true;
}

void ZLibBasedDecoder::noteInflated(const unsigned char*, unsigned) {}

int ZLibBasedDecoder::decodeTrailer(const char*, int) { return 0; }

bool ZLibBasedDecoder::trailerComplete() const { return true; }

bool ZLibBasedDecoder::fail()
{
    m_finished = true;
    m_failed = true;
    return false;
}

bool ZLibBasedDecoder::decode(const char* data, int length, bool last)
{
    if (m_finished)
        return !m_failed && length >= 0 && length <= kMaxTrailingBytes;
    if (!m_next || length < 0 || (length > 0 && !data))
        return fail();

    const unsigned char* in = reinterpret_cast<const unsigned char*>(data);
    unsigned left = static_cast<unsigned>(length);

    if (!m_headerDone) {
        const int used = decodeHeader(data, length);
        if (used < 0 || used > length)
            return fail();
        if (!m_headerDone)
            return (m_headerLength >= kHeaderBufferSize || last) ? fail() : true;
        in += used;
        left -= static_cast<unsigned>(used);
    }

    if (!m_inflateEnded && left > 0) {
        unsigned consumed = 0;
        if (!inflateBlock(in, left, consumed))
            return fail();
        in += consumed;
        left -= consumed;
    }

    if (m_inflateEnded) {
        const int used = decodeTrailer(reinterpret_cast<const char*>(in), static_cast<int>(left));
        if (used < 0)
            return fail();
        in += used;
        left -= static_cast<unsigned>(used);
        if (trailerComplete()) {
            m_finished = true;
            if (!deliverFinalSlice())
                return fail();
            // The call that reaches the end succeeds: the next stage has its
            // final block, and what follows the end in this block is not
            // looked at. Only later blocks are held to the tolerance.
            return true;
        }
    }

    // A final block that leaves the stream unfinished means truncated data.
    return last ? fail() : true;
}

bool ZLibBasedDecoder::inflateBlock(const unsigned char* data, unsigned length, unsigned& consumed)
{
    if (!m_outputBuffer) {
        m_outputBuffer = static_cast<unsigned char*>(svg_malloc(kOutputBufferSize));
        if (!m_outputBuffer)
            return false;
    }
    m_stream.next_in = const_cast<Bytef*>(data);
    m_stream.avail_in = length;

    // Keep inflating while zlib fills the whole buffer: it may still hold
    // output after the input is used up, and stopping then would lose it.
    for (;;) {
        m_stream.next_out = m_outputBuffer;
        m_stream.avail_out = kOutputBufferSize;
        int result = inflate(&m_stream, Z_NO_FLUSH);
        const unsigned produced = kOutputBufferSize - m_stream.avail_out;
        if (result == Z_BUF_ERROR)
            result = Z_OK; // no progress possible: zlib needs more input
        if (result != Z_OK && result != Z_STREAM_END)
            return false;
        noteInflated(m_outputBuffer, produced);
        if (result == Z_STREAM_END) {
            m_inflateEnded = true;
            m_finalSliceLength = produced;
            break;
        }
        if (produced > 0 && !m_next->decode(reinterpret_cast<const char*>(m_outputBuffer),
                                            static_cast<int>(produced), false))
            return false;
        if (m_stream.avail_out != 0)
            break;
    }
    consumed = length - m_stream.avail_in;
    return true;
}

bool ZLibBasedDecoder::deliverFinalSlice()
{
    // The next stage always gets exactly one final block, even when zlib
    // reported the end without new output.
    static const char nothing = 0;
    const char* slice = m_outputBuffer ? reinterpret_cast<const char*>(m_outputBuffer) : &nothing;
    const int length = static_cast<int>(m_finalSliceLength);
    m_finalSliceLength = 0;
    return m_next->decode(slice, length, true);
}
