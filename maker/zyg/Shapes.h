// Shapes: what covers device pixels, kept as geometry rather than pixels
// so that they can be drawn anywhere, moved, clipped and combined without
// losing what lay outside one port. A filled or stroked path, a pixel
// rectangle, and intersections, unions and moved copies of shapes. Clips
// and coverage runs are shapes; they are shared and never change.
#ifndef ZYG_SHAPES_H
#define ZYG_SHAPES_H

#include "Coverage.h"
#include "Path.h"
#include "StrokeStyle.h"

namespace zyg {

class Shape : public Shared {
public:
    // Device pixels outside these are never covered.
    const IntRect& bounds() const { return m_bounds; }
    // Writes the shape's coverage of every pixel of mask's region; false
    // when it could not (no memory), leaving the mask undefined.
    bool render(const Mask& mask) const;
    // Whether every pixel of area is fully covered.
    virtual bool coversAll(const IntRect&) const { return false; }
    // The memory the shape holds, for those who account for it.
    virtual size_t bytes() const = 0;
    // How many masks rendering the shape needs beside the one it renders
    // into (combinations keep the deeper operand on the left).
    int depth() const { return m_depth; }

protected:
    Shape(const IntRect& bounds, int depth) : m_bounds(bounds.normalized()), m_depth(depth) {}
    // Renders into a cleared mask that meets the bounds.
    virtual bool draw(const Mask& mask) const = 0;

private:
    IntRect m_bounds;
    int m_depth;
};

// Nothing.
Ref<Shape> emptyShape();
// The filled path (an unusable path covers nothing). Without
// antialiasing a pixel is covered when its centre is inside.
Ref<Shape> fillShape(const Ref<PathData>& path, bool evenOdd, bool antialias);
// The stroked path, the pen placed by matrix.
Ref<Shape> strokeShape(const Ref<PathData>& path, const StrokeStyle& style, const Matrix& matrix, bool antialias);
// Coverage of both, of either, and the shape moved by whole pixels. A null
// shape stands for everything: the intersection with it is the other one.
Ref<Shape> intersectionOf(const Ref<Shape>& a, const Ref<Shape>& b);
Ref<Shape> unionOf(const Ref<Shape>& a, const Ref<Shape>& b);
Ref<Shape> movedShape(const Ref<Shape>& shape, int32_t dx, int32_t dy);

} // namespace zyg

#endif // ZYG_SHAPES_H
