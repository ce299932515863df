// The graphics-manager port's construction over each kind of target, its
// colour management, its hold on the maker's libraries and its targets.
#include "IOffscreenPort.h"
#include "SVGColorSpace.h"
#include "ZygPortTestSupport.h"

#include <memory>

namespace {

using rendertest::expectRect;
using rendertest::HostPortTest;

class ZygPortTest : public rendertest::ColorMgrTest {
protected:
    ZygPortTest() : ColorMgrTest("zyg/") {}
};

TEST_F(HostPortTest, ARasterPortOverHostPixelsDescribesThem)
{
    ASSERT_TRUE(m_port->IsValid());
    short width = 0;
    short height = 0;
    m_port->getSize(&width, &height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 100);
    // Both results may be declined: the call has no expectation and passes by returning with null
    // for each pointer.
    m_port->getSize(nullptr, nullptr);

    const _SVGImageRecord* record = m_port->getImageRecord();
    EXPECT_EQ(record->format, 1);
    EXPECT_EQ(record->bitsPerPixel, 32);
    // The record points at the host's own memory, so the port draws in place and not on a copy.
    EXPECT_EQ(record->baseAddress, m_pixels.at(0, 0));
    // The stride is 100 pixels of 4 bytes, 400, plus the padding after each host row, so rows must
    // be stepped by rowBytes and not by the width.
    EXPECT_EQ(record->rowBytes, 100 * 4 + int32_t(graphicstest::HostPixels::kPadding));
    expectRect(record->bounds, 0, 0, 100, 100);
    EXPECT_EQ(record->decode, nullptr);
    EXPECT_EQ(record->paletteEntries, 0u);
    expectRect(m_port->getClipRect(), 0, 0, 100, 100);
    EXPECT_EQ(m_port->getOrigin().x, 0);
    EXPECT_EQ(m_port->getScale(), 1);
    EXPECT_EQ(m_port->getViewportWidth(), 100);
    EXPECT_EQ(m_port->getAAGamma(), 1.0f);
    EXPECT_FALSE(m_port->drawingPattern());
}

TEST_F(ZygPortTest, EachPortHoldsOneReferenceOnTheLibraries)
{
    // The library count is compared with its value beforehand, as it need not start at zero, while
    // the colour manager's count is checked outright: 1 with the port, 0 once the block has
    // destroyed it.
    const int32_t before = SVGZygPortStatics::s_SVGBrixRefCnt;
    {
        SVGZygPort port;
        EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, before + 1);
        EXPECT_EQ(SVGColorMgr::referenceCount(), 1);
    }
    EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, before);
    EXPECT_EQ(SVGColorMgr::referenceCount(), 0);
}

TEST_F(ZygPortTest, ADefaultPortHasNoSurface)
{
    SVGZygPort port;
    EXPECT_TRUE(port.IsValid());
    EXPECT_EQ(port.getGroupCounter(), 1);
    EXPECT_EQ(*port.getViewRect(), (SVGRectangle{0, 0, 0, 0}));
    short width = 0;
    short height = 0;
    port.getSize(&width, &height);
    // The size reads -1 by -1 although the view rectangle is all zeros, so a caller cannot take a
    // size of 0 as the sign of no surface.
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    SVGInt16Rect anywhere(0, 0, 10, 10);
    // A result of 2 goes with nothing to draw on; a rectangle inside a real surface gives 0 in the
    // target test further down.
    EXPECT_EQ(port.ClipClassDev(&anywhere), 2);
    EXPECT_TRUE(port.getClipRect().isEmpty());
    EXPECT_EQ(port.getScale(), 1);
    EXPECT_EQ(port.getImageRecord()->baseAddress, nullptr);
    EXPECT_FALSE(port.drawingToWindow());

    // Drawing does nothing; queries answer as for no surface.
    port.RectPath(0, 0, 10, 10);
    EXPECT_FALSE(port.InFill(&anywhere));
    // The rectangle starts with odd values to show that both queries write it: with no surface the
    // fill bounds become empty, but the clip bounds become full.
    SVGInt16Rect bounds(1, 2, 3, 4);
    port.CurrentFillBounds(bounds, false);
    EXPECT_TRUE(bounds.isEmpty());
    port.CurrentClipBounds(bounds);
    EXPECT_TRUE(bounds.isFull());
    // GetMatrix leaves the caller's matrix alone when there is no surface, so callers must give it
    // a value first. A start other than the identity would show a stray write of the identity.
    SVGMatrix untouched{2, 0, 0, 2, 1, 1};
    port.GetMatrix(&untouched);
    EXPECT_EQ(untouched, (SVGMatrix{2, 0, 0, 2, 1, 1}));
    EXPECT_TRUE(port.SetStrokeAdjust(false));
    port.SetLineJoin(2);
    EXPECT_EQ(port.getLineJoin(), 2);
    EXPECT_EQ(port.CurrentGStateLevel(), 0);
    EXPECT_EQ(port.GetCurrentZygRun(false, false), nullptr);
    EXPECT_EQ(port.GetCopyOfCurrentClipRun(), nullptr);
    EXPECT_TRUE(port.RunFill(nullptr));
}

