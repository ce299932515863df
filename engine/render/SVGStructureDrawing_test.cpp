// Whole documents of structure elements drawn into host pixels: group
// opacity (exact however deep), hit tests, switch, symbol, defs, links, views named by the
// document's URL, the animation clock of the svg element, resources a
// child requires, sprites, and nesting deeper than drawing goes.
#include <string>

#include "HitDetails.h"
#include "SOMRecords.h"
#include "SVGDrawGroupElement.h"
#include "SVGDrawSVGElement.h"
#include "SVGSpriteRecord.h"
#include "SVGStructureElementMakers.h"
#include "ShapeTestSupport.h"

namespace {

using rendertest::kRed;
using rendertest::kWhite;
using rendertest::Rgba;
using rendertest::near;

const Rgba kBlue = {0, 0, 255, 255};

class StructureDrawing : public rendertest::ShapePortTest {
protected:
    void SetUp() override
    {
        ShapePortTest::SetUp();
        SVGRegisterStructureElementMakers();
        m_shapes.context.viewRect = SVGRectangle{0, 0, 100, 100};
    }
    void TearDown() override
    {
        ShapePortTest::TearDown();
        SVGUnregisterStructureElementMakers();
    }

    SVGDrawDocument& document() { return *m_shapes.document; }
    SVGElementImpl* byId(const char* id) { return m_shapes.byId(id); }

