// Cairo running out of memory under our libZyg reaches the drawing
// document's caller. This program stands in for cairo's status query
// (libZyg finds the program's own first), which answers "no memory" at the
// call the test arms; whichever call that is, the drawing either leaves the
// picture whole or is reported as failed.
#include <cairo.h>
#include <dlfcn.h>

#include <string>
#include <vector>

#include "DrawingLayerTestSupport.h"
#include "ShapeTestSupport.h"

namespace {

struct StatusCalls {
    unsigned long made = 0;
    unsigned long failing = 0;  // the call that answers "no memory"; 0 for none
};

StatusCalls gCalls;

using StatusFunction = cairo_status_t (*)(cairo_t*);

// Cairo's own status query. An optimised build links cairo to the program
// only as libZyg's dependency, loaded with libZyg and not seen by RTLD_NEXT:
// then cairo's own handle answers.
StatusFunction realStatus()
{
    static const StatusFunction real = [] {
        auto found = reinterpret_cast<StatusFunction>(dlsym(RTLD_NEXT, "cairo_status"));
        if (!found) {
            if (void* cairo = dlopen("libcairo.so.2", RTLD_LAZY | RTLD_NOLOAD))
                found = reinterpret_cast<StatusFunction>(dlsym(cairo, "cairo_status"));
        }
        return found;
    }();
    return real;
}

} // namespace

// Seen by the libraries the program loads (it builds with hidden symbols).
extern "C" __attribute__((visibility("default"))) cairo_status_t cairo_status(cairo_t* context)
{
    if (++gCalls.made == gCalls.failing)
        return CAIRO_STATUS_NO_MEMORY;
    const StatusFunction real = realStatus();
    return real ? real(context) : CAIRO_STATUS_NULL_POINTER;
}

namespace {

// Fills, a dashed stroke, a clip path, a group and a pattern; cairo draws
// the shapes drawn without antialiasing (libZyg's own cells the others).
const char kDocument[] =
    "<defs>"
    "<pattern id='p' patternUnits='userSpaceOnUse' width='10' height='10'>"
    "<rect width='5' height='5' fill='green'/></pattern>"
    "<clipPath id='c'><circle cx='75' cy='75' r='20' shape-rendering='crispEdges'/></clipPath>"
    "</defs>"
    "<path d='M5 5l10 2l10 -2l10 2l10 -2l10 2l10 -2l10 2' stroke='black' stroke-width='3' "
    "stroke-dasharray='4 2' fill='none' shape-rendering='crispEdges'/>"
    "<g opacity='.5'><rect x='5' y='20' width='40' height='40' fill='url(#p)'/></g>"
    "<rect x='50' y='50' width='50' height='50' fill='orange' clip-path='url(#c)'/>"
    "<circle cx='20' cy='80' r='15' fill='blue' shape-rendering='crispEdges'/>"
    "<circle cx='50' cy='30' r='10' fill='red'/>";

class CairoFailure : public rendertest::ShapePortTest {
protected:
    void SetUp() override
    {
        ShapePortTest::SetUp();
        rendertest::installDrawingLayer();
        m_shapes.context.viewRect = SVGRectangle{0, 0, 100, 100};
        ASSERT_TRUE(m_shapes.load(kDocument));
    }

    void TearDown() override
    {
        gCalls = {};
        ShapePortTest::TearDown();
    }

    // Draws the document over white with cairo's n-th status query of the
    // drawing answering "no memory" (none for 0); answers the queries made.
    unsigned long drawDocument(unsigned long failing = 0)
    {
        m_pixels.setAll({255, 255, 255, 255});
        m_shapes.document->doLayout(m_port, nullptr, kAnimatedValues, 3);
        gCalls = {0, failing};
        m_shapes.document->draw(m_port, kAnimatedValues);
        const unsigned long made = gCalls.made;
        gCalls = {};
        return made;
    }
};

TEST_F(CairoFailure, EveryQueryThatFailsEitherLeavesThePictureWholeOrIsReported)
{
    const unsigned long queries = drawDocument();
    ASSERT_FALSE(m_shapes.document->lastDrawingFailed());
    const std::vector<uint8_t> whole = m_pixels.bytes();
    ASSERT_GT(queries, 3u);

    unsigned long reported = 0;
    for (unsigned long n = 1; n <= queries; ++n) {
        drawDocument(n);
        if (m_shapes.document->lastDrawingFailed())
            ++reported;
        else
            EXPECT_TRUE(m_pixels.bytes() == whole) << "query " << n << " of " << queries
                                                   << " failed unreported";
    }
    EXPECT_GT(reported, 0u);

    drawDocument();
    EXPECT_FALSE(m_shapes.document->lastDrawingFailed());
    EXPECT_TRUE(m_pixels.bytes() == whole);
}

} // namespace
