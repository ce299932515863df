// The outlines libZyg's own rasteriser is given: a path's fill as its
// subpaths closed, and its stroke as closed pieces (a quadrilateral per
// segment, a wedge per join, a cap at each open end) that fill as one
// under the non-zero rule, or as the outline those pieces make once they
// are joined. Under a wide pen, pieces that repeat along a line are
// gathered into the region they sweep (SweptPieces.h), so that a pen
// wider than many tiny segments costs what it covers rather than its
// width at every one. Curves are flattened to within a tenth of a device
// pixel, and only where they cross the band being drawn (the joined
// outline, made for every band at once, everywhere); a cap where a curve
// ends a subpath, and the piece it ends, lie square to the curve itself
// there.
#ifndef ZYG_OUTLINES_H
#define ZYG_OUTLINES_H

#include "CellRaster.h"
#include "Path.h"
#include "StrokeStyle.h"

#include <vector>

namespace zyg {

// The device distance a flattened curve or arc may stray from the true one.
constexpr double kFlatness = 0.1;

// Adds the path's subpaths, each closed, to the band's cells.
void addFillOutline(CellRaster& raster, const PathData& path);

// A pen for the stroke outline: style's caps and joins, its width and
// miter limit narrowed as penUnder gives them, placed by matrix
// (invertible).
struct StrokePen {
    StrokePen(const StrokeStyle& style, const Matrix& matrix);

    double half;
    double miterLimit;
    int32_t cap;
    int32_t join;
    Matrix toDevice;
    Matrix toPen;
    // How far the outline reaches from the path, in device pixels.
    Point reach;
    // The pen's radius at its widest in device pixels.
    double deviceRadius;
};

// Runs of straight segments of a path with the device box each run's
// points (and the point it starts from) lie in. A long path is stroked
// again for every band; a run whose box the pen cannot reach from a band
// is passed over there at the cost of its last few points.
class LineRuns {
public:
    explicit LineRuns(const PathData& path);

    struct Run {
        // The run's first verb and its count of line verbs.
        size_t firstVerb;
        size_t count;
        Box box;
    };
    const BinderVector<Run>& runs() const { return m_runs; }

private:
    BinderVector<Run> m_runs;
};

// Adds the stroke's outline to the band's cells, its pieces that repeat
// gathered under a wide pen; squares are added for subpaths without
// length when the pen has square caps. With runs (made from the same
// path), runs out of the pen's reach of the band are passed over; the
// outline in the band is the same.
void addStrokeOutline(CellRaster& raster, const PathData& path, const StrokePen& pen,
                      const LineRuns* runs = nullptr);
// The stroke's outline made once for all the bands of a region: the sides
// of its segments, joined at each end by the join or cap there, kept as
// device lines. Within the region it covers what addStrokeOutline's
// closed pieces cover; a wide pen over many short segments then costs the
// lines of its sides and joins, where the pieces add a line across the pen
// at both ends of every segment, and are made again for every band the
// pen reaches. Where the joins themselves cross the pen at every segment
// (a zigzag of segments far shorter than the pen), the pieces gathered
// are kept instead when their lines walk at most half as many cells.
class StrokeOutline {
public:
    struct Line {
        Point a, b;
    };

    // No outline (made() false) where it would take more than mostLines
    // lines.
    StrokeOutline(const PathData& path, const StrokePen& pen, const IntRect& region, size_t mostLines);
    bool made() const { return m_made; }
    const BinderVector<Line>& lines() const { return m_lines; }
    // Adds the lines that reach the band's rows to its cells.
    void addTo(CellRaster& raster) const;

private:
    BinderVector<Line> m_lines;
    bool m_made = false;
};

// A device box holding the whole outline addStrokeOutline adds (no points
// when it adds none): its own box, or under a thin pen one that may reach a
// little farther around curves (less than a pixel), measured without
// flattening them.
Box strokeOutlineBounds(const PathData& path, const StrokePen& pen);
// The box of the outline itself, every curve flattened into its pieces:
// what the tests hold the one above against.
Box flattenedStrokeOutlineBounds(const PathData& path, const StrokePen& pen);

// The outline of a short path made once and kept as device segments, for
// a region of many bands: each band then takes the few segments that reach
// it rather than producing the whole outline again. Only what the region's
// bands need is kept. Kept in plain memory, so any thread may make one;
// the record methods throw std::bad_alloc without memory.
//
// A tall region's segments are filed by the stretch of rows they cross, so
// that a band looks only at those of its own stretches: a short path across
// a large region is drawn in hundreds of bands of a few rows each, and
// every band looking at every segment cost as much as walking them.
class RecordedOutline {
public:
    void recordFill(const PathData& path, const IntRect& region);
    void recordStroke(const PathData& path, const StrokePen& pen, const IntRect& region);
    // Adds the segments that reach the band's rows to its cells, as
    // addFillOutline or addStrokeOutline would. Any number of threads may
    // add the same outline to bands of their own.
    void addTo(CellRaster& raster) const;
    size_t lines() const { return m_lines.size(); }

    struct Line {
        Point a, b;
        double top, bottom;
        // The simple outline the line belongs to, numbered from 1; 0 for
        // none.
        uint32_t outline;
    };

private:
    static Box boxOf(const IntRect& region);
    // Files the segments by stretch where the region is tall enough.
    void fileByRows(const IntRect& region);
    bool reachesBand(const Line& line, const Box& band) const
    {
        // What lies wholly above, below or right of the band changes
        // nothing there.
        return line.bottom > band.top && line.top < band.bottom && (line.a.x < band.right || line.b.x < band.right);
    }

    std::vector<Line> m_lines;
    // Where filed: the stretches' first row and height; stretch k's
    // segments are m_filed[m_stretchStarts[k]] up to the next start, and
    // m_firstStretch holds each segment's first stretch.
    int32_t m_top = 0;
    int32_t m_stretchRows = 0;
    std::vector<uint32_t> m_stretchStarts;
    std::vector<uint32_t> m_filed;
    std::vector<uint32_t> m_firstStretch;
};

} // namespace zyg

#endif // ZYG_OUTLINES_H
