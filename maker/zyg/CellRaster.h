// Coverage computed by libZyg itself rather than by cairo: outlines given
// as line segments in device space, each crossing of a segment through a
// pixel adding to that pixel's cell the area it leaves to its right and
// the height it covers (its cover), and a sweep along each row turning the
// cells into coverage under the non-zero or even-odd rule. The time grows
// with the cells the segments cross plus the pixels swept, never with how
// often the outline crosses itself, which is what makes cairo's scan
// conversion slow on long self-crossing paths.
//
// The sweep visits only the cells a segment touched (a bit per cell marks
// them): between two of them the cover is the same in every cell, so the
// run is added to its pixels at once, and a shape's inside costs a few
// operations per pixel rather than one per cell.
//
// The cells of a region are kept for a band of rows at a time in a buffer
// of bounded size; the outline is produced again for every band, and may
// skip whatever lies outside the band's box.
//
// A short path's cells are a whole pixel wide (a quarter of one high), so
// that a thin edge walks and sweeps a quarter of the cells it would in
// cells a quarter of a pixel wide. Summing what several edges add to one
// such cell would count twice where the pieces of a stroke overlap, so
// each cell keeps the list of pieces that crossed it, and one whose pieces
// may overlap is split into quarters again when swept, each quarter under
// the winding rule as before. Pieces that cannot overlap add up as one
// does: those of one outline that does not cross itself (a stroke's
// segment, join or cap), and a chain of pieces each going on from where
// the one before ended, all upwards or all downwards (an outline passing
// once through the cell). A long path, whose cells are mostly crossed many
// times, keeps cells a quarter of a pixel wide.
#ifndef ZYG_CELL_RASTER_H
#define ZYG_CELL_RASTER_H

#include "Coverage.h"
#include "Geometry.h"
#include "RepeatedCoverage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <new>
#include <type_traits>

namespace zyg {

// The cells' fixed point: units across a cell (a pixel wide, or a quarter
// of one for a long path) and down a cell row, and how many cell rows
// make a pixel's height. Coverage worked out beside the cells
// (BoxCoverage.h) counts in the same units.
constexpr int32_t kCellUnits = 256;
constexpr int32_t kCellRowsPerPixel = 4;

// The byte of a pixel whose cells sum to sum (a full pixel to 2^21), at
// toByte, 255 times the scale in 16.16: rounded to nearest.
inline uint8_t sweptByte(int64_t sum, int64_t toByte)
{
    return static_cast<uint8_t>((sum * toByte + (int64_t(1) << 36)) >> 37);
}

// The factor sweptByte takes for a coverage scale: 255 times the scale,
// in 16.16.
inline int64_t sweptByteScale(double scale)
{
    return std::llround(std::clamp(scale, 0.0, 1.0) * 255.0 * 65536.0);
}

// std::lround's answer for a value from 0 to the fixed-point range, without
// a call into the maths library for every end of every segment: a
// double's fraction is exact, so comparing it with a half rounds halves
// up as lround does. Coverage worked out beside the cells (BoxCoverage.h)
// turns coordinates into their units the same way.
inline int32_t roundedFixed(double value)
{
    const int32_t whole = static_cast<int32_t>(value);
    return whole + (value - whole >= 0.5 ? 1 : 0);
}

// A block of cleared cell memory; whoever uses it leaves it cleared.
class CellMemory {
public:
    CellMemory() = default;
    CellMemory(const CellMemory&) = delete;
    CellMemory& operator=(const CellMemory&) = delete;
    ~CellMemory();

    // Replaces the block with a cleared one of at least `bytes`; false
    // (and no block) when there is no memory.
    bool make(size_t bytes);
    void release();
    unsigned char* bytes() const { return m_bytes; }
    size_t size() const { return m_length; }

private:
    unsigned char* m_bytes = nullptr;
    size_t m_length = 0;
};

class CellRaster {
public:
    // Produce is called as produce(raster) once for each band and adds the
    // outline's segments with addLine. A coverage scale below 1 makes every
    // pixel that much lighter. `segments` (the path's verbs) tells how much
    // work each band holds, and so how many threads pay for their cells.
    // False when there was no memory for the cells (the mask is then
    // undefined). Finished, where given, takes every row of a render that
    // succeeds, and some rows of one that fails.
    template <class Produce>
    static bool render(const Mask& mask, bool evenOdd, double scale, size_t segments, Produce&& produce,
                       FinishedRows* finished = nullptr);
    // Whether a row of the region fits the cells' memory.
    static bool canRender(const IntRect& region);
    // Whether a path of this many segments is drawn on the calling thread
    // alone, whatever its region: such a render hands no bands to the band
    // helpers (BandHelpers.h) and takes only cell memory kept for any
    // thread, so it may run on any.
    static bool drawsAlone(size_t segments);
    // The same for a path drawn over region, or over any part of it: a
    // longer path over too few bands to share out is drawn alone too.
    static bool drawsAlone(size_t segments, const IntRect& region);

