// Painting shapes with gradients and patterns through our libZyg against
// cairo doing the same in the same run from the same seed: 1000 ellipses
// with two-stop linear or radial gradients (half each, the radial ones
// with a focus off centre) and 1000 with a 16 x 16 pattern, anti-aliased,
// into a white 1024 x 1024 image (B, G, R, A pixels through libZyg, an
// ARGB32 surface for cairo). Gradients and pattern servers are made for
// each shape as the engine makes them. libZyg should take at most 1.3
// times cairo's time. Run by hand (bench/zyg_paint.sh).
#include "BenchTiming.h"
#include "ZygBench.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kSize = 1024;
constexpr int kShapes = 1000;
constexpr int kTile = 16;
// A quarter circle as a cubic Bezier: control points this far along.
constexpr double kArc = 0.5522847498;

struct Shape {
    double cx, cy, rx, ry;
    // Gradient shapes: two stop colours, linear or radial; the axis angle
    // (linear) or the focus as a fraction of the radius (radial).
    bool radial;
    float stops[2][3];
    double angle, focus;
    // Pattern shapes: where the tile starts.
    int tileX, tileY;
};

std::vector<Shape> randomShapes(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(0, kSize);
    std::uniform_real_distribution<double> radius(20, 150);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Shape> shapes(2 * kShapes);
    for (size_t i = 0; i < shapes.size(); ++i) {
        Shape& s = shapes[i];
        s.cx = coordinate(random);
        s.cy = coordinate(random);
        s.rx = radius(random);
        s.ry = radius(random);
        s.radial = i % 2 != 0;
        for (auto& stop : s.stops)
            for (float& channel : stop)
                channel = float(unit(random));
        s.angle = unit(random) * 360;
        s.focus = unit(random) * 0.5;
        s.tileX = int(coordinate(random));
        s.tileY = int(coordinate(random));
    }
    return shapes;
}

