// libZyg's own rasteriser against cairo's on the same fills and strokes:
// the pictures may differ by the rounding of antialiased edges, never by
// what is covered. Where two edges pass through the same pixel the cells
// see only the sum of what each covers there, within a quarter of a pixel
// row; a few such pixels may differ by more.
#include "BandHelpers.h"
#include "BoxCoverage.h"
#include "CellRaster.h"
#include "Coverage.h"
#include "Outlines.h"
#include "ZeroLengthCaps.h"
#include "common/AvailableCores.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace zyg {

// Renders like CellRaster::render with the plainest sweep: every cell of
// every row, whether or not a segment reached it.
struct CellRasterTestAccess {
    template <class Produce>
    static bool renderVisitingEveryCell(const Mask& mask, bool evenOdd, double scale, size_t segments,
                                        Produce&& produce)
    {
        CellRaster raster;
        if (!raster.startRegion(mask, segments))
            return false;
        const int32_t height = mask.region.height();
        for (int32_t top = 0; top < height; top += raster.m_maxRows) {
            const int32_t rows = std::min(raster.m_maxRows, height - top);
            raster.startBand(top, rows);
            produce(raster);
            if (!raster.m_piecesLost) {
                sweepEveryCell(raster, mask, evenOdd, scale);
                raster.clearBand();
                continue;
            }
            // Pieces that did not fit: the band again in quarter-wide cells.
            raster.clearBand();
            raster.useColumns(2);
            for (int32_t at = top; at < top + rows; at += raster.m_quarterRows) {
                raster.startBand(at, std::min(raster.m_quarterRows, top + rows - at));
                produce(raster);
                sweepEveryCell(raster, mask, evenOdd, scale);
                raster.clearBand();
            }
            raster.useColumns(0);
        }
        raster.finishRegion();
        return true;
    }

    // Adds random segments in 24.8 cell units (many on or beside cell
    // edges, some reaching past the band's top and bottom) to one band of
    // a raster's cells and to another band through a plain walk that finds
    // every crossing by its own division; true when the cells, their
    // touched bits and the pieces kept for them come out the same. A path
    // of `pathSegments` chooses the cells' width.
    static bool segmentsMatchPlainWalk(uint32_t seed, int segments, size_t pathSegments)
    {
        const Mask region{{0, 0, 40, 9}, 0, nullptr};
        CellRaster raster, plain;
        if (!raster.startRegion(region, pathSegments) || !plain.startRegion(region, pathSegments))
            return false;
        raster.startBand(0, 9);
        plain.startBand(0, 9);
        std::mt19937 random(seed);
        const int32_t width = 40 * (1 << raster.m_columnShift) * 256, height = 9 * 4 * 256;
        const auto coordinate = [&](int32_t low, int32_t high) {
            const int32_t value = low + int32_t(random() % uint32_t(high - low + 1));
            switch (random() % 3) {
            case 0:
                return std::clamp(value / 256 * 256, low, high);
            case 1:
                return std::clamp(value / 256 * 256 + int32_t(random() % 3) - 1, low, high);
            default:
                return value;
            }
        };
        for (int i = 0; i < segments; ++i) {
            const int32_t x0 = coordinate(0, width), y0 = coordinate(-300, height + 300);
            const bool shortOne = random() % 2 != 0;
            const int32_t x1 = random() % 10 == 0 ? x0
                               : shortOne       ? coordinate(std::max(0, x0 - 700), std::min(width, x0 + 700))
                                                : coordinate(0, width);
            const int32_t y1 = shortOne ? coordinate(y0 - 700, y0 + 700) : coordinate(-300, height + 300);
            raster.addFixedLine(x0, y0, x1, y1);
            plainWalk(plain, x0, y0, x1, y1);
            // Half the segments go to bands that mark what they touch.
            if (i % 1000 == 999)
                raster.m_marking = plain.m_marking = !raster.m_marking;
        }
        const size_t cellRows = size_t(raster.m_bandRows) * 4;
        bool same =
            std::memcmp(raster.m_cells, plain.m_cells, cellRows * raster.m_columns * sizeof(CellRaster::Cell)) == 0 &&
            std::memcmp(raster.m_touched, plain.m_touched, cellRows * raster.m_touchedWords * sizeof(uint64_t)) == 0 &&
            raster.m_pieceCount == plain.m_pieceCount && (raster.m_pieceLinks != nullptr) == (plain.m_pieceLinks != nullptr);
        if (same && raster.m_pieceLinks) {
            same = std::memcmp(raster.m_pieceLinks, plain.m_pieceLinks, cellRows * raster.m_columns * sizeof(uint32_t)) == 0 &&
                   std::memcmp(raster.m_pieces, plain.m_pieces, raster.m_pieceCount * sizeof(CellRaster::Piece)) == 0;
        }
        raster.clearBand();
        plain.clearBand();
        raster.finishRegion();
        plain.finishRegion();
        return same;
    }

    // The pixel rows that the segments produce adds to each band of a
    // region cross within the band (what walking them costs), for a path
    // of `pathSegments`; -1 when there was no memory.
    template <class Produce>
    static double rowsWalked(const IntRect& region, size_t pathSegments, Produce&& produce)
    {
        CellRaster raster;
        if (!raster.startRegion({region, 0, nullptr}, pathSegments))
            return -1;
        std::vector<CellSegment> taken;
        double rows = 0;
        for (int32_t top = 0; top < region.height(); top += raster.m_maxRows) {
            const int32_t bandRows = std::min(raster.m_maxRows, region.height() - top);
            raster.startBand(top, bandRows);
            raster.m_capture = &taken;
            produce(raster);
            raster.m_capture = nullptr;
            const int32_t pixelUnits = kCellRowsPerPixel * kCellUnits, limit = bandRows * pixelUnits;
            for (const CellSegment& segment : taken) {
                if (segment.x0 != CellSegment::kOutlineMark) {
                    const int32_t crossed = std::clamp(segment.y1, 0, limit) - std::clamp(segment.y0, 0, limit);
                    rows += std::abs(crossed) / double(pixelUnits);
                }
            }
            taken.clear();
        }
        raster.finishRegion();
        return rows;
    }

    // How many cells one segment visits in the first band of a region
    // whose cells suit a path of `pathSegments` segments; -1 when there
    // was no memory.
    static int cellsVisited(const IntRect& region, size_t pathSegments, Point a, Point b)
    {
        CellRaster raster;
        if (!raster.startRegion({region, 0, nullptr}, pathSegments))
            return -1;
        raster.startBand(0, raster.m_maxRows);
        raster.addLine(a, b);
        int visited = 0;
        for (size_t word = 0; word < size_t(raster.m_bandRows) * 4 * raster.m_touchedWords; ++word)
            visited += __builtin_popcountll(raster.m_touched[word]);
        raster.clearBand();
        raster.finishRegion();
        return visited;
    }

    // Whether the first band of a region drawn for a short path kept
    // every piece the outline crossed its cells with.
    template <class Produce>
    static bool firstBandKeepsItsPieces(const IntRect& region, Produce&& produce)
    {
        CellRaster raster;
        if (!raster.startRegion({region, 0, nullptr}, 0))
            return false;
        raster.startBand(0, std::min(raster.m_maxRows, region.height()));
        produce(raster);
        const bool kept = !raster.m_piecesLost;
        raster.clearBand();
        raster.finishRegion();
        return kept;
    }

    // How many cells of the first band of a region drawn for a short path
    // the sweep would split; -1 when there was no memory.
    template <class Produce>
    static int cellsSplit(const IntRect& region, Produce&& produce)
    {
        CellRaster raster;
        if (!raster.startRegion({region, 0, nullptr}, 0))
            return -1;
        raster.startBand(0, std::min(raster.m_maxRows, region.height()));
        produce(raster);
        int split = 0;
        for (size_t cell = 0; cell < size_t(raster.m_bandRows) * 4 * raster.m_columns; ++cell) {
            const uint32_t link = raster.m_pieceLinks[cell];
            split += link != CellRaster::kPiecesLost && (link & CellRaster::kSplitCell) != 0;
        }
        raster.clearBand();
        raster.finishRegion();
        return split;
    }

    static int64_t floorDivide(int64_t a, int64_t b)
    {
        const int64_t quotient = a / b;
        return a % b != 0 && (a < 0) != (b < 0) ? quotient - 1 : quotient;
    }

    static void plainWalk(CellRaster& raster, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        constexpr int32_t kOne = 256;
        const int32_t limit = raster.m_bandRows * 4 * kOne;
        y0 = std::clamp(y0, 0, limit);
        y1 = std::clamp(y1, 0, limit);
        if (y0 == y1)
            return;
        const bool down = y1 > y0, right = x1 > x0;
        const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
        int32_t row = down ? y0 / kOne : (y0 - 1) / kOne;
        const int32_t lastRow = down ? (y1 - 1) / kOne : y1 / kOne;
        int32_t column = dx == 0 ? x0 / kOne : right ? x0 / kOne : (x0 - 1) / kOne;
        const int32_t lastColumn = dx == 0 ? column : right ? (x1 - 1) / kOne : x1 / kOne;
        int32_t xa = x0, ya = y0;
        for (;;) {
            const int32_t left = column * kOne;
            const int32_t top = row * kOne;
            if (row == lastRow && column == lastColumn) {
                raster.addToCell(row, column, xa - left, ya - top, x1 - left, y1 - top);
                return;
            }
            // Where the segment meets the row's far edge, rounded down.
            const int32_t rowEdgeY = down ? (row + 1) * kOne : row * kOne;
            const int32_t rowEdgeX = dx == 0 ? x0 : int32_t(x0 + floorDivide(dx * (rowEdgeY - y0), dy));
            const bool nextRow = row != lastRow && (column == lastColumn ||
                                                    (right ? rowEdgeX < left + kOne : rowEdgeX >= left));
            int32_t xb, yb;
            if (nextRow) {
                xb = rowEdgeX;
                yb = rowEdgeY;
            } else {
                xb = right ? left + kOne : left;
                yb = int32_t(y0 + floorDivide(dy * (xb - x0), dx));
            }
            raster.addToCell(row, column, xa - left, ya - top, xb - left, yb - top);
            if (nextRow)
                row += down ? 1 : -1;
            else
                column += right ? 1 : -1;
            xa = xb;
            ya = yb;
        }
    }

