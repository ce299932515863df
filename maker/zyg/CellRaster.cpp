#include "CellRaster.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace zyg {

namespace {

// The most memory the cells of one band take; a region with more rows is
// drawn in several bands.
constexpr size_t kMaxCellBytes = size_t(4) << 20;

// 24.8 fixed point.
constexpr int32_t kOne = 256;
// Each pixel is swept as this many rows and columns of cells, each under
// the winding rule on its own. A cell sees only the sum of what the edges
// through it cover: where edges meet within a pixel (a path crossing
// itself, the pieces of a stroke overlapping) the rule then tells which
// parts are covered twice to within a sixteenth of the pixel.
constexpr int32_t kSubrows = 4;
constexpr int32_t kSubcolumns = 4;
// The value of a fully covered pixel: cover times twice the pixel's width,
// less its doubled area.
constexpr int64_t kFull = int64_t(kOne) * kOne * 2;

// Cell memory kept from one render to the next; drawings do not nest, but
// a render that finds it taken makes cells of its own.
struct CellPool {
    std::unique_ptr<unsigned char[]> bytes;
    size_t size = 0;
    bool inUse = false;
};

// Never destroyed: the engine may stop the library from its own exit-time
// destructor, after the statics made since have been destroyed.
CellPool& cellPool()
{
    static auto* s_pool = new CellPool();
    return *s_pool;
}

// Where a segment crosses evenly spaced lines: starting from start, the
// coordinate grows by numerator / denominator to the first line and by
// step / denominator from each line to the next, rounded down, without a
// division per line.
class Crossings {
public:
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

    int64_t m_denominator;
    int32_t m_value;
    int64_t m_remainder;
    int64_t m_lift;
    int64_t m_rest;
};

} // namespace

bool CellRaster::canRender(const IntRect& region)
{
    return !region.isEmpty() &&
           (size_t(region.width()) * kSubcolumns + 1) * kSubrows * sizeof(Cell) <= kMaxCellBytes;
}

bool CellRaster::startRegion(const Mask& mask)
{
    if (!canRender(mask.region))
        return false;
    m_region = mask.region;
    m_width = mask.region.width();
    m_columns = size_t(m_width) * kSubcolumns + 1;
    m_maxRows = static_cast<int32_t>(std::min<size_t>(kMaxCellBytes / (m_columns * kSubrows * sizeof(Cell)),
                                                      size_t(mask.region.height())));
    const size_t cells = m_columns * size_t(m_maxRows) * kSubrows + m_columns;
    const size_t bytes = cells * sizeof(Cell);
    CellPool& pool = cellPool();
    if (pool.inUse) {
        m_cells = new (std::nothrow) Cell[cells]();
        m_ownsCells = true;
        return m_cells != nullptr;
    }
    if (pool.size < bytes) {
        pool.bytes.reset();
        pool.size = 0;
        // Cells are kept cleared between renders, so new memory starts so.
        pool.bytes.reset(new (std::nothrow) unsigned char[bytes]());
        if (!pool.bytes)
            return false;
        pool.size = bytes;
    }
    pool.inUse = true;
    m_cells = reinterpret_cast<Cell*>(pool.bytes.get());
    return true;
}

void CellRaster::finishRegion()
{
    // The row sums after the cells go back cleared, like the cells.
    if (m_cells)
        std::memset(static_cast<void*>(m_cells + m_columns * size_t(m_maxRows) * kSubrows), 0,
                    m_columns * sizeof(Cell));
    if (m_ownsCells)
        delete[] m_cells;
    else if (m_cells)
        cellPool().inUse = false;
    m_cells = nullptr;
}

void CellRaster::releaseMemory()
{
    CellPool& pool = cellPool();
    if (!pool.inUse) {
        pool.bytes.reset();
        pool.size = 0;
    }
}

void CellRaster::startBand(int32_t top, int32_t rows)
{
    m_bandTop = top;
    m_bandRows = rows;
    m_band = {double(m_region.left), double(m_region.top + top), double(m_region.right),
              double(m_region.top + top + rows)};
}

void CellRaster::clearBand()
{
    std::memset(static_cast<void*>(m_cells), 0, m_columns * size_t(m_bandRows) * kSubrows * sizeof(Cell));
}

