// The element drawing frame (transform, clip, mask, filter), the layout
// shortcut and cache directory, the questions drawing code asks of an
// element, export, the sprite marks and the script-visible bounding box.
#include "SVGElementImpl.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "CParentLink.h"
#include "CParentLinkPath.h"
#include "DrawUtils.h"
#include "DrawingLayerTestSupport.h"
#include "LoadedDocumentTestSupport.h"
#include "RecordingPortTestSupport.h"
#include "SVGFilterElementBase.h"
#include "SVGMaskElementBase.h"
#include "SVGElementClasses.h"
#include "SVGElementTestSupport.h"
#include "SVGLayout.h"
#include "SVGLinkDest.h"
#include "SVGScriptableRect.h"
#include "SVGSpriteRecord.h"
#include "SVGUseUDirectoryEntry.h"

using rendertest::RecordingPort;

namespace {

// Fixture for tests that load a small SVG body, look elements up by id, and read back what a
// RecordingPort was asked to do.
class ElementDrawing : public svgtest::LoadedDocumentTest {
protected:
    void SetUp() override
    {
        // Must come before a test's load, since the mask and filter elements are built by the
        // makers registered here.
        rendertest::installDrawingLayer();
    }

    // A port over (0, 0, 100, 100) at the origin (3, 4).
    static void prepare(RecordingPort& port)
    {
        // The origin has two different, non-zero parts, so a forgotten shift or swapped axes would
        // show in the expected rectangles.
        port.setClipRect(SVGInt16Rect(0, 0, 100, 100));
        port.setOrigin(SVGInt16Point{3, 4});
    }
    // True when at least one of the given bits is set. With several bits combined, a false answer
    // therefore proves that all of them are clear.
    bool has(const char* id, unsigned int flag) const { return (byId(id)->getFlags() & flag) != 0; }
};

// --- The drawing frame -----------------------------------------------------------

TEST_F(ElementDrawing, AnElementWithoutTransformClipOrMaskSavesNoState)
{
    load("<rect id='plain'/><rect id='moved' transform='translate(1 2)'/>");
    RecordingPort port;
    prepare(port);
    // The same port serves both elements, so this empty call list is also the starting point for
    // the exact list expected of the second.
    byId("plain")->drawElement(&port, kAnimatedValues);
    EXPECT_TRUE(port.calls().empty());

    byId("moved")->drawElement(&port, kAnimatedValues);
    EXPECT_EQ((std::vector<std::string>{"GSave", "Concat", "GRestore"}), port.calls());
    // Level 0 means each GSave was matched by a GRestore.
    EXPECT_EQ(0, port.CurrentGStateLevel());
}

TEST_F(ElementDrawing, AMaskDrawsInsideOneGroupOverItsRecord)
{
    load("<mask id='m' maskUnits='userSpaceOnUse' x='0' y='0' width='50' height='40'>"
         "<rect width='10' height='10'/></mask>"
         "<rect id='r' mask='url(#m)'/>");
    RecordingPort port;
    prepare(port);
    byId("r")->drawElement(&port, kAnimatedValues);

    // The exact order matters: the mask is recorded completely, from beginMask to endMask, before
    // SetMask and the group that uses it. The mask's child adds no entries of its own, having no
    // transform, clip or mask.
    const std::vector<std::string> expected = {
        // The frame's state, the element's transform (none) and the mask.
        "GSave", "Concat", "GSave", "beginMask",
        // The region is clipped in the mask port, without anti-aliasing.
        "SetPortOptions 0", "Clip", "SetPortOptions 0", "endMask", "GRestore",
        // The element drawn in a group over the mask record.
        "GSave", "SetMask", "StartTransparencyGroup", "EndTransparencyGroup", "GRestore",
        "GRestore"};
    EXPECT_EQ(expected, port.calls());
    ASSERT_EQ(1, port.masksMade);
    // The group lies over the record's rectangle moved by the origin.
    SVGInt16Rect moved = port.maskRects.back();
    // The recorded rectangle lacks the port's origin while the group's bounds include it, so the
    // copy is shifted by (3, 4) before the two are compared.
    moved.offset(3, 4);
    EXPECT_EQ(moved, port.groupBounds.back());
    EXPECT_EQ(0, port.CurrentGStateLevel());
    // The record was freed (the leak checker sees it otherwise).
}

TEST_F(ElementDrawing, AMaskImageCoversOnlyWhereTheElementLastLaidOutDraws)
{
    load("<mask id='m' maskUnits='userSpaceOnUse' x='0' y='0' width='50' height='40'>"
         "<rect width='10' height='10'/></mask>"
         "<rect id='r' mask='url(#m)'/>");
    SVGElementImpl* element = byId("r");
    // The layout lies well inside the mask region, so the expected mask rectangle is the smaller
    // layout and not the 50 by 40 region.
    element->setLayout(SVGLayout{SVGInt16Rect(10, 12, 20, 15), 3});
    // Marks the layout as current; bounds of an element still flagged as changed are ignored, as
    // the last part of this test shows.
    element->setElementChanged(false, false);
    RecordingPort port;
    prepare(port);
    element->drawElement(&port, kAnimatedValues);
    ASSERT_EQ(1u, port.maskRects.size());
    EXPECT_EQ(SVGInt16Rect(10, 12, 20, 15), port.maskRects.back());

    // Bounds beyond the region, or not laid out since a change, leave the
    // region's rectangle (moved by the port's origin).
    element->setLayout(SVGLayout{SVGInt16Rect(60, 60, 70, 70), 3});
    // The bounds from 60 to 70 do not touch the region, so they give no smaller rectangle to use.
    element->drawElement(&port, kAnimatedValues);
    // The region 0, 0, 50, 40 moved by the origin (3, 4) gives 3, 4, 53, 44.
    EXPECT_EQ(SVGInt16Rect(3, 4, 53, 44), port.maskRects.back());
    element->setLayout(SVGLayout{SVGInt16Rect(10, 12, 20, 15), 3});
    // The layout is the same one that narrowed the mask at first. Only the changed flag differs,
    // so that flag alone brings the whole region back.
    element->setElementChanged(true, false);
    element->drawElement(&port, kAnimatedValues);
    EXPECT_EQ(SVGInt16Rect(3, 4, 53, 44), port.maskRects.back());
}

// A rect whose drawing fails as when memory runs out.
class FailingRect : public SVGElementImpl {
public:
    // Passes the maker's arguments straight to the base class, so it loads from a document like an
    // ordinary rect.
    explicit FailingRect(const SVGElementArguments& arguments)
        : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                         arguments.document, arguments.traitList)
    {
        setAndParseAllowedPresentationAttributes(0x89);
    }
    FailingRect(const FailingRect& other) = default;
    XPNode* cloneNodeShallow() const override { return new FailingRect(*this); }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        setSimpleElementChanged(changed, notifyParent);
    }
    // Throws at the point where the frame has already saved state and made the mask record, which
    // is the moment the test wants to interrupt.
    void draw(SVGPort*, ValuesBlockSelector) override { throw std::bad_alloc(); }
    static SVGElementImpl* make(const SVGElementArguments& arguments)
    {
        // Matches the signature that SVGRegisterElementMaker expects, so it can stand in for the
        // usual rect maker.
        return new FailingRect(arguments);
    }
};

