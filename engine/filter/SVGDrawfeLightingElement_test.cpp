// feDiffuseLighting and feSpecularLighting over a 100 x 100 filter region
// in sRGB, read premultiplied by the probe, and the slopes of the lit
// surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CLightingSurface.h"
#include "FilterPrimitiveTestSupport.h"

namespace {

using filtertest::FilterPrimitiveTest;
using filtertest::Pixel;
using filtertest::ProbeElement;

// Reads its input premultiplied, the lighting primitives' own form, so
// that the lit bytes are seen as they were written.
class PremultipliedProbe : public ProbeElement {
public:
    using ProbeElement::ProbeElement;
    // The clone is made as the same type, so a copied probe still asks for premultiplied pixels.
    XPNode* cloneNodeShallow() const override { return new PremultipliedProbe(*this); }
    // On the first reference of either form the input gets one premultiplied reference, whatever
    // form is asked of the probe itself. That pairs with the single premultiplied getNodeOutput
    // call in generateOutput. The call goes straight to SVGDrawfeNodeElement, passing over
    // ProbeElement.
    bool incReferenceCount(bool premultiplied) override
    {
        const bool first = SVGDrawfeNodeElement::incReferenceCount(premultiplied);
        if (first) {
            if (SVGDrawfeNode* input = getInput())
                input->incReferenceCount(true);
        }
        return first;
    }
    unsigned char* generateOutput() override
    {
        SVGDrawfeNode* input = getInput();
        if (!input)
            return nullptr;
        int alphaOnly = 0;
        // The input's buffer is taken over and returned as the probe's own result, so the probe
        // neither allocates nor releases anything.
        unsigned char* pixels = input->getNodeOutput(true, getLinearRGB(), getPassRect(), alphaOnly);
        // In a planning run the buffer holds no picture yet, so nothing is recorded and the run is
        // not counted.
        if (pixels && !owningFilter()->memory().isPlanning()) {
            s_seen.assign(pixels, pixels + getBufferSize());
            s_width = passWidth();
            ++s_runs;
        }
        return pixels;
    }
};

// Covers the whole filter region, so alpha is 255 in every pixel and the surface is flat.
const char* const kWholeRect = "<rect width='100' height='100' fill='red'/>";
// Paints nothing: alpha is 0 everywhere, a flat surface at height 0.
const char* const kNothing = "<rect width='100' height='100' fill='none'/>";
// At 90 degrees the light's direction is the normal of a flat surface, so their dot product is 1.
const char* const kOverhead = "<feDistantLight elevation='90'/>";

class Lighting : public FilterPrimitiveTest {
protected:
    // Each feOffset in the test documents is built as a probe from here on. captureDraft relies on
    // this when it ends its filter with feOffset.
    void SetUp() override
    {
        FilterPrimitiveTest::SetUp();
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawfeOffsetElement,
                                [](const SVGElementArguments& a) -> SVGElementImpl* {
                                    return new PremultipliedProbe(a);
                                });
    }

    std::vector<unsigned char> capture(const std::string& primitives,
                                       const std::string& shape = kWholeRect)
    {
        // Cleared first, so a drawing in which the probe did not run gives an empty vector and not
        // the picture of the drawing before.
        ProbeElement::s_seen.clear();
        drawFiltered(primitives, shape);
        return ProbeElement::s_seen;
    }
    // Every pixel the probe saw, counted by value.
    static int countOf(const Pixel& pixel)
    {
        // A result of 100 * 100 means that the whole region has this one value.
        int count = 0;
        for (int y = 0; y < seenHeight(); ++y) {
            for (int x = 0; x < seenWidth(); ++x)
                count += seen(x, y) == pixel;
        }
        return count;
    }
    static std::string diffuse(const std::string& attributes, const std::string& light)
    {
        return "<feDiffuseLighting " + attributes + ">" + light + "</feDiffuseLighting>";
    }
    static std::string specular(const std::string& attributes, const std::string& light)
    {
        return "<feSpecularLighting " + attributes + ">" + light + "</feSpecularLighting>";
    }
    // The same primitives in a filter of the draft SVG namespace.
    std::vector<unsigned char> captureDraft(const std::string& primitive)
    {
        // The primitives have no prefix and so inherit the draft namespace from the filter
        // element, while the rect outside it does not. The region is given in user space to make
        // the pass 100 x 100, as in the other tests.
        ProbeElement::s_seen.clear();
        drawDocument("<filter xmlns='http://www.w3.org/2000/svg-20000303-stylable' id='f' "
                     "filterUnits='userSpaceOnUse' x='0' y='0' width='100' height='100' "
                     "color-interpolation-filters='sRGB'>"
                     + primitive + "<feOffset/></filter><rect width='100' height='100' fill='red' "
                     "filter='url(#f)'/>");
        return ProbeElement::s_seen;
    }
};

