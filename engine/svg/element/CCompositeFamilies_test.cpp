// The composite families: rectangles, enable-background, colours and
// paints, dash arrays, text decoration, clip, paths and points, transform
// lists, and the values that register references with the document.
#include <gtest/gtest.h>

#include <cfloat>

#include "CSSFunctionValues.h"
#include "SVGColorPropertySource.h"
#include "TraitFamilyTestSupport.h"

using namespace familytest;

namespace {

// Opaque elements whose color is black.
class OpaqueBlack : public SVGColorPropertySource {
public:
    // Ignores the element and the parent link, so it gives the same answer for whatever element
    // the paint code asks about.
    bool getOpacity(const SVGTraitElement*, const CParentLink*, float* opacity) override
    {
        *opacity = 1;
        return true;
    }
    // Alpha is 255, in step with the opacity of 1 above, so black counts as fully opaque here.
    bool getColor(const SVGTraitElement*, const CParentLink*, SVGRGBAQuad* color) override
    {
        *color = SVGRGBAQuad{0, 0, 0, 255};
        return true;
    }
};

// Adds two readers to the shared fixture. They copy stored state into plain vectors, so one
// expectation can compare a whole path or a whole set of registrations, order included.
class CompositeFamilies : public FamilyTest {
protected:
    // Returns a copy, so the result stays usable after a later set replaces the path. The atom has
    // to name a trait that holds an SVGPathType.
    std::vector<PathOp> opsOf(const SVGElementImpl* e, int atom)
    {
        const SVGPathType& path = get<SVGPathType>(e, atom);
        // The count includes the closing kPathOpEnd where the path has one. A path without ops
        // gives an empty vector.
        return std::vector<PathOp>(path.getOps(), path.getOps() + path.getOpCount());
    }
    // The registrations of an element, as "id:type".
    std::vector<std::string> referencesOf(const SVGElementImpl* e)
    {
        // Asks the document's ID manager and not the element, so the tests see what is really
        // registered and not what the stored value implies.
        return registrationsOf(*document.getIDManager(), e);
    }
};

// The numbers may be parted by commas, blanks, tabs or line breaks. Numbers that are missing read
// as 0.
TEST_F(CompositeFamilies, ViewBoxesReadCommasLikeBlanks)
{
    TestElement* e = make("svg");
    struct Case {
        const char* text;
        SVGRectangle rect;
    } cases[] = {
        {"0,0,100,100", {0, 0, 100, 100}},
        {"0 0 100 100", {0, 0, 100, 100}},
        {" 1, 2\t3\n4 ", {1, 2, 3, 4}},
        {"1 2", {1, 2, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"1e40 -1e40 0 0", {FLT_MAX, -FLT_MAX, 0, 0}},
    };
    // One element serves all the cases and the answer of set is not checked: the second case
    // stores the same rectangle as the first, so it changes nothing.
    for (const Case& c : cases) {
        set(e, kAtomViewBox, c.text);
        // "1 2" gives a rectangle of no size at 1, 2. Numbers past the float range clamp to its
        // ends, so 1e40 is stored as FLT_MAX and -1e40 as -FLT_MAX.
        EXPECT_EQ(c.rect, get<SVGRectangle>(e, kAtomViewBox)) << c.text;
    }
    // The distance is Euclidean over the four numbers: the origins differ by 3 and 4, the sizes
    // not at all, so sqrt(9 + 16) is 5.
    EXPECT_FLOAT_EQ(5.0f, t.viewBox.getDistance(e, nullptr, XPString("0 0 10 10"),
                                                XPString("3 4 10 10")));
}

// The keyword and the rectangle are judged apart: "new" survives a bad rectangle, while an unknown
// word ends up the same as "accumulate".
TEST_F(CompositeFamilies, EnableBackground)
{
    TestElement* e = make("g");
    struct Case {
        const char* text;
        uint8_t isNew;
        SVGRectangle rect;
    } cases[] = {
        {"new", 1, {0, 0, 0, 0}},
        {"new 1 2 3 4", 1, {1, 2, 3, 4}},
        {"new(1 2 3 4)", 1, {1, 2, 3, 4}},
        {"new 1 2 3", 1, {0, 0, 0, 0}},
        {"accumulate", 0, {0, 0, 0, 0}},
        {"bogus", 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        set(e, kTraitAtomEnableBackground, c.text, true);
        const auto& background = get<CEnableBackground>(e, kTraitAtomEnableBackground, true);
        // "new 1 2 3" still counts as new although it has only three numbers.
        EXPECT_EQ(c.isNew, background.isNew) << c.text;
        // The rectangle is taken whole or not at all: three numbers give all zeros, not 1, 2, 3,
        // 0. This differs from viewBox, which fills in what is missing.
        EXPECT_EQ(c.rect, background.rect) << c.text;
    }
}

// flood-color is stored as a plain colour quad, stop-color as an SVGColor that also records which
// kind of colour it holds.
TEST_F(CompositeFamilies, ColoursAndTypedColours)
{
    TestElement* e = make("g");
    struct Case {
        const char* text;
        SVGRGBAQuad color;
    } cases[] = {
        {"red", {255, 0, 0, 255}},       {"RED", {255, 0, 0, 255}},
        {"#0f0", {0, 255, 0, 255}},      {"rgb(50%, 0, 300)", {128, 0, 255, 255}},
        {"bogus", {0, 0, 0, 255}},       {"", {0, 0, 0, 255}},
    };
    // White goes in before each case so that the black of "bogus" and "" must come from a reset to
    // the default, not from a value left over.
    for (const Case& c : cases) {
        set(e, kTraitAtomFloodColor, "white", true);
        set(e, kTraitAtomFloodColor, c.text, true);
        // In rgb(50%, 0, 300) half of 255 is 127.5 and rounds to 128, and 300 clamps to 255.
        EXPECT_EQ(c.color, get<SVGRGBAQuad>(e, kTraitAtomFloodColor, true)) << c.text;
    }
    // With a colour that does not parse there is nothing to measure, and the distance falls back
    // to 1.
    EXPECT_EQ(1.0f, t.floodColor.getDistance(e, nullptr, XPString("red"), XPString("bogus")));
    // Red and black differ only in the red channel, by 255, so that is the whole distance.
    EXPECT_FLOAT_EQ(255.0f,
                    t.floodColor.getDistance(e, nullptr, XPString("red"), XPString("black")));

    set(e, kTraitAtomStopColor, "red", true);
    EXPECT_TRUE(get<SVGColor>(e, kTraitAtomStopColor, true).hasSRGB());
    EXPECT_EQ(255, get<SVGColor>(e, kTraitAtomStopColor, true).getRed());
    set(e, kTraitAtomStopColor, "currentColor", true);
    // currentColor is kept as a mark on the value; it is not resolved to a colour when it is
    // stored.
    EXPECT_TRUE(get<SVGColor>(e, kTraitAtomStopColor, true).hasCurrent());
    // Text that is no colour gives the default, black.
    set(e, kTraitAtomStopColor, "bogus", true);
    const SVGColor& fallback = get<SVGColor>(e, kTraitAtomStopColor, true);
    EXPECT_TRUE(fallback.hasSRGB());
    // One sum checks the three channels together: it is 0 when red, green and blue are all 0.
    EXPECT_EQ(0, fallback.getRed() + fallback.getGreen() + fallback.getBlue());
}

// Follows one rect through its life: registering, replacing, refusing, leaving the document and
// being set while detached. After that it checks how a paint finds its server and how distances
// between paints are measured.
TEST_F(CompositeFamilies, PaintsRegisterTheirServerWhileInTheDocument)
{
    SVGElementImpl* rect = make("rect");
    EXPECT_TRUE(set(rect, kTraitAtomFill, "url(#g)", true));
    // The number after the colon is the registration type. Fill registers as 3 and stroke as 4, so
    // both can refer to the same id without clashing.
    EXPECT_EQ(std::vector<std::string>{"g:3"}, referencesOf(rect));
    EXPECT_TRUE(set(rect, kTraitAtomStroke, "url(#g) red", true));
    EXPECT_EQ((std::vector<std::string>{"g:3", "g:4"}), referencesOf(rect));
    const SVGPaint& stroke = get<SVGPaint>(rect, kTraitAtomStroke, true);
    // The paint keeps the "#" of the reference, while the ID manager lists the bare id "g".
    EXPECT_EQ("#g", str(stroke.getPaintServer()));
    // A colour after the url is kept as well, so the paint has a server and a colour at once.
    EXPECT_TRUE(stroke.hasSRGB());
    EXPECT_EQ(255, stroke.getRed());

    EXPECT_TRUE(set(rect, kTraitAtomFill, "red", true));
    // Replacing the url by a colour withdraws only the fill's registration. The stroke's entry for
    // the same id has to stay.
    EXPECT_EQ(std::vector<std::string>{"g:4"}, referencesOf(rect));
    // The setter answers whether the stored value changed, so setting the same paint again gives
    // false.
    EXPECT_FALSE(set(rect, kTraitAtomFill, "red", true));
    // A paint that does not parse stores nothing, and is reported; nor
    // can a value smuggle in a second declaration.
    context.statuses.clear();
    EXPECT_FALSE(set(rect, kTraitAtomFill, "rgb(", true));
    // A paint that is refused reports exactly one status.
    EXPECT_EQ(1u, context.statuses.size());
    EXPECT_FALSE(set(rect, kTraitAtomFill, "blue; stroke: blue", true));
    // The fill is still red from before: the text with the semicolon was refused as a whole, and
    // its leading "blue" was not taken either.
    EXPECT_EQ(255, get<SVGPaint>(rect, kTraitAtomFill, true).getRed());
    // The stroke still refers to its server, so the "stroke: blue" part had no effect.
    EXPECT_EQ(std::vector<std::string>{"g:4"}, referencesOf(rect));

    // Leaving the document resets the values, and so unregisters.
    root->removeChild(rect);
    EXPECT_TRUE(referencesOf(rect).empty());
    // Detached, the setter answers false and keeps the old value.
    EXPECT_FALSE(set(rect, kTraitAtomFill, "url(#h)", true));
    // Had the value been stored, the paint would now name #h although nothing is registered for
    // it.
    EXPECT_FALSE(get<SVGPaint>(rect, kTraitAtomFill, true).hasPaintServer());
    EXPECT_TRUE(referencesOf(rect).empty());
    // After removeChild the tree no longer holds the rect, so the test has to delete it.
    delete rect;

    // A server that exists and can paint.
    auto* gradient = new PaintServerElement(XPString("linearGradient"), XPString(), nullptr,
                                            nullptr, &document, t.element);
    // An element of no namespace does not follow its attributes: the id
    // is given to it directly.
    gradient->setId(XPString("g"));
    // The id is set before the gradient joins the tree, and the lookups below depend on both
    // steps.
    root->appendChild(gradient);
    SVGElementImpl* circle = make("circle");
    // A paint of the test's own: parseValue fills it without touching the fill stored on the
    // circle.
    SVGPaint paint;
    EXPECT_TRUE(t.fill.parseValue(circle, &paint, XPString("url(#g)")));
    EXPECT_TRUE(t.fill.hasValidPaintServer(circle, paint));
    SVGObjectArray<float> components;
    EXPECT_FALSE(t.fill.processPaint(circle, nullptr, paint, components));
    // Parsing looks only at the syntax, so a reference to an id that does not exist still parses.
    // The lookup that follows is what fails.
    EXPECT_TRUE(t.fill.parseValue(circle, &paint, XPString("url(#missing)")));
    EXPECT_FALSE(t.fill.hasValidPaintServer(circle, paint));
    // A server and a colour cannot be compared channel by channel, so the distance is the fallback
    // of 1.
    EXPECT_EQ(1.0f, t.fill.getDistance(circle, nullptr, XPString("url(#g)"), XPString("red")));
    // Lives on the stack, so it must be uninstalled before the test returns.
    OpaqueBlack source;
    SVGColorPropertySource::install(&source);
    EXPECT_FLOAT_EQ(255.0f,
                    t.fill.getDistance(circle, nullptr, XPString("red"), XPString("black")));
    // "none" has no colour to compare with black, hence 1 again and not 255.
    EXPECT_EQ(1.0f, t.fill.getDistance(circle, nullptr, XPString("none"), XPString("black")));
    // Without this the installed pointer would outlive the local source, and later tests would
    // call into a dead object.
    SVGColorPropertySource::install(nullptr);
}

// Each stored value that names a local target, base or animated, holds one registration, and the
// registration must go when the value is replaced or the element leaves.
TEST_F(CompositeFamilies, ReferencesRegisterTheirLocalTarget)
{
    SVGElementImpl* use = make("use");
    EXPECT_TRUE(set(use, kAtomHref, "#a"));
    EXPECT_EQ(std::vector<std::string>{"a:6"}, referencesOf(use));
    EXPECT_TRUE(set(use, kAtomHref, "#b"));
    // The registration of "a" is gone: a new value withdraws the old one's entry before or as it
    // adds its own.
    EXPECT_EQ(std::vector<std::string>{"b:6"}, referencesOf(use));
    EXPECT_FALSE(set(use, kAtomHref, "#b"));
    // Other forms are stored but not registered.
    EXPECT_TRUE(set(use, kAtomHref, "other.svg#a"));
    // The text has a "#a" too, but it points into another file, so no id of this document is
    // registered, and the entry for "b" is dropped.
    EXPECT_TRUE(referencesOf(use).empty());
    const void* reference = use->getTraitList().getTraitValuePtr(kBaseValues, kAtomHref, false);
    // The full text is kept, file name included, although nothing was registered for it.
    EXPECT_EQ("other.svg#a", str(t.href.getReferencedElementId(reference)));

    // An animated copy registers too, and lets go when the element leaves.
    use->getTraitList().prepareForAnimation(use);
    // Changes the base value only. The animated block gets it through the copy that follows.
    EXPECT_TRUE(set(use, kAtomHref, "#c"));
    use->getTraitList().copyAllBaseValues(use);
    // The same entry appears twice, once for the base value and once for the animated copy. Each
    // must be withdrawn on its own.
    EXPECT_EQ((std::vector<std::string>{"c:6", "c:6"}), referencesOf(use));
    root->removeChild(use);
    // Both entries go. If only the base value were reset, the animated copy would leave one
    // behind.
    EXPECT_TRUE(referencesOf(use).empty());
    delete use;

    // An element outside the document, owned by the local, so it needs no delete.
    auto lone = detached();
    EXPECT_FALSE(set(lone.get(), kAtomHref, "#a"));
    EXPECT_TRUE(referencesOf(lone.get()).empty());

    // none-or-url values: filter, clip-path, mask, the markers.
    SVGElementImpl* g = make("g");
    EXPECT_TRUE(set(g, kTraitAtomFilter, "url(#f)", true));
    EXPECT_EQ("#f", str(get<XPString>(g, kTraitAtomFilter, true)));
    // The stored text keeps its "#", the registration drops it, and a filter registers as type 5.
    EXPECT_EQ(std::vector<std::string>{"f:5"}, referencesOf(g));
    EXPECT_TRUE(set(g, kTraitAtomFilter, "none", true));
    EXPECT_TRUE(referencesOf(g).empty());
    // "red" is a good CSS value but neither none nor a url, so it is refused.
    EXPECT_FALSE(set(g, kTraitAtomFilter, "red", true));
    EXPECT_FALSE(set(g, kTraitAtomFilter, "url(#f); mask: url(#m)", true));
    // The refused text began with a well-formed url(#f). It must not leave a registration behind.
    EXPECT_TRUE(referencesOf(g).empty());
}

// The two properties treat bad text differently: a dash array keeps its old value, text-decoration
// falls back to none.
TEST_F(CompositeFamilies, DashArraysAndTextDecoration)
{
    TestElement* e = make("path");
    EXPECT_TRUE(set(e, kTraitAtomStrokeDasharray, "5, 2px", true));
    EXPECT_EQ(2u, get<SVGDashArray>(e, kTraitAtomStrokeDasharray, true).getLength());
    EXPECT_EQ(kSVGLengthPx, get<SVGDashArray>(e, kTraitAtomStrokeDasharray, true).getItem(1)->unit);
    // The empty text is refused like the bad ones. Only "none" clears the list.
    for (const char* kept : {"", "3deg", "bogus"}) {
        EXPECT_FALSE(set(e, kTraitAtomStrokeDasharray, kept, true)) << kept;
        // Two items are left from "5, 2px", so no refused text cleared or shortened the list.
        EXPECT_EQ(2u, get<SVGDashArray>(e, kTraitAtomStrokeDasharray, true).getLength()) << kept;
    }
    EXPECT_TRUE(set(e, kTraitAtomStrokeDasharray, "none", true));
    EXPECT_EQ(0u, get<SVGDashArray>(e, kTraitAtomStrokeDasharray, true).getLength());

    struct Case {
        const char* text;
        unsigned char bits;
    } cases[] = {{"underline overline", 6}, {"", 1}, {"none", 1}, {"line-through blink", 24},
                 {"none underline", 1}, {"Underline", 2}};
    // The bits add up: underline 2 and overline 4 make 6, line-through 8 and blink 16 make 24.
    // None is 1, and it also wins over an underline that follows it.
    for (const Case& c : cases) {
        set(e, kTraitAtomTextDecoration, c.text, true);
        EXPECT_EQ(c.bits, get<unsigned char>(e, kTraitAtomTextDecoration, true)) << c.text;
    }
    // The CSS parser's complaint reaches the status line.
    context.statuses.clear();
    set(e, kTraitAtomTextDecoration, "underline; : x", true);
    // An assert, because the next line reads the first status.
    ASSERT_EQ(1u, context.statuses.size());
    EXPECT_EQ(10u, context.statuses[0].priority);
}

// Works on parsed CSS values handed to the setter, where the tests above mostly pass texts.
TEST_F(CompositeFamilies, ClipTakesRectanglesAndResetsToAuto)
{
    TestElement* e = make("svg");
    // The parsed value stays owned by the local; the setter is only lent a pointer and can be
    // given the same value twice.
    auto rect = css("rect(1px, 2, 3%, 4in)");
    EXPECT_TRUE(t.clip.setTraitValueCSS(e, kBaseValues, rect.get()));
    const SVGRectType& stored = get<SVGRectType>(e, kTraitAtomClip, true);
    ASSERT_TRUE(stored.isSet());
    EXPECT_EQ(kSVGLengthPx, stored.lengths()[0].unit);
    // The lengths keep the order in which rect() lists them, so index 3 is the last one, 4in.
    EXPECT_EQ(4, stored.lengths()[3].value);
    EXPECT_EQ(kSVGLengthIn, stored.lengths()[3].unit);
    // An equal rectangle is no change, so the answer is false.
    EXPECT_FALSE(t.clip.setTraitValueCSS(e, kBaseValues, rect.get()));

    // auto (anything but a rectangle) goes back to the unset value.
    auto autoValue = css("auto");
    EXPECT_TRUE(t.clip.setTraitValueCSS(e, kBaseValues, autoValue.get()));
    EXPECT_FALSE(get<SVGRectType>(e, kTraitAtomClip, true).isSet());

    auto inherit = css("inherit");
    EXPECT_TRUE(t.clip.setTraitValueCSS(e, kBaseValues, inherit.get()));
    // Inheritance is recorded in the values block, so it is asked for there and not through the
    // rectangle.
    EXPECT_TRUE(t.clip.isInherited(e->getTraitList().getValuesBlock(kBaseValues)));
    EXPECT_FALSE(t.clip.setTraitValueCSS(e, kBaseValues, inherit.get()));

    SVGRectType parsed;
    EXPECT_TRUE(t.clip.parseValue(XPString("rect(0, 10, 10, 0)"), parsed));
    EXPECT_EQ(10, parsed.lengths()[1].value);
    // parseValue accepts only a rectangle. Turning auto into the unset value is done by the CSS
    // setter.
    EXPECT_FALSE(t.clip.parseValue(XPString("auto"), parsed));
}

// A bad transform is not ignored: it replaces the old matrix by the identity.
TEST_F(CompositeFamilies, TransformsThatDoNotParseKeepTheIdentity)
{
    TestElement* e = make("g");
    EXPECT_TRUE(set(e, kTraitAtomTransform, "translate(10 20)"));
    // The translation sits in e and f of the matrix: 10 across and 20 down.
    EXPECT_EQ(10, get<SVGMatrix>(e, kTraitAtomTransform).e);
    EXPECT_EQ(20, get<SVGMatrix>(e, kTraitAtomTransform).f);
    // The answer is true because the value did change, from the translation to the identity.
    EXPECT_TRUE(set(e, kTraitAtomTransform, "bogus"));
    EXPECT_EQ(SVGMatrix::identity, get<SVGMatrix>(e, kTraitAtomTransform));
    // The element's own getter must agree with the stored trait.
    EXPECT_EQ(SVGMatrix::identity, *e->getTransform());
}

// An error in path data does not refuse the value: the good commands before it are stored and the
// error is reported.
TEST_F(CompositeFamilies, PathDataKeepsWhatCameBeforeAnErrorAndReportsItWithTheElementsId)
{
    SVGElementImpl* path = make("path");
    EXPECT_TRUE(set(path, kAtomD, "M0 0 L10 10"));
    EXPECT_EQ((std::vector<PathOp>{kPathOpMoveTo, kPathOpLineTo, kPathOpEnd}), opsOf(path, kAtomD));

    // Cleared so that the count below covers only the next set.
    context.statuses.clear();
    // The id has to be in place before the path data is set, because it becomes part of the
    // message.
    path->setAttribute(XPString("id"), XPString("a"));
    // Still true: the L lacks its second number and is dropped, so the stored path shrinks from a
    // move and a line to the move alone.
    EXPECT_TRUE(set(path, kAtomD, "M0 0 L10"));
    ASSERT_EQ(1u, context.statuses.size());
    EXPECT_EQ("element 'a': path data command 'L' bad or missing parameter(s)",
              context.statuses[0].text);
    EXPECT_EQ(10u, context.statuses[0].priority);
    EXPECT_EQ((std::vector<PathOp>{kPathOpMoveTo, kPathOpEnd}), opsOf(path, kAtomD));
    // The same text again changes nothing.
    EXPECT_FALSE(set(path, kAtomD, "M0 0 L10"));

    SVGElementImpl* anonymous = make("path");
    context.statuses.clear();
    EXPECT_TRUE(set(anonymous, kAtomD, "M0 0 L10 10 L20"));
    ASSERT_EQ(1u, context.statuses.size());
    // Without an id the message has no "element" prefix.
    EXPECT_EQ("path data command 'L' bad or missing parameter(s)", context.statuses[0].text);
    // Only the faulty command is lost: the line to 10 10 before it stays, the lone L20 goes.
    EXPECT_EQ((std::vector<PathOp>{kPathOpMoveTo, kPathOpLineTo, kPathOpEnd}),
              opsOf(anonymous, kAtomD));
    // An error before anything is drawn leaves nothing to draw.
    EXPECT_TRUE(set(anonymous, kAtomD, "L10 10"));
    // A line needs a current point, and no move has set one, so just the end mark is stored.
    EXPECT_EQ((std::vector<PathOp>{kPathOpEnd}), opsOf(anonymous, kAtomD));
}

// Unlike path data, a points list with an error is refused whole and the old figure stays.
TEST_F(CompositeFamilies, PointsMakeFiguresOrReportTheirError)
{
    // The trait is passed in because both elements use the same points atom, and only the trait
    // decides whether the figure is closed.
    SVGElementImpl* polygon = make("polygon", t.polygon);
    SVGElementImpl* polyline = make("polyline", t.polyline);
    EXPECT_TRUE(set(polygon, kAtomPoints, "0,0 10,0 10 10"));
    EXPECT_EQ((std::vector<PathOp>{kPathOpMoveTo, kPathOpLineTo, kPathOpLineTo, kPathOpClosePath,
                                   kPathOpEnd}),
              opsOf(polygon, kAtomPoints));
    // Three points of two coordinates make 6 numbers. Closing the figure and the end mark add
    // none.
    EXPECT_EQ(6u, get<SVGPathType>(polygon, kAtomPoints).getDataCount());
    EXPECT_TRUE(set(polyline, kAtomPoints, "0,0 10,0 10 10"));
    EXPECT_EQ((std::vector<PathOp>{kPathOpMoveTo, kPathOpLineTo, kPathOpLineTo, kPathOpEnd}),
              opsOf(polyline, kAtomPoints));
    EXPECT_TRUE(set(polyline, kAtomPoints, ""));
    // An empty list has no ops at all, not even the end mark.
    EXPECT_EQ(0u, opsOf(polyline, kAtomPoints).size());

    struct Case {
        const char* id;
        const char* text;
        const char* message;
    } cases[] = {
        {"", "1 2 3", "odd number of <polygon> coordinates"},
        {"p", "1 2 3", "<polygon> element 'p': odd number of <polygon> coordinates"},
        {"", "1 2 x", "bad <polygon> data 'x'"},
        {"", "1 2 3 #", "bad <polygon> data '#'"},
    };
    for (const Case& c : cases) {
        // The id changes with each case, and an empty id must read as no id: the message then has
        // no element prefix.
        polygon->setAttribute(XPString("id"), XPString(c.id));
        context.statuses.clear();
        EXPECT_FALSE(set(polygon, kAtomPoints, c.text)) << c.text;
        ASSERT_EQ(1u, context.statuses.size()) << c.text;
        // In "1 2 3 #" the stray character is reported, not the odd number of coordinates.
        EXPECT_EQ(c.message, context.statuses[0].text);
        EXPECT_EQ(10u, context.statuses[0].priority);
        // The 5 ops are those of the triangle set at the start: move, two lines, close and end.
        EXPECT_EQ(5u, opsOf(polygon, kAtomPoints).size()) << c.text;
    }
}

// Long enough that the storage must grow many times. The counts and the last point show whether
// anything was lost or shifted.
TEST_F(CompositeFamilies, LongPointListsGrowWithoutLosingPoints)
{
    SVGElementImpl* polyline = make("polyline", t.polyline);
    std::string text;
    const unsigned points = 100000;
    // The y values run from 0 to 6 and differ from x for larger i, so swapped or shifted
    // coordinates would show.
    for (unsigned i = 0; i < points; ++i)
        text += std::to_string(i) + "," + std::to_string(i % 7) + " ";
    EXPECT_TRUE(set(polyline, kAtomPoints, text.c_str()));
    const SVGPathType& path = get<SVGPathType>(polyline, kAtomPoints);
    // One op for each point, a move and 99999 lines, plus the end mark: 100001.
    ASSERT_EQ(points + 1, path.getOpCount());
    ASSERT_EQ(2 * points, path.getDataCount());
    // The last pair sits at indexes 199998 and 199999: x is 99999, which a float holds exactly,
    // and y is 99999 % 7, which is 4.
    EXPECT_EQ(float(points - 1), path.getData()[2 * points - 2]);
    EXPECT_EQ(float((points - 1) % 7), path.getData()[2 * points - 1]);
}

} // namespace
