// Whole documents drawn past the engine's limits: the picture leaves the
// content out and the host hears once per drawing what kind was left out,
// however many elements met the limit.
#include <sstream>
#include <string>

#include "DrawingLayerTestSupport.h"
#include "SVGLeftOutContent.h"
#include "ShapeTestSupport.h"

namespace {

using rendertest::kRed;
using rendertest::kWhite;

// The rect, red, inside `levels` groups.
std::string nestedGroups(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<g>";
    text += "<rect width='100' height='100' fill='red'/>";
    for (int i = 0; i < levels; ++i)
        text += "</g>";
    return text;
}

// Use instances nested `levels` deep, the rect in the innermost, used
// twice.
std::string nestedInstances(int levels)
{
    std::ostringstream body;
    body << "<defs>";
    for (int i = 1; i <= levels; ++i) {
        body << "<g id='g" << i << "'>";
        if (i < levels)
            body << "<use xlink:href='#g" << i + 1 << "'/>";
        else
            body << "<rect width='100' height='100' fill='red'/>";
        body << "</g>";
    }
    body << "</defs><use xlink:href='#g1'/><use xlink:href='#g1'/>";
    return body.str();
}

// Masks m1 to m`levels`, each one's white content masked by the next; two
// red rects masked by m1.
std::string nestedMasks(int levels)
{
    std::ostringstream body;
    body << "<defs>";
    for (int i = 1; i <= levels; ++i) {
        body << "<mask id='m" << i << "' maskUnits='userSpaceOnUse' x='0' y='0' width='100' "
             << "height='100'><rect width='100' height='100' fill='white'";
        if (i < levels)
            body << " mask='url(#m" << i + 1 << ")'";
        body << "/></mask>";
    }
    body << "</defs><rect width='100' height='100' fill='red' mask='url(#m1)'/>"
         << "<rect width='50' height='50' fill='red' mask='url(#m1)'/>";
    return body.str();
}

// Masks m1 to m`levels`, each one's content two white halves masked by
// the next, the last one's a white rect; a red rect masked by m1: two to
// the power of `levels` masks drawn unless their budget stops them, the
// left half's first.
std::string fanningMasks(int levels)
{
    std::ostringstream body;
    body << "<defs>";
    for (int i = 1; i <= levels; ++i) {
        body << "<mask id='m" << i << "' maskUnits='userSpaceOnUse' x='0' y='0' width='100' "
             << "height='100'>";
        if (i < levels) {
            body << "<rect width='50' height='100' fill='white' mask='url(#m" << i + 1 << ")'/>"
                 << "<rect x='50' width='50' height='100' fill='white' mask='url(#m" << i + 1
                 << ")'/>";
        } else {
            body << "<rect width='100' height='100' fill='white'/>";
        }
        body << "</mask>";
    }
    body << "</defs><rect width='100' height='100' fill='red' mask='url(#m1)'/>";
    return body.str();
}

// Two red squares under nine scales of 1e38, whose product overflows to
// infinity.
std::string overflowingScale()
{
    std::string text;
    for (int i = 0; i < 9; ++i)
        text += "<g transform='scale(1e38)'>";
    text += "<rect width='1' height='1' fill='red'/><rect width='2' height='2' fill='red'/>";
    for (int i = 0; i < 9; ++i)
        text += "</g>";
    return text;
}

class LeftOutContent : public rendertest::ShapePortTest {
protected:
    void SetUp() override
    {
        ShapePortTest::SetUp();
        rendertest::installDrawingLayer();
        m_shapes.context.viewRect = SVGRectangle{0, 0, 100, 100};
    }

