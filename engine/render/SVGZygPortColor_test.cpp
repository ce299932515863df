// What the graphics-manager port paints with: solid colours, alpha,
// gradients (solid, black or a cached gradient server) and patterns
// recorded from a tile, drawn into host pixels.
#include "CZygFactories.h"
#include "CZygUtils.h"
#include "RecentColorPaints.h"
#include "SVGCache.h"
#include "SVGColor.h"
#include "SVGGradient.h"
#include "ZygPortTestSupport.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using rendertest::HostPortTest;
using rendertest::near;
using rendertest::PortMethodSwap;
using rendertest::rgba;

using rendertest::kRed;
using rendertest::kWhite;
using rendertest::Rgba;
const Rgba kBlack = {0, 0, 0, 255};

// SpreadMethodsChooseTheExtendModes expects this type to come back as 0 and this spread as extend
// mode 3.
const SVGGradientType kAxial = SVGGradientType(0);
const SVGSpreadMethod kPad = SVGSpreadMethod(1);

SVGColor color(unsigned char red, unsigned char green, unsigned char blue)
{
    return SVGColor(red, green, blue);
}

class PaintTest : public HostPortTest {
protected:
    // The square covers 10 to 90 both ways, so the tests sample (50, 50) for the paint and (5, 5)
    // for untouched background.
    void fillSquare()
    {
        m_port->RectPath(10, 10, 90, 90);
        m_port->Fill();
    }

    // An axial gradient from x 10 to x 90 over the square.
    SVGCacheKey axial(const SVGGradient* gradient, SVGCache* cache,
                      SVGColorInterpolation interpolation = kSVGColorInterpolationSRGB)
    {
        // The numbers are a start point of (10, 50) and an extent of (80, 0), which puts the end
        // at x = 10 + 80 = 90.
        return m_port->SetGradient(kAxial, kPad, gradient, interpolation, nullptr, 10, 50, 80, 0,
                                   0, 0, cache);
    }

    // Each test gets a fixture of its own, so the entry counts checked below start from an empty
    // cache.
    SVGCache m_cache{1 << 20, 1 << 19};
};

TEST_F(PaintTest, ADeviceColourFillsThePathOnly)
{
    // The second round passes an alpha that is not a number, which validAlpha turns into 1, so
    // both rounds expect the same opaque red.
    for (float alpha : {1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(alpha);
        // Back to white, or the second round could pass on the red left by the first.
        m_pixels.setAll({255, 255, 255, 255});
        m_port->SetAlpha(alpha, true);
        m_port->SetDeviceRGBColor(1, 0, 0);
        fillSquare();
        EXPECT_EQ(rgba(m_pixels, 50, 50), kRed);
        EXPECT_EQ(rgba(m_pixels, 5, 5), kWhite);
    }
}

TEST_F(PaintTest, AlphaIsClampedAndAnSRGBColourPaints)
{
    m_port->SetAlpha(7, true);
    m_port->Set_sRGB_Color(0, 0, 1);
    fillSquare();
    EXPECT_TRUE(near(rgba(m_pixels, 50, 50), {0, 0, 255, 255}, 1));
    // An alpha of -3 is clamped to 0, so the red fill adds nothing and the blue from the fill
    // before must still show.
    m_port->SetAlpha(-3, true);
    m_port->SetDeviceRGBColor(1, 0, 0);
    fillSquare();
    EXPECT_TRUE(near(rgba(m_pixels, 50, 50), {0, 0, 255, 255}, 1));
}

// Colours painted again reuse the paints made for them: each fill must
// still paint its own colour, in whichever space, whatever came between,
// with more colours in turn than are kept.
TEST_F(PaintTest, ColoursPaintedAgainPaintTheirOwnColour)
{
    const float colours[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < 6; ++i) {
            // The step grows with the round: the order is 0 to 5 at first, then 0, 2, 4, 0, 2, 4,
            // then 0, 3, 0, 3, 0, 3.
            const float* c = colours[(i * (round + 1)) % 6];
            SCOPED_TRACE(testing::Message() << round << " " << i);
            // Odd turns use the sRGB call and even ones the device call. In the second round
            // colour 0 comes at turns 0 and 3, so the same numbers are asked for through both
            // calls.
            if (i % 2)
                m_port->Set_sRGB_Color(c[0], c[1], c[2]);
            else
                m_port->SetDeviceRGBColor(c[0], c[1], c[2]);
            fillSquare();
            const Rgba expected = {uint8_t(255 * c[0]), uint8_t(255 * c[1]), uint8_t(255 * c[2]), 255};
            EXPECT_TRUE(near(rgba(m_pixels, 50, 50), expected, 1));
        }
    }
    // A colour not a number matches no kept one, not even itself.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only the fill after the next colour is checked: red must not be mistaken for the entry just
    // made with a component that is not a number.
    m_port->SetDeviceRGBColor(nan, 0, 0);
    m_port->SetDeviceRGBColor(1, 0, 0);
    fillSquare();
    EXPECT_EQ(rgba(m_pixels, 50, 50), kRed);
}