TEST_F(ElementDrawing, TheMaskRecordIsFreedWhenDrawingFails)
{
    // Has to be registered before the load, because the elements are created while the document is
    // read.
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawRectElement, &FailingRect::make);
    load("<mask id='m' maskUnits='userSpaceOnUse' x='0' y='0' width='50' height='40'/>"
         "<rect id='r' mask='url(#m)'/>");
    // Taken out again straight after loading. The rect already built keeps its class, while later
    // loads in the same process no longer get failing rects.
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawRectElement, nullptr);
    RecordingPort port;
    prepare(port);
    // The exception must pass through the frame to the caller, not be swallowed on the way.
    EXPECT_THROW(byId("r")->drawElement(&port, kAnimatedValues), std::bad_alloc);
    // One mask made shows that the failure struck after the record existed; otherwise the test
    // would prove nothing about freeing it.
    EXPECT_EQ(1, port.masksMade);
    // The states are restored, and the record is freed (the leak checker
    // sees it otherwise).
    EXPECT_EQ(0, port.CurrentGStateLevel());
}

TEST_F(ElementDrawing, MasksThatCannotApplyClipEverything)
{
    // Four reasons for refusal: r1 names an element that is no mask, r2 a mask of zero width, r3
    // an id that does not exist, and inside sits in the very mask it refers to.
    load("<rect id='target'/>"
         "<mask id='flat' width='0'><rect/></mask>"
         "<mask id='own'><rect id='inside' mask='url(#own)'/></mask>"
         "<rect id='r1' mask='url(#target)'/><rect id='r2' mask='url(#flat)'/>"
         "<rect id='r3' mask='url(#missing)'/>");
    for (const char* id : {"r1", "r2", "r3", "inside"}) {
        // A fresh port per element, so calls made for one id cannot satisfy the checks of the
        // next.
        RecordingPort port;
        prepare(port);
        byId(id)->drawElement(&port, kAnimatedValues);
        EXPECT_TRUE(port.called("ClipEverything")) << id;
        // The refusal has to come before any mask is begun and before a group is opened.
        EXPECT_FALSE(port.called("beginMask")) << id;
        EXPECT_FALSE(port.called("StartTransparencyGroup")) << id;
    }
}