    // Loads the body into a root svg, lays it out and draws it.
    void drawDocument(const std::string& body, const std::string& rootAttributes = "")
    {
        ASSERT_TRUE(m_shapes.load(body, rootAttributes));
        ASSERT_NE(document().getDrawDocumentElement(), nullptr);
        redraw();
    }
    void redraw()
    {
        document().doLayout(m_port, nullptr, kAnimatedValues, 3);
        document().draw(m_port, kAnimatedValues);
    }
    // The element hit at the device point, or null.
    SVGElementImpl* hitAt(short x, short y)
    {
        HitDetails details;
        SVGElementImpl* root = document().getDrawDocumentElement();
        m_port->GSave();
        const bool hit = root->hitTest(m_port, x, y, &details);
        m_port->GRestore();
        return hit ? details.element : nullptr;
    }
};

TEST_F(StructureDrawing, GroupOpacityDrawsOverlappingChildrenAsOne)
{
    drawDocument("<g opacity='0.5'>"
                 "<rect x='10' y='10' width='40' height='40' fill='blue'/>"
                 "<rect x='30' y='30' width='40' height='40' fill='blue'/></g>");
    EXPECT_EQ(m_recorder->count("StartTransparencyGroup"), 1);
    const Rgba single = at(15, 15);
    EXPECT_TRUE(near(single, {127, 127, 255, 255}, 2));
    EXPECT_EQ(at(40, 40), single);
    EXPECT_EQ(at(65, 65), single);

    // Opaque, normal blending and no clip path: no group at all.
    m_recorder->forget();
    drawDocument("<g><rect x='10' y='10' width='40' height='40' fill='blue'/></g>");
    EXPECT_EQ(m_recorder->count("StartTransparencyGroup"), 0);
    EXPECT_EQ(at(15, 15), kBlue);
}

TEST_F(StructureDrawing, NestedGroupOpacityIsKeptExactFromLevelToLevel)
{
    // Fifty groups at 0.99: the rect's alpha is 0.99 to the fiftieth
    // (0.605, 154 of 255), not 0.988 (the byte 252) to the fiftieth (140).
    // The empty group beside each level's next keeps every level a group of
    // its own rather than one that hands its opacity down.
    std::string text = "<rect width='100' height='100'/>";
    for (int i = 0; i < 50; ++i)
        text = "<g opacity='.99'><g/>" + text + "</g>";
    drawDocument(text);
    EXPECT_EQ(m_recorder->count("StartTransparencyGroup"), 50);
    EXPECT_NEAR(255 - at(50, 50)[0], 154, 1);
}

TEST_F(StructureDrawing, ARootOfZeroWidthOrHeightDrawsAndHitsNothing)
{
    const std::string body = "<rect id='r' width='100' height='100' fill='red'/>";
    struct Case {
        const char* root;
        bool draws;
    } const cases[] = {
        {"width='0'", false},
        {"height='0'", false},
        {"width='0%' height='50'", false},
        {"width='0em'", false},
        {"width='1' height='1'", true},
        // A negative size is an error, clamped to zero.
        {"height='-1'", false},
    };
    for (const Case& c : cases) {
        m_pixels.setAll({255, 255, 255, 255});
        drawDocument(body, c.root);
        EXPECT_EQ(at(50, 50), c.draws ? kRed : kWhite) << c.root;
        EXPECT_EQ(hitAt(50, 50), c.draws ? byId("r") : nullptr) << c.root;
    }
}

TEST_F(StructureDrawing, HitsTakeTheTopmostChildThatIsEnabled)
{
    drawDocument("<g><rect id='under' width='50' height='50'/>"
                 "<rect id='over' x='20' y='20' width='50' height='50'/>"
                 "<rect id='off' x='20' y='20' width='50' height='50' systemLanguage='xx'/></g>");
    ASSERT_TRUE(byId("off")->elementIsDisabled());
    EXPECT_EQ(hitAt(30, 30), byId("over"));
    EXPECT_EQ(hitAt(10, 10), byId("under"));
    EXPECT_EQ(hitAt(90, 90), nullptr);
}

TEST_F(StructureDrawing, ASwitchRendersItsFirstChildThatPasses)
{
    drawDocument("<switch>"
                 "<rect id='first' width='100' height='100' fill='red' systemLanguage='xx'/>"
                 "<rect id='second' width='100' height='100' fill='blue'/>"
                 "<rect id='third' width='100' height='100' fill='red'/></switch>");
    EXPECT_EQ(at(50, 50), kBlue);
    EXPECT_FALSE(byId("second")->elementIsDisabled());
    EXPECT_TRUE(byId("third")->getFlags() & SVGElementImpl::kDisabledByAncestor);

    // The first child passes once its language does: it renders instead.
    byId("first")->setAttribute(XPString("systemLanguage"), XPString("en"));
    EXPECT_FALSE(byId("first")->elementIsDisabled());
    EXPECT_TRUE(byId("second")->getFlags() & SVGElementImpl::kDisabledByAncestor);
    m_pixels.setAll({255, 255, 255, 255});
    redraw();
    EXPECT_EQ(at(50, 50), kRed);
}

TEST_F(StructureDrawing, SymbolsAndDefsDrawNothingInPlace)
{
    drawDocument("<symbol id='sym'><rect width='100' height='100' fill='red'/></symbol>"
                 "<defs><rect id='kept' width='100' height='100' fill='red'/></defs>");
    EXPECT_EQ(at(50, 50), kWhite);
    EXPECT_EQ(m_recorder->count("Fill"), 0);
    EXPECT_EQ(hitAt(50, 50), nullptr);
    EXPECT_FALSE(byId("kept")->elementChanged());
    EXPECT_TRUE(byId("kept")->getBoundsDev().isEmpty());
}

TEST_F(StructureDrawing, ALinkOutsideTextDrawsAsAGroup)
{
    drawDocument("<a id='link' xlink:href='#x' opacity='0.5'>"
                 "<rect x='10' y='10' width='40' height='40' fill='blue'/>"
                 "<rect x='30' y='30' width='40' height='40' fill='blue'/></a>");
    auto* link = dynamic_cast<SVGDrawAElement*>(byId("link"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(m_recorder->count("StartTransparencyGroup"), 1);
    EXPECT_EQ(at(40, 40), at(15, 15));
    EXPECT_TRUE(near(at(40, 40), {127, 127, 255, 255}, 2));
}

TEST_F(StructureDrawing, TheDocumentURLCanNameAView)
{
    const std::string body = "<view id='main' viewBox='0 0 50 50'/>"
                             "<rect id='r' width='50' height='50' fill='red'/>"
                             "<rect width='25' height='25' fill='blue'/>";
    // The view's viewBox shows the quarter at twice the size.
    m_shapes.context.url = "file:///a.svg#xpointer(id('main'))";
    drawDocument(body);
    EXPECT_EQ(at(40, 40), kBlue);
    EXPECT_EQ(at(60, 60), kRed);

    // A fragment naming a rect leaves the svg's own (none) in force.
    m_pixels.setAll({255, 255, 255, 255});
    m_shapes.context.url = "file:///a.svg#xpointer(id('r'))";
    drawDocument(body);
    EXPECT_EQ(at(20, 20), kBlue);
    EXPECT_EQ(at(40, 40), kRed);
    EXPECT_EQ(at(60, 60), kWhite);
}

TEST_F(StructureDrawing, TheDocumentAnswersItsRootsViewportRectangle)
{
    SVGRectangle rect{1, 2, 3, 4};
    // Without a root the rectangle is empty.
    SVGDrawDocument empty(&m_shapes.context);
    empty.getViewportRectangle(&rect, false, 1);
    EXPECT_TRUE(rect.isEmpty());

    // A root without lengths fills the host's view.
    drawDocument("<rect width='10' height='10'/>");
    document().getViewportRectangle(&rect, false, 1);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.width, 100);
    EXPECT_EQ(rect.height, 100);

    // A visible overflow, when honoured, reaches as far as devices go.
    document().getDrawDocumentElement()->setAttribute(XPString("overflow"),
                                                      XPString("visible"));
    document().getViewportRectangle(&rect, true, 1);
    EXPECT_EQ(rect.x, -32767);
    EXPECT_EQ(rect.width, 65534);
    document().getViewportRectangle(&rect, false, 1);
    EXPECT_EQ(rect.width, 100);
}

// A drawing document whose clock is told where to go.
class ClockDocument : public SVGDrawDocument {
public:
    using SVGDrawDocument::SVGDrawDocument;
    void setAnimationClockTime(long time, long, long, bool) override { seeks.push_back(time); }
    std::vector<long> seeks;
};

TEST_F(StructureDrawing, SetCurrentTimeSeeksOnlyWithinTheClock)
{
    svgtest::RecordingSVGContext context;
    ClockDocument clock(&context);
    context.document = &clock;
    const std::string text = "<svg xmlns='http://www.w3.org/2000/svg'><svg id='inner'/></svg>";
    ASSERT_TRUE(clock.createParser());
    ASSERT_TRUE(clock.parse(text.data(), int(text.size()), true));
    auto* root = dynamic_cast<SVGDrawSVGElement*>(clock.getDrawDocumentElement());
    ASSERT_NE(root, nullptr);
    root->setCurrentTime(1073741.875f);
    root->setCurrentTime(-1);
    root->setCurrentTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(clock.seeks.empty());
    root->setCurrentTime(2.5f);
    EXPECT_EQ(clock.seeks, std::vector<long>{2500});

    // Only the document element controls the clock.
    auto* inner = dynamic_cast<SVGDrawSVGElement*>(
        SVGElementImpl::toSVGElementImpl(clock.getElementById(XPString("inner"))));
    ASSERT_NE(inner, nullptr);
    EXPECT_THROW(inner->setCurrentTime(1), SOMErrorInfo_s);
    EXPECT_THROW(inner->pauseAnimations(), SOMErrorInfo_s);
    root->pauseAnimations();
    EXPECT_TRUE(root->animationsPaused());
    root->unpauseAnimations();
    EXPECT_FALSE(root->animationsPaused());
    EXPECT_EQ(inner->getCurrentScale(), 1);
}

TEST_F(StructureDrawing, AChildWaitingForResourcesItRequiresStopsTheRest)
{
    ASSERT_TRUE(m_shapes.load("<rect width='100' height='20' fill='blue'/>"
                              "<g id='held' externalResourcesRequired='true'>"
                              "<rect id='inner' y='20' width='100' height='20' fill='red'/></g>"
                              "<rect y='40' width='100' height='20' fill='red'/>"));
    SVGElementImpl* inner = byId("inner");
    inner->IncrementAncestors();
    redraw();
    EXPECT_EQ(at(50, 10), kBlue);
    EXPECT_EQ(at(50, 30), kWhite);
    EXPECT_EQ(at(50, 50), kWhite);
    inner->DecrementAncestors();
    redraw();
    EXPECT_EQ(at(50, 30), kRed);
    EXPECT_EQ(at(50, 50), kRed);
}

// Marks the elements of the ids as one sprite run, as animation does.
void markRun(SVGElementImpl* first, SVGElementImpl* last)
{
    first->setFlags(SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunHead);
    last->setFlags(SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunEnd);
    first->markSpriteContents(nullptr);
    last->markSpriteContents(nullptr);
}

TEST_F(StructureDrawing, ASpriteRunIsDrawnOnceAndThenBlitted)
{
    ASSERT_TRUE(m_shapes.load("<rect id='a' x='10' y='10' width='30' height='30' fill='red'/>"
                              "<rect id='b' x='50' y='50' width='30' height='30' fill='blue'/>"));
    SVGElementImpl* head = byId("a");
    markRun(head, byId("b"));
    redraw();
    ASSERT_NE(head->getSpriteRecord(), nullptr);
    EXPECT_EQ(at(20, 20), kRed);
    EXPECT_EQ(at(60, 60), kBlue);
    EXPECT_EQ(at(45, 45), kWhite);

    // The same matrix: the picture is placed again and no member draws.
    m_pixels.setAll({255, 255, 255, 255});
    m_recorder->forget();
    document().getDrawDocumentElement()->setElementChanged(true, false);
    redraw();
    EXPECT_EQ(m_recorder->count("Fill") + m_recorder->count("RunFill"), 0);
    EXPECT_EQ(at(20, 20), kRed);
    EXPECT_EQ(at(60, 60), kBlue);
    EXPECT_EQ(at(45, 45), kWhite);

    // Another scale: the record goes and the run is drawn anew.
    m_pixels.setAll({255, 255, 255, 255});
    const SVGMatrix half{0.5f, 0, 0, 0.5f, 0, 0};
    m_port->Concat(&half);
    document().getDrawDocumentElement()->setElementChanged(true, false);
    redraw();
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(at(30, 30), kBlue);
    ASSERT_NE(head->getSpriteRecord(), nullptr);
    EXPECT_FLOAT_EQ(head->getSpriteRecord()->matrix.a, 2);
}

TEST_F(StructureDrawing, ASpriteRunWithoutAnInvertibleMatrixMakesNoSprite)
{
    ASSERT_TRUE(m_shapes.load("<rect id='a' width='30' height='30' fill='red'/>"
                              "<rect id='b' x='50' width='30' height='30' fill='blue'/>"));
    markRun(byId("a"), byId("b"));
    const SVGMatrix flat{0, 0, 0, 0, 0, 0};
    m_port->Concat(&flat);
    redraw();
    EXPECT_EQ(byId("a")->getSpriteRecord(), nullptr);
}

TEST_F(StructureDrawing, ASpriteRunTooLargeIsDrawnNormally)
{
    // 3000 x 2000 device pixels: six million, above the sprite limit.
    graphicstest::HostPixels pixels{graphicstest::kARGB, 3000, 2000, 0xFF};
    SVGZygPort port(pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
    port.setClipRect(SVGInt16Rect(0, 0, 3000, 2000));
    m_shapes.context.viewRect = SVGRectangle{0, 0, 3000, 2000};
    ASSERT_TRUE(m_shapes.load("<rect id='a' width='1500' height='2000' fill='red'/>"
                              "<rect id='b' x='1500' width='1500' height='2000' fill='blue'/>"));
    SVGElementImpl* head = byId("a");
    markRun(head, byId("b"));
    document().doLayout(&port, nullptr, kAnimatedValues, 3);
    document().draw(&port, kAnimatedValues);
    EXPECT_EQ(head->getSpriteRecord(), nullptr);
    EXPECT_FALSE(head->getFlags() & SVGElementImpl::kSpriteRunMember);
    EXPECT_EQ(rendertest::rgba(pixels, 10, 10), kRed);
    EXPECT_EQ(rendertest::rgba(pixels, 2990, 1990), kBlue);
}

std::string nested(int levels, const std::string& inside)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<g>";
    text += inside;
    for (int i = 0; i < levels; ++i)
        text += "</g>";
    return text;
}

TEST_F(StructureDrawing, DeepNestingNeitherOverflowsNorHidesWhatPicturesUse)
{
    drawDocument(nested(200, "<rect width='100' height='100' fill='red'/>"));
    EXPECT_EQ(at(50, 50), kRed);

    // Far deeper than drawing goes: loads, lays out, draws, hit-tests and
    // closes; what lies below the limit is not drawn.
    m_pixels.setAll({255, 255, 255, 255});
    drawDocument(nested(100000, "<rect id='deep' width='100' height='100' fill='red'/>"));
    ASSERT_NE(byId("deep"), nullptr);
    EXPECT_EQ(at(50, 50), kWhite);
    EXPECT_EQ(hitAt(50, 50), nullptr);
    SVGRectangle box{0, 0, 0, 0};
    EXPECT_TRUE(document().getDrawDocumentElement()->getUserSpaceUnclippedBBox(
        m_port, box, kAnimatedValues));
    document().resetDevInfo();
    m_shapes.document.reset();
}

} // namespace
