// Use elements drawing their targets: placement, boxes, instances with
// their own records, group opacity, inheritance from the use element, hit
// tests, recursion, nesting depth, the instance budget and searches.
#include <sstream>

#include "CParentLinkPath.h"
#include "HitDetails.h"
#include "SVGDrawContainerElement.h"
#include "SVGDrawUseElement.h"
#include "SVGLeftOutContent.h"
#include "SVGRectangle.h"
#include "SVGUseUDirectoryEntry.h"
#include "ShapeTestSupport.h"
#include "UDirectory.h"
#include "XPUString.h"

namespace {

using rendertest::ShapePortTest;
using Rgba = std::array<int, 4>;
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kRed = {255, 0, 0, 255};

// Ten uses per level over nine levels: a thousand million instances.
std::string fanOut()
{
    // Group l0 to l8 each hold ten uses of the next level and l9 holds the single rect. So 90 uses
    // plus s would expand to 10^9 rects, far too many to walk one by one.
    std::ostringstream body;
    body << "<defs>";
    for (int level = 0; level < 9; ++level) {
        body << "<g id='l" << level << "'>";
        for (int i = 0; i < 10; ++i)
            body << "<use xlink:href='#l" << level + 1 << "'/>";
        body << "</g>";
    }
    body << "<g id='l9'><rect width='1' height='1'/></g></defs><use id='s' xlink:href='#l0'/>";
    return body.str();
}

class UseElements : public ShapePortTest {
protected:
    SVGDrawUseElement* use(const char* id) { return m_shapes.shape<SVGDrawUseElement>(id); }
    // Counts the exactly red pixels of row 5, x from 0 to 99. For solid red bars the count is
    // their total width; a blended pixel does not count.
    int redColumns()
    {
        int count = 0;
        for (int x = 0; x < 100; ++x)
            count += at(x, 5) == kRed ? 1 : 0;
        return count;
    }
};

TEST_F(UseElements, XAndYMoveTheTargetAndItsBox)
{
    draw("<defs><rect id='r' width='10' height='10' fill='red'/></defs>"
         "<use id='s' xlink:href='#r' x='10' y='20'/>");
    // The square 0..10 moves to x 10..20 and y 20..30. (15, 25) lies inside, (5, 5) is where it
    // would be without the offset, and (25, 25) is just past its right edge.
    EXPECT_EQ(at(15, 25), kRed);
    EXPECT_EQ(at(5, 5), kWhite);
    EXPECT_EQ(at(25, 25), kWhite);
    // Starting from -1 makes a call that returns true without filling the box fail the checks
    // below.
    SVGRectangle box{-1, -1, -1, -1};
    EXPECT_TRUE(use("s")->getUserSpaceUnclippedBBox(m_port, box, kAnimatedValues));
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.y, 20);
    EXPECT_EQ(box.width, 10);
    EXPECT_EQ(box.height, 10);
    // The use element's own record took the target's device bounds.
    rendertest::expectRect(use("s")->getBoundsDev(), 10, 20, 20, 30);
    // Drawing must leave the port as it found it; an offset or directory left behind would carry
    // over into whatever is drawn next. The zeros make sure that the identity really comes from
    // GetMatrix.
    SVGMatrix matrix{0, 0, 0, 0, 0, 0};
    m_port->GetMatrix(&matrix);
    EXPECT_EQ(matrix, SVGMatrix::identity);
    EXPECT_EQ(m_port->getUDirectory(), nullptr);
}

