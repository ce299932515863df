#include "StripCompressedPng.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <new>
#include <vector>

#include "RunLengthDeflate.h"
#include "WorkOnThreads.h"
#include "common/AvailableCores.h"

namespace {

// Strips of about this many bytes of pixels (whole rows). The threads take
// the strips one after another as each finishes its last, so that a strip
// whose rows hold more to compress holds up only the thread on it (rounds
// of four strips of 512 KiB waited for the slowest of each: the nested
// opacity's picture took 15 ms, 12 now); the pieces are written in order as
// they are ready. More strips share the work more evenly, but each starts
// its codes afresh and ends with an empty block.
constexpr size_t kStripBytes = size_t(128) << 10;
// Threads compressing, at most (fewer where the process may run on fewer
// processors). Every compressor's memory is new to the process, and a
// thread's start and its first touch of that memory cost more than
// compressing a strip of the small shapes (about 0.3 ms against 0.1):
// writing that picture in a new process took 6.0 ms with three threads or
// four, 7.4 with six and 9.3 with eight, the empty picture 3.8, 4.2, 5.4
// and 6.9; the shapes less the empty picture, 2.3, 2.0, 2.0 and 2.4.
constexpr int kMostWorkers = 4;
// Pieces compressed and not yet written, most, for each thread compressing:
// a strip that takes long holds up the writing of those after it, not
// their compressing.
constexpr int kPiecesInHandPerWorker = 2;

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

// The compressed bytes of one strip, with what the stream's checksum
// needs of it.
struct Piece {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    uLong adler = 0;
    size_t inflated = 0;
    bool ready = false;
};

// A compressor and the filtered rows of a strip, made by the thread that
// uses them: their first touch then falls on the threads side by side.
class Compressor {
public:
    Compressor(size_t rowBytes, int rowsPerStrip)
        : m_filtered(new uint8_t[(rowBytes + 1) * size_t(rowsPerStrip)]), m_rowBytes(rowBytes)
    {
    }

    // The most a strip of this many rows of rowBytes can take, its end
    // included.
    static size_t room(size_t rowBytes, int rows) { return RunLengthDeflate::mostBytes((rowBytes + 1) * size_t(rows)); }
    // Compresses rows [first, end) into the piece, whose bytes have room
    // for them; the last strip ends the stream. False when they do not fit.
    bool compress(const uint8_t* rows, int first, int end, bool last, size_t room, Piece& piece)
    {
        uint8_t* filtered = m_filtered.get();
        for (int y = first; y < end; ++y)
            subFiltered(rows + size_t(y) * m_rowBytes, m_rowBytes, filtered + size_t(y - first) * (m_rowBytes + 1));
        piece.inflated = size_t(end - first) * (m_rowBytes + 1);
        piece.adler = adler32_z(adler32(0, nullptr, 0), filtered, piece.inflated);
        piece.size = m_deflate.compress(filtered, piece.inflated, last, piece.bytes.get(), room);
        return piece.size != 0;
    }

private:
    std::unique_ptr<uint8_t[]> m_filtered;
    size_t m_rowBytes;
    RunLengthDeflate m_deflate;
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
    // The zlib stream's header: deflate with a window of up to 32 KiB,
    // marked as compressed at the fastest level.
    static const uint8_t kZlibHeader[2] = {0x78, 0x01};
    return std::fwrite(kSignature, 1, sizeof kSignature, file) == sizeof kSignature &&
           writeChunk(file, "IHDR", header, sizeof header) && writeChunk(file, "sRGB", &srgb, 1) &&
           writeChunk(file, "IDAT", kZlibHeader, sizeof kZlibHeader);
}

// The strips of one picture, taken in order by whichever thread is free
// and written in order by whichever thread finishes the piece that is
// next: at most a few pieces a thread are held at once.
class StripWriting {
public:
    StripWriting(std::FILE* file, const uint8_t* rows, int height, int rowsPerStrip, int workers)
        : m_file(file), m_rows(rows), m_height(height), m_rowsPerStrip(rowsPerStrip),
          m_strips((height + rowsPerStrip - 1) / rowsPerStrip),
          m_pieces(size_t(std::min(m_strips, workers * kPiecesInHandPerWorker)))
    {
    }