    // Every cell's value comes from the raster's own cellSum: what is
    // checked here is which cells and runs the sweep visits.
    static void sweepEveryCell(const CellRaster& raster, const Mask& mask, bool evenOdd, double scale)
    {
        const int64_t toByte = std::llround(std::clamp(scale, 0.0, 1.0) * 255.0 * 65536.0);
        const int32_t width = raster.m_width;
        const int32_t shift = raster.m_columnShift;
        std::vector<int64_t> sums(size_t(width), 0);
        for (int32_t row = 0; row < raster.m_bandRows; ++row) {
            std::fill(sums.begin(), sums.end(), 0);
            for (int32_t subrow = 0; subrow < 4; ++subrow) {
                const size_t rowStart = (size_t(row) * 4 + size_t(subrow)) * raster.m_columns;
                int64_t cover = 0;
                for (int32_t x = 0; x < width << shift; ++x) {
                    sums[size_t(x >> shift)] += raster.cellSum(rowStart + size_t(x), cover, evenOdd);
                    cover += static_cast<int32_t>(raster.m_cells[rowStart + size_t(x)].cover);
                }
            }
            uint8_t* out = mask.row(raster.m_region.top + raster.m_bandTop + row);
            for (int32_t x = 0; x < width; ++x)
                out[x] = static_cast<uint8_t>((sums[size_t(x)] * toByte + (int64_t(1) << 36)) >> 37);
        }
    }
};

namespace {

struct Picture {
    explicit Picture(const IntRect& area)
        : region(area), stride(uint32_t(cairo_format_stride_for_width(CAIRO_FORMAT_A8, area.width()))),
          bytes(size_t(stride) * size_t(area.height()), 0xAA)
    {
    }
    Mask mask() { return {region, stride, bytes.data()}; }
    uint8_t at(int32_t x, int32_t y) const
    {
        return bytes[size_t(y - region.top) * stride + size_t(x - region.left)];
    }