TEST_F(ZygPortTest, RequestedPortsHaveThePixelsAsked)
{
    // In these rows alpha adds 8 bits to a pixel: gray goes from 8 to 16, colour from 24 to 32.
    // The format follows no such simple step (0 to 0x10 for gray, 0x101 to 0x11 for colour), so it
    // is spelt out for each row.
    struct Case {
        SVGPort::ePortTypeRequest request;
        bool alpha;
        int bitsPerPixel;
        int format;
    } cases[] = {
        {SVGPort::kPortTypeGray, true, 16, 0x10},
        {SVGPort::kPortTypeGray, false, 8, 0},
        {SVGPort::kPortTypeColor, false, 24, 0x101},
        {SVGPort::kPortTypeColorRedFirst, false, 24, 1},
        {SVGPort::kPortTypeColor, true, 32, 0x11},
        {SVGPort::kPortTypeDisplay, false, 24, 0x101},
    };
    for (const Case& c : cases) {
        // The four numbers are edges, not a corner and a size: 50 - 10 gives the width 40 and 40 -
        // 20 the height 20 checked below.
        SVGZygPort port(10, 20, 50, 40, c.alpha, c.request, false, 1.8f);
        ASSERT_TRUE(port.IsValid()) << c.request << c.alpha;
        const _SVGImageRecord* record = port.getImageRecord();
        EXPECT_EQ(record->bitsPerPixel, c.bitsPerPixel) << c.request << c.alpha;
        EXPECT_EQ(record->format, c.format) << c.request << c.alpha;
        EXPECT_NE(record->baseAddress, nullptr);
        EXPECT_GE(record->rowBytes, 40 * c.bitsPerPixel / 8);
        expectRect(record->bounds, 10, 20, 50, 40);
        short width = 0;
        short height = 0;
        port.getSize(&width, &height);
        EXPECT_EQ(width, 40);
        EXPECT_EQ(height, 20);
        EXPECT_EQ(port.getAAGamma(), 1.8f);
    }

    // Print tiles are colour whatever their layout.
    SVGZygPort tile(0, 0, 8, 8, false, false, false, 1.0f);
    ASSERT_TRUE(tile.IsValid());
    EXPECT_EQ(tile.getImageRecord()->format, 1);
    EXPECT_EQ(tile.getImageRecord()->bitsPerPixel, 24);
    SVGZygPort alphaTile(0, 0, 8, 8, true, true, true, 1.0f);
    EXPECT_EQ(alphaTile.getImageRecord()->bitsPerPixel, 32);
    EXPECT_TRUE(alphaTile.drawingPattern());

    // The graphics manager refuses an image of no pixels.
    SVGZygPort none(5, 5, 2, 9, true, SVGPort::kPortTypeColor, false, 1.0f);
    // The right edge 2 lies left of the left edge 5, a width of -3. The port can still be asked to
    // clip and answers 2, as one with no surface does.
    EXPECT_FALSE(none.IsValid());
    SVGInt16Rect anywhere(0, 0, 10, 10);
    EXPECT_EQ(none.ClipClassDev(&anywhere), 2);
}