TEST_F(UseElements, AParentLinkPathLeavesThePortInItsElementsUserSpaceUntilItGoes)
{
    ASSERT_TRUE(m_shapes.load(
        "<defs><g id='inst' transform='scale(2)'><rect id='leaf' transform='translate(1 0)'/>"
        "</g></defs><g id='holder' transform='translate(10 20)'><use id='u' x='3' y='4' "
        "transform='rotate(90)' xlink:href='#inst'/></g>"));
    SVGDrawDocument& document = *m_shapes.document;
    // What the root's viewport contributes, then each step down.
    SVGMatrix expected = SVGMatrix::identity;
    {
        // The matrix is read while this path lives. The braces end the path, so that the longer
        // one below starts from an untouched port.
        CParentLinkPath root(m_port, document.getSVGDocumentElement(), nullptr);
        m_port->GetMatrix(&expected);
    }
    // Listed from the outside in, so a point of the leaf passes them from last to first. Its
    // origin goes to (1, 0), (2, 0), (5, 4), then by the quarter turn to (-4, 5), and by the
    // holder to (6, 25), before the root's own part.
    const SVGMatrix steps[] = {
        {1, 0, 0, 1, 10, 20}, // holder
        {0, 1, -1, 0, 0, 0},  // the use element's transform
        {1, 0, 0, 1, 3, 4},   // and its x and y
        {2, 0, 0, 2, 0, 0},   // the instance root
        {1, 0, 0, 1, 1, 0},   // the element itself
    };
    for (const SVGMatrix& step : steps)
        expected.concat(step);

    document.resetExpansionBudgets();
    // The leaf sits in defs, so only this instance leads the path through the use element and its
    // holder. It is declared outside the inner block because the path is given its address and
    // must go first.
    SVGUseUDirectoryEntry instance(document.getUDirectoryRoot(), use("u"));
    {
        CParentLinkPath path(m_port, m_shapes.byId("leaf"), &instance);
        SVGMatrix reached{};
        m_port->GetMatrix(&reached);
        // Compared number by number with a tolerance, since a rotation worked out in floats need
        // not give exact zeros and ones.
        const float got[] = {reached.a, reached.b, reached.c, reached.d, reached.e, reached.f};
        const float want[] = {expected.a, expected.b, expected.c,
                              expected.d, expected.e, expected.f};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(want[i], got[i], 1e-4) << i;
    }
    // Going, the path takes every step back.
    SVGMatrix after{};
    m_port->GetMatrix(&after);
    EXPECT_EQ(SVGMatrix::identity, after);
    EXPECT_EQ(m_port->getUDirectory(), nullptr);
}

TEST_F(UseElements, TwoUsesKeepSeparateBoundsAndRuns)
{
    cacheRects();
    ASSERT_TRUE(m_shapes.load("<defs><rect id='r' width='10' height='10' fill='red'/></defs>"
                              "<use id='a' xlink:href='#r' x='10'/>"
                              "<use id='b' xlink:href='#r' x='50' y='50'/>"));
    use("a")->draw(m_port, kAnimatedValues);
    use("b")->draw(m_port, kAnimatedValues);
    EXPECT_EQ(at(15, 5), kRed);
    EXPECT_EQ(at(55, 55), kRed);
    rendertest::expectRect(use("a")->getBoundsDev(), 10, 0, 20, 10);
    rendertest::expectRect(use("b")->getBoundsDev(), 50, 50, 60, 60);
    auto* rect = m_shapes.shape<SVGBasePathElementImpl>("r");
    // Both uses draw the same rect element, so whatever differs between the two placements has to
    // live in the rect's entries, one for each instance.
    UDirectoryEntryList* entries = rect->getUDirectoryEntryList();
    ASSERT_NE(entries, nullptr);
    std::vector<SVGCacheKey> runs;
    for (uint32_t i = 0; i < entries->getCount(); ++i) {
        const UDirectoryEntry* entry = entries->getEntry(i);
        EXPECT_NE(entry->getFillRun(), SVGCacheKey::kNone);
        runs.push_back(entry->getFillRun());
    }
    ASSERT_EQ(runs.size(), 2u);
    // A shared key would mean that both placements rest on one cached run, although they lie at
    // (10, 0) and (50, 50).
    EXPECT_NE(runs[0], runs[1]);
    // The element's own record was not used.
    EXPECT_EQ(rect->getFillRun(), SVGCacheKey::kNone);
}

TEST_F(UseElements, OpacityDrawsOneGroupAndFillInheritsFromTheUsesAncestors)
{
    draw("<defs><g fill='blue'><rect id='r' width='100' height='100' stroke='none'/></g></defs>"
         "<g fill='red'><use id='s' xlink:href='#r' opacity='0.5'/></g>");
    EXPECT_EQ(m_recorder->count("StartTransparencyGroup"), 1);
    EXPECT_EQ(m_recorder->count("EndTransparencyGroup"), 1);
    // Red at half opacity over white keeps 255 in red and gives 255 * 0.5 = 127.5 in green and
    // blue, hence 128 within 2. Blue from the group in defs would show that the fill was inherited
    // through the rect's place in the tree instead of through the use.
    EXPECT_TRUE(rendertest::near(at(50, 50), Rgba{255, 128, 128, 255}, 2));

    // Drops the calls recorded so far, so that the count below speaks for the second drawing only.
    m_recorder->forget();
    draw("<defs><g fill='blue'><rect id='r' width='100' height='100'/></g></defs>"
         "<g fill='red'><use id='s' xlink:href='#r' opacity='0'/></g>");
    // At opacity 0 nothing could show, so not even a fill may be recorded.
    EXPECT_EQ(m_recorder->count("Fill"), 0);
}

