// The graphics-manager port's geometry: origin, scale and size with the
// viewport they keep, layout tightening, viewports over a real matrix,
// sub-ports, and what a drawing port answers to export callbacks.
#include "ZygPortTestSupport.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using rendertest::expectRect;
using rendertest::HostPortTest;
using rendertest::matrixOf;

using GeometryTest = HostPortTest;

// Checks the port's geometry by setting values and reading back the view rectangle, matrix and
// viewport size they lead to. Later tests push sub-ports and verify what these take over from
// their parent, using a port that records the rectangles it is asked for. The final test calls the
// export side of the interface, where a port that draws must decline. The fixture's port starts
// with a view of 100 by 100 at scale 1.
TEST_F(GeometryTest, OriginScaleAndSizeKeepTheViewportInStep)
{
    m_port->setOrigin(SVGInt16Point{10, 20});
    EXPECT_EQ(m_port->getOrigin().x, 10);
    EXPECT_EQ(m_port->getOrigin().y, 20);
    EXPECT_EQ(*m_port->getViewRect(), (SVGRectangle{-10, -20, 100, 100}));

    m_port->setScale(2);
    EXPECT_EQ(*m_port->getViewRect(), (SVGRectangle{-20, -40, 200, 200}));
    m_port->setScale(2);
    // The same scale a second time must change nothing, which shows that the scale is not
    // accumulated.
    EXPECT_EQ(*m_port->getViewRect(), (SVGRectangle{-20, -40, 200, 200}));
    // Zero, negative, infinite and undefined scales are ignored, so both scale and view stay as
    // they were.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()})
        m_port->setScale(bad);
    EXPECT_EQ(m_port->getScale(), 2);
    EXPECT_EQ(*m_port->getViewRect(), (SVGRectangle{-20, -40, 200, 200}));

    m_port->setSize(30, 40);
    // The new size is multiplied by the scale in force, 30 * 2 = 60 and 40 * 2 = 80, and the
    // corner does not move.
    EXPECT_EQ(*m_port->getViewRect(), (SVGRectangle{-20, -40, 60, 80}));
    EXPECT_EQ(m_port->getMinScale(), 0.0625f);
    EXPECT_EQ(m_port->getMaxScale(), 16);
}

TEST_F(GeometryTest, LayoutsAreTightenedOnlyWithinAnAppliedClip)
{
    m_port->setClipRect(SVGInt16Rect(0, 0, 50, 50));
    // Each case isolates one condition. The first is refused on status alone, although the layout
    // lies inside the clip. The right edge at 51 passes the clip's edge at 50 by one, while a
    // layout with the same edges as the clip still counts as inside.
    struct Case {
        const char* what;
        SVGLayout layout;
        SVGLayoutStatusValue wanted;
        bool applied;
        bool tighten;
    } cases[] = {
        {"status reached", {SVGInt16Rect(10, 10, 20, 20), 3}, 3, false, false},
        {"clip not applied", {SVGInt16Rect(-10, -10, 80, 80), 1}, 3, false, true},
        {"no layout yet", {SVGInt16Rect(-10, -10, 80, 80), 0}, 3, true, true},
        {"one pixel out", {SVGInt16Rect(10, 10, 51, 20), 1}, 3, true, false},
        {"touching edges", {SVGInt16Rect(0, 0, 50, 50), 1}, 3, true, true},
        {"empty layout", {SVGInt16Rect(), 1}, 3, true, true},
    };
    for (const Case& c : cases) {
        m_port->setClipRectIsApplied(c.applied);
        EXPECT_EQ(m_port->canTightenLayout(c.layout, c.wanted), c.tighten) << c.what;
    }
    // A full clip bounds nothing, so even a layout far larger than the port may be tightened.
    SVGInt16Rect full;
    full.makeFull();
    m_port->setClipRect(full);
    m_port->setClipRectIsApplied(true);
    EXPECT_TRUE(m_port->canTightenLayout(SVGLayout{SVGInt16Rect(-100, -100, 900, 900), 1}, 3));
    EXPECT_TRUE(m_port->getClipRectIsApplied());
}

