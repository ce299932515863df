// The mask element drawing its content for the mask step, its bounding
// box, its changes and what an exporting port is handed.
#include <gtest/gtest.h>

#include <string>

#include "FilterTestSupport.h"
#include "SVGDrawMaskElement.h"

namespace {

using filtertest::FilterDrawingTest;
using rendertest::kRed;
using rendertest::kWhite;

// A red square over the whole view through the mask "m".
std::string masked(const std::string& mask, const std::string& content)
{
    // The rect has no x or y, so it fills the view from the corner; the mask argument goes into
    // the tag as raw attributes.
    return "<mask id='m' " + mask + ">" + content + "</mask>"
           "<rect width='100' height='100' fill='red' mask='url(#m)'/>";
}

// Shared fixture of the tests below; it adds one way of drawing, for tests that look at alpha and
// not at a red or white result.
class Mask : public FilterDrawingTest {
protected:
    // Draws over clear host pixels, so that the alpha shows.
    void drawOverClear(const std::string& body)
    {
        // A failing ASSERT leaves this helper but not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(m_shapes.load(body, "width='100' height='100'"));
        m_pixels.setAll({0, 0, 0, 0});
        document().doLayout(m_port, nullptr, kAnimatedValues, 3);
        document().draw(m_port, kAnimatedValues);
    }
};

TEST_F(Mask, TheContentsLuminanceShowsOrHidesTheElement)
{
    struct Case {
        const char* mask;
        const char* content;
        rendertest::Rgba expected;
    };
    const char* white = "<rect width='100' height='100' fill='white'/>";
    // White content lets red through, black or no content leaves the white page, and a zero width
    // or height hides the element although the content is white. In the last case the region
    // starts at x = 60, so the probe at 50 lies outside it.
    for (const Case& c : {Case{"", white, kRed},
                          Case{"", "<rect width='100' height='100' fill='black'/>", kWhite},
                          Case{"", "", kWhite},
                          Case{"width='0'", white, kWhite},
                          Case{"height='0'", white, kWhite},
                          // The region cuts the content.
                          Case{"maskUnits='userSpaceOnUse' x='60' width='40'", white, kWhite}}) {
        SCOPED_TRACE(std::string(c.mask) + " " + c.content);
        drawDocument(masked(c.mask, c.content));
        EXPECT_EQ(c.expected, at(50, 50));
    }
    // The same mask probed inside its region, 60 to 100. Without this check the last case above
    // would also pass if the mask hid everything.
    drawDocument(masked("maskUnits='userSpaceOnUse' x='60' width='40'", white));
    EXPECT_EQ(kRed, at(70, 50));
}

// The mask's region and content are in the masked element's user space,
// its own transform included once: the drawing frame has applied it
// before the mask step.
TEST_F(Mask, FollowsTheMaskedElementsTransformOnce)
{
    const char* white = "<rect width='100' height='100' fill='white'/>";
    // The first units tell the wrong transforms apart. The region 0..50 moved once by 20 covers
    // 20..70. Moved twice it would start at 40 and x = 22 would be white; not moved it would end
    // at 50 and x = 57 would be white.
    for (const char* units : {"maskUnits='userSpaceOnUse' x='0' y='0' width='50' height='100'",
                              "maskContentUnits='objectBoundingBox'",
                              ""}) {
        SCOPED_TRACE(units);
        drawDocument(std::string("<mask id='m' ") + units + ">" + white + "</mask>"
                     "<rect transform='translate(20 0)' width='40' height='100' fill='red'"
                     " mask='url(#m)'/>");
        // The moved rect covers 20 to 60, so the probes lie just outside and just inside both
        // edges.
        EXPECT_EQ(kWhite, at(15, 50));
        EXPECT_EQ(kRed, at(22, 50));
        EXPECT_EQ(kRed, at(57, 50));
        EXPECT_EQ(kWhite, at(65, 50));
    }
}

TEST_F(Mask, HalfOpaqueWhiteContentGivesHalfTheAlpha)
{
    // Half of 255 is 127.5, so the alpha may come out as 127 or 128. Red still reads 255, so the
    // mask must lower the alpha without darkening the colour that is read back.
    drawOverClear(masked("", "<rect width='100' height='100' fill='white' fill-opacity='0.5'/>"));
    EXPECT_NEAR(128, at(50, 50)[3], 1);
    EXPECT_EQ(255, at(50, 50)[0]);
}

TEST_F(Mask, EditingTheContentRedrawsEveryElementUsingTheMask)
{
    // The two users do not overlap: "a" covers 0..40 and "b" covers 50..90, so each probe answers
    // for one element.
    drawDocument("<mask id='m'><rect id='c' width='100' height='100' fill='white'/></mask>"
                 "<rect id='a' width='40' height='40' fill='red' mask='url(#m)'/>"
                 "<rect id='b' x='50' y='50' width='40' height='40' fill='red' mask='url(#m)'/>");
    EXPECT_EQ(kRed, at(20, 20));
    EXPECT_EQ(kRed, at(70, 70));
    // The flags must be clear after drawing, or the checks after the edit would pass without the
    // edit having any effect.
    EXPECT_FALSE(byId("a")->elementChanged());
    EXPECT_FALSE(byId("b")->elementChanged());
    // The edit touches a child of the mask and neither user, so their flags can be set only by way
    // of the mask.
    byId("c")->setAttribute(XPString("fill"), XPString("black"));
    EXPECT_TRUE(byId("a")->elementChanged());
    EXPECT_TRUE(byId("b")->elementChanged());
    redraw();
    EXPECT_EQ(kWhite, at(20, 20));
    EXPECT_EQ(kWhite, at(70, 70));
}

TEST_F(Mask, TheBoxIsTheUnionOfTheChildrensWhateverTheRegion)
{
    // The rect spans 10..30 by 20..30, the circle 60..80 by 50..70 and the moved square 5..6 both
    // ways. Their union is 5..80 by 5..70, hence 75 wide and 65 high. The mask's own region is far
    // from these numbers, so using it would show.
    drawDocument("<mask id='m' x='-50' y='3' width='7' height='1000'>"
                 "<rect x='10' y='20' width='20' height='10'/>"
                 "<circle cx='70' cy='60' r='10'/>"
                 "<g transform='translate(5 5)'><rect x='0' y='0' width='1' height='1'/></g>"
                 "</mask>");
    SVGRectangle box{0, 0, 0, 0};
    ASSERT_TRUE(byId("m")->getUserSpaceUnclippedBBox(m_port, box, kAnimatedValues));
    EXPECT_FLOAT_EQ(5, box.x);
    EXPECT_FLOAT_EQ(5, box.y);
    EXPECT_FLOAT_EQ(75, box.width);
    EXPECT_FLOAT_EQ(65, box.height);

    // A mask without children still answers true. The box holds the earlier 75 by 65 on entry, so
    // the check also shows that it was overwritten.
    drawDocument("<mask id='m' x='0' y='0' width='100' height='100'/>");
    ASSERT_TRUE(byId("m")->getUserSpaceUnclippedBBox(m_port, box, kAnimatedValues));
    EXPECT_FALSE(box.width > 0 && box.height > 0);
}

// An exporting port that records the mask it is handed.
class MaskExportPort : public rendertest::CountingZygPort {
public:
    using CountingZygPort::CountingZygPort;
    // Keeps the arguments for the test and returns the answer the test has chosen, which decides
    // whether the content follows.
    int beginMaskElement(const XPNode* node, SVGMaskUnits units, SVGMaskUnits contentUnits,
                         float x, float y, float width, float height) override
    {
        element = node;
        maskUnits = int(units);
        maskContentUnits = int(contentUnits);
        region = SVGRectangle{x, y, width, height};
        ++begun;
        return answer;
    }
    void endMaskElement() override { ++ended; }

