#include "Shapes.h"

#include "BoxCoverage.h"
#include "CellRaster.h"
#include "DashedPath.h"
#include "DrawnAtLimit.h"
#include "FarPaths.h"
#include "KeptCoverage.h"
#include "Outlines.h"
#include "SolidStrokeBox.h"
#include "StrokeDashes.h"
#include "TurnedStrokeBox.h"
#include "ZeroLengthCaps.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace zyg {

namespace {

// A short path over a region of more pixels than this is drawn in several
// bands of cells: its outline is then made once for all of them. Over
// fewer, making it straight into the cells costs less than keeping it.
constexpr int64_t kFewBandsPixels = 8192;

// A longer path drawn over few enough bands to start no threads may still
// be drawn on any thread when it has at most this many segments.
constexpr size_t kMostSegmentsOnAnyThread = 4096;

bool drawnOnAnyThread(size_t segments, const IntRect& bounds)
{
    return CellRaster::drawsAlone(segments) ||
           (segments <= kMostSegmentsOnAnyThread && CellRaster::drawsAlone(segments, bounds));
}

// Dashes as the rasteriser may take them: along a curve reaching so far
// out that its points in view are rounded far off, a dash too may land out
// of range, and is cut to it as any stroke is.
Ref<PathData> inRange(const Ref<PathData>& dashes, const StrokeRange& range)
{
    return dashes && dashes->reachesFar() ? strokeWithinRange(*dashes, range) : dashes;
}

bool recordsOutline(size_t segments, const IntRect& region)
{
    return CellRaster::drawsAlone(segments) && region.area() > kFewBandsPixels;
}

// Whether a path drawn with antialiasing within bounds writes every pixel
// of mask: the cells sweep each row of their region whole, and coverage
// kept for the bounds is copied whole.
bool cellsDrawEveryByte(const Mask& mask, bool antialias, const IntRect& bounds)
{
    return antialias && CellRaster::canRender(mask.region) && bounds.contains(mask.region);
}

// Draws the outline that record(outline) puts into a RecordedOutline, made
// once for all the bands; false without memory for it.
template <class Record>
bool renderRecorded(const Mask& mask, bool evenOdd, double scale, size_t segments, FinishedRows* finished,
                    Record&& record)
{
    RecordedOutline outline;
    try {
        record(outline);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return CellRaster::render(
        mask, evenOdd, scale, segments, [&](CellRaster& raster) { outline.addTo(raster); }, finished);
}

// The kept coverage's drawing into into: finished takes rows only where
// into is the mask asked for, not the whole shape drawn to be kept.
FinishedRows* rowsOf(const Mask& into, const Mask& asked, FinishedRows* finished)
{
    return into.bytes == asked.bytes && into.region == asked.region ? finished : nullptr;
}

class EmptyShape final : public Shape {
public:
    EmptyShape() : Shape({{}, {}, sizeof(*this), 0}) {}
    bool drawsOnAnyThread() const override { return true; }

private:
    bool draw(const Mask&) const override { return true; }
};

// Whole pixels, fully covered.
class RectShape final : public Shape {
public:
    explicit RectShape(const IntRect& rect) : Shape({rect, rect, sizeof(*this), 0}) {}
    bool drawsOnAnyThread() const override { return true; }

private:
    bool draw(const Mask& mask) const override
    {
        mask.fill(bounds(), 255);
        return true;
    }
};

// An upright box with edges anywhere, antialiased: its coverage follows
// from its edges, as the cells would sweep its rectangle's path. The whole
// pixels inside are fully covered.
class BoxShape final : public Shape {
public:
    explicit BoxShape(const Box& box)
        : Shape({pixelsTouched(box), wholePixelsWithin(box), sizeof(*this), 0}), m_box(box)
    {
    }
    bool drawsOnAnyThread() const override { return true; }

private:
    static IntRect wholePixelsWithin(const Box& box)
    {
        const IntRect touched = pixelsTouched(box);
        const IntRect inside{int32_t(std::ceil(std::max(box.left, double(touched.left)))),
                             int32_t(std::ceil(std::max(box.top, double(touched.top)))),
                             int32_t(std::floor(std::min(box.right, double(touched.right)))),
                             int32_t(std::floor(std::min(box.bottom, double(touched.bottom))))};
        return inside.isEmpty() ? IntRect{} : inside;
    }

    bool draw(const Mask& mask) const override
    {
        renderBox(mask, m_box);
        return true;
    }

    Box m_box;
};

// A fill or stroke of a path, drawn by the cells where antialiased (they
// write every byte of their region and may hand each band's rows on as
// they finish them), else by cairo.
class PathShape : public Shape {
protected:
    PathShape(const Measures& measures, bool antialias) : Shape(measures), m_antialias(antialias) {}

    // Draws into mask, handing its rows to finished where that is not null.
    virtual bool drawWith(const Mask& mask, FinishedRows* finished) const = 0;

    bool m_antialias;

private:
    bool drawsEveryByte(const Mask& mask) const override
    {
        return cellsDrawEveryByte(mask, m_antialias, bounds());
    }
    bool draw(const Mask& mask) const override { return drawWith(mask, nullptr); }
    bool drawHandingRows(const Mask& mask, FinishedRows& finished) const override
    {
        return drawWith(mask, &finished);
    }
};

class FillShape final : public PathShape {
public:
    FillShape(const Ref<PathData>& path, bool evenOdd, bool antialias)
        : PathShape({pixelsTouched(path->bounds()), {}, sizeof(*this) + path->bytes(), 0}, antialias), m_path(path),
          m_evenOdd(evenOdd)
    {
    }

    // A short path's cells, or a longer one's over a small region, start
    // no threads and take only memory kept for any thread; such a shape
    // keeps no coverage, so nothing of it changes while it is drawn (see
    // draw).
    bool drawsOnAnyThread() const override
    {
        return !m_antialias || drawnOnAnyThread(m_path->verbs().size(), bounds());
    }

private:
    bool drawWith(const Mask& mask, FinishedRows* finished) const override
    {
        if (!m_antialias)
            return drawPath(mask, nullptr);
        const size_t segments = m_path->verbs().size();
        return m_kept.render(mask, bounds(), {segments, double(segments)},
                             [&](const Mask& into) { return drawPath(into, rowsOf(into, mask, finished)); });
    }

    // Antialiased fills are drawn with libZyg's own cells (where the mask's
    // region fits them), the rest by cairo.
    bool drawPath(const Mask& mask, FinishedRows* finished) const
    {
        if (m_antialias && CellRaster::canRender(mask.region)) {
            const size_t segments = m_path->verbs().size();
            if (recordsOutline(segments, mask.region))
                return renderRecorded(mask, m_evenOdd, 1, segments, finished, [&](RecordedOutline& outline) {
                    outline.recordFill(*m_path, mask.region);
                });
            return CellRaster::render(
                mask, m_evenOdd, 1, segments, [this](CellRaster& raster) { addFillOutline(raster, *m_path); },
                finished);
        }
        CairoContext context = coverageContext(mask, m_antialias);
        if (!context)
            return false;
        cairo_set_fill_rule(context.get(), m_evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        m_path->appendTo(context.get(), -mask.region.left, -mask.region.top);
        cairo_fill(context.get());
        return cairo_status(context.get()) == CAIRO_STATUS_SUCCESS;
    }

    Ref<PathData> m_path;
    bool m_evenOdd;
    mutable KeptCoverage m_kept;
};

class StrokeShape final : public PathShape {
public:
    // Strokes path, which is whole or the part of whole that range keeps;
    // dashes run along the whole path.
    StrokeShape(const Ref<PathData>& path, const Ref<PathData>& whole, const StrokeRange& range,
                const StrokeStyle& style, const Matrix& matrix, bool antialias, const DashPlan& dashes, bool measured)
        : StrokeShape(path, whole, range, style, matrix, antialias, dashes, measured,
                      dashesMadeOnce(path, whole, range, style, matrix, antialias, dashes))
    {
    }

private:
    // The dashes made once for every region, where the plan has them made
    // whole: along the whole path, only those within the pen's reach of the
    // view where it was cut.
    static Ref<PathData> dashesMadeOnce(const Ref<PathData>& path, const Ref<PathData>& whole, const StrokeRange& range,
                                        const StrokeStyle& style, const Matrix& matrix, bool antialias,
                                        const DashPlan& dashes)
    {
        const bool cut = path.get() != whole.get();
        if (!dashes.dashed || !(antialias || cut))
            return nullptr;
        return inRange(dashedPath(*whole, style, matrix, cut ? &range.near : nullptr), range);
    }

    // The cells draw the dashes as the solid stroke of dashed, a path of
    // their own; so does cairo where the path was cut to a range, at whose
    // cuts its own pattern would start again.
    StrokeShape(const Ref<PathData>& path, const Ref<PathData>& whole, const StrokeRange& range,
                const StrokeStyle& style, const Matrix& matrix, bool antialias, const DashPlan& dashes, bool measured,
                const Ref<PathData>& dashed)
        : PathShape({strokeBounds(dashed ? *dashed : *path, style, matrix, antialias, madeInto(dashes, dashed),
                                  measured),
                     {},
                     sizeof(*this) + path->bytes() + (whole.get() != path.get() ? whole->bytes() : 0) +
                         (dashed ? dashed->bytes() : 0) + style.dashes.size() * sizeof(float),
                     0},
                    antialias),
          m_path(path), m_whole(whole), m_range(range), m_dashed(dashed), m_style(style), m_matrix(matrix),
          m_dashes(dashes)
    {
    }

    // Measuring the outline of this many dash segments would cost as much
    // as drawing them, those beyond the port too (and more where a wide pen
    // turns a corner): the rectangle the pen reaches serves instead.
    static constexpr double kMostMeasuredSegments = 1000;
    // Device pixels of reach beyond the pen's half width that are left
    // unmeasured; and for a stroke the cells draw, the share of pixels the
    // reach may add to the box the half width reaches.
    static constexpr double kMostSlack = 2;
    static constexpr double kMostSlackShare = 0.25;
    // The most lines a stroke's outline made once for all bands may keep
    // (64 MB of them), and the radius in device pixels from which a pen's
    // outline is made so.
    static constexpr size_t kMostOutlineLines = size_t(1) << 21;
    static constexpr double kWidePenRadius = 2;

    // Where the pen can reach from the path (for dashes drawn by the cells,
    // their own path), narrowed to the outline that draws it: the cells'
    // own, what the path shows of a solid stroke under a pen that keeps the
    // axes, or what cairo measures (exact for matrices that keep axes,
    // wider under rotation).
    static IntRect strokeBounds(const PathData& path, const StrokeStyle& style, const Matrix& matrix, bool antialias,
                                const DashPlan& dashes, bool tight)
    {
        const Point reach = style.reachUnder(matrix);
        const IntRect around = pixelsTouched(path.bounds().grownBy(reach.x, reach.y));
        if (dashes.dashedWithin || dashes.segments > kMostMeasuredSegments)
            return around;
        // Measuring runs the whole stroker once more; a thin pen's miters and
        // caps reach so little past its half width that the pixels it would
        // save cost less to sweep.
        const double halfWidth = 0.5 * style.penUnder(matrix).width;
        if (!tight &&
            std::max(reach.x - halfWidth * matrix.reachX(), reach.y - halfWidth * matrix.reachY()) <= kMostSlack)
            return around;
        // The cells sweep only the pixels the outline touches, so a box a
        // little too large costs its clearing alone, where measuring would
        // cost the caller a second run of the stroker.
        if (!tight && antialias) {
            const IntRect halfWay =
                pixelsTouched(path.bounds().grownBy(halfWidth * matrix.reachX(), halfWidth * matrix.reachY()));
            if (double(around.area()) <= (1 + kMostSlackShare) * double(halfWay.area()))
                return around;
        }
        // Cairo's stroker on a long path costs several times the cells'
        // outline, and builds every edge in memory to measure them.
        const auto cellsOutline = [&] {
            return around.intersect(pixelsTouched(strokeOutlineBounds(path, StrokePen(style, matrix))));
        };
        // The cells draw every antialiased stroke, so the box is their
        // outline's (a dashes' path holds segments far shorter than cairo's
        // grid, which a measure modelled on its stroker would leave out).
        if (antialias)
            return cellsOutline();
        const bool solid = !dashes.dashed;
        // Under a turned pen the measured box often reaches past the pen's
        // reach on every side anyway; the ends of the segments show when.
        if (solid && turnedStrokeBoxCovers(path, matrix, around))
            return around;
        // A solid stroke under a pen that keeps the axes is measured from
        // the path itself, without running the stroker.
        Box solidBox = Box::none();
        if (solid && solidStrokeBox(path, style, matrix, solidBox)) {
            if (drawsSquareDots(style, dashes))
                solidBox.add(zeroLengthSquaresBounds(path, style.penUnder(matrix).width, matrix));
            return around.intersect(pixelsTouched(solidBox));
        }
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        CairoContext context(cairo_create(surface));
        cairo_surface_destroy(surface);
        path.appendTo(context.get(), 0, 0);
        const cairo_matrix_t pen = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
        cairo_set_matrix(context.get(), &pen);
        style.applyTo(context.get(), matrix);
        applyDashes(context.get(), style, dashes);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_stroke_extents(context.get(), &x1, &y1, &x2, &y2);
        if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS)
            return around;
        Box measured = Box::none();
        if (x1 < x2 && y1 < y2) {
            for (Point corner : {Point{x1, y1}, Point{x2, y1}, Point{x1, y2}, Point{x2, y2}})
                measured.add(matrix.apply(corner));
        }
        if (drawsSquareDots(style, dashes))
            measured.add(zeroLengthSquaresBounds(path, style.penUnder(matrix).width, matrix));
        return around.intersect(pixelsTouched(measured));
    }

    // Dashes made into a path of their own are measured as its solid
    // stroke.
    static DashPlan madeInto(const DashPlan& dashes, const Ref<PathData>& dashed)
    {
        if (!dashed)
            return dashes;
        DashPlan solid;
        solid.segments = dashes.segments;
        solid.startsOn = dashes.startsOn;
        return solid;
    }

    static bool drawsSquareDots(const StrokeStyle& style, const DashPlan& dashes)
    {
        return style.cap == kCapSquare && dashes.startsOn;
    }

public:
    bool drawsOnAnyThread() const override
    {
        // Dashes made for the region drawn take the binder's memory.
        if (m_dashes.dashedWithin)
            return false;
        if (m_antialias)
            return drawnOnAnyThread(drawnPath().verbs().size(), bounds());
        return !drawsSquareDots(m_style, m_dashes);
    }

private:
    // The path the cells stroke solid.
    const PathData& drawnPath() const { return m_dashed ? *m_dashed : *m_path; }

    bool drawWith(const Mask& mask, FinishedRows* finished) const override
    {
        if (!m_antialias)
            return drawStroke(mask, nullptr);
        // Each segment's sides and joins walk cells across the pen's reach.
        const size_t segments = drawnPath().verbs().size();
        const Point reach = m_style.reachUnder(m_matrix);
        const double cells = double(segments) * std::max(1.0, 2 * std::max(reach.x, reach.y));
        return m_kept.render(mask, bounds(), {segments, cells},
                             [&](const Mask& into) { return drawStroke(into, rowsOf(into, mask, finished)); });
    }

    // The dashes of a path too long to dash whole, made for the region
    // (null where they would take more work than allowed): those of the
    // whole path, which set where they lie, within the pen's reach of it.
    Ref<PathData> dashesWithin(const IntRect& region) const
    {
        Ref<PathData> dashes = inRange(dashedPathWithin(*m_whole, m_style, m_matrix, m_range.around(region)), m_range);
        if (!dashes)
            noteDrawnAtLimit();
        return dashes;
    }

    // Antialiased strokes are drawn by the cells (dashes as the solid
    // stroke of their own path), the rest by cairo.
    bool drawStroke(const Mask& mask, FinishedRows* finished) const
    {
        // Dashes made for this region, or the line of their average
        // coverage where they take too much work.
        const Ref<PathData> within = m_dashes.dashedWithin ? dashesWithin(mask.region) : nullptr;
        const double coverage = m_dashes.dashedWithin && !within ? m_dashes.average : m_dashes.coverage;
        if (m_antialias && CellRaster::canRender(mask.region)) {
            const StrokePen pen(m_style, m_matrix);
            const PathData& path = within ? *within : drawnPath();
            const size_t segments = path.verbs().size();
            if (recordsOutline(segments, mask.region))
                return renderRecorded(mask, false, coverage, segments, finished, [&](RecordedOutline& outline) {
                    outline.recordStroke(path, pen, mask.region);
                });
            // Over a region drawn alone (which is what a shape drawn on any
            // thread is) the pieces go straight into the cells: the outline
            // and runs below are kept in the binder's memory, which only the
            // calling thread may take.
            if (CellRaster::drawsAlone(segments, mask.region)) {
                return CellRaster::render(
                    mask, false, coverage, segments,
                    [&](CellRaster& raster) { addStrokeOutline(raster, path, pen); }, finished);
            }
            // A wide pen's outline is made once to serve every band. A thin
            // pen's pieces, culled band by band, cost no more than keeping
            // its lines, and an outline too large for its share of memory
            // gives way to its pieces too. (Their cells count a little more
            // twice where the sides towards a turn cross.)
            std::unique_ptr<StrokeOutline> outline;
            std::unique_ptr<LineRuns> runs;
            try {
                if (pen.deviceRadius >= kWidePenRadius) {
                    outline = std::make_unique<StrokeOutline>(path, pen, mask.region, kMostOutlineLines);
                    if (!outline->made())
                        outline.reset();
                }
            } catch (const std::bad_alloc&) {
                outline.reset();
            }
            // Without memory for the runs every band strokes the whole path.
            try {
                if (!outline)
                    runs = std::make_unique<LineRuns>(path);
            } catch (const std::bad_alloc&) {
            }
            // The outline's lines are the bands' work where it was made.
            const size_t work = outline ? outline->lines().size() : segments;
            return CellRaster::render(
                mask, false, coverage, work,
                [&](CellRaster& raster) {
                    if (outline)
                        outline->addTo(raster);
                    else
                        addStrokeOutline(raster, path, pen, runs.get());
                },
                finished);
        }
        CairoContext context = coverageContext(mask, m_antialias);
        if (!context)
            return false;
        (within ? *within : drawnPath()).appendTo(context.get(), -mask.region.left, -mask.region.top);
        const cairo_matrix_t pen = {m_matrix.a, m_matrix.b, m_matrix.c, m_matrix.d,
                                    m_matrix.e - mask.region.left, m_matrix.f - mask.region.top};
        cairo_set_matrix(context.get(), &pen);
        m_style.applyTo(context.get(), m_matrix);
        // Dashes made already (or their average) are a solid line, and
        // hold their own dots.
        DashPlan solid;
        solid.coverage = coverage;
        const bool made = m_dashed || m_dashes.dashedWithin;
        applyDashes(context.get(), m_style, made ? solid : m_dashes);
        cairo_stroke(context.get());
        if (!made && drawsSquareDots(m_style, m_dashes)) {
            cairo_identity_matrix(context.get());
            if (addZeroLengthSquares(context.get(), *m_path, m_style.penUnder(m_matrix).width, m_matrix,
                                     -mask.region.left, -mask.region.top))
                cairo_fill(context.get());
        }
        return cairo_status(context.get()) == CAIRO_STATUS_SUCCESS;
    }

    Ref<PathData> m_path;
    // The path the dashes run along, and what of it reaches the view.
    Ref<PathData> m_whole;
    StrokeRange m_range;
    // The dashes as a path, where they are made once for every region.
    Ref<PathData> m_dashed;
    StrokeStyle m_style;
    Matrix m_matrix;
    DashPlan m_dashes;
    mutable KeptCoverage m_kept;
};

class MovedShape final : public Shape {
public:
    MovedShape(const Ref<Shape>& shape, int32_t dx, int32_t dy)
        : Shape({shape->bounds().offset(dx, dy), shape->covered().offset(dx, dy), sizeof(*this) + shape->bytes(),
                 shape->depth()}),
          m_shape(shape), m_dx(dx), m_dy(dy)
    {
    }
    ~MovedShape() override { releaseChain(std::move(m_shape)); }

    const Ref<Shape>& shape() const { return m_shape; }
    int32_t dx() const { return m_dx; }
    int32_t dy() const { return m_dy; }

private:
    bool draw(const Mask& mask) const override { return m_shape->render(mask.movedBy(-m_dx, -m_dy)); }
    Ref<Shape> takeChain() override { return std::move(m_shape); }

    Ref<Shape> m_shape;
    int32_t m_dx;
    int32_t m_dy;
};

// Coverage of both shapes (an intersection) or of either (a union). The
// deeper operand is always the first: chains run through first operands.
class Combination final : public Shape {
public:
    enum class Kind { both, either };

    Combination(Kind kind, const Ref<Shape>& a, const Ref<Shape>& b)
        : Shape(measure(kind, *a, *b)), m_kind(kind), m_a(a), m_b(b)
    {
    }
    ~Combination() override { releaseChain(std::move(m_a)); }

private:
    // One link of a chain with the offset it is drawn at.
    struct Link {
        const Combination* combination;
        int32_t dx, dy;
    };

    static Measures measure(Kind kind, const Shape& a, const Shape& b)
    {
        const IntRect bounds = kind == Kind::both ? a.bounds().intersect(b.bounds()) : a.bounds().unite(b.bounds());
        // Fully covered: where both are (their rectangles' overlap), or
        // where either is (the larger of the two rectangles).
        const IntRect covered = kind == Kind::both                          ? a.covered().intersect(b.covered())
                                : a.covered().area() >= b.covered().area() ? a.covered()
                                                                           : b.covered();
        return {bounds, covered, sizeof(Combination) + a.bytes() + b.bytes(), std::max(a.depth(), b.depth() + 1)};
    }

    bool draw(const Mask& mask) const override
    {
        // Down the chain of first operands to the shape it starts from.
        std::vector<Link> chain;
        const Shape* start = this;
        int32_t dx = 0, dy = 0;
        for (;;) {
            if (const auto* combination = dynamic_cast<const Combination*>(start)) {
                chain.push_back({combination, dx, dy});
                start = combination->m_a.get();
            } else if (const auto* moved = dynamic_cast<const MovedShape*>(start)) {
                dx += moved->dx();
                dy += moved->dy();
                start = moved->shape().get();
            } else {
                break;
            }
        }
        if (!start->render(mask.movedBy(-dx, -dy)))
            return false;
        // Then back up, meeting each second operand in turn.
        for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
            const Mask here = mask.movedBy(-link->dx, -link->dy);
            const Shape& other = *link->combination->m_b;
            const bool both = link->combination->m_kind == Kind::both;
            const bool meets = !other.bounds().intersect(here.region).isEmpty();
            if (both && !meets) {
                here.clear();
                continue;
            }
            if (both ? other.coversAll(here.region) : !meets)
                continue;
            ScratchMask scratch(here.region);
            if (!scratch || !other.render(scratch.mask()))
                return false;
            if (both)
                here.intersectWith(scratch.mask());
            else
                here.uniteWith(scratch.mask());
        }
        return true;
    }

    Ref<Shape> takeChain() override { return std::move(m_a); }

    Kind m_kind;
    Ref<Shape> m_a;
    Ref<Shape> m_b;
};

// Shapes of a sensible size stay far below this depth (it takes two to the
// power of the depth distinct shapes to reach it); beyond it a shape could
// take unbounded time to draw.
constexpr int kMaxDepth = 20;

Ref<Shape> combine(Combination::Kind kind, const Ref<Shape>& a, const Ref<Shape>& b)
{
    const bool aDeeper = a->depth() >= b->depth();
    const Ref<Shape>& first = aDeeper ? a : b;
    const Ref<Shape>& second = aDeeper ? b : a;
    if (std::max(first->depth(), second->depth() + 1) > kMaxDepth)
        throw std::bad_alloc();
    return new Combination(kind, first, second);
}

} // namespace

