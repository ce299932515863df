// The port's own bookkeeping over a port without a surface: viewports,
// transparency groups, sub-ports, device spaces and background images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "CParentLink.h"
#include "SVGPortTestSupport.h"

namespace {

using svgtest::TestPort;

// Arguments follow SVGInt16Rect's edge order: left, top, right, bottom, not a width and height.
// Each edge is checked on its own, so a failure names the wrong one.
void expectRect(const SVGInt16Rect& r, int left, int top, int right, int bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// GetMatrix writes through its pointer; the copy returned here does not change when the port's
// matrix later does, so it can be compared at any point.
SVGMatrix currentMatrixOf(SVGPort& port)
{
    SVGMatrix m = SVGMatrix::identity;
    port.GetMatrix(&m);
    return m;
}

TEST(SVGPort, FreshPortStartsAtItsDefaults)
{
    TestPort port;
    EXPECT_EQ(*port.getViewRect(), (SVGRectangle{0, 0, 0, 0}));
    EXPECT_EQ(port.getViewportLength(), 0);
    EXPECT_EQ(port.getGroupCounter(), 1);
    EXPECT_FALSE(port.drawingSpecial());
    EXPECT_FALSE(port.IsValid());
    // A port without a parent counts as its own first port, so code that looks up the first port
    // gets a usable answer at every depth.
    EXPECT_EQ(port.getFirstPort(), &port);
    EXPECT_EQ(port.getParentPort(), nullptr);
    EXPECT_EQ(port.getOpacity(), 1.0f);
    EXPECT_EQ(port.getColorInterpolation(), kSVGColorInterpolationSRGB);
    EXPECT_TRUE(port.usingUncalibratedColor());
    EXPECT_FALSE(port.hasShapeChannel());
    EXPECT_EQ(port.getCurrentDeviceToOriginalDeviceTransform(), SVGMatrix::identity);
    for (SVGPort::LengthType type :
         {SVGPort::kLengthDiagonal, SVGPort::kLengthHorizontal, SVGPort::kLengthVertical})
        EXPECT_EQ(port.getPixelInUserUnits(type), 1.0f);

    // What layout, filters and printing keep in the port.
    EXPECT_FALSE(port.getFullLayout());
    EXPECT_FALSE(port.getForceBounds());
    EXPECT_EQ(port.getLockCount(), 0);
    EXPECT_EQ(port.getFilterCacheMode(), SVGPort::kFilterCacheNone);
    EXPECT_FALSE(port.getPrintTile());
    EXPECT_FALSE(port.getPrintFlag());
    EXPECT_EQ(port.getPassNumber(), SVGPort::kNoPass);
    EXPECT_EQ(port.getDeviceOriginTransform(), (SVGRectangle{0, 0, 0, 0}));
    EXPECT_EQ(port.getUDirectory(), nullptr);
    EXPECT_EQ(port.getOtherUDirectory(), nullptr);
    EXPECT_EQ(port.getDrawTreeParentLink(), nullptr);
    // The static lookups take the port as an argument and must accept null, answering null.
    EXPECT_EQ(SVGPort::drawTreeParentLinkOf(nullptr), nullptr);
    EXPECT_EQ(SVGPort::cssPropertyInheritParentLinkOf(nullptr), nullptr);
}

TEST(SVGPort, ViewportLengthIsTheNormalisedDiagonalOfTheCurrentViewport)
{
    TestPort port;
    port.setViewRect(SVGRectangle{0, 0, 3, 4});
    // The length is the diagonal divided by the square root of two: sqrt((3*3 + 4*4) / 2) =
    // sqrt(12.5), about 3.5355, hence the tolerance.
    EXPECT_NEAR(port.getViewportLength(), 3.536f, 0.0005f);

    // A nested viewport measures the viewport in its own user units; the
    // outermost rectangle stays.
    port.setViewRect(SVGRectangle{0, 0, 100, 50});
    // The 6 by 8 rectangle is divided by the matrix's scale of 2, giving 3 by 4 user units, the
    // same size as above. The offset of 5 moves the viewport but does not enter its size.
    port.beginViewport(SVGRectangle{5, 5, 6, 8}, SVGMatrix{2, 0, 0, 2, 5, 5}, nullptr);
    EXPECT_EQ(port.getViewportWidth(), 3);
    EXPECT_EQ(port.getViewportHeight(), 4);
    EXPECT_NEAR(port.getViewportLength(), 3.536f, 0.0005f);
    EXPECT_EQ(*port.getViewRect(), (SVGRectangle{0, 0, 100, 50}));
    EXPECT_EQ(currentMatrixOf(port), (SVGMatrix{2, 0, 0, 2, 5, 5}));

    // Ending the nested viewport brings back both things it replaced, the size that lengths are
    // measured against and the matrix.
    port.endViewport(nullptr);
    EXPECT_EQ(port.getViewportWidth(), 100);
    EXPECT_EQ(currentMatrixOf(port), SVGMatrix::identity);
}

// Shows that the matrix is restored from a saved copy. Undoing the viewport's matrix by its
// inverse would fail here twice over: by rounding, and because a matrix of zeros has no inverse.
TEST(SVGPort, EndViewportPutsBackTheExactMatrixEvenAfterASingularOne)
{
    TestPort port;
    // Uneven fractions in every component make rounding visible, since the comparison below is
    // exact.
    const SVGMatrix before{1.7f, 0.3f, -0.2f, 0.9f, 3.3f, 7.1f};
    port.SetMatrix(&before);
    // A view box that scales to nothing measures 0, not infinity.
    port.beginViewport(SVGRectangle{0, 0, 10, 10}, SVGMatrix{0, 0, 0, 0, 0, 0}, nullptr);
    EXPECT_EQ(port.getViewportWidth(), 0);
    EXPECT_EQ(port.getViewportHeight(), 0);
    // Changes made inside the viewport are dropped at its end too, even one that collapses the
    // matrix.
    port.Scale(0, 0);
    port.endViewport(nullptr);
    EXPECT_EQ(currentMatrixOf(port), before);

    // The bottom record is never removed: ending it restores its matrix.
    port.Translate(4, 4);
    // This call has no matching beginViewport. The bottom record holds the identity the port
    // started with, not the matrix set by SetMatrix above, so the translation by 4 disappears.
    port.endViewport(nullptr);
    EXPECT_EQ(currentMatrixOf(port), SVGMatrix::identity);
    // The bottom record must still be there to take the new rectangle after the unmatched end.
    port.setViewRect(SVGRectangle{0, 0, 3, 4});
    EXPECT_EQ(port.getViewportWidth(), 3);
}

// Opens a knockout group with a plain one inside it, then closes them one at a time to tell apart
// the question about all open groups from the one about the innermost.
TEST(SVGPort, KnockoutAnywhereGivesAShapeChannelButOnlyTheInnermostGroupCounts)
{
    TestPort port;
    port.StartTransparencyGroup(nullptr, false, true, 1, 0, SVGBlendingMode(0),
                                kSVGColorInterpolationSRGB);
    EXPECT_TRUE(port.isInKnockoutGroup());
    port.StartTransparencyGroup(nullptr, true, false, 1, 0, SVGBlendingMode(0),
                                kSVGColorInterpolationSRGB);
    // The outer group's knockout still calls for a shape channel, although the innermost group is
    // not a knockout group itself.
    EXPECT_TRUE(port.hasShapeChannel());
    EXPECT_FALSE(port.isInKnockoutGroup());
    port.EndTransparencyGroup();
    EXPECT_TRUE(port.isInKnockoutGroup());
    port.EndTransparencyGroup();
    EXPECT_FALSE(port.hasShapeChannel());
    // No group is open at this point; the unmatched end must leave the port usable for the group
    // started next.
    port.EndTransparencyGroup();
    // A group left open goes with the port.
    port.StartTransparencyGroup(nullptr, true, true, 1, 0, SVGBlendingMode(0),
                                kSVGColorInterpolationSRGB);
}

TEST(SVGPort, PushPortOutsideTheClipAsksForOnePixelAndHandsItsStateOn)
{
    TestPort port;
    port.setOrigin(SVGInt16Point{10, 20});
    port.setClipRect(SVGInt16Rect(0, 0, 100, 100));
    port.setViewRect(SVGRectangle{-10, -20, 100, 100});
    // Both links live on the stack and must outlast the ports that point to them. The checks below
    // compare addresses, so the sub-port has to hand on the same link and not an equal one.
    const CParentLink drawTree = {nullptr, nullptr, nullptr};
    const CParentLink cssInherit = {nullptr, nullptr, &drawTree};
    port.setParentLinks(&drawTree, &cssInherit);
    port.beginMarker();
    // Filter drawing is begun twice so that the nesting depth, and not just an on or off state, is
    // seen to reach the sub-port.
    port.beginFilter();
    port.beginFilter();
    port.beginMarkerLayoutWhileDraw();
    port.setNeverAntialiasFlag(true);
    port.setFilterDrawingMode(3);
    port.setFullLayout(true);
    port.setForceBounds(true);
    port.setFilterCacheMode(SVGPort::kFilterCacheReplay);
    port.setPrintTile(true);
    port.setPrintFlag(true);
    port.setPassNumber(SVGPort::kTilePass);
    // Only the addresses matter: the test compares the pointers and never reads a directory
    // through them.
    int directories[2];
    port.setUDirectory(reinterpret_cast<UDirectory*>(&directories[0]));
    port.setOtherUDirectory(reinterpret_cast<UDirectory*>(&directories[1]));

    // Less the origin (10, 20) this is 290, 280 to 390, 380, wholly beyond the clip's edge at 100.
    // The request then falls back to a single pixel at 0, 0, so the caller still gets a port to
    // draw into.
    const SVGInt16Rect outside(300, 300, 400, 400);
    SVGPort* sub = port.pushPort(0.5f, kSVGColorInterpolationLinearRGB, true, &outside,
                                 SVGPort::kPortTypeGray);
    // Assertions that stop the test guard the pointer and the list entry, which the following
    // lines use directly.
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(port.requests().size(), 1u);
    EXPECT_FALSE(port.requests()[0].sized);
    expectRect(port.requests()[0].rect, 0, 0, 1, 1);
    EXPECT_EQ(port.requests()[0].request, SVGPort::kPortTypeGray);

    EXPECT_EQ(sub->getParentPort(), &port);
    EXPECT_EQ(sub->getFirstPort(), &port);
    EXPECT_EQ(sub->getOpacity(), 0.5f);
    EXPECT_EQ(sub->getColorInterpolation(), kSVGColorInterpolationLinearRGB);
    EXPECT_TRUE(sub->isBackgroundBoundary());
    EXPECT_EQ(sub->getDrawTreeParentLink(), &drawTree);
    EXPECT_EQ(sub->getCSSPropertyInheritParentLink(), &cssInherit);
    EXPECT_TRUE(sub->drawingMarker());
    EXPECT_TRUE(sub->drawingFilter());
    // One end takes the depth of two down to one, so the sub-port is still drawing a filter.
    sub->endFilter();
    EXPECT_TRUE(sub->drawingFilter());
    EXPECT_TRUE(sub->markerLayoutWhileDraw());
    EXPECT_TRUE(sub->getNeverAntialiasFlag());
    EXPECT_EQ(sub->getFilterDrawingMode(), 3);
    EXPECT_TRUE(sub->getFullLayout());
    EXPECT_TRUE(sub->getForceBounds());
    EXPECT_EQ(sub->getFilterCacheMode(), SVGPort::kFilterCacheReplay);
    EXPECT_TRUE(sub->getPrintTile());
    EXPECT_TRUE(sub->getPrintFlag());
    EXPECT_EQ(sub->getPassNumber(), SVGPort::kTilePass);
    EXPECT_EQ(sub->getUDirectory(), port.getUDirectory());
    EXPECT_EQ(sub->getOtherUDirectory(), port.getOtherUDirectory());

    // The sub-port reads and writes the first port's viewports.
    EXPECT_EQ(sub->getViewportWidth(), 100);
    // The write goes through the sub-port and the read through its parent, so a private copy of
    // the viewports in either would show up here.
    sub->setViewRect(SVGRectangle{0, 0, 30, 40});
    EXPECT_EQ(port.getViewportHeight(), 40);

    // Popping returns the parent and composites the sub-port into it once, with the opacity given
    // to pushPort. The test does not use the sub-port afterwards.
    EXPECT_EQ(sub->popPort(), &port);
    EXPECT_EQ(port.composited(), std::vector<float>{0.5f});
}

TEST(SVGPort, PushPortLimitsTheRectangleToTheClipInCurrentPixels)
{
    TestPort port;
    port.setOrigin(SVGInt16Point{10, 20});
    port.setClipRect(SVGInt16Rect(0, 0, 100, 100));
    const SVGInt16Rect inside(30, 30, 300, 60);
    port.popPort(); // not a sub-port: nothing happens
    SVGPort* sub =
        port.pushPort(1, kSVGColorInterpolationSRGB, false, &inside, SVGPort::kPortTypeColor);
    ASSERT_NE(sub, nullptr);
    // The origin comes off first: 30, 30, 300, 60 less (10, 20) is 20, 10, 290, 40. The clip then
    // cuts the right edge to 100. Clipping before the shift would give a right edge of 90.
    expectRect(port.requests()[0].rect, 20, 10, 100, 40);
    sub->popPort();

    // Without a rectangle the clip is asked for; a refusal gives no port.
    port.refuseImages();
    EXPECT_EQ(port.pushPort(1, kSVGColorInterpolationSRGB, false, nullptr, SVGPort::kPortTypeColor),
              nullptr);
    // The refused request is recorded as well, which makes it the second entry.
    expectRect(port.requests()[1].rect, 0, 0, 100, 100);
}

TEST(SVGPort, ASizedSubPortMapsItsPixelsThroughTheParentMatrix)
{
    TestPort port;
    port.setOrigin(SVGInt16Point{10, 20});
    port.Scale(2, 2);
    // The arguments are the size in pixels, the translation and the scale. They are passed on to
    // the image request; the sub-port's device transform below comes from the parent's matrix
    // alone.
    SVGPort* sub = port.pushPort(1, kSVGColorInterpolationSRGB, false, 30, 40, 1, 2, 0.5f, 0.5f);
    ASSERT_NE(sub, nullptr);
    const TestPort::ImageRequest& asked = port.requests()[0];
    EXPECT_TRUE(asked.sized);
    EXPECT_EQ(asked.width, 30);
    EXPECT_EQ(asked.height, 40);
    EXPECT_EQ(asked.tx, 1);
    EXPECT_EQ(asked.sy, 0.5f);
    // This overload takes no port type and asks for colour.
    EXPECT_EQ(asked.request, SVGPort::kPortTypeColor);
    // The parent's origin is not part of this matrix; the rectangle conversions add or subtract it
    // separately.
    EXPECT_EQ(sub->getCurrentDeviceToOriginalDeviceTransform(), (SVGMatrix{2, 0, 0, 2, 0, 0}));

    SVGInt16Rect r(0, 0, 10, 10);
    sub->transformCurrentDeviceToOriginalDevice(r);
    // Scale first, then origin: 0 to 10 becomes 0 to 20, and adding (10, 20) gives 10 to 30 across
    // and 20 to 40 down.
    expectRect(r, 10, 20, 30, 40);
    sub->transformOriginalDeviceToCurrentDevice(r);
    expectRect(r, 0, 0, 10, 10);
    // SVGRectangle holds a position and a size. The origin comes off the position only, (11 - 10)
    // / 2 = 0.5, while the size is just halved, 4 / 2 = 2.
    SVGRectangle f{11, 21, 4, 4};
    sub->transformOriginalDeviceToCurrentDevice(f);
    EXPECT_EQ(f, (SVGRectangle{0.5f, 0.5f, 2, 2}));
    sub->setClipRect(SVGInt16Rect(1, 1, 3, 3));
    // The clip's edges 1 and 3 double to 2 and 6, then move by the origin to 12 and 16 across, 22
    // and 26 down.
    expectRect(sub->getClipRectInOriginalDeviceCoords(), 12, 22, 16, 26);
    sub->popPort();
}

TEST(SVGPort, TransformsThatCannotBeInvertedGiveTheEmptyRectangle)
{
    TestPort port;
    // The sub-port takes over this matrix of zeros, and going from the original device to the
    // current one needs its inverse.
    port.Scale(0, 0);
    SVGPort* sub = port.pushPort(1, kSVGColorInterpolationSRGB, false, 10, 10, 0, 0, 1, 1);
    ASSERT_NE(sub, nullptr);
    SVGInt16Rect r(0, 0, 10, 10);
    sub->transformOriginalDeviceToCurrentDevice(r);
    EXPECT_TRUE(r.isEmpty());
    // The empty rectangle has its edges reversed at the 16-bit limits, so left lies beyond right
    // and top beyond bottom.
    expectRect(r, 32767, 32767, -32768, -32768);
    SVGRectangle f{0, 0, 10, 10};
    sub->transformOriginalDeviceToCurrentDevice(f);
    EXPECT_TRUE(f.isEmpty());
    EXPECT_TRUE(port.getViewRectInPhysicalCoords().isEmpty());
    sub->popPort();
}

TEST(SVGPort, DeviceRectanglesThatAreNotNumbersAreEmpty)
{
    TestPort port;
    const float nan = std::nanf("");
    // Only the horizontal scale is not a number. Top and bottom would still come out as 0 and 10,
    // yet the whole rectangle has to become empty.
    const SVGMatrix broken{nan, 0, 0, 1, 0, 0};
    port.SetMatrix(&broken);
    SVGPort* sub = port.pushPort(1, kSVGColorInterpolationSRGB, false, 10, 10, 0, 0, 1, 1);
    ASSERT_NE(sub, nullptr);
    SVGInt16Rect r(0, 0, 10, 10);
    sub->transformCurrentDeviceToOriginalDevice(r);
    // Converting a NaN to an integer is undefined in C++, so such edges must be caught before they
    // are narrowed to 16 bits.
    expectRect(r, 32767, 32767, -32768, -32768);
    sub->popPort();
}

TEST(SVGPort, DeviceRectanglesSaturateAndEmptyOnesStayEmpty)
{
    TestPort port;
    port.setOrigin(SVGInt16Point{10, -20});
    SVGInt16Rect r(-32768, -32768, 32767, 32767);
    port.transformCurrentDeviceToOriginalDevice(r);
    // Left is -32768 + 10 = -32758 and bottom 32767 - 20 = 32747. Top and right would pass the
    // 16-bit range and stop at its limits; wrapping round would turn the rectangle inside out.
    expectRect(r, -32758, -32768, 32767, 32747);
    SVGInt16Rect empty;
    port.transformCurrentDeviceToOriginalDevice(empty);
    EXPECT_TRUE(empty.isEmpty());
    port.transformOriginalDeviceToCurrentDevice(empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(SVGPort, UserSpaceAndViewRectangleInOtherSpaces)
{
    TestPort port;
    port.setOrigin(SVGInt16Point{10, 20});
    port.Translate(5, 5);
    port.Scale(2, 2);
    SVGRectangle out;
    // The later call acts first on the coordinates: 1 is scaled to 2, moved by 5 and then by the
    // origin, giving 17 across and 27 down. The size is only scaled, from 2 to 4.
    port.transformUserSpaceToOriginalDevice(SVGRectangle{1, 1, 2, 2}, &out);
    EXPECT_EQ(out, (SVGRectangle{17, 27, 4, 4}));

    // The current viewport seen through the inverse of the matrix, after
    // the matrix its viewport began with.
    port.setViewRect(SVGRectangle{0, 0, 20, 10});
    // Undoing the matrix gives (0 - 5) / 2 = -2.5 for the position and 20 / 2 by 10 / 2 for the
    // size. The device origin plays no part.
    EXPECT_EQ(port.getViewRectInPhysicalCoords(), (SVGRectangle{-2.5f, -2.5f, 10, 5}));
}

TEST(SVGPort, BackgroundImageClearsThePixelsAndMergesUpToABoundary)
{
    TestPort port;
    // A port without a parent has nothing behind it to build from and answers false.
    EXPECT_FALSE(port.buildBackgroundImage());

    // Without a boundary below, the background stays transparent.
    SVGPort* plain =
        port.pushPort(1, kSVGColorInterpolationSRGB, false, nullptr, SVGPort::kPortTypeColor);
    // Three rows of 16 bytes, four bytes to a pixel. The nonzero fill lets the test see that every
    // byte is cleared.
    std::vector<uint8_t> pixels(4 * 4 * 3, 0xAB);
    static_cast<TestPort*>(plain)->setPixels(pixels.data(), 4, 3, 16);
    EXPECT_TRUE(plain->buildBackgroundImage());
    EXPECT_EQ(pixels, std::vector<uint8_t>(4 * 4 * 3, 0));
    // Success does not imply a merge: here the result is true although the parent was never asked
    // for its content.
    EXPECT_TRUE(port.merges().empty());

    // A boundary below: the parent merges under the identity matrix, and
    // the matrix is back afterwards.
    SVGPort* bounded =
        plain->pushPort(1, kSVGColorInterpolationSRGB, true, nullptr, SVGPort::kPortTypeColor);
    SVGPort* top =
        bounded->pushPort(1, kSVGColorInterpolationSRGB, false, nullptr, SVGPort::kPortTypeColor);
    static_cast<TestPort*>(top)->setPixels(pixels.data(), 4, 3, 16);
    // Gives the top port a matrix other than the identity, so that a merge under the wrong matrix,
    // or one not put back, is noticed.
    top->Scale(3, 3);
    EXPECT_TRUE(top->buildBackgroundImage());
    EXPECT_EQ(static_cast<TestPort*>(bounded)->merges(),
              std::vector<SVGMatrix>{SVGMatrix::identity});
    EXPECT_EQ(currentMatrixOf(*top), (SVGMatrix{3, 0, 0, 3, 0, 0}));
    // Any graphics state saved during the merge must also have been restored.
    EXPECT_EQ(top->CurrentGStateLevel(), 0);
    // Sub-ports are popped innermost first, each while its parent still exists.
    top->popPort();
    bounded->popPort();
    plain->popPort();
}

TEST(SVGPort, DirectoriesAreTakenAndRestoredAsAPair)
{
    TestPort port;
    int directories[2];
    UDirectory* current = reinterpret_cast<UDirectory*>(&directories[0]);
    UDirectory* other = reinterpret_cast<UDirectory*>(&directories[1]);
    port.setUDirectory(current);
    port.setOtherUDirectory(other);
    // Taking hands both pointers to the caller and leaves the port with neither, so content drawn
    // in between cannot pick up one directory without the other.
    const SVGPort::UDirectoryPair saved = port.takeUDirectories();
    EXPECT_EQ(port.getUDirectory(), nullptr);
    EXPECT_EQ(port.getOtherUDirectory(), nullptr);
    port.restoreUDirectories(saved);
    EXPECT_EQ(port.getUDirectory(), current);
    EXPECT_EQ(port.getOtherUDirectory(), other);
}

} // namespace