// The tile: a checker of two colours with a diagonal line, opaque.
std::vector<uint32_t> tilePixels()
{
    std::vector<uint32_t> pixels(kTile * kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            pixels[size_t(y * kTile + x)] =
                x == y ? 0xFF202020u : ((x / 4 + y / 4) % 2 ? 0xFFE04020u : 0xFF2080E0u);
    return pixels;
}

// An ellipse as four cubic Beziers, for either library.
template <class MoveTo, class CurveTo>
void ellipse(const Shape& s, MoveTo moveTo, CurveTo curveTo)
{
    const double kx = s.rx * kArc, ky = s.ry * kArc;
    moveTo(s.cx + s.rx, s.cy);
    curveTo(s.cx + s.rx, s.cy + ky, s.cx + kx, s.cy + s.ry, s.cx, s.cy + s.ry);
    curveTo(s.cx - kx, s.cy + s.ry, s.cx - s.rx, s.cy + ky, s.cx - s.rx, s.cy);
    curveTo(s.cx - s.rx, s.cy - ky, s.cx - kx, s.cy - s.ry, s.cx, s.cy - s.ry);
    curveTo(s.cx + kx, s.cy - s.ry, s.cx + s.rx, s.cy - ky, s.cx + s.rx, s.cy);
}

// Linear: across the ellipse through its centre at the angle. Radial: the
// larger radius, the focus off centre at the angle.
struct Geometry {
    double x1, y1, x2, y2, r;
};

Geometry geometryOf(const Shape& s)
{
    const double length = std::max(s.rx, s.ry);
    const double c = std::cos(s.angle * M_PI / 180), n = std::sin(s.angle * M_PI / 180);
    if (!s.radial)
        return {s.cx - c * length, s.cy + n * length, s.cx + c * length, s.cy - n * length, 2 * length};
    return {s.cx + c * s.focus * length, s.cy - n * s.focus * length, s.cx, s.cy, length};
}

class ZygPainter {
public:
    explicit ZygPainter(uint32_t* pixels) : m_z(bench::startZyg()), m_target(bench::portOver(m_z, pixels, kSize, kSize))
    {
        m_target.m.PortOptions(m_target.port, 1, 0x2);
        // The tile, recorded once into a display list as the engine records
        // a pattern's tile image.
        BrixSharedBuff* buffer = m_z.sharedBuff.NewBuffer(0, m_tile.data(), nullptr);
        const _t_VLMInt32Rect bounds = {0, 0, kTile, kTile};
        ZygImage* tile = m_z.newImage.NewImage(m_target.argb, &bounds, 32, buffer, kTile * 4, kZygLayoutBlueFirst,
                                               nullptr, nullptr, nullptr, nullptr);
        BrixStream* stream = nullptr;
        m_z.streamFactory.NewPositionableMemoryStream(&stream);
        m_list = m_z.displayListPort.NewPort(stream, 0, 1);
        if (!tile || !m_list)
            bench::fail("no tile");
        m_z.addRef(m_list);
        const _t_VLMMatrix identity = {1, 0, 0, 1, 0, 0};
        if (bench::portMethods(m_z, m_list).Image(m_list, tile, &identity, 0))
            bench::fail("the tile was not recorded");
    }

    // Shapes first to last (gradients below kShapes, patterns above).
    void draw(const std::vector<Shape>& shapes, size_t first, size_t last)
    {
        const _t_ZygPortInterface& m = m_target.m;
        ZygPort* port = m_target.port;
        for (size_t i = first; i < last; ++i) {
            const Shape& s = shapes[i];
            ZygPaint* paint = i < size_t(kShapes) ? gradient(s) : pattern(s);
            m.SetColorServer(port, paint, nullptr, 0);
            m_z.addRef(paint);
            m_z.release(paint);
            m.NewPath(port);
            ellipse(
                s, [&](double x, double y) { m.MoveTo(port, float(x), float(y)); },
                [&](double a, double b, double c, double d, double e, double f) {
                    m.CurveTo(port, float(a), float(b), float(c), float(d), float(e), float(f));
                });
            m.ClosePath(port);
            if (m.Fill(port))
                bench::fail("a fill failed");
        }
    }

private:
    ZygPaint* gradient(const Shape& s)
    {
        ZygGradient* gradient =
            m_z.utils.ZygGradientNew(s.radial ? kZygGradientRadial : kZygGradientAxial, 2, kZygExtendPad);
        for (uint16_t i = 0; i < 2; ++i) {
            const float components[] = {1, s.stops[i][0], s.stops[i][1], s.stops[i][2]};
            m_z.utils.ZygGradientSetColorStop(gradient, i, i, 0.5f, m_target.argb, components);
        }
        const Geometry g = geometryOf(s);
        const _t_VLMMatrix identity = {1, 0, 0, 1, 0, 0};
        const double length = std::max(s.rx, s.ry);
        ZygPaint* paint =
            s.radial ? m_z.newPaint.NewGradientServer(gradient, &identity, float(s.cx), float(s.cy), float(length),
                                                      0, float(s.focus), float(s.angle), 0, 0)
                     : m_z.newPaint.NewGradientServer(gradient, &identity, float(g.x1), float(g.y1),
                                                      float(2 * length), float(s.angle), 0, 0, 0, 0);
        m_z.utils.ZygGradientRelease(gradient);
        return paint;
    }

    ZygPaint* pattern(const Shape& s)
    {
        const _t_VLMMatrix at = {1, 0, 0, 1, float(s.tileX), float(s.tileY)};
        const _t_VLMRect box = {0, 0, kTile, kTile};
        const _t_VLMFloatPoint step = {kTile, kTile};
        return m_z.newPaint.NewPatternServer(m_list, &at, &box, &step, nullptr, nullptr, 0, 0x2400);
    }

    bench::Zyg m_z;
    bench::BenchPort m_target;
    std::vector<uint32_t> m_tile = tilePixels();
    ZygPort* m_list = nullptr;
};

class CairoPainter {
public:
    explicit CairoPainter(uint32_t* pixels)
        : m_surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32,
                                                        kSize, kSize, kSize * 4)),
          m_context(cairo_create(m_surface)),
          m_tileSurface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_tile.data()),
                                                            CAIRO_FORMAT_ARGB32, kTile, kTile, kTile * 4))
    {
    }
    ~CairoPainter()
    {
        cairo_destroy(m_context);
        cairo_surface_destroy(m_tileSurface);
        cairo_surface_destroy(m_surface);
    }

    void draw(const std::vector<Shape>& shapes, size_t first, size_t last)
    {
        cairo_surface_mark_dirty(m_surface);
        for (size_t i = first; i < last; ++i) {
            const Shape& s = shapes[i];
            cairo_pattern_t* paint = i < size_t(kShapes) ? gradient(s) : pattern(s);
            cairo_set_source(m_context, paint);
            cairo_pattern_destroy(paint);
            cairo_new_path(m_context);
            ellipse(
                s, [&](double x, double y) { cairo_move_to(m_context, x, y); },
                [&](double a, double b, double c, double d, double e, double f) {
                    cairo_curve_to(m_context, a, b, c, d, e, f);
                });
            cairo_close_path(m_context);
            cairo_fill(m_context);
        }
        cairo_surface_flush(m_surface);
    }