TEST_F(ElementDrawing, AMaskPortThatCannotBeMadeLeavesTheElementUnmasked)
{
    load("<mask id='m' maskUnits='userSpaceOnUse' x='0' y='0' width='50' height='40'/>"
         "<rect id='r' mask='url(#m)'/>");
    RecordingPort port;
    prepare(port);
    // Makes the port fail to supply a mask port, although the mask itself is valid.
    port.refuseMasks = true;
    byId("r")->drawElement(&port, kAnimatedValues);
    // The attempt is recorded even though it is refused. SetMask must then be missing, while the
    // saved states are still unwound. Unlike an invalid mask, this case does not clip everything.
    EXPECT_TRUE(port.called("beginMask"));
    EXPECT_FALSE(port.called("SetMask"));
    EXPECT_EQ(0, port.CurrentGStateLevel());
}

TEST_F(ElementDrawing, ClipPathsThatAreNoClipPathsClipEverything)
{
    // r1 points at a gradient, r2 at itself and r3 at a missing id. None of them is a clip path
    // element, and each has to hide its element.
    load("<linearGradient id='g'/><rect id='r1' clip-path='url(#g)'/>"
         "<rect id='r2' clip-path='url(#r2)'/><rect id='r3' clip-path='url(#none)'/>");
    for (const char* id : {"r1", "r2", "r3"}) {
        RecordingPort port;
        prepare(port);
        byId(id)->drawElement(&port, kAnimatedValues);
        EXPECT_TRUE(port.called("ClipEverything")) << id;
        // The early way out through ClipEverything must restore the graphics state as well.
        EXPECT_EQ(0, port.CurrentGStateLevel());
    }
}

TEST_F(ElementDrawing, AFilteredElementOnAnExportingPortDrawsItself)
{
    load("<filter id='f'/><g id='g' filter='url(#f)'><!--note--><rect/></g>");
    SVGElementImpl* g = byId("g");
    // Confirms that the filter reference resolves, so the calls below show the export path passing
    // over a filter that is really there.
    EXPECT_NE(nullptr, g->getFilterElement(nullptr));
    RecordingPort port;
    // Exporting changes what is recorded: elements and comments are announced to the port.
    port.exporting = true;
    g->drawElement(&port, kAnimatedValues);
    // The element's own draw announces it and passes its children.
    const std::vector<std::string> expected = {"beginUnknownElement", "commentNode",
                                               "beginUnknownElement", "endUnknownElement",
                                               "endUnknownElement"};
    EXPECT_EQ(expected, port.calls());

    // An answer of 2 skips the subtree.
    port.clearCalls();
    // With this answer not even endUnknownElement follows, neither for the group nor for its
    // children.
    port.exportAnswer = 2;
    g->drawElement(&port, kAnimatedValues);
    EXPECT_EQ(std::vector<std::string>{"beginUnknownElement"}, port.calls());
}

TEST_F(ElementDrawing, ANullPortShowsTheOutOfMemoryMessage)
{
    load("<rect id='r'/>");
    // Drops messages left from loading, so that the single status counted below comes from
    // drawElement.
    context.statuses.clear();
    byId("r")->drawElement(nullptr, kAnimatedValues);
    ASSERT_EQ(1u, context.statuses.size());
    EXPECT_EQ("out of memory", context.statuses[0].text);
    EXPECT_EQ(5u, context.statuses[0].priority);
}

// --- Layout, the transform shortcut and the cache directory ----------------

