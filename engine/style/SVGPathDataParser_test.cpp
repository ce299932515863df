// Path data text into the internal path form: commands, numbers, arcs,
// errors and the number reader underneath.
#include "SVGPathDataParser.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "CSSPrimitiveValue.h"
#include "CSSValue.h"
#include "CommaLocaleTestSupport.h"
#include "SVGNormalizedAngle.h"

namespace {

struct Parsed {
    bool ok = false;
    std::vector<unsigned> ops;
    std::vector<float> data;
    std::string message;
};

Parsed parse(const char* text)
{
    SVGPathDataParser parser{XPString(text)};
    unsigned long opCount = 0, floatCount = 0;
    PathOp* ops = nullptr;
    float* floats = nullptr;
    Parsed result;
    result.ok = parser.ParsePathData(&opCount, &ops, &floatCount, &floats);
    result.ops.assign(ops, ops + opCount);
    result.data.assign(floats, floats + floatCount);
    svg_free(ops);
    svg_free(floats);
    const XPString message = parser.getErrorMessage().xp_string();
    result.message.assign(message.c_str(), message.length());
    return result;
}

TEST(SVGPathDataParser, CommandsBecomeMovesLinesCurvesAndCloses)
{
    struct Case {
        const char* text;
        std::vector<unsigned> ops;
        std::vector<float> data;
    } const cases[] = {
        {"", {0}, {}},
        {" \t\r\n", {0}, {}},
        {"M10 20 30 40", {2, 3, 0}, {10, 20, 30, 40}},
        {"m10 20 30 40", {2, 3, 0}, {10, 20, 40, 60}},
        {"M1e2 5", {2, 0}, {100, 5}},
        {"M.5.5", {2, 0}, {0.5f, 0.5f}},
        {"M-1-2", {2, 0}, {-1, -2}},
        {"M1,2L3 , 4", {2, 3, 0}, {1, 2, 3, 4}},
        {"M0 0 Q 30 30 60 0", {2, 4, 0}, {0, 0, 20, 20, 40, 20, 60, 0}},
        {"M10 10 h5 v5 H0 V0 z", {2, 3, 3, 3, 3, 6, 0}, {10, 10, 15, 10, 15, 15, 0, 15, 0, 0}},
        // The smooth curve reflects the previous second control point.
        {"M0 0 C1 1 2 2 3 3 S5 5 6 6", {2, 4, 4, 0}, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}},
        // Without a previous curve the first control is the current point.
        {"M0 0 L3 3 s1 1 2 2", {2, 3, 4, 0}, {0, 0, 3, 3, 3, 3, 4, 4, 5, 5}},
        // T reflects the quadratic control (1, 1) to (3, -1).
        {"M0 0 Q1 1 2 0 T4 0", {2, 4, 4, 0},
         {0, 0, 2.f / 3, 2.f / 3, 4.f / 3, 2.f / 3, 2, 0, 8.f / 3, -2.f / 3, 10.f / 3, -2.f / 3, 4, 0}},
        // After a close, relative commands start from the subpath's start.
        {"M1 1 L10 0 Z l5 5", {2, 3, 6, 3, 0}, {1, 1, 10, 0, 6, 6}},
        // An arc back to its own start is one curve of six equal floats.
        {"M3 4 A 5 5 0 0 1 3 4", {2, 4, 0}, {3, 4, 3, 4, 3, 4, 3, 4}},
        // Without a radius the arc is a straight line.
        {"M0 0 A 0 5 0 0 1 10 0", {2, 3, 0}, {0, 0, 10, 0}},
        {"M0 0 a 5 0 0 0 1 10 5", {2, 3, 0}, {0, 0, 10, 5}},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.text);
        EXPECT_TRUE(parsed.ok) << c.text << ": " << parsed.message;
        EXPECT_EQ(c.ops, parsed.ops) << c.text;
        ASSERT_EQ(c.data.size(), parsed.data.size()) << c.text;
        for (size_t i = 0; i < c.data.size(); ++i)
            EXPECT_FLOAT_EQ(c.data[i], parsed.data[i]) << c.text << " float " << i;
        EXPECT_EQ("", parsed.message) << c.text;
    }
}

TEST(SVGPathDataParser, ErrorsKeepWhatWasParsedAndSayWhy)
{
    struct Case {
        const char* text;
        std::vector<unsigned> ops;
        const char* message;
    } const cases[] = {
        {"L10 10", {0}, "path data missing a moveto"},
        {"10 20", {0}, "path data missing a moveto"},
        {"M0 0 Z 10 10", {2, 6, 0}, "path data missing a moveto"},
        {"M0 0 X", {2, 0}, "unknown path data command 'X'"},
        {"M0 0 L10", {2, 0}, "path data command 'L' bad or missing parameter(s)"},
        // Two commas in a row are no separator.
        {"M0 0,,1 1", {2, 0}, "path data command 'L' bad or missing parameter(s)"},
        {"m0 0 1", {2, 0}, "path data command 'l' bad or missing parameter(s)"},
        {"M0 0 L1e 2", {2, 0}, "path data command 'L' bad or missing parameter(s)"},
        {"M0 0 L- 2", {2, 0}, "path data command 'L' bad or missing parameter(s)"},
        {"M0 0 #", {2, 0}, "path data command 'L' bad or missing parameter(s)"},
        {"M0 0 A 1 1 0 0", {2, 0}, "path data command 'A' bad or missing parameter(s)"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.text);
        EXPECT_FALSE(parsed.ok) << c.text;
        EXPECT_EQ(c.ops, parsed.ops) << c.text;
        EXPECT_EQ(c.message, parsed.message) << c.text;
    }
    EXPECT_EQ((std::vector<float>{0, 0}), parse("M0 0 L10").data);
}

