// The svg element as scripts reach it (its rows of the object model, the
// live currentTranslate point and the factory methods) and the animation
// timelines its subtree carries with their pause states.
#include "RenderBindings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CDocumentAnimatorList.h"
#include "CTimeline.h"
#include "DrawUtils.h"
#include "RecordingSVGContext.h"
#include "SOMInvokeTestSupport.h"
#include "SOMMethodBindings.h"
#include "SOMPackageTables.h"
#include "SVGBindings.h"
#include "SVGDrawDocument.h"
#include "SVGDrawSVGElement.h"
#include "SVGShapeElementMakers.h"
#include "SVGStructureElementMakers.h"
#include "SVGTestTables.h"
#include "StyleBindings.h"
#include "UDirectoryEntry.h"
#include "XPDOMBindings.h"

namespace {

enum {
    kSVGSVGElementClass = 53,
    kSetCurrentScale = 225,
    kGetCurrentScale = 226,
    kCurrentTranslate = 227,
    kPauseAnimations = 228,
    kAnimationsPaused = 230,
    kSetCurrentTime = 232,
    kCreatePoint = 234,
    kCreateMatrix = 235,
    kCreateRect = 236,
    kGetElementById = 237,
    kGetBBox = 216,
    kGetTotalLength = 266,
    kGetPointAtLength = 267,
    kRectX = 208,
    kRectY = 210,
    kRectWidth = 212,
    kRectHeight = 214,
    kPointSetX = 238,
    kPointX = 239,
    kPointSetY = 240,
    kPointY = 241,
    kMatrixA = 244,
    kMatrixE = 252
};

const char kExtension[] = "http://ns.kelvo.com/KelvoVistaneExtensions/3.0/";

// A host whose pan and zoom a script can read and change.
class PanningContext : public svgtest::RecordingSVGContext {
public:
    SVGInt16Point getViewportOrigin() const override { return origin; }
    void setViewport(float scale, const SVGInt16Point* newOrigin) override
    {
        viewportScale = scale;
        origin = *newOrigin;
        ++viewportChanges;
    }
    SVGInt16Point origin;
    int viewportChanges = 0;
};

class SVGElementScript : public SOMInvokeTest {
protected:
    void SetUp() override
    {
        svgtest::buildLibraryTables();
        SVGRegisterStructureElementMakers();
        SVGRegisterShapeElementMakers();
        UDirectoryEntry::installOperations();
        DrawUtils::installOperations();
        ASSERT_EQ(0u, XPInstallDOMBindings());
        ASSERT_EQ(0u, StyleInstallBindings());
        ASSERT_EQ(0u, SVGInstallBindings());
        ASSERT_EQ(0u, RenderInstallBindings());
        // The document clock stands still while a test runs.
        CDocumentAnimatorList::setSystemClockForTesting([]() -> int64_t { return 50000; });
        SOMInvokeTest::SetUp();
    }
    void TearDown() override
    {
        SOMInvokeTest::TearDown();
        document.reset();
        CDocumentAnimatorList::setSystemClockForTesting(nullptr);
        SVGUnregisterShapeElementMakers();
        SVGUnregisterStructureElementMakers();
    }

    void load(const std::string& body)
    {
        document = std::make_unique<SVGDrawDocument>(&context);
        context.document = document.get();
        const std::string text = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:k='"
                                 + std::string(kExtension) + "'>" + body + "</svg>";
        ASSERT_TRUE(document->createParser());
        ASSERT_TRUE(document->parse(text.data(), int(text.size()), true));
    }
    SVGDrawSVGElement* root() const
    {
        return dynamic_cast<SVGDrawSVGElement*>(document->getDrawDocumentElement());
    }
    SVGDrawSVGElement* svg(const char* id) const
    {
        return dynamic_cast<SVGDrawSVGElement*>(
            SVGElementImpl::toSVGElementImpl(document->getElementById(XPString(id))));
    }
    static bool paused(const SVGDrawSVGElement* element)
    {
        return element->getTimeline() && element->getTimeline()->isPaused();
    }
    void setPause(SVGDrawSVGElement* element, const char* value)
    {
        element->setAttributeNS(XPString(kExtension), XPString("k:pause"), XPString(value));
    }

