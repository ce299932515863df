// Gradients painting shapes: stop tables, the reference chain, geometry
// that collapses, caching across transform changes, and cycles and long
// chains of references.
#include <sstream>

#include "SVGCachedCZygPaint.h"
#include "SVGColor.h"
#include "SVGDrawGradientElements.h"
#include "SVGGradient.h"
#include "ShapeTestSupport.h"
#include "XPAllocationTally.h"

namespace {

using rendertest::near;
using rendertest::ShapePortTest;
using Rgba = std::array<int, 4>;

// stopsOf() returns an empty vector both when no gradient is found and when the gradient has no
// table, so tests that index the result assert its size first.
class Gradients : public ShapePortTest {
protected:
    SVGGradientElementImpl* gradient(const char* id)
    {
        return m_shapes.shape<SVGGradientElementImpl>(id);
    }

    // Offset, red, green, blue and opacity of each stop of the gradient's
    // own table.
    std::vector<std::array<float, 5>> stopsOf(const char* id)
    {
        std::vector<std::array<float, 5>> stops;
        SVGGradientElementImpl* element = gradient(id);
        SVGGradient* table = element ? element->getSVGGradient(nullptr) : nullptr;
        // A short counts far enough: a table holds at most 32767 stops, so i can reach the count
        // without overflowing.
        for (short i = 0; table && i < table->getCount(); ++i) {
            // The starting values of -1 lie outside the range of offsets and opacities, so a value
            // getColorStop did not fill in would stand out in a comparison.
            float offset = -1;
            float opacity = -1;
            SVGColor color;
            table->getColorStop(i, &offset, color, &opacity);
            stops.push_back({offset, float(color.getRed()), float(color.getGreen()),
                             float(color.getBlue()), opacity});
        }
        return stops;
    }
};

TEST_F(Gradients, ALinearGradientRunsAcrossTheBox)
{
    draw("<linearGradient id='g'><stop offset='0' stop-color='red'/>"
         "<stop offset='1' stop-color='blue'/></linearGradient>"
         "<rect id='s' width='100' height='100' fill='url(#g)'/>");
    EXPECT_TRUE(near(at(0, 50), Rgba{255, 0, 0, 255}, 3));
    EXPECT_TRUE(near(at(99, 50), Rgba{0, 0, 255, 255}, 3));
    // The pixel's centre is at 50.5 of 100, so the exact mix is about 126 red and 129 blue; the
    // tolerance of 3 covers that half pixel here and at both edges.
    EXPECT_TRUE(near(at(50, 50), Rgba{128, 0, 127, 255}, 3));
    auto* linear = m_shapes.shape<SVGDrawLinearGradientElement>("g");
    ASSERT_NE(linear, nullptr);
    // The vector is kept in fractions of the box, not in pixels: its length is 1 although the rect
    // is 100 wide.
    EXPECT_FLOAT_EQ(linear->getVectorLength(), 1.0f);
    EXPECT_FLOAT_EQ(linear->getVectorAngle(), 0.0f);
}

TEST_F(Gradients, ColourInterpolationAndStopOpacityShapeTheMiddleOfTheGradient)
{
    struct Case {
        const char* gradient; // attributes of the gradient
        const char* group;    // of the group around it
        const char* last;     // the last stop's colour and opacity
        // Read back with colour and alpha apart. Half red and half blue is 128, 0, 127 in sRGB,
        // but 188 in linearRGB, where half the light encodes to a higher value. Opacity is
        // interpolated separately from colour: with a black last stop at 0.05, red stays at 128
        // and alpha is (1 + 0.05) / 2 = 0.525 of 255, or 134.
        Rgba middle;
    } const cases[] = {
        {"", "", "stop-color='blue'", {128, 0, 127, 255}},
        {"color-interpolation='sRGB'", "", "stop-color='blue'", {128, 0, 127, 255}},
        {"color-interpolation='linearRGB'", "", "stop-color='blue'", {188, 0, 188, 255}},
        {"style='color-interpolation: linearRGB'", "", "stop-color='blue'", {188, 0, 188, 255}},
        {"", "color-interpolation='linearRGB'", "stop-color='blue'", {188, 0, 188, 255}},
        {"", "", "stop-color='blue' stop-opacity='0'", {128, 0, 127, 127}},
        {"", "", "stop-color='black' stop-opacity='0.05'", {128, 0, 0, 134}},
    };
    for (const Case& c : cases) {
        // Each case starts from transparent pixels, since over an opaque background the alpha read
        // back would not be the gradient's own, and the case before would show through.
        m_pixels.setAll({0, 0, 0, 0});
        draw(std::string("<g ") + c.group + "><linearGradient id='g' " + c.gradient
             + "><stop offset='0' stop-color='red'/><stop offset='1' " + c.last
             + "/></linearGradient></g><rect id='s' width='100' height='100' fill='url(#g)'/>");
        // The gradient is found by its id although it sits inside the group; the group matters
        // only for the color-interpolation it hands down.
        EXPECT_TRUE(near(at(50, 50), c.middle, 3))
            << c.gradient << c.group << c.last << ": " << at(50, 50)[0] << " " << at(50, 50)[1]
            << " " << at(50, 50)[2] << " " << at(50, 50)[3];
    }
}

TEST_F(Gradients, StopTablesKeepOffsetsInOrderAndInRange)
{
    ASSERT_TRUE(m_shapes.load(
        "<linearGradient id='g'><stop offset='0.5'/><stop offset='0.2'/><stop offset='0.8'/>"
        "<stop offset='150%'/></linearGradient>"
        "<linearGradient id='n'><stop offset='-1' stop-color='red' stop-opacity='0.25'/>"
        "<stop offset='1' stop-color='currentColor' color='lime'/></linearGradient>"
        "<linearGradient id='none'/>"));
    const auto stops = stopsOf("g");
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_FLOAT_EQ(stops[0][0], 0.5f);
    // The offset 0.2 comes after 0.5 and is raised to it, so offsets never decrease along the
    // table.
    EXPECT_FLOAT_EQ(stops[1][0], 0.5f);
    EXPECT_FLOAT_EQ(stops[2][0], 0.8f);
    // 150% is 1.5, which is cut to 1.
    EXPECT_FLOAT_EQ(stops[3][0], 1.0f);
    // A stop without stop-color is black, not none.
    EXPECT_EQ((std::array<float, 5>{0.5f, 0, 0, 0, 1}), stops[0]);

    const auto other = stopsOf("n");
    ASSERT_EQ(other.size(), 2u);
    // The offset of -1 is raised to 0, while the stop's colour and its opacity of 0.25 are kept as
    // given.
    EXPECT_EQ((std::array<float, 5>{0, 255, 0, 0, 0.25f}), other[0]);
    // currentColor is the stop's computed colour.
    EXPECT_EQ((std::array<float, 5>{1, 0, 255, 0, 1}), other[1]);
    // A gradient without stops has a null table, which stopsOf() turns into an empty vector.
    EXPECT_TRUE(stopsOf("none").empty());
}

TEST_F(Gradients, AStoplessGradientTakesItsReferencesStopsAndKeepsItsOwnAttributes)
{
    // The base runs from top to bottom, so using its vector instead of the referring gradient's
    // would make the colour change with y.
    draw("<linearGradient id='base' x2='0' y2='1'><stop offset='0' stop-color='red'/>"
         "<stop offset='1' stop-color='blue'/></linearGradient>"
         "<linearGradient id='g' xlink:href='#base' x2='1' y2='0'/>"
         "<rect id='s' width='100' height='100' fill='url(#g)'/>");
    // Horizontal, as the referring gradient says, with the base's stops.
    EXPECT_TRUE(near(at(2, 10), Rgba{250, 0, 5, 255}, 4));
    EXPECT_TRUE(near(at(97, 10), Rgba{5, 0, 250, 255}, 4));
    // The same colour at y 10 and y 90 shows that nothing of the base's vertical vector is left.
    EXPECT_TRUE(near(at(97, 90), Rgba{5, 0, 250, 255}, 4));

    // The attributes are split over the chain: the transform, units, radius and stop come from the
    // base, and only cx from the referring gradient.
    ASSERT_TRUE(m_shapes.load(
        "<radialGradient id='base' gradientTransform='translate(5 6)' gradientUnits='userSpaceOnUse'"
        " r='30'><stop/></radialGradient>"
        "<radialGradient id='g' xlink:href='#base' cx='10'/>"));
    SVGGradientElementImpl::ChainValues values;
    gradient("g")->getInheritedValues(nullptr, values);
    EXPECT_EQ(values.units, SVGGradientElementImpl::kUserSpaceOnUse);
    // Neither gradient gives a spread method, so the gathered value is the default, pad, and not
    // the "not given" code 0.
    EXPECT_EQ(values.spread, SVGGradientElementImpl::kPad);
    EXPECT_EQ(values.matrix, (SVGMatrix{1, 0, 0, 1, 5, 6}));
    EXPECT_FLOAT_EQ(values.lengths[0].value, 10);
    // Lengths are in the order cx, cy, r, fx, fy, so index 2 is the base's radius.
    EXPECT_FLOAT_EQ(values.lengths[2].value, 30);
    // fx follows the chain's cx.
    EXPECT_FLOAT_EQ(values.lengths[3].value, 10);
    EXPECT_NE(values.stops, nullptr);
}

TEST_F(Gradients, CollapsedGeometryPaintsTheLastStop)
{
    // On transparent pixels, so that the opacity shows.
    m_pixels.setAll({0, 0, 0, 0});
    draw("<radialGradient id='g' r='0'><stop offset='0' stop-color='red'/>"
         "<stop offset='1' stop-color='blue' stop-opacity='0.5'/></radialGradient>"
         "<rect id='s' width='100' height='100' fill='url(#g)'/>");
    EXPECT_TRUE(near(at(50, 50), Rgba{0, 0, 255, 128}, 1));
    // A corner is checked as well as the centre, because the last stop has to fill the whole area
    // and not just a circle.
    EXPECT_TRUE(near(at(1, 98), Rgba{0, 0, 255, 128}, 1));

    m_pixels.setAll({255, 255, 255, 255});
    // Only the x values are given and y1 and y2 default to the same value, so both ends of the
    // vector are one point.
    draw("<linearGradient id='g' x1='0.3' x2='0.3'><stop offset='0' stop-color='red'/>"
         "<stop offset='1' stop-color='lime'/></linearGradient>"
         "<rect id='s' width='100' height='100' fill='url(#g)'/>");
    EXPECT_EQ(at(10, 10), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(90, 90), (Rgba{0, 255, 0, 255}));

    // A negative radius is an error: the paint's fallback colour is used.
    m_pixels.setAll({255, 255, 255, 255});
    draw("<radialGradient id='g' r='-1'><stop offset='0' stop-color='red'/>"
         "<stop offset='1' stop-color='blue'/></radialGradient>"
         "<rect id='s' width='100' height='100' fill='url(#g) lime'/>");
    // Blue here would mean that the negative radius had been treated like a radius of 0.
    EXPECT_EQ(at(50, 50), (Rgba{0, 255, 0, 255}));
}

TEST_F(Gradients, AFocusOutsideTheCircleMovesOntoIt)
{
    draw("<radialGradient id='g' fx='2' fy='0.5'><stop offset='0' stop-color='red'/>"
         "<stop offset='1' stop-color='blue'/></radialGradient>"
         "<rect id='s' width='100' height='50' fill='url(#g)'/>");
    auto* radial = m_shapes.shape<SVGDrawRadialGradientElement>("g");
    ASSERT_NE(radial, nullptr);
    // The focus is 1.5 from the centre at 0.5, three times the radius of 0.5, so the ratio is held
    // at 1. With fy equal to cy the focus stays level with the centre, at angle 0.
    EXPECT_FLOAT_EQ(radial->getFocusRatio(), 1.0f);
    EXPECT_FLOAT_EQ(radial->getFocusAngle(), 0.0f);
    EXPECT_FLOAT_EQ(radial->getRadius(), 0.5f);
}

TEST_F(Gradients, ATransformChangeKeepsTheCachedGradient)
{
    cacheRects();
    SVGElementImpl* element =
        draw("<linearGradient id='g'><stop offset='0' stop-color='red'/>"
             "<stop offset='1' stop-color='blue'/></linearGradient>"
             "<rect id='s' width='100' height='100' fill='url(#g)'/>");
    auto* rect = dynamic_cast<SVGBasePathElementImpl*>(element);
    ASSERT_NE(rect, nullptr);
    // The key of the gradient kept for the fill; without a valid key here the comparison after the
    // transform would prove nothing.
    const SVGCacheKey paint = rect->getFillPaintServer();
    ASSERT_NE(paint, SVGCacheKey::kNone);
    EXPECT_TRUE(rect->transformLayout(*m_port, SVGMatrix{2, 0, 0, 2, 0, 0}));
    EXPECT_EQ(rect->getFillPaintServer(), paint);
    // An unchanged key is not enough: the item must still be in the cache under it. A lock that
    // succeeded is released again, and a null item has nothing to unlock.
    SVGCacheItem* item = m_cache.LockCacheItem(paint);
    EXPECT_NE(item, nullptr);
    if (item)
        m_cache.UnLockCacheItem(paint);
}

TEST_F(Gradients, ReferenceCyclesAndLongChainsEnd)
{
    // Two gradients naming each other: neither has stops, so the fallback
    // paints.
    draw("<linearGradient id='a' xlink:href='#b'/><linearGradient id='b' xlink:href='#a'/>"
         "<rect id='s' width='100' height='100' fill='url(#a) lime'/>");
    // The walk from a goes to b and ends there, since a has been visited, and it has found no
    // stops.
    EXPECT_EQ(at(50, 50), (Rgba{0, 255, 0, 255}));
    // A gradient naming itself keeps its own stops.
    draw("<linearGradient id='a' xlink:href='#a'><stop stop-color='blue'/></linearGradient>"
         "<rect id='s' width='100' height='100' fill='url(#a) lime'/>");
    // The only stop fills the whole rect with its colour; lime would mean that the reference to
    // itself had cost the gradient its stops.
    EXPECT_EQ(at(50, 50), (Rgba{0, 0, 255, 255}));

    // Ten thousand gradients, each naming the next; the last holds the stops.
    std::ostringstream body;
    const int count = 10000;
    // Stops one short of the count, because the last gradient has no reference and is written
    // separately with the stops.
    for (int i = 0; i < count - 1; ++i)
        body << "<linearGradient id='g" << i << "' xlink:href='#g" << i + 1 << "'/>";
    body << "<linearGradient id='g" << count - 1 << "'><stop stop-color='red'/>"
         << "<stop offset='1' stop-color='red'/></linearGradient>"
         << "<rect id='s' width='100' height='100' fill='url(#g0) lime'/>";
    draw(body.str());
    // Both stops are red, so the position does not matter: red means the walk reached the last
    // gradient, and lime that it gave up on the way.
    EXPECT_EQ(at(50, 50), (Rgba{255, 0, 0, 255}));
}

TEST_F(Gradients, AnExportingPortHearsOfTheGradientAndItsStops)
{
    // Makes the recorder act as an exporting port. The gradient itself has the id s, which the
    // other tests give to the painted shape.
    m_recorder->import = true;
    draw("<linearGradient id='s'><stop offset='0.25'/><stop offset='1'/></linearGradient>");
    // The order matters as much as the names: each stop is closed before the next opens, and all
    // of them lie between the gradient's begin and end.
    EXPECT_EQ(m_recorder->log,
              (std::vector<std::string>{"beginLinearGradientElement",
                                        "beginGradientStopElement 0.250000",
                                        "endGradientStopElement",
                                        "beginGradientStopElement 1.000000",
                                        "endGradientStopElement", "endLinearGradientElement"}));
}

TEST_F(Gradients, AFlatBoxKeepsTheGradientsOwnScaleAcrossIt)
{
    // A horizontal line: the box has no height, which takes 1.
    draw("<linearGradient id='g' x2='0' y2='1'><stop offset='0' stop-color='red'/>"
         "<stop offset='1' stop-color='blue'/></linearGradient>"
         "<line id='s' x1='10' y1='50' x2='90' y2='50' stroke='url(#g)' stroke-width='10'/>");
    auto* linear = m_shapes.shape<SVGDrawLinearGradientElement>("g");
    ASSERT_NE(linear, nullptr);
    // The vector runs from 0, 0 to 0, 1, which is down the page; an angle of -90 is downwards, as
    // y grows that way.
    EXPECT_FLOAT_EQ(linear->getVectorAngle(), -90.0f);
    EXPECT_NE(at(50, 50), (Rgba{255, 255, 255, 255}));
}

} // namespace