TEST_F(ElementDrawing, LayoutAndDrawingResetAChangedBranch)
{
    load("<g id='g'><rect id='r'/><g id='inner'><rect id='deep'/></g></g>");
    SVGElementImpl* g = byId("g");
    // The group inner is marked unchanged while its parents and siblings keep the changed flag
    // from loading; it is the branch the layout must not enter.
    byId("inner")->setElementChanged(false, false);
    // A recognisable rectangle, used as a marker: if the walk entered inner, this layout would be
    // replaced.
    byId("deep")->setLayout(SVGLayout{SVGInt16Rect(1, 1, 2, 2), 1});
    RecordingPort port;
    const SVGLayout layout = g->doLayout(&port, nullptr, kAnimatedValues, false, 2);
    // The result is status 3, though 2 was passed in; the rect r, which was also changed, ends
    // with the same status.
    EXPECT_EQ(3, layout.status);
    EXPECT_FALSE(g->elementChanged());
    EXPECT_FALSE(byId("r")->elementChanged());
    EXPECT_EQ(3, byId("r")->getLayoutStatus());
    // An unchanged child and its subtree are left alone.
    EXPECT_EQ(SVGInt16Rect(1, 1, 2, 2), byId("deep")->getBoundsDev());

    // Resetting without the element itself resets only changed children.
    byId("r")->setElementChanged(true, false);
    // Non-empty bounds on g, so that a reset of g itself would be noticed.
    g->setLayout(SVGLayout{SVGInt16Rect(0, 0, 5, 5), 2});
    // The false argument leaves g out and applies the reset to what lies below it.
    resetBranchBoundsDevAndMarkUnchanged(g, false);
    EXPECT_EQ(SVGInt16Rect(0, 0, 5, 5), g->getBoundsDev());
    EXPECT_FALSE(byId("r")->elementChanged());
}

TEST_F(ElementDrawing, TheTransformShortcut)
{
    load("<rect id='r'/><mask id='m'><rect id='content'/></mask><rect id='masked' "
         "mask='url(#m)'/>");
    RecordingPort port;
    SVGElementImpl* r = byId("r");
    // Empty bounds: the caller must lay the element out.
    r->setLayout(SVGLayout::tightEmptyLayout);
    // False asks the caller for a full layout, as empty bounds give the matrix nothing to move.
    EXPECT_FALSE(r->transformLayout(port, SVGMatrix::identity));

    r->setLayout(SVGLayout{SVGInt16Rect(0, 0, 10, 10), 3});
    // Even the identity changes this layout: status 3 grows by one pixel on each side and drops to
    // 2.
    EXPECT_TRUE(r->transformLayout(port, SVGMatrix::identity));
    EXPECT_EQ(SVGInt16Rect(-1, -1, 11, 11), r->getBoundsDev());
    EXPECT_EQ(2, r->getLayoutStatus());
    // Works on the grown bounds of -1 to 11: x gives -2 + 5 = 3 and 22 + 5 = 27, y gives -3 + 6 =
    // 3 and 33 + 6 = 39. With status 2 no further pixel is added.
    EXPECT_TRUE(r->transformLayout(port, SVGMatrix{2, 0, 0, 3, 5, 6}));
    EXPECT_EQ(SVGInt16Rect(3, 3, 27, 39), r->getBoundsDev());

    // A masked element moves its mask content's layouts too, in the mask
    // directory of its own entry.
    SVGElementImpl* masked = byId("masked");
    masked->setLayout(SVGLayout{SVGInt16Rect(0, 0, 10, 10), 2});
    EXPECT_TRUE(masked->transformLayout(port, SVGMatrix::identity));
    EXPECT_NE(nullptr, masked->getOrCreateUDirectoryEntry(&port));
    // The masked transform works with a directory and a parent link on the port; both must be gone
    // from it when the call returns.
    EXPECT_EQ(nullptr, port.getUDirectory());
    EXPECT_EQ(nullptr, port.getDrawTreeParentLink());
}

TEST_F(ElementDrawing, LayoutTransformsTable)
{
    struct Case {
        SVGInt16Rect before;
        int status;
        SVGMatrix matrix;
        SVGInt16Rect after;
        int afterStatus;
    };
    // The second row mirrors x, so 0 to 10 becomes -10 to 0 with left and right exchanged, and
    // status 1 neither grows nor changes. In the fourth, 20000 * 4 = 80000 exceeds 16 bits and the
    // right edge stops at 32767. In the last, both edges overflow to the right (40000 and 60000),
    // and the left one opens to -32768 instead of leaving an empty strip.
    const Case cases[] = {
        {SVGInt16Rect(0, 0, 10, 10), 3, SVGMatrix::identity, SVGInt16Rect(-1, -1, 11, 11), 2},
        {SVGInt16Rect(0, 0, 10, 10), 1, SVGMatrix{-1, 0, 0, 1, 0, 0},
         SVGInt16Rect(-10, 0, 0, 10), 1},
        // Edges at their extremes stay; edges that leave the range grow the
        // layout.
        {SVGInt16Rect(-32768, 0, 32767, 10), 2, SVGMatrix{1, 0, 0, 1, 5, 0},
         SVGInt16Rect(-32768, 0, 32767, 10), 2},
        {SVGInt16Rect(0, 0, 20000, 10), 2, SVGMatrix{4, 0, 0, 1, 0, 0},
         SVGInt16Rect(0, 0, 32767, 10), 2},
        {SVGInt16Rect(20000, 0, 30000, 10), 2, SVGMatrix{2, 0, 0, 1, 0, 0},
         SVGInt16Rect(-32768, 0, 32767, 10), 2},
    };
    for (const Case& c : cases) {
        SVGLayout layout{c.before, c.status};
        DrawUtils::transformLayout(layout, c.matrix);
        EXPECT_EQ(c.after, layout.rect);
        EXPECT_EQ(c.afterStatus, layout.status);
    }
}