    IntRect region;
    uint32_t stride;
    std::vector<uint8_t> bytes;
};

// How two pictures of one region differ.
struct Difference {
    int largest = 0;
    int over32 = 0;
    // Within the agreement the pictures are held to: at most 0.5 % of
    // pixels off by over 32.
    bool agrees(const IntRect& region) const { return over32 * 200 <= region.area(); }
};

Difference compare(const Picture& a, const Picture& b)
{
    Difference difference;
    for (int32_t y = a.region.top; y < a.region.bottom; ++y) {
        for (int32_t x = a.region.left; x < a.region.right; ++x) {
            const int off = std::abs(int(a.at(x, y)) - int(b.at(x, y)));
            difference.largest = std::max(difference.largest, off);
            difference.over32 += off > 32 ? 1 : 0;

        }
    }
    return difference;
}

Picture cairoPicture(const IntRect& region, const std::function<void(cairo_t*)>& draw)
{
    Picture picture(region);
    Mask mask = picture.mask();
    mask.clear();
    CairoContext context = coverageContext(mask, true);
    cairo_translate(context.get(), -region.left, -region.top);
    draw(context.get());
    return picture;
}

Ref<PathData> pathOf(const std::vector<std::vector<Point>>& subpaths, bool closed)
{
    Ref<PathData> path = new PathData();
    for (const auto& points : subpaths) {
        path->moveTo(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            path->lineTo(points[i]);
        if (closed)
            path->closePath();
    }
    return path;
}

// A path of fewer than 64 segments is drawn in pixel-wide cells, a longer
// one in quarter-wide cells.
constexpr size_t kLongPath = 100;

Picture fillOf(const IntRect& region, const PathData& path, bool evenOdd, size_t segments = 0)
{
    Picture picture(region);
    EXPECT_TRUE(CellRaster::render(picture.mask(), evenOdd, 1, segments, [&](CellRaster& raster) {
        addFillOutline(raster, path);
    }));
    return picture;
}

Picture cairoFillOf(const IntRect& region, const PathData& path, bool evenOdd)
{
    return cairoPicture(region, [&](cairo_t* context) {
        cairo_identity_matrix(context);
        path.appendTo(context, -region.left, -region.top);
        cairo_set_fill_rule(context, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_fill(context);
    });
}

Picture strokeOf(const IntRect& region, const PathData& path, const StrokeStyle& style, const Matrix& matrix)
{
    Picture picture(region);
    const StrokePen pen(style, matrix);
    EXPECT_TRUE(CellRaster::render(picture.mask(), false, 1, 0, [&](CellRaster& raster) {
        addStrokeOutline(raster, path, pen);
    }));
    return picture;
}

Picture cairoStrokeOf(const IntRect& region, const PathData& path, const StrokeStyle& style, const Matrix& matrix)
{
    return cairoPicture(region, [&](cairo_t* context) {
        cairo_identity_matrix(context);
        path.appendTo(context, -region.left, -region.top);
        const cairo_matrix_t pen = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e - region.left,
                                    matrix.f - region.top};
        cairo_set_matrix(context, &pen);
        style.applyTo(context, matrix);
        cairo_stroke(context);
    });
}

std::vector<Point> star(Point centre, double radius, int points, int step)
{
    std::vector<Point> corners;
    for (int i = 0; i < points; ++i) {
        const double angle = 2 * 3.14159265358979 * (i * step % points) / points + 0.1;
        corners.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return corners;
}

// Adds an ellipse of radii rx and ry about centre, as four cubics.
void addEllipse(PathData& path, Point centre, double rx, double ry)
{
    const double kx = 0.5522847498 * rx, ky = 0.5522847498 * ry;
    const double x = centre.x, y = centre.y;
    path.moveTo({x + rx, y});
    path.curveTo({x + rx, y + ky}, {x + kx, y + ry}, {x, y + ry});
    path.curveTo({x - kx, y + ry}, {x - rx, y + ky}, {x - rx, y});
    path.curveTo({x - rx, y - ky}, {x - kx, y - ry}, {x, y - ry});
    path.curveTo({x + kx, y - ry}, {x + rx, y - ky}, {x + rx, y});
    path.closePath();
}

Ref<PathData> circle(Point centre, double radius)
{
    Ref<PathData> path = new PathData();
    addEllipse(*path, centre, radius, radius);
    return path;
}

TEST(CellRaster, ExactCoverageOfSimpleFills)
{
    const IntRect region{0, 0, 8, 4};
    // Half a pixel column, a doubly wound square and the same under
    // even-odd.
    Picture half = fillOf(region, *pathOf({{{2.5, 0}, {3, 0}, {3, 4}, {2.5, 4}}}, true), false);
    EXPECT_EQ(half.at(2, 1), 128);
    EXPECT_EQ(half.at(1, 1), 0);
    EXPECT_EQ(half.at(3, 1), 0);
    const auto twice = pathOf({{{1, 1}, {5, 1}, {5, 3}, {1, 3}}, {{1, 1}, {5, 1}, {5, 3}, {1, 3}}}, true);
    EXPECT_EQ(fillOf(region, *twice, false).at(2, 2), 255);
    EXPECT_EQ(fillOf(region, *twice, true).at(2, 2), 0);
    // Opposite windings cancel under non-zero as well.
    const auto hole = pathOf({{{1, 1}, {5, 1}, {5, 3}, {1, 3}}, {{1, 1}, {1, 3}, {5, 3}, {5, 1}}}, true);
    EXPECT_EQ(fillOf(region, *hole, false).at(2, 2), 0);
    // Edges are placed to the nearest 1/256 of a pixel across in
    // pixel-wide cells and to the nearest 1/1024 in quarter-wide ones,
    // halves away from zero: a pixel covered to 1/256 draws 1, less draws 0.
    const struct {
        double edge;
        size_t segments;
        int expected;
    } slivers[] = {
        {2 + 0.5 / 256, 0, 1}, {2 + 0.49 / 256, 0, 0}, {2 + 2.5 / 1024, kLongPath, 1}, {2 + 2.49 / 1024, kLongPath, 0}};
    for (const auto& sliver : slivers) {
        const auto path = pathOf({{{1, 0}, {sliver.edge, 0}, {sliver.edge, 4}, {1, 4}}}, true);
        EXPECT_EQ(fillOf(region, *path, false, sliver.segments).at(2, 1), sliver.expected) << sliver.edge;
    }
}

// The cells a segment walks through and what it adds to each are exact:
// the walk that steps from crossing to crossing without dividing must
// give the same sums as finding each crossing anew.
// Coverage of closed polygons found without cells: 256 lines across each
// pixel row, each cut exactly where the edges cross it and covered
// between crossings under the rule.
Picture scannedCoverage(const IntRect& region, const std::vector<std::vector<Point>>& polygons, bool evenOdd)
{
    constexpr int kLines = 256;
    Picture picture(region);
    std::vector<double> covered(size_t(region.width()));
    std::vector<std::pair<double, int>> crossings;
    for (int32_t row = region.top; row < region.bottom; ++row) {
        std::fill(covered.begin(), covered.end(), 0.0);
        for (int line = 0; line < kLines; ++line) {
            const double y = row + (line + 0.5) / kLines;
            crossings.clear();
            for (const auto& points : polygons) {
                for (size_t i = 0; i < points.size(); ++i) {
                    const Point a = points[i], b = points[(i + 1) % points.size()];
                    if ((a.y <= y) != (b.y <= y))
                        crossings.push_back({a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1});
                }
            }
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].second;
                if (evenOdd ? winding % 2 == 0 : winding == 0)
                    continue;
                const double from = std::max(crossings[i].first, double(region.left));
                const double to = std::min(crossings[i + 1].first, double(region.right));
                for (int32_t x = int32_t(std::floor(from)); x < to; ++x) {
                    if (x >= region.left)
                        covered[size_t(x - region.left)] += std::min(to, x + 1.0) - std::max(from, double(x));
                }
            }
        }
        for (int32_t x = region.left; x < region.right; ++x)
            picture.bytes[size_t(row - region.top) * picture.stride + size_t(x - region.left)] =
                static_cast<uint8_t>(std::lround(255 * covered[size_t(x - region.left)] / kLines));
    }
    return picture;
}

// Every pixel's coverage against the exact one, in pixel-wide cells (a
// short path) and in quarter-wide ones (a long path). Where pieces overlap
// without their edges crossing within a pixel, even pieces that turn the
// same way (as the pieces of a stroke do at its joins) are counted once,
// which a sum of what each piece covers in a pixel would not do. Where
// edges cross within a pixel, a sixteenth of it may be counted wrongly.
// An upright box's coverage worked out from its edges is, byte for byte,
// what the cells give its rectangle's path: edges on whole and half units,
// at random fractions, beyond the region on any side, boxes thinner than a
// pixel and without area, drawn either way round under either rule.
TEST(CellRaster, BoxCoverageIsTheCellsCoverageOfItsRectangle)
{
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> pick(0, 5);
    const auto coordinate = [&](double from, double span) {
        switch (pick(random)) {
        case 0:
            return std::floor(from + unit(random) * span);
        case 1:
            // Halfway between two of the cells' units across or down.
            return std::floor((from + unit(random) * span) * 1024) / 1024 + 1.0 / 2048;
        case 2:
            return from - 1e6 * unit(random);
        case 3:
            return from + span + 1e6 * unit(random);
        default:
            return from + unit(random) * span;
        }
    };
    for (int i = 0; i < 3000; ++i) {
        const int32_t left = int32_t(unit(random) * 40) - 20, top = int32_t(unit(random) * 40) - 20;
        const IntRect region{left, top, left + 1 + int32_t(unit(random) * 70), top + 1 + int32_t(unit(random) * 70)};
        double x0 = coordinate(left - 5, region.width() + 10), x1 = coordinate(left - 5, region.width() + 10);
        double y0 = coordinate(top - 5, region.height() + 10), y1 = coordinate(top - 5, region.height() + 10);
        if (i % 7 == 0)
            x1 = x0 + unit(random) * 0.9;
        if (i % 11 == 0)
            y1 = y0;
        const bool clockwise = i % 2 == 0, evenOdd = i % 3 == 0;
        const Ref<PathData> path =
            clockwise ? pathOf({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}, true)
                      : pathOf({{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}}, true);
        const Picture cells = fillOf(region, *path, evenOdd, path->verbs().size());
        Picture box(region);
        box.mask().clear();
        renderBox(box.mask(), {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
        ASSERT_EQ(compare(box, cells).largest, 0) << "case " << i << ": box (" << x0 << ", " << y0 << ") to (" << x1
                                              << ", " << y1 << ") over " << region.left << ", " << region.top
                                              << ", " << region.right << ", " << region.bottom;
    }
}

// A rectangle filled without antialiasing covers the pixels whose centres
// it holds, as cairo's fill covers them, wherever the answer is plain; an
// edge within cairo's rounding of a row or column of centres is left to
// cairo.
TEST(CellRaster, PixelCentresWithinARectangleAreCairosUnantialiasedFill)
{
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> pick(0, 4);
    const auto coordinate = [&](double from, double span) {
        switch (pick(random)) {
        case 0:
            return std::floor(from + unit(random) * span);
        case 1:
            // A few units in the last place off a pixel's centre or edge,
            // as a box mapped through a matrix lands.
            return std::floor(from + unit(random) * span) + (pick(random) % 2 ? 0.5 : 0.0) +
                   (unit(random) - 0.5) * 1e-9;
        case 2:
            return std::floor(from + unit(random) * span) + 0.5 + (unit(random) - 0.5) / 32;
        default:
            return from + unit(random) * span;
        }
    };
    int plain = 0;
    for (int i = 0; i < 3000; ++i) {
        const IntRect region{-12, -12, 40, 40};
        const double x0 = coordinate(-10, 48), x1 = coordinate(-10, 48);
        const double y0 = coordinate(-10, 48), y1 = coordinate(-10, 48);
        const Box box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        IntRect pixels;
        if (!pixelCentresWithin(box, pixels)) {
            const auto nearCentre = [](double edge) {
                return std::fabs(edge - 0.5 - std::round(edge - 0.5)) < 1.0 / 64;
            };
            EXPECT_TRUE(nearCentre(box.left) || nearCentre(box.top) || nearCentre(box.right) ||
                        nearCentre(box.bottom))
                << "case " << i;
            continue;
        }
        ++plain;
        const Ref<PathData> path = pathOf({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}, true);
        Picture cairo(region);
        Mask mask = cairo.mask();
        mask.clear();
        CairoContext context = coverageContext(mask, false);
        path->appendTo(context.get(), -region.left, -region.top);
        cairo_fill(context.get());
        for (int32_t y = region.top; y < region.bottom; ++y)
            for (int32_t x = region.left; x < region.right; ++x)
                ASSERT_EQ(cairo.at(x, y), pixels.contains(IntRect{x, y, x + 1, y + 1}) ? 255 : 0)
                    << "case " << i << ": box " << box.left << ", " << box.top << " to " << box.right << ", "
                    << box.bottom << " at " << x << ", " << y;
    }
    EXPECT_GT(plain, 500);
    IntRect pixels;
    EXPECT_FALSE(pixelCentresWithin({0.2, 0.2, HUGE_VAL, 3}, pixels));
    EXPECT_FALSE(pixelCentresWithin({0.2, std::nan(""), 3, 3}, pixels));
    ASSERT_TRUE(pixelCentresWithin({0.2, 0.2, 0.45, 3}, pixels));
    EXPECT_TRUE(pixels.isEmpty());
}

TEST(CellRaster, CoverageMatchesTheExactCoverage)
{
    const auto parallelogram = [](Point from, Point to, double width) {
        return std::vector<Point>{from, {from.x + width, from.y}, {to.x + width, to.y}, to};
    };
    struct Case {
        const char* name;
        IntRect region;
        std::vector<std::vector<Point>> polygons;
        bool evenOdd;
        int mostOff;
    };
    const Case cases[] = {
        {"thin slanted line", {0, 0, 24, 24}, {parallelogram({2.3, 1.1}, {20.6, 22.7}, 0.3)}, false, 2},
        {"thin shallow line", {0, 0, 60, 8}, {{{1.2, 2.1}, {58.7, 5.3}, {58.7, 5.75}, {1.2, 2.55}}}, false, 2},
        // Two pieces turning the same way, one a fifth of a pixel right of
        // the other: each pixel their left edges cross is covered from the
        // first edge on, not from both.
        {"same-turning pieces overlapping", {0, 0, 16, 16},
         {parallelogram({2.2, 0}, {6.2, 16}, 3), parallelogram({2.4, 0}, {6.4, 16}, 3)}, false, 2},
        {"same-turning pieces, upright", {0, 0, 8, 4},
         {{{2.2, 0}, {6, 0}, {6, 4}, {2.2, 4}}, {{2.5, 0}, {6.6, 0}, {6.6, 4}, {2.5, 4}}}, false, 2},
        {"same-turning pieces under even-odd", {0, 0, 16, 16},
         {parallelogram({2.2, 0}, {6.2, 16}, 3), parallelogram({2.4, 0}, {6.4, 16}, 3)}, true, 2},
        {"pieces turning either way, crossing", {0, 0, 16, 16},
         {parallelogram({2.2, 0}, {6.2, 16}, 3), {{9.1, 1.3}, {3.3, 14.2}, {3.3, 1.3}}}, false, 16},
        // Sides bending within pixels: each side's pieces in a cell make
        // one chain, which adds as one piece does.
        {"sides bending within pixels", {0, 0, 24, 12},
         {{{3.3, 0.4}, {3.9, 1.6}, {3.1, 2.9}, {4.7, 3.3}, {3.6, 5.1}, {4.2, 6.4}, {3.3, 7.9}, {4.6, 11.2},
           {8.7, 11.6}, {7.9, 7.3}, {8.8, 6.2}, {8.1, 4.9}, {8.6, 2.2}, {7.7, 0.9}}},
         false, 2},
        // Two outlines each passing once through the same cells, going on
        // from where the other's piece ended.
        {"outlines meeting end to end", {0, 0, 12, 12},
         {{{2.3, 1.1}, {4.6, 6.1}, {7.4, 6.1}}, {{4.6, 6.1}, {5.9, 10.8}, {9.2, 10.8}}}, false, 2},
        {"star crossing itself, non-zero", {0, 0, 40, 40}, {star({20, 20}, 17.3, 7, 3)}, false, 16},
        {"star crossing itself, even-odd", {0, 0, 40, 40}, {star({20, 20}, 17.3, 7, 3)}, true, 16},
        // Bands of a few rows each: the lines cross them all, and each
        // other.
        {"across bands", {0, 0, 3000, 24},
         {parallelogram({10.5, -2}, {2990.25, 26}, 0.7), {{40.5, 23.5}, {2960.5, 0.5}, {2960.5, 3.25}}}, true, 16},
    };
    for (const Case& c : cases) {
        Ref<PathData> path = pathOf(c.polygons, true);
        const Picture exact = scannedCoverage(c.region, c.polygons, c.evenOdd);
        for (size_t segments : {size_t(0), kLongPath}) {
            const Difference difference = compare(fillOf(c.region, *path, c.evenOdd, segments), exact);
            EXPECT_LE(difference.largest, c.mostOff) << c.name << (segments ? ", quarter-wide cells" : "");
        }
    }
}

// A thin edge visits a cell for each pixel column and each quarter row it
// crosses in pixel-wide cells, four for each pixel column in quarter-wide
// ones.
TEST(CellRaster, ShortPathsVisitACellPerPixelColumn)
{
    const IntRect region{0, 0, 400, 8};
    const Point a{0.5, 1.25}, b{399.5, 6.5};
    // After the first cell: 399 pixel columns (1595 quarter columns) and
    // 20 quarter rows crossed.
    EXPECT_EQ(CellRasterTestAccess::cellsVisited(region, 0, a, b), 1 + 399 + 20);
    EXPECT_EQ(CellRasterTestAccess::cellsVisited(region, kLongPath, a, b), 1 + 1595 + 20);
}

// A cell is split only where its pieces may overlap: not for the pieces of
// one side of a fill bending within it, nor for both sides of a thin
// stroke's segment, but still where two of a stroke's pieces meet.
TEST(CellRaster, CellsAreSplitOnlyWherePiecesMayOverlap)
{
    const IntRect region{0, 0, 32, 32};
    const auto filled = [&](const Ref<PathData>& path) {
        return CellRasterTestAccess::cellsSplit(region, [&](CellRaster& raster) { addFillOutline(raster, *path); });
    };
    const auto stroked = [&](const Ref<PathData>& path) {
        StrokeStyle style;
        style.width = 0.7f;
        style.join = kJoinMiter;
        const StrokePen pen(style, Matrix());
        return CellRasterTestAccess::cellsSplit(region,
                                                [&](CellRaster& raster) { addStrokeOutline(raster, *path, pen); });
    };
    // Flat top and bottom, sides bending at points inside cells.
    EXPECT_EQ(filled(pathOf({{{3.3, 0.5}, {28.1, 0.5}, {28.7, 6.1}, {27.9, 13.4}, {28.6, 20.9}, {28.2, 30.5},
                              {3.6, 30.5}, {4.3, 21.7}, {3.1, 12.6}, {4.4, 5.3}}},
                             true)),
              0);
    EXPECT_EQ(stroked(pathOf({{{2.3, 1.6}, {29.4, 27.3}}}, false)), 0);
    // Through a cell twice: the two sides meet where the outline turns
    // back up, and the stroke's segments and join meet at its corner.
    EXPECT_GT(filled(pathOf({{{3.3, 0.5}, {16.2, 30.3}, {28.1, 0.5}}}, true)), 0);
    EXPECT_GT(stroked(pathOf({{{2.3, 1.6}, {16.2, 30.3}, {29.4, 2.1}}}, false)), 0);
}

// An outline crossing a band's pixel-wide cells more often than their
// pieces can be kept is drawn in quarter-wide cells instead.
TEST(CellRaster, PiecesBeyondWhatIsKeptDrawInQuarterCells)
{
    std::mt19937 random(41);
    const IntRect region{0, 0, 64, 64};
    std::vector<Point> points;
    for (int i = 0; i < 400; ++i)
        points.push_back({std::uniform_real_distribution<double>(-8, 72)(random),
                          std::uniform_real_distribution<double>(-8, 72)(random)});
    const auto path = pathOf({points}, true);
    ASSERT_FALSE(CellRasterTestAccess::firstBandKeepsItsPieces(region, [&](CellRaster& raster) {
        addFillOutline(raster, *path);
    }));
    for (bool evenOdd : {false, true}) {
        const Difference difference =
            compare(fillOf(region, *path, evenOdd, 0), fillOf(region, *path, evenOdd, kLongPath));
        EXPECT_LE(difference.largest, 1) << evenOdd;
    }
}

TEST(CellRaster, SegmentsAddTheSameAsAPlainWalk)
{
    for (size_t pathSegments : {size_t(0), size_t(1) << 20})
        EXPECT_TRUE(CellRasterTestAccess::segmentsMatchPlainWalk(5, 50000, pathSegments)) << pathSegments;
}

TEST(CellRaster, FillsAgreeWithCairo)
{
    struct Case {
        const char* name;
        IntRect region;
        Ref<PathData> path;
        bool evenOdd;
        bool crossesItself;
    };
    const Case cases[] = {
        {"self-crossing star, non-zero", {0, 0, 64, 64}, pathOf({star({32, 32}, 28, 7, 3)}, true), false, true},
        {"self-crossing star, even-odd", {0, 0, 64, 64}, pathOf({star({32, 32}, 28, 7, 3)}, true), true, true},
        {"circle of curves", {0, 0, 64, 64}, circle({31.3, 30.7}, 25.2), false, false},
        {"reaching out of every side", {10, 10, 50, 40}, pathOf({{{-5, 12.5}, {70, -3}, {44.2, 60}}}, true), false,
         false},
        {"open subpath closed by the fill", {0, 0, 40, 40}, pathOf({{{3.2, 3.7}, {36.1, 8.4}, {20.5, 35.9}}}, false),
         false, false},
        {"within one pixel", {0, 0, 4, 4}, pathOf({{{1.1, 1.2}, {1.9, 1.4}, {1.3, 1.8}}}, true), false, false},
        {"region far from the origin", {-4000, 3000, -3950, 3050},
         pathOf({star({-3975.5, 3024.25}, 20, 9, 4)}, true), true, true},
    };
    for (const Case& c : cases) {
        const Difference difference =
            compare(fillOf(c.region, *c.path, c.evenOdd), cairoFillOf(c.region, *c.path, c.evenOdd));
        if (!c.crossesItself) {
            EXPECT_LE(difference.largest, 24) << c.name;
        }
        EXPECT_TRUE(difference.agrees(c.region)) << c.name << ": " << difference.over32 << " pixels off";
    }
}

struct StrokeCase {
    const char* name;
    Ref<PathData> path;
    float width;
    int32_t cap, join;
    float miterLimit;
    Matrix matrix;

    StrokeStyle style() const
    {
        StrokeStyle style;
        style.width = width;
        style.cap = cap;
        style.join = join;
        style.miterLimit = miterLimit;
        return style;
    }
};

// Strokes of every cap and join within a 64-pixel square.
std::vector<StrokeCase> strokeCases()
{
    const auto zigzag = pathOf({{{6, 40}, {20, 8}, {30, 44}, {38, 30}, {58, 36}}}, false);
    const auto triangle = pathOf({{{8, 8}, {56, 12}, {30, 54}}}, true);
    Ref<PathData> curves = new PathData();
    curves->moveTo({6, 50});
    curves->curveTo({10, -10}, {50, 80}, {58, 10});
    Ref<PathData> dots = new PathData();
    dots->moveTo({20, 20});
    dots->lineTo({20, 20});
    dots->moveTo({44.5, 40.5});
    dots->closePath();
    const Matrix identity;
    const Matrix squashed = {3 * std::cos(0.4), 3 * std::sin(0.4), -std::sin(0.4), std::cos(0.4), 0, 0};
    return {
        {"miter joins, butt caps", zigzag, 4, kCapButt, kJoinMiter, 10, identity},
        {"miters over the limit", zigzag, 4, kCapButt, kJoinMiter, 1.5f, identity},
        {"round joins and caps", zigzag, 5, kCapRound, kJoinRound, 10, identity},
        {"bevel joins, square caps", zigzag, 3, kCapSquare, kJoinBevel, 10, identity},
        {"closed, thin", triangle, 0.6f, kCapButt, kJoinMiter, 10, identity},
        {"closed, wide", triangle, 9, kCapRound, kJoinMiter, 4, identity},
        {"curve", curves, 3, kCapRound, kJoinMiter, 10, identity},
        {"pen stretched and turned", zigzag, 1.5f, kCapRound, kJoinRound, 10, squashed},
        {"round dots", dots, 6, kCapRound, kJoinMiter, 10, identity},
    };
}

TEST(CellRaster, StrokesAgreeWithCairo)
{
    const IntRect region{0, 0, 64, 64};
    for (const StrokeCase& c : strokeCases()) {
        const Difference difference = compare(strokeOf(region, *c.path, c.style(), c.matrix),
                                              cairoStrokeOf(region, *c.path, c.style(), c.matrix));
        EXPECT_LE(difference.largest, 64) << c.name;
        EXPECT_TRUE(difference.agrees(region)) << c.name << ": " << difference.over32 << " pixels off";
    }
}

// The measured bounds of a long stroke come from the cells' outline: they
// must hold every pixel the cells draw, and be as tight as cairo's
// measure of its own outline, give or take the pixel where the two
// outlines round differently (tighter under a turned pen).
TEST(CellRaster, StrokeOutlineBoundsHoldTheDrawnPixels)
{
    const IntRect region{-32, -32, 96, 96};
    std::vector<StrokeCase> cases = strokeCases();
    // Cairo draws no square dots of subpaths without length; the cells do.
    Ref<PathData> dots = new PathData();
    dots->moveTo({20, 20});
    dots->lineTo({20, 20});
    dots->moveTo({44.5, 40.5});
    dots->closePath();
    dots->moveTo({30, 30});
    dots->lineTo({40, 30});
    cases.push_back({"square dots", dots, 6, kCapSquare, kJoinMiter, 10, Matrix()});
    // Curves inside the box of those before them, then one reaching out.
    Ref<PathData> spiral = new PathData();
    spiral->moveTo({52, 32});
    for (double radius = 20; radius > 2; radius -= 1.5) {
        const double k = 0.5522847498 * radius;
        spiral->curveTo({32 + radius, 32 + k}, {32 + k, 32 + radius}, {32, 32 + radius});
        spiral->curveTo({32 - k, 32 + radius}, {32 - radius, 32 + k}, {32 - radius, 32});
        spiral->curveTo({32 - radius, 32 - k}, {32 - k, 32 - radius}, {32, 32 - radius});
        spiral->curveTo({32 + k, 32 - radius}, {32 + radius, 32 - k}, {32 + radius, 32});
    }
    spiral->curveTo({40, 60}, {70, 75}, {59.5, 80.25});
    cases.push_back({"curves within curves", spiral, 2.5f, kCapSquare, kJoinMiter, 4, Matrix()});
    // Square caps held back until the sides are in, each square to the
    // curve where it ends, not to its last piece, under a pen wider than
    // the curves are round.
    Ref<PathData> hooks = new PathData();
    hooks->moveTo({10, 30});
    hooks->curveTo({10, 4}, {30, 4}, {34, 40});
    hooks->moveTo({40, 20});
    hooks->curveTo({60, 20}, {60, 50}, {44, 52});
    cases.push_back({"hooks under a wide pen", hooks, 14, kCapSquare, kJoinRound, 4, Matrix()});
    for (const StrokeCase& c : cases) {
        const IntRect bounds = pixelsTouched(strokeOutlineBounds(*c.path, StrokePen(c.style(), c.matrix)));
        const Picture picture = strokeOf(region, *c.path, c.style(), c.matrix);
        for (int32_t y = region.top; y < region.bottom; ++y) {
            for (int32_t x = region.left; x < region.right; ++x) {
                if (picture.at(x, y) != 0) {
                    ASSERT_TRUE(bounds.contains({x, y, x + 1, y + 1})) << c.name << " at " << x << ", " << y;
                }
            }
        }
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        CairoContext context(cairo_create(surface));
        cairo_surface_destroy(surface);
        c.path->appendTo(context.get(), 0, 0);
        const cairo_matrix_t pen = {c.matrix.a, c.matrix.b, c.matrix.c, c.matrix.d, c.matrix.e, c.matrix.f};
        cairo_set_matrix(context.get(), &pen);
        c.style().applyTo(context.get(), c.matrix);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_stroke_extents(context.get(), &x1, &y1, &x2, &y2);
        Box measured = Box::none();
        for (Point corner : {Point{x1, y1}, Point{x2, y1}, Point{x1, y2}, Point{x2, y2}})
            measured.add(c.matrix.apply(corner));
        if (c.cap == kCapSquare)
            measured.add(zeroLengthSquaresBounds(*c.path, c.width, c.matrix));
        const IntRect theirs = pixelsTouched(measured);
        const auto grown = [](const IntRect& r) { return IntRect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}; };
        EXPECT_TRUE(grown(theirs).contains(bounds)) << c.name;
        // Under a turn cairo's box is its own measure's corners turned.
        if (c.matrix.b == 0 && c.matrix.c == 0) {
            EXPECT_TRUE(grown(bounds).contains(theirs)) << c.name;
        }
    }
}

// Under a thin pen curves are measured by how far they reach rather than
// piece by piece: the box must hold the flattened outline's whole box and
// reach past it by less than a pixel, whatever the joins, caps and matrix,
// with curves of a few pieces and of many, after lines and corners.
TEST(CellRaster, CurvesMeasuredByTheirReachHoldTheirPieces)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const Matrix matrices[] = {Matrix(),
                               {2.5, 0, 0, 0.75, 3.25, -1.5},
                               {std::cos(0.7), std::sin(0.7), -std::sin(0.7), std::cos(0.7), 10, 0},
                               {3 * std::cos(0.4), 3 * std::sin(0.4), -std::sin(0.4), std::cos(0.4), 0, 0}};
    for (int round = 0; round < 2000; ++round) {
        Ref<PathData> path = new PathData();
        const double scale = round % 4 == 0 ? 200 : round % 4 == 1 ? 2 : 20;
        const auto at = [&] { return Point{scale * unit(random), scale * unit(random)}; };
        switch (round % 3) {
        case 0: {
            const Point centre = at();
            const double rx = scale * (0.05 + unit(random));
            const double ry = scale * (0.05 + unit(random));
            addEllipse(*path, centre, rx, ry);
            break;
        }
        case 1:
            // Curves with corners between them, open.
            path->moveTo(at());
            for (int i = 0; i < 3; ++i)
                path->curveTo(at(), at(), at());
            break;
        default:
            // Lines and curves, closed.
            path->moveTo(at());
            path->lineTo(at());
            path->curveTo(at(), at(), at());
            path->lineTo(at());
            path->curveTo(at(), at(), at());
            path->closePath();
            break;
        }
        StrokeStyle style;
        // Mostly pens thin enough for curves to be measured by their
        // reach; the others' curves are flattened.
        style.width = float(round % 5 == 0 ? 2 + 6 * unit(random) : 0.05 + 1.2 * unit(random));
        style.cap = int32_t(round % 3);
        style.join = int32_t((round / 3) % 3);
        style.miterLimit = float(1 + 9 * unit(random));
        const Matrix& matrix = matrices[(round / 9) % 4];
        const StrokePen pen(style, matrix);
        const Box measured = strokeOutlineBounds(*path, pen);
        const Box flattened = flattenedStrokeOutlineBounds(*path, pen);
        ASSERT_TRUE(measured.left <= flattened.left && measured.top <= flattened.top &&
                    measured.right >= flattened.right && measured.bottom >= flattened.bottom)
            << "round " << round;
        // A thin pen's reach and the bend between two of the curve's
        // points, at most.
        const Box loosest = flattened.grownBy(0.6, 0.6);
        EXPECT_TRUE(measured.left >= loosest.left && measured.top >= loosest.top &&
                    measured.right <= loosest.right && measured.bottom <= loosest.bottom)
            << "round " << round;
    }
}

TEST(CellRaster, SquareDotsOfSubpathsWithoutLength)
{
    Ref<PathData> path = new PathData();
    path->moveTo({10, 10});
    path->lineTo({10, 10});
    StrokeStyle style;
    style.width = 4;
    style.cap = kCapSquare;
    const Picture picture = strokeOf({0, 0, 20, 20}, *path, style, Matrix());
    EXPECT_EQ(picture.at(8, 8), 255);
    EXPECT_EQ(picture.at(11, 11), 255);
    EXPECT_EQ(picture.at(12, 12), 0);
    EXPECT_EQ(picture.at(7, 10), 0);
}

// A shape drawn again whole pixels away, with the same rule and scale,
// copies the bytes the thread drew last, and they are those a fresh render
// makes; a shape moved by a fraction of a pixel, or drawn under another
// rule or scale, is drawn afresh.
TEST(CellRaster, AShapeDrawnAgainWholePixelsAwayCopiesTheSameBytes)
{
    StrokeStyle style;
    style.width = 1.5;
    style.join = kJoinRound;
    const auto fill = [](Point at, bool evenOdd, double scale) {
        const Ref<PathData> path = circle({at.x + 18, at.y + 18}, 18);
        Picture picture(IntRect{int32_t(at.x) - 1, int32_t(at.y) - 1, int32_t(at.x) + 39, int32_t(at.y) + 39});
        EXPECT_TRUE(CellRaster::render(picture.mask(), evenOdd, scale, 0,
                                       [&](CellRaster& raster) { addFillOutline(raster, *path); }));
        return picture;
    };
    const auto stroke = [&](Point at, bool evenOdd, double scale) {
        const Ref<PathData> path = pathOf({star({at.x + 20, at.y + 20}, 16, 7, 3)}, true);
        const StrokePen pen(style, Matrix());
        Picture picture(IntRect{int32_t(at.x) - 1, int32_t(at.y) - 1, int32_t(at.x) + 42, int32_t(at.y) + 42});
        EXPECT_TRUE(CellRaster::render(picture.mask(), evenOdd, scale, 0,
                                       [&](CellRaster& raster) { addStrokeOutline(raster, *path, pen); }));
        return picture;
    };
    using Draw = std::function<Picture(Point, bool, double)>;
    for (const Draw& draw : {Draw(fill), Draw(stroke)}) {
        const auto fresh = [&](Point at, bool evenOdd, double scale) {
            std::optional<Picture> picture;
            std::thread([&] { picture.emplace(draw(at, evenOdd, scale)); }).join();
            return *picture;
        };
        struct Case {
            Point at;
            bool evenOdd;
            double scale;
            bool copied;
        };
        const Case cases[] = {{{117.25, 61.5}, false, 1, true},  {{3.25, 200.5}, false, 1, true},
                              {{3.5, 200.5}, false, 1, false},   {{40.5, 7.5}, false, 1, true},
                              {{40.5, 7.5}, true, 1, false},     {{90.5, 9.5}, true, 0.5, false},
                              {{190.5, 109.5}, true, 0.5, true}};
        std::thread([&] {
            RepeatedCoverage& kept = RepeatedCoverage::ofThisThread();
            draw({10.25, 20.5}, false, 1);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
                const size_t copiesBefore = kept.copies();
                const Picture picture = draw(c.at, c.evenOdd, c.scale);
                EXPECT_EQ(kept.copies() - copiesBefore, c.copied ? 1u : 0u);
                EXPECT_EQ(picture.bytes, fresh(c.at, c.evenOdd, c.scale).bytes);
            }
        }).join();
    }
}

