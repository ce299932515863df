// Off-screen compositing of the graphics-manager port over host pixels:
// intermediate images, luminance masks, transparency groups, background
// merging, raster images from image records and the conversion of
// finished pixels to the display's profile.
#include "ICCProfileTestSupport.h"
#include "SVGColorProfile.h"
#include "SVGColorSpace.h"
#include "XPMemory.h"
#include "ZygPortTestSupport.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using rendertest::HostPortTest;
using rendertest::matrixOf;
using rendertest::near;
using rendertest::rgba;

using rendertest::kRed;
using rendertest::kWhite;
using rendertest::Rgba;
// Draws red shapes, images, masks and groups through a port onto host pixels, then reads single
// pixels back and compares them with worked-out colours. The compositing tests share m_port and
// m_pixels from the fixture, and most pair a begin call with its end call, since the end call does
// the composing. Several also compare the graphics state level before and after such a pair,
// because a level left behind would disturb later drawing. The last test builds its own port over
// a padded buffer and swaps in a colour manager whose display profile is linear.
const Rgba kHalfRed = {255, 128, 128, 255};

class CompositingTest : public HostPortTest {
protected:
    // The corners are in the port's current user space, so a translation on the port moves the
    // square. The red fill colour stays set on the port afterwards.
    static void fillRed(SVGPort& port, float left, float top, float right, float bottom)
    {
        port.SetDeviceRGBColor(1, 0, 0);
        port.NewPath();
        port.RectPath(left, top, right, bottom);
        port.Fill();
    }
};

TEST_F(CompositingTest, AnIntermediateImageComposesAtItsOpacity)
{
    m_port->Translate(5, 5);
    const long level = m_port->CurrentGStateLevel();
    SVGPort* child = m_port->beginIntermediateImage(SVGInt16Rect(0, 0, 100, 100),
                                                    SVGPort::kPortTypeColor);
    ASSERT_NE(child, nullptr);
    // While the image is open the parent's matrix is the identity and the child carries the
    // translation by 5. Ending the image must put the translation back on the parent.
    EXPECT_EQ(matrixOf(*m_port), SVGMatrix::identity);
    EXPECT_EQ(matrixOf(*child).e, 5);
    // With the child translated by 5 this covers pixels 10 to 100 in both directions.
    fillRed(*child, 5, 5, 95, 95);
    m_port->endIntermediateImage(child, 0.5f, kSVGColorInterpolationSRGB, nullptr);
    EXPECT_EQ(m_port->CurrentGStateLevel(), level);
    EXPECT_EQ(matrixOf(*m_port).e, 5);
    // Red at opacity 0.5 over white keeps red at 255 and leaves green and blue at 255 * 0.5 =
    // 127.5, hence 128 with a tolerance of 1.
    EXPECT_TRUE(near(rgba(m_pixels, 50, 50), kHalfRed, 1));
    // This pixel lies inside the image's bounds but outside the square, which starts at 10, so the
    // unpainted part of the image must compose as transparent.
    EXPECT_EQ(rgba(m_pixels, 5, 5), kWhite);
}

TEST_F(CompositingTest, AnIntermediateImageAtOpacityZeroDrawsNothing)
{
    // A negative opacity has to act like zero. The level is checked on each pass because an image
    // that draws nothing must still undo the state its begin call saved.
    for (float opacity : {0.0f, -1.0f}) {
        const long level = m_port->CurrentGStateLevel();
        SVGPort* child = m_port->beginIntermediateImage(SVGInt16Rect(0, 0, 100, 100),
                                                        SVGPort::kPortTypeColor);
        ASSERT_NE(child, nullptr);
        fillRed(*child, 0, 0, 100, 100);
        m_port->endIntermediateImage(child, opacity, kSVGColorInterpolationSRGB, nullptr);
        EXPECT_EQ(m_port->CurrentGStateLevel(), level);
        EXPECT_EQ(rgba(m_pixels, 50, 50), kWhite);
    }
    // Not a number is the initial opacity: drawn in full.
    SVGPort* child = m_port->beginIntermediateImage(SVGInt16Rect(0, 0, 100, 100),
                                                    SVGPort::kPortTypeColor);
    ASSERT_NE(child, nullptr);
    fillRed(*child, 0, 0, 100, 100);
    m_port->endIntermediateImage(child, std::numeric_limits<float>::quiet_NaN(),
                                 kSVGColorInterpolationSRGB, nullptr);
    EXPECT_EQ(rgba(m_pixels, 50, 50), kRed);
}

