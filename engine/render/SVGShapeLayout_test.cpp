// Shapes laid out, hit-tested and added to a clip through the
// graphics-manager port over host pixels.
#include "DrawUtils.h"
#include "HitDetails.h"
#include "SVGBasePathElementImpl.h"
#include "SVGCachedZygRun.h"
#include "ShapeTestSupport.h"

namespace {

using rendertest::expectRect;
using rendertest::matrixOf;
using rendertest::ShapePortTest;

class ShapeLayout : public ShapePortTest {
protected:
    // The tests fetch the element anew after each load and do not go back to a pointer from an
    // earlier one.
    SVGElementImpl* loaded(const std::string& body, const char* id = "s")
    {
        EXPECT_TRUE(m_shapes.load(body));
        return m_shapes.byId(id);
    }
    SVGLayout layOut(SVGElementImpl* element)
    {
        // The last argument is the status asked for; the status 3 expected in these tests is this
        // value coming back.
        return element->doLayout(m_port, nullptr, kAnimatedValues, false, 3);
    }
};

TEST_F(ShapeLayout, LayoutReportsOnceAndHiddenShapesAreEmpty)
{
    SVGElementImpl* rect =
        loaded("<rect id='s' x='10' y='10' width='80' height='80' fill='red' stroke='blue' "
               "stroke-width='4'/>");
    const SVGLayout first = layOut(rect);
    // The stroke of 4 straddles the edge, 2 to each side: 10 - 2 = 8 and 90 + 2 = 92.
    expectRect(first.rect, 8, 8, 92, 92);
    EXPECT_EQ(first.status, 3);
    EXPECT_FALSE(rect->elementChanged());
    EXPECT_EQ(rect->getLayout().rect, first.rect);
    // Unchanged: nothing to report.
    const SVGLayout second = layOut(rect);
    // The returned rectangle reports what changed, so it is empty the second time, while the
    // bounds stored in the element stay as the first layout left them.
    EXPECT_EQ(second.rect, SVGLayout::tightEmptyLayout.rect);
    EXPECT_EQ(second.status, 3);
    EXPECT_EQ(rect->getLayout().rect, first.rect);

    // Four ways to have nothing to paint: hidden, neither fill nor stroke, no path data, and zero
    // width. Each must still reach status 3 and lose its changed mark, or it would go on counting
    // as changed.
    for (const char* hidden :
         {"<rect id='s' x='10' y='10' width='80' height='80' fill='red' visibility='hidden'/>",
          "<rect id='s' x='10' y='10' width='80' height='80' fill='none'/>",
          "<path id='s' fill='red'/>", "<rect id='s' width='0' height='9' fill='red'/>"}) {
        SVGElementImpl* shape = loaded(hidden);
        const SVGLayout layout = layOut(shape);
        EXPECT_EQ(layout.rect, SVGLayout::tightEmptyLayout.rect) << hidden;
        EXPECT_EQ(layout.status, 3) << hidden;
        EXPECT_EQ(shape->getLayout().rect, SVGLayout::tightEmptyLayout.rect) << hidden;
        EXPECT_FALSE(shape->elementChanged()) << hidden;
    }
}

TEST_F(ShapeLayout, LayoutCapturesRunsThatHitTestsUse)
{
    cacheRects();
    auto* rect = dynamic_cast<SVGBasePathElementImpl*>(
        loaded("<rect id='s' x='10' y='10' width='80' height='80' fill='red' stroke='blue' "
               "stroke-width='4'/>"));
    ASSERT_NE(rect, nullptr);
    layOut(rect);
    ASSERT_NE(rect->getFillRun(), SVGCacheKey::kNone);
    ASSERT_NE(rect->getStrokeRun(), SVGCacheKey::kNone);
    // Drops the calls recorded during layout, so the counts below belong to the hit test.
    m_recorder->forget();
    EXPECT_TRUE(rect->hitTest(m_port, 50, 50, nullptr));
    // At 50,50 the stroke's run is asked first and misses, then the fill's run hits, which makes
    // two. No path is built for either.
    EXPECT_EQ(m_recorder->count("InRun"), 2);
    EXPECT_EQ(m_recorder->count("InFill"), 0);
    EXPECT_EQ(m_recorder->count("NewPath"), 0);

    // A layout made tighter replaces the runs rather than adding to them.
    const SVGCacheKey oldFill = rect->getFillRun();
    // Keeps the bounds but lowers the status to 2, so asking for 3 captures again although nothing
    // has moved. That is why the report is empty while the keys differ.
    rect->setLayout(SVGLayout{rect->getBoundsDev(), 2});
    const SVGLayout tighter = layOut(rect);
    EXPECT_EQ(tighter.rect, SVGLayout::tightEmptyLayout.rect);
    EXPECT_EQ(rect->getLayoutStatus(), 3);
    EXPECT_NE(rect->getFillRun(), oldFill);
    EXPECT_EQ(m_cache.getCacheItemSize(oldFill), 0);
    // One entry for the fill and one for the stroke; runs left over from the first layout would
    // raise the count.
    EXPECT_EQ(m_cache.getEntryCount(), 2);
}

TEST_F(ShapeLayout, HitTests)
{
    // One device pixel outside a thin stroke (which covers the pixels of
    // column 10) still hits.
    SVGElementImpl* outline = loaded(
        "<rect id='s' x='10.5' y='10' width='80' height='80' fill='none' stroke='blue'/>");
    // A stroke of width 1 centred on 10.5 covers 10 to 11. Column 11 is one pixel outside and
    // hits; column 12 is two outside and misses. The middle misses because there is no fill.
    EXPECT_TRUE(outline->hitTest(m_port, 11, 50, nullptr));
    EXPECT_FALSE(outline->hitTest(m_port, 12, 50, nullptr));
    EXPECT_FALSE(outline->hitTest(m_port, 50, 50, nullptr));

    // The outline is hit with pointer-events stroke whatever the stroke;
    // painted needs a stroke.
    SVGElementImpl* bare = loaded("<rect id='s' x='10' y='10' width='80' height='80' "
                                  "fill='none' stroke='none' pointer-events='stroke'/>");
    EXPECT_TRUE(bare->hitTest(m_port, 10, 50, nullptr));
    // The interior stays a miss, since pointer-events stroke does not ask about the fill.
    EXPECT_FALSE(bare->hitTest(m_port, 50, 50, nullptr));
    bare = loaded("<rect id='s' x='10' y='10' width='80' height='80' fill='none' "
                  "stroke='none' pointer-events='painted'/>");
    EXPECT_FALSE(bare->hitTest(m_port, 10, 50, nullptr));

    // A point on fill and stroke: the stroke answers and the fill is not
    // asked; the hit record names the element.
    SVGElementImpl* both = loaded("<rect id='s' x='10' y='10' width='80' height='80' "
                                  "fill='red' stroke='blue' stroke-width='6'/>");
    m_recorder->forget();
    HitDetails details;
    const long level = m_port->CurrentGStateLevel();
    // Setting the options returns the previous ones. The call after the hit test uses this to put
    // them back and, in the same step, to learn whether 0x12 was still in force.
    const unsigned long options = m_port->SetPortOptions(0x12);
    // The stroke of 6 covers 7 to 13 and the fill begins at 10, so this point lies on both.
    EXPECT_TRUE(both->hitTest(m_port, 10, 50, &details));
    // The port is left as it was found.
    EXPECT_EQ(m_port->CurrentGStateLevel(), level);
    EXPECT_EQ(m_port->SetPortOptions(options), 0x12u);
    EXPECT_EQ(m_recorder->count("InStroke"), 1);
    EXPECT_EQ(m_recorder->count("InFill"), 0);
    EXPECT_EQ(details.element, both);
    EXPECT_EQ(details.reportedHandler, both);
    EXPECT_EQ(details.entry, nullptr);

    // display none, pointer-events none and hidden visible* miss.
    for (const char* markup :
         {"<rect id='s' width='80' height='80' fill='red' display='none'/>",
          "<rect id='s' width='80' height='80' fill='red' pointer-events='none'/>",
          "<rect id='s' width='80' height='80' fill='red' visibility='hidden'/>"})
        EXPECT_FALSE(loaded(markup)->hitTest(m_port, 40, 40, nullptr)) << markup;
    // The value fill ignores visibility, so the hidden rect that just missed is hit here.
    EXPECT_TRUE(loaded("<rect id='s' width='80' height='80' fill='red' visibility='hidden' "
                       "pointer-events='fill'/>")
                    ->hitTest(m_port, 40, 40, nullptr));
}

TEST_F(ShapeLayout, VisiblePaintedTrustsTheStoredBoundsOnlyWhenUnchanged)
{
    const char* markup = "<rect id='s' x='10' y='10' width='80' height='80' fill='red'/>";
    SVGElementImpl* rect = loaded(markup);
    layOut(rect);
    // The shortcut tested next applies to an unchanged element, so the layout must have cleared
    // the mark first.
    ASSERT_FALSE(rect->elementChanged());
    // Stored bounds that no longer cover the point reject it untested.
    rect->setLayout(SVGLayout{SVGInt16Rect(0, 0, 5, 5), 3});
    m_recorder->forget();
    EXPECT_FALSE(rect->hitTest(m_port, 50, 50, nullptr));
    // Counts both kinds of test, so the check holds whether or not a run was cached.
    EXPECT_EQ(m_recorder->count("InFill") + m_recorder->count("InRun"), 0);
    // An edge of the bounds is inside them.
    EXPECT_FALSE(rect->hitTest(m_port, 5, 5, nullptr));
    // The corner 5,5 passes the bounds check and goes on to one real test, which misses because
    // the rect itself starts at 10.
    EXPECT_EQ(m_recorder->count("InFill") + m_recorder->count("InRun"), 1);

    rect->setElementChanged(true, false);
    // Once marked as changed, the element is tested by its geometry and the stale bounds no longer
    // reject the point.
    EXPECT_TRUE(rect->hitTest(m_port, 50, 50, nullptr));

    rect = loaded("<rect id='s' x='10' y='10' width='80' height='80' fill='red' "
                  "pointer-events='painted'/>");
    layOut(rect);
    rect->setLayout(SVGLayout{SVGInt16Rect(0, 0, 5, 5), 3});
    // The value painted takes no account of visibility, and a hidden shape is stored with empty
    // bounds, so stored bounds cannot be used to reject a point here.
    EXPECT_TRUE(rect->hitTest(m_port, 50, 50, nullptr));
}

TEST_F(ShapeLayout, ClippingLeavesTheMatrixAsItWas)
{
    const SVGMatrix before = {2, 0, 0, 2, 3, 4};
    // The last two transforms have no inverse: scale(0) is flat, and 1 * 4 - 2 * 2 = 0.
    // Multiplying by an inverse could not bring the old matrix back, and for the rotation it could
    // leave rounding errors.
    for (const char* transform : {"translate(5,5) rotate(30)", "scale(0)", "matrix(1 2 2 4 0 0)"}) {
        SVGElementImpl* rect = loaded(std::string("<rect id='s' x='10' y='10' width='20' "
                                                  "height='20' transform='")
                                      + transform + "'/>");
        m_port->SetMatrix(&before);
        m_port->GSave();
        EXPECT_TRUE(dynamic_cast<Clippable*>(rect)->clip(m_port, kAnimatedValues)) << transform;
        // Compared before GRestore, which would hide a matrix left changed.
        EXPECT_EQ(matrixOf(*m_port), before) << transform;
        m_port->GRestore();
    }
    // No path data: nothing is added.
    SVGElementImpl* empty = loaded("<path id='s'/>");
    // The result tells the caller whether the element had a path to add; the flat transforms above
    // still count as adding one.
    EXPECT_FALSE(dynamic_cast<Clippable*>(empty)->clip(m_port, kAnimatedValues));
}

TEST_F(ShapeLayout, RunAndPathBoundsAreClipped)
{
    // The arguments are edges, not a size: the right and bottom sides lie at 90.
    m_port->RectPath(10, 10, 90, 90);
    SVGInt16Rect bounds;
    DrawUtils::getPathBoundsDev(m_port, false, kSVGFillRuleNonZero, &bounds);
    expectRect(bounds, 10, 10, 90, 90);
    m_port->SetLineWidth(4);
    // The second argument asks for the stroked outline, so the line width of 4 adds 2 on each
    // side.
    DrawUtils::getPathBoundsDev(m_port, true, kSVGFillRuleNonZero, &bounds);
    expectRect(bounds, 8, 8, 92, 92);
    // Taken before the clip is narrowed, so the run covers the whole rectangle and the smaller
    // bounds below come from the clip in force when they are asked for.
    std::unique_ptr<SVGCachedZygRun> run(m_port->GetCurrentZygRun(false, false));
    ASSERT_NE(run, nullptr);

    m_port->RectClip(50, 0, 100, 100);
    m_port->NewPath();
    m_port->RectPath(10, 10, 90, 90);
    DrawUtils::getPathBoundsDev(m_port, false, kSVGFillRuleNonZero, &bounds);
    expectRect(bounds, 50, 10, 90, 90);
    DrawUtils::getRunBoundsDev(m_port, run.get(), &bounds);
    expectRect(bounds, 50, 10, 90, 90);
    // This clip starts at 95, beyond the run's right side at 90; the result has to be empty, not a
    // rectangle with crossed edges.
    m_port->RectClip(95, 95, 100, 100);
    DrawUtils::getRunBoundsDev(m_port, run.get(), &bounds);
    EXPECT_TRUE(bounds.isEmpty());
    // A null run is accepted and gives empty bounds.
    DrawUtils::getRunBoundsDev(m_port, nullptr, &bounds);
    EXPECT_TRUE(bounds.isEmpty());
}

} // namespace