// A thread whose renders stop repeating draws a while without comparing
// them, then compares again.
TEST(CellRaster, RendersThatDoNotRepeatAreComparedAgainAfterAWhile)
{
    const auto fill = [](double x) {
        const Ref<PathData> path = circle({x + 6, 10}, 5);
        Picture picture(IntRect{int32_t(x), 0, int32_t(x) + 14, 20});
        EXPECT_TRUE(CellRaster::render(picture.mask(), false, 1, 0,
                                       [&](CellRaster& raster) { addFillOutline(raster, *path); }));
    };
    std::thread([&] {
        RepeatedCoverage& kept = RepeatedCoverage::ofThisThread();
        // Each at its own fraction of a pixel: none repeats.
        for (int i = 0; i < 64; ++i)
            fill(20 + i / 64.0);
        const size_t copiesBefore = kept.copies();
        fill(40.5);
        fill(41.5);
        EXPECT_EQ(kept.copies(), copiesBefore) << "resting: drawn without comparing";
        for (int i = 0; i < 300; ++i)
            fill(100.5 + i);
        EXPECT_GT(kept.copies(), copiesBefore) << "compared again";
    }).join();
}

TEST(CellRaster, BandsJoinWithoutSeams)
{
    // So wide a region takes several bands of cells.
    const IntRect region{0, 0, 4000, 700};
    const auto path = pathOf({star({2000, 350}, 340, 11, 5), {{10.5, 3.25}, {3990.5, 690.75}, {20, 699}}}, true);
    const Difference difference = compare(fillOf(region, *path, true), cairoFillOf(region, *path, true));
    EXPECT_TRUE(difference.agrees(region)) << difference.over32 << " pixels off";
    // The bands' seams (every 32 rows) draw like any other row.
    for (int32_t y : {31, 32, 63, 64, 351, 352})
        EXPECT_NEAR(fillOf(region, *path, true).at(2000, y), cairoFillOf(region, *path, true).at(2000, y), 24) << y;
}

