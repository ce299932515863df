// Drawing through image ports of our own libZyg over pixels of the
// caller's: every layout the engine reads, straight alpha, what is left
// alone, the graphics state, strokes, fill rules, clips, exclusive-or
// drawing and geometry that cannot be drawn.
#include "ZygRasterTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

using namespace graphicstest;

class CZygRasterPortTest : public StartedZygTest {};

// White, 10 wide, from (10, 50) to (90, 50) on black gray pixels; answers
// the id of the error the port tells after it (0 for none).
int32_t strokeAcross(HostPixels& pixels, int32_t cap, const std::vector<float>& dashes)
{
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.antialias(true);
    calls.color(1, 1, 1);
    calls.m.NewPath(calls.object);
    calls.m.MoveTo(calls.object, 10, 50);
    calls.m.LineTo(calls.object, 90, 50);
    calls.m.SetLineWidth(calls.object, 10);
    calls.m.SetLineCap(calls.object, cap);
    calls.m.SetLineDash(calls.object, 0, int32_t(dashes.size()), dashes.data());
    calls.stroke();
    BrixError* const told = calls.m.GetBrixError(calls.object);
    const int32_t id = told ? CBrixError::fProcs->GetID(told) : 0;
    BrixCallHandleError(told);
    return id;
}

TEST_F(CZygRasterPortTest, ARedRectangleLandsInEveryLayoutAndLeavesTheRestAlone)
{
    struct Case {
        const PixelLayout& layout;
        std::vector<uint8_t> red;  // 0x5A where the byte is padding and stays
    };
    const Case cases[] = {
        {kGray, bytesOf({54})},
        {kGrayAlpha, bytesOf({54, 255})},
        {kRGB, bytesOf({255, 0, 0})},
        {kBGR, bytesOf({0, 0, 255})},
        {kARGB, bytesOf({255, 255, 0, 0})},
        {kBGRA, bytesOf({0, 0, 255, 255})},
        {kRGBA, bytesOf({255, 0, 0, 255})},
        {kXRGB, bytesOf({0x5A, 255, 0, 0})},
        {kBGRX, bytesOf({0, 0, 255, 0x5A})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.name);
        HostPixels pixels(c.layout, 100, 100, 0x5A);
        const std::vector<uint8_t> before = pixels.pixel(5, 5);
        const CZygRasterPort port = pixels.port();
        ASSERT_TRUE(port.isValid());
        PortCalls calls(port);
        calls.antialias(true);
        calls.color(1, 0, 0);
        calls.fillRect(10, 10, 90, 90);
        EXPECT_EQ(pixels.pixel(50, 50), c.red);
        EXPECT_EQ(pixels.pixel(10, 10), c.red);
        EXPECT_EQ(pixels.pixel(89, 89), c.red);
        EXPECT_EQ(pixels.pixel(5, 5), before);
        EXPECT_EQ(pixels.pixel(90, 50), before);
        EXPECT_TRUE(pixels.paddingIntact());
    }
}

TEST_F(CZygRasterPortTest, TranslucentPaintOverClearPixelsKeepsStraightAlpha)
{
    HostPixels pixels(kARGB, 100, 100, 0);
    // Inside the triangle's bounding box but outside the triangle: a pixel
    // of very low alpha that premultiplying would change.
    const std::vector<uint8_t> faint = bytesOf({3, 200, 100, 50});
    pixels.setPixel(80, 80, faint);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.antialias(true);
    calls.color(1, 0, 0, 0.5f);
    calls.polygon({{10, 10}, {90, 10}, {10, 90}});
    calls.fill();

    const std::vector<uint8_t> inside = pixels.pixel(30, 30);
    EXPECT_NEAR(inside[0], 128, 1);
    EXPECT_EQ(inside[1], 255);
    EXPECT_EQ(inside[2], 0);
    EXPECT_EQ(inside[3], 0);
    EXPECT_EQ(pixels.pixel(80, 80), faint);
    EXPECT_EQ(pixels.pixel(95, 5), bytesOf({0, 0, 0, 0}));

    // The port's alpha multiplies the colour's: a second coat of 0.5 x 0.5
    // over the first adds a quarter of what is left.
    calls.m.SetAlpha(calls.object, 0.5f, 0);
    calls.fill();
    EXPECT_NEAR(pixels.pixel(30, 30)[0], 128 + 127 / 4, 1);
    EXPECT_EQ(pixels.pixel(30, 30)[1], 255);
    EXPECT_EQ(pixels.pixel(80, 80), faint);
}