// A colour that comes back after every few others, as a black stroke
// after each of a run of fills, keeps its paint however many colours pass
// through the rest of the kept places.
TEST_F(PaintTest, AColourThatKeepsComingBackKeepsItsPaint)
{
    // Three components a colour, as the port's own spaces take them.
    const CZygColorSpace space(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, false, true));
    ASSERT_TRUE(space.isValid());
    RecentColorPaints recent;
    const float black[] = {0, 0, 0};
    // This handle is held to the end of the test, so the checks below compare against the very
    // object handed out first.
    const CZygPaint first = recent.paintOf(space, black);
    ASSERT_TRUE(first.isValid());
    for (int round = 0; round < 4; ++round) {
        for (int other = 0; other < 3; ++other) {
            // Blue is 1 in all of these, while red and green step by quarters, giving twelve
            // different colours, none of them black.
            const float colour[] = {float(round) / 4, float(other + 1) / 4, 1};
            ASSERT_TRUE(recent.paintOf(space, colour).isValid());
        }
        // Twelve other colours pass in all, but only three between two requests for black, so each
        // request must find the same paint.
        EXPECT_EQ(recent.paintOf(space, black).getObject(), first.getObject()) << round;
    }
    // Once more colours than are kept came between, the colour gets a paint
    // made anew.
    for (int other = 0; other < 4; ++other) {
        // Blue is 0 here, so none of these four repeats a colour from the rounds above. Four new
        // colours in a row, with no request for black between them, are enough to push it out.
        const float colour[] = {1, float(other) / 4, 0};
        ASSERT_TRUE(recent.paintOf(space, colour).isValid());
    }
    EXPECT_NE(recent.paintOf(space, black).getObject(), first.getObject());
}

TEST_F(PaintTest, GradientsOfFewStopsPaintSolidColours)
{
    // Red is set first so that a null gradient can be seen to leave the current colour alone.
    m_port->SetDeviceRGBColor(1, 0, 0);
    EXPECT_EQ(axial(nullptr, &m_cache), SVGCacheKey::kNone);
    fillSquare();
    EXPECT_EQ(rgba(m_pixels, 50, 50), kRed) << "no gradient changes nothing";

    const SVGGradient none(0);
    // Were this alpha still in force, the red already in the square would show through; exact
    // black proves that it was reset to opaque.
    m_port->SetAlpha(0.25f, true);
    EXPECT_EQ(axial(&none, &m_cache), SVGCacheKey::kNone);
    fillSquare();
    EXPECT_EQ(rgba(m_pixels, 50, 50), kBlack) << "no stops paint opaque black";

    m_pixels.setAll({255, 255, 255, 255});
    SVGGradient one(1);
    // Blue at half opacity over white leaves red and green at 255 x 0.5, rounded to 128, and blue
    // at 255.
    ASSERT_TRUE(one.setColorStop(0, 0.5f, color(0, 0, 255), 0.5f));
    EXPECT_EQ(axial(&one, &m_cache), SVGCacheKey::kNone);
    fillSquare();
    EXPECT_TRUE(near(rgba(m_pixels, 50, 50), {128, 128, 255, 255}, 1));
    EXPECT_EQ(m_cache.getEntryCount(), 0) << "a solid colour is not cached";
}