TEST(CellRaster, StrokesJoinAcrossBands)
{
    // Bands of eight rows: most joins and caps lie in other bands than
    // the segments around them, and many segments in none.
    const IntRect region{0, 0, 4000, 200};
    std::vector<Point> zigzag;
    for (int i = 0; i < 60; ++i)
        zigzag.push_back({40.5 + i * 65.25, i % 2 ? 20.25 + (i % 7) * 22.5 : 185.75 - (i % 5) * 9.5});
    for (int32_t join : {kJoinMiter, kJoinRound, kJoinBevel}) {
        StrokeStyle style;
        style.width = 7;
        style.join = join;
        style.cap = kCapSquare;
        for (bool closed : {false, true}) {
            const auto path = pathOf({zigzag}, closed);
            const Difference difference = compare(strokeOf(region, *path, style, Matrix()),
                                                  cairoStrokeOf(region, *path, style, Matrix()));
            EXPECT_LE(difference.largest, 64) << join << (closed ? " closed" : " open");
            EXPECT_TRUE(difference.agrees(region)) << join << ": " << difference.over32 << " pixels off";
        }
    }
}

// A path wandering by random steps from a point of start, moving to
// points of start now and then, closing and curving between lines. Some
// lines repeat the point or move it by far less than a pixel; the walk
// wanders past start and back, staying within bounds.
Ref<PathData> randomWalk(std::mt19937& random, const Box& start, const Box& bounds, int steps)
{
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    Ref<PathData> path = new PathData();
    Point at{uniform(start.left, start.right), uniform(start.top, start.bottom)};
    path->moveTo(at);
    for (int i = 0; i < steps; ++i) {
        const int kind = int(uniform(0, 100));
        if (kind < 3) {
            path->closePath();
        } else if (kind < 5) {
            at = {uniform(start.left, start.right), uniform(start.top, start.bottom)};
            path->moveTo(at);
        } else if (kind < 7) {
            const Point end{at.x + uniform(-40, 40), at.y + uniform(-40, 40)};
            path->curveTo({at.x + uniform(-40, 40), at.y}, {end.x, end.y + uniform(-40, 40)}, end);
            at = end;
        } else {
            const double size = kind < 15 ? 0.0 : kind < 25 ? 1e-9 : 12.0;
            at = {std::clamp(at.x + uniform(-size, size), bounds.left, bounds.right),
                  std::clamp(at.y + uniform(-size, size), bounds.top, bounds.bottom)};
            path->lineTo(at);
        }
    }
    return path;
}

