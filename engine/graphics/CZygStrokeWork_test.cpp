// How much work our libZyg's strokes hand to cairo, counted rather than
// timed. This program stands in for cairo's fill, stroke and stroke-extents
// entry points (libZyg finds the program's own first): each counts the
// requests and the dash segments they ask for, and hands on to cairo only
// requests of a sensible size, so that one asking for far too much fails
// at once rather than running for minutes.
#include "ZygRasterTestSupport.h"

#include <cairo.h>
#include <dlfcn.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct StrokeWork {
    double mostSegments = 0;  // of any one request
    int measured = 0;         // stroke-extents requests
    int stroked = 0;          // stroke requests
    int filled = 0;           // fill requests
    int refused = 0;
};

StrokeWork gWork;

// Far more than any stroke here needs, far less than would take long.
constexpr double kMostHandedOn = 200000;

// The dash segments stroking the context's path walks: its length where
// the dashes are measured (user space) over the pattern's period, times the
// pattern's entries.
double dashSegments(cairo_t* context)
{
    const int count = cairo_get_dash_count(context);
    if (count <= 0)
        return 0;
    std::vector<double> dashes(size_t(count), 0.0);
    double offset = 0;
    cairo_get_dash(context, dashes.data(), &offset);
    double period = 0;
    for (double dash : dashes)
        period += dash;
    cairo_path_t* path = cairo_copy_path_flat(context);
    double length = 0;
    double x = 0, y = 0, startX = 0, startY = 0;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& data = path->data[i];
        if (data.header.type == CAIRO_PATH_MOVE_TO) {
            x = startX = path->data[i + 1].point.x;
            y = startY = path->data[i + 1].point.y;
        } else if (data.header.type == CAIRO_PATH_LINE_TO || data.header.type == CAIRO_PATH_CLOSE_PATH) {
            const bool close = data.header.type == CAIRO_PATH_CLOSE_PATH;
            const double toX = close ? startX : path->data[i + 1].point.x;
            const double toY = close ? startY : path->data[i + 1].point.y;
            length += std::hypot(toX - x, toY - y);
            x = toX;
            y = toY;
        }
    }
    cairo_path_destroy(path);
    return period > 0 ? length / period * count : INFINITY;
}

// Counts the request; true when it may go on to cairo.
bool handOn(cairo_t* context)
{
    const double segments = dashSegments(context);
    gWork.mostSegments = std::max(gWork.mostSegments, segments);
    if (segments <= kMostHandedOn)
        return true;
    ++gWork.refused;
    return false;
}