TEST_F(PaintTest, AGradientOfThreeStopsIsDrawnAndCached)
{
    // The stops fall at x 10, 50 and 90 along the axis that axial() lays out.
    SVGGradient three(3);
    three.setColorStop(0, 0, color(255, 0, 0), 1);
    three.setColorStop(1, 0.5f, color(0, 255, 0), 1);
    three.setColorStop(2, 1, color(0, 0, 255), 1);
    const SVGCacheKey key = axial(&three, &m_cache);
    ASSERT_NE(key, SVGCacheKey::kNone);
    // The size is an exact figure, so a change in how a cached gradient's size is worked out has
    // to be carried over to this number.
    EXPECT_EQ(m_cache.getCacheItemSize(key), 2700);
    fillSquare();
    // Measured at the pixel's centre, x = 11.5 is 1.5 of the 40 units from red to green, a shift
    // of about 9.6 in 255, which the tolerance of 10 just admits.
    EXPECT_TRUE(near(rgba(m_pixels, 11, 50), {255, 0, 0, 255}, 10));
    EXPECT_TRUE(near(rgba(m_pixels, 50, 50), {0, 255, 0, 255}, 10));
    EXPECT_TRUE(near(rgba(m_pixels, 89, 50), {0, 0, 255, 255}, 10));

    // The cached server paints again without the gradient.
    m_pixels.setAll({255, 255, 255, 255});
    // Black replaces the gradient as the current paint, so green at the middle can only come from
    // the cached server.
    m_port->SetDeviceRGBColor(0, 0, 0);
    SVGCacheItem* item = m_cache.LockCacheItem(key);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(m_port->SetZygColorServer(*item));
    // The lock is released before the fill, so the port has to go on painting with the server
    // without it.
    m_cache.UnLockCacheItem(key);
    fillSquare();
    EXPECT_TRUE(near(rgba(m_pixels, 50, 50), {0, 255, 0, 255}, 10));

    EXPECT_EQ(axial(&three, nullptr), SVGCacheKey::kNone) << "nothing cached without a cache";
    EXPECT_EQ(m_cache.getEntryCount(), 1);
}

TEST_F(PaintTest, SpreadMethodsChooseTheExtendModes)
{
    SVGGradient two(2);
    // Only the second stop is set. The count of 2 expected below comes from the size given to the
    // constructor.
    two.setColorStop(1, 1, color(255, 255, 255), 1);
    const struct {
        int spread;
        ZygExtendType extend;
    } cases[] = {{1, 3}, {2, 5}, {3, 4}};
    // The expected modes 3, 5 and 4 do not follow the order of the spreads, so a fixed offset
    // between the two numberings would fail here.
    for (const auto& c : cases) {
        m_port->resetGradient(kAxial, SVGSpreadMethod(c.spread), &two);
        // The starting values differ from every expected answer, so a query that left them
        // unwritten would be noticed.
        ZygGradientType type = -1;
        unsigned short stops = 0;
        ZygExtendType extend = 0;
        ASSERT_TRUE(CZygUtils::ZygGradientGetInfo(m_port->getCurrentGradient(), &type, &stops,
                                                  &extend));
        EXPECT_EQ(extend, c.extend) << c.spread;
        EXPECT_EQ(stops, 2);
        EXPECT_EQ(type, 0);
    }
}

// The replacement below is a plain function that can capture nothing, so the record and the way
// back to the original method are kept in globals.
std::vector<uint32_t> gOptionsSet;
PortMethodSwap<decltype(_t_ZygPortInterface::PortOptions)>* gOptionsSwap = nullptr;

uint32_t recordOptions(ZygPort* port, int32_t set, uint32_t options)
{
    gOptionsSet.push_back(options);
    // The call still goes through to the real method, so gOptionsSwap must be set before the port
    // passes on any options.
    return gOptionsSwap->original()(port, set, options);
}

TEST_F(PaintTest, AChangeOfColourInterpolationIsPassedOnOnce)
{
    PortMethodSwap<decltype(_t_ZygPortInterface::PortOptions)> swap(
        m_pixels.port(), &_t_ZygPortInterface::PortOptions, &recordOptions);
    gOptionsSwap = &swap;
    gOptionsSet.clear();
    // The port starts out blending in sRGB, so the first call is a change and is passed on as 0,
    // while the second finds nothing new and returns early.
    m_port->SetColorInterpolation(kSVGColorInterpolationLinearRGB);
    m_port->SetColorInterpolation(kSVGColorInterpolationLinearRGB);
    EXPECT_EQ(gOptionsSet, std::vector<uint32_t>{0});
    // Auto counts as sRGB, so this is a change back and sends the blending bit.
    m_port->SetColorInterpolation(kSVGColorInterpolationAuto);
    EXPECT_EQ(gOptionsSet, (std::vector<uint32_t>{0, 0x2000}));
    // The answer is 0 although 0x2000 was last sent, because the blending bit is kept apart from
    // the caller's options. 16 is 0x10, and with that bit it becomes 0x2010.
    EXPECT_EQ(m_port->SetPortOptions(16), 0u);
    EXPECT_EQ(gOptionsSet.back(), 0x2010u);
    // The swap is a local object, so the global pointer is cleared before it goes out of scope.
    gOptionsSwap = nullptr;
}