Shape::Shape(const Measures& measures) : m_measures(measures)
{
    m_measures.bounds = m_measures.bounds.normalized();
    m_measures.covered = m_measures.covered.intersect(m_measures.bounds);
}

bool Shape::render(const Mask& mask, FinishedRows* finished) const
{
    const bool drawn = !bounds().intersect(mask.region).isEmpty();
    if (!drawn || !drawsEveryByte(mask))
        mask.clear();
    if (!drawn)
        return true;
    return finished ? drawHandingRows(mask, *finished) : draw(mask);
}

void Shape::releaseChain(Ref<Shape> link)
{
    while (link && !link->isShared()) {
        Ref<Shape> next = link->takeChain();
        link = std::move(next);
    }
}

Ref<Shape> emptyShape()
{
    return new EmptyShape();
}

Ref<Shape> fillShape(const Ref<PathData>& path, bool evenOdd, bool antialias)
{
    if (!path || path->isUnusable() || path->isEmpty())
        return emptyShape();
    if (path->reachesFar())
        return fillShape(fillWithinRange(*path), evenOdd, antialias);
    Box rectangle;
    if (path->isRectangle(rectangle)) {
        if (std::floor(rectangle.left) == rectangle.left && std::floor(rectangle.top) == rectangle.top &&
            std::floor(rectangle.right) == rectangle.right && std::floor(rectangle.bottom) == rectangle.bottom)
            return new RectShape(pixelsTouched(rectangle));
        if (antialias)
            return new BoxShape(rectangle);
        // Without antialiasing, the pixels whose centres it holds (a mask's
        // or a viewport's clip off whole pixels): a clip known to cover
        // them needs no coverage of its own.
        IntRect centres;
        if (pixelCentresWithin(rectangle, centres))
            return centres.isEmpty() ? emptyShape() : new RectShape(centres);
    }
    return new FillShape(path, evenOdd, antialias);
}

