#include "CellRaster.h"

#include "BandHelpers.h"
#include "common/AvailableCores.h"
#include "common/HugePageBlocks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace zyg {

namespace {

// The most memory the cells of one band take; a region with more rows is
// drawn in several bands.
constexpr size_t kMaxCellBytes = size_t(4) << 20;
// The same for a path short enough to be drawn on one thread: each band
// produces its outline again, which costs such a path little, and the
// cells its segments walk through are still in the cache when the sweep
// reads them (with bands four times larger, the sweep of a few long
// segments crossing a large region mostly waited for memory).
constexpr size_t kMaxShortPathCellBytes = size_t(256) << 10;

// 24.8 fixed point.
constexpr int32_t kOne = kCellUnits;
// Each pixel is swept as this many rows and columns of cells, each under
// the winding rule on its own. A cell sees only the sum of what the edges
// through it cover: where edges meet within a pixel (a path crossing
// itself, the pieces of a stroke overlapping) the rule then tells which
// parts are covered twice to within a sixteenth of the pixel. Pixel-wide
// cells that more than one piece crossed are split into as many columns
// when swept.
constexpr int32_t kSubrows = kCellRowsPerPixel;
constexpr int32_t kSubcolumns = 4;
constexpr int32_t kSubcolumnShift = 2;
// What the pieces of a band's pixel-wide cells may take, as a share of
// the cells' own memory: beyond that its cells sum what crosses them.
constexpr size_t kPieceBytesPerCellByte = 2;
// The value of a fully covered pixel: cover times twice the pixel's width,
// less its doubled area.
constexpr int64_t kFull = int64_t(kOne) * kOne * 2;
// A cell row with at least one cell in this many touched is swept cell by
// cell.
constexpr size_t kDenseFraction = 4;

// At most this many threads (the render's own and the band helpers) draw
// the bands of one region, each with cells of its own; a path of at least
// kLongPathSegments segments keeps more of them busy enough to pay for
// their cells' memory.
constexpr unsigned kMostBandThreads = 4;
constexpr unsigned kMostBandThreadsOfLongPath = 7;
constexpr size_t kLongPathSegments = 100000;
// Regions of fewer bands are drawn on the calling thread alone: handing
// bands over and waiting for the helpers costs more than a few bands take.
// So are paths of fewer segments, whose bands each take little more than
// their sweep.
constexpr int32_t kLeastThreadedBands = 3;
constexpr size_t kLeastThreadedSegments = 64;
// Cell memory kept for this many renders at once: the threads that draw
// small shapes in the background and the one that owns them, or a
// region's own thread (band helpers keep memory of their own).
constexpr size_t kPoolSlots = 12;
// A slot growing to make room takes at least twice its memory, up to this.
constexpr size_t kMostSlotGrowth = size_t(16) << 20;

}  // namespace

// Cleared memory for cells, mapped fresh: the system hands it out cleared,
// so it needs no clearing of its own, and filling it costs a page fault
// per huge page rather than per small one.
CellMemory::~CellMemory()
{
    release();
}

bool CellMemory::make(size_t bytes)
{
    release();
    const size_t length = maker::pageRounded(bytes);
    m_bytes = static_cast<unsigned char*>(maker::kMapsHugePageBlocks ? maker::mapHugePageBlock(length, length)
                                                                     : std::calloc(length, 1));
    m_length = m_bytes ? length : 0;
    return m_bytes != nullptr;
}

void CellMemory::release()
{
    if (m_bytes && maker::kMapsHugePageBlocks)
        maker::unmapHugePageBlock(m_bytes, m_length);
    else
        std::free(m_bytes);
    m_bytes = nullptr;
    m_length = 0;
}

namespace {

// Cell memory kept from one render to the next, one slot for each thread
// that may draw at once; drawings do not nest, but a render that finds
// every slot taken makes cells of its own, so that the memory left behind
// stays bounded. A slot keeps only the pages its renders touched.
struct CellPool {
    struct Slot {
        CellMemory memory;
        bool inUse = false;
    };
    std::mutex lock;
    Slot slots[kPoolSlots];
};

// Never destroyed: the engine may stop the library from its own exit-time
// destructor, after the statics made since have been destroyed.
CellPool& cellPool()
{
    static auto* s_pool = new CellPool();
    return *s_pool;
}

// Makes memory kept from one render to the next (a slot's, or a band
// helper's) hold at least `bytes`. Cells are kept cleared between
// renders, so new memory starts so. It grows to at least twice what it
// held: regions a little wider each time would otherwise map it afresh at
// every render, and each fresh page's first touch is a fault (on a virtual
// machine, the dashed paths' drawing spent a sixth of its time in them).
// Only the pages renders touch take memory.
bool holdsCells(CellMemory& memory, size_t bytes)
{
    const size_t grown = std::max(bytes, std::min(2 * memory.size(), kMostSlotGrowth));
    return memory.size() >= bytes || memory.make(grown) || memory.make(bytes);
}

// Where a segment crosses evenly spaced lines: starting from start, the
// coordinate grows by numerator / denominator to the first line and by
// step / denominator from each line to the next, rounded down, without a
// division per line.
class Crossings {
public:
    Crossings() = default;
    Crossings(int32_t start, int64_t numerator, int64_t step, int64_t denominator) : m_denominator(denominator)
    {
        const int64_t first = floorDivide(numerator, denominator);
        m_value = start + static_cast<int32_t>(first);
        m_remainder = numerator - first * denominator;
        m_lift = floorDivide(step, denominator);
        m_rest = step - m_lift * denominator;
    }
    int32_t value() const { return m_value; }
    void next()
    {
        m_value += static_cast<int32_t>(m_lift);
        m_remainder += m_rest;
        if (m_remainder >= m_denominator) {
            m_remainder -= m_denominator;
            ++m_value;
        }
    }

private:
    static int64_t floorDivide(int64_t a, int64_t b)
    {
        const int64_t quotient = a / b;
        return quotient * b > a ? quotient - 1 : quotient;
    }

