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

std::vector<uint8_t> coverage(const Shape& shape, const IntRect& region)
{
    std::vector<uint8_t> bytes(size_t(region.area()), 0);
    const Mask mask{region, uint32_t(region.width()), bytes.data()};
    EXPECT_TRUE(shape.render(mask));
    return bytes;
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

} // namespace
} // namespace zyg