// --- What drawing code asks ------------------------------------------------------

TEST_F(ElementDrawing, ShapeRenderingFollowsTheHostOnlyWhenAuto)
{
    load("<rect id='auto'/><rect id='crisp' shape-rendering='crispEdges'/>"
         "<rect id='precise' shape-rendering='geometricPrecision'/>"
         "<rect id='text' text-rendering='optimizeLegibility' image-rendering='optimizeQuality'/>");
    // Each expectation runs under both host settings, which separates the answers that follow the
    // host from those fixed by the element's own property.
    for (bool host : {true, false}) {
        context.shapeAntiAlias = host;
        context.textAntiAlias = host;
        context.imageAntiAlias = host;
        EXPECT_EQ(host, byId("auto")->isShapeRenderingAntiAlias(nullptr));
        EXPECT_FALSE(byId("crisp")->isShapeRenderingAntiAlias(nullptr));
        EXPECT_TRUE(byId("precise")->isShapeRenderingAntiAlias(nullptr));
        EXPECT_EQ(host, byId("auto")->isTextRenderingAntiAlias(nullptr));
        // optimizeLegibility answers false under either host setting, whereas optimizeQuality for
        // images, two lines on, answers true under both.
        EXPECT_FALSE(byId("text")->isTextRenderingAntiAlias(nullptr));
        EXPECT_EQ(host, byId("auto")->isImageRenderingAntiAlias(nullptr));
        EXPECT_TRUE(byId("text")->isImageRenderingAntiAlias(nullptr));
    }
}

TEST_F(ElementDrawing, OptimizationFlags)
{
    load("<rect id='half' fill-opacity='0.5'/><rect id='zero' opacity='0'/>"
         "<rect id='filtered' filter='url(#f)'/><g id='g'><rect/><rect stroke-opacity='0.3'/></g>"
         "<g id='deepFilter'><g><rect filter='url(#f)'/></g></g>");
    // All of 0x7 is asked for, and a fill opacity between 0 and 1 takes away the 0x2 bit.
    EXPECT_EQ(0x5, byId("half")->getOptimizationFlags(nullptr, 0x7));
    // An opacity of exactly 0 costs no bit, unlike a partial one.
    EXPECT_EQ(0x7, byId("zero")->getOptimizationFlags(nullptr, 0x7));
    // The reference alone removes every bit: this document has no element with the id f.
    EXPECT_EQ(0, byId("filtered")->getOptimizationFlags(nullptr, 0x7));
    // The group has no opacity of its own; the stroke opacity of its second child lowers the
    // answer for the whole subtree.
    EXPECT_EQ(0x5, byId("g")->getOptimizationFlags(nullptr, 0x7));
    // Here the filter sits two levels down, so the check has to look past direct children.
    EXPECT_EQ(0, byId("deepFilter")->getOptimizationFlags(nullptr, 0x7));
}

TEST_F(ElementDrawing, FillStrokeDashesAndSpace)
{
    load("<g xml:space='preserve'><rect id='r' fill='none' stroke='red' stroke-width='2' "
         "stroke-dasharray='1 2 3'/></g><rect id='plain'/>");
    SVGElementImpl* r = byId("r");
    // fill='none' counts as no fill. The second rect, which sets neither property, is filled but
    // not stroked.
    EXPECT_FALSE(r->isFill(nullptr));
    EXPECT_TRUE(r->isStroke(nullptr));
    EXPECT_TRUE(byId("plain")->isFill(nullptr));
    EXPECT_FALSE(byId("plain")->isStroke(nullptr));
    unsigned long count = 0;
    const SVGLength* dashes = r->getStrokeDashArray(nullptr, &count);
    ASSERT_EQ(3u, count);
    EXPECT_EQ(3, dashes[2].value);
    // The count still holds 3 from the call before, so the 0 expected next shows that it is
    // written even when there are no dashes.
    EXPECT_EQ(nullptr, byId("plain")->getStrokeDashArray(nullptr, &count));
    EXPECT_EQ(0u, count);
    // The attribute stands on the parent group, so r gets its 1 by inheritance; an element with
    // nothing to inherit gets 0.
    EXPECT_EQ(1, r->getXMLSpace());
    EXPECT_EQ(0, byId("plain")->getXMLSpace());
}