    // Loads the body, lays it out and draws it: the status texts of the
    // drawing.
    std::vector<std::string> drawDocument(const std::string& body)
    {
        m_pixels.setAll({255, 255, 255, 255});
        EXPECT_TRUE(m_shapes.load(body));
        // Budgets of expansions small enough that a fan-out spends them
        // quickly, large enough for the other documents.
        m_shapes.document->setExpansionLimit(10000);
        m_shapes.context.statuses.clear();
        m_shapes.document->doLayout(m_port, nullptr, kAnimatedValues, 3);
        m_shapes.document->draw(m_port, kAnimatedValues);
        for (const auto& status : m_shapes.context.statuses)
            EXPECT_EQ(status.priority, SVGLeftOutContent::kStatusPriority) << status.text;
        return m_shapes.context.statusTexts();
    }
    std::array<int, 4> at(int x, int y) { return rendertest::rgba(m_pixels, x, y); }
};

std::string textOf(SVGLeftOutContent::Kind kind)
{
    const std::string text = SVGLeftOutContent::text(kind);
    return text.substr(text.find('=') + 1);
}

TEST_F(LeftOutContent, EachLimitTellsTheHostOncePerDrawing)
{
    struct Case {
        const char* name;
        std::string within;   // drawn whole, nothing told
        std::string beyond;   // left out at the limit, twice over
        SVGLeftOutContent::Kind kind;
    } const cases[] = {
        {"groups", nestedGroups(200), nestedGroups(300) + nestedGroups(400),
         SVGLeftOutContent::kDeepNesting},
        {"use instances", nestedInstances(30), nestedInstances(40),
         SVGLeftOutContent::kDeepInstances},
        {"masks", nestedMasks(200), nestedMasks(300), SVGLeftOutContent::kDeepMasks},
        // Past the budget, the right half's masks are refused.
        {"referenced content", fanningMasks(8), fanningMasks(24),
         SVGLeftOutContent::kReferencedContent},
        // Far but finite coordinates are drawn where they show.
        {"coordinates", "<path d='M-1e30 -1e30 H1e30 V1e30 H-1e30Z' fill='red'/>", overflowingScale(),
         SVGLeftOutContent::kNotFiniteGeometry},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_TRUE(drawDocument(test.within).empty());
        EXPECT_EQ(at(50, 50), kRed);

        const std::vector<std::string> texts = drawDocument(test.beyond);
        EXPECT_EQ(at(50, 50), kWhite);
        EXPECT_EQ(texts, std::vector<std::string>{textOf(test.kind)});
        // A second drawing tells it again, once.
        m_shapes.context.statuses.clear();
        m_shapes.document->draw(m_port, kAnimatedValues);
        EXPECT_EQ(m_shapes.context.statusTexts(), std::vector<std::string>{textOf(test.kind)});
    }
}

// A dash array of 32,768 entries of 1 along a line, and 1-pixel dashes
// along a line two million pixels long, are dashes where they show; dashes
// too fine to draw are a line of their average coverage, and the host
// hears so once a drawing.
TEST_F(LeftOutContent, DashesPastTheirWorkAreDrawnAsTheirAverageAndTold)
{
    std::string ones = "1";
    for (int i = 1; i < 32768; ++i)
        ones += ",1";
    const auto line = [](int y, const std::string& from, const std::string& to, const std::string& dashes) {
        return "<path d='M" + from + " " + std::to_string(y) + " L" + to + " " + std::to_string(y) +
               "' stroke='red' stroke-width='10' stroke-dasharray='" + dashes + "'/>";
    };
    EXPECT_TRUE(drawDocument(line(20, "0", "100", ones) + line(60, "-1000000", "1000000", "1")).empty());
    for (int y : {20, 60}) {
        EXPECT_EQ(at(10, y), kRed) << y;
        EXPECT_EQ(at(11, y), kWhite) << y;
    }
    const std::vector<std::string> texts =
        drawDocument(line(20, "0", "100", "0.001") + line(60, "-1000000", "1000000", "0.01"));
    EXPECT_EQ(texts, std::vector<std::string>{textOf(SVGLeftOutContent::kDashLimits)});
    for (int y : {20, 60}) {
        const std::array<int, 4> pink = at(50, y);
        EXPECT_EQ(pink[0], 255) << y;
        EXPECT_NEAR(pink[1], 128, 2) << y;
    }
    m_shapes.context.statuses.clear();
    m_shapes.document->draw(m_port, kAnimatedValues);
    EXPECT_EQ(m_shapes.context.statusTexts(), std::vector<std::string>{textOf(SVGLeftOutContent::kDashLimits)});
}

} // namespace