TEST_F(CompositingTest, AnIntermediateImageComposesThroughAMask)
{
    std::vector<uint8_t> gray(100 * 100, 128);
    _SVGImageRecord mask;
    mask.bounds = SVGInt16Rect(0, 0, 100, 100);
    mask.baseAddress = gray.data();
    // One byte per pixel and no padding, so a row of 100 pixels takes 100 bytes.
    mask.rowBytes = 100;
    mask.bitsPerPixel = 8;
    SVGPort* child = m_port->beginIntermediateImage(SVGInt16Rect(0, 0, 100, 100),
                                                    SVGPort::kPortTypeColor);
    ASSERT_NE(child, nullptr);
    fillRed(*child, 0, 0, 100, 100);
    // The opacity is 1, so the mask alone weakens the red: 128 / 255 is about 0.502, which leaves
    // green near 127 and within the tolerance of kHalfRed.
    m_port->endIntermediateImage(child, 1, kSVGColorInterpolationSRGB, &mask);
    EXPECT_TRUE(near(rgba(m_pixels, 50, 50), kHalfRed, 1));

    // The same mask set on the port itself.
    m_pixels.setAll({255, 255, 255, 255});
    // The pixels had to go back to white first. A second half-strength fill over the earlier
    // result would leave green near 64 instead of 128.
    m_port->SetMask(&mask, false);
    fillRed(*m_port, 0, 0, 100, 100);
    EXPECT_TRUE(near(rgba(m_pixels, 50, 50), kHalfRed, 1));
}

// A refused request returns null, so there is no child to end. The state level must then be
// unchanged, or the caller would have no means of balancing it.
TEST_F(CompositingTest, SizedIntermediateImagesNeedAnInvertibleScaledMatrix)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        float sx, sy;
        bool singular;
    } refused[] = {{"sx 0", 0, 1, false},       {"sy 0", 1, 0, false},
                   {"sx not a number", nan, 1, false}, {"sy infinite", 1, inf, false},
                   {"a singular matrix", 1, 1, true}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // Saved and restored around each case so that the singular matrix of the last one does not
        // reach the valid request below.
        m_port->GSave();
        if (c.singular)
            m_port->Scale(0, 1);
        const long level = m_port->CurrentGStateLevel();
        EXPECT_EQ(m_port->beginIntermediateImage(10, 10, 0, 0, c.sx, c.sy,
                                                 SVGPort::kPortTypeColor),
                  nullptr);
        EXPECT_EQ(m_port->CurrentGStateLevel(), level);
        m_port->GRestore();
    }

    SVGPort* child = m_port->beginIntermediateImage(50, 50, 10, 10, 2, 2, SVGPort::kPortTypeColor);
    ASSERT_NE(child, nullptr);
    // The origin in the image's own pixels: -10 user units at 2 pixels each.
    EXPECT_EQ(child->getOrigin().x, -20);
    EXPECT_EQ(child->getOrigin().y, -20);
    // The child maps user x to 2x + 20, so user -10 falls on pixel 0. The parent gets the inverse,
    // p / 2 - 10, which takes the image's pixels back to user units: pixel 20 becomes user 0.
    SVGMatrix m = matrixOf(*child);
    EXPECT_EQ(m.a, 2);
    EXPECT_EQ(m.e, 20);
    m = matrixOf(*m_port);
    EXPECT_FLOAT_EQ(m.a, 0.5f);
    EXPECT_FLOAT_EQ(m.e, -10);
    m_port->endIntermediateImage(child, 1, kSVGColorInterpolationSRGB, nullptr);
    EXPECT_EQ(matrixOf(*m_port), SVGMatrix::identity);
}