// Long winding strokes over many bands of eight rows, drawn with the runs
// of straight segments that bands pass over and without: the pictures
// must be the same bytes. The paths repeat points (steps without length),
// take steps far smaller than a pixel, close, move and curve between runs,
// under pens that turn and stretch.
TEST(CellRaster, PassingOverRunsOutOfReachDrawsTheSamePicture)
{
    std::mt19937 random(17);
    const IntRect region{0, 0, 3000, 240};
    const Matrix pens[] = {Matrix(), {2, 0.5, -0.3, 1.5, 7, -3}, {0.1, 0, 0, 0.1, 0, 0}};
    int drawn = 0;
    for (int trial = 0; trial < 9; ++trial) {
        const Ref<PathData> path = randomWalk(random, {0, -20, 3000, 260}, {-50, -50, 3050, 290}, 3000);
        StrokeStyle style;
        style.width = float(trial % 3 == 0 ? 0.5 : trial % 3 == 1 ? 3 : 9);
        style.join = trial % 3 == 0 ? kJoinMiter : trial % 3 == 1 ? kJoinRound : kJoinBevel;
        style.cap = trial % 2 ? kCapRound : kCapSquare;
        const StrokePen pen(style, pens[trial % 3]);
        const LineRuns runs(*path);
        ASSERT_FALSE(runs.runs().empty());
        Picture passing(region), walking(region);
        ASSERT_TRUE(CellRaster::render(passing.mask(), false, 1, 0, [&](CellRaster& raster) {
            addStrokeOutline(raster, *path, pen, &runs);
        }));
        ASSERT_TRUE(CellRaster::render(walking.mask(), false, 1, 0, [&](CellRaster& raster) {
            addStrokeOutline(raster, *path, pen);
        }));
        EXPECT_TRUE(passing.bytes == walking.bytes) << "trial " << trial;
        drawn += std::count_if(passing.bytes.begin(), passing.bytes.end(), [](uint8_t byte) { return byte != 0; }) > 1000;
    }
    EXPECT_EQ(drawn, 9);
}

// A closed zigzag of three rows in the same 6 by 4 pixels however many its
// segments, each segment turning as sharply (so that a miter join stays a
// miter).
Ref<PathData> tinyZigzag(int segments)
{
    const int perRow = segments / 3;
    const double step = 6.0 / perRow;
    Ref<PathData> path = new PathData();
    path->moveTo({40, 100});
    for (int i = 1; i < 3 * perRow; ++i)
        path->lineTo({40 + (i % perRow) * step, 100 + (i / perRow) * 2.0 + (i % 2) * step * 3.3});
    path->closePath();
    return path;
}

// The stroke's joined outline, made once for all bands, against its closed
// pieces made again for each band: the stroke cases, and long random
// strokes (steps without length or far below a pixel, curves, closes and
// moves) under pens of every join and cap, thin and wide, turned,
// stretched and mirrored, drawn whole and in a window that most of the
// curves pass by. The outline winds as the pieces do, except where the
// sides towards a turn cross: it counts once what both segments' pieces
// count there. Its picture is never darker, and lighter only by what the
// cells along such a corner counted twice.
TEST(StrokeOutline, CoversWhatThePiecesCover)
{
    std::mt19937 random(23);
    const IntRect whole{-20, -20, 300, 280};
    const IntRect window{40, 30, 90, 75};
    const Matrix pens[] = {Matrix(), {2, 0.5, -0.3, 1.5, 7, -3}, {-1.5, 0, 0, 1, 280, 0}, {0.7, 0.7, 0.7, -0.7, 20, 140}};
    const int32_t joins[] = {kJoinMiter, kJoinRound, kJoinBevel};
    const int32_t caps[] = {kCapButt, kCapRound, kCapSquare};
    const auto drawn = [&](const IntRect& region, const StrokeCase& c, bool joined) {
        Picture picture(region);
        const StrokePen pen(c.style(), c.matrix);
        const StrokeOutline outline(*c.path, pen, region, size_t(1) << 22);
        EXPECT_TRUE(outline.made());
        EXPECT_TRUE(CellRaster::render(picture.mask(), false, 1, 0, [&](CellRaster& raster) {
            if (joined)
                outline.addTo(raster);
            else
                addStrokeOutline(raster, *c.path, pen);
        }));
        return picture;
    };
    std::vector<StrokeCase> cases = strokeCases();
    // Those cairo draws alike.
    const size_t drawnAlike = cases.size();
    for (int trial = 0; trial < 12; ++trial) {
        const Ref<PathData> path = randomWalk(random, {0, 0, 120, 120}, {-10, -10, 250, 250}, 300);
        StrokeStyle style;
        style.width = float(trial % 2 ? 40 : 2.5);
        style.join = joins[trial % 3];
        style.cap = caps[trial / 3 % 3];
        style.miterLimit = trial % 4 == 0 ? 1.5f : 10;
        cases.push_back({"random", path, style.width, style.cap, style.join, style.miterLimit, pens[trial % 4]});
    }
    // Dots of subpaths without length, closed pieces of their own, on the
    // stroke: the outline must turn the way they do, under a mirroring pen
    // too, or they cancel.
    Ref<PathData> dotted = new PathData();
    dotted->moveTo({10, 50});
    dotted->lineTo({200, 60});
    dotted->moveTo({100, 55});
    dotted->closePath();
    dotted->moveTo({150, 57});
    dotted->lineTo({150, 57});
    for (int32_t cap : {kCapRound, kCapSquare}) {
        for (const Matrix& pen : {pens[0], pens[2]})
            cases.push_back({"dots on the stroke", dotted, 12, cap, kJoinMiter, 4, pen});
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const StrokeCase& c = cases[i];
        for (const IntRect& region : {whole, window}) {
            const Picture joined = drawn(region, c, true);
            const Picture pieces = drawn(region, c, false);
            int lighter = 0, darker = 0;
            for (int32_t y = region.top; y < region.bottom; ++y) {
                for (int32_t x = region.left; x < region.right; ++x) {
                    lighter = std::max(lighter, pieces.at(x, y) - joined.at(x, y));
                    darker = std::max(darker, joined.at(x, y) - pieces.at(x, y));
                }
            }
            EXPECT_LE(darker, 2) << c.name;
            EXPECT_LE(lighter, 64) << c.name;
        }
        if (i < drawnAlike) {
            const Difference difference = compare(drawn(whole, c, true), cairoStrokeOf(whole, *c.path, c.style(), c.matrix));
            EXPECT_LE(difference.largest, 64) << c.name;
            EXPECT_TRUE(difference.agrees(whole)) << c.name << ": " << difference.over32 << " pixels off";
        }
    }
}

// A wide pen over a straight line cut into many tiny segments: the joined
// outline's lines cross the rows its two sides and two ends cross,
// however many segments there are (closed pieces put two lines across the
// pen at every segment, made again for every band).
TEST(StrokeOutline, RowsCrossedFollowTheOutlineNotTheSegments)
{
    StrokeStyle style;
    style.width = 200;
    style.cap = kCapRound;
    const StrokePen pen(style, Matrix());
    const auto rowsCrossed = [&](int segments) {
        Ref<PathData> path = new PathData();
        path->moveTo({100, 100});
        for (int i = 1; i <= segments; ++i)
            path->lineTo({100 + 80.0 * i / segments, 100 + 40.0 * i / segments});
        const StrokeOutline outline(*path, pen, {0, 0, 400, 400}, size_t(1) << 22);
        EXPECT_TRUE(outline.made());
        double rows = 0;
        for (const StrokeOutline::Line& line : outline.lines())
            rows += std::fabs(line.b.y - line.a.y);
        return rows;
    };
    const double one = rowsCrossed(1);
    EXPECT_NEAR(rowsCrossed(20000), one, 1.0);
    EXPECT_NEAR(one, 2 * 40 + 2 * 200, 1.0);
}