private:
    static cairo_pattern_t* gradient(const Shape& s)
    {
        const Geometry g = geometryOf(s);
        cairo_pattern_t* paint = s.radial ? cairo_pattern_create_radial(g.x1, g.y1, 0, g.x2, g.y2, g.r)
                                          : cairo_pattern_create_linear(g.x1, g.y1, g.x2, g.y2);
        for (int i = 0; i < 2; ++i)
            cairo_pattern_add_color_stop_rgb(paint, i, s.stops[i][0], s.stops[i][1], s.stops[i][2]);
        return paint;
    }

    cairo_pattern_t* pattern(const Shape& s) const
    {
        cairo_pattern_t* paint = cairo_pattern_create_for_surface(m_tileSurface);
        cairo_pattern_set_extend(paint, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t placed;
        cairo_matrix_init_translate(&placed, -s.tileX, -s.tileY);
        cairo_pattern_set_matrix(paint, &placed);
        return paint;
    }

    cairo_surface_t* m_surface;
    cairo_t* m_context;
    std::vector<uint32_t> m_tile = tilePixels();
    cairo_surface_t* m_tileSurface;
};

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::vector<Shape> shapes = randomShapes(2026);

    std::vector<uint32_t> zygPixels(size_t(kSize) * kSize);
    std::vector<uint32_t> cairoPixels(size_t(kSize) * kSize);
    ZygPainter zyg(zygPixels.data());
    CairoPainter cairo(cairoPixels.data());

    // Each part alone, then everything, which the target is for.
    struct Part {
        const char* name;
        size_t first, last;
        double zyg, cairo;
    };
    Part parts[] = {{"gradients", 0, kShapes, 0, 0}, {"patterns", kShapes, 2 * kShapes, 0, 0},
                    {"all", 0, 2 * kShapes, 0, 0}};
    for (Part& part : parts) {
        part.zyg = bench::bestSecondsOf(runs, [&] {
            std::fill(zygPixels.begin(), zygPixels.end(), 0xFFFFFFFFu);
            zyg.draw(shapes, part.first, part.last);
        });
        part.cairo = bench::bestSecondsOf(runs, [&] {
            std::fill(cairoPixels.begin(), cairoPixels.end(), 0xFFFFFFFFu);
            cairo.draw(shapes, part.first, part.last);
        });
    }

    // Both drew the same picture.
    const bench::Difference difference = bench::differenceOf(zygPixels, cairoPixels);
    std::printf("%d gradient and %d pattern shapes on %d x %d, best of %d\n", kShapes, kShapes, kSize, kSize, runs);
    for (const Part& part : parts)
        std::printf("  %-9s libZyg (BGRA, straight alpha) %7.3f s, cairo (ARGB32) %7.3f s, ratio %6.3f\n", part.name,
                    part.zyg, part.cairo, part.zyg / part.cairo);
    std::printf("  target: libZyg at most 1.3 x cairo's time for all\n");
    std::printf("  pixel bytes differ by %.3f on average, %d at most\n", difference.average, difference.worst);
    return 0;
}