TEST_F(Lighting, AnOverheadLightOnAFlatSurfaceGivesItsColourTimesTheConstant)
{
    capture(diffuse("lighting-color='rgb(200,100,50)' diffuseConstant='1'", kOverhead));
    ASSERT_EQ(100, seenWidth());
    // Pixels are written alpha, red, green, blue. The count includes the border pixels, so the
    // edge of the region must not be taken for a slope.
    EXPECT_EQ(100 * 100, countOf(Pixel{255, 200, 100, 50}));

    capture(diffuse("lighting-color='rgb(200,100,50)' diffuseConstant='0.5'", kOverhead));
    // Diffuse alpha stays 255 while the constant halves the colour: 200, 100 and 50 become 100, 50
    // and 25.
    EXPECT_EQ(100 * 100, countOf(Pixel{255, 100, 50, 25}));

    // Specular: the highlight's alpha is its brightest channel.
    capture(specular("lighting-color='rgb(200,100,50)' specularConstant='1' specularExponent='1'",
                     kOverhead));
    // The largest of 200, 100 and 50 becomes the alpha, which keeps the colour valid as
    // premultiplied: no channel is above its alpha.
    EXPECT_EQ(100 * 100, countOf(Pixel{200, 200, 100, 50}));
}

TEST_F(Lighting, WithoutALightOrWithASpotPointingNowhereTheInputComesBack)
{
    // The picture without a lighting primitive is the reference for both kinds of lighting.
    const std::vector<unsigned char> input = capture("");
    ASSERT_FALSE(input.empty());
    // The spot stands at (10, 20, 30) and points at that same place, so its axis has length 0 and
    // no direction.
    for (const std::string& light :
         {std::string(""), std::string("<feSpotLight x='10' y='20' z='30' pointsAtX='10' "
                                       "pointsAtY='20' pointsAtZ='30'/>")}) {
        SCOPED_TRACE(light);
        EXPECT_EQ(input, capture(diffuse("lighting-color='rgb(200,100,50)'", light)));
        EXPECT_EQ(input, capture(specular("lighting-color='rgb(200,100,50)'", light)));
    }
}

TEST_F(Lighting, APointLightInTheSurfacePlaneLeavesOnlyItsOwnPositionUnlit)
{
    const std::string point = "<fePointLight x='50' y='50' z='0'/>";
    // With nothing painted each normal is (0, 0, 1), and a light at z = 0 lies level with the
    // surface. The dot product is 0 in every pixel: black, but opaque, since diffuse alpha does
    // not depend on the light.
    capture(diffuse("", point), kNothing);
    ASSERT_EQ(100, seenWidth());
    EXPECT_EQ(100 * 100, countOf(Pixel{255, 0, 0, 0}));

    // Lit from the side at 45 degrees to the view everywhere but under
    // the light, where no direction exists.
    capture(specular("", point), kNothing);
    // Pixel (50, 50) is at the light's exact position, so the vector to the light has length 0. It
    // also shows that a pixel is lit at its whole coordinates, not at its centre.
    EXPECT_EQ((Pixel{0, 0, 0, 0}), seen(50, 50));
    EXPECT_EQ(1, countOf(Pixel{0, 0, 0, 0}));
    // The half vector between a level light and the view is 45 degrees from the normal: 255 *
    // 0.7071 = 180.3, written as 180 in alpha and in each colour of the white light.
    EXPECT_EQ((Pixel{180, 180, 180, 180}), seen(10, 70));
}

TEST_F(Lighting, TheLightFollowsTheSlopesOfTheAlpha)
{
    // A square lit from the right (azimuth 0) at a low angle: its right
    // edge faces the light, its left edge faces away.
    const std::string shape = "<rect x='30' y='30' width='40' height='40' fill='red'/>";
    // The square fills pixels 30 to 69 both ways. Columns 70 and 29 are the first ones outside it,
    // where alpha falls away to the right and to the left.
    capture(diffuse("surfaceScale='5'", "<feDistantLight azimuth='0' elevation='10'/>"), shape);
    const Pixel middle = seen(50, 50);
    EXPECT_GT(seen(70, 50)[1], middle[1]);
    EXPECT_LT(seen(29, 50)[1], middle[1]);
    // Rows 30 and 69 are the square's own first and last. Their slopes mirror each other
    // vertically, which a light without a vertical part cannot tell apart.
    EXPECT_EQ(seen(50, 30), seen(50, 69)) << "the light has no vertical part";

    // Azimuth 90 lights the bottom edge instead.
    capture(diffuse("surfaceScale='5'", "<feDistantLight azimuth='90' elevation='10'/>"), shape);
    // The y axis points down, so azimuth 90 shines from below and row 70, just under the square,
    // is the bright one.
    EXPECT_GT(seen(50, 70)[1], seen(50, 50)[1]);
    EXPECT_LT(seen(50, 29)[1], seen(50, 50)[1]);
}

