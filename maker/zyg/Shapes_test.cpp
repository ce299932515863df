// Shapes drawn again: a costly stroke that may be drawn on any thread
// keeps its coverage once drawn twice, and the copies show what drawing
// it afresh shows.
#include "KeptCoverage.h"
#include "Shapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyg {
namespace {

// A zigzag of many short segments within a few pixels, as a glyph of an
// SVG font made of thousands of segments is at a small size.
Ref<PathData> zigzag(int segments)
{
    Ref<PathData> path = new PathData();
    path->moveTo({20, 40});
    for (int i = 1; i <= segments; ++i)
        path->lineTo({20 + 3.0 * i / segments, 40 + (i % 2) * 0.5});
    path->closePath();
    return path;
}

// The shape's coverage of region, rendered into a mask (rows as cairo
// lays them out) holding `before`.
std::vector<uint8_t> coverage(const Shape& shape, const IntRect& region, uint8_t before = 0)
{
    const uint32_t stride = maskStride(region.width());
    std::vector<uint8_t> bytes(size_t(region.height()) * stride, before);
    const Mask mask{region, stride, bytes.data()};
    EXPECT_TRUE(shape.render(mask));
    std::vector<uint8_t> covered;
    for (int32_t y = region.top; y < region.bottom; ++y)
        covered.insert(covered.end(), mask.row(y), mask.row(y) + region.width());
    return covered;
}

TEST(Shapes, AWidePenOverManySegmentsKeepsItsCoverageThoughDrawnOnAnyThread)
{
    struct Case {
        float width;
        // Drawings after which the coverage is kept: a stroke of fewer
        // pixels than segments once drawn whole, a wider one whose cells
        // outnumber its pixels once drawn again.
        int keptAfter;
    } cases[] = {{24, 1}, {90, 2}};
    for (const Case& c : cases) {
        StrokeStyle style;
        style.width = c.width;
        const Ref<Shape> stroke = strokeShape(zigzag(2000), style, Matrix(), true, false);
        ASSERT_TRUE(stroke->drawsOnAnyThread()) << c.width;
        const IntRect region = stroke->bounds();
        const size_t before = KeptCoverage::keptBytes();
        const std::vector<uint8_t> first = coverage(*stroke, region);
        // Drawn again moved by whole pixels, each drawing shows what the
        // first showed.
        const Ref<Shape> moved = movedShape(stroke, 3, -2);
        for (int drawing = 2; drawing <= 3; ++drawing) {
            EXPECT_EQ(KeptCoverage::keptBytes() - before, drawing > c.keptAfter ? size_t(region.area()) : 0)
                << c.width << " " << drawing;
            EXPECT_EQ(coverage(*moved, region.offset(3, -2)), first) << c.width << " " << drawing;
        }
    }
}

// Shapes the cells draw write every pixel of their masks, which are then
// not cleared first; the rest are. Whatever a mask held before, its
// coverage comes out the same, within the shape's bounds (where kept
// coverage is copied, on a second drawing) and over a wider region.
TEST(Shapes, CoverageIsTheSameWhateverTheMaskHeld)
{
    Ref<PathData> curve = new PathData();
    curve->moveTo({10, 60});
    curve->curveTo({40, -20}, {80, 120}, {110, 30});
    StrokeStyle dashed;
    dashed.width = 3;
    dashed.cap = kCapRound;
    dashed.join = kJoinRound;
    dashed.dashes = {6, 4, 2};
    const struct Case {
        const char* name;
        Ref<Shape> shape;
    } cases[] = {
        {"dashed stroke", strokeShape(curve, dashed, Matrix(), true, true)},
        {"thin stroke", strokeShape(zigzag(2000), StrokeStyle(), Matrix(), true, false)},
        {"stroke without antialiasing", strokeShape(curve, dashed, Matrix(), false, true)},
        {"fill", fillShape(curve, false, true)},
        {"fill without antialiasing", fillShape(curve, true, false)},
    };
    for (const Case& c : cases) {
        const IntRect bounds = c.shape->bounds();
        const IntRect wider{bounds.left - 5, bounds.top - 3, bounds.right + 7, bounds.bottom + 2};
        const IntRect part{bounds.left + 2, bounds.top, bounds.right, bounds.top + 9};
        for (const IntRect& region : {bounds, wider, part}) {
            const std::vector<uint8_t> clear = coverage(*c.shape, region);
            for (int drawing = 0; drawing < 2; ++drawing)
                EXPECT_EQ(coverage(*c.shape, region, 0xA5), clear) << c.name << " " << drawing;
        }
    }
}

} // namespace
} // namespace zyg
