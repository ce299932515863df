// Blend, composite and merge over floods of known bytes, read back by the
// probe in sRGB; the channels each primitive asks of its inputs; the
// blocks a merge of many standard inputs needs.
#include <gtest/gtest.h>

#include <string>

#include "FilterTestSupport.h"
#include "SVGDrawfeBlendElement.h"
#include "SVGDrawfeColorMatrixElement.h"
#include "SVGDrawfeCompositeElement.h"
#include "SVGDrawfeMergeElement.h"

namespace {

using filtertest::FilterDrawingTest;
using filtertest::Pixel;
using filtertest::ProbeElement;
using rendertest::Rgba;

// The primitives inherit sRGB, so flood bytes are combined as written; in the default linearRGB
// the expected bytes would differ. The region, 0 to 100 both ways, reaches far past the 10 x 10
// rect.
const char kFilterStart[] = "<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='100' "
                            "height='100' color-interpolation-filters='sRGB'>";
// Naming no input, the feOffset takes the result just before it, and that is what the probe reads:
// the primitive under test must come last.
const char kProbeAndRect[] = "<feOffset/></filter>"
                             "<rect width='10' height='10' fill='blue' filter='url(#f)'/>";

// Floods "a" and "b" of the given colour and opacity.
std::string floods(const char* a, const char* b)
{
    // Each argument is attribute text pasted into its tag, so it may set colour, opacity or both.
    // What is left out keeps the SVG default: black, or opacity 1.
    return std::string("<feFlood result='a' ") + a + "/><feFlood result='b' " + b + "/>";
}

class FilterCompositingTest : public FilterDrawingTest {
protected:
    // Draws a new document and returns one pixel; until the next draw, further points of the same
    // run can be read with ProbeElement::seenAt.
    Pixel probed(const std::string& primitives, int x = 50, int y = 50)
    {
        drawDocument(kFilterStart + primitives + kProbeAndRect);
        return ProbeElement::seenAt(x, y);
    }
};

struct Case {
    std::string primitives;
    // Alpha first, then red, green and blue, not premultiplied: half-opaque rgb(10,200,30) is
    // {127, 10, 200, 30}.
    Pixel expected;
};

TEST_F(FilterCompositingTest, CompositeOperators)
{
    const std::string halfGreen = "flood-color='rgb(10,200,30)' flood-opacity='0.5'";
    // Arithmetic computes k1 x in x in2 + k2 x in + k3 x in2 + k4 on premultiplied channels: with
    // k2 = k3 = 0.5, red is (200 + 0) / 2 = 100 and green (100 + 100) / 2 = 100. In the first
    // saturating case alpha sums to 3e38 - 9e38 = -6e38, past the range of a float, and must still
    // end as 0.
    const Case cases[] = {
        // An opaque in2 returns "in" exactly, a clear one nothing.
        {floods(halfGreen.c_str(), "flood-color='white'")
             + "<feComposite in='a' in2='b' operator='in'/>",
         {127, 10, 200, 30}},
        {floods(halfGreen.c_str(), "flood-opacity='0'")
             + "<feComposite in='a' in2='b' operator='in'/>",
         {0, 0, 0, 0}},
        {floods("flood-color='rgb(200,100,0)'", "flood-color='rgb(0,100,200)'")
             + "<feComposite in='a' in2='b' operator='arithmetic' k2='0.5' k3='0.5'/>",
         {255, 100, 100, 100}},
        // Alpha is averaged as well: (255 + 0) / 2 rounds to 128, and red
        // 200 / 2 = 100 premultiplied is 199 plain.
        {floods("flood-color='rgb(200,100,0)'", "flood-opacity='0'")
             + "<feComposite in='a' in2='b' operator='arithmetic' k2='0.5' k3='0.5'/>",
         {128, 199, 99, 0}},
        {floods("flood-color='red'", "flood-color='blue'")
             + "<feComposite in='a' in2='b' operator='out'/>",
         {0, 0, 0, 0}},
        {floods("flood-color='red'", "flood-color='blue'")
             + "<feComposite in='a' in2='b' operator='atop'/>",
         {255, 255, 0, 0}},
        {floods("flood-color='red'", "flood-opacity='0'")
             + "<feComposite in='a' in2='b' operator='xor'/>",
         {255, 255, 0, 0}},
        {floods("flood-color='red' flood-opacity='0'", "flood-color='blue'")
             + "<feComposite in='a' in2='b'/>",
         {255, 0, 0, 255}},
        // Coefficients far beyond the pixel range saturate, never wrap.
        {floods("flood-color='rgb(200,100,0)'", "flood-color='rgb(0,100,200)'")
             + "<feComposite in='a' in2='b' operator='arithmetic' k1='3e38' k2='-3e38' "
               "k3='-3e38' k4='-3e38'/>",
         {0, 0, 0, 0}},
        {floods("flood-color='rgb(200,100,0)'", "flood-color='rgb(0,100,200)'")
             + "<feComposite in='a' in2='b' operator='arithmetic' k1='-3e38' k2='3e38' "
               "k3='3e38' k4='0'/>",
         {255, 255, 255, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, probed(c.primitives)) << c.primitives;
}

TEST_F(FilterCompositingTest, ArithmeticK4FillsOnlyTheSubregion)
{
    // Both inputs are clear, so k4 alone decides the result: 0 + 1 in all four channels is opaque
    // white.
    const std::string primitives = floods("flood-opacity='0'", "flood-opacity='0'")
                                   + "<feComposite in='a' in2='b' operator='arithmetic' k4='1' "
                                     "x='20' width='20'/>";
    // The subregion runs from 20 up to but not including 40, so 40 is the first pixel past it.
    // This line must come first: it draws what the next two read.
    EXPECT_EQ((Pixel{255, 255, 255, 255}), probed(primitives, 30, 50));
    EXPECT_EQ((Pixel{0, 0, 0, 0}), ProbeElement::seenAt(10, 50));
    EXPECT_EQ((Pixel{0, 0, 0, 0}), ProbeElement::seenAt(40, 50));
}

TEST_F(FilterCompositingTest, BlendModes)
{
    const std::string opaqueImage = "flood-color='rgb(100,150,200)'";
    // Products are cut, not rounded: multiply gives 200 x 100 / 255 = 78.4 as 78 and 100 x 150 /
    // 255 = 58.8 as 58. Normal mode with an opaque top returns the top, screen with black returns
    // the other input, and a top of opacity 0 adds none of its red.
    const Case cases[] = {
        {floods("flood-color='rgb(200,100,50)'", opaqueImage.c_str())
             + "<feBlend in='a' in2='b' mode='multiply'/>",
         {255, 78, 58, 39}},
        {floods("flood-color='rgb(200,100,50)'", opaqueImage.c_str()) + "<feBlend in='a' in2='b'/>",
         {255, 200, 100, 50}},
        {floods("flood-color='black'", opaqueImage.c_str())
             + "<feBlend in='a' in2='b' mode='screen'/>",
         {255, 100, 150, 200}},
        // 199 at alpha 128 is 100 premultiplied: darken keeps the darker
        // colour, 100 + 120 x 127 / 255.
        {floods("flood-color='rgb(199,199,199)' flood-opacity='0.502'",
                "flood-color='rgb(120,120,120)'")
             + "<feBlend in='a' in2='b' mode='darken'/>",
         {255, 159, 159, 159}},
        {floods("flood-color='rgb(199,199,199)' flood-opacity='0.502'",
                "flood-color='rgb(120,120,120)'")
             + "<feBlend in='a' in2='b' mode='lighten'/>",
         {255, 120, 120, 120}},
        {floods("flood-color='red' flood-opacity='0'", opaqueImage.c_str())
             + "<feBlend in='a' in2='b'/>",
         {255, 100, 150, 200}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, probed(c.primitives)) << c.primitives;
}

TEST_F(FilterCompositingTest, ASecondInputThatNamesNothingDrawsNothing)
{
    for (const char* primitive : {"<feBlend in='a' in2='nothing'/>",
                                  "<feComposite in='a' in2='nothing'/>"}) {
        // The rect has no fill attribute, so unfiltered it would be black, and flood a passed
        // through would be red. White therefore rules out both fallbacks.
        drawDocument(std::string("<filter id='f'><feFlood flood-color='red' result='a'/>")
                     + primitive + "</filter><rect width='10' height='10' filter='url(#f)'/>");
        EXPECT_TRUE(isWhite(5, 5)) << primitive;
        EXPECT_FALSE(sawOutOfMemory()) << primitive;
    }
}

TEST_F(FilterCompositingTest, MergeLaysItsInputsOverEachOtherInsideItsSubregion)
{
    const std::string red = "<feFlood flood-color='red' result='a'/>";
    EXPECT_EQ((Pixel{255, 255, 0, 0}),
              probed(red + "<feMerge x='20' width='20'><feMergeNode in='a'/></feMerge>", 30, 50));
    // Flood a covers these two points as well, so clear pixels here show that the merge cuts its
    // inputs to its own 20 to 40.
    EXPECT_EQ((Pixel{0, 0, 0, 0}), ProbeElement::seenAt(10, 50));
    EXPECT_EQ((Pixel{0, 0, 0, 0}), ProbeElement::seenAt(45, 50));

    // Later nodes lie on top; a node naming nothing is skipped.
    EXPECT_EQ((Pixel{255, 0, 0, 255}),
              probed(red + "<feFlood flood-color='blue' y='40' height='20' result='b'/>"
                           "<feMerge><feMergeNode in='a'/><feMergeNode in='nothing'/>"
                           "<feMergeNode in='b'/></feMerge>"));
    // Blue covers only rows 40 to 59, so red must show at row 20. The check at (50, 50) alone
    // would also pass if the merge kept just its last input.
    EXPECT_EQ((Pixel{255, 255, 0, 0}), ProbeElement::seenAt(50, 20));
}

TEST_F(FilterCompositingTest, AMergeWithoutUsableNodesDrawsNothing)
{
    // An earlier flood must not stand in for an empty merge.
    for (const char* merge : {"<feMerge/>", "<feMerge><feMergeNode in='nothing'/></feMerge>"}) {
        drawDocument(std::string("<filter id='f'><feFlood flood-color='red' result='a'/>") + merge
                     + "</filter><rect width='10' height='10' filter='url(#f)'/>");
        EXPECT_TRUE(isWhite(5, 5)) << merge;
        EXPECT_FALSE(sawOutOfMemory()) << merge;
    }
}

TEST_F(FilterCompositingTest, AMergeOfSixStandardInputsHasTheBlocksItNeeds)
{
    drawDocument("<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='100' "
                 "height='100'><feMerge><feMergeNode in='SourceGraphic'/>"
                 "<feMergeNode in='SourceAlpha'/><feMergeNode in='FillPaint'/>"
                 "<feMergeNode in='StrokePaint'/><feMergeNode in='SourceGraphic'/>"
                 "<feMergeNode in='FillPaint'/></feMerge></filter>"
                 "<rect width='10' height='10' fill='blue' filter='url(#f)'/>");
    EXPECT_FALSE(sawOutOfMemory());
    // FillPaint, last, covers the whole region.
    EXPECT_EQ((Rgba{0, 0, 255, 255}), at(5, 5));
    // This point lies outside the rect, so its blue can only come from FillPaint; at (5, 5)
    // SourceGraphic would give the same colour. Rgba puts alpha last, unlike Pixel.
    EXPECT_EQ((Rgba{0, 0, 255, 255}), at(50, 50));
}

// --- Channels asked of the inputs -------------------------------------------

struct MaskCase {
    const char* primitive; // reads floods "a" and "b", has id "p"
    // Channels wanted of p's own result; fromA and fromB are the masks the floods must then hold.
    int requested;
    int fromA;
    int fromB;
};

TEST_F(FilterCompositingTest, ChannelsEachPrimitiveAsksOfItsInputs)
{
    enum { A = 1, R = 2, G = 4, B = 8, RGB = R | G | B };
    // The operators in and out multiply the first input by the second's alpha, so in2 is asked for
    // A alone. Arithmetic works within one channel and needs no alpha. luminanceToAlpha makes
    // alpha from the three colours and sets the colours to 0, so a request for R reads nothing.
    // hueRotate by 0 leaves red as it is, while 90 degrees mixes all three colours into it.
    const MaskCase cases[] = {
        {"<feBlend id='p' in='a' in2='b'/>", R, R | A, R | A},
        {"<feComposite id='p' in='a' in2='b' operator='in'/>", R, R, A},
        {"<feComposite id='p' in='a' in2='b' operator='out'/>", G, G, A},
        {"<feComposite id='p' in='a' in2='b' operator='arithmetic'/>", R, R, R},
        {"<feComposite id='p' in='a' in2='b'/>", B, B | A, B | A},
        {"<feMerge id='p'><feMergeNode in='a'/><feMergeNode in='b'/></feMerge>", G, G | A, G | A},
        {"<feColorMatrix id='p' in='a' type='luminanceToAlpha'/>", A, RGB, 0},
        {"<feColorMatrix id='p' in='a' type='luminanceToAlpha'/>", R, 0, 0},
        {"<feColorMatrix id='p' in='a' type='matrix' values='0 1 0 0 0'/>", R, G, 0},
        // Coefficients missing from the list count as read.
        {"<feColorMatrix id='p' in='a' type='matrix' values='0 1 0 0 0'/>", A, RGB | A, 0},
        {"<feColorMatrix id='p' in='a' type='saturate'/>", R | A, RGB | A, 0},
        {"<feColorMatrix id='p' in='a' type='hueRotate' values='0'/>", R, R, 0},
        {"<feColorMatrix id='p' in='a' type='hueRotate' values='90'/>", R, RGB, 0},
        {"<feComponentTransfer id='p' in='a'/>", B, B, 0},
    };
    for (const MaskCase& c : cases) {
        // The document is loaded but not drawn, so the masks come from the setChannelReferences
        // call below, which passes them on to p's inputs. A new load for each case keeps the masks
        // of one case out of the next.
        ASSERT_TRUE(m_shapes.load(std::string("<filter id='f'><feFlood id='a' result='a'/>"
                                              "<feFlood id='b' result='b'/>")
                                      + c.primitive + "</filter>",
                                  "width='100' height='100'"));
        auto* primitive = as<SVGDrawfeNodeElement>("p");
        ASSERT_NE(nullptr, primitive) << c.primitive;
        primitive->setChannelReferences(c.requested);
        EXPECT_EQ(c.fromA, as<SVGDrawfeNodeElement>("a")->getChannelReferences()) << c.primitive;
        EXPECT_EQ(c.fromB, as<SVGDrawfeNodeElement>("b")->getChannelReferences()) << c.primitive;
    }
}

} // namespace