TEST_F(ElementDrawing, TheInheritedLinkDestination)
{
    load("<a xlink:href='#there' target='_top'><g><rect id='in'/></g></a><rect id='out'/>");
    SVGLinkDest dest;
    // Null tells the caller that no ancestor is a link.
    EXPECT_EQ(nullptr, byId("out")->getInheritedLinkDest(dest));
    // The link is found beyond the group in between, and the answer is the caller's own object,
    // filled in, not a new one.
    ASSERT_EQ(&dest, byId("in")->getInheritedLinkDest(dest));
    EXPECT_EQ("#there", svgtest::utf8(dest.href));
    EXPECT_EQ("_top", svgtest::utf8(dest.target));
}

// An element whose box shows how it was measured.
class MeasuredElement : public svgtest::TestElement {
public:
    using TestElement::TestElement;
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override
    {
        // Notes whether a port was supplied at all. The parent link is read from it only when it
        // was, so a call without a port leaves the link checks false.
        measuredOnPort = port != nullptr;
        const CParentLink* link = port ? port->getDrawTreeParentLink() : nullptr;
        // The element is cast to the type that links point to, so that both sides of the
        // comparison are pointers of the same class.
        linkNamesElement = link && link->parent == static_cast<const SVGTraitElement*>(this);
        // The second link must name the element's parent, which shows that the path runs on
        // upwards and does not stop at the element.
        linkReachesRoot = link && link->next && link->next->parent == getParentSVGElementImpl();
        blockUsed = block;
        box = SVGRectangle{1, 2, 3, 4};
        return true;
    }
    // Mutable because the measuring method is const yet has to leave its observations for the test
    // to read.
    mutable bool measuredOnPort = false;
    mutable bool linkNamesElement = false;
    mutable bool linkReachesRoot = false;
    // Starts as the value the test does not expect, so finding kBaseValues later proves that the
    // method ran with it.
    mutable ValuesBlockSelector blockUsed = kAnimatedValues;
};

TEST_F(ElementDrawing, GetBBoxMeasuresOnAPortOfItsOwn)
{
    load("<rect id='r'/>");
    // Nothing measured: an empty box at the origin.
    std::unique_ptr<SVGScriptableRect> plain(byId("r")->getBBox());
    // A plain rect without a measured box still gives the script a rectangle object, with zeros in
    // it, and not null.
    EXPECT_EQ(0, plain->getX());
    EXPECT_EQ(0, plain->getY());
    EXPECT_EQ(0, plain->getWidth());
    EXPECT_EQ(0, plain->getHeight());

    SVGElementImpl* root = document->getSVGDocumentElement();
    auto* measured = new MeasuredElement(XPString("rect"), XPString(), root->getNamespace(),
                                         nullptr, document.get(), nullptr);
    // Attached before measuring, since the element needs a parent for linkReachesRoot to become
    // true.
    root->appendChild(measured);
    std::unique_ptr<SVGScriptableRect> box(measured->getBBox());
    EXPECT_TRUE(measured->measuredOnPort);
    EXPECT_TRUE(measured->linkNamesElement);
    EXPECT_TRUE(measured->linkReachesRoot);
    // Script sees the box of the base values, not of the animated ones that drawing uses.
    EXPECT_EQ(kBaseValues, measured->blockUsed);
    // The measured box is 1, 2, 3, 4; checking x and height touches both its first and last part.
    EXPECT_EQ(1, box->getX());
    EXPECT_EQ(4, box->getHeight());
}