TEST(SVGPathDataParser, ASemicircleArcIsTwoQuarterCurvesEndingExactly)
{
    // Radius 1 cannot reach from (0, 0) to (10, 0): it is scaled up to 5,
    // which gives the same arc as radius 5.
    for (const char* text : {"M0 0 A 5 5 0 0 1 10 0", "M0 0 A 1 1 0 0 1 10 0"}) {
        const Parsed parsed = parse(text);
        ASSERT_TRUE(parsed.ok) << text;
        EXPECT_EQ((std::vector<unsigned>{2, 4, 5, 0}), parsed.ops) << text;
        ASSERT_EQ(14u, parsed.data.size()) << text;
        // Through the top of the circle around (5, 0).
        EXPECT_FLOAT_EQ(5, parsed.data[6]) << text;
        EXPECT_FLOAT_EQ(-5, parsed.data[7]) << text;
        EXPECT_EQ(10.0f, parsed.data[12]) << text;
        EXPECT_EQ(0.0f, parsed.data[13]) << text;
    }
}

TEST(SVGPathDataParser, ArcFlagsChooseCentreAndDirection)
{
    // A chord of 10 on a circle of radius 10: the small arc spans 60
    // degrees (one piece), the large one 300 (four). Each piece's end and
    // middle lie on the circle around the centre the flags chose.
    struct Case {
        const char* text;
        std::vector<unsigned> ops;
        float centreX;
    } const cases[] = {
        {"M0 0 A 10 10 0 0 1 0 10", {2, 4, 0}, -8.660254f},
        {"M0 0 A 10 10 0 1 1 0 10", {2, 4, 5, 5, 5, 0}, 8.660254f},
        {"M0 0 A 10 10 0 0 0 0 10", {2, 4, 0}, 8.660254f},
        {"M0 0 A 10 10 0 1 0 0 10", {2, 4, 5, 5, 5, 0}, -8.660254f},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.text);
        ASSERT_TRUE(parsed.ok) << c.text;
        EXPECT_EQ(c.ops, parsed.ops) << c.text;
        const auto distance = [&](float x, float y) {
            return std::hypot(x - c.centreX, y - 5);
        };
        for (size_t piece = 2; piece + 6 <= parsed.data.size(); piece += 6) {
            const float* p = &parsed.data[piece - 2];
            const float middleX = (p[0] + 3 * p[2] + 3 * p[4] + p[6]) / 8;
            const float middleY = (p[1] + 3 * p[3] + 3 * p[5] + p[7]) / 8;
            EXPECT_NEAR(10, distance(p[6], p[7]), 1e-4) << c.text << " piece at " << piece;
            EXPECT_NEAR(10, distance(middleX, middleY), 1e-3) << c.text << " piece at " << piece;
        }
    }
}

