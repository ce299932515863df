// Filling and stroking random antialiased paths through our libZyg against
// cairo drawing the same paths directly, in the same run from the same
// seed: 2000 paths of eight line and cubic segments, each filled and then
// stroked 3 pixels wide with alpha from 0.5 to 1, into a white 1024 x 1024
// image (B, G, R, A pixels through libZyg, an ARGB32 surface for cairo).
// libZyg should take at most 1.2 times cairo's time. Run by hand
// (bench/zyg_raster.sh).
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
constexpr int kPaths = 2000;

// A line uses only the first pair in points, its end. A curve uses all six numbers: two control
// points, then the end.
struct Segment {
    bool curve;
    float points[6];
};

struct RandomPath {
    float startX, startY;
    Segment segments[8];
    float red, green, blue, alpha;
};

// One generator feeds every draw in a fixed order, so a seed stands for one picture on a given
// standard library. A line also draws its four unused numbers, which gives each segment the same
// number of draws. Reordering the draws changes the picture and makes timings hard to compare with
// earlier ones.
std::vector<RandomPath> randomPaths(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(0, kSize);
    std::uniform_real_distribution<float> unit(0, 1);
    std::uniform_real_distribution<float> alpha(0.5f, 1);
    std::vector<RandomPath> paths(kPaths);
    for (RandomPath& path : paths) {
        path.startX = coordinate(random);
        path.startY = coordinate(random);
        for (Segment& segment : path.segments) {
            segment.curve = random() % 2 != 0;
            for (float& value : segment.points)
                value = coordinate(random);
        }
        path.red = unit(random);
        path.green = unit(random);
        path.blue = unit(random);
        path.alpha = alpha(random);
    }
    return paths;
}

void drawThroughZyg(bench::Zyg& z, const bench::BenchPort& target, const std::vector<RandomPath>& paths)
{
    const _t_ZygPortInterface& m = target.m;
    ZygPort* port = target.port;
    for (const RandomPath& path : paths) {
        // Alpha comes first here, whereas cairo_set_source_rgba takes it last.
        const float components[] = {path.alpha, path.red, path.green, path.blue};
        ZygPaint* paint = z.newPaint.NewConstantServer(target.argb, components);
        m.SetColorServer(port, paint, nullptr, 0);
        z.addRef(paint);
        z.release(paint);
        m.NewPath(port);
        m.MoveTo(port, path.startX, path.startY);
        for (const Segment& s : path.segments) {
            if (s.curve)
                m.CurveTo(port, s.points[0], s.points[1], s.points[2], s.points[3], s.points[4], s.points[5]);
            else
                m.LineTo(port, s.points[0], s.points[1]);
        }
        // The segments end at a random point. Closing adds the line back to the start, so the
        // stroke also runs along that edge.
        m.ClosePath(port);
        // A nonzero answer counts as failure and is reported, since a picture with paths left out
        // would make the timing meaningless.
        if (m.Fill(port))
            bench::fail("a fill failed");
        // No path is built again for the stroke: it uses the one just filled.
        m.SetLineWidth(port, 3);
        if (m.Stroke(port))
            bench::fail("a stroke failed");
    }
}

void drawThroughCairo(cairo_t* context, const std::vector<RandomPath>& paths)
{
    for (const RandomPath& path : paths) {
        cairo_set_source_rgba(context, path.red, path.green, path.blue, path.alpha);
        cairo_new_path(context);
        cairo_move_to(context, path.startX, path.startY);
        for (const Segment& s : path.segments) {
            if (s.curve)
                cairo_curve_to(context, s.points[0], s.points[1], s.points[2], s.points[3], s.points[4],
                               s.points[5]);
            else
                cairo_line_to(context, s.points[0], s.points[1]);
        }
        cairo_close_path(context);
        // Plain cairo_fill would clear the path and leave nothing to stroke. The stroke below does
        // clear it.
        cairo_fill_preserve(context);
        cairo_set_line_width(context, 3);
        cairo_stroke(context);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Without an argument there are 3 runs. Text that is no number reads as 0 and, like a negative
    // count, becomes 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // Made once, outside the timed parts, so both libraries draw the same paths and neither pays
    // for making them.
    const std::vector<RandomPath> paths = randomPaths(2024);

    bench::Zyg z = bench::startZyg();
    std::vector<uint32_t> zygPixels(size_t(kSize) * kSize);
    // The port draws into zygPixels' own memory, so the vector must not be resized while the port
    // is in use.
    const bench::BenchPort target = bench::portOver(z, zygPixels.data(), kSize, kSize);
    target.m.PortOptions(target.port, 1, 0x2);  // antialiasing

    std::vector<uint32_t> cairoPixels(size_t(kSize) * kSize);
    // A row is 1024 * 4 = 4096 bytes without padding, which lets cairo draw straight into the
    // vector. The surface does not own this memory.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(cairoPixels.data()), CAIRO_FORMAT_ARGB32, kSize, kSize, kSize * 4);
    cairo_t* context = cairo_create(surface);

    // Each run starts again from white, as translucent paths would otherwise pile up on the last
    // run's picture. Both sides include this refill in their time.
    const double zygSeconds = bench::bestSecondsOf(runs, [&] {
        // All bits set is opaque white in both pixel layouts. Drawing over an opaque ground keeps
        // it opaque, so straight and premultiplied alpha come to the same colour bytes and the two
        // pictures can be compared.
        std::fill(zygPixels.begin(), zygPixels.end(), 0xFFFFFFFFu);
        drawThroughZyg(z, target, paths);
    });
    const double cairoSeconds = bench::bestSecondsOf(runs, [&] {
        std::fill(cairoPixels.begin(), cairoPixels.end(), 0xFFFFFFFFu);
        // The refill wrote to the pixels without cairo, which has to be told before it draws on
        // them again.
        cairo_surface_mark_dirty(surface);
        drawThroughCairo(context, paths);
        // Finishes any drawing still pending, so that it falls within the measured time and the
        // pixels are complete when they are compared.
        cairo_surface_flush(surface);
    });

    // Both drew the same picture.
    const bench::Difference difference = bench::differenceOf(zygPixels, cairoPixels);
    std::printf("%d paths filled and stroked on %d x %d, best of %d\n", kPaths, kSize, kSize, runs);
    std::printf("  libZyg (BGRA, straight alpha): %8.3f s\n", zygSeconds);
    std::printf("  cairo (ARGB32) directly:       %8.3f s\n", cairoSeconds);
    // The ratio is only printed: the program returns 0 even when it is above 1.2.
    std::printf("  ratio libZyg / cairo:          %8.3f (target at most 1.2)\n", zygSeconds / cairoSeconds);
    std::printf("  pixel bytes differ by %.3f on average, %d at most\n", difference.average, difference.worst);

    // Both go before cairoPixels, which the surface still points into, is destroyed at the end of
    // main.
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    return 0;
}
