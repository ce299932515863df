// The fill and stroke of text runs: the run's own element's paints set as
// the text element's paint, and the fixed paints of redrawn selected text.
#include <gtest/gtest.h>

#include "LoadedDocumentTestSupport.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGPaint.h"
#include "SVGPortTestSupport.h"
#include "SVGReferenceElementMakers.h"
#include "SVGSelectedTextFillAndStrokeImpl.h"
#include "SVGStructureElementMakers.h"
#include "SVGTextElementMakers.h"
#include "SVGTextFillAndStrokeImpl.h"
#include "SVGTextRecord.h"

namespace {

// Keeps the paint settings it is given, and the CSS-inheritance link in
// force when a colour or gradient was set.
class PaintPort : public svgtest::TestPort {
public:
    // Without a colour manager the port takes device colours.
    void Set_sRGB_Color(float r, float g, float b) override { SetDeviceRGBColor(r, g, b); }
    // Besides the colour, counts the call and notes the link, so a test can tell that no colour
    // was set at all, or on whose behalf one was.
    void SetDeviceRGBColor(float r, float g, float b) override
    {
        color = {r, g, b};
        colors++;
        paintLink = getCSSPropertyInheritParentLink();
    }
    // Keeps just the two coordinates that the tests' horizontal gradient varies, x1 and x2,
    // already resolved to user units.
    SVGCacheKey SetGradient(SVGGradientType, SVGSpreadMethod, const SVGGradient*,
                            SVGColorInterpolation, SVGMatrix*, float g1, float, float g3, float,
                            float, float, SVGCache*) override
    {
        gradientX1 = g1;
        gradientX2 = g3;
        gradients++;
        paintLink = getCSSPropertyInheritParentLink();
        return SVGCacheKey::kNone;
    }
    void SetAlpha(float value, bool) override { alpha = value; }
    void SetBlendingMode(SVGBlendingMode mode) override { blending = int(mode); }
    void SetLineWidth(float value) override { lineWidth = value; }
    // Records how many dash lengths came, not the lengths: 0 means a solid line was asked for, -1
    // that the call was never made.
    void SetLineDash(float, unsigned long count, const float*) override { dashes = long(count); }
    void SetLineCap(long value) override { cap = value; }
    void SetLineJoin(long value) override { join = value; }
    void SetMiterLimit(float value) override { miter = value; }

    // The -1 defaults here and below are values the tests never set, so an untouched setting can
    // be told from one set to 0.
    struct { float r, g, b; } color = {-1, -1, -1};
    int colors = 0;
    int gradients = 0;
    float gradientX1 = -1, gradientX2 = -1;
    const CParentLink* paintLink = nullptr;
    float alpha = -1;
    int blending = -1;
    float lineWidth = -1;
    long dashes = -1;
    long cap = -1, join = -1;
    float miter = -1;
};

// Loads a small document and builds by hand the parent tree that a layout would supply. loadText
// has to run first: run and linkOf look elements up by the indices it hands out. The port keeps
// its recorded values for the whole test, so later checks see what earlier settings left.
class TextFillAndStroke : public svgtest::LoadedDocumentTest {
protected:
    TextFillAndStroke()
    {
        SVGRegisterStructureElementMakers();
        SVGRegisterReferenceElementMakers();
        SVGRegisterTextElementMakers();
    }
    ~TextFillAndStroke() override
    {
        // Released here because the base class would destroy it only after this body has
        // unregistered the makers.
        document.reset();
        SVGUnregisterTextElementMakers();
        SVGUnregisterReferenceElementMakers();
        SVGUnregisterStructureElementMakers();
    }

