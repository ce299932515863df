#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace zyg {

namespace {

class EmptyShape final : public Shape {
public:
    EmptyShape() : Shape({}, 0) {}
    size_t bytes() const override { return sizeof(*this); }

private:
    bool draw(const Mask&) const override { return true; }
};

// Whole pixels, fully covered.
class RectShape final : public Shape {
public:
    explicit RectShape(const IntRect& rect) : Shape(rect, 0) {}
    bool coversAll(const IntRect& area) const override { return bounds().contains(area); }
    size_t bytes() const override { return sizeof(*this); }

private:
    bool draw(const Mask& mask) const override
    {
        mask.fill(bounds(), 255);
        return true;
    }
};

class FillShape final : public Shape {
public:
    FillShape(const Ref<PathData>& path, bool evenOdd, bool antialias)
        : Shape(pixelsTouched(path->bounds()), 0), m_path(path), m_evenOdd(evenOdd), m_antialias(antialias)
    {
    }
    size_t bytes() const override { return sizeof(*this) + m_path->bytes(); }

private:
    bool draw(const Mask& mask) const override
    {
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
    bool m_antialias;
};

class StrokeShape final : public Shape {
public:
    StrokeShape(const Ref<PathData>& path, const StrokeStyle& style, const Matrix& matrix, bool antialias)
        : Shape(strokeBounds(*path, style, matrix), 0), m_path(path), m_style(style), m_matrix(matrix),
          m_antialias(antialias)
    {
    }
    size_t bytes() const override
    {
        return sizeof(*this) + m_path->bytes() + m_style.dashes.capacity() * sizeof(float);
    }

private:
    // Where the pen can reach from the path, narrowed to what cairo
    // measures (exact for matrices that keep axes, wider under rotation).
    static IntRect strokeBounds(const PathData& path, const StrokeStyle& style, const Matrix& matrix)
    {
        const Point reach = style.reachUnder(matrix);
        const Box around = path.bounds().grownBy(reach.x, reach.y);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        CairoContext context(cairo_create(surface));
        cairo_surface_destroy(surface);
        path.appendTo(context.get(), 0, 0);
        const cairo_matrix_t pen = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
        cairo_set_matrix(context.get(), &pen);
        style.applyTo(context.get(), path.controlLength(), matrix);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_stroke_extents(context.get(), &x1, &y1, &x2, &y2);
        if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS)
            return pixelsTouched(around);
        Box measured = Box::none();
        for (Point corner : {Point{x1, y1}, Point{x2, y1}, Point{x1, y2}, Point{x2, y2}})
            measured.add(matrix.apply(corner));
        return pixelsTouched(around).intersect(pixelsTouched(measured));
    }

    bool draw(const Mask& mask) const override
    {
        CairoContext context = coverageContext(mask, m_antialias);
        if (!context)
            return false;
        m_path->appendTo(context.get(), -mask.region.left, -mask.region.top);
        const cairo_matrix_t pen = {m_matrix.a, m_matrix.b, m_matrix.c, m_matrix.d,
                                    m_matrix.e - mask.region.left, m_matrix.f - mask.region.top};
        cairo_set_matrix(context.get(), &pen);
        m_style.applyTo(context.get(), m_path->controlLength(), m_matrix);
        cairo_stroke(context.get());
        return cairo_status(context.get()) == CAIRO_STATUS_SUCCESS;
    }

    Ref<PathData> m_path;
    StrokeStyle m_style;
    Matrix m_matrix;
    bool m_antialias;
};

class Intersection final : public Shape {
public:
    Intersection(const Ref<Shape>& a, const Ref<Shape>& b)
        : Shape(a->bounds().intersect(b->bounds()), std::max(a->depth(), b->depth() + 1)), m_a(a), m_b(b)
    {
    }
    bool coversAll(const IntRect& area) const override { return m_a->coversAll(area) && m_b->coversAll(area); }
    size_t bytes() const override { return sizeof(*this) + m_a->bytes() + m_b->bytes(); }

private:
    bool draw(const Mask& mask) const override
    {
        if (m_b->coversAll(mask.region))
            return m_a->render(mask);
        if (m_a->coversAll(mask.region))
            return m_b->render(mask);
        if (!m_a->render(mask))
            return false;
        ScratchMask other(mask.region);
        if (!other || !m_b->render(other.mask()))
            return false;
        mask.intersectWith(other.mask());
        return true;
    }

