#include "StripCompressedPng.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "WorkOnThreads.h"

namespace {

// Strips of about this many bytes of pixels (whole rows), this many
// compressed at once. Each round starts its threads anew and each strip
// resets its compressor and ends with a flush: strips of 512 KiB (two
// rounds for a 1024 x 1024 picture) wrote the empty picture 1.5 ms faster
// than strips of 128 KiB, and the 4000 x 4000 one a sixth faster.
constexpr size_t kStripBytes = size_t(512) << 10;
constexpr int kWorkers = 4;
// Run lengths need no more window than a pixel, but the compressor slides
// its window (and its tables with it) each time the window fills, which is
// most of the work on a picture with little in it: the largest window
// slides a quarter as often as one of 8 KiB (a third fewer instructions in
// all), for 200 KiB a compressor. The output is the same bytes.
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 7;

// Each byte less the one a pixel to its left (PNG's "sub" filter): runs of
// equal pixels become runs of zeros, which run-length matching takes at
// little cost.
void subFiltered(const uint8_t* row, size_t rowBytes, uint8_t* out)
{
    out[0] = 1;
    for (size_t i = 0; i < 4 && i < rowBytes; ++i)
        out[1 + i] = row[i];
    for (size_t i = 4; i < rowBytes; ++i)
        out[1 + i] = static_cast<uint8_t>(row[i] - row[i - 4]);
}

// A worker: its compressor and room for one strip's piece, both made on
// the calling thread before any work starts.
class Worker {
public:
    Worker(size_t rowBytes, int rowsPerStrip) : m_filtered(new uint8_t[rowBytes + 1]), m_rowBytes(rowBytes)
    {
        // Raw deflate (the zlib header and checksum are written around the
        // pieces), matching the previous bytes only: run lengths compress
        // drawn pictures about as well as a full search, in half the time.
        m_ready = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -kWindowBits, kMemoryLevel, Z_RLE) == Z_OK;
        if (!m_ready)
            return;
        // The most one strip can take, flushes included; only what a piece
        // fills is ever touched.
        m_room = deflateBound(&m_stream, uLong((rowBytes + 1) * size_t(rowsPerStrip))) + 64;
        m_piece.reset(new uint8_t[m_room]);
    }
    ~Worker()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    bool ready() const { return m_ready; }
    // Compresses rows [first, end); the last strip ends the stream.
    void compress(const uint8_t* rows, int first, int end, bool last)
    {
        m_ok = deflateReset(&m_stream) == Z_OK;
        m_adler = adler32(0, nullptr, 0);
        m_inflated = 0;
        m_stream.next_out = m_piece.get();
        m_stream.avail_out = uInt(m_room);
        for (int y = first; y < end && m_ok; ++y) {
            subFiltered(rows + size_t(y) * m_rowBytes, m_rowBytes, m_filtered.get());
            m_adler = adler32(m_adler, m_filtered.get(), uInt(m_rowBytes + 1));
            m_inflated += m_rowBytes + 1;
            m_stream.next_in = m_filtered.get();
            m_stream.avail_in = uInt(m_rowBytes + 1);
            const int flush = y + 1 < end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
            const int status = deflate(&m_stream, flush);
            // The room is enough for the whole strip: every byte is taken
            // in, and the stream's end is reached where asked for.
            m_ok = m_stream.avail_in == 0 && (flush == Z_FINISH ? status == Z_STREAM_END : status == Z_OK);
        }
    }
    bool ok() const { return m_ok; }
    const uint8_t* piece() const { return m_piece.get(); }
    size_t pieceSize() const { return m_room - m_stream.avail_out; }
    uLong adler() const { return m_adler; }
    size_t inflated() const { return m_inflated; }

private:
    z_stream m_stream = {};
    bool m_ready = false;
    bool m_ok = false;
    std::unique_ptr<uint8_t[]> m_filtered;
    std::unique_ptr<uint8_t[]> m_piece;
    size_t m_rowBytes;
    size_t m_room = 0;
    uLong m_adler = 0;
    size_t m_inflated = 0;
};

void putBigEndian(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A chunk: its length, type and data, and the CRC of type and data.
bool writeChunk(std::FILE* file, const char (&type)[5], const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFFu)
        return false;
    uint8_t head[8];
    putBigEndian(head, uint32_t(size));
    std::copy(type, type + 4, head + 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size)
        crc = crc32(crc, data, uInt(size));
    uint8_t tail[4];
    putBigEndian(tail, uint32_t(crc));
    return std::fwrite(head, 1, sizeof head, file) == sizeof head &&
           (size == 0 || std::fwrite(data, 1, size, file) == size) &&
           std::fwrite(tail, 1, sizeof tail, file) == sizeof tail;
}

bool writeHead(std::FILE* file, int width, int height)
{
    static const uint8_t kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    uint8_t header[13];
    putBigEndian(header, uint32_t(width));
    putBigEndian(header + 4, uint32_t(height));
    // 8 bits a sample, red, green, blue and alpha; deflate, adaptive
    // filters, no interlacing.
    const uint8_t kinds[5] = {8, 6, 0, 0, 0};
    std::copy(kinds, kinds + 5, header + 8);
    // The colours are sRGB, for perceptual rendering.
    const uint8_t srgb = 0;
    // The zlib stream's header: deflate with a window of up to 32 KiB, at
    // the default level.
    static const uint8_t kZlibHeader[2] = {0x78, 0x9C};
    return std::fwrite(kSignature, 1, sizeof kSignature, file) == sizeof kSignature &&
           writeChunk(file, "IHDR", header, sizeof header) && writeChunk(file, "sRGB", &srgb, 1) &&
           writeChunk(file, "IDAT", kZlibHeader, sizeof kZlibHeader);
}

} // namespace

bool writeStripCompressedPng(std::FILE* file, const uint8_t* rows, int width, int height)
{
    if (!file || width <= 0 || height <= 0)
        return false;
    const size_t rowBytes = size_t(width) * 4;
    const int rowsPerStrip = int(std::clamp<size_t>(kStripBytes / rowBytes, 1, size_t(height)));
    const int strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    std::vector<std::unique_ptr<Worker>> workers;
    try {
        for (int w = 0; w < std::min(kWorkers, strips); ++w) {
            workers.push_back(std::make_unique<Worker>(rowBytes, rowsPerStrip));
            if (!workers.back()->ready())
                return false;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!writeHead(file, width, height))
        return false;
    uLong adler = adler32(0, nullptr, 0);
    for (int first = 0; first < strips; first += int(workers.size())) {
        const int round = std::min(int(workers.size()), strips - first);
        const auto work = [&](int w) {
            const int strip = first + w;
            workers[size_t(w)]->compress(rows, strip * rowsPerStrip, std::min(height, (strip + 1) * rowsPerStrip),
                                         strip + 1 == strips);
        };
        // The first strip of the round on this thread, the others beside it.
        workOnThreads(round, work);
        for (int w = 0; w < round; ++w) {
            const Worker& worker = *workers[size_t(w)];
            if (!worker.ok() || !writeChunk(file, "IDAT", worker.piece(), worker.pieceSize()))
                return false;
            adler = adler32_combine(adler, worker.adler(), z_off_t(worker.inflated()));
        }
    }
    uint8_t checksum[4];
    putBigEndian(checksum, uint32_t(adler));
    return writeChunk(file, "IDAT", checksum, sizeof checksum) && writeChunk(file, "IEND", nullptr, 0);
}