    // The device box of the current band: segments wholly above, below or
    // to the right of it change nothing, and closed outlines wholly outside
    // it change nothing either.
    const Box& band() const { return m_band; }
    // Adds the segment from a to b (device coordinates) to the band's
    // cells.
    void addLine(Point a, Point b);
    // The lines added between these two make one closed outline that does
    // not cross itself, so that where only its pieces cross a cell they
    // cover it once.
    void startSimpleOutline()
    {
        if (m_capture) {
            m_capture->push_back(CellSegment::outlineStart());
            return;
        }
        m_inSimpleOutline = true;
        m_outlineFirstLink = m_pieceCount + 1;
    }
    void endSimpleOutline()
    {
        if (m_capture) {
            m_capture->push_back(CellSegment::outlineEnd());
            return;
        }
        m_inSimpleOutline = false;
        m_chainFirstLink = m_pieceCount + 1;
    }

    // Gives back the cells' memory when it is not in use (the library's
    // stop).
    static void releaseMemory();

private:
    // Eight bytes, so that the cells a long segment walks through stay
    // in the caches. A piece of a segment within one cell adds at most
    // 2^17 to its area, so only some sixteen thousand pieces crossing the
    // same cell (a sixteenth of a pixel, or a quarter of its row) wrap the
    // sums around (they wrap as unsigned values: the pixel then draws
    // wrongly, nothing worse).
    struct Cell {
        uint32_t area;
        uint32_t cover;
    };

    // Where a segment crossed a pixel-wide cell, relative to the cell's
    // corner in 1/256 of its width and height, and the piece that crossed
    // the same cell before it (one more than its index; 0 for none).
    struct Piece {
        int16_t x0, y0, x1, y1;
        uint32_t previous;
    };
    // A cell's piece link when its pieces were not all kept: the band's
    // list was full, and the band is drawn again in quarter-wide cells.
    static constexpr uint32_t kPiecesLost = ~uint32_t(0);
    // Set in a link when the cell's pieces may overlap, so that the sweep
    // tells a cell to split without reading its pieces.
    static constexpr uint32_t kSplitCell = uint32_t(1) << 31;

    // Lets the tests check the sweep against one that visits every cell.
    friend struct CellRasterTestAccess;

