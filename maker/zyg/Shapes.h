// Shapes: what covers device pixels, kept as geometry rather than pixels
// so that they can be drawn anywhere, moved, clipped and combined without
// losing what lay outside one port. A filled or stroked path, a pixel
// rectangle, and intersections, unions and moved copies of shapes. Clips
// and coverage runs are shapes; they are shared and never change.
//
// Clips and unions grow into long chains (a clip path of many children, a
// text clip of many glyph runs); rendering, measuring and deleting a shape
// never recurse along a chain, only into the side branches, whose depth
// grows with the logarithm of the shape's size.
#ifndef ZYG_SHAPES_H
#define ZYG_SHAPES_H

#include "Coverage.h"
#include "Path.h"
#include "StrokeStyle.h"

namespace zyg {

class Shape : public Shared {
public:
    // Device pixels outside these are never covered.
    const IntRect& bounds() const { return m_measures.bounds; }
    // A rectangle of pixels known to be fully covered (may be empty).
    const IntRect& covered() const { return m_measures.covered; }
    // Whether every pixel of area is known to be fully covered.
    bool coversAll(const IntRect& area) const { return m_measures.covered.contains(area); }
    // The memory the shape holds, for those who account for it.
    size_t bytes() const { return m_measures.bytes; }
    // How many masks rendering the shape needs beside the one it renders
    // into.
    int depth() const { return m_measures.depth; }
    // Writes the shape's coverage of every pixel of mask's region; false
    // when it could not (no memory), leaving the mask undefined. Finished,
    // where given, may take the mask's rows as they are drawn (see
    // CellRaster::render): it takes every row, or none when the shape is
    // not drawn by bands, if the render succeeds.
    bool render(const Mask& mask, FinishedRows* finished = nullptr) const;
    // Whether render may run on any thread while the shape's owner goes on:
    // it then reads only the shape's own geometry, changes nothing of it,
    // and fills the mask itself or calls only cairo or cells that start no
    // threads, taking none of the library's shared memory (nor the
    // binder's) but the cells kept for any thread.
    virtual bool drawsOnAnyThread() const { return false; }

protected:
    struct Measures {
        IntRect bounds;
        IntRect covered;
        size_t bytes;
        int depth;
    };

    explicit Shape(const Measures& measures);

    // Renders into a mask that meets the bounds, cleared unless
    // drawsEveryByte says draw writes every pixel of it anyway.
    virtual bool draw(const Mask& mask) const = 0;
    // Draws as draw does, handing finished the rows drawn by bands.
    virtual bool drawHandingRows(const Mask& mask, FinishedRows&) const { return draw(mask); }
    // Whether draw writes every pixel of mask's region itself: clearing a
    // large region that a thin shape barely covers cost as much as
    // compositing it.
    virtual bool drawsEveryByte(const Mask&) const { return false; }
    // The operand a chain continues through, taken out of a shape that is
    // being deleted, so that the chain is given back one link at a time.
    virtual Ref<Shape> takeChain() { return nullptr; }
    // Gives back a reference to the start of a chain, deleting the links
    // that nobody else holds one after another.
    static void releaseChain(Ref<Shape> link);

private:
    Measures m_measures;
};

// Nothing.
Ref<Shape> emptyShape();
// The filled path (an unusable path covers nothing). Without
// antialiasing a pixel is covered when its centre is inside.
Ref<Shape> fillShape(const Ref<PathData>& path, bool evenOdd, bool antialias);
// The stroked path, the pen placed by matrix. Its bounds are measured on
// the outline where asked for (someone wants the bounds themselves); a
// shape only drawn may make do with the pen's reach where the pen is thin.
Ref<Shape> strokeShape(const Ref<PathData>& path, const StrokeStyle& style, const Matrix& matrix, bool antialias,
                       bool measuredBounds = false);
// Coverage of both, of either, and the shape moved by whole pixels. A null
// shape stands for everything: the intersection with it is the other one.
// A combination too deep to draw in reasonable time is refused as if
// memory had run out (std::bad_alloc).
Ref<Shape> intersectionOf(const Ref<Shape>& a, const Ref<Shape>& b);
Ref<Shape> unionOf(const Ref<Shape>& a, const Ref<Shape>& b);
Ref<Shape> movedShape(const Ref<Shape>& shape, int32_t dx, int32_t dy);

} // namespace zyg

#endif // ZYG_SHAPES_H
