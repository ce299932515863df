// Shapes drawn into host pixels through the graphics-manager port: paint,
// opacity and groups, cached runs, visibility, import ports and zero sizes.
#include "CParentLink.h"
#include "CacheTestSupport.h"
#include "DrawUtils.h"
#include "SVGCachedZygRun.h"
#include "ShapeTestSupport.h"
#include "CTraitContainer.h"
#include "CTraitList.h"
#include "SVGUseUDirectoryEntry.h"
#include "TraitAtoms.h"

namespace {

using rendertest::near;
using rendertest::ShapePortTest;

using Rgba = std::array<int, 4>;
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kRed = {255, 0, 0, 255};

using ShapeDrawing = ShapePortTest;

// Stores a number of the animated block as an animation may leave it,
// outside the range the attribute parser accepts.
void storeNumber(SVGElementImpl* element, int atom, float value)
{
    // The value is written straight into the animated block, past the parser, so numbers such as
    // 1.7 or -0.2 arrive unchanged for the drawing code to deal with.
    CTraitList& traits = element->getTraitList();
    void* slot = traits.getOrAddTraitValuePtr(element, kAnimatedValues, atom, true);
    // A fatal assertion returns from this helper only; the calling test is marked as failed but
    // runs on.
    ASSERT_NE(slot, nullptr);
    *static_cast<float*>(slot) = value;
    // Writing the number is not enough: the trait is also marked as not inherited in the same
    // block, so that it counts as the element's own value.
    traits.getTraitContainer(atom, true)->setNotInherited(traits.getValuesBlock(kAnimatedValues));
}

TEST_F(ShapeDrawing, AFilledRectReachesThePixels)
{
    SVGElementImpl* rect = draw("<rect id='s' x='10' y='10' width='80' height='80' fill='red'/>");
    // The rect covers 10 to 90 on both axes, so the middle is red while 5 and 95 fall outside it.
    EXPECT_EQ(at(50, 50), kRed);
    EXPECT_EQ(at(5, 5), kWhite);
    EXPECT_EQ(at(95, 50), kWhite);
    EXPECT_EQ(m_recorder->count("Fill"), 1);
    EXPECT_EQ(m_recorder->count("Stroke"), 0);

    // Drawn or laid out, the shape leaves the port no path: a group drawn
    // after it would keep the path alive in the state it saves.
    ASSERT_FALSE(m_recorder->log.empty());
    EXPECT_EQ(m_recorder->log.back(), "NewPath");
    m_recorder->forget();
    // The drawing above left the element up to date; marking it changed makes the layout build the
    // path again, this time without painting.
    rect->setElementChanged(true, false);
    rect->doLayout(m_port, nullptr, kAnimatedValues, false, 3);
    EXPECT_EQ(m_recorder->count("NewPath"), 2);
    ASSERT_FALSE(m_recorder->log.empty());
    EXPECT_EQ(m_recorder->log.back(), "NewPath");
}

TEST_F(ShapeDrawing, AnUnchangedShapeRedrawsFromItsCachedRuns)
{
    cacheRects();
    SVGElementImpl* element =
        draw("<rect id='s' x='10' y='10' width='80' height='80' fill='red' stroke='blue' "
             "stroke-width='4'/>");
    auto* rect = dynamic_cast<SVGBasePathElementImpl*>(element);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(m_recorder->count("Fill"), 1);
    EXPECT_EQ(m_recorder->count("Stroke"), 1);
    ASSERT_NE(rect->getFillRun(), SVGCacheKey::kNone);
    ASSERT_NE(rect->getStrokeRun(), SVGCacheKey::kNone);
    EXPECT_FALSE(rect->elementChanged());
    // The layout drawing computed: the stroke's outer edge.
    EXPECT_EQ(rect->getLayoutStatus(), 3);
    // The stroke is 4 wide and centred on the edges at 10 and 90, so it reaches 2 further out, to
    // 8 and 92.
    rendertest::expectRect(rect->getBoundsDev(), 8, 8, 92, 92);

    // The pixels are wiped and the log emptied, so the colours and calls checked next can come
    // only from the second draw.
    m_pixels.setAll({255, 255, 255, 255});
    m_recorder->forget();
    rect->draw(m_port, kAnimatedValues);
    // One run fill serves the fill and one the stroke, and the counts of zero below show that no
    // path is built or painted again.
    EXPECT_EQ(m_recorder->count("RunFill"), 2);
    EXPECT_EQ(m_recorder->count("NewPath"), 0);
    EXPECT_EQ(m_recorder->count("Fill"), 0);
    EXPECT_EQ(m_recorder->count("Stroke"), 0);
    EXPECT_EQ(at(50, 50), kRed);
    // The left stroke band runs from x = 8 to 12: pixels 8 and 10 are blue and 7 is still
    // background.
    EXPECT_EQ(at(10, 50), (Rgba{0, 0, 255, 255}));
    // The stroke's run has the stroke's width.
    EXPECT_EQ(at(8, 50), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(at(7, 50), kWhite);

    // A transform above the shape changes its device geometry: both runs go.
    const SVGCacheKey fillRun = rect->getFillRun();
    EXPECT_TRUE(rect->transformLayout(*m_port, SVGMatrix{2, 0, 0, 2, 0, 0}));
    EXPECT_EQ(rect->getFillRun(), SVGCacheKey::kNone);
    EXPECT_EQ(rect->getStrokeRun(), SVGCacheKey::kNone);
    // The key kept from before the transform finds nothing, so the run has left the cache itself
    // and is not merely forgotten by the element. The entry count of zero shows the same for the
    // stroke's run.
    EXPECT_EQ(m_cache.LockCacheItem(fillRun), nullptr);
    EXPECT_EQ(m_cache.getEntryCount(), 0);

    // A change drops them too.
    rect->draw(m_port, kAnimatedValues);
    // Runs must exist again before the change, or the checks after it would pass without showing
    // anything.
    ASSERT_NE(rect->getFillRun(), SVGCacheKey::kNone);
    rect->setElementChanged(true, false);
    EXPECT_EQ(rect->getFillRun(), SVGCacheKey::kNone);
    EXPECT_EQ(m_cache.getEntryCount(), 0);
}

TEST_F(ShapeDrawing, ShapesOutsideTheClipAreCulled)
{
    cacheRects();
    // The clip ends at 50 and the rect starts at 60, so the two do not meet.
    m_port->setClipRect(SVGInt16Rect(0, 0, 50, 50));
    SVGElementImpl* element = draw("<rect id='s' x='60' y='60' width='30' height='30' "
                                   "fill='red' stroke='blue' stroke-width='0'/>");
    EXPECT_EQ(m_recorder->count("Fill"), 0);
    EXPECT_EQ(at(75, 75), kWhite);
    // Its bounds are known all the same, and a stroke of width 0 has no run.
    EXPECT_EQ(element->getLayout().rect, SVGInt16Rect(60, 60, 90, 90));
    auto* rect = dynamic_cast<SVGBasePathElementImpl*>(element);
    ASSERT_NE(rect, nullptr);
    // The fill run is recorded even though nothing was painted, so culling skips the painting but
    // not the caching.
    EXPECT_NE(rect->getFillRun(), SVGCacheKey::kNone);
    EXPECT_EQ(rect->getStrokeRun(), SVGCacheKey::kNone);
}

TEST_F(ShapeDrawing, OpacityFoldsIntoOnePaintOrTakesAGroup)
{
    // A fill alone: no group, the fill at half alpha.
    draw("<rect id='s' x='10' y='10' width='80' height='80' fill='red' opacity='0.5'/>");
    EXPECT_EQ(m_recorder->count("StartTransparencyGroup"), 0);
    // Red at half alpha over white keeps red at 255 and brings green and blue to 255 * 0.5, about
    // 128.
    EXPECT_TRUE(near(at(50, 50), {255, 128, 128, 255}, 1));

    // Fill and stroke: one group at half opacity, the parts opaque inside
    // it, so where the stroke covers the fill only the stroke shows.
    m_pixels.setAll({255, 255, 255, 255});
    m_recorder->forget();
    draw("<rect id='s' x='10' y='10' width='80' height='80' fill='red' stroke='blue' "
         "stroke-width='10' opacity='0.5'/>");
    EXPECT_EQ(m_recorder->count("StartTransparencyGroup"), 1);
    EXPECT_EQ(m_recorder->count("EndTransparencyGroup"), 1);
    EXPECT_EQ(m_recorder->groupOpacities, std::vector<float>{0.5f});
    // The stroke covers x = 5 to 15 and the fill starts at 10, so at 12 they overlap. The group
    // blends only the blue with white, giving 128, 128, 255. Had each part been painted at half
    // alpha by itself, the red beneath would show through, giving about 128, 64, 192.
    EXPECT_TRUE(near(at(12, 50), {128, 128, 255, 255}, 2));
    EXPECT_TRUE(near(at(50, 50), {255, 128, 128, 255}, 2));
}

TEST_F(ShapeDrawing, OpacityOutsideItsRangeAndZero)
{
    draw("<rect id='s' x='10' y='10' width='80' height='80' fill='red'/>");
    SVGElementImpl* rect = m_shapes.byId("s");
    // An opacity of 1.7 behaves as 1: the red is opaque and no group is opened.
    storeNumber(rect, kTraitAtomOpacity, 1.7f);
    m_pixels.setAll({255, 255, 255, 255});
    m_recorder->forget();
    rect->draw(m_port, kAnimatedValues);
    EXPECT_EQ(at(50, 50), kRed);
    EXPECT_EQ(m_recorder->count("StartTransparencyGroup"), 0);

    storeNumber(rect, kTraitAtomOpacity, 0);
    m_pixels.setAll({255, 255, 255, 255});
    m_recorder->forget();
    rect->draw(m_port, kAnimatedValues);
    EXPECT_EQ(at(50, 50), kWhite);
    // At zero opacity the shape is not painted at all, rather than painted with an alpha of zero.
    EXPECT_EQ(m_recorder->count("Fill"), 0);
}

TEST_F(ShapeDrawing, PaintOpacityIsClampedForThePort)
{
    ASSERT_TRUE(m_shapes.load("<rect id='s' fill='red'/>"));
    SVGElementImpl* rect = m_shapes.byId("s");
    // Here 1.7 must reach the port as 1 and -0.2 as 0. The paint is set directly, without drawing
    // the shape, so only the alpha sent to the port is under test.
    for (const auto& [stored, sent] : {std::pair<float, float>{1.7f, 1.0f}, {-0.2f, 0.0f}}) {
        storeNumber(rect, kTraitAtomFillOpacity, stored);
        m_recorder->forget();
        ASSERT_TRUE(DrawUtils::setFillPaint(*rect, nullptr, m_port));
        // Comparing the whole list also proves that exactly one alpha was sent; the log is emptied
        // before each case for that reason.
        EXPECT_EQ(m_recorder->alphas, std::vector<float>{sent}) << stored;
    }
}

TEST_F(ShapeDrawing, HiddenShapesDrawNothingButReachAnImportPort)
{
    const char* hidden =
        "<rect id='s' x='10' y='10' width='80' height='80' fill='red' visibility='hidden'/>";
    draw(hidden);
    EXPECT_EQ(at(50, 50), kWhite);
    EXPECT_EQ(m_recorder->count("Fill"), 0);
    // A hidden shape still gets a layout, but an empty one, so it adds no area of its own.
    EXPECT_EQ(m_shapes.byId("s")->getLayout().rect, SVGLayout::tightEmptyLayout.rect);

    m_recorder->forget();
    m_recorder->import = true;
    draw("<rect id='s' x='10' y='10' width='80' height='80' fill='red' visibility='hidden'>"
         "<desc/></rect>");
    // The order matters as well as the calls. The import port is told of the visibility before the
    // fill and still receives the path, and the child's begin and end calls fall between those of
    // the rect.
    EXPECT_EQ(m_recorder->log,
              (std::vector<std::string>{"beginRectElement 10 10 80 80", "SetVisibility(0)",
                                        "NewPath", "Fill", "beginUnknownElement",
                                        "endUnknownElement", "endRectElement"}));

    // A port that draws rectangles itself takes no path.
    m_recorder->forget();
    m_recorder->takesRects = true;
    // Rounded corners make no difference here: the port gets the rectangle once and no path is
    // begun.
    draw("<rect id='s' x='10' y='10' width='80' height='80' rx='5' fill='red'/>");
    EXPECT_EQ(m_recorder->count("beginRectElement 10 10 80 80"), 1);
    EXPECT_EQ(m_recorder->count("NewPath"), 0);
}

TEST_F(ShapeDrawing, PaintServerReferencesFallBack)
{
    struct Case {
        const char* fill;
        Rgba expected;
    } cases[] = {
        {"url(#missing) #00ff00", {0, 255, 0, 255}},
        {"url(#missing) none", kWhite},
        {"url(#group) blue", {0, 0, 255, 255}},
    };
    // The first two references name no element, and the third names a group, which is no paint
    // server. In all three what follows the reference decides: green, nothing at all, or blue.
    for (const Case& c : cases) {
        m_pixels.setAll({255, 255, 255, 255});
        draw(std::string("<g id='group'/><rect id='s' x='10' y='10' width='80' height='80' "
                         "fill='")
             + c.fill + "'/>");
        EXPECT_EQ(at(50, 50), c.expected) << c.fill;
    }
}

TEST_F(ShapeDrawing, CurrentColorFollowsThePortsLink)
{
    ASSERT_TRUE(m_shapes.load("<g id='host' color='#00ff00'/>"
                              "<rect id='s' x='10' y='10' width='80' height='80' "
                              "fill='currentColor'/>"));
    SVGElementImpl* rect = m_shapes.byId("s");
    rect->draw(m_port, kAnimatedValues);
    // Without a link the rect does not see the group's green, because the group is its sibling and
    // not its parent; currentColor comes out as black.
    EXPECT_EQ(at(50, 50), (Rgba{0, 0, 0, 255}));

    // Drawn as an instance whose parent for inheritance is the group.
    const CParentLink link = {m_shapes.byId("host"), nullptr, nullptr};
    m_port->setParentLinks(&link, &link);
    // Nothing in the document has changed, only the link in the port, so the element is marked as
    // changed before it is drawn again.
    rect->setElementChanged(true, false);
    rect->draw(m_port, kAnimatedValues);
    EXPECT_EQ(at(50, 50), (Rgba{0, 255, 0, 255}));
    // The port was given the address of a local variable and outlives it, so the links are cleared
    // before the test ends.
    m_port->setParentLinks(nullptr, nullptr);
}

TEST_F(ShapeDrawing, StrokeGeometryAndRenderingPolicy)
{
    ASSERT_TRUE(m_shapes.load("<rect id='s' stroke-dasharray='none' stroke-dashoffset='3'/>"
                              "<rect id='d' stroke-dasharray='5,3' stroke-dashoffset='2'/>"
                              "<rect id='aa' shape-rendering='geometricPrecision' "
                              "text-rendering='geometricPrecision' "
                              "image-rendering='optimizeQuality'/>"));
    DrawUtils::setStrokeSpecificParameters(*m_shapes.byId("s"), nullptr, *m_shapes.byId("s"),
                                           m_port);
    // Without dashes the offset has no meaning: the 3 from the markup is dropped and the port gets
    // 0 with an empty pattern.
    EXPECT_EQ(m_recorder->dashOffset, 0);
    EXPECT_EQ(m_recorder->dashCount, 0u);
    DrawUtils::setStrokeSpecificParameters(*m_shapes.byId("d"), nullptr, *m_shapes.byId("d"),
                                           m_port);
    // With a real pattern both the offset and the dash lengths pass through unchanged.
    EXPECT_EQ(m_recorder->dashOffset, 2);
    EXPECT_EQ(m_recorder->dashes, (std::vector<float>{5, 3}));

    SVGElementImpl* hinted = m_shapes.byId("aa");
    DrawUtils::setRenderingPolicy(*hinted, nullptr, m_port);
    // The three rendering hints together give exactly these five bits, 0x21b in all.
    EXPECT_EQ(m_recorder->options.back(), 0x1u | 0x2u | 0x8u | 0x10u | 0x200u);
    m_port->setNeverAntialiasFlag(true);
    DrawUtils::setRenderingPolicy(*hinted, nullptr, m_port);
    // The port's flag outweighs the element's hints: the same element now yields 0x10 alone.
    EXPECT_EQ(m_recorder->options.back(), 0x10u);
}

// A dash of no length lands on the polyline's corner (the segments are 50
// long, the dashes 25 apart). Under butt caps it draws nothing there,
// where a join would reach up to y = 53.75.
TEST_F(ShapeDrawing, ZeroLengthDashesDrawNoJoins)
{
    // Each pattern repeats after 25, so a dash of no length falls at 50, exactly on the corner.
    // The second and third add further such dashes between, at 10 and 35 or at 20 and 45.
    for (const char* dashes : {"0 25", "0 10 0 15", "0 20 0 5"}) {
        SCOPED_TRACE(dashes);
        m_pixels.setAll({255, 255, 255, 255});
        draw(std::string("<polyline id='s' points='10,90 50,60 90,90' fill='none' stroke='red'"
                         " stroke-width='10' stroke-dasharray='") + dashes + "'/>");
        // The miter tip of the corner would lie 5 / 0.8 = 6.25 above y = 60, at 53.75. Rows from
        // 50 down therefore take in any join as well as the whole line.
        for (int y = 50; y < 100; ++y) {
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(at(x, y), kWhite) << x << "," << y;
        }
    }
    // Under round caps such a dash draws its round cap alone: the miter
    // join reached past its top at y = 55.
    m_pixels.setAll({255, 255, 255, 255});
    draw("<polyline id='s' points='10,90 50,60 90,90' fill='none' stroke='red' stroke-width='10'"
         " stroke-dasharray='0 25' stroke-linecap='round'/>");
    // The round cap has a radius of 5 about (50, 60) and so spans y = 55 to 65: row 58 is inside
    // it.
    EXPECT_EQ(at(50, 58), kRed);
    // Row 54 lies just above the cap but within reach of a miter join. A green value near 255
    // means almost white, where a painted join would pull it down.
    EXPECT_GE(at(50, 54)[1], 230);
    // So does one among dashes with length.
    m_pixels.setAll({255, 255, 255, 255});
    draw("<polyline id='s' points='10,90 50,60 90,90' fill='none' stroke='red' stroke-width='10'"
         " stroke-dasharray='5 45 0 50' stroke-linecap='round'/>");
    // The pattern is 100 long: a dash from 0 to 5, a gap up to 50, then the dash of no length on
    // the corner. The first dash runs from (10, 90) to (14, 87), which is why the pixel at (14,
    // 88) is red too.
    EXPECT_EQ(at(50, 58), kRed);
    EXPECT_EQ(at(14, 88), kRed);
    EXPECT_GE(at(50, 54)[1], 230);
    // A dash with length keeps its place when those without it are taken out.
    m_pixels.setAll({255, 255, 255, 255});
    draw("<polyline id='s' points='10,90 50,60 90,90' fill='none' stroke='red' stroke-width='10'"
         " stroke-dasharray='0 20 10 20' stroke-dashoffset='-5'/>");
    // The offset of -5 moves the pattern forward by 5, so the dashes with length cover 25 to 35
    // and 75 to 85 along the line. Their middles, at 30 and 80, are (34, 72) and (74, 78).
    EXPECT_EQ(at(34, 72), kRed);
    EXPECT_EQ(at(74, 78), kRed);
    // This point is 60 along the line, inside the gap from 55 to 75 that follows a dash of no
    // length. It would turn red if removing that dash shifted the others.
    EXPECT_EQ(at(58, 66), kWhite);
}

TEST_F(ShapeDrawing, ZeroSizesDisableRenderingStrokeIncluded)
{
    for (const char* markup :
         {"<rect id='s' x='10' y='10' width='0' height='80' fill='red' stroke='blue' "
          "stroke-width='6'/>",
          "<circle id='s' cx='50' cy='50' r='0' stroke='blue' stroke-width='6'/>",
          "<ellipse id='s' cx='50' cy='50' rx='10' ry='0' stroke='blue' stroke-width='6'/>"}) {
        m_recorder->forget();
        SVGElementImpl* shape = draw(markup);
        EXPECT_EQ(m_recorder->count("Fill"), 0) << markup;
        EXPECT_EQ(m_recorder->count("Stroke"), 0) << markup;
        // The rect collapses to a line at x = 10, where a stroke 6 wide would have covered 7 to
        // 13; the next check does the same for the centre of the circle and the ellipse.
        EXPECT_EQ(at(10, 50), kWhite) << markup;
        EXPECT_EQ(at(50, 50), kWhite) << markup;
        ASSERT_NE(shape, nullptr);
        // A shape that paints nothing still counts as handled, so its changed mark is cleared like
        // that of a drawn one.
        EXPECT_FALSE(shape->elementChanged()) << markup;
        EXPECT_FALSE(shape->hitTest(m_port, 50, 50, nullptr)) << markup;
    }
}

TEST_F(ShapeDrawing, AUseInstanceKeepsItsOwnLayoutAndRuns)
{
    cacheRects();
    ASSERT_TRUE(m_shapes.load("<g id='use'/><rect id='s' x='10' y='10' width='80' height='80' "
                              "fill='red'/>"));
    auto* rect = dynamic_cast<SVGBasePathElementImpl*>(m_shapes.byId("s"));
    ASSERT_NE(rect, nullptr);
    auto instance = std::make_unique<SVGUseUDirectoryEntry>(
        m_shapes.document->getUDirectoryRoot(), m_shapes.byId("use"));
    // With this directory set in the port, drawing records its layout and runs in the instance and
    // not in the element. It is taken out again right after the draw because the port outlives the
    // instance.
    m_port->setUDirectory(instance.get());
    rect->draw(m_port, kAnimatedValues);
    m_port->setUDirectory(nullptr);
    EXPECT_EQ(at(50, 50), kRed);

    // The lookup must not create an entry, or the checks below could pass on one that drawing
    // never made.
    UDirectoryEntry* entry = instance->findEntry(rect, UDirectory::kDoNotCreate);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isChanged());
    EXPECT_NE(entry->getFillRun(), SVGCacheKey::kNone);
    EXPECT_EQ(entry->getLayout().rect, SVGInt16Rect(10, 10, 90, 90));
    // The document-tree record is untouched.
    EXPECT_TRUE(rect->elementChanged());
    // The element was drawn only through the instance, so its own record still says changed and
    // holds no run.
    EXPECT_EQ(rect->getFillRun(), SVGCacheKey::kNone);

    // A change of the element reaches every instance.
    rect->setElementChanged(true, false);
    // The mark was set on the element alone, yet the instance's entry is now changed too and has
    // dropped its fill run.
    EXPECT_TRUE(entry->isChanged());
    EXPECT_EQ(entry->getFillRun(), SVGCacheKey::kNone);
    instance.reset();
}

TEST_F(ShapeDrawing, TransformChangesKeepGradientPaintsButNotPatternPaints)
{
    cacheRects();
    ASSERT_TRUE(m_shapes.load("<linearGradient id='g'/><pattern id='p'/>"
                              "<rect id='s' width='10' height='10' fill='url(#g) red' "
                              "stroke='url(#p) blue'/>"));
    auto* rect = dynamic_cast<SVGBasePathElementImpl*>(m_shapes.byId("s"));
    ASSERT_NE(rect, nullptr);
    rect->draw(m_port, kAnimatedValues);
    rendertest::ItemPool items;
    // Both items are made alike and have the same size. What sets them apart is that the rect's
    // fill refers to a gradient and its stroke to a pattern.
    const SVGCacheKey gradient = m_cache.AddCacheItem(items.make(), 10);
    const SVGCacheKey pattern = m_cache.AddCacheItem(items.make(), 10);
    m_cache.UnLockCacheItem(gradient);
    m_cache.UnLockCacheItem(pattern);
    // The last argument picks the slot: true records the key for the fill, false for the stroke.
    EXPECT_TRUE(rect->RecordCachedPaintServer(gradient, m_port, true));
    EXPECT_TRUE(rect->RecordCachedPaintServer(pattern, m_port, false));
    EXPECT_EQ(rect->getFillPaintServer(), gradient);

    // Even a plain shift by 5, 5 is enough to drop the pattern's paint and the fill run, while the
    // gradient's paint stays.
    EXPECT_TRUE(rect->transformLayout(*m_port, SVGMatrix{1, 0, 0, 1, 5, 5}));
    EXPECT_EQ(rect->getFillPaintServer(), gradient);
    EXPECT_EQ(rect->getStrokePaintServer(), SVGCacheKey::kNone);
    // A size of 0 shows that the pattern's item has left the cache, while the gradient's still
    // reports its 10.
    EXPECT_EQ(m_cache.getCacheItemSize(pattern), 0);
    EXPECT_EQ(m_cache.getCacheItemSize(gradient), 10);
    EXPECT_EQ(rect->getFillRun(), SVGCacheKey::kNone);
    // An item that is no paint server installs nothing.
    EXPECT_FALSE(rect->InstallCachedPaintServer(m_port, true));
    EXPECT_FALSE(rect->InstallCachedPaintServer(m_port, false));
    // The gradient's item is still cached, and the cache outlives the local pool it came from, so
    // it is removed by hand.
    m_cache.RemoveCacheItem(gradient);
}

TEST_F(ShapeDrawing, PathDataDrawsUpToItsFirstErrorWhilePointsWithAnErrorDrawNothing)
{
    struct Case {
        const char* shape;
        bool firstSquare;  // (10, 10) to (50, 50)
        bool secondSquare; // (60, 60) to (90, 90)
    } const cases[] = {
        {"<path id='s' d='M10 10 H50 V50 H10 Z M60 60 H90 V90 H60 Z'/>", true, true},
        {"<path id='s' d='M10 10 H50 V50 H10 Z L'/>", true, false},
        {"<path id='s' d='M10 10 H50 V50 H10 Z M60 60 H90 # V90 H60 Z'/>", true, false},
        {"<path id='s' d='M10 10 H50 V50 H10 Z 60 60 H90 V90 H60 Z'/>", true, false},
        {"<path id='s' d='L10 10 H50 V50 H10 Z'/>", false, false},
        {"<polygon id='s' points='10 10 50 10 50 50 10 50 60'/>", false, false},
        {"<polygon id='s' points='10 10 50 10 50 50 10 50 x'/>", false, false},
    };
    // In the second path the last L has no coordinates, and in the fourth numbers follow Z without
    // a command; both keep the first square. In the third the error comes after H90, leaving a
    // flat line that encloses nothing. The fifth does not begin with a move, so nothing is drawn.
    // The polygons fail on an odd number of coordinates and on a letter, and lose even their valid
    // points.
    for (const Case& c : cases) {
        m_pixels.setAll({255, 255, 255, 255});
        const std::string shape = c.shape;
        // Cuts off the closing two characters of the markup, so that the fill can be added before
        // the tag is closed again.
        draw(shape.substr(0, shape.size() - 2) + " fill='red'/>");
        EXPECT_EQ(at(30, 30), c.firstSquare ? kRed : kWhite) << c.shape;
        EXPECT_EQ(at(75, 75), c.secondSquare ? kRed : kWhite) << c.shape;
    }
}

TEST_F(ShapeDrawing, EmsOfAShapeFollowItsOwnFontSize)
{
    // A shape's own font-size comes from its style; the shapes take no font
    // presentation attributes, so such an attribute leaves the parent's size.
    struct Case {
        const char* shape;
        int edge; // the last red pixel along the diagonal
    } const cases[] = {
        {"<rect id='s' width='2em' height='2em'/>", 19},
        {"<rect id='s' style='font-size:20px' width='2em' height='2em'/>", 39},
        {"<rect id='s' style='font-size:200%' width='2em' height='2em'/>", 39},
        {"<rect id='s' style='font-size:20px' width='4ex' height='4ex'/>", 39},
        {"<path id='s' style='font-size:20px' d='M0 0 H40 V40 H0 Z' stroke='red' stroke-width='0.5em'/>", 44},
        {"<polygon id='s' style='font-size:16px' points='0 0 60 0 60 60 0 60' stroke='red' "
         "stroke-width='1em'/>",
         67},
        {"<rect id='s' font-size='20' width='2em' height='2em'/>", 19},
    };
    // The group sets 10, so 2em is 20 and the last red pixel is 19. At 20px, or 200% of 10, it is
    // 40 and 39; 4ex also gives 40, an ex being half an em here. Strokes add half their width:
    // 0.5em at 20px is 10, so the path reaches 40 + 5 = 45, and 1em at 16px takes the polygon to
    // 60 + 8 = 68.
    for (const Case& c : cases) {
        m_pixels.setAll({255, 255, 255, 255});
        const std::string shape = c.shape;
        draw("<g font-size='10'>" + shape.substr(0, shape.size() - 2) + " fill='red'/></g>");
        // Checking the red pixel and the white one next to it pins the edge to a single position,
        // so a size off by one pixel fails either way.
        EXPECT_EQ(at(c.edge, c.edge), kRed) << c.shape;
        EXPECT_EQ(at(c.edge + 1, c.edge + 1), kWhite) << c.shape;
    }
}

TEST_F(ShapeDrawing, ShapesReachingFarDrawWhatLiesInView)
{
    // Each shape's edges in view lie on whole pixels: the red pixels are
    // its area in the 100 by 100 port, with none partly covered. Its far
    // edges lie where an offset and a size add up: kept short of their
    // sum, the shape would leave the view.
    struct Case {
        const char* shape;
        int area;
    } const cases[] = {
        {"<rect id='s' x='-1e20' y='0' width='2e20' height='100' fill='red'/>", 100 * 100},
        {"<rect id='s' x='-1e30' y='20' width='2e30' height='40' fill='red'/>", 40 * 100},
        {"<rect id='s' x='20' y='-1e30' width='40' height='2e30' rx='5' fill='red'/>", 40 * 100},
        {"<rect id='s' x='-1e30' y='20' width='2e30' height='60' fill='none' stroke='red' "
         "stroke-width='10'/>",
         2 * 10 * 100},
        {"<g id='s' transform='translate(1 0)'><rect x='-1e20' y='20' width='2e20' height='40' "
         "fill='red'/></g>",
         40 * 100},
        {"<circle id='s' cx='-1e20' cy='50' r='2e20' fill='red'/>", 100 * 100},
        {"<ellipse id='s' cx='50' cy='-1e20' rx='1e30' ry='2e20' fill='red'/>", 100 * 100},
        {"<line id='s' x1='-1e30' y1='50' x2='1e30' y2='50' stroke='red' stroke-width='20'/>",
         20 * 100},
    };
    // The first rect runs from -1e20 to -1e20 + 2e20 = 1e20 and so fills the port. The stroked
    // rect has edges at y = 20 and 80, giving bands at 15 to 25 and 75 to 85, two of 10 rows each.
    // The circle's right edge and the ellipse's lower edge also come out at 1e20, past the view.
    for (const Case& c : cases) {
        m_pixels.setAll({255, 255, 255, 255});
        draw(c.shape);
        int red = 0;
        int partial = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const Rgba pixel = at(x, y);
                red += pixel == kRed ? 1 : 0;
                // Counts pixels that are neither pure red nor pure white, such as those of a
                // blended edge; one is enough to show that an edge missed its whole pixel.
                partial += pixel != kRed && pixel != kWhite ? 1 : 0;
            }
        }
        EXPECT_EQ(red, c.area) << c.shape;
        EXPECT_EQ(partial, 0) << c.shape;
    }
}

} // namespace