    // The units start at -1, which is neither unit, so a call that never came cannot pass for one
    // with value 0.
    const XPNode* element = nullptr;
    int maskUnits = -1, maskContentUnits = -1;
    SVGRectangle region{0, 0, 0, 0};
    int begun = 0, ended = 0;
    int answer = 0;
};

TEST_F(Mask, AnExportingPortIsHandedTheMaskInUserUnits)
{
    // The fixture's port is replaced by the recording one. Both m_port and m_recorder end up at
    // the same new object, and the old port must not be used after the delete.
    delete m_port;
    auto* port = new MaskExportPort(m_pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
    m_port = m_recorder = port;
    m_port->setClipRect(SVGInt16Rect(0, 0, 100, 100));
    port->import = true;
    port->takesRects = true;
    const std::string mask =
        "<mask id='m' maskUnits='userSpaceOnUse' maskContentUnits='objectBoundingBox' x='10' "
        "y='5%' width='50%' height='30'><rect width='1' height='1' fill='white'/></mask>";
    ASSERT_TRUE(m_shapes.load(mask, "width='100' height='100'"));
    // The mask's own draw is called directly, since drawing the document is not what is tested
    // here.
    byId("m")->draw(m_port, kAnimatedValues);
    EXPECT_EQ(byId("m"), port->element);
    EXPECT_EQ(0, port->maskUnits);
    EXPECT_EQ(1, port->maskContentUnits);
    // Percentages arrive resolved against the 100 by 100 view: y = 5% becomes 5 and width = 50%
    // becomes 50, while the plain numbers 10 and 30 pass unchanged.
    EXPECT_FLOAT_EQ(10, port->region.x);
    EXPECT_FLOAT_EQ(5, port->region.y);
    EXPECT_FLOAT_EQ(50, port->region.width);
    EXPECT_FLOAT_EQ(30, port->region.height);
    EXPECT_EQ(1, port->begun);
    EXPECT_EQ(1, port->ended);
    EXPECT_EQ(1, port->count("beginRectElement 0 0 1 1")) << "the content follows";

    // Answering 2 skips the content and its end.
    port->answer = 2;
    // Drops the recorded calls, so the count below covers the second draw alone. The begun and
    // ended counters belong to the derived class and run on: ended is still 1 from the first draw.
    port->forget();
    byId("m")->draw(m_port, kAnimatedValues);
    EXPECT_EQ(1, port->ended);
    EXPECT_EQ(0, port->count("beginRectElement 0 0 1 1"));
}

TEST_F(Mask, OnANonExportingPortTheMaskDrawsNothingInPlace)
{
    // The red content would fill the view, so drawing it in place would turn the probe red.
    drawDocument("<mask id='m'><rect width='100' height='100' fill='red'/></mask>");
    EXPECT_EQ(kWhite, at(50, 50));
}

} // namespace