namespace {

// A gradient of more stops than its table holds is refused while it is
// parsed: the parse ends at the first stop past the limit, holding about
// what the stops up to the limit hold (counted by the allocator, not the
// clock), and says why on the status line.
TEST_F(Gradients, AGradientOfMoreStopsThanItsTableHoldsIsRefusedWhileParsed)
{
    // All the stops have one offset and colour, so each costs about the same memory and the
    // average for a few can be scaled up to many.
    const auto stops = [](int count) {
        std::string body = "<linearGradient id='g'>";
        for (int i = 0; i < count; ++i)
            body += "<stop offset='0.5' stop-color='#102030'/>";
        return body + "</linearGradient><rect width='10' height='10' fill='url(#g)'/>";
    };
    // The most the parse of the document held beyond what was held before.
    const auto parse = [this](const std::string& body, bool& loaded) {
        // The former document goes before the measurement starts; freed later, its bytes would be
        // counted in the starting amount and make the difference too small.
        m_shapes.document.reset();
        m_shapes.context.statuses.clear();
        svgRestartAllocationPeak();
        const long long before = svgAllocationTally().heldBytes;
        loaded = m_shapes.load(body);
        return svgAllocationTally().peakHeldBytes - before;
    };
    bool loaded = false;
    const int few = 1000;
    // The average includes the fixed cost of the document, spread over 1000 stops.
    const long long perStop = parse(stops(few), loaded) / few;
    ASSERT_TRUE(loaded);
    // Stops with equal offsets are not merged.
    EXPECT_EQ(stopsOf("g").size(), size_t(few));

    const long long held = parse(stops(2 * SVGGradient::kMaxStops), loaded);
    EXPECT_FALSE(loaded);
    // Allows a quarter more than the stops up to the limit would take; holding all of the stops
    // given, twice the limit, would take about 2 times that amount and fail.
    EXPECT_LT(held, perStop * SVGGradient::kMaxStops * 5 / 4);
    int parsedStops = 0;
    // The refused document still holds what was parsed, so its gradient can be found and its
    // children counted.
    for (XPNode* child = gradient("g")->getXPFirstChild(); child; child = child->getXPNextSibling())
        ++parsedStops;
    // The one extra child is the stop that passed the limit: it is already in the tree when the
    // parse ends.
    EXPECT_EQ(parsedStops, SVGGradient::kMaxStops + 1);
    ASSERT_FALSE(m_shapes.context.statuses.empty());
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the text and leaves the column open.
    EXPECT_EQ(m_shapes.context.statuses.back().text.rfind(
                  "a gradient has more stops than the limit of 32767: line 1, column ", 0),
              0u)
        << m_shapes.context.statuses.back().text;
}

} // namespace