TEST_F(UseElements, AUseInsideAnInstanceKeepsItsLayoutInItsEntry)
{
    draw("<defs><rect id='r' width='10' height='10' fill='red'/>"
         "<g id='g'><use id='inner' xlink:href='#r' x='5' opacity='0.5'/></g></defs>"
         "<use id='s' xlink:href='#g' x='20'/>");
    // The offsets add up: 20 from s and 5 from inner put the square at x 25..35, and (30, 5) is in
    // its middle. The colour is again half red over white.
    EXPECT_TRUE(rendertest::near(at(30, 5), Rgba{255, 128, 128, 255}, 2));
    SVGDrawUseElement* inner = use("inner");
    // Never drawn in the document tree: its own layout stays empty.
    EXPECT_TRUE(inner->getBoundsDev().isEmpty());
    UDirectoryEntryList* entries = use("s")->getUDirectoryEntryList();
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->getCount(), 1u);
    // The one entry of s is the instance it drew, which is itself a directory; the records of the
    // elements inside that instance are found through it.
    auto* instance = dynamic_cast<UDirectory*>(entries->getEntry(0));
    ASSERT_NE(instance, nullptr);
    // With flags of 0 a use instance makes an entry that is missing, so a non-null answer alone
    // proves little. The bounds checked below show that the drawing filled this one.
    UDirectoryEntry* entry = instance->findEntry(inner, 0);
    ASSERT_NE(entry, nullptr);
    rendertest::expectRect(*entry->getBoundsDev(), 25, 0, 35, 10);
}

TEST_F(UseElements, AHitOnTheTargetIsAHitOnTheUse)
{
    draw("<defs><rect id='r' width='10' height='10' fill='red'/></defs>"
         "<use id='s' xlink:href='#r' x='40' y='40'/>");
    HitDetails details;
    EXPECT_TRUE(use("s")->hitTest(m_port, 45, 45, &details));
    // A hit gives two answers: the element whose shape was struck, here the rect, and the one
    // reported for it, the use. The entry tells which instance of the rect was meant.
    EXPECT_EQ(details.element, m_shapes.byId("r"));
    EXPECT_NE(details.entry, nullptr);
    EXPECT_EQ(details.reportedElement, use("s"));
    EXPECT_FALSE(use("s")->hitTest(m_port, 5, 5, &details));

    // The group holding the use answers the use.
    ASSERT_TRUE(m_shapes.load("<defs><rect id='r' width='10' height='10' fill='red'/></defs>"
                              "<g id='g'><use id='s' xlink:href='#r' x='40' y='40'/></g>"));
    auto* group = m_shapes.shape<SVGDrawContainerElement>("g");
    ASSERT_NE(group, nullptr);
    group->draw(m_port, kAnimatedValues);
    // The square covers 40..50 both ways, so (45, 45) strikes it and (35, 35) misses. The group
    // answers with its child in the document, not with the rect inside the instance.
    EXPECT_EQ(group->containerHitTest(m_port, group, 45, 45, &details), use("s"));
    EXPECT_EQ(group->containerHitTest(m_port, group, 35, 35, &details), nullptr);
}

TEST_F(UseElements, RecursiveReferencesDrawNothing)
{
    // A use of its own ancestor.
    draw("<g id='a'><rect width='100' height='100' fill='red'/>"
         "<use id='s' xlink:href='#a'/></g>");
    // White although the rect of group a covers this point: the picture holds only what s draws,
    // and s refuses to open its own ancestor.
    EXPECT_EQ(at(50, 50), kWhite);
    EXPECT_EQ(use("s")->doLayout(m_port, nullptr, kAnimatedValues, false, 3).rect,
              SVGLayout::tightEmptyLayout.rect);
    EXPECT_FALSE(use("s")->hitTest(m_port, 50, 50, nullptr));

    // Two uses naming each other stop at the second level.
    draw("<g id='ga'><rect width='10' height='10' fill='red'/><use id='ub' xlink:href='#gb'/></g>"
         "<g id='gb'><rect x='20' width='10' height='10' fill='red'/>"
         "<use id='s' xlink:href='#ga'/></g>");
    // s opens ga, whose rect gives columns 0 to 9; ub inside it opens gb, whose rect gives columns
    // 20 to 29. There s comes up again while already open and is refused, so both squares appear
    // and the drawing ends.
    EXPECT_EQ(at(5, 5), kRed);
    EXPECT_EQ(at(25, 5), kRed);
}

