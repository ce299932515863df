// The geometry of the basic shapes without drawing: the paths they build,
// their boxes, the bounding box of path data and the measures of a path.
#include "SVGDrawEllipseElement.h"
#include "SVGDrawLineElement.h"
#include "SVGDrawPathElement.h"
#include "SVGDrawPolyElements.h"
#include "SVGScriptablePoint.h"
#include "ShapeTestSupport.h"

#include <memory>

namespace {

using rendertest::ShapeDocument;

// Both helpers load a fresh body, look up the shape of id "s" and pass a null port, so the
// geometry has to come from the attributes alone.
class ShapeGeometry : public ::testing::Test {
protected:
    // The path the shape of id "s" builds (or keeps), as its operations and
    // floats.
    void pathOf(const std::string& body, std::vector<PathOp>& ops, std::vector<float>& data)
    {
        // A failed ASSERT leaves this helper but not the test that called it, with ops and data
        // still empty. That is why the callers in loops check data.size() before they index.
        ASSERT_TRUE(shapes.load(body));
        auto* shape = shapes.shape<SVGDrawShapeElement>("s");
        ASSERT_NE(shape, nullptr) << body;
        SVGPathStaticOpsType path;
        shape->fillPath(nullptr, path);
        const SVGPathType* kept = shape->getPathPtrOrNull();
        // An element that keeps its own path data answers with that; for the others the path just
        // filled in is read.
        const SVGPathType& used = kept ? *kept : path;
        // The end marker stops the copy and is not copied, so the expected lists leave it out.
        for (const PathOp* op = used.getOps(); op && *op != kPathOpEnd; ++op)
            ops.push_back(*op);
        data.assign(used.getData(), used.getData() + used.getDataCount());
    }

    // EXPECT is used because ASSERT cannot return from a function that has a result.
    SVGRectangle boxOf(const std::string& body)
    {
        EXPECT_TRUE(shapes.load(body));
        // No expected box has a negative size, so a box the call never wrote cannot pass by
        // accident.
        SVGRectangle box = {-1, -1, -1, -1};
        if (SVGElementImpl* shape = shapes.byId("s")) {
            EXPECT_TRUE(shape->getUserSpaceUnclippedBBox(nullptr, box, kAnimatedValues));
        }
        return box;
    }