// A wide pen over a zigzag of ever more, ever tinier segments in the same
// few pixels, as an SVG-font glyph of thousands of segments drawn small:
// each join's wedge and each segment's piece put lines across the whole
// pen, so that the rows walked grew with the segments times the pen's
// width. The pieces that repeat are gathered, and the rows walked stay
// those of a few runs of them, band by band and in the outline made once
// for all bands, whatever the join and however the pen turns.
TEST(StrokeOutline, AWidePenOverManyTinySegmentsWalksTheRowsOfItsRuns)
{
    const IntRect region{0, 0, 120, 220};
    const Matrix turned{0.6, 0.8, 0.8, -0.6, 0, 0};
    for (int32_t join : {kJoinMiter, kJoinRound, kJoinBevel}) {
        for (const Matrix& matrix : {Matrix(), turned}) {
            StrokeStyle style;
            style.width = 30;
            style.join = join;
            const StrokePen pen(style, matrix);
            const auto rows = [&](int segments, bool once) {
                const Ref<PathData> path = tinyZigzag(segments);
                if (!once) {
                    return CellRasterTestAccess::rowsWalked(region, path->verbs().size(), [&](CellRaster& raster) {
                        addStrokeOutline(raster, *path, pen);
                    });
                }
                const StrokeOutline outline(*path, pen, region, size_t(1) << 22);
                EXPECT_TRUE(outline.made());
                double crossed = 0;
                for (const StrokeOutline::Line& line : outline.lines())
                    crossed += std::fabs(std::clamp(line.b.y, 0.0, 220.0) - std::clamp(line.a.y, 0.0, 220.0));
                return crossed;
            };
            for (bool once : {false, true}) {
                // Twice across the stroke's height (about half the
                // region's) for each of twelve runs: four pieces, three
                // rows.
                const double few = rows(3000, once);
                EXPECT_LT(few, 12 * region.height()) << join << (once ? " once" : " by band");
                for (int segments : {12000, 48000})
                    EXPECT_LE(rows(segments, once), few * 1.1) << join << (once ? " once " : " by band ") << segments;
            }
        }
    }
}

// Pieces gathered draw what the pieces cover, counted once. Where the
// pieces handed on as they are (as a recorded outline keeps them) count
// twice the cells their edges share, the picture is lighter, and nearer
// cairo's; it is darker only by the notches too shallow to show, left
// filled. Zigzags of tiny steps and of steps a good part of the pen, under
// each join and a round pen and a stretched, turned one.
TEST(StrokeOutline, PiecesGatheredCoverWhatThePiecesCoverOnce)
{
    const IntRect region{0, 0, 120, 220};
    Ref<PathData> wide = new PathData();
    wide->moveTo({20, 110});
    for (int i = 1; i < 60; ++i)
        wide->lineTo({20 + i * 1.3, 110 + (i % 2) * 5.0});
    for (const Ref<PathData>& path : {tinyZigzag(3000), wide}) {
        for (int32_t join : {kJoinMiter, kJoinRound, kJoinBevel}) {
            for (const Matrix& matrix : {Matrix(), Matrix{1.4, 0.3, -0.2, 0.8, 0, 0}}) {
                StrokeStyle style;
                style.width = 30;
                style.join = join;
                style.cap = kCapRound;
                const StrokePen pen(style, matrix);
                Picture gathered(region), asTheyAre(region);
                ASSERT_TRUE(CellRaster::render(gathered.mask(), false, 1, kLongPath, [&](CellRaster& raster) {
                    addStrokeOutline(raster, *path, pen);
                }));
                RecordedOutline outline;
                outline.recordStroke(*path, pen, region);
                ASSERT_TRUE(CellRaster::render(asTheyAre.mask(), false, 1, kLongPath,
                                               [&](CellRaster& raster) { outline.addTo(raster); }));
                const Picture cairo = cairoStrokeOf(region, *path, style, matrix);
                int darker = 0, gatheredOff = 0, asTheyAreOff = 0;
                for (int32_t y = region.top; y < region.bottom; ++y) {
                    for (int32_t x = region.left; x < region.right; ++x) {
                        darker = std::max(darker, gathered.at(x, y) - asTheyAre.at(x, y));
                        gatheredOff += std::abs(gathered.at(x, y) - cairo.at(x, y));
                        asTheyAreOff += std::abs(asTheyAre.at(x, y) - cairo.at(x, y));
                    }
                }
                EXPECT_LE(darker, 6) << join;
                // Cairo snaps the tiny steps to its own fixed point, and
                // draws other spikes.
                if (path.get() == wide.get()) {
                    EXPECT_LE(compare(gathered, cairo).largest, 32) << join;
                    EXPECT_LE(gatheredOff, asTheyAreOff * 1.01) << join;
                }
            }
        }
    }
}

// An outline of more lines than it may keep is not made: the stroke is
// then drawn from its pieces, band by band.
TEST(StrokeOutline, OutlineOverItsShareIsNotMade)
{
    const auto path = pathOf({star({50, 50}, 40, 11, 5)}, true);
    StrokeStyle style;
    style.width = 3;
    const StrokePen pen(style, Matrix());
    const IntRect region{0, 0, 100, 100};
    EXPECT_TRUE(StrokeOutline(*path, pen, region, 1000).made());
    const StrokeOutline small(*path, pen, region, 20);
    EXPECT_FALSE(small.made());
    EXPECT_TRUE(small.lines().empty());
}

TEST(CellRaster, CoverageScaleLightensEveryPixel)
{
    Picture picture({0, 0, 4, 4});
    const auto square = pathOf({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}, true);
    ASSERT_TRUE(CellRaster::render(picture.mask(), false, 0.25, 0, [&](CellRaster& raster) {
        addFillOutline(raster, *square);
    }));
    EXPECT_EQ(picture.at(1, 1), 64);
}

TEST(CellRaster, HostileOutlinesFinish)
{
    // Curves whose control points lie at the far ends of the coordinate
    // range, and many of them, are cut only where they cross the picture.
    Ref<PathData> path = new PathData();
    path->moveTo({-4000000, -4000000});
    for (int i = 0; i < 2000; ++i)
        path->curveTo({4000000, -4000000}, {-4000000, 4000000}, {i % 2 ? 4000000.0 : -4000000.0, 4000000});
    path->closePath();
    Picture picture({0, 0, 64, 64});
    EXPECT_TRUE(CellRaster::render(picture.mask(), false, 1, 0, [&](CellRaster& raster) {
        addFillOutline(raster, *path);
    }));
    StrokeStyle style;
    style.width = 1e6f;
    style.join = kJoinRound;
    EXPECT_TRUE(CellRaster::render(picture.mask(), false, 1, 0, [&](CellRaster& raster) {
        addStrokeOutline(raster, *path, StrokePen(style, Matrix()));
    }));
    // Their joined outline (round joins of a pen that reaches the picture
    // from everywhere) would take more lines than it may keep: making it
    // stops there, and the pieces above draw the stroke.
    EXPECT_FALSE(StrokeOutline(*path, StrokePen(style, Matrix()), picture.region, size_t(1) << 21).made());
    // A pen under a matrix that nearly loses its inverse.
    const Matrix nearlyFlat = {1e-150, 0, 0, 1e-150, 0, 0};
    ASSERT_TRUE(nearlyFlat.isInvertible());
    EXPECT_TRUE(CellRaster::render(picture.mask(), false, 1, 0, [&](CellRaster& raster) {
        addStrokeOutline(raster, *pathOf({{{1, 1}, {60, 7}, {3, 50}}}, false), StrokePen(StrokeStyle(), nearlyFlat));
    }));
    EXPECT_FALSE(CellRaster::canRender({0, 0, 1 << 20, 1}));
}

// Random fills and strokes of every rule, scale and shape of region, each
// drawn by the sweep that skips untouched cells and by the one that
// visits them all; the pictures must be the same bytes. The wide and tall
// regions have enough bands to be drawn on several threads (as many as a
// long path takes, or fewer), the reference on one.
TEST(CellRaster, SkippingUntouchedCellsDrawsTheSamePicture)
{
    std::mt19937 random(71);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    struct Region {
        const char* name;
        IntRect area;
    };
    // The wide region takes bands of ten rows, the tall one bands of
    // some three hundred.
    const Region regions[] = {
        {"small", {3, -7, 40, 29}},
        {"wide", {-1500, 0, 1500, 45}},
        {"narrow", {10, 10, 13, 250}},
        {"tall", {0, 0, 100, 900}},
        {"one pixel", {5, 5, 6, 6}},
    };
    int drawn = 0;
    for (const Region& region : regions) {
        const IntRect& area = region.area;
        // The last two trials are dense: long segments crossing each other
        // touch most cells of every band.
        for (int trial = 0; trial < 14; ++trial) {
            const bool dense = trial >= 12;
            // Points reach a little past every side, so that outlines are cut
            // at the region's edges and wind many times within it.
            const double marginX = area.width() * 0.3 + 2, marginY = area.height() * 0.3 + 2;
            const auto point = [&] {
                return Point{uniform(area.left - marginX, area.right + marginX),
                             uniform(area.top - marginY, area.bottom + marginY)};
            };
            Ref<PathData> path = new PathData();
            const int subpaths = dense ? 1 : 1 + trial % 4;
            for (int subpath = 0; subpath < subpaths; ++subpath) {
                path->moveTo(point());
                for (int i = 0; i < (dense ? 300 : 3 + trial * 3); ++i) {
                    if (i % 3 == 2)
                        path->curveTo(point(), point(), point());
                    else
                        path->lineTo(point());
                }
                path->closePath();
            }
            const bool evenOdd = trial % 2 != 0;
            const double scale = trial % 3 == 0 ? 1.0 : trial % 3 == 1 ? 0.4 : 0.731;
            StrokeStyle style;
            style.width = float(uniform(0.3, 6));
            style.join = trial % 3 == 0 ? kJoinRound : kJoinMiter;
            const StrokePen pen(style, Matrix());
            // An outline recorded once hands each band the same segments.
            RecordedOutline recordedFill, recordedStroke;
            recordedFill.recordFill(*path, area);
            recordedStroke.recordStroke(*path, pen, area);
            const std::function<void(CellRaster&)> outlines[] = {
                [&](CellRaster& raster) { addFillOutline(raster, *path); },
                [&](CellRaster& raster) { addStrokeOutline(raster, *path, pen); },
            };
            const std::function<void(CellRaster&)> recorded[] = {
                [&](CellRaster& raster) { recordedFill.addTo(raster); },
                [&](CellRaster& raster) { recordedStroke.addTo(raster); },
            };
            for (size_t kind = 0; kind < 2; ++kind) {
                // Half the trials claim a path long enough for the most
                // band threads: their number never shows in the picture.
                const size_t segments = trial % 4 < 2 ? 0 : size_t(1) << 20;
                Picture visiting(area);
                ASSERT_TRUE(CellRasterTestAccess::renderVisitingEveryCell(visiting.mask(), evenOdd, scale, segments,
                                                                          outlines[kind]));
                for (const auto* produce : {&outlines[kind], &recorded[kind]}) {
                    Picture skipping(area);
                    ASSERT_TRUE(CellRaster::render(skipping.mask(), evenOdd, scale, segments, *produce));
                    size_t firstDifference = 0;
                    while (firstDifference < skipping.bytes.size() &&
                           skipping.bytes[firstDifference] == visiting.bytes[firstDifference])
                        ++firstDifference;
                    ASSERT_EQ(firstDifference, skipping.bytes.size())
                        << region.name << ", trial " << trial << (produce == &recorded[kind] ? ", recorded" : "")
                        << ": first difference at row " << firstDifference / skipping.stride << ", column "
                        << firstDifference % skipping.stride;
                    drawn += std::any_of(skipping.bytes.begin(), skipping.bytes.end(),
                                         [](uint8_t byte) { return byte != 0 && byte != 0xAA; });
                }
            }
        }
    }
    // The comparison means nothing if the outlines missed the regions.
    EXPECT_GT(drawn, 100);
}

