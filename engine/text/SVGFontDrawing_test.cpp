// Text in a document's own SVG font drawn through the graphics manager's
// port over 100 x 100 host pixels: outlines, glyph graphics, clips, and
// glyphs whose graphics show text in their own font.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "ColorMgrTestSupport.h"
#include "DrawUtils.h"
#include "FontManagerTestSupport.h"
#include "SVGDrawDocument.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGElementImpl.h"
#include "SVGFontElementImpl.h"
#include "SVGGenericGlyphElementImpl.h"
#include "SVGLeftOutContent.h"
#include "SVGReferenceElementMakers.h"
#include "SVGShapeElementMakers.h"
#include "SVGStructureElementMakers.h"
#include "SVGTextElementMakers.h"
#include "SVGZygPort.h"
#include "TextDrawingTestSupport.h"
#include "TLGlyph.h"
#include "UDirectoryEntry.h"
#include "ZygRasterTestSupport.h"

namespace {

using Rgba = std::array<int, 4>;
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kBlack = {0, 0, 0, 255};

// Sq: units-per-em 1000; A a full square, B a green rectangle of graphics
// in its left half, E without an outline, R graphics showing text in Sq.
const char kFont[] =
    "<defs><font horiz-adv-x='1000'><font-face font-family='Sq' units-per-em='1000' ascent='1000'/>"
    "<glyph id='a' unicode='A' d='M0 0H1000V1000H0z'/>"
    "<glyph unicode='B'><rect x='0' y='0' width='500' height='1000' fill='#00ff00'/></glyph>"
    "<glyph unicode='E'/>"
    "<glyph unicode='R' d='M0 0H100V100H0z'><text font-family='Sq' font-size='1000'>RR</text></glyph>"
    "</font></defs>";

class SVGFontDrawing : public texttest::TextDrawingTest<> {
protected:
    void draw(const std::string& body, const char* id = "t")
    {
        fonts.load(kFont + body);
        auto* element =
            SVGElementImpl::toSVGElementImpl(fonts.document->getElementById(XPString(id)));
        ASSERT_NE(element, nullptr) << body;
        element->drawElement(port.get(), kAnimatedValues);
    }
    Rgba at(int x, int y)
    {
        const uint8_t* p = pixels.at(x, y);
        return {p[1], p[2], p[3], p[0]};
    }
};

TEST_F(SVGFontDrawing, ASquareGlyphFillsItsSquare)
{
    // At size 50 the em square stands on the baseline at (10, 60).
    draw("<text id='t' x='10' y='60' font-family='Sq' font-size='50'>A</text>");
    for (const auto& inside : {std::array<int, 2>{11, 11}, {58, 58}, {35, 35}})
        EXPECT_EQ(at(inside[0], inside[1]), kBlack) << inside[0] << " " << inside[1];
    for (const auto& outside : {std::array<int, 2>{8, 30}, {62, 30}, {30, 8}, {30, 62}})
        EXPECT_EQ(at(outside[0], outside[1]), kWhite) << outside[0] << " " << outside[1];
}

TEST_F(SVGFontDrawing, GlyphGraphicsDrawUnderTheGlyphMatrix)
{
    draw("<text id='t' x='10' y='60' font-family='Sq' font-size='50'>B</text>");
    // The rectangle's font units: its left half, baseline up.
    EXPECT_EQ(at(20, 30), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(20, 58), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(45, 30), kWhite);
    EXPECT_EQ(at(20, 62), kWhite);
}

TEST_F(SVGFontDrawing, GlyphGraphicsInheritFromTheFontNotFromTheText)
{
    // The rectangle says no fill: it takes the font's blue, not the text's
    // red.
    draw("<defs fill='#0000ff'><font horiz-adv-x='1000'>"
         "<font-face font-family='In' units-per-em='1000'/>"
         "<glyph unicode='C'><rect width='500' height='1000'/></glyph></font></defs>"
         "<text id='t' x='10' y='60' font-family='In' font-size='50' fill='#ff0000'>C</text>");
    EXPECT_EQ(at(20, 30), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(at(45, 30), kWhite);
}

TEST_F(SVGFontDrawing, AGlyphsBoxHoldsItsGraphics)
{
    const struct {
        const char* glyph;
        std::array<float, 4> box; // x-min, y-min, x-max, y-max at size 100
    } cases[] = {
        {"<glyph id='g'><rect x='100' width='300' height='700' transform='translate(0 100)'/></glyph>",
         {10, -80, 40, -10}},
        {"<glyph id='g' d='M0 0H50V50H0z'><rect x='100' width='300' height='700'/></glyph>",
         {0, -70, 40, 0}},
        {"<glyph id='g'><rect width='0' height='700'/></glyph>", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        fonts.load(std::string("<defs><font id='f' horiz-adv-x='1000'>"
                               "<font-face font-family='In' units-per-em='1000'/>")
                   + c.glyph + "</font></defs>");
        auto* font = dynamic_cast<SVGFontElementImpl*>(fonts.document->getElementById(XPString("f")));
        auto* glyph =
            dynamic_cast<SVGGenericGlyphElementImpl*>(fonts.document->getElementById(XPString("g")));
        ASSERT_TRUE(font && glyph) << c.glyph;
        TLGlyph info;
        font->getGlyphInfo(false, glyph, 100, 100, &info);
        const std::array<float, 4> box = {info.xMin, info.yMin, info.xMax, info.yMax};
        for (size_t i = 0; i < box.size(); ++i)
            EXPECT_NEAR(box[i], c.box[i], 0.001) << c.glyph << " " << i;
    }
}

TEST_F(SVGFontDrawing, EveryDrawingOfAGlyphDrawsItsGraphicsAtItsOwnPlace)
{
    draw("<text id='t' x='0' y='60' font-family='Sq' font-size='50'>BB</text>");
    for (const int x : {10, 60})
        EXPECT_EQ(at(x, 30), (Rgba{0, 255, 0, 255})) << x;
    for (const int x : {35, 85})
        EXPECT_EQ(at(x, 30), kWhite) << x;
}

TEST_F(SVGFontDrawing, TextBoundsHoldWhatGlyphsDrawBeyondTheirBoxes)
{
    // At size 50 from (20, 70) the em square covers 20..70 across and
    // 20..70 down; 400 font units are 20 pixels.
    const struct {
        const char* what;
        const char* glyph;
        const char* textAttributes;
        SVGInt16Rect within; // the bounds reach at least this far
        std::array<int, 2> drawn;
    } cases[] = {
        {"a stroke of the graphics",
         "<glyph unicode='S'><rect width='500' height='1000' fill='none' stroke='#00ff00' "
         "stroke-width='400'/></glyph>",
         "", {11, 11, 54, 79}, {12, 75}},
        {"graphics in a group",
         "<glyph unicode='S'><g><rect width='1000' height='1000' fill='#00ff00'/></g></glyph>", "",
         {21, 21, 69, 69}, {65, 25}},
        {"graphics of text without paint",
         "<glyph unicode='S'><rect width='500' height='1000' fill='#00ff00'/></glyph>",
         "fill='none'", {21, 21, 44, 69}, {30, 30}},
        {"the stroke of the outline", "<glyph unicode='S' d='M0 0H1000V1000H0z'/>",
         "stroke='#00ff00' stroke-width='20'", {11, 11, 79, 79}, {12, 12}},
    };
    for (const auto& c : cases) {
        pixels = graphicstest::HostPixels{graphicstest::kARGB, 100, 100, 0xFF};
        port = std::make_unique<SVGZygPort>(pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
        port->setClipRect(SVGInt16Rect(0, 0, 100, 100));
        fonts.load(std::string("<defs><font horiz-adv-x='1000'><font-face font-family='Bo' "
                               "units-per-em='1000'/>") +
                   c.glyph + "</font></defs><text id='t' x='20' y='70' font-family='Bo' "
                   "font-size='50' " + c.textAttributes + ">S</text>");
        auto* text = SVGElementImpl::toSVGElementImpl(fonts.document->getElementById(XPString("t")));
        ASSERT_NE(text, nullptr) << c.what;
        const SVGInt16Rect bounds = text->doLayout(port.get(), nullptr, kAnimatedValues, true, 3).rect;
        EXPECT_LE(bounds.left, c.within.left) << c.what;
        EXPECT_LE(bounds.top, c.within.top) << c.what;
        EXPECT_GE(bounds.right, c.within.right) << c.what;
        EXPECT_GE(bounds.bottom, c.within.bottom) << c.what;
        text->drawElement(port.get(), kAnimatedValues);
        EXPECT_EQ(at(c.drawn[0], c.drawn[1]), (Rgba{0, 255, 0, 255})) << c.what;
    }
}

TEST_F(SVGFontDrawing, AnAltGlyphDrawsTheGlyphItsDefinitionNames)
{
    // E has no outline; the square A stands in for it.
    draw("<defs><altGlyphDef id='d'><glyphRef xmlns:xlink='http://www.w3.org/1999/xlink' "
         "xlink:href='#a'/></altGlyphDef></defs>"
         "<text id='t' x='10' y='60' font-family='Sq' font-size='50'><altGlyph "
         "xmlns:xlink='http://www.w3.org/1999/xlink' xlink:href='#d'>E</altGlyph></text>");
    EXPECT_EQ(at(35, 35), kBlack);
    EXPECT_EQ(at(65, 35), kWhite);
}

TEST_F(SVGFontDrawing, TextInAnSVGFontClipsToItsGlyphs)
{
    const auto clipped = [this](const char* letters) {
        pixels = graphicstest::HostPixels{graphicstest::kARGB, 100, 100, 0xFF};
        port = std::make_unique<SVGZygPort>(pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
        port->setClipRect(SVGInt16Rect(0, 0, 100, 100));
        draw(std::string("<clipPath id='c'><text x='10' y='60' font-family='Sq' font-size='50'>") +
                 letters + "</text></clipPath>"
                           "<rect id='t' width='100' height='100' fill='#0000ff' clip-path='url(#c)'/>");
    };
    const Rgba kBlue = {0, 0, 255, 255};
    clipped("A");
    EXPECT_EQ(at(30, 30), kBlue);
    EXPECT_EQ(at(80, 80), kWhite);
    EXPECT_EQ(at(5, 30), kWhite);
    // A glyph without an outline (E) or without a glyph at all (the space)
    // adds nothing; the square of the A after them still lets its part
    // through.
    struct Case {
        const char* letters;
        int squareX, emptyX;
    };
    for (const Case& c : {Case{"AE", 30, 80}, Case{"EA", 80, 30}, Case{"A\xC2\xA0" "E", 30, 80}}) {
        clipped(c.letters);
        EXPECT_EQ(at(c.squareX, 30), kBlue) << c.letters;
        EXPECT_EQ(at(c.squareX, 80), kWhite) << c.letters;
        EXPECT_EQ(at(c.emptyX, 30), kWhite) << c.letters;
    }
    // Without any outline, nothing is let through.
    clipped("E");
    EXPECT_EQ(at(30, 30), kWhite);
}

TEST_F(SVGFontDrawing, AGlyphShowingTextInItsOwnFontEnds)
{
    fonts.load(kFont);
    draw("<text id='t' x='0' y='50' font-family='Sq' font-size='10'>R</text>");
    // The glyph's own outline is drawn; its graphics stop at themselves.
    EXPECT_EQ(at(0, 49), kBlack);
}

TEST_F(SVGFontDrawing, GlyphsShowingEachOtherStopAtTheInstanceDepth)
{
    // Glyph i shows glyph i + 1 in a text of its own, 40 deep.
    std::string chain = "<defs><font horiz-adv-x='1000'><font-face font-family='Chain' "
                        "units-per-em='1000'/>";
    for (int i = 0; i < 40; ++i)
        chain += "<glyph unicode='&#" + std::to_string(0xE000 + i) +
            ";' d='M0 0H1000V1000H0z'><text font-family='Chain' font-size='1000'>&#" +
            std::to_string(0xE000 + i + 1) + ";</text></glyph>";
    chain += "</font></defs>";
    fonts.load(chain + "<text id='t' x='10' y='60' font-family='Chain' font-size='50'>&#xE000;</text>");
    auto* text = SVGElementImpl::toSVGElementImpl(fonts.document->getElementById(XPString("t")));
    ASSERT_NE(text, nullptr);
    {
        const SVGLeftOutContent::Scope scope(nullptr);
        // Laying out the glyphs' graphics ends as drawing them does.
        EXPECT_FALSE(text->doLayout(port.get(), nullptr, kAnimatedValues, true, 3).rect.isEmpty());
        text->drawElement(port.get(), kAnimatedValues);
        EXPECT_EQ(scope.kinds(), 1u << SVGLeftOutContent::kDeepInstances);
    }
    EXPECT_EQ(at(30, 30), kBlack);

    // A glyph that shows itself: refused at once, nothing left out deep.
    fonts.load(kFont + std::string("<text id='t' x='0' y='50' font-family='Sq' font-size='10'>R</text>"));
    text = SVGElementImpl::toSVGElementImpl(fonts.document->getElementById(XPString("t")));
    const SVGLeftOutContent::Scope scope(nullptr);
    text->doLayout(port.get(), nullptr, kAnimatedValues, true, 3);
    text->drawElement(port.get(), kAnimatedValues);
    EXPECT_EQ(scope.kinds(), 0u);
}

} // namespace

namespace {

TEST_F(SVGFontDrawing, AMissingGlyphShowingTextIsLaidOutOncePerPlaceNotPerCharacter)
{
    // The missing glyph shows text nested 200 spans deep in its own font;
    // 60 characters of the text have no glyph of their own.
    std::string nested;
    for (int i = 0; i < 200; ++i)
        nested += "<tspan>";
    nested += "m";
    for (int i = 0; i < 200; ++i)
        nested += "</tspan>";
    fonts.load("<defs><font horiz-adv-x='1000'><font-face font-family='Miss' units-per-em='1000'/>"
               "<missing-glyph d='M0 0H100V100H0z'><text font-family='Miss' font-size='500'>" +
               nested +
               "</text></missing-glyph></font></defs>"
               "<text id='t' x='0' y='50' font-family='Miss' font-size='1'>" +
               std::string(60, 'x') + "</text>");
    auto* text = SVGElementImpl::toSVGElementImpl(fonts.document->getElementById(XPString("t")));
    ASSERT_NE(text, nullptr);
    const uint64_t before = SVGDrawTextContainerElement::layoutsMade();
    text->doLayout(port.get(), nullptr, kAnimatedValues, true, 3);
    text->drawElement(port.get(), kAnimatedValues);
    // The text, and the glyph's text once in the place the glyph is drawn
    // from: not once for each character.
    EXPECT_LE(SVGDrawTextContainerElement::layoutsMade() - before, 3u);
}

} // namespace

namespace {

// Counts the segments each outline adds to the port's path.
class SegmentCountingPort : public SVGZygPort {
public:
    using SVGZygPort::SVGZygPort;
    void LineTo(float x, float y) override
    {
        ++lines;
        SVGZygPort::LineTo(x, y);
    }
    uint64_t lines = 0;
};

// A glyph of `segments` segments outlining its em square: its edges cut
// into pieces, as a glyph of a million segments would be, far denser than
// the few pixels it covers.
std::string denseSquareFont(int segments)
{
    std::string d = "M0 0";
    const int perEdge = segments / 4;
    for (int edge = 0; edge < 4; ++edge) {
        for (int i = 1; i <= perEdge; ++i) {
            const int along = i * 1000 / perEdge;
            const int x[] = {along, 1000, 1000 - along, 0};
            const int y[] = {0, along, 1000, 1000 - along};
            d += " L" + std::to_string(x[edge]) + " " + std::to_string(y[edge]);
        }
    }
    return "<defs><font horiz-adv-x='1000'><font-face font-family='Dense' units-per-em='1000' "
           "ascent='1000'/><glyph unicode='D' d='" +
           d + "z'/></font></defs>";
}

TEST_F(SVGFontDrawing, ARepeatedGlyphBuildsItsOutlineOncePerScaleAndPixelPhase)
{
    const int kSegments = 4000;
    struct Case {
        const char* text;
        // Outlines built for the characters: fills and strokes.
        int outlines;
    } cases[] = {
        // Whole-pixel advances: the first character's outline serves all.
        {"<text id='t' x='2' y='10' font-family='Dense' font-size='4'>DDDDDDDDDDDDDDDDDDDDDDDD</text>", 1},
        // Advances of half a pixel: one outline for each of the two phases.
        {"<text id='t' x='2' y='10' font-family='Dense' font-size='3.5'>DDDDDDDDDDDDDDDDDDDDDDDD</text>", 2},
        // Two sizes, each its own outline.
        {"<text id='t' x='2' y='10' font-family='Dense' font-size='4'>DDDDDDDDDDDD"
         "<tspan font-size='2'>DDDDDDDDDDDD</tspan></text>", 2},
        // Every character placed on its own, at whole pixels.
        {"<text id='t' x='2 7 11 20 30 31 40 45 50 52 60 70' y='10' font-family='Dense' "
         "font-size='4'>DDDDDDDDDDDD</text>", 1},
        // Stroked by a thin pen and by a pen far wider than the glyph.
        {"<text id='t' x='2' y='10' font-family='Dense' font-size='4' fill='none' stroke='black' "
         "stroke-width='0.5'>DDDDDDDDDDDDDDDDDDDDDDDD</text>", 1},
        {"<text id='t' x='2' y='10' font-family='Dense' font-size='4' fill='none' stroke='black' "
         "stroke-width='80'>DDDDDDDDDDDDDDDDDDDDDDDD</text>", 1},
        // Filled and stroked: an outline for each.
        {"<text id='t' x='2' y='10' font-family='Dense' font-size='4' stroke='black' "
         "stroke-width='3'>DDDDDDDDDDDDDDDDDDDDDDDD</text>", 2},
        // Stroked at half pixels: a stroke for each of the two phases.
        {"<text id='t' x='2' y='10' font-family='Dense' font-size='3.5' fill='none' stroke='black' "
         "stroke-width='3'>DDDDDDDDDDDDDDDDDDDDDDDD</text>", 2},
        // Advances of 0.37 pixels, each character at a phase of its own: a
        // costly glyph's places are rounded to sixteenths of a pixel, so
        // 24 characters take at most 16 drawings.
        {"<text id='t' x='2.1' y='10' font-family='Dense' font-size='3.37' fill='none' stroke='black' "
         "stroke-width='20'>DDDDDDDDDDDDDDDDDDDDDDDD</text>", 16},
        // A glyph far under a pixel takes one drawing for every place.
        {"<text id='t' x='2.1' y='10' font-family='Dense' font-size='0.0137'>DDDDDDDDDDDDDDDDDDDDDDDD"
         "DDDDDDDDDDDDDDDDDDDDDDDD</text>", 1},
        // Two pens, each its own stroke.
        {"<text id='t' x='2' y='10' font-family='Dense' font-size='4' fill='none' stroke='black' "
         "stroke-width='3'>DDDDDDDDDDDD<tspan stroke-width='6'>DDDDDDDDDDDD</tspan></text>", 2},
    };
    for (const Case& c : cases) {
        fonts.load(denseSquareFont(kSegments) + c.text);
        auto* text = SVGElementImpl::toSVGElementImpl(fonts.document->getElementById(XPString("t")));
        ASSERT_NE(text, nullptr);
        // Laid out first: the layout measures each character's stroke.
        text->drawElement(port.get(), kAnimatedValues);
        SegmentCountingPort counting(pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
        counting.setClipRect(SVGInt16Rect(0, 0, 100, 100));
        text->drawElement(&counting, kAnimatedValues);
        // An outline is its segments and a few more that close it.
        EXPECT_EQ(counting.lines / kSegments, uint64_t(c.outlines)) << c.text;
    }
}

TEST_F(SVGFontDrawing, ARepeatedGlyphFillsEveryCharacterAsItsFirst)
{
    // 4-pixel squares side by side from (2, 6) to (98, 10): every pixel
    // between is filled, none above or below.
    fonts.load(denseSquareFont(4000)
               + "<text id='t' x='2' y='10' font-family='Dense' font-size='4'>"
                 "DDDDDDDDDDDDDDDDDDDDDDDD</text>");
    auto* text = SVGElementImpl::toSVGElementImpl(fonts.document->getElementById(XPString("t")));
    ASSERT_NE(text, nullptr);
    text->drawElement(port.get(), kAnimatedValues);
    for (int x = 0; x < 100; ++x) {
        const bool inside = x >= 2 && x < 98;
        for (int y = 6; y < 10; ++y)
            EXPECT_EQ(at(x, y), inside ? kBlack : kWhite) << x << " " << y;
        EXPECT_EQ(at(x, 5), kWhite) << x;
        EXPECT_EQ(at(x, 10), kWhite) << x;
    }
}

// A port that keeps no coverage: every glyph is stroked afresh.
class FreshStrokesPort : public SVGZygPort {
public:
    using SVGZygPort::SVGZygPort;
    SVGCachedZygRun* GetCurrentUnclippedRun(bool, bool) override { return nullptr; }
};

TEST_F(SVGFontDrawing, ARepeatedStrokedGlyphShowsWhatStrokingEachCharacterShows)
{
    const char* const texts[] = {
        // Pens whose coverage takes fewer pixels than the glyph's segments
        // and more, glyphs crossing the port's edges, at whole pixels and
        // at half pixels.
        "<text id='t' x='2' y='30' font-family='Dense' font-size='4' fill='none' stroke='black' "
        "stroke-width='20'>DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD</text>",
        "<text id='t' x='-10' y='97' font-family='Dense' font-size='4' fill='none' stroke='black' "
        "stroke-width='70' stroke-linejoin='round'>DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD</text>",
        "<text id='t' x='3' y='40' font-family='Dense' font-size='3.5' stroke='#808080' "
        "stroke-width='9' stroke-opacity='0.5'>DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD</text>",
    };
    for (const char* text : texts) {
        fonts.load(denseSquareFont(4000) + text);
        auto* element = SVGElementImpl::toSVGElementImpl(fonts.document->getElementById(XPString("t")));
        ASSERT_NE(element, nullptr);
        graphicstest::HostPixels kept{graphicstest::kARGB, 100, 100, 0xFF};
        SVGZygPort keeping(kept.port(), false, SVGPort::kPortTypeColor, 1.0f);
        keeping.setClipRect(SVGInt16Rect(0, 0, 100, 100));
        element->drawElement(&keeping, kAnimatedValues);
        graphicstest::HostPixels fresh{graphicstest::kARGB, 100, 100, 0xFF};
        FreshStrokesPort stroking(fresh.port(), false, SVGPort::kPortTypeColor, 1.0f);
        stroking.setClipRect(SVGInt16Rect(0, 0, 100, 100));
        element->drawElement(&stroking, kAnimatedValues);
        int differing = 0, inked = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                differing += kept.pixel(x, y) != fresh.pixel(x, y);
                inked += fresh.pixel(x, y) != std::vector<uint8_t>(4, 0xFF);
            }
        }
        EXPECT_EQ(differing, 0) << text;
        EXPECT_GT(inked, 1000) << text;
    }
}

} // namespace