Ref<Shape> strokeShape(const Ref<PathData>& path, const StrokeStyle& style, const Matrix& matrix, bool antialias,
                       bool measuredBounds)
{
    if (!path || path->isUnusable() || path->isEmpty() || !style.drawsUnder(matrix))
        return emptyShape();
    // A path reaching farther than the pen can bring into view is stroked
    // where it can: its dashes cost what lies within reach of the view, not
    // the whole length.
    const StrokeRange range(style.reachUnder(matrix));
    const bool cut = path->reachesFar() || !path->bounds().isWithin(range.keep);
    const Ref<PathData> stroked = cut ? strokeWithinRange(*path, range) : path;
    if (stroked->isEmpty())
        return emptyShape();
    return new StrokeShape(stroked, path, range, style, matrix, antialias, planDashes(style, *stroked, matrix),
                           measuredBounds);
}

Ref<Shape> intersectionOf(const Ref<Shape>& a, const Ref<Shape>& b)
{
    if (!a || a.get() == b.get())
        return b;
    if (!b)
        return a;
    if (a->bounds().intersect(b->bounds()).isEmpty())
        return emptyShape();
    return combine(Combination::Kind::both, a, b);
}

Ref<Shape> unionOf(const Ref<Shape>& a, const Ref<Shape>& b)
{
    if (!a || !b)
        return nullptr;
    if (a.get() == b.get() || a->bounds().isEmpty())
        return b;
    if (b->bounds().isEmpty())
        return a;
    return combine(Combination::Kind::either, a, b);
}

// A moved copy of a moved shape moves the original once.
Ref<Shape> movedShape(const Ref<Shape>& shape, int32_t dx, int32_t dy)
{
    if (!shape || (dx == 0 && dy == 0))
        return shape;
    if (const auto* moved = dynamic_cast<const MovedShape*>(shape.get()))
        return movedShape(moved->shape(), saturate(double(dx) + moved->dx()), saturate(double(dy) + moved->dy()));
    return new MovedShape(shape, dx, dy);
}

} // namespace zyg