// Strokes of many segments across a region of many bands, each as a
// render would hand out to the band helpers, and the picture each makes
// on one thread.
struct BandedStrokes {
    static constexpr int kPaths = 6;
    // Five bands of 32 rows.
    const IntRect region{0, 0, 1024, 160};
    StrokeStyle style;
    std::vector<Ref<PathData>> paths;
    std::vector<Picture> alone;

    BandedStrokes()
    {
        std::mt19937 random(29);
        const auto uniform = [&](double low, double high) {
            return std::uniform_real_distribution<double>(low, high)(random);
        };
        style.width = 3;
        style.join = kJoinRound;
        style.cap = kCapRound;
        for (int i = 0; i < kPaths; ++i) {
            Ref<PathData> path = new PathData();
            const auto point = [&] { return Point{uniform(0, 1024), uniform(0, 160)}; };
            path->moveTo(point());
            for (int k = 0; k < 20; ++k)
                path->curveTo(point(), point(), point());
            alone.push_back(Picture(region));
            const StrokePen pen(style, Matrix());
            EXPECT_TRUE(CellRasterTestAccess::renderVisitingEveryCell(
                alone.back().mask(), false, 1, kLongPath, [&](CellRaster& raster) {
                    addStrokeOutline(raster, *path, pen);
                }));
            paths.push_back(path);
        }
    }

    // Whether the render of path i, with the band helpers it takes, draws
    // the same bytes as one thread.
    bool drawsAsAlone(int i) const
    {
        Picture picture(region);
        const StrokePen pen(style, Matrix());
        return CellRaster::render(picture.mask(), false, 1, kLongPath,
                                  [&](CellRaster& raster) { addStrokeOutline(raster, *paths[i], pen); }) &&
               picture.bytes == alone[i].bytes;
    }
};

// Hundreds of paths whose bands are shared out take the same few band
// helpers, never threads of their own; renders on two threads at once
// (one of them then drawing its bands alone) draw what one thread draws.
TEST(CellRaster, PathsOfManyBandsShareTheBandHelpers)
{
    const BandedStrokes strokes;
    ASSERT_FALSE(CellRaster::drawsAlone(kLongPath, strokes.region));
    const uint64_t startedBefore = bandHelperThreadsStarted();
    int drawnAsAlone[2] = {};
    const auto draw = [&](int side) {
        for (int i = 0; i < 60; ++i)
            drawnAsAlone[side] += strokes.drawsAsAlone(i % BandedStrokes::kPaths);
    };
    std::thread other(draw, 1);
    draw(0);
    other.join();
    EXPECT_EQ(60, drawnAsAlone[0]);
    EXPECT_EQ(60, drawnAsAlone[1]);
    // No more than the most helpers a render takes, whatever ran before.
    EXPECT_LE(bandHelperThreadsStarted() - startedBefore, 6u);
    if (maker::availableCores() > 1) {
        EXPECT_GT(bandHelperThreadsRunning(), 0u);
    }
}

// Each band's rows go to the finished rows once drawn, on whichever thread
// drew them: every row exactly once, already holding its final coverage,
// whether the render shares out its bands or draws its one band alone.
TEST(CellRaster, FinishedRowsTakeEveryRowOnceItIsDrawn)
{
    struct Copying final : FinishedRows {
        explicit Copying(const IntRect& region) : copy(region), takes(size_t(region.height()), 0) {}
        void take(const Mask& rows) override
        {
            const std::lock_guard<std::mutex> hold(lock);
            for (int32_t y = rows.region.top; y < rows.region.bottom; ++y) {
                ++takes[size_t(y - copy.region.top)];
                std::memcpy(copy.mask().row(y), rows.row(y), size_t(rows.region.width()));
            }
        }
        std::mutex lock;
        Picture copy;
        std::vector<int> takes;
    };
    const BandedStrokes strokes;
    const StrokePen pen(strokes.style, Matrix());
    for (int i = 0; i < BandedStrokes::kPaths; ++i) {
        Copying finished(strokes.region);
        Picture picture(strokes.region);
        ASSERT_TRUE(CellRaster::render(
            picture.mask(), false, 1, kLongPath,
            [&](CellRaster& raster) { addStrokeOutline(raster, *strokes.paths[size_t(i)], pen); }, &finished));
        EXPECT_EQ(std::vector<int>(finished.takes.size(), 1), finished.takes) << i;
        EXPECT_EQ(strokes.alone[size_t(i)].bytes, finished.copy.bytes) << i;
    }
    // One band of a short path, drawn alone.
    const IntRect small{0, 0, 64, 20};
    Copying finished(small);
    Picture picture(small);
    Ref<PathData> path = new PathData();
    path->moveTo({4, 4});
    path->lineTo({60, 16});
    ASSERT_TRUE(CellRaster::render(
        picture.mask(), false, 1, 1, [&](CellRaster& raster) { addStrokeOutline(raster, *path, pen); }, &finished));
    EXPECT_EQ(std::vector<int>(size_t(small.height()), 1), finished.takes);
    EXPECT_EQ(picture.bytes, finished.copy.bytes);
}

// The library's stop joins the band helpers; until it starts again every
// render draws its bands on its own thread, the same picture.
TEST(CellRaster, BandHelpersStopAndStartWithTheLibrary)
{
    const BandedStrokes strokes;
    EXPECT_TRUE(strokes.drawsAsAlone(0));
    stopBandHelpers();
    EXPECT_EQ(0u, bandHelperThreadsRunning());
    const uint64_t started = bandHelperThreadsStarted();
    EXPECT_TRUE(strokes.drawsAsAlone(1));
    EXPECT_EQ(started, bandHelperThreadsStarted());
    EXPECT_EQ(0u, bandHelperThreadsRunning());
    startBandHelpers();
    EXPECT_TRUE(strokes.drawsAsAlone(2));
    if (maker::availableCores() > 1) {
        EXPECT_GT(bandHelperThreadsRunning(), 0u);
    }
}

// A short path's recorded outline keeps what the region's bands need: a
// curve reaching millions of pixels past a small region is not flattened
// there, where its pieces would number in the tens of thousands.
TEST(CellRaster, RecordedOutlinesLeaveOutWhatLiesBeyondTheRegion)
{
    Ref<PathData> path = new PathData();
    path->moveTo({5, 5});
    path->curveTo({4e6, -4e6}, {-4e6, -4e6}, {8, 5});
    path->closePath();
    const IntRect region = {0, 0, 10, 10};
    RecordedOutline fill, stroke;
    fill.recordFill(*path, region);
    StrokeStyle style;
    style.width = 2;
    stroke.recordStroke(*path, StrokePen(style, Matrix()), region);
    EXPECT_LT(fill.lines(), 200u);
    EXPECT_LT(stroke.lines(), 1000u);
    // The picture is the one the bands make on their own.
    Picture recorded(region), banded(region);
    ASSERT_TRUE(CellRaster::render(recorded.mask(), false, 1, 0, [&](CellRaster& raster) { fill.addTo(raster); }));
    ASSERT_TRUE(CellRaster::render(banded.mask(), false, 1, 0, [&](CellRaster& raster) {
        addFillOutline(raster, *path);
    }));
    EXPECT_EQ(recorded.bytes, banded.bytes);
}

// The engine may stop the library from its own exit-time destructor, which
// runs after the statics made since are gone: the memory kept between
// drawings and the band helpers must still be whole then, and the helpers
// (asleep or not) stop. A fresh process of this test alone registers the
// stop before the memory and the helpers are first used, then exits.
TEST(CellRaster, KeptMemoryIsGivenBackWhenTheLibraryStopsAtExit)
{
    if (std::getenv("ZYG_STOP_AT_EXIT")) {
        std::atexit([] {
            stopBandHelpers();
            CellRaster::releaseMemory();
            releaseScratchMemory();
        });
        {
            ScratchMask scratch({0, 0, 64, 64});
            ASSERT_TRUE(scratch);
            fillOf({0, 0, 64, 64}, *circle({32, 32}, 20), false);
            const BandedStrokes strokes;
            ASSERT_TRUE(strokes.drawsAsAlone(0));
        }
        std::exit(0);
    }
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        setenv("ZYG_STOP_AT_EXIT", "1", 1);
        execl("/proc/self/exe", "zyg_CellRaster_test",
              "--gtest_filter=CellRaster.KeptMemoryIsGivenBackWhenTheLibraryStopsAtExit", "--gtest_brief=1",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status));
}

} // namespace

} // namespace zyg
