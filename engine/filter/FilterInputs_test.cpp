// What a primitive's inputs name, and what the standard inputs hold: the
// element's fill and stroke paints, its alpha, drawn once.
#include <gtest/gtest.h>

#include "FilterTestSupport.h"
#include "SVGFilterAtoms.h"
#include "XPAtom.h"

namespace {

using filtertest::FilterDrawingTest;
using filtertest::Pixel;
using filtertest::ProbeElement;

class FilterInputs : public FilterDrawingTest {
protected:
    SVGDrawfeNodeElement* primitive(const char* id) { return as<SVGDrawfeNodeElement>(id); }
    SVGDrawfeNode* input(const char* name)
    {
        return as<SVGDrawFilterElement>("f")->getStandardInput(XPAtom::stringID(XPString(name)));
    }
    SVGDrawfeNode* named(const char* id, const char* name)
    {
        // The lookup is made from the primitive with this id, because the answer depends on its
        // place in the filter.
        return primitive(id)->findNamedNode(XPString(name));
    }
};

TEST_F(FilterInputs, NamesDenoteStandardInputsAndThePrimitivesBefore)
{
    drawDocument("<filter id='f'>"
                 "<feFlood id='a' result='x'/>"
                 "<feFlood id='b' result='x'/>"
                 "<feFlood id='c' result='SourceAlpha'/>"
                 "<feOffset id='d' in='x' result='d'/>"
                 "<feOffset id='e'/>"
                 "</filter>");
    // The later of two equal results.
    EXPECT_EQ(primitive("b"), named("d", "x"));
    // No name: the previous primitive, or SourceGraphic for the first.
    EXPECT_EQ(primitive("d"), named("e", ""));
    EXPECT_EQ(input("SourceGraphic"), named("a", ""));
    // A standard input cannot be shadowed by a result.
    EXPECT_EQ(input("SourceAlpha"), named("e", "SourceAlpha"));
    // One's own result, a later one, or an unknown name: no input.
    EXPECT_EQ(nullptr, named("d", "d"));
    EXPECT_EQ(nullptr, named("a", "d"));
    EXPECT_EQ(nullptr, named("e", "nothing"));
    for (const char* name : {"SourceGraphic", "SourceAlpha", "BackgroundImage", "BackgroundAlpha",
                             "FillPaint", "StrokePaint"})
        EXPECT_NE(nullptr, input(name)) << name;
    EXPECT_EQ(nullptr, input("result"));
}

TEST_F(FilterInputs, APrimitiveWithoutItsInputDrawsNothing)
{
    drawDocument("<filter id='f'><feOffset in='missing'/></filter>"
                 "<rect width='10' height='10' fill='blue' filter='url(#f)'/>");
    // White also shows that the unknown name does not fall back to SourceGraphic, which would give
    // blue.
    EXPECT_TRUE(isWhite(5, 5));
    EXPECT_FALSE(sawOutOfMemory());
}

TEST_F(FilterInputs, FillPaintIsTheFillColourAtItsOpacity)
{
    // Opacity becomes the alpha byte by cutting: 0.5 x 255 = 127.5 gives 127 and 0.2 x 255 gives
    // 51, while the colour stays unpremultiplied.
    struct Case {
        const char* rect;
        const char* input;
        Pixel expected;
    } cases[] = {
        {"fill='red' fill-opacity='0.5'", "FillPaint", {127, 255, 0, 0}},
        {"fill='none'", "FillPaint", {255, 0, 0, 0}},
        {"fill='red'", "StrokePaint", {0, 0, 0, 0}},
        {"fill='none' stroke='blue' stroke-opacity='0.2'", "StrokePaint", {51, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        drawDocument(std::string("<filter id='f'><feOffset in='") + c.input
                     + "' color-interpolation-filters='sRGB'/></filter><rect width='10' "
                       "height='10' "
                     + c.rect + " filter='url(#f)'/>");
        // Throughout the pass (the region from -1 to 11, cut at the view's
        // edge).
        EXPECT_EQ(c.expected, ProbeElement::seenAt(0, 0)) << c.rect;
        EXPECT_EQ(c.expected, ProbeElement::seenAt(10, 10)) << c.rect;
        // The region from -1 to 11 is 12 pixels wide; cut at 0 it keeps 11, so (10, 10) above is
        // the last pixel of the pass.
        EXPECT_EQ(11, ProbeElement::s_width);
    }
}

TEST_F(FilterInputs, ABoundingBoxGradientFillPaintCoversOnlyTheBox)
{
    // Both stops are red, so only the gradient's coverage is tested, not its colours.
    drawDocument("<linearGradient id='g' gradientUnits='objectBoundingBox'><stop offset='0' stop-color='red'/>"
                 "<stop offset='1' stop-color='red'/></linearGradient>"
                 "<filter id='f'><feOffset in='FillPaint' color-interpolation-filters='sRGB'/>"
                 "</filter><rect x='10' y='10' width='20' height='20' fill='url(#g)' "
                 "filter='url(#f)'/>");
    // The region starts 2 user units before the box.
    EXPECT_EQ((Pixel{255, 255, 0, 0}), ProbeElement::seenAt(12, 12));
    // The region starts at 8, so the box's 10 to 30 is 2 to 22 here, and 21 is its last pixel. The
    // 1 and 23 below lie outside the box, where FillPaint is clear.
    EXPECT_EQ((Pixel{255, 255, 0, 0}), ProbeElement::seenAt(21, 21));
    EXPECT_EQ(0, ProbeElement::seenAt(1, 12)[0]);
    EXPECT_EQ(0, ProbeElement::seenAt(12, 23)[0]);
}

// A rect that counts how often it is drawn.
class CountedRect : public SVGDrawRectElement {
public:
    // Static because the rects are made while a document loads and the test holds no pointer to
    // them; it must be set to 0 before a count.
    static int s_draws;
    using SVGDrawRectElement::SVGDrawRectElement;
    CountedRect(const CountedRect& other) = default;
    // A clone made by the base class would be a plain rect whose draws go uncounted.
    XPNode* cloneNodeShallow() const override { return new CountedRect(*this); }
    void draw(SVGPort* port, ValuesBlockSelector block) override
    {
        ++s_draws;
        SVGDrawRectElement::draw(port, block);
    }
};
int CountedRect::s_draws = 0;

TEST_F(FilterInputs, SourceAlphaKeepsOnlyAlphaAndDrawsTheElementOnce)
{
    // Must come before drawDocument: the maker is used when the document's rect is created.
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawRectElement,
                            [](const SVGElementArguments& a) -> SVGElementImpl* {
                                return new CountedRect(a);
                            });
    CountedRect::s_draws = 0;
    drawDocument("<filter id='f'><feOffset in='SourceAlpha'/></filter>"
                 "<rect x='10' y='10' width='20' height='20' fill='red' fill-opacity='0.5' "
                 "filter='url(#f)'/>");
    // Drawing the element a second time, say once for the page and once for the input, would count
    // 2.
    EXPECT_EQ(1, CountedRect::s_draws);
    EXPECT_EQ(1, ProbeElement::s_runs);
    // The region starts at 8, so this is user point (18, 18), inside the rect, and (0, 0) is (8,
    // 8), outside it.
    const Pixel inside = ProbeElement::seenAt(10, 10);
    // Half of 255 may end as 127 or 128.
    EXPECT_NEAR(128, inside[0], 1);
    EXPECT_EQ(0, inside[1] | inside[2] | inside[3]);
    EXPECT_EQ((Pixel{0, 0, 0, 0}), ProbeElement::seenAt(0, 0));
}

TEST_F(FilterInputs, SourceGraphicPassedOnDrawsTheElement)
{
    drawDocument("<filter id='f'><feOffset/></filter>"
                 "<rect x='10' y='10' width='20' height='20' fill='red' filter='url(#f)'/>");
    // No in attribute means SourceGraphic for the first primitive, and an offset of 0 leaves it in
    // place, so the rect appears where it would unfiltered.
    EXPECT_TRUE(isRed(15, 15));
    EXPECT_TRUE(isWhite(35, 15));
}

} // namespace