// A matrix scaled to zero has no inverse, so endViewport can only return to the earlier one if it
// was stored. The uneven starting values make an identity or a recomputed matrix show up in the
// exact comparison.
TEST_F(GeometryTest, EndViewportRestoresTheMatrixAfterScalingToNothing)
{
    m_port->Translate(3.25f, 7.5f);
    m_port->Scale(1.5f, 0.75f);
    const SVGMatrix before = matrixOf(*m_port);
    m_port->beginViewport(SVGRectangle{0, 0, 50, 50}, SVGMatrix{0, 0, 0, 2, 0, 0}, nullptr);
    // The size is the viewport's divided by the scale: 50 / 2 = 25 in height, while the zero scale
    // in width must give 0 and not infinity.
    EXPECT_EQ(m_port->getViewportWidth(), 0);
    EXPECT_EQ(m_port->getViewportHeight(), 25);
    m_port->Scale(0, 0);
    EXPECT_TRUE(m_port->getViewRectInPhysicalCoords().isEmpty());
    m_port->endViewport(nullptr);
    EXPECT_EQ(matrixOf(*m_port), before);
    EXPECT_EQ(m_port->getViewportWidth(), 100);
}

// A port that records the intermediate images it is asked for and makes
// them with pixels of their own.
class RecordingPort : public SVGZygPort {
public:
    using SVGZygPort::SVGZygPort;

    SVGPort* beginIntermediateImage(const SVGInt16Rect& rect, ePortTypeRequest request) override
    {
        asked.push_back(rect);
        return new SVGZygPort(rect.left, rect.top, rect.right, rect.bottom, true, request, false,
                              1.0f);
    }

    // Holds the requested rectangles in the order of the calls.
    std::vector<SVGInt16Rect> asked;
};

TEST_F(GeometryTest, PushPortOutsideTheClipAsksForOnePixel)
{
    graphicstest::HostPixels pixels(graphicstest::kARGB, 100, 100, 0xFF);
    RecordingPort port(pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
    // These three are set on the parent before the push so that the sub-port can be seen to take
    // them over.
    port.setFullLayout(true);
    port.setPassNumber(SVGPort::kPrePass);
    port.beginMarker();
    const SVGInt16Rect outside(200, 200, 300, 300);
    SVGPort* sub =
        port.pushPort(0.25f, kSVGColorInterpolationSRGB, false, &outside, SVGPort::kPortTypeColor);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(port.asked.size(), 1u);
    // The clip and the surface do not overlap, and an empty rectangle could not back a usable
    // port, so a single pixel is requested.
    expectRect(port.asked[0], 0, 0, 1, 1);
    EXPECT_TRUE(sub->IsValid());
    EXPECT_TRUE(sub->getFullLayout());
    EXPECT_EQ(sub->getPassNumber(), SVGPort::kPrePass);
    EXPECT_TRUE(sub->drawingMarker());
    EXPECT_EQ(sub->getFirstPort(), &port);
    // The width is that of the parent's viewport, not of the one-pixel surface, so lengths
    // relative to the viewport still resolve as before.
    EXPECT_EQ(sub->getViewportWidth(), 100);
    // popPort hands back the port that drawing continues on, which is the one the sub-port was
    // pushed from.
    EXPECT_EQ(sub->popPort(), &port);

    // The port itself makes an intermediate image over its clip.
    SVGPort* own =
        m_port->pushPort(1, kSVGColorInterpolationSRGB, false, nullptr, SVGPort::kPortTypeColor);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getParentPort(), m_port);
    EXPECT_EQ(own->popPort(), m_port);
}

TEST_F(GeometryTest, ADrawingPortExportsNothing)
{
    // Called through the base type, as exporting code sees it. Null elements are passed on
    // purpose: the answers of 0 and false must not depend on them.
    SVGPort& port = *m_port;
    EXPECT_FALSE(port.isImport());
    EXPECT_EQ(port.commentNode(nullptr), 0);
    EXPECT_EQ(port.beginSVGElement(nullptr, 0, 0, 1, 1, SVGRectangle{0, 0, 1, 1},
                                   SVGPreserveAspectRatioAlign(0), SVGMeetMode(0)),
              0);
    EXPECT_EQ(port.beginImageElement(nullptr, 0, 0, 1, 1, "a.png", SVGMatrix::identity), 0);
    port.endImageElement();
    EXPECT_FALSE(port.canDoPathElement());
    EXPECT_FALSE(port.canDoImageElement());
    EXPECT_FALSE(port.canDoGroupOpacity());
    EXPECT_FALSE(port.SetPattern("key", SVGMatrix::identity, SVGRectangle{}, SVGRectangle{}));
    EXPECT_FALSE(port.SetMask("key", SVGInt16Rect()));
}

} // namespace