TEST(SVGPathDataParser, RotatedArcsEndExactlyWhereAsked)
{
    const Parsed parsed = parse("M10 10 a 20 10 30 1 0 0.001 0 A 3 7 -45 0 1 -4 2 A 5 5 720 1 1 0 0");
    ASSERT_TRUE(parsed.ok) << parsed.message;
    EXPECT_EQ(0.0f, parsed.data[parsed.data.size() - 1]);
    EXPECT_EQ(0.0f, parsed.data[parsed.data.size() - 2]);
    for (float value : parsed.data)
        EXPECT_TRUE(std::isfinite(value));
    // A near-full ellipse is cut into at most five pieces.
    unsigned longestRun = 0, run = 0;
    for (unsigned op : parsed.ops) {
        run = op == 5 ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    EXPECT_LE(longestRun, 4u);
}

TEST(SVGPathDataParser, DegenerateArcsNeitherLoopNorOverflow)
{
    // Radii that overflow the arithmetic, radii far beyond the float range
    // and points at its edge give finite output (a straight line where no
    // usable ellipse is left) that still ends at the end point.
    for (const char* text : {"M0 0 A 1e38 1e38 0 0 1 10 0", "M0 0 A 1e39 1e39 0 1 0 10 0",
                             "M0 0 A 3e38 1e-38 89 0 1 1e-30 0", "M1e38 1e38 A 1 1 0 0 1 -1e38 -1e38",
                             "M0 0 A 1e-30 1e-30 0 0 1 1e-38 0"}) {
        const Parsed parsed = parse(text);
        EXPECT_TRUE(parsed.ok) << text;
        ASSERT_GE(parsed.data.size(), 4u) << text;
        for (float value : parsed.data)
            EXPECT_TRUE(std::isfinite(value)) << text;
        EXPECT_LE(parsed.ops.size(), 7u) << text;
    }
}

TEST(SVGPathDataParser, LongPathsGrowTheArrays)
{
    std::string text = "M0 0";
    for (int i = 1; i <= 3000; ++i)
        text += i % 3 ? " L" + std::to_string(i) + " 1" : " a 1 1 0 0 1 2 0";
    const Parsed parsed = parse(text.c_str());
    ASSERT_TRUE(parsed.ok) << parsed.message;
    EXPECT_EQ(0u, parsed.ops.back());
    size_t expected = 0;
    for (unsigned op : parsed.ops)
        expected += op == 2 || op == 3 ? 2 : op == 4 || op == 5 ? 6 : 0;
    EXPECT_EQ(expected, parsed.data.size());
}

// The arrays outlive the parse with their element: a document of many
// short paths must not keep each array's spare growth room.
TEST(SVGPathDataParser, HandedOutArraysKeepNoSpareRoom)
{
    for (int curves : {4, 20, 301}) {
        std::string text = "M1 2";
        for (int i = 0; i < curves; ++i)
            text += " C1 2 3 4 5 6";
        text += " Z";
        SVGPathDataParser parser{XPString(text.c_str())};
        unsigned long opCount = 0, floatCount = 0;
        PathOp* ops = nullptr;
        float* floats = nullptr;
        ASSERT_TRUE(parser.ParsePathData(&opCount, &ops, &floatCount, &floats));
        ASSERT_EQ(unsigned(curves) + 3, opCount);
        ASSERT_EQ(2 + 6 * unsigned(curves), floatCount);
        EXPECT_LT(mallocBlockSize(ops), opCount * sizeof(PathOp) + 16) << curves;
        EXPECT_LT(mallocBlockSize(floats), floatCount * sizeof(float) + 16) << curves;
        EXPECT_EQ(6.0f, floats[floatCount - 1]);
        svg_free(ops);
        svg_free(floats);
    }
}

TEST(SVGPathDataParser, NumbersReadTheSameInACommaLocale)
{
    CommaLocale locale;
    ASSERT_TRUE(locale.active()) << "de_DE.UTF-8 must be installed (scripts/install-deps.sh)";
    const Parsed parsed = parse("M1.5e1 2 L1.25 123456789.5");
    ASSERT_TRUE(parsed.ok) << parsed.message;
    ASSERT_EQ(4u, parsed.data.size());
    EXPECT_EQ(15.0f, parsed.data[0]);
    EXPECT_EQ(2.0f, parsed.data[1]);
    EXPECT_EQ(1.25f, parsed.data[2]);
    EXPECT_FLOAT_EQ(123456789.5f, parsed.data[3]);

    const CSSValue number(CSS_NUMBER, XPString("2.5"));
    EXPECT_EQ(2.5f, number.getFloatValue(CSS_NUMBER));
}

TEST(SVG_atof, ShortFormsLongFormsAndFallbacks)
{
    struct Case {
        const char* text;
        long count;
        float value;
    } const cases[] = {
        {"123.45", 6, 123.45f},   {"-0.5", 4, -0.5f},        {"+7", 2, 7},
        {" 7", 2, 7},             {".25", 3, 0.25f},         {"123456789", 9, 123456789.f},
        {"1234567890.5", 12, 1234567890.5f}, {"-0.000000000001", 15, -1e-12f},
        {"1e3", 0, 1000},         {"1e39", 0, FLT_MAX},      {"-1e39", 0, -FLT_MAX},
        // Bytes the short scan does not expect go to the C-locale reader.
        {"1.2.3", 5, 1.2f},       {"1-2", 3, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.value, SVG_atof(c.text, c.count)) << c.text;
}

TEST(SVGNormalizedAngle, QuarterTurnsAreExact)
{
    struct Case {
        double degrees, cosine, sine;
    } const cases[] = {{0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {270, 0, -1}};
    for (const Case& c : cases) {
        double cosine = 2, sine = 2;
        computeSinAndCosOfNormalizedAngle(c.degrees, &cosine, &sine);
        EXPECT_EQ(c.cosine, cosine) << c.degrees;
        EXPECT_EQ(c.sine, sine) << c.degrees;
    }
    double cosine = 0, sine = 0;
    computeSinAndCosOfNormalizedAngle(45, &cosine, &sine);
    EXPECT_NEAR(0.70710678, cosine, 1e-8);
    EXPECT_NEAR(0.70710678, sine, 1e-8);
    EXPECT_EQ(330.0, normalizeDegrees(-30));
    EXPECT_EQ(10.0, normalizeDegrees(730));
}

} // namespace