TEST_F(Lighting, ASpotLightsOnlyInsideItsCone)
{
    // Straight down from 20 units above (50, 50): a cone of 30 degrees
    // reaches about 11.5 units out.
    capture(diffuse("", "<feSpotLight x='50' y='50' z='20' pointsAtX='50' pointsAtY='50' "
                        "pointsAtZ='0' limitingConeAngle='30' specularExponent='1'/>"),
            kNothing);
    // Directly under the light the pixel lies on the cone's axis and the surface faces the light,
    // so the default white arrives in full.
    EXPECT_EQ((Pixel{255, 255, 255, 255}), seen(50, 50));
    // 8 units out at height 20 is an angle of about 22 degrees, inside the cone.
    EXPECT_GT(seen(58, 50)[1], 0);
    // 13 units out is about 33 degrees, past the limit of 30. A diffuse pixel outside the cone is
    // black and opaque, not clear.
    EXPECT_EQ((Pixel{255, 0, 0, 0}), seen(63, 50));
    EXPECT_EQ((Pixel{255, 0, 0, 0}), seen(0, 0));
}

TEST_F(Lighting, HugeAndNegativeNumbersNeverMakeAByteOfNothing)
{
    // Each number fits a float, but squares and products of them do not, so infinities and NaN can
    // arise on the way to a byte. The circle adds slopes in many directions.
    for (const std::string& light :
         {std::string("<feSpotLight x='1e38' y='-1e38' z='1e38' pointsAtX='-1e38' "
                      "specularExponent='-1e38'/>"),
          std::string("<fePointLight x='1e38' y='1e38' z='-1e38'/>"),
          std::string("<feDistantLight azimuth='1e38' elevation='-1e38'/>")}) {
        SCOPED_TRACE(light);
        capture(diffuse("surfaceScale='1e38' diffuseConstant='1e38'", light),
                "<circle cx='50' cy='50' r='30' fill='red'/>");
        capture(specular("surfaceScale='-1e38' specularExponent='128'", light),
                "<circle cx='50' cy='50' r='30' fill='red'/>");
        // Only the width is compared: the test asks for a finished picture and not for certain
        // colours.
        EXPECT_EQ(100, seenWidth());
    }
}

TEST_F(Lighting, TheDraftNamespaceColoursWithLightColorAndScalesTheResult)
{
    captureDraft(diffuse("", kOverhead));
    ASSERT_EQ(100, seenWidth());
    // The primitive is drawn although its light has no colour, so the alpha is still 255.
    EXPECT_EQ(100 * 100, countOf(Pixel{255, 0, 0, 0})) << "no lightColor: black";

    // The white lighting-color is there to show that it is not read in this namespace: the pixels
    // have the lightColor value.
    captureDraft(diffuse("lightColor='rgb(200,100,50)' lighting-color='white'", kOverhead));
    EXPECT_EQ(100 * 100, countOf(Pixel{255, 200, 100, 50}));

    // A result scale of 2 halves the alpha and the constant.
    captureDraft(diffuse("lightColor='rgb(200,100,50)' resultScale='2'", kOverhead));
    // 255 / 2 is 127.5, written as 127, and the constant of 1 becomes 0.5, which takes 200 to 100.
    EXPECT_EQ(100 * 100, countOf(Pixel{127, 100, 50, 25}));

    const std::vector<unsigned char> input = captureDraft("");
    // A negative result scale hands the input through unchanged. The reference is drawn in a draft
    // filter too, so that only the primitive differs.
    EXPECT_EQ(input, captureDraft(diffuse("lightColor='white' resultScale='-1'", kOverhead)));
}

TEST(LightingSurface, EdgesAndCornersSumOnlyTheNeighboursThatExist)
{
    // Alpha rising to the right by 10 and downward by 1 per pixel.
    const int width = 4, height = 3;
    // Alpha is the first of the four bytes of a pixel, and the colours stay 0. The highest alpha
    // is 10 * 3 + 2 = 32, far from the byte limit.
    std::vector<unsigned char> pixels(width * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels[(y * width + x) * 4] = static_cast<unsigned char>(10 * x + y);
    }
    const CLightingSurface surface(pixels.data(), width, height);
    // One entry for each pixel of the 4 wide row, as slopesOfRow is asked for columns 0 up to the
    // width.
    CSurfaceSlope slopes[4];
    struct Case {
        int x, y, gx, gy;
        float fx, fy;
    };
    // Inside the kernel spans two steps of 3 + 1 weights; on an edge one
    // of them, or a single row or column of weights 2 + 1.
    for (const Case& c : {Case{1, 1, 80, 8, 0.25f, 0.25f}, Case{0, 1, 40, 6, 0.5f, 1.0f / 3},
                          Case{1, 0, 60, 4, 1.0f / 3, 0.5f}, Case{0, 0, 30, 3, 2.0f / 3, 2.0f / 3},
                          Case{3, 2, 30, 3, 2.0f / 3, 2.0f / 3}, Case{2, 2, 60, 4, 1.0f / 3, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        surface.slopesOfRow(c.y, 0, width, slopes);
        EXPECT_EQ(c.gx, slopes[c.x].gx);
        EXPECT_EQ(c.gy, slopes[c.x].gy);
        float fx, fy;
        surface.factorsAt(c.x, c.y, fx, fy);
        EXPECT_FLOAT_EQ(c.fx, fx);
        EXPECT_FLOAT_EQ(c.fy, fy);
    }
}

} // namespace
