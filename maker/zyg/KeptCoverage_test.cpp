// The coverage a shape keeps: when it is kept, that later drawings copy it
// instead of drawing again, what the copies cover, and the memory it takes.
#include "KeptCoverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyg {
namespace {

// Coverage that tells every pixel apart, so that a copy from the wrong
// place shows.
uint8_t coverageAt(int32_t x, int32_t y)
{
    return uint8_t(x * 7 + y * 13 + 1);
}

// A shape over `area` whose drawings are counted.
struct CountedShape {
    CountedShape(const IntRect& shapeArea, const KeptCoverage::Cost& shapeCost) : area(shapeArea), cost(shapeCost) {}

    IntRect area;
    KeptCoverage::Cost cost;
    int drawings = 0;
    KeptCoverage kept;

    // Asks for the coverage of `region` and checks it.
    void ask(const IntRect& region)
    {
        std::vector<uint8_t> bytes(size_t(region.area()), 0);
        const Mask mask{region, uint32_t(region.width()), bytes.data()};
        ASSERT_TRUE(kept.render(mask, area, cost, [this](const Mask& into) {
            ++drawings;
            const IntRect part = area.intersect(into.region);
            for (int32_t y = part.top; y < part.bottom; ++y)
                for (int32_t x = part.left; x < part.right; ++x)
                    into.row(y)[x - into.region.left] = coverageAt(x, y);
            return true;
        }));
        for (int32_t y = region.top; y < region.bottom; ++y) {
            for (int32_t x = region.left; x < region.right; ++x) {
                const bool inside = area.contains(IntRect{x, y, x + 1, y + 1});
                ASSERT_EQ(mask.row(y)[x - region.left], inside ? coverageAt(x, y) : 0) << x << " " << y;
            }
        }
    }
};

TEST(KeptCoverage, IsKeptWhereDrawingAgainCostsMoreThanItsPixels)
{
    const IntRect area{10, 20, 50, 40}; // 800 pixels
    const IntRect whole{0, 0, 100, 100};
    const IntRect part{30, 0, 100, 100};
    struct Case {
        const char* what;
        KeptCoverage::Cost cost;
        IntRect first;
        // Drawings for the first ask and for the four that follow.
        int afterFirst, afterAll;
    } cases[] = {
        {"more segments than pixels, asked whole: kept at once", {1000, 1000}, whole, 1, 1},
        {"more segments than pixels, asked in part: kept when asked again", {1000, 1000}, part, 1, 2},
        {"more cells than pixels: kept when asked again", {100, 50000}, whole, 1, 2},
        {"fewer cells than pixels: drawn every time", {100, 700}, whole, 1, 5},
    };
    const size_t before = KeptCoverage::keptBytes();
    for (const Case& c : cases) {
        {
            CountedShape shape{area, c.cost};
            shape.ask(c.first);
            EXPECT_EQ(shape.drawings, c.afterFirst) << c.what;
            // Moved by whole pixels, across the area's edges too.
            for (const IntRect& region :
                 {IntRect{-17, 5, 83, 105}, IntRect{25, 25, 45, 35}, IntRect{40, 30, 140, 130}, whole})
                shape.ask(region);
            EXPECT_EQ(shape.drawings, c.afterAll) << c.what;
            const bool kept = c.afterAll < 5;
            EXPECT_EQ(KeptCoverage::keptBytes(), before + (kept ? size_t(area.area()) : 0)) << c.what;
        }
        EXPECT_EQ(KeptCoverage::keptBytes(), before) << c.what;
    }
}

TEST(KeptCoverage, CoverageBeyondTheSharedBudgetIsDrawnEveryTime)
{
    // 8,000 x 10,000 pixels, worth keeping by its cells, past what all
    // kept coverage may take.
    CountedShape shape{IntRect{0, 0, 8000, 10000}, {100, 1e12}};
    for (int i = 0; i < 3; ++i)
        shape.ask(IntRect{i, 0, i + 10, 10});
    EXPECT_EQ(shape.drawings, 3);
    EXPECT_EQ(KeptCoverage::keptBytes(), 0u);
}

} // namespace
} // namespace zyg