TEST_F(PaintTest, AlphaServersNeedNoSurface)
{
    SVGZygPort bare;
    // Two rows of two pixels at one byte each, matching the bounds and row bytes set below.
    uint8_t gray[4] = {128, 128, 128, 128};
    _SVGImageRecord mask;
    mask.bounds = SVGInt16Rect(0, 0, 2, 2);
    mask.baseAddress = gray;
    mask.rowBytes = 2;
    mask.bitsPerPixel = 8;
    void* server = bare.GetAlphaServer(&mask);
    EXPECT_NE(server, nullptr);
    bare.DestroyAlphaServer(server);
    bare.DestroyAlphaServer(nullptr);
    EXPECT_EQ(bare.GetAlphaServer(nullptr), nullptr);
}

TEST_F(PaintTest, AnOversizedPatternTileIsRefused)
{
    const SVGRectangle content = {0, 0, 1, 1};
    // The tile would cover 4000 x 3000 = 12,000,000 units under the identity matrix.
    EXPECT_EQ(m_port->beginPattern(SVGMatrix::identity, {0, 0, 4000, 3000}, content), nullptr);
    // A refused tile must not leave the port believing that a pattern is being recorded.
    EXPECT_FALSE(m_port->drawingPattern());
    // A tile or content without area, or not a number, gives no tile.
    EXPECT_EQ(m_port->beginPattern(SVGMatrix::identity, {0, 0, 10, 10}, {0, 0, 0, 10}), nullptr);
    EXPECT_EQ(m_port->beginPattern(SVGMatrix::identity, {0, 0, NAN, 10}, content), nullptr);
    EXPECT_EQ(m_port->beginPattern(SVGMatrix::identity, {0, 0, INFINITY, 1}, content), nullptr);
}

TEST_F(PaintTest, APatternRepeatsItsTileAndIsCached)
{
    const SVGRectangle tile = {0, 0, 10, 10};
    // Tile and content are the same square under the identity matrix, so nothing is scaled and the
    // samples below can be worked out by hand.
    SVGPort* sub = m_port->beginPattern(SVGMatrix::identity, tile, tile);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(m_port->drawingPattern());
    EXPECT_TRUE(sub->drawingPattern());
    EXPECT_EQ(sub->getParentPort(), m_port);
    sub->SetDeviceRGBColor(1, 0, 0);
    // Only a quarter of the tile is painted, so both its paint and its clear part can be checked.
    sub->RectPath(0, 0, 5, 5);
    sub->Fill();
    // Ending the pattern also makes it the current paint: the fill below sets no colour of its
    // own.
    const SVGCacheKey key = m_port->endPattern(&m_cache);
    EXPECT_FALSE(m_port->drawingPattern());
    ASSERT_NE(key, SVGCacheKey::kNone);
    EXPECT_EQ(m_cache.getCacheItemSize(key), 4496);

    m_port->RectPath(0, 0, 100, 100);
    m_port->Fill();
    EXPECT_TRUE(near(rgba(m_pixels, 2, 2), kRed, 1));
    // 12 is 2 past the tile's width of 10, so this sample and the next fall on the same point of
    // the tile as (2, 2).
    EXPECT_TRUE(near(rgba(m_pixels, 12, 12), kRed, 1));
    EXPECT_TRUE(near(rgba(m_pixels, 22, 2), kRed, 1));
    EXPECT_EQ(rgba(m_pixels, 7, 7), kWhite) << "outside the square the tile is clear";
}

TEST_F(PaintTest, WithoutASurfaceNothingIsPaintedOrMade)
{
    // A port made this way has no surface, so the drawing calls must pass without effect and the
    // calls that make something must answer none or null.
    SVGZygPort bare;
    bare.SetDeviceRGBColor(1, 0, 0);
    bare.RectPath(0, 0, 10, 10);
    bare.Fill();
    SVGGradient two(2);
    EXPECT_EQ(bare.SetGradient(kAxial, kPad, &two, kSVGColorInterpolationSRGB, nullptr, 0, 0, 1,
                               0, 0, 0, &m_cache),
              SVGCacheKey::kNone);
    EXPECT_EQ(bare.beginPattern(SVGMatrix::identity, {0, 0, 1, 1}, {0, 0, 1, 1}), nullptr);
    // No pattern was begun, since beginPattern answered null, and ending one must still be
    // harmless and cache nothing.
    EXPECT_EQ(bare.endPattern(&m_cache), SVGCacheKey::kNone);
    EXPECT_EQ(m_cache.getEntryCount(), 0);
}

} // namespace