    ShapeDocument shapes;
};

TEST_F(ShapeGeometry, ShapesBuildTheirPaths)
{
    // A move or line takes two floats, a curve six and a close none: one move, four lines and four
    // curves make 2 + 8 + 24 = 34. The plain rectangle has four points, so 8.
    const std::vector<PathOp> rounded = {kPathOpMoveTo,  kPathOpLineTo, kPathOpCurveTo,
                                         kPathOpLineTo,  kPathOpCurveTo, kPathOpLineTo,
                                         kPathOpCurveTo, kPathOpLineTo, kPathOpCurveTo,
                                         kPathOpClosePath};
    const std::vector<PathOp> plain = {kPathOpMoveTo, kPathOpLineTo, kPathOpLineTo,
                                       kPathOpLineTo, kPathOpClosePath};
    struct Case {
        const char* markup;
        std::vector<PathOp> ops;
        // With rx='5' the path starts at 10 + 5 = 15 and the top edge ends at 60 - 5 = 55. With
        // rx='20' on a width of 10 the radius becomes 5, so the top edge shrinks to nothing and
        // both points are 5,0. A zero rx beside a ry of 5 gives square corners.
        size_t floats;
        // The first point, and the first point of the second segment.
        float x0, y0, x1, y1;
    } cases[] = {
        // One radius stands for both.
        {"<rect id='s' x='10' y='20' width='50' height='40' rx='5'/>", rounded, 34, 15, 20, 55,
         20},
        {"<rect id='s' x='10' y='20' width='50' height='40' rx='0' ry='5'/>", plain, 8, 10, 20,
         60, 20},
        // A radius beyond half the side is half the side.
        {"<rect id='s' x='0' y='0' width='10' height='40' rx='20'/>", rounded, 34, 5, 0, 5, 0},
        {"<rect id='s' x='1' y='2' width='0' height='40'/>", plain, 8, 1, 2, 1, 2},
        {"<line id='s' x1='10' y1='20' x2='0' y2='5'/>", {kPathOpMoveTo, kPathOpLineTo}, 4, 10,
         20, 0, 5},
        {"<polygon id='s' points='0,0 10,0 10,10'/>",
         {kPathOpMoveTo, kPathOpLineTo, kPathOpLineTo, kPathOpClosePath}, 6, 0, 0, 10, 0},
    };
    for (const Case& c : cases) {
        std::vector<PathOp> ops;
        std::vector<float> data;
        pathOf(c.markup, ops, data);
        EXPECT_EQ(ops, c.ops) << c.markup;
        // Fatal, because the next lines read the first four floats.
        ASSERT_EQ(data.size(), c.floats) << c.markup;
        EXPECT_FLOAT_EQ(data[0], c.x0) << c.markup;
        EXPECT_FLOAT_EQ(data[1], c.y0) << c.markup;
        EXPECT_FLOAT_EQ(data[2], c.x1) << c.markup;
        EXPECT_FLOAT_EQ(data[3], c.y1) << c.markup;
    }

    // Rounded corners of 5 by 5: the first curve ends 5 below the top.
    std::vector<PathOp> ops;
    std::vector<float> data;
    pathOf("<rect id='s' x='10' y='20' width='50' height='40' rx='5'/>", ops, data);
    // The move fills floats 0 and 1, the top edge 2 and 3, and the first curve 4 to 9. Its end
    // point is therefore at 8 and 9: the right side 10 + 50 = 60, and 20 + 5 = 25.
    EXPECT_FLOAT_EQ(data[8], 60);
    EXPECT_FLOAT_EQ(data[9], 25);
}

TEST_F(ShapeGeometry, CirclesAndEllipsesStartAndEndAtTheTopUnclosed)
{
    for (const char* markup : {"<circle id='s' cx='50' cy='40' r='10'/>",
                               "<ellipse id='s' cx='50' cy='40' rx='20' ry='10'/>"}) {
        std::vector<PathOp> ops;
        std::vector<float> data;
        pathOf(markup, ops, data);
        EXPECT_EQ(ops, (std::vector<PathOp>{kPathOpMoveTo, kPathOpCurveTo, kPathOpCurveTo,
                                            kPathOpCurveTo, kPathOpCurveTo}))
            << markup;
        // One move and four curves: 2 + 4 * 6 = 26 floats. The last point, at 24 and 25, must
        // equal the start 50, 40 - 10 = 30 exactly, since no close operation would join a gap.
        ASSERT_EQ(data.size(), 26u) << markup;
        EXPECT_EQ(data[0], 50);
        EXPECT_EQ(data[1], 30);
        EXPECT_EQ(data[24], 50);
        EXPECT_EQ(data[25], 30);
    }
}

TEST_F(ShapeGeometry, BoxesOfTheShapes)
{
    // Boxes are x, y, width, height. The line runs right to left and bottom to top, so its box
    // starts at the smaller ends 0,5 and measures 10 by 15.
    struct Case {
        const char* markup;
        SVGRectangle box;
    } cases[] = {
        {"<line id='s' x1='10' y1='20' x2='0' y2='5'/>", {0, 5, 10, 15}},
        // A zero size draws nothing but keeps its box.
        {"<rect id='s' x='3' y='4' width='0' height='7' rx='2' stroke='red'/>", {3, 4, 0, 7}},
        {"<circle id='s' cx='50' cy='40' r='10'/>", {40, 30, 20, 20}},
        {"<ellipse id='s' cx='50' cy='40' rx='20' ry='10'/>", {30, 30, 40, 20}},
        {"<path id='s' d='M0 0 C 0 100 100 100 100 0'/>", {0, 0, 100, 75}},
        {"<polyline id='s' points='5,5 20,-5 10,30'/>", {5, -5, 15, 35}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boxOf(c.markup), c.box) << c.markup;

    ASSERT_TRUE(shapes.load("<path id='s'/>"));
    SVGRectangle box;
    // Without path data the call answers false, unlike the zero-width rect above, which still has
    // a position and a height.
    EXPECT_FALSE(shapes.byId("s")->getUserSpaceUnclippedBBox(nullptr, box, kAnimatedValues));
    EXPECT_EQ(box, SVGRectangle::emptyRect);
}

TEST(PathBBox, CurvesPointsAndStarts)
{
    // The operations are taken by value so the end marker can be appended. An empty list thus
    // reaches the function as a lone end marker, a different case from the null pointers tried
    // last.
    const auto box = [](std::vector<PathOp> ops, std::vector<float> data, SVGRectangle* out) {
        ops.push_back(kPathOpEnd);
        return SVGBasePathElementImpl::getPathBBox(*out, ops.data(), data.data());
    };
    SVGRectangle r;
    // The curve's true top, not its control points.
    ASSERT_TRUE(box({kPathOpMoveTo, kPathOpCurveTo}, {0, 0, 0, 100, 100, 100, 100, 0}, &r));
    // In y the curve runs 0, 100, 100, 0; halfway along it is 3/8 * 100 + 3/8 * 100 = 75, which is
    // its highest value.
    EXPECT_EQ(r, (SVGRectangle{0, 0, 100, 75}));
    // Straight in x (evenly spaced): nothing beyond the ends on that axis.
    ASSERT_TRUE(box({kPathOpMoveTo, kPathOpCurveTo}, {0, 0, 10, 100, 20, 100, 30, 0}, &r));
    // The x values 0, 10, 20, 30 give a constant slope, so there is no turning point to solve for;
    // y still peaks at 75.
    EXPECT_EQ(r, (SVGRectangle{0, 0, 30, 75}));
    ASSERT_TRUE(box({kPathOpMoveTo}, {5, 7}, &r));
    EXPECT_EQ(r, (SVGRectangle{5, 7, 0, 0}));
    // A close-path goes back to the subpath's start for the next curve.
    ASSERT_TRUE(box({kPathOpMoveTo, kPathOpLineTo, kPathOpClosePath, kPathOpCurveTo},
                    {0, 0, 10, 0, -10, 10, -10, 10, 0, 0}, &r));
    // Started from 0,0 the curve reaches 3/4 * -10 = -7.5 in x. Started from 10,0, where the line
    // ended, it would not reach so far left. The height is the same from either start, so x is the
    // check that tells them apart.
    EXPECT_NEAR(r.x, -7.5f, 1e-5);
    EXPECT_NEAR(r.height, 7.5f, 1e-5);
    // Known values, to show that a refused path leaves the caller's rectangle alone. Paths that
    // begin with a line or a close are refused, as is one with no operations.
    r = SVGRectangle{1, 2, 3, 4};
    EXPECT_FALSE(box({kPathOpLineTo}, {5, 7}, &r));
    EXPECT_FALSE(box({kPathOpClosePath, kPathOpMoveTo}, {5, 7}, &r));
    EXPECT_FALSE(box({}, {}, &r));
    EXPECT_EQ(r, (SVGRectangle{1, 2, 3, 4}));
    EXPECT_FALSE(SVGBasePathElementImpl::getPathBBox(r, nullptr, nullptr));
}

TEST_F(ShapeGeometry, PointsAlongAPath)
{
    ASSERT_TRUE(shapes.load("<path id='s' d='M0 0 L 10 0'/><path id='none'/>"));
    auto* path = shapes.shape<SVGDrawPathElement>("s");
    ASSERT_NE(path, nullptr);
    EXPECT_FLOAT_EQ(path->getTotalLength(), 10);
    // Lengths outside 0 to the total give null rather than being clamped; the total itself is
    // still on the path. The caller owns the point it gets.
    EXPECT_EQ(path->getPointAtLength(-1), nullptr);
    EXPECT_EQ(path->getPointAtLength(10.5f), nullptr);
    const std::unique_ptr<SVGScriptablePoint> end(path->getPointAtLength(10));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getX(), 10);
    EXPECT_EQ(end->getY(), 0);

    // A change notice measures the new path.
    path->setAttribute(XPString("d"), XPString("M0 0 L 0 30"));
    // This would still read 10 if the measures of the old path were kept.
    EXPECT_FLOAT_EQ(path->getTotalLength(), 30);

    auto* none = shapes.shape<SVGDrawPathElement>("none");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getTotalLength(), 0);
    // Length 0 equals the total here, yet there is no point to give.
    EXPECT_EQ(none->getPointAtLength(0), nullptr);
}

TEST_F(ShapeGeometry, ShapeClassesComeFromTheFactories)
{
    ASSERT_TRUE(shapes.load("<path id='p'/><rect id='r'/><circle id='c'/><ellipse id='e'/>"
                            "<line id='l'/><polyline id='pl'/><polygon id='pg'/>"));
    // The numbers are written out, so a change in the numbering fails here.
    const std::pair<const char*, int> classes[] = {{"p", 65},  {"r", 66},  {"c", 67}, {"e", 68},
                                                   {"l", 69},  {"pl", 70}, {"pg", 71}};
    for (const auto& [id, number] : classes) {
        auto* shape = shapes.shape<SVGDrawShapeElement>(id);
        ASSERT_NE(shape, nullptr) << id;
        EXPECT_EQ(shape->getClass(), number) << id;
        // The clone must report the same class as its source; the test owns it and frees it.
        std::unique_ptr<XPNode> copy(shape->cloneNodeShallow());
        EXPECT_EQ(static_cast<SVGElementImpl*>(copy.get())->getClass(), number) << id;
    }
}

} // namespace