TEST_F(CZygRasterPortTest, TranslucentPaintOverOpaquePixelsMixesColours)
{
    for (const PixelLayout* layout : {&kBGRA, &kBGR, &kXRGB, &kGray}) {
        SCOPED_TRACE(layout->name);
        HostPixels pixels(*layout, 40, 40, 255);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.color(0, 0, 0, 0.25f);
        // Widths that are not a multiple of four reach the pixels one by one.
        calls.fillRect(3, 3, 30, 30);
        const std::vector<uint8_t> mixed = pixels.pixel(10, 10);
        for (size_t i = 0; i < mixed.size(); ++i) {
            const bool untouched = (layout == &kXRGB && i == 0) || (layout == &kBGRA && i == 3);
            EXPECT_NEAR(mixed[i], untouched ? 255 : 191, 1) << i;
        }
        EXPECT_EQ(pixels.pixel(29, 29), mixed);
        EXPECT_EQ(pixels.pixel(30, 30), std::vector<uint8_t>(mixed.size(), 255));
    }
}

TEST_F(CZygRasterPortTest, TheMatrixComposesWhatItIsGivenInnermostLast)
{
    HostPixels pixels(kGray, 10, 10, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.m.Translate(calls.object, 10, 20);
    calls.m.Scale(calls.object, 2, 3);
    calls.m.Rotate(calls.object, 90);
    const _t_VLMMatrix shift = {1, 0, 0, 1, 5, 0};
    calls.m.Concat(calls.object, &shift);
    calls.m.Concat(calls.object, nullptr);

    // (1, 0) moves by 5, turns to (0, 6), scales to (0, 18) and moves to
    // (10, 38); (0, 1) goes to (5, 1), (-1, 5), (-2, 15), (8, 35).
    const _t_VLMMatrix m = calls.matrix();
    const auto map = [&](float x, float y) { return std::array<float, 2>{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty}; };
    EXPECT_EQ(map(1, 0), (std::array<float, 2>{10, 38}));
    EXPECT_EQ(map(0, 1), (std::array<float, 2>{8, 35}));

    const _t_VLMMatrix identity = {1, 0, 0, 1, 0, 0};
    calls.gstate.SetMatrix(calls.object, &identity);
    EXPECT_EQ(calls.matrix().tx, 0);
    EXPECT_EQ(calls.matrix().d, 1);
}

TEST_F(CZygRasterPortTest, GRestoreBringsBackMatrixClipAndStroke)
{
    HostPixels pixels(kGray, 100, 100, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.color(1, 1, 1);
    EXPECT_EQ(calls.raster.CurrentGStateLevel(calls.object), 0);

    calls.m.GSave(calls.object);
    EXPECT_EQ(calls.raster.CurrentGStateLevel(calls.object), 1);
    calls.m.Translate(calls.object, 7, 8);
    calls.rect(0, 0, 10, 10);
    calls.clip();
    calls.m.SetLineWidth(calls.object, 6);
    calls.m.SetLineCap(calls.object, 1);
    calls.m.SetLineJoin(calls.object, 2);
    calls.m.SetMiterLimit(calls.object, 3);
    const float dashes[] = {4, 2};
    calls.m.SetLineDash(calls.object, 1, 2, dashes);
    calls.m.SetStrokeAdjust(calls.object, 1);
    calls.color(0, 0, 0);

    float width = 0, miter = 0, offset = 0;
    int32_t cap = 0, join = 0, count = 0, adjust = 0;
    const float* lengths = nullptr;
    calls.gstate.GetStrokeParams(calls.object, &width, &cap, &join, &miter, &offset, &count, &lengths, &adjust);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(cap, 1);
    EXPECT_EQ(join, 2);
    EXPECT_EQ(miter, 3);
    EXPECT_EQ(offset, 1);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(lengths[1], 2);
    EXPECT_EQ(adjust, 1);

    calls.m.GRestore(calls.object);
    EXPECT_EQ(calls.raster.CurrentGStateLevel(calls.object), 0);
    EXPECT_EQ(calls.matrix().tx, 0);
    EXPECT_EQ(calls.raster.CurrentClipRunBounds(calls.object), nullptr);
    calls.gstate.GetStrokeParams(calls.object, &width, &cap, &join, &miter, &offset, &count, &lengths, &adjust);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(cap, 0);
    EXPECT_EQ(join, 0);
    EXPECT_EQ(miter, 10);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(adjust, 0);
    // The white paint is back too, and nothing clips it.
    calls.fillRect(0, 0, 100, 100);
    EXPECT_EQ(pixels.pixel(50, 50)[0], 255);
    // More restores than saves change nothing.
    calls.m.GRestore(calls.object);
    EXPECT_EQ(calls.raster.CurrentGStateLevel(calls.object), 0);

    // Restoring all goes back to the first state saved.
    calls.m.Translate(calls.object, 1, 0);
    calls.m.GSave(calls.object);
    calls.m.Translate(calls.object, 1, 0);
    calls.m.GSave(calls.object);
    calls.m.Translate(calls.object, 1, 0);
    calls.raster.GRestoreAll(calls.object);
    EXPECT_EQ(calls.raster.CurrentGStateLevel(calls.object), 0);
    EXPECT_EQ(calls.matrix().tx, 1);
    EXPECT_EQ(calls.m.GetBrixError(calls.object), nullptr);
}

TEST_F(CZygRasterPortTest, PortOptionsAnswerWhatWasInForce)
{
    HostPixels pixels(kGray, 10, 10, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    EXPECT_EQ(calls.m.PortOptions(calls.object, 1, 0x2002), 0u);
    EXPECT_EQ(calls.m.PortOptions(calls.object, 0, 7), 0x2002u);
    EXPECT_EQ(calls.m.PortOptions(calls.object, 1, 0), 0x2002u);
}

TEST_F(CZygRasterPortTest, StrokesCoverWhatTheirPenReaches)
{
    struct Case {
        const char* name;
        int32_t cap;
        std::vector<float> dashes;
        int firstColumn, lastColumn;  // of row 50, covered
        int gapColumn;                // not covered, or -1
    };
    const Case cases[] = {
        {"butt", 0, {}, 10, 89, -1},
        {"square", 2, {}, 5, 94, -1},
        {"dashed", 0, {20, 10}, 10, 89, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostPixels pixels(kGray, 100, 100, 0);
        EXPECT_EQ(strokeAcross(pixels, c.cap, c.dashes), 0);

        // Ten rows, 45 to 54, and nothing above or below.
        EXPECT_EQ(pixels.pixel(20, 44)[0], 0);
        for (int y = 45; y < 55; ++y)
            EXPECT_EQ(pixels.pixel(20, y)[0], 255) << y;
        EXPECT_EQ(pixels.pixel(20, 55)[0], 0);
        EXPECT_EQ(pixels.pixel(c.firstColumn, 50)[0], 255);
        EXPECT_EQ(pixels.pixel(c.firstColumn - 1, 50)[0], 0);
        EXPECT_EQ(pixels.pixel(c.lastColumn, 50)[0], 255);
        EXPECT_EQ(pixels.pixel(c.lastColumn + 1, 50)[0], 0);
        if (c.gapColumn >= 0) {
            EXPECT_EQ(pixels.pixel(c.gapColumn, 50)[0], 0);
        }
    }
}

// Dashes far finer than a pixel stroke as a solid line of their average
// coverage: the share of the pattern that is on, gaps closed by the caps.
TEST_F(CZygRasterPortTest, DashesFinerThanPixelsStrokeAsTheirAverageCoverage)
{
    struct Case {
        const char* name;
        int32_t cap;
        std::vector<float> dashes;
        int gray;  // of the line's pixels
    };
    const Case cases[] = {
        {"half on", 0, {1e-4f, 1e-4f}, 128},
        {"a quarter on", 0, {1e-4f, 3e-4f}, 64},
        {"an odd list repeats", 0, {1e-4f}, 128},
        {"gaps closed by square caps", 2, {1e-4f, 3e-4f}, 255},
        {"gaps closed by round caps", 1, {1e-4f, 3e-4f}, 255},
        {"all gap", 0, {0, 1e-4f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostPixels pixels(kGray, 100, 100, 0);
        // The port tells that the dashes were drawn at a limit (all gap
        // draws nothing, at none).
        EXPECT_EQ(strokeAcross(pixels, c.cap, c.dashes), c.gray > 0 ? kZygErrorDrawnAtLimit : 0);
        for (int x : {10, 50, 89})
            EXPECT_NEAR(pixels.pixel(x, 50)[0], c.gray, 1) << x;
        EXPECT_EQ(pixels.pixel(50, 44)[0], 0);
    }
}

// Pens wider than the rasteriser's fixed-point range around the path still
// cover what they reach: the port's pixels, up to a butt cap's edge.
TEST_F(CZygRasterPortTest, PensWiderThanTheFixedPointRangeCoverWhatTheyReach)
{
    struct Case {
        const char* name;
        float width;
        int32_t cap;
        int32_t join;
        bool line;               // a line from (10, 50) to (90, 50), or the square 10 to 90
        int firstColumn, lastColumn;  // covered in every row
    };
    const Case cases[] = {
        {"square, miter joins", 1e7f, 0, 0, false, 0, 99},
        {"square, bevel joins", 1e7f, 0, 2, false, 0, 99},
        {"square, round joins, width 1e30", 1e30f, 0, 1, false, 0, 99},
        {"line, butt caps", 1e7f, 0, 0, true, 10, 89},
        {"line, square caps", 1e8f, 2, 0, true, 0, 99},
        {"line, round caps", 1e7f, 1, 0, true, 0, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostPixels pixels(kGray, 100, 100, 0);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.antialias(true);
        calls.color(1, 1, 1);
        if (c.line) {
            calls.m.NewPath(calls.object);
            calls.m.MoveTo(calls.object, 10, 50);
            calls.m.LineTo(calls.object, 90, 50);
        } else {
            calls.rect(10, 10, 90, 90);
        }
        calls.m.SetLineWidth(calls.object, c.width);
        calls.m.SetLineCap(calls.object, c.cap);
        calls.m.SetLineJoin(calls.object, c.join);
        calls.stroke();
        for (int y : {0, 50, 99}) {
            EXPECT_EQ(pixels.pixel(c.firstColumn, y)[0], 255) << y;
            EXPECT_EQ(pixels.pixel(c.lastColumn, y)[0], 255) << y;
            if (c.firstColumn > 0) {
                EXPECT_EQ(pixels.pixel(c.firstColumn - 1, y)[0], 0) << y;
            }
            if (c.lastColumn < 99) {
                EXPECT_EQ(pixels.pixel(c.lastColumn + 1, y)[0], 0) << y;
            }
        }
    }
}

// A subpath without length draws its caps: a disc for round ones, a square
// as wide as the pen for square ones, turned along the path's direction
// there (the pen's x axis when the path has none), and nothing for butt
// ones.
TEST_F(CZygRasterPortTest, SubpathsWithoutLengthDrawTheirCaps)
{
    enum Drawn { nothing, disc, square, diamond };
    struct Case {
        const char* name;
        int32_t cap;
        void (*build)(PortCalls&);
        Drawn drawn;
    };
    const Case cases[] = {
        {"square caps, closed", 2, [](PortCalls& c) { c.m.MoveTo(c.object, 50, 50), c.m.ClosePath(c.object); },
         square},
        {"square caps, a line to the same point", 2,
         [](PortCalls& c) { c.m.MoveTo(c.object, 50, 50), c.m.LineTo(c.object, 50, 50); }, square},
        {"square caps, a curve that stays", 2,
         [](PortCalls& c) { c.m.MoveTo(c.object, 50, 50), c.m.CurveTo(c.object, 50, 50, 50, 50, 50, 50); }, square},
        {"square caps under a rotated pen", 2,
         [](PortCalls& c) {
             c.m.Translate(c.object, 50, 50);
             c.m.Rotate(c.object, 45);
             c.m.MoveTo(c.object, 0, 0);
             c.m.ClosePath(c.object);
         },
         diamond},
        {"square caps along the segment before", 2,
         [](PortCalls& c) {
             c.m.MoveTo(c.object, 0, 0);
             c.m.LineTo(c.object, 3, 3);
             c.m.MoveTo(c.object, 50, 50);
             c.m.ClosePath(c.object);
         },
         diamond},
        {"square caps along the segment after", 2,
         [](PortCalls& c) {
             c.m.MoveTo(c.object, 50, 50);
             c.m.ClosePath(c.object);
             c.m.MoveTo(c.object, 97, 3);
             c.m.LineTo(c.object, 99, 1);
         },
         diamond},
        {"round caps", 1, [](PortCalls& c) { c.m.MoveTo(c.object, 50, 50), c.m.ClosePath(c.object); }, disc},
        {"butt caps", 0, [](PortCalls& c) { c.m.MoveTo(c.object, 50, 50), c.m.ClosePath(c.object); }, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostPixels pixels(kGray, 100, 100, 0);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.antialias(true);
        calls.color(1, 1, 1);
        calls.m.SetLineWidth(calls.object, 10);
        calls.m.SetLineCap(calls.object, c.cap);
        calls.m.NewPath(calls.object);
        c.build(calls);
        calls.stroke();
        // Inside every shape but the empty one; the square's corners, which
        // neither the disc nor the diamond reaches; and beyond the square's
        // sides, where the diamond's tips are (7.07 pixels from the centre).
        EXPECT_EQ(pixels.pixel(50, 50)[0], c.drawn == nothing ? 0 : 255);
        EXPECT_EQ(pixels.pixel(50, 46)[0], c.drawn == nothing ? 0 : 255);
        EXPECT_EQ(pixels.pixel(45, 45)[0], c.drawn == square ? 255 : 0);
        EXPECT_EQ(pixels.pixel(54, 54)[0], c.drawn == square ? 255 : 0);
        for (int xy : {44, 55}) {
            EXPECT_EQ(pixels.pixel(xy, 50)[0], c.drawn == diamond ? 255 : 0) << xy;
            EXPECT_EQ(pixels.pixel(50, xy)[0], c.drawn == diamond ? 255 : 0) << xy;
        }
        if (c.drawn == square) {
            const _t_VLMInt16Rect* bounds = calls.raster.CurrentStrokeRunBounds(calls.object, 0);
            ASSERT_NE(bounds, nullptr);
            EXPECT_EQ((std::array<int, 4>{bounds->left, bounds->top, bounds->right, bounds->bottom}),
                      (std::array<int, 4>{45, 45, 55, 55}));
        }
    }
}

using Steps = std::function<void(PortCalls&)>;
using Change = std::pair<const char*, Steps>;

// Draws in white on black pixels twice, the second time measuring the
// shape's bounds (measure answers them) between making it and change, and
// expects the same picture: what the drawing uses is what it would use had
// nothing been measured.
void expectMeasuringChangesNothing(const std::string& name, const Steps& make,
                                   const std::function<const _t_VLMInt16Rect*(PortCalls&)>& measure,
                                   const Steps& change, const Steps& draw)
{
    std::vector<uint8_t> drawn[2];
    for (bool measured : {false, true}) {
        HostPixels pixels(kGray, 100, 100, 0);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.antialias(true);
        calls.color(1, 1, 1);
        make(calls);
        if (measured) {
            ASSERT_NE(measure(calls), nullptr) << name;
        }
        change(calls);
        draw(calls);
        drawn[measured] = pixels.bytes();
    }
    EXPECT_TRUE(drawn[0] == drawn[1]) << name;
}

// The engine measures a stroke's bounds and then strokes: whatever changes
// in between (the path, the pen, the dashes, the matrix, antialiasing) is
// what the stroke draws, as if nothing had been measured.
TEST_F(CZygRasterPortTest, AStrokeDrawsWhatChangedAfterItsBoundsWereMeasured)
{
    const float longDashes[] = {9, 3};
    const Change changes[] = {
        {"nothing", [](PortCalls&) {}},
        {"the path grows", [](PortCalls& c) { c.m.LineTo(c.object, 70, 20); }},
        {"a new path", [](PortCalls& c) {
             c.m.NewPath(c.object);
             c.m.MoveTo(c.object, 20, 80);
             c.m.LineTo(c.object, 80, 30);
         }},
        {"the width", [](PortCalls& c) { c.m.SetLineWidth(c.object, 7); }},
        {"the dashes", [&](PortCalls& c) { c.m.SetLineDash(c.object, 2, 2, longDashes); }},
        {"no dashes", [](PortCalls& c) { c.m.SetLineDash(c.object, 0, 0, nullptr); }},
        {"the cap", [](PortCalls& c) { c.m.SetLineCap(c.object, 1); }},
        {"the matrix", [](PortCalls& c) { c.m.Scale(c.object, 2, 1); }},
        {"antialiasing", [](PortCalls& c) { c.antialias(false); }},
    };
    const auto dashedCurve = [](PortCalls& c) {
        c.m.NewPath(c.object);
        c.m.MoveTo(c.object, 15, 60);
        c.m.CurveTo(c.object, 30, 10, 60, 90, 85, 40);
        c.m.SetLineWidth(c.object, 3);
        static const float dashes[] = {5, 2, 1, 2};
        c.m.SetLineDash(c.object, 0, 4, dashes);
    };
    for (const auto& [name, change] : changes) {
        expectMeasuringChangesNothing(
            name, dashedCurve, [](PortCalls& c) { return c.raster.CurrentStrokeRunBounds(c.object, 0); }, change,
            [](PortCalls& c) { c.stroke(); });
    }
}

// The same for a fill: the one measured is painted only while its path,
// rule and antialiasing are what the fill would use.
TEST_F(CZygRasterPortTest, AFillDrawsWhatChangedAfterItsBoundsWereMeasured)
{
    const Change changes[] = {
        {"nothing", [](PortCalls&) {}},
        {"the path grows", [](PortCalls& c) { c.m.LineTo(c.object, 90, 90); }},
        {"a new path", [](PortCalls& c) {
             c.m.NewPath(c.object);
             c.m.MoveTo(c.object, 20, 80);
             c.m.LineTo(c.object, 80, 30);
             c.m.LineTo(c.object, 80, 80);
         }},
        {"the matrix and a path under it", [](PortCalls& c) {
             c.m.Scale(c.object, 0.5, 1);
             c.m.NewPath(c.object);
             c.m.MoveTo(c.object, 15, 60);
             c.m.CurveTo(c.object, 30, 10, 60, 90, 85, 40);
         }},
        {"antialiasing", [](PortCalls& c) { c.antialias(false); }},
    };
    // A square within a square, both turning the same way: the rules
    // differ about the inner one.
    const auto nestedSquares = [](PortCalls& c) {
        c.m.NewPath(c.object);
        for (float inset : {10.0f, 30.0f}) {
            c.m.MoveTo(c.object, inset, inset);
            c.m.LineTo(c.object, 100 - inset, inset);
            c.m.CurveTo(c.object, 100 - inset, 50, 100 - inset, 50, 100 - inset, 100 - inset);
            c.m.LineTo(c.object, inset, 100 - inset);
            c.m.ClosePath(c.object);
        }
    };
    for (const auto& [name, change] : changes) {
        for (bool measuredEvenOdd : {false, true}) {
            expectMeasuringChangesNothing(
                std::string(name) + (measuredEvenOdd ? ", measured even-odd" : ""), nestedSquares,
                [measuredEvenOdd](PortCalls& c) {
                    return c.raster.CurrentFillRunBounds(c.object, measuredEvenOdd ? 1 : 0, 0);
                },
                change, [](PortCalls& c) { c.fill(); });
        }
    }
}

TEST_F(CZygRasterPortTest, FillRulesDecideAboutTheInnerSquare)
{
    for (bool evenOdd : {true, false}) {
        HostPixels pixels(kGray, 100, 100, 0);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.color(1, 1, 1);
        calls.rect(10, 10, 90, 90);
        calls.m.Rect(calls.object, 30, 30, 70, 70);
        evenOdd ? calls.eoFill() : calls.fill();
        EXPECT_EQ(pixels.pixel(20, 20)[0], 255);
        EXPECT_EQ(pixels.pixel(50, 50)[0], evenOdd ? 0 : 255);
        EXPECT_EQ(pixels.pixel(95, 95)[0], 0);
    }
}

TEST_F(CZygRasterPortTest, ClipsLimitFillsUntilInitClip)
{
    HostPixels pixels(kGray, 100, 100, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.antialias(true);

    // Nested squares as an even-odd clip, then a triangle as a second clip.
    calls.rect(10, 10, 90, 90);
    calls.m.Rect(calls.object, 30, 30, 70, 70);
    calls.eoClip();
    calls.polygon({{0, 0}, {100, 0}, {0, 100}});
    calls.clip();
    calls.color(1, 1, 1);
    calls.fillRect(0, 0, 100, 100);
    EXPECT_EQ(pixels.pixel(20, 20)[0], 255);
    EXPECT_EQ(pixels.pixel(50, 20)[0], 255);
    EXPECT_EQ(pixels.pixel(45, 45)[0], 0);  // the hole
    EXPECT_EQ(pixels.pixel(80, 80)[0], 0);  // beyond the triangle
    EXPECT_EQ(pixels.pixel(5, 5)[0], 0);    // outside the squares

    calls.raster.InitClip(calls.object);
    calls.color(0.5f, 0.5f, 0.5f);
    calls.fillRect(0, 0, 100, 100);
    for (int xy : {5, 20, 45, 80})
        EXPECT_EQ(pixels.pixel(xy, xy)[0], 128) << xy;
}

TEST_F(CZygRasterPortTest, ExclusiveOrDrawingFlipsColourBytesAndFlipsThemBack)
{
    HostPixels pixels(kBGRA, 20, 20, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            pixels.setPixel(x, y, bytesOf({x * 12, y * 12, 77, 200}));
    const std::vector<uint8_t> original = pixels.bytes();
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.antialias(true);
    calls.m.GSave(calls.object);
    calls.raster.SetXORMode(calls.object, 1);
    calls.color(1, 1, 1);
    calls.fillRect(2, 2, 18, 18);
    EXPECT_EQ(pixels.pixel(5, 7), bytesOf({255 - 60, 255 - 84, 255 - 77, 200}));
    EXPECT_EQ(pixels.pixel(1, 7), bytesOf({12, 84, 77, 200}));
    calls.fill();
    EXPECT_EQ(pixels.bytes(), original);

    // Restoring the state ends exclusive-or drawing.
    calls.m.GRestore(calls.object);
    calls.color(1, 1, 1);
    calls.fillRect(2, 2, 18, 18);
    EXPECT_EQ(pixels.pixel(5, 7), bytesOf({255, 255, 255, 255}));
}

TEST_F(CZygRasterPortTest, GeometryThatCannotBeDrawnDrawsNothingAndTheNextFillDrawsRight)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        void (*spoil)(PortCalls&, float nan, float infinity);
        // Whether the port then tells of a value that is not finite.
        bool notFinite = false;
    };
    const Case cases[] = {
        {"NaN point",
         [](PortCalls& c, float n, float) {
             c.polygon({{10, 10}, {90, 10}, {n, 90}});
             c.fill();
             c.stroke();
         },
         true},
        {"infinite point",
         [](PortCalls& c, float, float i) {
             c.polygon({{10, 10}, {i, 10}, {10, 90}});
             c.fill();
         },
         true},
        {"a matrix that overflows",
         [](PortCalls& c, float, float) {
             for (int i = 0; i < 9; ++i)
                 c.m.Scale(c.object, 1e38f, 1e38f);
             c.rect(0, 0, 1, 1);
             c.fill();
         },
         true},
        {"Scale(0, 0)",
         [](PortCalls& c, float, float) {
             c.m.Scale(c.object, 0, 0);
             c.rect(10, 10, 90, 90);
             c.fill();
             c.stroke();
         }},
        {"singular Concat",
         [](PortCalls& c, float, float) {
             const _t_VLMMatrix singular = {1, 2, 2, 4, 0, 0};
             c.m.Concat(c.object, &singular);
             c.rect(10, 10, 90, 90);
             c.fill();
             c.stroke();
         }},
        {"NaN matrix",
         [](PortCalls& c, float n, float) {
             c.m.Translate(c.object, n, 0);
             c.rect(10, 10, 90, 90);
             c.fill();
             c.stroke();
         },
         true},
        {"width -1",
         [](PortCalls& c, float, float) {
             c.rect(10, 10, 90, 90);
             c.m.SetLineWidth(c.object, -1);
             c.stroke();
         }},
        {"infinite width",
         [](PortCalls& c, float, float i) {
             c.rect(10, 10, 90, 90);
             c.m.SetLineWidth(c.object, i);
             c.stroke();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostPixels pixels(kBGRA, 100, 100, 0);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.antialias(true);
        calls.color(0, 0, 1);
        calls.m.GSave(calls.object);
        c.spoil(calls, nan, infinity);
        EXPECT_EQ(pixels.bytes(), HostPixels(kBGRA, 100, 100, 0).bytes());
        // Said once, as a bad parameter.
        BrixError* const told = calls.m.GetBrixError(calls.object);
        EXPECT_EQ(told, c.notFinite ? CBrixError::fProcs->GetCoreError(kBrixCoreErrorBadParameter) : nullptr);
        BrixCallHandleError(told);
        EXPECT_EQ(calls.m.GetBrixError(calls.object), nullptr);
        calls.m.GRestore(calls.object);

        calls.color(1, 0, 0);
        calls.fillRect(10, 10, 90, 90);
        EXPECT_EQ(pixels.pixel(50, 50), bytesOf({0, 0, 255, 255}));
        EXPECT_EQ(pixels.pixel(5, 5), bytesOf({0, 0, 0, 0}));
    }
}

TEST_F(CZygRasterPortTest, ShapesLargerThanThePortAreClippedToIt)
{
    // 4096 x 1100 pixels make more than one band of coverage.
    HostPixels pixels(kBGRX, 4096, 1100, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.color(0, 1, 0);
    calls.fillRect(-40000, -40000, 40000, 40000);
    EXPECT_EQ(pixels.pixel(0, 0), bytesOf({0, 255, 0, 0}));
    EXPECT_EQ(pixels.pixel(4095, 1099), bytesOf({0, 255, 0, 0}));
    EXPECT_TRUE(pixels.paddingIntact());

    // A clip over more pixels than one mask holds.
    calls.m.GSave(calls.object);
    calls.antialias(true);
    calls.polygon({{0, 0}, {4096, 0}, {0, 1100}});
    calls.clip();
    calls.color(0, 0, 1);
    calls.fillRect(-40000, -40000, 40000, 40000);
    EXPECT_EQ(pixels.pixel(100, 100), bytesOf({255, 0, 0, 0}));
    EXPECT_EQ(pixels.pixel(100, 1000), bytesOf({255, 0, 0, 0}));
    EXPECT_EQ(pixels.pixel(4000, 1000), bytesOf({0, 255, 0, 0}));
    calls.m.GRestore(calls.object);

    // The bounds saturate at the 16-bit limits.
    calls.rect(-40000, -40000, 40000, 40000);
    const _t_VLMInt16Rect* bounds = calls.raster.CurrentFillRunBounds(calls.object, 0, 1);
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(bounds->left, -32768);
    EXPECT_EQ(bounds->top, -32768);
    EXPECT_EQ(bounds->right, 32767);
    EXPECT_EQ(bounds->bottom, 32767);
}

TEST_F(CZygRasterPortTest, PortsAreMadeOnlyOverPixelsTheyCanDraw)
{
    const CZygColorSpace cmyk(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyCMYK, false, true));
    const CZygColorSpace gray(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyGray, false, true));
    const auto portOver = [](const CZygColorSpace& space, int bits, _t_VLMInt32Rect bounds) {
        const CZygImage image(
            CZygNewImage::NewImageAlloc(space, bounds, bits, 0, 0, nullptr, nullptr, CZygOPI(), nullptr));
        return CZygRasterPort(CZygNewRasterPort::NewImagePort(image)).isValid();
    };
    EXPECT_FALSE(portOver(cmyk, 32, {0, 0, 4, 4}));
    EXPECT_FALSE(portOver(gray, 1, {0, 0, 4, 4}));
    EXPECT_FALSE(portOver(gray, 8, {0, 0, 40000, 1}));
    EXPECT_TRUE(portOver(gray, 8, {-100, -100, 4, 4}));
}

} // namespace