    PanningContext context;
    std::unique_ptr<SVGDrawDocument> document;
};

TEST_F(SVGElementScript, EveryRowReachesTheElement)
{
    for (int i = 0; i < s_SOMClassTable[kSVGSVGElementClass].methodCount; ++i) {
        const int method = SOMGetClassMethod(kSVGSVGElementClass, i);
        EXPECT_NE(nullptr, SOMGetMethodBinding(method)) << SOMGetMethodName(method);
    }

    load("<svg id='inner'/>");
    context.viewportScale = 2;
    const SOMHandle_s element = handle(root());
    EXPECT_EQ(2.0f, real(element, kGetCurrentScale));
    EXPECT_TRUE(call(element, kSetCurrentScale, {real(3)}));
    EXPECT_EQ(3.0f, context.viewportScale);

    const SOMHandle_s point = object(element, kCreatePoint);
    ASSERT_NE(nullptr, point);
    EXPECT_EQ(0.0f, real(point, kPointX));
    const SOMHandle_s matrix = object(element, kCreateMatrix);
    ASSERT_NE(nullptr, matrix);
    EXPECT_EQ(1.0f, real(matrix, kMatrixA));
    EXPECT_EQ(0.0f, real(matrix, kMatrixE));
    const SOMHandle_s rect = object(element, kCreateRect);
    ASSERT_NE(nullptr, rect);
    EXPECT_EQ(0.0f, real(rect, kRectWidth));
    // Each call makes a new object.
    EXPECT_NE(point, object(element, kCreatePoint));

    EXPECT_EQ(handle(svg("inner")), object(element, kGetElementById, {string("inner")}));
    EXPECT_EQ(nullptr, object(element, kGetElementById, {string("none")}));

    // Animation control belongs to the document element alone.
    EXPECT_TRUE(call(element, kPauseAnimations));
    EXPECT_TRUE(call(element, kAnimationsPaused));
    EXPECT_TRUE(result.value.b);
    const SOMHandle_s inner = handle(svg("inner"));
    EXPECT_FALSE(call(inner, kSetCurrentTime, {real(1)}));
    EXPECT_EQ(11u, error.code);
    EXPECT_EQ(1.0f, real(inner, kGetCurrentScale));
}

TEST_F(SVGElementScript, BoxesAndPathMeasuresReachScripts)
{
    load("<rect id='r' x='10' y='20' width='30' height='40'/>"
         "<path id='p' d='M0 0 L 30 40'/>");
    const auto byId = [this](const char* id) {
        return handle(SVGElementImpl::toSVGElementImpl(document->getElementById(XPString(id))));
    };
    const SOMHandle_s box = object(byId("r"), kGetBBox);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(10.0f, real(box, kRectX));
    EXPECT_EQ(20.0f, real(box, kRectY));
    EXPECT_EQ(30.0f, real(box, kRectWidth));
    EXPECT_EQ(40.0f, real(box, kRectHeight));

    const SOMHandle_s path = byId("p");
    EXPECT_EQ(50.0f, real(path, kGetTotalLength));
    const SOMHandle_s point = object(path, kGetPointAtLength, {real(25)});
    ASSERT_NE(nullptr, point);
    EXPECT_EQ(15.0f, real(point, kPointX));
    EXPECT_EQ(20.0f, real(point, kPointY));
    // Beyond the path there is no point.
    EXPECT_EQ(nullptr, object(path, kGetPointAtLength, {real(60)}));
}

TEST_F(SVGElementScript, CurrentTranslateIsTheHostsPan)
{
    load("<svg id='inner'/>");
    context.origin = SVGInt16Point{-40, 10};
    context.viewportScale = 1.5f;
    const SOMHandle_s translate = object(handle(root()), kCurrentTranslate);
    ASSERT_NE(nullptr, translate);
    EXPECT_EQ(translate, object(handle(root()), kCurrentTranslate));
    EXPECT_EQ(40.0f, real(translate, kPointX));
    EXPECT_EQ(-10.0f, real(translate, kPointY));

    // Written pans are whole pixels, truncated toward zero, at the same
    // scale; the point reads the host afresh.
    EXPECT_TRUE(call(translate, kPointSetX, {real(15.7f)}));
    EXPECT_EQ(-15, context.origin.x);
    EXPECT_EQ(10, context.origin.y);
    EXPECT_EQ(1.5f, context.viewportScale);
    EXPECT_EQ(15.0f, real(translate, kPointX));
    EXPECT_TRUE(call(translate, kPointSetY, {real(-2.9f)}));
    EXPECT_EQ(2, context.origin.y);

    // Pans beyond the host's range stop at its edge; a non-number is
    // ignored.
    EXPECT_TRUE(call(translate, kPointSetX, {real(1e9f)}));
    EXPECT_EQ(-32768, context.origin.x);
    EXPECT_TRUE(call(translate, kPointSetY, {real(-1e9f)}));
    EXPECT_EQ(32767, context.origin.y);
    const int changes = context.viewportChanges;
    root()->getCurrentTranslate()->setX(std::nanf(""));
    EXPECT_EQ(changes, context.viewportChanges);

    // A nested svg does not pan: its point stays at the origin.
    SVGDrawSVGElement::LivePoint* nested = svg("inner")->getCurrentTranslate();
    EXPECT_EQ(0.0f, nested->getX());
    nested->setY(5);
    EXPECT_EQ(changes, context.viewportChanges);
    EXPECT_EQ(0.0f, nested->getY());
}

TEST_F(SVGElementScript, TimelinesArePausedByTheirOwnersAndAncestors)
{
    load("<svg id='outer' k:timeline='independent' k:pause='dependents'>"
         "<svg id='shared'/><svg id='own' k:timeline='independent'/></svg>");
    SVGDrawSVGElement* outer = svg("outer");
    SVGDrawSVGElement* shared = svg("shared");
    SVGDrawSVGElement* own = svg("own");
    ASSERT_TRUE(outer && shared && own);
    EXPECT_EQ(root(), outer->getParentSVG());
    EXPECT_EQ(outer, own->getParentSVG());
    EXPECT_NE(root()->getTimeline(), outer->getTimeline());
    EXPECT_EQ(outer->getTimeline(), shared->getTimeline());
    EXPECT_NE(outer->getTimeline(), own->getTimeline());
    EXPECT_EQ(outer, outer->getTimeline()->getOwner());
    EXPECT_TRUE(document->getDocumentAnimatorList()->getRecalculateDurationFlag());

    // "dependents" pauses the shared timeline; the independent one runs.
    EXPECT_FALSE(paused(root()));
    EXPECT_TRUE(paused(shared));
    EXPECT_FALSE(paused(own));

    // "all" pauses it too, at the time the pause value carries.
    document->getDocumentAnimatorList()->getAnimationDuration();
    document->getDocumentAnimatorList()->setMainTimelineTime(700);
    setPause(outer, "all");
    EXPECT_TRUE(paused(own));
    // Its local clock stands at the pause instant whatever the document
    // time.
    EXPECT_EQ(700, own->getTimeline()->convertMainToLocal(5000L));
    EXPECT_TRUE(document->getDocumentAnimatorList()->getRecalculateDurationFlag());
    setPause(outer, "none");
    EXPECT_FALSE(paused(shared));
    EXPECT_FALSE(paused(own));

    // A pause of an ancestor outweighs the element's own change.
    setPause(root(), "all");
    EXPECT_TRUE(paused(own));
    setPause(own, "none");
    EXPECT_TRUE(paused(own));

    // While the whole document is paused, a change of "pause" leaves the
    // timelines as they are.
    setPause(root(), "none");
    document->pauseDocument(true, false, false);
    setPause(outer, "dependents");
    EXPECT_FALSE(paused(shared));
    document->pauseDocument(false, false, false);
    setPause(outer, "dependents");

    // Out of the document an svg has neither a timeline nor a parent; back
    // in, it joins again and pauses by its own "dependents".
    XPNode* removed = root()->removeChild(outer);
    EXPECT_EQ(nullptr, own->getTimeline());
    EXPECT_EQ(nullptr, own->getParentSVG());
    EXPECT_EQ(nullptr, outer->getTimeline());
    root()->appendChild(removed);
    EXPECT_EQ(outer, own->getParentSVG());
    EXPECT_FALSE(paused(own));
    EXPECT_TRUE(paused(shared));
}

TEST_F(SVGElementScript, AMovedSVGTakesItsNewParentsTimeline)
{
    load("<svg id='outer'><svg id='inner'/></svg>");
    SVGDrawSVGElement* inner = svg("inner");
    CTimeline* timeline = inner->getTimeline();
    ASSERT_EQ(svg("outer")->getTimeline(), timeline);
    // Moved under the root, it takes the root's timeline; its old parent
    // keeps its own.
    root()->appendChild(svg("outer")->removeChild(inner));
    EXPECT_EQ(root()->getTimeline(), inner->getTimeline());
    EXPECT_EQ(timeline, svg("outer")->getTimeline());
    // A copy is in no svg tree until inserted.
    std::unique_ptr<XPNode> copy(svg("outer")->cloneNode(false));
    auto* copied = dynamic_cast<SVGDrawSVGElement*>(copy.get());
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(nullptr, copied->getTimeline());
    EXPECT_EQ(nullptr, copied->getParentSVG());
}

TEST_F(SVGElementScript, DeeplyNestedSVGElementsPauseWithoutDeepCalls)
{
    const int depth = 20000;
    std::string body;
    body.reserve(depth * 40);
    for (int i = 0; i < depth; ++i)
        body += "<svg k:timeline='independent'>";
    body += "<svg id='deep'/>";
    for (int i = 0; i < depth; ++i)
        body += "</svg>";
    load(body);
    SVGDrawSVGElement* deep = svg("deep");
    ASSERT_NE(nullptr, deep);
    EXPECT_FALSE(paused(deep));
    setPause(root(), "all");
    EXPECT_TRUE(paused(deep));
    setPause(root(), "none");
    EXPECT_FALSE(paused(deep));
}

} // namespace