    int64_t m_denominator = 1;
    int32_t m_value = 0;
    int64_t m_remainder = 0;
    int64_t m_lift = 0;
    int64_t m_rest = 0;
};

// Sets out[first, last) to value: short runs (most, where edges cross a
// row) byte by byte, long ones at once.
inline void fillRun(uint8_t* out, int32_t first, int32_t last, uint8_t value)
{
    constexpr int32_t kShortRun = 16;
    if (last - first < kShortRun) {
        for (int32_t x = first; x < last; ++x)
            out[x] = value;
    } else {
        std::memset(out + first, value, size_t(last - first));
    }
}

// How many bits of word are set, without a call into the compiler's
// library (the baseline instruction set has no population count).
inline size_t bitsSet(uint64_t word)
{
    word -= (word >> 1) & 0x5555555555555555u;
    word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
    word = (word + (word >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return size_t((word * 0x0101010101010101u) >> 56);
}

} // namespace

bool CellRaster::canRender(const IntRect& region)
{
    return !region.isEmpty() &&
           (size_t(region.width()) * kSubcolumns + 1) * kSubrows * sizeof(Cell) <= kMaxCellBytes;
}

bool CellRaster::drawsAlone(size_t segments)
{
    return segments < kLeastThreadedSegments;
}

// A part of the region is no wider and no taller, so it has no more bands.
bool CellRaster::drawsAlone(size_t segments, const IntRect& region)
{
    if (drawsAlone(segments) || region.isEmpty())
        return true;
    const size_t height = size_t(region.height());
    const size_t quarterColumns = (size_t(region.width()) << kSubcolumnShift) + 1;
    const size_t rows = std::clamp<size_t>(kMaxCellBytes / (quarterColumns * kSubrows * sizeof(Cell)), 1, height);
    return (height + rows - 1) / rows < size_t(kLeastThreadedBands);
}

bool CellRaster::startRegion(const Mask& mask, size_t segments, CellMemory* kept)
{
    if (!canRender(mask.region))
        return false;
    const bool shortPath = drawsAlone(segments);
    const size_t bandBytes = shortPath ? kMaxShortPathCellBytes : kMaxCellBytes;
    m_region = mask.region;
    m_width = mask.region.width();
    const size_t height = size_t(mask.region.height());
    const size_t quarterColumns = (size_t(m_width) << kSubcolumnShift) + 1;
    const size_t pixelColumns = size_t(m_width) + 1;
    const size_t quarterWords = (quarterColumns + 63) / 64;
    const size_t quarterMarkWords = (quarterWords + 63) / 64;
    const auto rowsOf = [&](size_t columns) {
        return std::clamp<size_t>(bandBytes / (columns * kSubrows * sizeof(Cell)), 1, height);
    };
    // A short path's band of pixel-wide cells whose pieces overflow is
    // drawn again in bands of quarter-wide cells that fit the same memory.
    m_quarterRows = static_cast<int32_t>(rowsOf(quarterColumns));
    m_maxRows = shortPath ? static_cast<int32_t>(rowsOf(pixelColumns)) : m_quarterRows;
    // The cells, then a pixel row's steps (the width and one more), then
    // the touched bits and their words' marks, then (for pixel-wide cells)
    // their pieces' links and the pieces.
    const size_t pixelCells = shortPath ? pixelColumns * size_t(m_maxRows) * kSubrows : 0;
    const size_t cells = std::max(quarterColumns * size_t(m_quarterRows) * kSubrows, pixelCells);
    const size_t stepsOffset = cells * sizeof(Cell);
    const size_t stepBitsOffset = stepsOffset + quarterColumns * sizeof(int64_t);
    const size_t touchedOffset = stepBitsOffset + quarterWords * sizeof(uint64_t);
    const size_t marksOffset = touchedOffset + size_t(m_maxRows) * kSubrows * quarterWords * sizeof(uint64_t);
    const size_t linksOffset = marksOffset + size_t(m_maxRows) * kSubrows * quarterMarkWords * sizeof(uint64_t);
    const size_t piecesOffset = linksOffset + pixelCells * sizeof(uint32_t);
    const size_t pieceCapacity =
        std::min<size_t>(pixelCells * sizeof(Cell) * kPieceBytesPerCellByte / sizeof(Piece), kSplitCell - 1);
    const size_t bytes = piecesOffset + pieceCapacity * sizeof(Piece);
    CellMemory* memory = kept;
    CellPool::Slot* slot = nullptr;
    if (!memory) {
        CellPool& pool = cellPool();
        const std::lock_guard<std::mutex> hold(pool.lock);
        for (CellPool::Slot& candidate : pool.slots) {
            if (!candidate.inUse) {
                slot = &candidate;
                slot->inUse = true;
                memory = &slot->memory;
                break;
            }
        }
    }
    if (!memory) {
        if (!m_ownMemory.make(bytes))
            return false;
        memory = &m_ownMemory;
    } else if (!holdsCells(*memory, bytes)) {
        if (slot) {
            const std::lock_guard<std::mutex> hold(cellPool().lock);
            slot->inUse = false;
        }
        return false;
    }
    m_slot = slot;
    m_memory = memory;
    unsigned char* const start = memory->bytes();
    m_cells = reinterpret_cast<Cell*>(start);
    m_steps = reinterpret_cast<int64_t*>(start + stepsOffset);
    m_stepBits = reinterpret_cast<uint64_t*>(start + stepBitsOffset);
    m_touched = reinterpret_cast<uint64_t*>(start + touchedOffset);
    m_touchedWordMarks = reinterpret_cast<uint64_t*>(start + marksOffset);
    m_pixelWideLinks = shortPath ? reinterpret_cast<uint32_t*>(start + linksOffset) : nullptr;
    m_pieces = shortPath ? reinterpret_cast<Piece*>(start + piecesOffset) : nullptr;
    m_pieceCapacity = static_cast<uint32_t>(pieceCapacity);
    m_pieceCount = 0;
    useColumns(shortPath ? 0 : kSubcolumnShift);
    return true;
}

void CellRaster::useColumns(int32_t shift)
{
    m_columnShift = shift;
    m_columns = (size_t(m_width) << shift) + 1;
    m_touchedWords = (m_columns + 63) / 64;
    m_markWords = (m_touchedWords + 63) / 64;
    m_pieceLinks = shift == 0 ? m_pixelWideLinks : nullptr;
}

void CellRaster::finishRegion()
{
    // The next region may lay out its cells where the pieces lie.
    m_mostPieces = std::max(m_mostPieces, m_pieceCount);
    if (m_pieces)
        std::memset(static_cast<void*>(m_pieces), 0, size_t(m_mostPieces) * sizeof(Piece));
    m_mostPieces = 0;
    m_pieceCount = 0;
    // Every band's sweep leaves the cells, steps and bits cleared.
    if (m_slot) {
        CellPool& pool = cellPool();
        const std::lock_guard<std::mutex> hold(pool.lock);
        static_cast<CellPool::Slot*>(m_slot)->inUse = false;
    } else if (m_memory == &m_ownMemory) {
        m_ownMemory.release();
    }
    m_slot = nullptr;
    m_memory = nullptr;
    m_cells = nullptr;
    m_steps = nullptr;
    m_stepBits = nullptr;
    m_touched = nullptr;
    m_touchedWordMarks = nullptr;
    m_pieceLinks = nullptr;
    m_pixelWideLinks = nullptr;
    m_pieces = nullptr;
}

void CellRaster::releaseMemory()
{
    CellPool& pool = cellPool();
    const std::lock_guard<std::mutex> hold(pool.lock);
    for (CellPool::Slot& slot : pool.slots) {
        if (!slot.inUse)
            slot.memory.release();
    }
}

bool CellRaster::renderBands(const Mask& mask, bool evenOdd, double scale, size_t segments, ProduceBand produce,
                             void* context, FinishedRows* finished)
{
    CellRaster raster;
    if (!raster.startRegion(mask, segments))
        return false;
    const int32_t bands = (mask.region.height() + raster.m_maxRows - 1) / raster.m_maxRows;
    RepeatedCoverage& kept = RepeatedCoverage::ofThisThread();
    if (bands == 1 && drawsAlone(segments) &&
        size_t(mask.region.width()) * size_t(mask.region.height()) <= RepeatedCoverage::kMostBytes &&
        kept.worthComparing()) {
        bool taken = false;
        const bool drawn = raster.drawRepeatable(kept, mask, evenOdd, scale, segments, produce, context, taken);
        if (taken) {
            raster.finishRegion();
            if (drawn && finished)
                finished->take(mask);
            return drawn;
        }
    }
    std::atomic<int32_t> nextBand{0};
    std::atomic<bool> failed{false};
    unsigned helpers = 0;
    if (!drawsAlone(segments, mask.region)) {
        const unsigned most = segments >= kLongPathSegments ? kMostBandThreadsOfLongPath : kMostBandThreads;
        helpers = std::min({maker::availableCores(), most, static_cast<unsigned>(bands)}) - 1;
    }
    // Each helper draws with cells of its own, in the memory it keeps.
    const auto helperDraws = [&](CellMemory& memory) {
        // A helper without cells leaves its share to the others.
        CellRaster own;
        if (!own.startRegion(mask, segments, &memory))
            return;
        own.drawBands(mask, evenOdd, scale, produce, context, nextBand, failed, finished);
        own.finishRegion();
    };
    using HelperDraws = decltype(helperDraws);
    {
        const BandHandOver handOver(
            helpers, [](void* work, CellMemory& memory) { (*static_cast<const HelperDraws*>(work))(memory); },
            const_cast<void*>(static_cast<const void*>(&helperDraws)));
        raster.drawBands(mask, evenOdd, scale, produce, context, nextBand, failed, finished);
    }
    raster.finishRegion();
    return !failed;
}

bool CellRaster::drawRepeatable(RepeatedCoverage& kept, const Mask& mask, bool evenOdd, double scale, size_t segments,
                                ProduceBand produce, void* context, bool& taken)
{
    std::vector<CellSegment>& taking = kept.takeScratch();
    startBand(0, mask.region.height());
    m_capture = &taking;
    try {
        produce(context, *this);
    } catch (const std::bad_alloc&) {
        // Without room for the segments the band is drawn as any other.
        m_capture = nullptr;
        taken = false;
        return false;
    }
    m_capture = nullptr;
    taken = true;
    const CellRenderKey key{m_width, m_bandRows, evenOdd, sweptByteScale(scale), segments};
    if (kept.copyIfSame(key, taking, mask))
        return true;
    for (const CellSegment& segment : taking) {
        if (segment.isOutlineStart())
            startSimpleOutline();
        else if (segment.isOutlineEnd())
            endSimpleOutline();
        else
            addFixedLine(segment.x0, segment.y0, segment.x1, segment.y1);
    }
    if (m_piecesLost)
        return drawInQuarterCells(mask, evenOdd, scale, produce, context, 0, m_bandRows);
    sweepBand(mask, evenOdd, scale);
    kept.keep(key, mask);
    return true;
}

void CellRaster::drawBands(const Mask& mask, bool evenOdd, double scale, ProduceBand produce, void* context,
                           std::atomic<int32_t>& nextBand, std::atomic<bool>& failed, FinishedRows* finished)
{
    const int32_t height = mask.region.height();
    while (!failed) {
        const int32_t top = nextBand.fetch_add(1) * m_maxRows;
        if (top >= height)
            return;
        const int32_t rows = std::min(m_maxRows, height - top);
        startBand(top, rows);
        try {
            produce(context, *this);
        } catch (const std::bad_alloc&) {
            clearBand();
            failed = true;
            return;
        }
        if (!m_piecesLost) {
            sweepBand(mask, evenOdd, scale);
        } else if (!drawInQuarterCells(mask, evenOdd, scale, produce, context, top, rows)) {
            failed = true;
            return;
        }
        if (finished) {
            const IntRect& region = mask.region;
            finished->take({{region.left, region.top + top, region.right, region.top + top + rows}, mask.stride,
                            mask.row(region.top + top)});
        }
    }
}

bool CellRaster::drawInQuarterCells(const Mask& mask, bool evenOdd, double scale, ProduceBand produce, void* context,
                                    int32_t top, int32_t rows)
{
    clearBand();
    useColumns(kSubcolumnShift);
    bool drawn = true;
    for (int32_t at = top; at < top + rows && drawn; at += m_quarterRows) {
        startBand(at, std::min(m_quarterRows, top + rows - at));
        try {
            produce(context, *this);
            sweepBand(mask, evenOdd, scale);
        } catch (const std::bad_alloc&) {
            clearBand();
            drawn = false;
        }
    }
    useColumns(0);
    return drawn;
}

void CellRaster::startBand(int32_t top, int32_t rows)
{
    m_bandTop = top;
    m_bandRows = rows;
    m_mostPieces = std::max(m_mostPieces, m_pieceCount);
    m_pieceCount = 0;
    m_piecesLost = false;
    m_inSimpleOutline = false;
    m_chainFirstLink = 0;
    m_band = {double(m_region.left), double(m_region.top + top), double(m_region.right),
              double(m_region.top + top + rows)};
}

void CellRaster::clearBand()
{
    const size_t cellRows = size_t(m_bandRows) * kSubrows;
    std::memset(static_cast<void*>(m_cells), 0, m_columns * cellRows * sizeof(Cell));
    std::memset(static_cast<void*>(m_touched), 0, m_touchedWords * cellRows * sizeof(uint64_t));
    std::memset(static_cast<void*>(m_touchedWordMarks), 0, m_markWords * cellRows * sizeof(uint64_t));
    if (m_pieceLinks)
        std::memset(m_pieceLinks, 0, m_columns * cellRows * sizeof(uint32_t));
}

namespace {

// A cell's coverage from its cover summed from the row's start and its
// own area, 0 to kFull.
inline int64_t cellValue(int64_t cover, int64_t area, bool evenOdd)
{
    int64_t value = cover * (2 * kOne) - area;
    if (value < 0)
        value = -value;
    if (evenOdd) {
        // The remainder of a value not below zero, by a power of two.
        value &= 2 * kFull - 1;
        if (value > kFull)
            value = 2 * kFull - value;
    } else if (value > kFull) {
        value = kFull;
    }
    return value;
}

} // namespace

int64_t CellRaster::splitCellSum(uint32_t link, int64_t coverBefore, bool evenOdd) const
{
    // The cell's columns, each a quarter of its 256 wide; what a piece
    // adds to one counts its x in 1/256 of the column, as any cell does.
    constexpr int32_t kColumnWidth = kOne / kSubcolumns;
    int64_t covers[kSubcolumns] = {};
    int64_t areas[kSubcolumns] = {};
    for (; link != 0; link = m_pieces[(link & ~kSplitCell) - 1].previous) {
        const Piece& piece = m_pieces[(link & ~kSplitCell) - 1];
        // The walk keeps pieces within their cell; the clamps keep the
        // columns below within the cell whatever the pieces hold.
        const int32_t x0 = std::clamp<int32_t>(piece.x0, 0, kOne), y0 = piece.y0;
        const int32_t x1 = std::clamp<int32_t>(piece.x1, 0, kOne), y1 = piece.y1;
        // A point on a column's edge lies in the column the piece moves
        // into at its start and in the one it comes from at its end.
        const bool rightwards = x1 > x0;
        int32_t column = rightwards || x0 == x1 ? x0 / kColumnWidth : (x0 - 1) / kColumnWidth;
        const int32_t lastColumn = rightwards ? (x1 - 1) / kColumnWidth : x0 == x1 ? column : x1 / kColumnWidth;
        column = std::min(column, kSubcolumns - 1);
        int32_t xa = x0, ya = y0;
        for (;;) {
            const int32_t left = column * kColumnWidth;
            int32_t xb = x1, yb = y1;
            if (column != std::min(lastColumn, kSubcolumns - 1)) {
                xb = rightwards ? left + kColumnWidth : left;
                yb = y0 + (y1 - y0) * (xb - x0) / (x1 - x0);
            }
            covers[column] += yb - ya;
            areas[column] += int64_t(yb - ya) * kSubcolumns * ((xa - left) + (xb - left));
            if (xb == x1 && yb == y1)
                break;
            column += rightwards ? 1 : -1;
            xa = xb;
            ya = yb;
        }
    }
    int64_t sum = 0;
    int64_t cover = coverBefore;
    for (int32_t column = 0; column < kSubcolumns; ++column) {
        cover += covers[column];
        sum += cellValue(cover, areas[column], evenOdd);
    }
    return sum;
}

int64_t CellRaster::cellSum(size_t index, int64_t coverBefore, bool evenOdd) const
{
    const Cell& cell = m_cells[index];
    const int64_t cover = coverBefore + static_cast<int32_t>(cell.cover);
    if (!m_pieceLinks)
        return cellValue(cover, static_cast<int32_t>(cell.area), evenOdd);
    // Pieces that cannot overlap add the same whole or split.
    const uint32_t link = m_pieceLinks[index];
    if ((link & kSplitCell) != 0 && link != kPiecesLost)
        return splitCellSum(link, coverBefore, evenOdd);
    return cellValue(cover, static_cast<int32_t>(cell.area), evenOdd) << kSubcolumnShift;
}

void CellRaster::sweepBand(const Mask& mask, bool evenOdd, double scale)
{
    // A full pixel sums to its 16 cells times 2^17; bytes are 255 times
    // the scale of that, the scale in 16.16.
    static_assert(kFull == int64_t(1) << 17 && kSubrows * kSubcolumns == 16 && 1 << kSubcolumnShift == kSubcolumns,
                  "a full pixel sums to 2^21");
    const int64_t toByte = sweptByteScale(scale);
    m_bandTouched = 0;
    for (int32_t row = 0; row < m_bandRows; ++row) {
        m_firstStep = m_width;
        m_lastStep = -1;
        if (m_pieceLinks && m_marking) {
            if (evenOdd)
                sweepPixelRow<true>(row);
            else
                sweepPixelRow<false>(row);
        } else {
            for (int32_t subrow = 0; subrow < kSubrows; ++subrow)
                sweepCellRow(size_t(row) * kSubrows + size_t(subrow), evenOdd);
            flushPixel();
        }
        uint8_t* out = mask.row(m_region.top + m_bandTop + row);
        if (m_lastStep < 0) {
            std::memset(out, 0, size_t(m_width));
            continue;
        }
        // Between two steps every pixel has the same sum: only the steps
        // are visited, and the runs between them written at once, so that
        // a row that a few thin edges cross costs little more than its
        // bytes. From the last step on every pixel's sum is back to zero.
        const auto byteOf = [toByte](int64_t sum) { return sweptByte(sum, toByte); };
        int32_t x = 0;
        int64_t sum = 0;
        const size_t lastWord = size_t(m_lastStep) >> 6;
        for (size_t word = size_t(m_firstStep) >> 6; word <= lastWord; ++word) {
            uint64_t bits = m_stepBits[word];
            if (!bits)
                continue;
            m_stepBits[word] = 0;
            do {
                const int32_t step = static_cast<int32_t>(word * 64) + __builtin_ctzll(bits);
                bits &= bits - 1;
                fillRun(out, x, step, byteOf(sum));
                sum += m_steps[step];
                m_steps[step] = 0;
                x = step;
            } while (bits);
        }
        std::memset(out + x, 0, size_t(m_width - x));
    }
    m_marking = m_bandTouched * kDenseFraction < size_t(m_bandRows) * kSubrows * (m_columns - 1);
}

template <bool evenOdd>
void CellRaster::sweepPixelRow(int32_t row)
{
    const size_t firstCell = size_t(row) * kSubrows * m_columns;
    uint64_t* touched = m_touched + size_t(row) * kSubrows * m_touchedWords;
    const size_t words = m_touchedWords;
    int64_t covers[kSubrows] = {};
    // What a cell of each row that no piece crossed adds, and a pixel of
    // such cells, from the covers so far.
    int64_t untouchedCells[kSubrows] = {};
    int64_t untouched = 0;
    // The first pixel whose sum is not yet added.
    int32_t next = 0;
    size_t touchedPixels = 0;
    for (size_t word = 0; word < words; ++word) {
        uint64_t bits = 0;
        for (int32_t subrow = 0; subrow < kSubrows; ++subrow) {
            bits |= touched[size_t(subrow) * words + word];
            touched[size_t(subrow) * words + word] = 0;
        }
        if (!bits)
            continue;
        touchedPixels += bitsSet(bits);
        const int32_t start = static_cast<int32_t>(word * 64);
        do {
            const int32_t x = start + __builtin_ctzll(bits);
            bits &= bits - 1;
            if (x < m_width) {
                if (x > next && untouched != 0)
                    addStepRun(next, x, untouched);
                int64_t sum = 0;
                for (int32_t subrow = 0; subrow < kSubrows; ++subrow) {
                    const size_t index = firstCell + size_t(subrow) * m_columns + size_t(x);
                    Cell& cell = m_cells[index];
                    // A shallow edge crosses one or two of a pixel's rows.
                    if ((cell.cover | cell.area | m_pieceLinks[index]) == 0) {
                        sum += untouchedCells[subrow];
                        continue;
                    }
                    sum += cellSum(index, covers[subrow], evenOdd);
                    covers[subrow] += static_cast<int32_t>(cell.cover);
                    untouchedCells[subrow] = cellValue(covers[subrow], 0, evenOdd) << kSubcolumnShift;
                    cell = Cell{};
                    m_pieceLinks[index] = 0;
                }
                untouched = untouchedCells[0] + untouchedCells[1] + untouchedCells[2] + untouchedCells[3];
                if (sum != 0)
                    addStepRun(x, x + 1, sum);
                next = x + 1;
            } else {
                // The column right of the region: cleared, not swept.
                for (int32_t subrow = 0; subrow < kSubrows; ++subrow) {
                    const size_t index = firstCell + size_t(subrow) * m_columns + size_t(x);
                    m_cells[index] = Cell{};
                    m_pieceLinks[index] = 0;
                }
            }
        } while (bits);
    }
    // Edges right of the region were left out, so the cover need not
    // come back to zero by the row's end.
    if (next < m_width && untouched != 0)
        addStepRun(next, m_width, untouched);
    m_bandTouched += touchedPixels * kSubrows;
}

template <bool evenOdd>
void CellRaster::sweepEveryCell(size_t cellRow)
{
    Cell* cells = m_cells + cellRow * m_columns;
    int64_t cover = 0;
    size_t notZero = 0;
    if (m_pieceLinks) {
        for (int32_t pixel = 0; pixel < m_width; ++pixel) {
            const Cell& cell = cells[pixel];
            notZero += (cell.cover | cell.area) != 0;
            addToPixel(pixel, cellSum(cellRow * m_columns + size_t(pixel), cover, evenOdd));
            cover += static_cast<int32_t>(cell.cover);
        }
        std::memset(m_pieceLinks + cellRow * m_columns, 0, m_columns * sizeof(uint32_t));
    } else {
        for (int32_t pixel = 0; pixel < m_width; ++pixel) {
            int64_t sum = 0;
            for (int32_t column = 0; column < kSubcolumns; ++column) {
                const Cell& cell = cells[pixel * kSubcolumns + column];
                notZero += (cell.cover | cell.area) != 0;
                cover += static_cast<int32_t>(cell.cover);
                sum += cellValue(cover, static_cast<int32_t>(cell.area), evenOdd);
            }
            addToPixel(pixel, sum);
        }
    }
    if (!m_marking)
        m_bandTouched += notZero;
    std::memset(static_cast<void*>(cells), 0, m_columns * sizeof(Cell));
    std::memset(static_cast<void*>(m_touched + cellRow * m_touchedWords), 0, m_touchedWords * sizeof(uint64_t));
    std::memset(static_cast<void*>(m_touchedWordMarks + cellRow * m_markWords), 0, m_markWords * sizeof(uint64_t));
}

void CellRaster::sweepCellRow(size_t cellRow, bool evenOdd)
{
    const uint64_t* touched = m_touched + cellRow * m_touchedWords;
    const uint64_t* wordMarks = m_touchedWordMarks + cellRow * m_markWords;
    // The last column's cells lie right of the region: cleared, not swept.
    const size_t columns = m_columns - 1;
    // Where outlines are dense, visiting every cell in order costs less
    // than finding the touched ones.
    size_t touchedCells = 0;
    if (m_marking) {
        for (size_t mark = 0; mark < m_markWords; ++mark) {
            for (uint64_t words = wordMarks[mark]; words; words &= words - 1)
                touchedCells += bitsSet(touched[mark * 64 + size_t(__builtin_ctzll(words))]);
        }
        m_bandTouched += touchedCells;
    }
    if (!m_marking || touchedCells * kDenseFraction >= columns) {
        if (evenOdd)
            sweepEveryCell<true>(cellRow);
        else
            sweepEveryCell<false>(cellRow);
    } else if (evenOdd) {
        sweepTouchedCells<true>(cellRow);
    } else {
        sweepTouchedCells<false>(cellRow);
    }
}

template <bool evenOdd>
void CellRaster::sweepTouchedCells(size_t cellRow)
{
    Cell* cells = m_cells + cellRow * m_columns;
    uint64_t* touched = m_touched + cellRow * m_touchedWords;
    uint64_t* wordMarks = m_touchedWordMarks + cellRow * m_markWords;
    const int32_t columns = static_cast<int32_t>(m_columns) - 1;
    // Untouched cells count as much as a quarter-wide one for each quarter
    // of a pixel they span.
    const int32_t runShift = kSubcolumnShift - m_columnShift;
    int64_t cover = 0;
    // The first cell whose value is not yet added.
    int32_t next = 0;
    for (size_t mark = 0; mark < m_markWords; ++mark) {
        uint64_t words = wordMarks[mark];
        wordMarks[mark] = 0;
        for (; words; words &= words - 1) {
            const size_t word = mark * 64 + size_t(__builtin_ctzll(words));
            uint64_t bits = touched[word];
            touched[word] = 0;
            const int32_t start = static_cast<int32_t>(word * 64);
            do {
                const int32_t x = start + __builtin_ctzll(bits);
                bits &= bits - 1;
                Cell& cell = cells[x];
                if (x < columns) {
                    // The untouched cells before this one share the cover
                    // so far, and have no area.
                    if (x > next && cover != 0)
                        addCellRun(next, x, cellValue(cover, 0, evenOdd) << runShift);
                    addToPixel(x >> m_columnShift, cellSum(size_t(cells - m_cells) + size_t(x), cover, evenOdd));
                    cover += static_cast<int32_t>(cell.cover);
                    next = x + 1;
                }
                cell = Cell{};
                if (m_pieceLinks)
                    m_pieceLinks[size_t(cells - m_cells) + size_t(x)] = 0;
            } while (bits);
        }
    }
    // Edges right of the region were left out, so the cover need not
    // come back to zero by the row's end.
    if (next < columns && cover != 0)
        addCellRun(next, columns, cellValue(cover, 0, evenOdd) << runShift);
}

void CellRaster::addCellRun(int32_t first, int32_t last, int64_t value)
{
    if (value == 0)
        return;
    const int32_t perPixel = 1 << m_columnShift;
    int32_t pixel = first >> m_columnShift;
    const int32_t lastPixel = last >> m_columnShift;
    if (pixel == lastPixel) {
        addToPixel(pixel, value * (last - first));
        return;
    }
    if (const int32_t into = first & (perPixel - 1)) {
        addToPixel(pixel, value * (perPixel - into));
        ++pixel;
    }
    if (pixel < lastPixel) {
        m_steps[pixel] += value * perPixel;
        m_steps[lastPixel] -= value * perPixel;
        markStep(pixel);
        markStep(lastPixel);
        m_firstStep = std::min(m_firstStep, pixel);
        m_lastStep = std::max(m_lastStep, lastPixel);
    }
    if (const int32_t beyond = last & (perPixel - 1))
        addToPixel(lastPixel, value * beyond);
}

void CellRaster::addLine(Point a, Point b)
{
    // A pen placed by a matrix close to losing its inverse can land its
    // outline beyond any number; such a segment is left out.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return;
    // Relative to the band's corner, in pixels.
    addClippedLine(a.x - m_band.left, a.y - m_band.top, b.x - m_band.left, b.y - m_band.top);
}

void CellRaster::addClippedLine(double x0, double y0, double x1, double y1)
{
    const double rows = m_bandRows;
    const double width = m_width;
    const double columnsPerPixel = double(1 << m_columnShift);
    const auto fixed = [](double value) { return roundedFixed(value * kOne); };
    // Most segments lie wholly inside the band: nothing to cut or clamp
    // (one along its right edge changes nothing, as below).
    if (x0 >= 0 && x0 <= width && x1 >= 0 && x1 <= width && (x0 < width || x1 < width) && y0 >= 0 && y0 <= rows &&
        y1 >= 0 && y1 <= rows) {
        if (y0 != y1)
            addFixedLine(fixed(x0 * columnsPerPixel), fixed(y0 * kSubrows), fixed(x1 * columnsPerPixel),
                         fixed(y1 * kSubrows));
        return;
    }
    if (!(y0 != y1) || (y0 <= 0 && y1 <= 0) || (y0 >= rows && y1 >= rows) || (x0 >= width && x1 >= width))
        return;
    // Only the part within the band's rows counts.
    const auto cutAtRow = [&](double& xa, double& ya, double xb, double yb, double at) {
        xa += (xb - xa) * (at - ya) / (yb - ya);
        ya = at;
    };
    if (y0 < 0)
        cutAtRow(x0, y0, x1, y1, 0);
    else if (y0 > rows)
        cutAtRow(x0, y0, x1, y1, rows);
    if (y1 < 0)
        cutAtRow(x1, y1, x0, y0, 0);
    else if (y1 > rows)
        cutAtRow(x1, y1, x0, y0, rows);
    // Left of the band a segment still covers everything to its right: it
    // counts as a vertical segment on the left edge. Right of the band it
    // changes nothing.
    // Widths count in cell columns, heights in cell rows.
    const auto add = [&](double xa, double ya, double xb, double yb) {
        // Cuts of segments spanning most of the double range can lose their
        // place altogether.
        if ((xa >= width && xb >= width) || std::isnan(xa) || std::isnan(xb) || std::isnan(ya) || std::isnan(yb))
            return;
        addFixedLine(fixed(std::clamp(xa, 0.0, width) * columnsPerPixel), fixed(std::clamp(ya, 0.0, rows) * kSubrows),
                     fixed(std::clamp(xb, 0.0, width) * columnsPerPixel), fixed(std::clamp(yb, 0.0, rows) * kSubrows));
    };
    const auto split = [&](double xa, double ya, double xb, double yb, double at) {
        const double y = ya + (yb - ya) * (at - xa) / (xb - xa);
        add(xa, ya, at, y);
        return y;
    };
    // Cut where the segment crosses the left and right edges, so that each
    // piece lies wholly left of, inside or right of the band.
    double xa = x0, ya = y0;
    const double lo = std::min(x0, x1), hi = std::max(x0, x1);
    const bool rightwards = x1 > x0;
    const double edges[2] = {rightwards ? 0.0 : width, rightwards ? width : 0.0};
    for (double edge : edges) {
        if (lo < edge && edge < hi) {
            ya = split(xa, ya, x1, y1, edge);
            xa = edge;
        }
    }
    add(xa, ya, x1, y1);
}

void CellRaster::addFixedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (m_capture) {
        m_capture->push_back({x0, y0, x1, y1});
        return;
    }
    const int32_t limit = m_bandRows * kSubrows * kOne;
    y0 = std::clamp(y0, 0, limit);
    y1 = std::clamp(y1, 0, limit);
    if (y0 == y1)
        return;
    const bool downwards = y1 > y0;
    if (x0 == x1) {
        // A point on a cell's edge lies in the cell the segment moves into
        // at its start and in the cell it comes from at its end.
        int32_t row = downwards ? y0 / kOne : (y0 - 1) / kOne;
        const int32_t lastRow = downwards ? (y1 - 1) / kOne : y1 / kOne;
        const int32_t column = x0 / kOne;
        const int32_t inside = x0 - column * kOne;
        int32_t ya = y0;
        for (;; row += downwards ? 1 : -1) {
            const int32_t yb = row == lastRow ? y1 : downwards ? (row + 1) * kOne : row * kOne;
            addToCell(row, column, inside, ya - row * kOne, inside, yb - row * kOne);
            if (row == lastRow)
                return;
            ya = yb;
        }
    }
    if (m_marking && !m_pieceLinks)
        walkLineEitherWay<true>(x0, y0, x1, y1);
    else
        walkLineEitherWay<false>(x0, y0, x1, y1);
}

template <bool marksWords>
void CellRaster::walkLineEitherWay(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Each direction walks without testing its signs at every cell.
    if (y1 > y0) {
        if (x1 > x0)
            walkLine<true, true, marksWords>(x0, y0, x1, y1);
        else
            walkLine<true, false, marksWords>(x0, y0, x1, y1);
    } else {
        if (x1 > x0)
            walkLine<false, true, marksWords>(x0, y0, x1, y1);
        else
            walkLine<false, false, marksWords>(x0, y0, x1, y1);
    }
}

template <bool downwards, bool rightwards, bool marksWords>
void CellRaster::walkLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    constexpr int32_t rowStep = downwards ? 1 : -1;
    constexpr int32_t columnStep = rightwards ? 1 : -1;
    // A point on a cell's edge lies in the cell the segment moves into at
    // its start and in the cell it comes from at its end.
    int32_t row = downwards ? y0 / kOne : (y0 - 1) / kOne;
    const int32_t lastRow = downwards ? (y1 - 1) / kOne : y1 / kOne;
    int32_t column = rightwards ? x0 / kOne : (x0 - 1) / kOne;
    const int32_t lastColumn = rightwards ? (x1 - 1) / kOne : x1 / kOne;
    const int64_t dx = int64_t(x1) - x0;
    const int64_t dy = int64_t(y1) - y0;
    // Where the segment meets the next row edge (its x) and the next column
    // edge (its y), each rounded down; each found (two divisions) only
    // where the segment crosses such an edge at all.
    Crossings rowEdge, columnEdge;
    if (row != lastRow) {
        rowEdge = downwards ? Crossings(x0, dx * ((row + 1) * kOne - y0), dx * kOne, dy)
                            : Crossings(x0, dx * (y0 - row * kOne), dx * kOne, -dy);
    }
    if (column != lastColumn) {
        columnEdge = rightwards ? Crossings(y0, dy * ((column + 1) * kOne - x0), dy * kOne, dx)
                                : Crossings(y0, dy * (x0 - column * kOne), dy * kOne, -dx);
    }
    int32_t xa = x0, ya = y0;
    // The current cell row and its touched bits, moved along with the row.
    Cell* cells = m_cells + size_t(row) * m_columns;
    uint64_t* touched = m_touched + size_t(row) * m_touchedWords;
    uint64_t* wordMarks = m_touchedWordMarks + size_t(row) * m_markWords;
    const bool marking = m_marking;
    const bool keepingPieces = m_pieceLinks != nullptr;
    const auto add = [&](int32_t left, int32_t xb, int32_t yb) {
        Cell& cell = cells[column];
        cell.cover += static_cast<uint32_t>(yb - ya);
        cell.area += static_cast<uint32_t>(int64_t(yb - ya) * ((xa - left) + (xb - left)));
        if (marking)
            touched[size_t(column) >> 6] |= uint64_t(1) << (column & 63);
        if constexpr (marksWords)
            markWord(wordMarks, column);
        if (keepingPieces) {
            const int32_t top = row * kOne;
            keepPiece(size_t(&cell - m_cells), xa - left, ya - top, xb - left, yb - top);
        }
    };
    const auto crossRow = [&](int32_t left) {
        const int32_t xb = rowEdge.value();
        const int32_t yb = downwards ? (row + 1) * kOne : row * kOne;
        rowEdge.next();
        add(left, xb, yb);
        row += rowStep;
        cells += downwards ? ptrdiff_t(m_columns) : -ptrdiff_t(m_columns);
        touched += downwards ? ptrdiff_t(m_touchedWords) : -ptrdiff_t(m_touchedWords);
        if constexpr (marksWords)
            wordMarks += downwards ? ptrdiff_t(m_markWords) : -ptrdiff_t(m_markWords);
        xa = xb;
        ya = yb;
    };
    const auto crossColumn = [&](int32_t left) {
        const int32_t xb = rightwards ? left + kOne : left;
        const int32_t yb = columnEdge.value();
        columnEdge.next();
        add(left, xb, yb);
        column += columnStep;
        xa = xb;
        ya = yb;
    };
    while (row != lastRow && column != lastColumn) {
        const int32_t left = column * kOne;
        // The row edge comes first when the segment meets it within the
        // column; rounding down keeps that test exact.
        const int32_t x = rowEdge.value();
        if (rightwards ? x < left + kOne : x >= left)
            crossRow(left);
        else
            crossColumn(left);
    }
    while (column != lastColumn)
        crossColumn(column * kOne);
    while (row != lastRow)
        crossRow(column * kOne);
    add(column * kOne, x1, y1);
}

} // namespace zyg