    int strips() const { return m_strips; }
    // Room in every piece for the longest strip; false without memory.
    bool makeRoom(size_t room)
    {
        m_room = room;
        for (Piece& piece : m_pieces) {
            piece.bytes.reset(new (std::nothrow) uint8_t[room]);
            if (!piece.bytes)
                return false;
        }
        return true;
    }

    // A thread's part: strips until there are none left or one failed.
    void work(size_t rowBytes)
    {
        std::unique_ptr<Compressor> compressor;
        try {
            compressor = std::make_unique<Compressor>(rowBytes, m_rowsPerStrip);
        } catch (const std::bad_alloc&) {
        }
        if (!compressor) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_failed = true;
            m_changed.notify_all();
            return;
        }
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The next strip's piece is free once the strip that had it
            // before is written.
            m_changed.wait(lock, [&] {
                return m_failed || m_next >= m_strips || m_next - m_written < int(m_pieces.size());
            });
            if (m_failed || m_next >= m_strips)
                return;
            const int strip = m_next++;
            Piece& piece = pieceOf(strip);
            lock.unlock();
            const int first = strip * m_rowsPerStrip;
            const bool ok = compressor->compress(m_rows, first, std::min(m_height, first + m_rowsPerStrip),
                                                 strip + 1 == m_strips, m_room, piece);
            lock.lock();
            piece.ready = true;
            m_failed = m_failed || !ok || !writeReady();
            m_changed.notify_all();
        }
    }

    // After every thread's part: whether all was written, and the stream's
    // checksum.
    bool done() const { return !m_failed && m_written == m_strips; }
    uLong adler() const { return m_adler; }

private:
    Piece& pieceOf(int strip) { return m_pieces[size_t(strip) % m_pieces.size()]; }

    // With the lock held: writes the pieces that are next in order and
    // ready; false when the file cannot be written.
    bool writeReady()
    {
        for (Piece* next = &pieceOf(m_written); m_written < m_strips && next->ready; next = &pieceOf(m_written)) {
            if (!writeChunk(m_file, "IDAT", next->bytes.get(), next->size))
                return false;
            m_adler = adler32_combine(m_adler, next->adler, z_off_t(next->inflated));
            next->ready = false;
            ++m_written;
        }
        return true;
    }

    std::FILE* m_file;
    const uint8_t* m_rows;
    int m_height;
    int m_rowsPerStrip;
    int m_strips;
    size_t m_room = 0;
    std::vector<Piece> m_pieces;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_next = 0;
    int m_written = 0;
    bool m_failed = false;
    uLong m_adler = adler32(0, nullptr, 0);
};

} // namespace

bool writeStripCompressedPng(std::FILE* file, const uint8_t* rows, int width, int height)
{
    if (!file || width <= 0 || height <= 0)
        return false;
    const size_t rowBytes = size_t(width) * 4;
    const int rowsPerStrip = int(std::clamp<size_t>(kStripBytes / rowBytes, 1, size_t(height)));
    const int workers = int(std::min<unsigned>(kMostWorkers, maker::availableCores()));
    StripWriting writing(file, rows, height, rowsPerStrip, workers);
    if (!writing.makeRoom(Compressor::room(rowBytes, rowsPerStrip)) || !writeHead(file, width, height))
        return false;
    workOnThreads(std::min(workers, writing.strips()), [&](int) { writing.work(rowBytes); });
    if (!writing.done())
        return false;
    uint8_t checksum[4];
    putBigEndian(checksum, uint32_t(writing.adler()));
    return writeChunk(file, "IDAT", checksum, sizeof checksum) && writeChunk(file, "IEND", nullptr, 0);
}