TEST_F(CompositingTest, AMaskIsTheLuminanceTimesTheAlpha)
{
    // Each expected value is gray * alpha / 255, rounded: 200 * 100 / 255 = 78.4 gives 78. Full
    // gray or full alpha leaves the other value as it is.
    const struct {
        uint8_t gray, alpha, mask;
    } cases[] = {{255, 128, 128}, {128, 255, 128}, {0, 200, 0}, {200, 100, 78}, {255, 255, 255}};
    const int count = int(sizeof cases / sizeof cases[0]);
    const long level = m_port->CurrentGStateLevel();
    // One row with one pixel for each case, so the index of a case is also its x position.
    SVGPort* child = m_port->beginMask(SVGInt16Rect(0, 0, int16_t(count), 1));
    ASSERT_NE(child, nullptr);
    _SVGImageRecord* pixels = child->getImageRecord();
    // Checked before the loop writes, because the loop relies on two bytes per pixel, gray first
    // and alpha second. Writing the bytes directly gives exact inputs that drawing could not
    // guarantee.
    ASSERT_EQ(pixels->bitsPerPixel, 16);
    for (int i = 0; i < count; ++i) {
        static_cast<uint8_t*>(pixels->baseAddress)[2 * i] = cases[i].gray;
        static_cast<uint8_t*>(pixels->baseAddress)[2 * i + 1] = cases[i].alpha;
    }
    _SVGImageRecord* mask = m_port->endMask(child);
    EXPECT_EQ(m_port->CurrentGStateLevel(), level);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->bitsPerPixel, 8);
    // The mask is packed without padding, so its row is as many bytes long as there are cases.
    EXPECT_EQ(mask->rowBytes, count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(static_cast<uint8_t*>(mask->baseAddress)[i], cases[i].mask)
            << int(cases[i].gray) << ", " << int(cases[i].alpha);
    m_port->disposeMask(mask);
}

// endMask must report null whichever of the first two allocations fails. The failure is armed only
// after beginMask has succeeded, so it strikes inside endMask, and it is reset with 0 before the
// next round.
TEST_F(CompositingTest, AMaskWithoutMemoryIsNone)
{
    for (unsigned long failing : {1ul, 2ul}) {
        SVGPort* child = m_port->beginMask(SVGInt16Rect(0, 0, 10, 10));
        ASSERT_NE(child, nullptr);
        svgFailNthAllocation(failing);
        EXPECT_EQ(m_port->endMask(child), nullptr) << failing;
        svgFailNthAllocation(0);
    }
    // The port passed here is m_port itself and not a child from beginMask, so there is no mask to
    // give back.
    EXPECT_EQ(m_port->endMask(m_port), nullptr);
}

TEST_F(CompositingTest, AGroupComposesItsContentOnce)
{
    m_port->StartTransparencyGroup(nullptr, true, false, 0.5f, 0, SVGBlendingMode(0),
                                   kSVGColorInterpolationSRGB);
    fillRed(*m_port, 10, 10, 60, 60);
    fillRed(*m_port, 40, 40, 90, 90);
    m_port->EndTransparencyGroup();
    EXPECT_TRUE(near(rgba(m_pixels, 20, 20), kHalfRed, 1));
    // Pixel (50, 50) lies in both squares and (20, 20) in one. Equal colours show that the opacity
    // was applied once to the finished group; applied to each fill, the overlap would be darker,
    // with green near 64.
    EXPECT_EQ(rgba(m_pixels, 50, 50), rgba(m_pixels, 20, 20));
    EXPECT_EQ(rgba(m_pixels, 5, 5), kWhite);

    // An opacity that is not a number is the initial one.
    m_port->StartTransparencyGroup(nullptr, true, false, std::numeric_limits<float>::quiet_NaN(),
                                   0, SVGBlendingMode(0), kSVGColorInterpolationSRGB);
    // Pixel (20, 20) is already half red here, and only a fill at full opacity turns it into exact
    // red.
    fillRed(*m_port, 10, 10, 60, 60);
    m_port->EndTransparencyGroup();
    EXPECT_EQ(rgba(m_pixels, 20, 20), kRed);
}