template <class Function>
Function cairos(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Seen by the libraries the program loads (it builds with hidden symbols).
extern "C" __attribute__((visibility("default"))) void cairo_stroke(cairo_t* context)
{
    ++gWork.stroked;
    if (handOn(context))
        cairos<void (*)(cairo_t*)>("cairo_stroke")(context);
    else
        cairo_new_path(context);
}

extern "C" __attribute__((visibility("default"))) void cairo_stroke_extents(cairo_t* context, double* x1, double* y1, double* x2, double* y2)
{
    ++gWork.measured;
    if (handOn(context))
        return cairos<void (*)(cairo_t*, double*, double*, double*, double*)>("cairo_stroke_extents")(context, x1,
                                                                                                      y1, x2, y2);
    *x1 = *y1 = *x2 = *y2 = 0;
}

extern "C" __attribute__((visibility("default"))) void cairo_fill(cairo_t* context)
{
    ++gWork.filled;
    cairos<void (*)(cairo_t*)>("cairo_fill")(context);
}

namespace {

using namespace graphicstest;

class CZygStrokeWorkTest : public StartedZygTest {};

// The square from 50 to 250 has 800 pixels of path: dashing it walks at
// most 8 segments (a dash or a gap) a pixel. Finer patterns stroke as a
// solid line of their average coverage (whose bounds are worked out from
// the path, not measured by cairo), and the bounds of many dashes come
// from the rectangle the pen reaches instead of being measured. Cairo
// strokes only what is drawn without antialiasing; libZyg's own cells
// draw, dash and measure every antialiased stroke.
TEST_F(CZygStrokeWorkTest, DashSegmentsFollowThePathsLengthInPixels)
{
    struct Case {
        const char* name;
        float width;
        std::vector<float> dashes;
        float zoom;     // the square is drawn at 1 / zoom of its size under a scale of zoom
        bool dashed;    // handed to cairo as dashes, or solid
        bool measured;  // the bounds measured by cairo
        int gray;       // on the square's left side, or -1
    };
    const Case cases[] = {
        {"10,000 entries of 1e-6", 10, std::vector<float>(10000, 1e-6f), 1, false, false, 128},
        {"0.01 under a pen of 1000", 1000, {0.01f}, 1, false, false, 128},
        {"a quarter on, under a pen of 1000", 1000, {0.001f, 0.003f}, 1, false, false, 64},
        {"half a pixel under a pen of 1000", 1000, {0.5f, 0.5f}, 1, true, false, -1},
        {"20 and 10", 10, {20, 10}, 1, true, true, -1},
        {"0.01 zoomed 1000 times", 10, {0.01f}, 1000, true, true, -1},
    };
    for (bool antialias : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (antialias ? ", antialiased" : ""));
            HostPixels pixels(kGray, 300, 300, 0);
            const CZygRasterPort port = pixels.port();
            PortCalls calls(port);
            calls.antialias(antialias);
            calls.color(1, 1, 1);
            calls.m.Scale(calls.object, c.zoom, c.zoom);
            calls.rect(50 / c.zoom, 50 / c.zoom, 250 / c.zoom, 250 / c.zoom);
            calls.m.SetLineWidth(calls.object, c.width / c.zoom);
            calls.m.SetLineDash(calls.object, 0, int32_t(c.dashes.size()), c.dashes.data());
            gWork = {};
            calls.stroke();
            EXPECT_EQ(gWork.refused, 0);
            EXPECT_LE(gWork.mostSegments, 8 * (800 + 1));
            // Dashes too fine to draw are a solid stroke, which the cells
            // draw too.
            EXPECT_EQ(gWork.stroked, antialias ? 0 : 1);
            EXPECT_EQ(gWork.mostSegments > 0, c.dashed && !antialias);
            EXPECT_EQ(gWork.measured, c.measured && !antialias ? 1 : 0);
            if (c.gray >= 0) {
                EXPECT_NEAR(pixels.pixel(50, 150)[0], c.gray, 1);
            }
        }
    }
}

// Short paths too: a triangle filled, a corner and a subpath without
// length stroked solid and dashed under each cap, none of them through
// cairo (the square caps of the subpath without length included), each
// drawn where it lies.
TEST_F(CZygStrokeWorkTest, AntialiasedFillsAndStrokesOfShortPathsAreDrawnWithoutCairo)
{
    for (int32_t cap : {0, 1, 2}) {
        for (bool dashed : {false, true}) {
            SCOPED_TRACE(std::to_string(cap) + (dashed ? " dashed" : " solid"));
            HostPixels pixels(kGray, 100, 100, 0);
            const CZygRasterPort port = pixels.port();
            PortCalls calls(port);
            calls.antialias(true);
            calls.color(1, 1, 1);
            gWork = {};
            calls.m.NewPath(calls.object);
            calls.m.MoveTo(calls.object, 10, 10);
            calls.m.LineTo(calls.object, 40, 10);
            calls.m.LineTo(calls.object, 10, 40);
            calls.m.ClosePath(calls.object);
            calls.fill();
            calls.m.SetLineWidth(calls.object, 6);
            calls.m.SetLineCap(calls.object, cap);
            const float dashes[] = {10, 5, 0, 5};
            calls.m.SetLineDash(calls.object, 0, dashed ? 4 : 0, dashes);
            calls.m.NewPath(calls.object);
            calls.m.MoveTo(calls.object, 50, 60);
            calls.m.LineTo(calls.object, 90, 60);
            calls.m.LineTo(calls.object, 90, 90);
            // A subpath without length: its caps alone.
            calls.m.MoveTo(calls.object, 20, 70);
            calls.m.LineTo(calls.object, 20, 70);
            calls.stroke();
            EXPECT_EQ(gWork.filled, 0);
            EXPECT_EQ(gWork.stroked, 0);
            EXPECT_EQ(gWork.measured, 0);
            EXPECT_EQ(pixels.pixel(15, 15)[0], 255);
            EXPECT_EQ(pixels.pixel(55, 60)[0], 255);
            EXPECT_EQ(pixels.pixel(55, 80)[0], 0);
            EXPECT_EQ(pixels.pixel(20, 70)[0], cap == 0 ? 0 : 255);
        }
    }
}

} // namespace
