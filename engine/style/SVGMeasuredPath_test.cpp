// Stored paths and arc-length measurement.
#include "SVGMeasuredPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "SVGPathDataParser.h"
#include "PathIntervalType.h"
#include "SVGPathType.h"

namespace {

SVGPathType pathOf(const char* text)
{
    SVGPathDataParser parser{XPString(text)};
    unsigned long opCount = 0, floatCount = 0;
    PathOp* ops = nullptr;
    float* floats = nullptr;
    // An EXPECT, because a fatal ASSERT needs a function returning void; after a failed parse the
    // path is still built from whatever the parser left.
    EXPECT_TRUE(parser.ParsePathData(&opCount, &ops, &floatCount, &floats)) << text;
    return SVGPathType(ops, static_cast<unsigned>(opCount), floats, static_cast<unsigned>(floatCount));
}

float lengthOf(const char* text, const SVGMatrix* matrix = nullptr)
{
    // Declared before the measured path, so it is destroyed after it and outlives the pointer held
    // there.
    const SVGPathType path = pathOf(text);
    const std::unique_ptr<SVGMeasuredPath> measured(path.getMeasuredPath(matrix));
    return measured->getLength();
}

TEST(SVGMeasuredPath, LengthsOfLinesClosesAndSubpaths)
{
    // Moves add no length: the two-subpath case is 10, then 10 out and 10 back. In the case after
    // it, going on from (10, 0) instead of the subpath's start would make the last line about
    // 14.14 long.
    struct Case {
        const char* text;
        float length;
    } const cases[] = {
        {"", 0},
        {"M0 0 L3 4", 5},
        {"M0 0 L10 0 Z", 20},
        // Each close runs back to its own subpath's start.
        {"M0 0 L10 0 M20 0 L30 0 Z", 30},
        // After a close the path goes on from the subpath's start.
        {"M0 0 L10 0 Z L0 10", 30},
        {"M0 0 C1 0 2 0 3 0", 3},
        {"M5 5 L5 5", 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.length, lengthOf(c.text)) << c.text;

    // The translation by (7, 9) cancels out in the differences, so only the scale shows and each
    // length doubles.
    const SVGMatrix scale = {2, 0, 0, 2, 7, 9};
    EXPECT_FLOAT_EQ(10, lengthOf("M0 0 L3 4", &scale));
    EXPECT_FLOAT_EQ(60, lengthOf("M0 0 L10 0 M20 0 L30 0 Z", &scale));
    // A quarter circle of radius 10.
    EXPECT_NEAR(15.70796f, lengthOf("M10 0 A 10 10 0 0 1 0 10"), 2e-2);
}

TEST(SVGMeasuredPath, PointsAndDirectionsAlongTheLength)
{
    const SVGPathType path = pathOf("M0 0 L3 4");
    SVGMeasuredPath measured(&path, nullptr);
    float x = -1, y = -1, dx = -1, dy = -1;
    // Half of length 5 leaves back at 0.5, so the point is (3, 4) less half of (3, 4). The
    // direction is the line's whole delta, not a unit vector.
    ASSERT_TRUE(measured.calcPoint(2.5f, &x, &y, &dx, &dy));
    EXPECT_FLOAT_EQ(1.5f, x);
    EXPECT_FLOAT_EQ(2, y);
    EXPECT_FLOAT_EQ(3, dx);
    EXPECT_FLOAT_EQ(4, dy);
    // Beyond the end, before the start, and two values that are not finite; 42 marks an output
    // that must stay untouched.
    for (float outside : {6.0f, -1.0f, NAN, INFINITY}) {
        x = 42;
        EXPECT_FALSE(measured.calcPoint(outside, &x, &y, &dx, &dy)) << outside;
        EXPECT_EQ(42, x) << "nothing written for " << outside;
    }
    ASSERT_TRUE(measured.calcPoint(5, &x, &y, &dx, &dy));
    EXPECT_FLOAT_EQ(3, x);
    EXPECT_FLOAT_EQ(4, y);

    // A segment without length answers its start point, without dividing
    // by its zero length.
    const SVGPathType dot = pathOf("M5 5 L5 5");
    SVGMeasuredPath measuredDot(&dot, nullptr);
    // Distance 0 is within [0, 0], so the lookup succeeds here although the path has no length.
    ASSERT_TRUE(measuredDot.calcPoint(0, &x, &y, &dx, &dy));
    EXPECT_EQ(5, x);
    EXPECT_EQ(5, y);

    // Half way round a semicircle of radius 5 around (5, 0) is its top.
    const SVGPathType arc = pathOf("M0 0 A 5 5 0 0 1 10 0");
    SVGMeasuredPath measuredArc(&arc, nullptr);
    EXPECT_NEAR(15.70796f, measuredArc.getLength(), 2e-2);
    ASSERT_TRUE(measuredArc.calcPoint(measuredArc.getLength() / 2, &x, &y, &dx, &dy));
    EXPECT_NEAR(5, x, 2e-2);
    // The y axis points down, so the top of the semicircle has a negative y.
    EXPECT_NEAR(-5, y, 2e-2);
    EXPECT_NEAR(0, dy, 1e-3);
    EXPECT_GT(dx, 0);

    // The end of a closed figure's close segment is the figure's start.
    const SVGPathType square = pathOf("M0 0 L10 0 L10 10 L0 10 Z");
    SVGMeasuredPath measuredSquare(&square, nullptr);
    // The sides end at 10, 20, 30 and 40, so 35 falls half way along the close from (0, 10) to (0,
    // 0), where y is 5 and the direction's y is -10.
    ASSERT_TRUE(measuredSquare.calcPoint(35, &x, &y, &dx, &dy));
    EXPECT_FLOAT_EQ(0, x);
    EXPECT_FLOAT_EQ(5, y);
    EXPECT_FLOAT_EQ(-10, dy);

    const SVGPathType empty;
    SVGMeasuredPath measuredEmpty(&empty, nullptr);
    EXPECT_EQ(0, measuredEmpty.getLength());
    // Distance 0 equals the length here, so it is the missing segments that make the lookup fail.
    EXPECT_FALSE(measuredEmpty.calcPoint(0, &x, &y, &dx, &dy));
}

TEST(SVGMeasuredPath, AStraightCubicIsHalvedToTheFinestPieces)
{
    // The flatness test fails for this curve, so it is split down to the
    // finest parameter width; the pieces still add up to its length.
    const SVGPathType path = pathOf("M0 0 C1 0 2 0 3 0");
    SVGMeasuredPath measured(&path, nullptr);
    // For the whole curve F is 3 against a limit of 0.9, and halving scales both alike, so only
    // the width bound stops it, at 2048 pieces. The tolerance leaves room for rounding in their
    // sum.
    EXPECT_NEAR(3, measured.getLength(), 1e-4);
    float x, y, dx, dy;
    ASSERT_TRUE(measured.calcPoint(1.5f, &x, &y, &dx, &dy));
    EXPECT_NEAR(1.5f, x, 1e-3);
    EXPECT_NEAR(3, dx, 1e-3);
}

TEST(SVGMeasuredPath, MalformedPathsAreMeasuredOnlyAsFarAsTheyHold)
{
    // A line with no point before it, and operations whose floats are
    // missing, are not read past the arrays.
    auto* ops = static_cast<PathOp*>(svg_malloc(4 * sizeof(PathOp)));
    auto* data = static_cast<float*>(svg_malloc(5 * sizeof(float)));
    const PathOp opValues[4] = {kPathOpLineTo, kPathOpMoveTo, kPathOpLineTo, kPathOpCurveTo};
    const float dataValues[5] = {9, 9, 0, 0, 3};
    std::memcpy(ops, opValues, sizeof opValues);
    std::memcpy(data, dataValues, sizeof dataValues);
    const SVGPathType path(ops, 4, data, 5);
    // The first line takes floats 0 and 1 but has no point before it, and the move takes 2 and 3.
    // The second line needs two floats where one is left, so the walk ends before the curve.
    SVGMeasuredPath measured(&path, nullptr);
    EXPECT_EQ(0u, measured.getSegmentCount());
    EXPECT_EQ(0, measured.getLength());
}

TEST(SVGPathType, SubpathStartsCopiesAndEquality)
{
    const SVGPathType path = pathOf("M0 0 L1 1 M5 5 L6 6");
    // Operation 3 is the second line; its subpath's move has its floats at 4, after the four of
    // the first subpath.
    EXPECT_EQ(4u, path.getSubpathStartingDataIndex(3));
    EXPECT_EQ(0u, path.getSubpathStartingDataIndex(1));
    EXPECT_EQ(4u, path.getSubpathStartingDataIndex(99));

    SVGPathType other = pathOf("M1 2 L3 4 L5 6 Z");
    EXPECT_NE(path, other);
    other = path;
    EXPECT_EQ(path, other);
    other = pathOf("M0 0 L1 1 M5 5 L6 7");
    EXPECT_NE(path, other) << "every float is compared exactly";
    const SVGPathType copy(path);
    EXPECT_EQ(path, copy);
    other = SVGPathType();
    EXPECT_EQ(0u, other.getOpCount());
    EXPECT_EQ(SVGPathType(), other);
}

TEST(SVGPathType, StaticOperationsAreBorrowedNeverFreed)
{
    static PathOp rectangleOps[] = {kPathOpMoveTo, kPathOpLineTo, kPathOpLineTo, kPathOpClosePath,
                                    kPathOpEnd};
    SVGPathStaticOpsType rectangle(rectangleOps, 5, 6);
    ASSERT_EQ(6u, rectangle.getDataCount());
    const float corners[6] = {0, 0, 4, 0, 4, 3};
    std::memcpy(rectangle.getMutableData(), corners, sizeof corners);
    EXPECT_EQ(rectangleOps, rectangle.getOps());
    SVGMeasuredPath measured(&rectangle, nullptr);
    // The sides are 4 and 3, and the close adds the hypotenuse of 5.
    EXPECT_FLOAT_EQ(12, measured.getLength());

    // Assigning a path of its own operations leaves the constant alone.
    SVGPathType& asPath = rectangle;
    asPath = pathOf("M0 0 L1 0 L1 1 Z");
    EXPECT_NE(rectangleOps, rectangle.getOps());
    EXPECT_EQ(kPathOpMoveTo, rectangleOps[0]);
    EXPECT_EQ(kPathOpEnd, rectangleOps[4]);
}

TEST(PathIntervalType, CopiesOwnTheirPiecesAndCompareWithout)
{
    PathIntervalType interval;
    interval.opIndex = 3;
    interval.dataIndex = 4;
    interval.pieceCount = 2;
    interval.totalLength = 7.5f;
    ASSERT_TRUE(interval.allocatePieces(2));
    interval.pieces[1].t[16] = 1;

    PathIntervalType copy(interval);
    EXPECT_EQ(interval, copy);
    ASSERT_NE(nullptr, copy.pieces);
    // Equal contents in different blocks: a shared pointer would give one block two owners.
    EXPECT_NE(interval.pieces, copy.pieces);
    EXPECT_EQ(1, copy.pieces[1].t[16]);

    PathIntervalType line;
    line.pieceCount = 1;
    EXPECT_NE(interval, line);
    copy = line;
    EXPECT_EQ(line, copy);
    EXPECT_EQ(nullptr, copy.pieces);
    copy.totalLength = 1;
    EXPECT_NE(line, copy);
}

} // namespace