// The group lies wholly beyond the pixels, yet it still counts as open: the counter goes up by one
// and EndTransparencyGroup must bring it down again. The fill in between would cover the whole
// surface if it were not suppressed.
TEST_F(CompositingTest, AGroupOutsideTheClipDrawsNothing)
{
    const int32_t counter = m_port->getGroupCounter();
    const SVGInt16Rect outside(200, 200, 300, 300);
    m_port->StartTransparencyGroup(&outside, true, false, 1, 0, SVGBlendingMode(0),
                                   kSVGColorInterpolationSRGB);
    EXPECT_EQ(m_port->getGroupCounter(), counter + 1);
    fillRed(*m_port, 0, 0, 100, 100);
    m_port->EndTransparencyGroup();
    EXPECT_EQ(m_port->getGroupCounter(), counter);
    EXPECT_EQ(rgba(m_pixels, 50, 50), kWhite);
}

TEST_F(CompositingTest, ABackgroundMergeNeedsAnInvertibleMatrix)
{
    SVGPort* child = m_port->beginIntermediateImage(SVGInt16Rect(0, 0, 100, 100),
                                                    SVGPort::kPortTypeColor);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(m_port->mergeBackgroundImages(child));
    // The zero scale is confined to this pair, so the matrix is invertible again when the image is
    // ended.
    m_port->GSave();
    m_port->Scale(0, 0);
    EXPECT_FALSE(m_port->mergeBackgroundImages(child));
    m_port->GRestore();
    m_port->endIntermediateImage(child, 0, kSVGColorInterpolationSRGB, nullptr);
}

// The record points into the vector without copying it, so the vector must outlive the record and
// must not be resized meanwhile. Rows have no padding: 10 pixels at 16 bits make 20 bytes.
_SVGImageRecord recordOver(std::vector<uint8_t>& bytes, int width, int height, int bitsPerPixel,
                           uint16_t format)
{
    _SVGImageRecord record;
    record.bounds = SVGInt16Rect(0, 0, int16_t(width), int16_t(height));
    record.baseAddress = bytes.data();
    record.rowBytes = width * bitsPerPixel / 8;
    record.bitsPerPixel = int16_t(bitsPerPixel);
    record.format = format;
    return record;
}

TEST_F(CompositingTest, ImagesDrawTheirPixelsWhereTheirBoundsAre)
{
    // Gray with alpha, drawn with no colour space: (64, opaque) pixels.
    std::vector<uint8_t> grayAlpha(10 * 10 * 2);
    for (size_t i = 0; i < grayAlpha.size(); i += 2) {
        grayAlpha[i] = 64;
        grayAlpha[i + 1] = 255;
    }
    _SVGImageRecord record = recordOver(grayAlpha, 10, 10, 16, _SVGImageRecord::kAlpha);
    // The matrix only translates, so the 10 by 10 image covers 20 to 30 in both directions. Pixel
    // (25, 25) is inside it and (35, 25) is just to the right.
    SVGMatrix placed = SVGMatrix::identity;
    placed.e = 20;
    placed.f = 20;
    m_port->ImageCK(&record, nullptr, &placed, nullptr, 0);
    EXPECT_TRUE(near(rgba(m_pixels, 25, 25), {64, 64, 64, 255}, 1));
    EXPECT_EQ(rgba(m_pixels, 35, 25), kWhite);

    // Colour pixels (A, R, G, B) without and with their own colour space.
    std::vector<uint8_t> argb(10 * 10 * 4);
    // Only the first two bytes of each pixel are set. The vector starts out zeroed, so green and
    // blue stay 0 and the pixel is opaque red.
    for (size_t i = 0; i < argb.size(); i += 4) {
        argb[i] = 255;
        argb[i + 1] = 255;
    }
    record = recordOver(argb, 10, 10, 32, _SVGImageRecord::kColor | _SVGImageRecord::kAlpha);
    placed.e = 50;
    m_port->ImageNoCS(&record, &placed, 0);
    EXPECT_TRUE(near(rgba(m_pixels, 55, 25), kRed, 1));
    placed.e = 70;
    m_port->ImageCS(&record, m_port->GetDefaultARGBColorSpace(), &placed, 0);
    EXPECT_TRUE(near(rgba(m_pixels, 75, 25), kRed, 1));

    // Empty bounds draw nothing.
    record.bounds = SVGInt16Rect(0, 0, 0, 10);
    // A place nothing has been drawn to yet, so a stray image would show at (55, 65).
    placed.e = 50;
    placed.f = 60;
    m_port->ImageNoCS(&record, &placed, 0);
    m_port->ImageCK(&record, nullptr, &placed, nullptr, 0);
    EXPECT_EQ(rgba(m_pixels, 55, 65), kWhite);
    // No pixel is checked afterwards; the call only has to return when there is no record.
    m_port->ImageNoCS(nullptr, &placed, 0);
}