    // Loads the body and builds the parent tree of the text element `t`
    // over the elements named, in order (`t` first), each under the one
    // before it or `t`; each span learns its element index.
    void loadText(const std::string& body, const std::vector<const char*>& ids)
    {
        load(body);
        textElement = dynamic_cast<SVGDrawTextContainerElement*>(byId("t"));
        ASSERT_NE(textElement, nullptr);
        above = {dynamic_cast<SVGTraitElement*>(textElement->getParentNode()), nullptr, nullptr};
        // Sized once before the loop, since the nodes hold pointers to one another and the tree is
        // given their address; growing the vector later would leave those dangling.
        nodes.assign(ids.size(), CParentLink{});
        for (size_t i = 0; i < ids.size(); ++i) {
            SVGElementImpl* element = byId(ids[i]);
            ASSERT_NE(element, nullptr) << ids[i];
            // Only the name just before is tried as a parent, so an element nested deeper must
            // directly follow its parent in `ids`. In "t", "own", "inherits", the last one's
            // parent is not `own`, so it is linked to nodes[0].
            const bool nested = i > 0 && element->getParentNode() == byId(ids[i - 1]);
            nodes[i] = {element, nullptr, i == 0 ? &above : nested ? &nodes[i - 1] : &nodes[0]};
            // The index equals the position in `ids` and in `nodes`, which is what lets linkOf
            // find the matching link.
            SVGGenericTextSpan::fromNode(element)->setElementIndex(int32_t(i));
        }
        tree.reset(new CTextParentTree(nodes.data(), int32_t(nodes.size())));
    }

    // A run of the element `id`'s characters.
    _SVGFloatTextRecord run(const char* id) const
    {
        _SVGFloatTextRecord record;
        record.span = SVGGenericTextSpan::fromNode(byId(id));
        // The index is copied at this moment; changing the span's index later leaves the record's
        // as it was.
        record.treeIndex = record.span ? record.span->getElementIndex() : -1;
        return record;
    }
    const CParentLink* linkOf(const char* id) const
    {
        return tree->elementLink(SVGGenericTextSpan::fromNode(byId(id))->getElementIndex());
    }

    // Runs the setting with the port's links at a mark of the caller's, and
    // checks that they are back at the mark afterwards.
    template <class Setting>
    bool withMarkedLinks(Setting setting)
    {
        // Two separate objects with the same contents: the checks compare addresses, so links that
        // were swapped on the way back would show too.
        const CParentLink drawMark{nullptr, nullptr, nullptr};
        const CParentLink cssMark{nullptr, nullptr, nullptr};
        port.setParentLinks(&drawMark, &cssMark);
        const bool answer = setting();
        EXPECT_EQ(port.getDrawTreeParentLink(), &drawMark);
        EXPECT_EQ(port.getCSSPropertyInheritParentLink(), &cssMark);
        // The marks are locals of this call, so the port must not keep pointing at them.
        port.setParentLinks(nullptr, nullptr);
        return answer;
    }

