// Calibrated colour in our own libZyg: profiles read through our colour
// engine, colour spaces made from them, and colours converted into the
// port's destination profile (sRGB unless the port is given another).
#include "ICCProfileTestSupport.h"
#include "ZygRasterTestSupport.h"

#include <cstdlib>

namespace {

using namespace graphicstest;

// An 8-bit value within tolerance of the expected one.
::testing::AssertionResult near(int actual, int expected, int tolerance)
{
    // Both ends count: with 55 expected and a tolerance of 2, 53 to 57 pass. Pixel bytes widen to
    // int on the way in, so the difference can go below zero without wrapping.
    if (std::abs(actual - expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// The helpers form a chain: profile bytes become a colour engine handle, the handle a libZyg
// profile, the profile a colour space, and the space a constant paint that fills the port. Most
// expected values are one mid gray seen through different destinations: 128 where nothing is
// converted, 55 where sRGB goes into linear light.
class CZygCalibratedColorTest : public StartedZygTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result. After
    // a failure the caller goes on with whatever handle was left, null unless the engine wrote
    // one.
    static PimProfile* pimProfile(const std::vector<uint8_t>& bytes)
    {
        PimProfile* profile = nullptr;
        EXPECT_EQ(CPim::MakeBufferProfile(&profile, bytes.data(), static_cast<uint32_t>(bytes.size())), kPimNoErr);
        return profile;
    }

    // The default intent of -1 is stored as given, and GetIntent answers the same -1.
    static CZygColorProfile profile(PimProfile* pim, VLMRenderIntent intent = -1)
    {
        return CZygColorProfile(CZygNewColorProfile::NewICCProfile(intent, pim, nullptr));
    }

    // With alpha, a colour of this space takes one more component, and it comes first: four floats
    // over an RGB profile instead of three.
    static CZygColorSpace calibrated(const CZygColorProfile& from, bool alpha)
    {
        return CZygColorSpace(CZygNewColorSpace::NewCalColorSpace(from, alpha, false));
    }

    // Fills the whole port with the colour (components alpha first when
    // the space has alpha) and answers the first pixel.
    static std::vector<uint8_t> fillWith(HostPixels& pixels, PortCalls& calls, const CZygColorSpace& space,
                                         std::vector<float> components)
    {
        // Only the pointer goes along, not the length, so the vector must hold as many floats as
        // the space has components: {1, 0.5, 0.5, 0.5} for RGB with alpha, {0.5} for gray without.
        const CZygPaint paint(CZygNewPaint::NewConstantServer(space, components.data()));
        EXPECT_TRUE(paint.isValid());
        calls.m.SetColorServer(calls.object, paint.getObject(), nullptr, 0);
        // The ports in these tests are 4 by 4, so this overwrites what an earlier fill left, and
        // pixel (1, 1) lies clear of the edges.
        calls.fillRect(0, 0, 4, 4);
        return pixels.pixel(1, 1);
    }

    // The control for the calibrated fills: device 0.5 is 127.5 of 255, stored as 128 whatever the
    // destination. It replaces the port's current colour, so a calibrated fill after it has to set
    // its paint again.
    static std::vector<uint8_t> fillDeviceGray(HostPixels& pixels, PortCalls& calls)
    {
        calls.color(0.5f, 0.5f, 0.5f);
        calls.fillRect(0, 0, 4, 4);
        return pixels.pixel(1, 1);
    }

    // Built afresh for each test, since gtest makes a new fixture object for every one.
    const std::vector<uint8_t> m_linear = linearRGBProfile();
};

TEST_F(CZygCalibratedColorTest, ProfilesAreReadThroughTheColourEngine)
{
    // No intent is passed here, so the -1 checked below is the helper's default coming back.
    const CZygColorProfile sRGB = profile(sRGBProfile());
    ASSERT_TRUE(sRGB.isValid());
    EXPECT_EQ(sRGB.getMethods()->GetColorSpaceFamily(sRGB.getObject()), kZygFamilyRGB);
    EXPECT_EQ(sRGB.getMethods()->GetNumComponents(sRGB.getObject()), 3u);
    EXPECT_EQ(sRGB.getMethods()->GetIntent(sRGB.getObject()), -1);

    const CZygColorProfile gray = profile(pimProfile(linearGrayProfile()));
    ASSERT_TRUE(gray.isValid());
    EXPECT_EQ(gray.getMethods()->GetColorSpaceFamily(gray.getObject()), kZygFamilyGray);
    EXPECT_EQ(gray.getMethods()->GetNumComponents(gray.getObject()), 1u);

    // A handle the colour engine does not know makes no profile.
    int foreign = 0;
    // The address of a local int is not null, so a plain null check would let it through; the
    // handle itself has to be recognised. The null handle is tried separately.
    EXPECT_FALSE(profile(reinterpret_cast<PimProfile*>(&foreign)).isValid());
    EXPECT_FALSE(profile(nullptr).isValid());
}

TEST_F(CZygCalibratedColorTest, ACalibratedSpaceCountsAlphaAmongItsComponents)
{
    const CZygColorSpace space = calibrated(profile(sRGBProfile()), true);
    ASSERT_TRUE(space.isValid());
    const _t_ZygColorSpaceInterface& methods = *space.getMethods();
    EXPECT_EQ(methods.NumComponents(space.getObject()), 4u);
    EXPECT_EQ(methods.NumColorComponents(space.getObject()), 3u);
    // The two family calls differ: GetFamily tells how the space is defined, by a profile, and
    // GetBaseFamily which kind of colour that profile describes.
    EXPECT_EQ(methods.GetFamily(space.getObject()), kZygFamilyICCBased);
    EXPECT_EQ(methods.GetBaseFamily(space.getObject()), kZygFamilyRGB);
    const CZygColorSpace withoutAlpha = calibrated(profile(sRGBProfile()), false);
    // The method table fetched from the first space is called with the second one's object, so the
    // answer of 3 comes from the object and not from the table.
    EXPECT_EQ(methods.NumComponents(withoutAlpha.getObject()), 3u);
}

TEST_F(CZygCalibratedColorTest, CalibratedGrayFollowsTheDestinationAndDeviceColourNever)
{
    HostPixels pixels(kARGB, 4, 4, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    const CZygColorSpace sRGB = calibrated(profile(sRGBProfile()), true);

    std::vector<uint8_t> pixel = fillWith(pixels, calls, sRGB, {1, 0.5f, 0.5f, 0.5f});
    // Channel 0 is alpha in this layout, so the loop begins at 1.
    for (int channel = 1; channel < 4; ++channel)
        EXPECT_TRUE(near(pixel[channel], 128, 1)) << channel;
    EXPECT_EQ(fillDeviceGray(pixels, calls), bytesOf({255, 128, 128, 128}));

    const CZygColorProfile linear = profile(pimProfile(m_linear));
    ASSERT_TRUE(linear.isValid());
    // SetDstProfile answers nonzero when it takes the profile and 0 when it refuses it. From here
    // on calibrated colours are converted for linear light: sRGB 0.5 is about 0.214 linear, and
    // 0.214 * 255 gives 55.
    EXPECT_NE(calls.raster.SetDstProfile(calls.object, linear.getObject(), 0), 0);
    pixel = fillWith(pixels, calls, sRGB, {1, 0.5f, 0.5f, 0.5f});
    for (int channel = 1; channel < 4; ++channel)
        EXPECT_TRUE(near(pixel[channel], 55, 2)) << channel;
    EXPECT_EQ(fillDeviceGray(pixels, calls), bytesOf({255, 128, 128, 128}));

    // A colour of the destination's own profile stays as it is, and back
    // on sRGB the sRGB colour does.
    const CZygColorSpace linearSpace = calibrated(linear, false);
    // Compared exactly, with no tolerance, because source and destination are the same profile:
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153. The space has no alpha, so the pixel's alpha
    // comes out as 255.
    EXPECT_EQ(fillWith(pixels, calls, linearSpace, {0.2f, 0.4f, 0.6f}), bytesOf({255, 51, 102, 153}));
    // A null profile is accepted, unlike a wrong one, and puts the port back on sRGB.
    EXPECT_NE(calls.raster.SetDstProfile(calls.object, nullptr, 0), 0);
    pixel = fillWith(pixels, calls, sRGB, {1, 0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(near(pixel[1], 128, 1));
}

TEST_F(CZygCalibratedColorTest, GrayProfilesConvertAsSourceAndAsDestination)
{
    HostPixels pixels(kGray, 4, 4, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    const CZygColorProfile linearGray = profile(pimProfile(linearGrayProfile()));
    // Linear 0.5 is sRGB 0.735.
    EXPECT_TRUE(near(fillWith(pixels, calls, calibrated(linearGray, false), {0.5f})[0], 188, 2));
    // The same profile now serves as the destination, so the conversion runs the other way: three
    // equal sRGB values of 0.5 become one linear gray of about 0.214, stored as 55.
    ASSERT_NE(calls.raster.SetDstProfile(calls.object, linearGray.getObject(), 0), 0);
    EXPECT_TRUE(near(fillWith(pixels, calls, calibrated(profile(sRGBProfile()), false), {0.5f, 0.5f, 0.5f})[0], 55, 2));
}

TEST_F(CZygCalibratedColorTest, ANewDestinationConvertsTheColoursAlreadySetAndSaved)
{
    HostPixels pixels(kRGB, 4, 4, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    const CZygColorSpace sRGB = calibrated(profile(sRGBProfile()), false);
    const float gray[] = {0.5f, 0.5f, 0.5f};
    const CZygPaint paint(CZygNewPaint::NewConstantServer(sRGB, gray));
    calls.m.SetColorServer(calls.object, paint.getObject(), nullptr, 0);
    // Puts the sRGB gray on the saved state while the port is still on sRGB; the red set next
    // replaces it in the current state only. The destination then changes with one colour current
    // and another saved.
    calls.m.GSave(calls.object);
    calls.color(1, 0, 0);

    const CZygColorProfile linear = profile(pimProfile(m_linear));
    ASSERT_NE(calls.raster.SetDstProfile(calls.object, linear.getObject(), 0), 0);
    calls.fillRect(0, 0, 4, 4);
    // Device red is not converted, so it must come out exact.
    EXPECT_EQ(pixels.pixel(1, 1), bytesOf({255, 0, 0}));
    calls.m.GRestore(calls.object);
    calls.fillRect(0, 0, 4, 4);
    // The restored gray was set before the destination changed. A saved colour still converted for
    // sRGB would give 128 here instead of 55.
    EXPECT_TRUE(near(pixels.pixel(1, 1)[0], 55, 2));
}

TEST_F(CZygCalibratedColorTest, OnlyProfilesThatColoursCanBeConvertedIntoBecomeDestinations)
{
    HostPixels pixels(kRGB, 4, 4, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    // A Lab profile is valid in itself, and libZyg reads its family; it is refused only as a
    // destination. Null asks Little CMS for its default white point, D50.
    const CZygColorProfile labProfile = profile(pimProfile(savedProfile(cmsCreateLab4Profile(nullptr))));
    ASSERT_TRUE(labProfile.isValid());
    EXPECT_EQ(labProfile.getMethods()->GetColorSpaceFamily(labProfile.getObject()), kZygFamilyLab);
    EXPECT_EQ(calls.raster.SetDstProfile(calls.object, labProfile.getObject(), 0), 0);

    const CZygColorSpace device(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, false, true));
    // An object of another libZyg type, passed off as a profile by the cast, must be answered with
    // 0 as well.
    EXPECT_EQ(calls.raster.SetDstProfile(calls.object, reinterpret_cast<ZygColorProfile*>(device.getObject()), 0),
              0);
    // The port is unchanged: sRGB colours stay sRGB.
    const CZygColorSpace sRGB = calibrated(profile(sRGBProfile()), false);
    // 128 shows that neither refused call disturbed the port.
    EXPECT_TRUE(near(fillWith(pixels, calls, sRGB, {0.5f, 0.5f, 0.5f})[0], 128, 1));
}

TEST_F(CZygCalibratedColorTest, IndexedEntriesAreReadThroughTheirCalibratedBase)
{
    HostPixels pixels(kRGB, 4, 4, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    const CZygColorProfile linear = profile(pimProfile(m_linear));
    ASSERT_NE(calls.raster.SetDstProfile(calls.object, linear.getObject(), 0), 0);
    const CZygColorSpace base = calibrated(profile(sRGBProfile()), true);

    // A, R, G, B entries, and the same reversed with layout 0x100.
    const unsigned char argb[] = {255, 255, 0, 0, 255, 128, 128, 128};
    // The base has alpha, so each of the two entries takes 4 bytes, 8 in all.
    const CZygColorSpace indexed(CZygNewColorSpace::NewIndexedColorSpace(base, argb, 2, 4, 0));
    ASSERT_TRUE(indexed.isValid());
    // The components are alpha and then the entry's number, not scaled to 0..1: {1, 0} picks the
    // red entry and {1, 1} the gray one. Red lies at the ends of the transfer curve and stays
    // exact, while 128 falls to 55.
    EXPECT_EQ(fillWith(pixels, calls, indexed, {1, 0}), bytesOf({255, 0, 0}));
    EXPECT_TRUE(near(fillWith(pixels, calls, indexed, {1, 1})[1], 55, 2));
    const unsigned char bgra[] = {0, 0, 255, 255, 128, 128, 128, 255};
    // Read without the reversed layout, the first entry 0, 0, 255, 255 would have alpha 0 and no
    // red.
    const CZygColorSpace reversed(CZygNewColorSpace::NewIndexedColorSpace(base, bgra, 2, 4, 0x100));
    EXPECT_EQ(fillWith(pixels, calls, reversed, {1, 0}), bytesOf({255, 0, 0}));
    EXPECT_TRUE(near(fillWith(pixels, calls, reversed, {1, 1})[2], 55, 2));
}

TEST_F(CZygCalibratedColorTest, ImagesTablesAndGradientStopsOverProfilesFollowTheDestination)
{
    HostPixels pixels(kRGB, 4, 4, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    const CZygColorProfile sRGB = profile(sRGBProfile());
    const CZygColorProfile linear = profile(pimProfile(m_linear));
    ASSERT_NE(calls.raster.SetDstProfile(calls.object, linear.getObject(), 0), 0);

    // RGB pixels over the sRGB profile, and gray ones over a linear gray.
    uint8_t grayRGB[] = {128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128};
    // A row is 6 bytes: two pixels of 24 bits. The pixel arrays are declared before the images
    // that are made from them, so they outlive those images.
    const _t_ZygImageRecord rgbRecord = imageRecord(0, 0, 2, 2, grayRGB, 6, kZygFamilyRGB, 24);
    const CZygImage rgbImage(CZygNewImage::NewImageImageRec(&rgbRecord, sRGB, CZygOPI()));
    uint8_t grayPixels[] = {128, 128, 128, 128};
    const _t_ZygImageRecord grayRecord = imageRecord(0, 0, 2, 2, grayPixels, 2, kZygFamilyGray, 8);
    const CZygImage grayImage(
        CZygNewImage::NewImageImageRec(&grayRecord, profile(pimProfile(linearGrayProfile())), CZygOPI()));
    // A palette over the sRGB profile: A, R, G, B entries.
    uint8_t indices[] = {0, 0, 0, 0};
    uint8_t palette[] = {255, 128, 128, 128};
    _t_ZygImageRecord indexedRecord = imageRecord(0, 0, 2, 2, indices, 2, kZygFamilyRGB, 8);
    // All four indices are 0, so the single palette entry covers the whole image.
    indexedRecord.paletteEntries = 1;
    indexedRecord.palette = palette;
    const CZygImage indexedImage(CZygNewImage::NewImageImageRec(&indexedRecord, sRGB, CZygOPI()));
    // Into linear light: sRGB 128 is 55; linear gray 128 stays 128.
    const struct {
        const char* name;
        const CZygImage& image;
        int expected;
    } images[] = {{"RGB", rgbImage, 55}, {"gray", grayImage, 128}, {"palette", indexedImage, 55}};
    for (const auto& c : images) {
        ASSERT_TRUE(c.image.isValid()) << c.name;
        // Scales the 2 by 2 image over the whole 4 by 4 port, so each round paints over the pixels
        // of the one before.
        const _t_VLMMatrix doubled = {2, 0, 0, 2, 0, 0};
        EXPECT_EQ(calls.m.Image(calls.object, c.image.getObject(), &doubled, 0), nullptr);
        for (uint8_t channel : pixels.pixel(1, 1))
            EXPECT_TRUE(near(channel, c.expected, 2)) << c.name;
    }

    const CZygColorSpace space = calibrated(sRGB, true);
    const float gray[] = {1, 0.5f, 0.5f, 0.5f};
    // Both stops have the same colour, so the gradient is flat and the pixel read shows how a stop
    // is converted, not how two are mixed.
    const CZygPaint paint = axialGradient(space, gray, gray, 4);
    calls.m.SetColorServer(calls.object, paint.getObject(), nullptr, 0);
    calls.fillRect(0, 0, 4, 4);
    EXPECT_TRUE(near(pixels.pixel(2, 2)[0], 55, 2));
}

} // namespace