TEST_F(UseElements, InstancesNestAtMostThirtyTwoDeep)
{
    std::ostringstream body;
    body << "<defs>";
    for (int i = 1; i <= 40; ++i) {
        // Group i adds a bar two pixels wide at 2 * (i - 1) and then opens group i + 1, so the red
        // width tells how deep the nesting went.
        body << "<g id='g" << i << "'><rect x='" << 2 * (i - 1)
             << "' width='2' height='10' fill='red'/>";
        if (i < 40)
            body << "<use xlink:href='#g" << i + 1 << "'/>";
        body << "</g>";
    }
    body << "</defs><use id='s' xlink:href='#g1'/>";
    draw(body.str());
    // 32 levels of two columns fill x 0 to 63. The bar of g33 would start at 64, which must stay
    // white.
    EXPECT_EQ(redColumns(), 64);
    EXPECT_EQ(at(63, 5), kRed);
    EXPECT_EQ(at(64, 5), kWhite);
}

TEST_F(UseElements, OneDrawExpandsAtMostTheBudgetOfInstances)
{
    // The document's drawing tells its host once, after the picture.
    m_shapes.context.viewRect = SVGRectangle{0, 0, 100, 100};
    ASSERT_TRUE(m_shapes.load(fanOut()));
    // Layout walks the same fan of uses but must not send a status; only the drawing below does.
    m_shapes.document->doLayout(m_port, nullptr, kAnimatedValues, 3);
    EXPECT_TRUE(m_shapes.context.statuses.empty());
    m_shapes.document->draw(m_port, kAnimatedValues);
    ASSERT_EQ(m_shapes.context.statuses.size(), 1u);
    EXPECT_NE(m_shapes.context.statuses[0].text.find("too many use instances"),
              std::string::npos);
    EXPECT_EQ(m_shapes.context.statuses[0].priority, SVGLeftOutContent::kStatusPriority);
}

TEST_F(UseElements, ASearchDoesNotEnterAUseOfItsAncestor)
{
    ASSERT_TRUE(m_shapes.load("<g id='a'><use id='s' xlink:href='#a'/></g>"
                              "<use id='u1' xlink:href='#u2'/><use id='u2' xlink:href='#u1'/>"
                              "<defs><rect id='r' width='1' height='1'/></defs>"
                              "<use id='ok' xlink:href='#r'/>"));
    // Node and directory are passed in and out: on true they name the content to search next and
    // the instance it is searched in.
    XPNode* node = use("s");
    UDirectory* directory = nullptr;
    EXPECT_FALSE(use("s")->haveToSearchSubtree(&node, &directory));

    // u1 enters u2, whose instance of u1 is refused.
    node = use("u1");
    directory = nullptr;
    ASSERT_TRUE(use("u1")->haveToSearchSubtree(&node, &directory));
    EXPECT_EQ(node, use("u2"));
    // The directory from the call before goes in again. It records that u1 is already open, which
    // is how the third call can refuse it; starting each time from null would go round for ever.
    ASSERT_TRUE(use("u2")->haveToSearchSubtree(&node, &directory));
    EXPECT_EQ(node, use("u1"));
    EXPECT_FALSE(use("u1")->haveToSearchSubtree(&node, &directory));

    node = use("ok");
    directory = nullptr;
    EXPECT_TRUE(use("ok")->haveToSearchSubtree(&node, &directory));
    EXPECT_EQ(node, m_shapes.byId("r"));

    // The document's find walks through them and ends.
    const XPUString text("x", 1);
    node = nullptr;
    directory = nullptr;
    int position = 0;
    // None of the documents' elements holds text, so false is the only right answer; the point is
    // that the walk comes back at all.
    EXPECT_FALSE(m_shapes.document->findInTree(&text, 0, &node, &directory, &position));
}

TEST_F(UseElements, AFindThroughUsesThatFanOutEnds)
{
    ASSERT_TRUE(m_shapes.load(fanOut()));
    const XPUString text("x", 1);
    XPNode* node = nullptr;
    UDirectory* directory = nullptr;
    int position = 0;
    // Entering each of the 10^9 instances would not end in reasonable time, so this passes only if
    // the search is cut short.
    EXPECT_FALSE(m_shapes.document->findInTree(&text, 0, &node, &directory, &position));
}

} // namespace