    PaintPort port;
    SVGDrawTextContainerElement* textElement = nullptr;
    // The link of the text's parent, at the top of the chain. nodes[0] points at it, and tests
    // compare paintLink with its address to see that a paint was set as the text element's.
    CParentLink above{};
    std::vector<CParentLink> nodes;
    std::unique_ptr<CTextParentTree> tree;
};

// Each tspan is one case, named by its id. The font sizes 10 and 20 tell apart where the gradient
// is measured: its 2em is 20 on the text element but would be 40 on a tspan.
const char* const kGradientText =
    "<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='0' x2='2em'>"
    "<stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient>"
    "<text id='t' font-size='10' fill='url(#g)' fill-opacity='0.5' color='lime'>a"
    "<tspan id='own' font-size='20' fill='blue'>b</tspan>"
    "<tspan id='inherits' font-size='20'>c</tspan>"
    "<tspan id='current' color='#ff0000' fill='currentColor'>d</tspan>"
    "<tspan id='lost' fill='url(#nothing) none'>e</tspan>"
    "<tspan id='plain' fill='none' stroke='blue' stroke-width='0'>f</tspan></text>";

TEST_F(TextFillAndStroke, EachRunTakesItsElementsFillWhileGradientsSpanTheTextElement)
{
    loadText(kGradientText, {"t", "own", "inherits", "current", "lost", "plain"});
    SVGTextFillAndStrokeImpl policy(textElement);

    // A tspan's own colour wins over the text's gradient.
    _SVGFloatTextRecord record = run("own");
    EXPECT_TRUE(policy.isFill(&port, &record, linkOf("own")));
    EXPECT_TRUE(withMarkedLinks([&] { return policy.setFill(&port, *tree, &record); }));
    EXPECT_EQ(port.gradients, 0);
    EXPECT_EQ(port.color.b, 1.0f);
    // The colour comes from the tspan, yet it is set under the link above the text, as the text
    // element's own paint would be.
    EXPECT_EQ(port.paintLink, &above);
    // fill-opacity is inherited, so the tspan has the 0.5 given on the text.
    EXPECT_FLOAT_EQ(port.alpha, 0.5f);
    EXPECT_EQ(port.blending, 0);

    // A tspan that inherits the gradient gets it measured on the text
    // element: 2em of the text's font size, not of the tspan's.
    record = run("inherits");
    EXPECT_TRUE(withMarkedLinks([&] { return policy.setFill(&port, *tree, &record); }));
    EXPECT_EQ(port.gradients, 1);
    EXPECT_FLOAT_EQ(port.gradientX2, 20.0f);
    EXPECT_EQ(port.paintLink, &above);

    // currentColor is the tspan's own colour, not the text element's.
    record = run("current");
    EXPECT_TRUE(withMarkedLinks([&] { return policy.setFill(&port, *tree, &record); }));
    // Red tells the two apart: the text's own colour, lime, would give r 0 and g 1.
    EXPECT_EQ(port.color.r, 1.0f);
    EXPECT_EQ(port.color.g, 0.0f);
}

TEST_F(TextFillAndStroke, ARunWithNothingToPaintAnswersFalse)
{
    loadText(kGradientText, {"t", "own", "inherits", "current", "lost", "plain"});
    SVGTextFillAndStrokeImpl policy(textElement);

    // A missing server with a fallback of none cannot be set.
    _SVGFloatTextRecord record = run("lost");
    EXPECT_FALSE(withMarkedLinks([&] { return policy.setFill(&port, *tree, &record); }));
    // Neither counter moved, so the failed setting sent no colour or gradient to the port.
    EXPECT_EQ(port.colors + port.gradients, 0);

    record = run("plain");
    // This tspan fails each query for a different reason: its fill is none, while its stroke has a
    // paint, blue, but a width of 0.
    EXPECT_FALSE(policy.isFill(&port, &record, linkOf("plain")));
    EXPECT_FALSE(policy.isStroke(&port, &record, linkOf("plain")));

    // A run outside the tree, or without a span, finds no element.
    record = run("own");
    textElement->setElementIndex(-1);
    // The tree holds six nodes, so 42 is out of range. The record still carries the old index 1,
    // and the setting has to fail all the same.
    SVGGenericTextSpan::fromNode(byId("own"))->setElementIndex(42);
    EXPECT_FALSE(withMarkedLinks([&] { return policy.setFill(&port, *tree, &record); }));
    record.span = nullptr;
    EXPECT_FALSE(policy.isFill(&port, &record, nullptr));
    EXPECT_FALSE(withMarkedLinks([&] { return policy.setStroke(&port, *tree, &record); }));
    EXPECT_FALSE(policy.setFill(&port, *tree, nullptr));
    EXPECT_FALSE(policy.setFill(nullptr, *tree, &record));
    EXPECT_EQ(port.colors + port.gradients, 0);
}

// The values are chosen so that mix-ups show: the opacities are 0.5 for the fill and 0.25 for the
// stroke, and the width of 0.1em is 2 at the tspan's font size but would be 1 at the text's.
const char* const kStrokedText =
    "<text id='t' font-size='10' fill='blue' fill-opacity='0.5' stroke='lime' "
    "stroke-opacity='0.25' stroke-dasharray='3 1'>a"
    "<tspan id='s' font-size='20' stroke-width='0.1em' stroke-linecap='round' "
    "stroke-linejoin='bevel' stroke-miterlimit='7'>b</tspan></text>";

TEST_F(TextFillAndStroke, AStrokedRunTakesItsElementsStrokeParameters)
{
    loadText(kStrokedText, {"t", "s"});
    SVGTextFillAndStrokeImpl policy(textElement);
    _SVGFloatTextRecord record = run("s");
    EXPECT_TRUE(policy.isStroke(&port, &record, linkOf("s")));
    EXPECT_TRUE(withMarkedLinks([&] { return policy.setStroke(&port, *tree, &record); }));
    EXPECT_EQ(port.color.g, 1.0f);
    // The stroke's opacity, inherited from the text; 0.5 here would mean the fill's had been
    // taken.
    EXPECT_FLOAT_EQ(port.alpha, 0.25f);
    EXPECT_FLOAT_EQ(port.lineWidth, 2.0f);
    // The tspan has no dashes of its own; the two lengths are those of the text's "3 1".
    EXPECT_EQ(port.dashes, 2);
    EXPECT_EQ(port.cap, long(kSVGLineCapRound));
    EXPECT_EQ(port.join, long(kSVGLineJoinBevel));
    EXPECT_FLOAT_EQ(port.miter, 7.0f);
}

TEST_F(TextFillAndStroke, SelectedTextInAColourIsFilledOpaqueAndNotStroked)
{
    loadText(kStrokedText, {"t", "s"});
    const SVGPaint red(255, 0, 0);
    // The null stroke paint is what turns stroking off, although the element itself has a lime
    // stroke that it inherits.
    SVGSelectedTextFillAndStrokeImpl policy(textElement, &red, nullptr);
    _SVGFloatTextRecord record = run("s");
    EXPECT_TRUE(policy.isFill(&port, &record, linkOf("s")));
    EXPECT_FALSE(policy.isStroke(&port, &record, linkOf("s")));
    EXPECT_FALSE(withMarkedLinks([&] { return policy.setStroke(&port, *tree, &record); }));
    // Still the default, so the refused stroke stopped before a line width was set.
    EXPECT_EQ(port.lineWidth, -1.0f);

    EXPECT_TRUE(withMarkedLinks([&] { return policy.setFill(&port, *tree, &record); }));
    EXPECT_EQ(port.color.r, 1.0f);
    EXPECT_EQ(port.color.b, 0.0f);
    // The element's fill-opacity of 0.5 is left out: selected text is filled at full opacity.
    EXPECT_EQ(port.alpha, 1.0f);
    EXPECT_EQ(port.blending, 0);
    EXPECT_EQ(port.paintLink, &above);
}

TEST_F(TextFillAndStroke, SelectedTextInItsOwnPaintsIsStrokedSolidAtFullOpacity)
{
    loadText(kStrokedText, {"t", "s"});
    const CParentLink* link = linkOf("s");
    SVGElementImpl* span = byId("s");
    // Given the paints the span resolves to, the policy differs from the ordinary one in opacity
    // and dashes, which the checks below pin down.
    SVGSelectedTextFillAndStrokeImpl policy(textElement, span->getFill(link),
                                            span->getStroke(link));
    _SVGFloatTextRecord record = run("s");
    EXPECT_TRUE(policy.isStroke(&port, &record, link));
    EXPECT_TRUE(withMarkedLinks([&] { return policy.setStroke(&port, *tree, &record); }));
    EXPECT_EQ(port.color.g, 1.0f);
    EXPECT_EQ(port.alpha, 1.0f);
    // 0 and not -1: an empty dash list was set explicitly, in place of the "3 1" the span
    // inherits.
    EXPECT_EQ(port.dashes, 0);
    // Width, caps, joins and miter limit still come from the span, with 0.1em of 20 making 2.
    EXPECT_FLOAT_EQ(port.lineWidth, 2.0f);
    EXPECT_EQ(port.cap, long(kSVGLineCapRound));
    EXPECT_EQ(port.join, long(kSVGLineJoinBevel));
    EXPECT_FLOAT_EQ(port.miter, 7.0f);

    // A paint that cannot be set gives nothing to stroke.
    const SVGPaint none;
    // Both paints are non-null here, so the refusals come from trying to set them and not from a
    // missing paint, as the null stroke gave in the test before.
    SVGSelectedTextFillAndStrokeImpl unpaintable(textElement, &none, &none);
    EXPECT_FALSE(withMarkedLinks([&] { return unpaintable.setFill(&port, *tree, &record); }));
    EXPECT_FALSE(withMarkedLinks([&] { return unpaintable.setStroke(&port, *tree, &record); }));
}

} // namespace