void CellRaster::sweepBand(const Mask& mask, bool evenOdd, double scale)
{
    // A full pixel sums to its 16 cells times 2^17; bytes are 255 times
    // the scale of that, the scale in 16.16.
    static_assert(kFull == int64_t(1) << 17 && kSubrows * kSubcolumns == 16, "a full pixel sums to 2^21");
    const int64_t toByte = std::llround(std::clamp(scale, 0.0, 1.0) * 255.0 * 65536.0);
    // The sum over a pixel row's cell rows, kept after the cells of the
    // last column, which nothing reads.
    int64_t* sums = reinterpret_cast<int64_t*>(m_cells + m_columns * size_t(m_maxRows) * kSubrows);
    for (int32_t row = 0; row < m_bandRows; ++row) {
        std::memset(static_cast<void*>(sums), 0, size_t(m_width) * sizeof(int64_t));
        for (int32_t subrow = 0; subrow < kSubrows; ++subrow) {
            Cell* cells = m_cells + (size_t(row) * kSubrows + size_t(subrow)) * m_columns;
            int64_t cover = 0;
            const int32_t columns = m_width * kSubcolumns;
            for (int32_t x = 0; x < columns; ++x) {
                cover += static_cast<int32_t>(cells[x].cover);
                int64_t value = cover * (2 * kOne) - static_cast<int32_t>(cells[x].area);
                if (value < 0)
                    value = -value;
                if (evenOdd) {
                    value %= 2 * kFull;
                    if (value > kFull)
                        value = 2 * kFull - value;
                } else if (value > kFull) {
                    value = kFull;
                }
                sums[x / kSubcolumns] += value;
            }
            std::memset(static_cast<void*>(cells), 0, m_columns * sizeof(Cell));
        }
        uint8_t* out = mask.row(m_region.top + m_bandTop + row);
        for (int32_t x = 0; x < m_width; ++x)
            out[x] = static_cast<uint8_t>((sums[x] * toByte + (int64_t(1) << 36)) >> 37);
    }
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
    const auto fixed = [](double value) { return static_cast<int32_t>(std::lround(value * kOne)); };
    const auto add = [&](double xa, double ya, double xb, double yb) {
        // Cuts of segments spanning most of the double range can lose their
        // place altogether.
        if ((xa >= width && xb >= width) || std::isnan(xa) || std::isnan(xb) || std::isnan(ya) || std::isnan(yb))
            return;
        addFixedLine(fixed(std::clamp(xa, 0.0, width) * kSubcolumns), fixed(std::clamp(ya, 0.0, rows) * kSubrows),
                     fixed(std::clamp(xb, 0.0, width) * kSubcolumns), fixed(std::clamp(yb, 0.0, rows) * kSubrows));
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
    const int32_t limit = m_bandRows * kSubrows * kOne;
    y0 = std::clamp(y0, 0, limit);
    y1 = std::clamp(y1, 0, limit);
    if (y0 == y1)
        return;
    // A point on a cell's edge lies in the cell the segment moves into at
    // its start and in the cell it comes from at its end.
    const bool downwards = y1 > y0;
    int32_t row = downwards ? y0 / kOne : (y0 - 1) / kOne;
    const int32_t lastRow = downwards ? (y1 - 1) / kOne : y1 / kOne;
    const int64_t dx = int64_t(x1) - x0;
    const int64_t dy = int64_t(y1) - y0;
    if (dx == 0) {
        const int32_t column = x0 / kOne;
        const int64_t twiceInside = 2 * (x0 - column * kOne);
        int32_t ya = y0;
        for (;; row += downwards ? 1 : -1) {
            const int32_t yb = row == lastRow ? y1 : downwards ? (row + 1) * kOne : row * kOne;
            addToCell(row, column, yb - ya, (yb - ya) * twiceInside);
            if (row == lastRow)
                return;
            ya = yb;
        }
    }
    const bool rightwards = dx > 0;
    int32_t column = rightwards ? x0 / kOne : (x0 - 1) / kOne;
    const int32_t lastColumn = rightwards ? (x1 - 1) / kOne : x1 / kOne;
    // Where the segment meets the next row edge (its x) and the next column
    // edge (its y), each rounded down.
    Crossings rowEdge = downwards ? Crossings(x0, dx * ((row + 1) * kOne - y0), dx * kOne, dy)
                                  : Crossings(x0, dx * (y0 - row * kOne), dx * kOne, -dy);
    Crossings columnEdge = rightwards ? Crossings(y0, dy * ((column + 1) * kOne - x0), dy * kOne, dx)
                                      : Crossings(y0, dy * (x0 - column * kOne), dy * kOne, -dx);
    int32_t xa = x0, ya = y0;
    for (;;) {
        const int32_t left = column * kOne;
        int32_t xb, yb;
        bool nextRow;
        if (row == lastRow && column == lastColumn) {
            addToCell(row, column, y1 - ya, int64_t(y1 - ya) * ((xa - left) + (x1 - left)));
            return;
        }
        if (row == lastRow) {
            nextRow = false;
        } else if (column == lastColumn) {
            nextRow = true;
        } else {
            // The row edge comes first when the segment meets it within
            // the column; rounding down keeps that test exact.
            const int32_t x = rowEdge.value();
            nextRow = rightwards ? x < left + kOne : x >= left;
        }
        if (nextRow) {
            xb = rowEdge.value();
            yb = downwards ? (row + 1) * kOne : row * kOne;
            rowEdge.next();
        } else {
            xb = rightwards ? left + kOne : left;
            yb = columnEdge.value();
            columnEdge.next();
        }
        addToCell(row, column, yb - ya, int64_t(yb - ya) * ((xa - left) + (xb - left)));
        if (nextRow)
            row += downwards ? 1 : -1;
        else
            column += rightwards ? 1 : -1;
        xa = xb;
        ya = yb;
    }
}

} // namespace zyg