    Ref<Shape> m_a;
    Ref<Shape> m_b;
};

class Union final : public Shape {
public:
    Union(const Ref<Shape>& a, const Ref<Shape>& b)
        : Shape(a->bounds().unite(b->bounds()), std::max(a->depth(), b->depth() + 1)), m_a(a), m_b(b)
    {
    }
    bool coversAll(const IntRect& area) const override { return m_a->coversAll(area) || m_b->coversAll(area); }
    size_t bytes() const override { return sizeof(*this) + m_a->bytes() + m_b->bytes(); }

private:
    bool draw(const Mask& mask) const override
    {
        if (!m_a->render(mask))
            return false;
        ScratchMask other(mask.region);
        if (!other || !m_b->render(other.mask()))
            return false;
        mask.uniteWith(other.mask());
        return true;
    }

    Ref<Shape> m_a;
    Ref<Shape> m_b;
};

class MovedShape final : public Shape {
public:
    MovedShape(const Ref<Shape>& shape, int32_t dx, int32_t dy)
        : Shape(shape->bounds().offset(dx, dy), shape->depth()), m_shape(shape), m_dx(dx), m_dy(dy)
    {
    }
    bool coversAll(const IntRect& area) const override { return m_shape->coversAll(area.offset(-m_dx, -m_dy)); }
    size_t bytes() const override { return sizeof(*this) + m_shape->bytes(); }

private:
    bool draw(const Mask& mask) const override { return m_shape->render(mask.movedBy(-m_dx, -m_dy)); }

    Ref<Shape> m_shape;
    int32_t m_dx;
    int32_t m_dy;
};

// Combinations nest the deeper operand on the left, where it renders into
// the mask it was given: the masks a shape needs then grow with the
// logarithm of its size, not with its length.
template <class Combination>
Ref<Shape> combine(const Ref<Shape>& a, const Ref<Shape>& b)
{
    return a->depth() >= b->depth() ? Ref<Shape>(new Combination(a, b)) : Ref<Shape>(new Combination(b, a));
}

} // namespace

bool Shape::render(const Mask& mask) const
{
    mask.clear();
    if (m_bounds.intersect(mask.region).isEmpty())
        return true;
    return draw(mask);
}

Ref<Shape> emptyShape()
{
    return new EmptyShape();
}

Ref<Shape> fillShape(const Ref<PathData>& path, bool evenOdd, bool antialias)
{
    if (!path || path->isUnusable() || path->isEmpty())
        return emptyShape();
    Box rectangle;
    if (path->isRectangle(rectangle) && std::floor(rectangle.left) == rectangle.left &&
        std::floor(rectangle.top) == rectangle.top && std::floor(rectangle.right) == rectangle.right &&
        std::floor(rectangle.bottom) == rectangle.bottom)
        return new RectShape(pixelsTouched(rectangle));
    return new FillShape(path, evenOdd, antialias);
}

Ref<Shape> strokeShape(const Ref<PathData>& path, const StrokeStyle& style, const Matrix& matrix, bool antialias)
{
    if (!path || path->isUnusable() || path->isEmpty() || !style.drawsUnder(matrix))
        return emptyShape();
    return new StrokeShape(path, style, matrix, antialias);
}

Ref<Shape> intersectionOf(const Ref<Shape>& a, const Ref<Shape>& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    if (a->bounds().intersect(b->bounds()).isEmpty())
        return emptyShape();
    return combine<Intersection>(a, b);
}

Ref<Shape> unionOf(const Ref<Shape>& a, const Ref<Shape>& b)
{
    if (!a || !b)
        return nullptr;
    if (a->bounds().isEmpty())
        return b;
    if (b->bounds().isEmpty())
        return a;
    return combine<Union>(a, b);
}

Ref<Shape> movedShape(const Ref<Shape>& shape, int32_t dx, int32_t dy)
{
    if (!shape || (dx == 0 && dy == 0))
        return shape;
    return new MovedShape(shape, dx, dy);
}

} // namespace zyg