// A colour manager whose display profile mixes colours in linear light,
// so that converting sRGB pixels to it changes them.
class LinearDisplayMgr : public SVGPimColorMgr {
public:
    static SVGColorMgr* create() { return new LinearDisplayMgr; }

    // The profile is built on the first call and kept, so later calls return the same object.
    SVGColorProfile* GetDisplayProfile() override
    {
        if (!m_display) {
            std::vector<uint8_t> bytes = graphicstest::linearRGBProfile("Linear display");
            m_display = CreateColorProfile(bytes.data(), bytes.size());
        }
        return m_display;
    }

private:
    SVGColorProfile* m_display = nullptr;
};

class DisplayTest : public rendertest::ColorMgrTest {
protected:
    DisplayTest() : ColorMgrTest("zyg/") {}

    void SetUp() override
    {
        ColorMgrTest::SetUp();
        // Set before the test first asks for the instance, so that the manager it gets is a
        // LinearDisplayMgr.
        SVGColorMgr::setFactory(&LinearDisplayMgr::create);
    }
};

TEST_F(DisplayTest, ConvertingToTheDisplayConvertsEveryRow)
{
    graphicstest::HostPixels pixels(graphicstest::kARGB, 4, 3, 0xFF);
    pixels.setAll({255, 128, 128, 128});
    SVGColorMgr* manager = SVGColorMgr::GetInstance();
    ASSERT_NE(manager, nullptr);
    SVGColorProfile* sRGB = manager->GetDefaultProfile();
    ASSERT_NE(sRGB, nullptr);
    // The row length is 4 pixels of 4 bytes plus the padding of the host buffer. A conversion that
    // ignored it would drift out of step from the second row on.
    const _t_ZygImageRecord record = graphicstest::imageRecord(
        0, 0, 4, 3, pixels.at(0, 0), 4 * 4 + graphicstest::HostPixels::kPadding,
        uint16_t(kZygFamilyRGB | kZygImageRecordAlpha), 32);
    const CZygImage image(CZygNewImage::NewImageImageRec(
        &record, CZygColorProfile(sRGB->GetPlatformProfile()), CZygOPI()));
    ASSERT_TRUE(image.isValid());
    {
        // The port lives in its own block so that it is destroyed before the colour manager is
        // released below.
        SVGZygPort port(CZygRasterPort(CZygNewRasterPort::NewImagePort(image)), false,
                        SVGPort::kPortTypeColor, 1.0f);
        ASSERT_TRUE(port.IsValid());
        port.convertToDisplay(nullptr);
    }
    SVGColorMgr::ReleaseInstance();
    // Middle gray 128 in sRGB is about 0.216 in linear light, or 55 out of 255, so a limit of 100
    // tells converted from unconverted pixels without depending on rounding.
    EXPECT_LT(pixels.pixel(0, 0)[1], 100) << "sRGB 128 is darker in linear light";
    // Rows 1 and 2 held the same colour as row 0, so any difference means a row was skipped or
    // converted differently.
    for (int y = 1; y < 3; ++y)
        EXPECT_EQ(pixels.pixel(0, y), pixels.pixel(0, 0)) << y;
    EXPECT_TRUE(pixels.paddingIntact());
}

} // namespace