TEST_F(ZygPortTest, ColourManagementGivesCalibratedSpacesAndTheDisplayOnRequest)
{
    SVGZygPort port(0, 0, 4, 4, true, SVGPort::kPortTypeColor, false, 1.0f);
    ASSERT_TRUE(port.IsValid());
    EXPECT_FALSE(port.usingUncalibratedColor());
    ASSERT_NE(port.GetSourceColorSpace(), nullptr);
    EXPECT_NE(port.GetSourceColorSpace()->GetColorProfile(), nullptr);
    EXPECT_NE(port.GetDefaultRGBColorSpace(), nullptr);
    EXPECT_NE(port.GetDefaultARGBColorSpace(), nullptr);
    // A port made for colour puts out in the profile of its source space; the display port below
    // uses the display's profile.
    EXPECT_EQ(port.GetOutputColorProfile(), port.GetSourceColorSpace()->GetColorProfile());
    SVGColorSpace* uncalibrated = port.GetUncalibratedRGBColorSpace(false);
    ASSERT_NE(uncalibrated, nullptr);
    EXPECT_NE(uncalibrated->GetColorSpaceData(), nullptr);
    EXPECT_NE(port.GetUncalibratedRGBColorSpace(true), uncalibrated);
    // setUncalibratedColor returns the setting it replaces: false on the first call, true on the
    // second, which also restores calibrated colour for the checks that follow.
    EXPECT_FALSE(port.setUncalibratedColor(true));
    EXPECT_TRUE(port.usingUncalibratedColor());
    EXPECT_TRUE(port.setUncalibratedColor(false));

    SVGZygPort display(0, 0, 4, 4, false, SVGPort::kPortTypeDisplay, false, 1.0f);
    EXPECT_EQ(display.GetOutputColorProfile(), port.GetCurColorMgr()->GetDisplayProfile());

    // The destination profile: none is no change; a port without an image
    // port cannot take it.
    EXPECT_TRUE(port.SetDstColorProfile(nullptr));
    EXPECT_TRUE(port.SetDstColorProfile(port.GetCurColorMgr()->GetDisplayProfile()));
    SVGZygPort measuring;
    EXPECT_FALSE(measuring.SetDstColorProfile(port.GetCurColorMgr()->GetDisplayProfile()));

    EXPECT_TRUE(port.SetSrcColorSpace(port.GetDefaultRGBColorSpace()));
    EXPECT_EQ(port.GetSourceColorSpace(), port.GetDefaultRGBColorSpace());
}

// Runs with other entry points than ZygPortTest, under which a port is valid but has no output
// profile.
class WithoutColorEngineTest : public rendertest::ColorMgrTest {
protected:
    WithoutColorEngineTest() : ColorMgrTest("zyg-no-pim/") {}
};

TEST_F(WithoutColorEngineTest, ColourIsDrawnUncalibratedInTheDeviceSpaces)
{
    graphicstest::HostPixels pixels(graphicstest::kARGB, 10, 10, 0);
    SVGZygPort port(pixels.port(), false, SVGPort::kPortTypeDisplay, 1.0f);
    ASSERT_TRUE(port.IsValid());
    // Nothing in the test asked for this: the port turns to uncalibrated colour by itself.
    EXPECT_TRUE(port.usingUncalibratedColor());
    ASSERT_NE(port.GetSourceColorSpace(), nullptr);
    // These two checks compare pointers: the source, default and uncalibrated RGB spaces are one
    // object here.
    EXPECT_EQ(port.GetSourceColorSpace(), port.GetDefaultRGBColorSpace());
    EXPECT_EQ(port.GetSourceColorSpace(), port.GetUncalibratedRGBColorSpace(false));
    EXPECT_NE(port.GetSourceColorSpace()->GetColorSpaceData(), nullptr);
    EXPECT_NE(port.GetDefaultARGBColorSpace()->GetColorSpaceData(), nullptr);
    // Null even for a display request, which has the display's profile when the colour engine
    // runs.
    EXPECT_EQ(port.GetOutputColorProfile(), nullptr);

    SVGZygPort own(0, 0, 4, 4, false, SVGPort::kPortTypeColor, false, 1.0f);
    EXPECT_TRUE(own.IsValid());
}