    CellRaster() = default;
    // Bands are independent of each other: a region of several bands has
    // them drawn side by side by as many band helpers as pay off (each with
    // cells of its own) and the calling thread, the picture the same
    // whatever their number. Produce may be called from any of them at
    // once.
    using ProduceBand = void (*)(void* context, CellRaster& raster);
    static bool renderBands(const Mask& mask, bool evenOdd, double scale, size_t segments, ProduceBand produce,
                            void* context, FinishedRows* finished);
    // Draws a region of one band that a shape drawn before on this thread
    // may have drawn already (kept is the thread's; see RepeatedCoverage):
    // its segments are taken first and compared, then walked only when
    // they differ. False when it could not be drawn; `taken` false when the
    // segments could not be kept, nothing drawn.
    bool drawRepeatable(RepeatedCoverage& kept, const Mask& mask, bool evenOdd, double scale, size_t segments,
                        ProduceBand produce, void* context, bool& taken);
    // Draws bands until there are none left (taking the next from
    // nextBand) or one fails, handing each to finished once drawn.
    void drawBands(const Mask& mask, bool evenOdd, double scale, ProduceBand produce, void* context,
                   std::atomic<int32_t>& nextBand, std::atomic<bool>& failed, FinishedRows* finished);
    // Takes cell memory for the region's bands, their size chosen for a
    // path of this many segments: `kept` when given (a band helper's, kept
    // from one render to the next), else a slot of the pool's.
    bool startRegion(const Mask& mask, size_t segments, CellMemory* kept = nullptr);
    // Lays the cells out 2^shift to a pixel's width.
    void useColumns(int32_t shift);
    // Draws rows [top, top + rows) again in quarter-wide cells, in as many
    // bands as that takes, after their pixel-wide cells' pieces did not
    // fit; false when a band failed.
    bool drawInQuarterCells(const Mask& mask, bool evenOdd, double scale, ProduceBand produce, void* context,
                            int32_t top, int32_t rows);
    void finishRegion();
    // Makes rows [top, top + rows) of the mask's region the current band.
    void startBand(int32_t top, int32_t rows);
    // Writes the band's coverage into the mask and clears its cells.
    void sweepBand(const Mask& mask, bool evenOdd, double scale);
    // Adds one row of cells to the current pixel row's steps and clears
    // the cells it visited.
    void sweepCellRow(size_t cellRow, bool evenOdd);
    // The same for a row with few cells touched: only those are visited.
    template <bool evenOdd>
    void sweepTouchedCells(size_t cellRow);
    // Adds a row of pixel-wide cells, all four of each pixel's at once,
    // to the pixel row's steps, visiting only the pixels a piece crossed.
    template <bool evenOdd>
    void sweepPixelRow(int32_t row);
    // Adds value to each of the pixels [first, last) of the row.
    void addStepRun(int32_t first, int32_t last, int64_t value)
    {
        m_steps[first] += value;
        m_steps[last] -= value;
        markStep(first);
        markStep(last);
        m_firstStep = std::min(m_firstStep, first);
        m_lastStep = std::max(m_lastStep, last);
    }
    // The same for a row where most cells were touched: every cell in
    // order.
    template <bool evenOdd>
    void sweepEveryCell(size_t cellRow);
    // Adds value to each of the cells [first, last) of the pixel row.
    void addCellRun(int32_t first, int32_t last, int64_t value);
    // What the cell at index adds to its pixel's sum, given the cover of
    // the cells left of it in its row; a full pixel sums to 2^21 whatever
    // the cells' width.
    int64_t cellSum(size_t index, int64_t coverBefore, bool evenOdd) const;
    // The same for a pixel-wide cell whose pieces may overlap: its pieces
    // split into quarters of the pixel, each under the rule.
    int64_t splitCellSum(uint32_t link, int64_t coverBefore, bool evenOdd) const;
    // Adds amount to one pixel's sum. The sweep visits a pixel's cells
    // one after another, so what they add is gathered first and becomes
    // steps only once the sweep moves on (flushPixel).
    void addToPixel(int32_t pixel, int64_t amount)
    {
        if (pixel != m_pendingPixel) {
            flushPixel();
            m_pendingPixel = pixel;
        }
        m_pendingSum += amount;
    }
    // Inline: the sweep of a thin outline calls it for nearly every cell.
    void flushPixel()
    {
        if (m_pendingSum == 0)
            return;
        m_steps[m_pendingPixel] += m_pendingSum;
        m_steps[m_pendingPixel + 1] -= m_pendingSum;
        markStep(m_pendingPixel);
        markStep(m_pendingPixel + 1);
        m_firstStep = std::min(m_firstStep, m_pendingPixel);
        m_lastStep = std::max(m_lastStep, m_pendingPixel + 1);
        m_pendingSum = 0;
    }
    // Marks the word of touched bits that holds column's, in the marks of
    // its cell row.
    static void markWord(uint64_t* wordMarks, int32_t column)
    {
        wordMarks[uint32_t(column) >> 12] |= uint64_t(1) << ((uint32_t(column) >> 6) & 63);
    }
    // Notes that the pixel row's sum changes at pixel.
    void markStep(int32_t pixel) { m_stepBits[uint32_t(pixel) >> 6] |= uint64_t(1) << (pixel & 63); }
    // Clears the band's cells after a band was given up.
    void clearBand();
    int32_t bandRows() const { return m_bandRows; }

    // Segments in 24.8 fixed point relative to the band's corner, within
    // the band, counted in cells: one walk through the cells they cross,
    // with no division per cell.
    void addClippedLine(double x0, double y0, double x1, double y1);
    void addFixedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // A segment that is not vertical, walked in its directions; the marks
    // of the touched bits' words kept where marksWords says so (marking
    // quarter-wide cells), without a test at every cell.
    template <bool marksWords>
    void walkLineEitherWay(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    template <bool downwards, bool rightwards, bool marksWords>
    void walkLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Adds the piece from (x0, y0) to (x1, y1), relative to the cell's
    // corner, to the cell.
    void addToCell(int32_t row, int32_t column, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        const size_t index = size_t(row) * m_columns + size_t(column);
        Cell& cell = m_cells[index];
        cell.cover += static_cast<uint32_t>(y1 - y0);
        cell.area += static_cast<uint32_t>((y1 - y0) * (x0 + x1));
        if (m_marking) {
            m_touched[size_t(row) * m_touchedWords + (size_t(column) >> 6)] |= uint64_t(1) << (column & 63);
            if (!m_pieceLinks)
                markWord(m_touchedWordMarks + size_t(row) * m_markWords, column);
        }
        if (m_pieceLinks)
            keepPiece(index, x0, y0, x1, y1);
    }
    // A piece without height adds nothing and is not kept.
    void keepPiece(size_t index, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        uint32_t& link = m_pieceLinks[index];
        if (link == kPiecesLost || y0 == y1)
            return;
        if (m_pieceCount == m_pieceCapacity) {
            link = kPiecesLost;
            m_piecesLost = true;
            return;
        }
        m_pieces[m_pieceCount] = {int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1), link};
        const bool split = link != 0 && ((link & kSplitCell) != 0 || !addsAsOne(link, x0, y0, y1));
        link = ++m_pieceCount | (split ? kSplitCell : 0);
    }
    // Whether a piece from (x0, y0) down or up to y1 and the cell's pieces
    // so far (the last of them at link, none overlapping) cover the cell
    // once wherever any of them does. The flag is kept once set, so the
    // last piece tells for all: within a simple outline, a last piece of
    // the same outline means every piece is of it (one that came before
    // the outline would have split the cell when its first piece came);
    // elsewhere the last piece ends a chain begun after any outline.
    bool addsAsOne(uint32_t link, int32_t x0, int32_t y0, int32_t y1) const
    {
        if (m_inSimpleOutline)
            return link >= m_outlineFirstLink;
        const Piece& last = m_pieces[link - 1];
        return link >= m_chainFirstLink && last.x1 == x0 && last.y1 == y0 && (last.y1 > last.y0) == (y1 > y0);
    }