TEST_F(ElementDrawing, AParentLinkPathCrossesIntoTheUseElementOfAnInstance)
{
    load("<defs><g id='inst'><rect id='leaf'/></g></defs><g id='holder'><use id='u' "
         "xlink:href='#inst'/></g>");
    RecordingPort port;
    // The entry ties the instance to the use element u. It is what lets the path leave the
    // definition and continue where the content is used.
    SVGUseUDirectoryEntry instance(document->getUDirectoryRoot(), byId("u"));
    {
        // Building the path also installs its links on the port; the inner block exists so that
        // its destructor runs before the checks that follow.
        CParentLinkPath path(&port, byId("leaf"), &instance);
        const CParentLink* link = port.getDrawTreeParentLink();
        ASSERT_EQ(path.getLink(), link);
        // After inst comes u and not defs, the parent in the document tree; from there the path
        // follows the ancestors of the use.
        const char* expected[] = {"leaf", "inst", "u", "holder"};
        for (const char* id : expected) {
            ASSERT_NE(nullptr, link) << id;
            EXPECT_EQ(static_cast<SVGTraitElement*>(byId(id)), link->parent) << id;
            link = link->next;
        }
        ASSERT_NE(nullptr, link);
        EXPECT_EQ(static_cast<SVGTraitElement*>(document->getSVGDocumentElement()),
                  link->parent);
        // The root is the last link, so the path has five in all: leaf, inst, u, holder and the
        // root.
        EXPECT_EQ(nullptr, link->next);
    }
    // The path takes its links down with it.
    EXPECT_EQ(nullptr, port.getDrawTreeParentLink());
    EXPECT_EQ(nullptr, port.getCSSPropertyInheritParentLink());

    // Without a directory the path follows the document tree.
    CParentLinkPath plain(&port, byId("leaf"), nullptr);
    // Now inst is followed by its real parent: leaf, inst, defs and the root make four.
    EXPECT_EQ(4u, plain.getLength());
}

// --- Sprites ---------------------------------------------------------------------

TEST_F(ElementDrawing, AnElementStaysSpriteContentWhileASpriteUseReferencesIt)
{
    load("<rect id='r'/><use id='u' xlink:href='#r'/>");
    SVGElementImpl* r = byId("r");
    // Marking r directly leaves the use u unmarked, so the test can set that bit by hand
    // afterwards.
    r->markSpriteContents(nullptr);
    EXPECT_TRUE(has("r", SVGElementImpl::kSpriteContent));
    // From here on a marked use refers to r, and the unmarking that follows must therefore have no
    // effect on it.
    byId("u")->setFlags(SVGElementImpl::kSpriteContent);
    r->unmarkSpriteContents(nullptr);
    EXPECT_TRUE(has("r", SVGElementImpl::kSpriteContent));
    // The first argument selects the bits and the second gives their new value, so this clears the
    // mark.
    byId("u")->setFlags(SVGElementImpl::kSpriteContent, 0);
    // The same call as before now succeeds, because no marked use refers to r any longer.
    r->unmarkSpriteContents(nullptr);
    EXPECT_FALSE(has("r", SVGElementImpl::kSpriteContent));
}

// A rect filled by a pattern whose content uses the rect: every walk
// through references meets the rect again.
const char kCycle[] = "<defs><pattern id='p'><use id='pu' xlink:href='#r'/></pattern></defs>"
                      "<g id='run'><rect id='r' fill='url(#p)'/><rect id='next'/></g>";

// The walks go from the rect to its pattern, into the use and back to the rect. That each call
// returns at all is part of what is tested.
TEST_F(ElementDrawing, SpriteWalksEndInAReferenceCycle)
{
    load(kCycle);
    SVGElementImpl* r = byId("r");
    r->markSpriteContents(nullptr);
    // The mark travels through the fill reference to the pattern and then down into its content.
    EXPECT_TRUE(has("p", SVGElementImpl::kSpriteContent));
    EXPECT_TRUE(has("pu", SVGElementImpl::kSpriteContent));

    // The rect heads a run of two; invalidating the pattern's content
    // drops the run's picture.
    r->setFlags(SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunHead);
    // The run is set up by hand: r is its head, next its end, and both carry the member bit.
    byId("next")->setFlags(SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunEnd
                           | SVGElementImpl::kSpriteContent);
    r->setSpriteRecord(new SVGSpriteRecord());
    // Starts inside the pattern, not at the rect. The record on r can be reached only by going
    // from the pattern to the element that it fills.
    byId("pu")->invalidateSprite(nullptr);
    EXPECT_EQ(nullptr, r->getSpriteRecord());

    // Cancelling ends the run: its members lose the run bits and are
    // unmarked, and so is what they reference.
    r->setSpriteRecord(new SVGSpriteRecord());
    // Cancelling starts from the same place but goes further than invalidating, which dropped the
    // record and left the run itself alone.
    byId("pu")->cancelSprite(nullptr);
    EXPECT_EQ(nullptr, r->getSpriteRecord());
    for (const char* id : {"r", "next"}) {
        // has answers true for any one of the bits, so this requires all three to be gone.
        EXPECT_FALSE(has(id, SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunHead
                                 | SVGElementImpl::kSpriteRunEnd))
            << id;
    }
    EXPECT_FALSE(has("next", SVGElementImpl::kSpriteContent));
    // The pattern's use, still sprite content, keeps the rect marked.
    EXPECT_TRUE(has("r", SVGElementImpl::kSpriteContent));

    // Both walks are run once more on the cycle; there is nothing to check here beyond their
    // return.
    r->markSpriteContents(nullptr);
    r->unmarkSpriteContents(nullptr);
    // Goes upwards from the use and crosses the reference from the pattern to the rect, which is
    // why elements outside the defs get the bit too.
    byId("pu")->markAncestorsAnimatedContents(nullptr);
    EXPECT_TRUE(has("pu", SVGElementImpl::kHasAnimatedContents));
    EXPECT_TRUE(has("p", SVGElementImpl::kHasAnimatedContents));
    // The rect references the pattern: it and its ancestors hold animated
    // content too.
    EXPECT_TRUE(has("r", SVGElementImpl::kHasAnimatedContents));
    EXPECT_TRUE(has("run", SVGElementImpl::kHasAnimatedContents));
    // The walk stops after the pattern, which is never drawn in place.
    EXPECT_FALSE(byId("p")->getParentSVGElementImpl()->getFlags()
                 & SVGElementImpl::kHasAnimatedContents);
}