TEST(ZygPortWithoutColorManager, APortWithoutAColourManagerIsInvalidAndDrawsNothing)
{
    // No fixture starts a colour manager here, so the test registers the entry points itself and
    // has to release them at its end.
    SVGZygPortStatics::registerVelmarFunctions(graphicstest::entryPointsOf("zyg/"));
    {
        // The block destroys the port before the library state is read, which shows that an
        // invalid port leaves nothing running.
        graphicstest::HostPixels pixels(graphicstest::kARGB, 10, 10, 0);
        SVGZygPort port(pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
        EXPECT_FALSE(port.IsValid());
        SVGInt16Rect anywhere(0, 0, 10, 10);
        EXPECT_EQ(port.ClipClassDev(&anywhere), 2);
        EXPECT_FALSE(SVGZygPort(0, 0, 4, 4, false, SVGPort::kPortTypeColor, false, 1.0f).IsValid());
    }
    EXPECT_FALSE(SVGZygPortStatics::VelmarIsInitialized());
    graphicstest::releaseEverything();
}

TEST(ZygPortWithoutLibraries, APortWhoseLibrariesDoNotStartIsInvalid)
{
    SVGZygPortStatics::registerVelmarFunctions(graphicstest::entryPointsOf("no-zyg-init/"));
    // The default constructor gives a valid port once the libraries start, so the failure here
    // comes from them and not from the lack of a surface.
    SVGZygPort port;
    EXPECT_FALSE(port.IsValid());
    EXPECT_FALSE(SVGZygPortStatics::VelmarIsInitialized());
    SVGInt16Rect anywhere(0, 0, 10, 10);
    EXPECT_EQ(port.ClipClassDev(&anywhere), 2);
}

// A host surface whose pixels are an image.
class ImageSurface : public IOffscreenPort {
public:
    // Only a reference is kept, so the pixels must outlive the surface.
    explicit ImageSurface(graphicstest::HostPixels& pixels) : m_pixels(pixels) {}
    CZygImage getImage() override
    {
        const CZygRasterPort port = m_pixels.port();
        return CZygImage(port.getRasterProcs()->GetImage(port.getObject(), 0, nullptr, nullptr));
    }
    // The other members are stubs: there is no platform bitmap, no further port can be made and a
    // copy moves no pixels.
    void* getPlatformBitmap() override { return nullptr; }
    IOffscreenPort* newOffscreenPort(short, short) override { return nullptr; }
    void copyRect(const SVGInt16Rect&, IOffscreenPort&, const SVGInt16Point&) override {}

private:
    graphicstest::HostPixels& m_pixels;
};

TEST_F(ZygPortTest, TargetsSwitchBetweenTheOffscreenSurfaceAndTheWindow)
{
    graphicstest::HostPixels pixels(graphicstest::kARGB, 20, 20, 0);
    ImageSurface surface(pixels);
    SVGZygPort port;
    port.initPorts(nullptr, &surface);
    SVGInt16Rect inside(2, 2, 4, 4);
    EXPECT_EQ(port.ClipClassDev(&inside), 0);
    EXPECT_FALSE(port.drawingToWindow());
    EXPECT_EQ(port.GetOutputColorProfile(), port.GetCurColorMgr()->GetDisplayProfile());

    // Without a window the current port is empty; the image port comes
    // back.
    port.drawOnlyToOffscreenPort(false);
    EXPECT_EQ(port.ClipClassDev(&inside), 2);
    port.drawOnlyToOffscreenPort(true);
    EXPECT_EQ(port.ClipClassDev(&inside), 0);

    // A temporary bitmap port stands in until it is released.
    port.overrideToNewTempBitmapPort(&surface);
    // The same surface gave 0 a moment ago, so the 2 shows that the override has taken the image
    // port's place.
    EXPECT_EQ(port.ClipClassDev(&inside), 2);
    port.releaseTempBitmapPort();
    EXPECT_EQ(port.ClipClassDev(&inside), 0);

    // There is no off-screen surface of the port's own to save from.
    EXPECT_FALSE(port.saveRegion(SVGInt16Rect(0, 0, 4, 4)));
    // Restoring after a save that failed must be harmless; the call passes by returning.
    port.restoreRegion();
}

TEST(ZygPortEncoding, TheNativeUnicodeEncodingIsAskedOnceWhileTheLibrariesRun)
{
    SVGZygPortStatics::registerVelmarFunctions(graphicstest::entryPointsOf("fontane/"));
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    WynEncodingObj* encoding = SVGZygPort::getNativeUnicodeEncoding();
    ASSERT_NE(encoding, nullptr);
    EXPECT_EQ(encoding, SVGZygPortStatics::WynGetPreDefinedEncoding(9));
    EXPECT_EQ(SVGZygPortStatics::s_nativeUnicodeEncoding, encoding);
    EXPECT_EQ(SVGZygPort::getNativeUnicodeEncoding(), encoding);
    // The first answer was kept in a static. It belongs to the running libraries, so it has to be
    // cleared with them or a later run would use a stale pointer.
    graphicstest::releaseEverything();
    EXPECT_EQ(SVGZygPortStatics::s_nativeUnicodeEncoding, nullptr);
}

} // namespace
