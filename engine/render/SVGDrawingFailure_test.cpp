// A drawing that loses part of its picture because memory ran out says so:
// whichever allocation of the engine's drawing fails, the drawing document
// either draws the whole picture or reports the drawing as failed (by its
// answer, or by the exception that stopped it).
#include <new>
#include <string>
#include <vector>

#include "DrawingLayerTestSupport.h"
#include "ShapeTestSupport.h"
#include "XPAllocationTally.h"
#include "XPMemory.h"

namespace {

// Paths, dashes, a group, a mask, a clip path, a pattern, a gradient and
// a use instance, each over part of the 100 x 100 port.
const char kDocument[] =
    "<defs>"
    "<linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>"
    "</linearGradient>"
    "<pattern id='p' patternUnits='userSpaceOnUse' width='10' height='10'>"
    "<rect width='5' height='5' fill='green'/></pattern>"
    "<mask id='m'><rect width='100' height='50' fill='white'/></mask>"
    "<clipPath id='c'><circle cx='75' cy='75' r='20'/></clipPath>"
    "<rect id='r' width='20' height='20' fill='url(#g)'/>"
    "</defs>"
    "<path d='M5 5l10 2l10 -2l10 2l10 -2l10 2l10 -2l10 2' stroke='black' stroke-width='3' "
    "stroke-dasharray='4 2' fill='none'/>"
    "<g opacity='.5'><rect x='5' y='20' width='40' height='40' fill='url(#p)' mask='url(#m)'/></g>"
    "<rect x='50' y='50' width='50' height='50' fill='orange' clip-path='url(#c)'/>"
    "<use xlink:href='#r' x='10' y='70'/>";

class DrawingFailure : public rendertest::ShapePortTest {
protected:
    void SetUp() override
    {
        ShapePortTest::SetUp();
        rendertest::installDrawingLayer();
        m_shapes.context.viewRect = SVGRectangle{0, 0, 100, 100};
    }

    void TearDown() override
    {
        svgFailNthAllocation(0);
        ShapePortTest::TearDown();
    }

    // Lays a fresh copy of the document out into a fresh port over white,
    // so that no run inherits what an earlier one left behind.
    void startOver()
    {
        delete m_port;
        m_recorder = new rendertest::CountingZygPort(m_pixels.port(), false,
                                                     SVGPort::kPortTypeColor, 1.0f);
        m_port = m_recorder;
        m_port->setClipRect(SVGInt16Rect(0, 0, 100, 100));
        ASSERT_TRUE(m_shapes.load(kDocument));
        m_pixels.setAll({255, 255, 255, 255});
        m_shapes.document->doLayout(m_port, nullptr, kAnimatedValues, 3);
    }

    // Draws it with the n-th allocation of the drawing failing (none for
    // 0), the picture left in the pixels; true when the drawing reported
    // failing.
    bool drawFailed(unsigned long failing = 0)
    {
        startOver();
        svgFailNthAllocation(failing);
        bool failed = true;
        try {
            m_shapes.document->draw(m_port, kAnimatedValues);
            failed = m_shapes.document->lastDrawingFailed();
        } catch (const std::bad_alloc&) {
        }
        svgFailNthAllocation(0);
        return failed;
    }
};

TEST_F(DrawingFailure, EveryAllocationThatFailsEitherLeavesThePictureWholeOrIsReported)
{
    startOver();
    const SVGAllocationTally before = svgAllocationTally();
    m_shapes.document->draw(m_port, kAnimatedValues);
    const unsigned long long allocations = svgAllocationTally().requests - before.requests;
    ASSERT_FALSE(m_shapes.document->lastDrawingFailed());
    const std::vector<uint8_t> whole = m_pixels.bytes();
    ASSERT_GT(allocations, 10u);

    unsigned long long reported = 0;
    for (unsigned long long n = 1; n <= allocations; ++n) {
        if (drawFailed((unsigned long)n))
            ++reported;
        else
            EXPECT_TRUE(m_pixels.bytes() == whole) << "allocation " << n << " of " << allocations
                                                   << " failed unreported";
    }
    EXPECT_GT(reported, 0u);

    EXPECT_FALSE(drawFailed());
    EXPECT_TRUE(m_pixels.bytes() == whole);
}

TEST_F(DrawingFailure, APortDrawnAgainAnswersForTheNewDrawingAlone)
{
    // The first drawing loses its dashes' lengths, the second nothing.
    startOver();
    svgFailNthAllocation(1);
    m_shapes.document->draw(m_port, kAnimatedValues);
    svgFailNthAllocation(0);
    EXPECT_TRUE(m_shapes.document->lastDrawingFailed());
    m_shapes.document->draw(m_port, kAnimatedValues);
    EXPECT_FALSE(m_shapes.document->lastDrawingFailed());
}

} // namespace