    // The band's cells, cell row after cell row; all of them zero between
    // bands.
    Cell* m_cells = nullptr;
    // Cell columns per pixel as a power of two: 0 for pixel-wide cells, 2
    // for quarters.
    int32_t m_columnShift = 2;
    // For pixel-wide cells, each cell's last piece (one more than its
    // index in m_pieces; 0 for none), all of them zero between bands, and
    // the band's pieces; null for quarter-wide cells.
    uint32_t* m_pieceLinks = nullptr;
    uint32_t* m_pixelWideLinks = nullptr;
    Piece* m_pieces = nullptr;
    uint32_t m_pieceCount = 0;
    uint32_t m_pieceCapacity = 0;
    // The most pieces a band of the region kept, cleared once it is drawn.
    uint32_t m_mostPieces = 0;
    // Whether a piece of the band did not fit.
    bool m_piecesLost = false;
    // Whether the lines being added make a simple outline, the link of its
    // first piece, and the first link a chain of pieces may start at (the
    // first after the last outline).
    bool m_inSimpleOutline = false;
    uint32_t m_outlineFirstLink = 0;
    uint32_t m_chainFirstLink = 0;
    // The rows of a band of quarter-wide cells.
    int32_t m_quarterRows = 0;
    // One bit per cell, set once a segment added to it, in words of 64
    // cells per cell row.
    uint64_t* m_touched = nullptr;
    size_t m_touchedWords = 0;
    // One bit per word of touched bits that has any set, in words of 64
    // per cell row, for quarter-wide cells: a thin outline across a wide
    // region touches a few cells of each row, and looking at every word
    // of the row for them cost more than sweeping them. (A row of
    // pixel-wide cells, a short path's, has words too few for marks to
    // pay for keeping them.)
    uint64_t* m_touchedWordMarks = nullptr;
    size_t m_markWords = 0;
    // Whether the current band marks the cells it touches: a band after
    // one whose cells were mostly touched is swept cell by cell, where
    // the marks would cost more than they save.
    bool m_marking = true;
    // The cells the band's sweep found touched (or, unmarked, not zero).
    size_t m_bandTouched = 0;
    // The pixel row being swept as differences from one pixel's sum of
    // cell values to the next (one more than the width), so that a run of
    // equal cells costs the same whatever its length; [m_firstStep,
    // m_lastStep] holds all that are not zero.
    int64_t* m_steps = nullptr;
    // A bit for each pixel whose step is set, in words of 64 pixels.
    uint64_t* m_stepBits = nullptr;
    int32_t m_firstStep = 0;
    int32_t m_lastStep = -1;
    int32_t m_pendingPixel = 0;
    int64_t m_pendingSum = 0;
    // The memory the cells lie in: a slot of the pool's (m_slot), a band
    // helper's, or, with every slot taken, m_ownMemory.
    CellMemory* m_memory = nullptr;
    void* m_slot = nullptr;
    CellMemory m_ownMemory;
    size_t m_columns = 0;
    int32_t m_width = 0;
    int32_t m_maxRows = 0;
    IntRect m_region;
    int32_t m_bandTop = 0;
    int32_t m_bandRows = 0;
    Box m_band{};
    // Where the segments go instead of the cells while a repeatable
    // render's are compared; null while they are walked.
    std::vector<CellSegment>* m_capture = nullptr;
};

template <class Produce>
bool CellRaster::render(const Mask& mask, bool evenOdd, double scale, size_t segments, Produce&& produce,
                        FinishedRows* finished)
{
    using Callable = std::remove_reference_t<Produce>;
    return renderBands(
        mask, evenOdd, scale, segments,
        [](void* context, CellRaster& raster) { (*static_cast<Callable*>(context))(raster); },
        const_cast<void*>(static_cast<const void*>(&produce)), finished);
}

} // namespace zyg

#endif // ZYG_CELL_RASTER_H