TEST_F(ElementDrawing, ResettingAllSpritesFreesEveryRecord)
{
    load("<g id='a'><rect id='r1'/><g id='b'><rect id='r2'/></g></g><rect id='r3'/>");
    // The root, a and b are the ancestors of the records placed below, and each is flagged as
    // holding animated content by hand, as no animation is loaded to do it.
    document->getSVGDocumentElement()->setFlags(SVGElementImpl::kHasAnimatedContents);
    for (const char* id : {"a", "b"})
        byId(id)->setFlags(SVGElementImpl::kHasAnimatedContents);
    // The list includes b, a group, so records are checked on a container as well as on leaves.
    for (const char* id : {"r1", "r2", "r3", "b"}) {
        auto* record = new SVGSpriteRecord();
        // Gives each record a picture buffer, so the reset has pixel memory to release and not
        // just the record.
        record->image.baseAddress = new uint8_t[16];
        byId(id)->setSpriteRecord(record);
    }
    document->resetAllSprites();
    for (const char* id : {"r1", "r2", "r3", "b"})
        EXPECT_EQ(nullptr, byId(id)->getSpriteRecord()) << id;
}

TEST_F(ElementDrawing, AHundredThousandLevelsAreWalkedWithoutDeepCalls)
{
    // Deep enough that a walk making one nested call per level would be likely to exhaust the
    // stack.
    const int depth = 100000;
    std::string body;
    // One level takes seven characters for its two tags, so ten per level leaves room for the leaf
    // and avoids regrowing the string.
    body.reserve(depth * 10);
    for (int i = 0; i < depth; ++i)
        body += "<g>";
    body += "<rect id='leaf' fill-opacity='0.5'/>";
    for (int i = 0; i < depth; ++i)
        body += "</g>";
    load(body);
    SVGElementImpl* root = document->getSVGDocumentElement();
    SVGElementImpl* leaf = byId("leaf");

    root->markSpriteContents(nullptr);
    // The mark has to pass through every level to reach the leaf.
    EXPECT_TRUE(has("leaf", SVGElementImpl::kSpriteContent));
    leaf->invalidateSprite(nullptr);
    leaf->markAncestorsAnimatedContents(nullptr);
    // The opposite direction: started at the leaf, the bit must arrive at the root.
    EXPECT_TRUE(root->getFlags() & SVGElementImpl::kHasAnimatedContents);
    document->resetAllSprites();
    // The missing 0x2 bit comes from the leaf's fill opacity, so the answer at the root proves
    // that the search got to the bottom.
    EXPECT_EQ(0x5, root->getOptimizationFlags(nullptr, 0x7));
    leaf->cancelSprite(nullptr);
    // Clears the root's own mark by hand; unmarking must still find its way down to the leaf.
    root->setFlags(SVGElementImpl::kSpriteContent, 0);
    root->unmarkSpriteContents(nullptr);
    EXPECT_FALSE(has("leaf", SVGElementImpl::kSpriteContent));

    RecordingPort port;
    port.exporting = true;
    root->drawElement(&port, kAnimatedValues);
    // The groups, the leaf and the root make depth + 2 elements, each with a begin and an end
    // call: 200,004 entries.
    EXPECT_EQ(size_t(2 * (depth + 2)), port.calls().size());
    root->doLayout(&port, nullptr, kAnimatedValues, false, 2);
    // Layout also has to reach the bottom, since the leaf loses its changed flag only when the
    // walk gets there.
    EXPECT_FALSE(leaf->elementChanged());
}

} // namespace
