// Text drawn, measured, hit and used as a clip through the graphics
// manager's port over 100 x 100 host pixels, in the test fonts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>

#include "ColorMgrTestSupport.h"
#include "DrawUtils.h"
#include "FontaneTestSupport.h"
#include "FontManagerTestSupport.h"
#include "HitDetails.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGPaint.h"
#include "SVGReferenceElementMakers.h"
#include "SVGScriptablePoint.h"
#include "SVGScriptableRect.h"
#include "SVGShapeElementMakers.h"
#include "SVGStructureElementMakers.h"
#include "SVGTextSelectionData.h"
#include "SVGTextUDirectoryEntry.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextElementMakers.h"
#include "SVGZygPort.h"
#include "TextDrawingTestSupport.h"
#include "SystemClipboard.h"
#include "UDirectoryEntry.h"
#include "UDirectoryEntryList.h"
#include "XPUIEvent.h"
#include "ZygRasterTestSupport.h"

namespace {

using Rgba = std::array<int, 4>;
const Rgba kWhite = {255, 255, 255, 255};

// A box in user units. The tests compare it with pixel positions directly, one unit to a pixel.
struct Box {
    float x, y, width, height;
};

// Common ground of the pixel tests: load builds a document, draw paints one element of it, and the
// other helpers read back boxes, colours and hits. Painting goes on top of what the pixels already
// hold, so a test that draws twice sees both results unless it clears them in between.
class TextPixels : public texttest::TextDrawingTest<> {
protected:
    // Loads the body (text in DejaVu Sans) and draws the element of the id.
    void draw(const std::string& body, const char* id = "t")
    {
        // A failed assertion in a helper leaves only the helper; the test that called draw goes on
        // with nothing painted.
        load(body);
        SVGElementImpl* element = byId(id);
        ASSERT_NE(element, nullptr) << body;
        element->drawElement(port.get(), kAnimatedValues);
    }
    void load(const std::string& body)
    {
        // The wrapper declares the xlink prefix, which bodies need for xlink:href, and a font that
        // a body can override with a font-family of its own.
        fonts.load("<g xmlns:xlink='http://www.w3.org/1999/xlink' font-family='DejaVu Sans'>"
                   + body + "</g>");
    }
    SVGElementImpl* byId(const char* id) const
    {
        return SVGElementImpl::toSVGElementImpl(fonts.document->getElementById(XPString(id)));
    }
    Box bbox(const char* id) const
    {
        // The caller owns the rectangle getBBox returns. The id has to exist, since the element is
        // used without a check.
        const std::unique_ptr<SVGScriptableRect> box(byId(id)->getBBox());
        return {box->getX(), box->getY(), box->getWidth(), box->getHeight()};
    }
    Rgba at(int x, int y)
    {
        // The bytes of a pixel stand alpha first; they are reordered here to red, green, blue,
        // alpha, the order of every Rgba constant.
        const uint8_t* p = pixels.at(x, y);
        return {p[1], p[2], p[3], p[0]};
    }
    // The number of pixels that are not white, and of those outside the
    // box grown by a pixel.
    std::pair<int, int> markedPixels(const Box& box)
    {
        int marked = 0;
        int outside = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                // The comparison is exact, so a pixel only faintly covered by a smoothed edge
                // counts as marked.
                if (at(x, y) == kWhite)
                    continue;
                ++marked;
                // For a box from x = 30.4 to 40.4, columns 29 to 42 count as inside: floor gives
                // 30 and ceil 41, each moved out by one. This leaves room for edge smoothing.
                if (x < std::floor(box.x) - 1 || x > std::ceil(box.x + box.width) + 1
                    || y < std::floor(box.y) - 1 || y > std::ceil(box.y + box.height) + 1)
                    ++outside;
            }
        }
        return {marked, outside};
    }
    bool hits(const char* id, int x, int y, SVGElementImpl** reported = nullptr)
    {
        HitDetails details;
        // The reported element is passed on whether or not the test hits, so callers should look
        // at the result first.
        const bool hit = byId(id)->hitTest(port.get(), short(x), short(y), &details);
        if (reported)
            *reported = details.reportedElement;
        return hit;
    }
};

TEST_F(TextPixels, AGlyphMarksPixelsOnlyInsideItsBox)
{
    draw("<text id='t' x='30' y='70' font-size='40'>I</text>");
    const Box box = bbox("t");
    // An empty box would make the comparison with the pixels meaningless, so its size is checked
    // first.
    EXPECT_GT(box.height, 20);
    EXPECT_GT(box.width, 2);
    const auto [marked, outside] = markedPixels(box);
    // This count keeps the next check honest: if nothing were drawn, nothing would lie outside
    // either.
    EXPECT_GT(marked, 50);
    EXPECT_EQ(outside, 0);
    // The stem is black through.
    EXPECT_EQ(at(int(box.x + box.width / 2), int(box.y + box.height / 2)), (Rgba{0, 0, 0, 255}));
}

TEST_F(TextPixels, ASpansOwnFillWinsAndItsGradientSpansTheWholeText)
{
    // The text holds eight equal letters: one in its own green, six in the text's gradient, and a
    // last one that names the same gradient itself.
    draw("<linearGradient id='g'><stop offset='0' stop-color='red'/>"
         "<stop offset='1' stop-color='blue'/></linearGradient>"
         "<text id='t' x='2' y='70' font-size='40' fill='url(#g)'><tspan id='lime' "
         "fill='#00ff00'>I</tspan>IIIIII<tspan id='last' fill='url(#g)'>I</tspan></text>");
    const Box first = bbox("lime");
    const Box last = bbox("last");
    const Box whole = bbox("t");
    ASSERT_GT(whole.width, 60);
    EXPECT_EQ(at(int(first.x + first.width / 2), int(first.y + first.height / 2)),
              (Rgba{0, 255, 0, 255}));
    // The last glyph sits at the blue end of the text's gradient: in a
    // gradient of its own box its middle would be half red.
    const Rgba middle = at(int(last.x + last.width / 2), int(last.y + last.height / 2));
    // The middle of the eighth letter lies at about 7.5 / 8 = 94 % of the way from red to blue,
    // which gives a blue near 239 and a red near 16. The limits leave room for bearings and
    // rounding.
    EXPECT_GT(middle[2], 200) << middle[0] << " " << middle[1] << " " << middle[2];
    EXPECT_LT(middle[0], 60);
}

TEST_F(TextPixels, AHalfOpaqueSpanIsBlendedAsAGroup)
{
    draw("<text id='t' x='10' y='70' font-size='40'>I<tspan id='s' opacity='0.5'>I</tspan>"
         "</text>");
    const Box span = bbox("s");
    const Rgba middle = at(int(span.x + span.width / 2), int(span.y + span.height / 2));
    // Black at half opacity over white gives 255 * 0.5 = 127.5. Red equal to blue then shows a
    // neutral grey.
    EXPECT_NEAR(middle[0], 128, 2);
    EXPECT_EQ(middle[0], middle[2]);
}

TEST_F(TextPixels, AnUnderlineHangsFromTheFontsUnderlinePosition)
{
    // DejaVu Sans places the underline's top edge 40 units of 2048 below
    // the baseline, 90 units thick: at 48 px from y 70.94 to 73.05.
    draw("<text id='t' x='10' y='70' font-size='48' text-decoration='underline'>xx</text>");
    const int x = 30;
    // Row 70 is covered for about 0.06 of its height, which leaves 255 * 0.94, near 240. Rows 71
    // and 72 lie wholly inside the line, and row 73 is covered for only about 0.05.
    EXPECT_GT(at(x, 70)[0], 200);
    EXPECT_EQ(at(x, 71), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(x, 72), (Rgba{0, 0, 0, 255}));
    EXPECT_GT(at(x, 73)[0], 200);
}

TEST_F(TextPixels, TheBoxOfStrokedTextLeavesTheStrokeOut)
{
    // Both texts share position, size and letter, so the stroke is the only thing that could make
    // their boxes differ.
    load("<text id='plain' x='30' y='70' font-size='40'>I</text>"
         "<text id='stroked' x='30' y='70' font-size='40' stroke='red' stroke-width='8'>I</text>");
    const Box plain = bbox("plain");
    const Box stroked = bbox("stroked");
    EXPECT_GT(plain.width, 2);
    EXPECT_NEAR(stroked.x, plain.x, 0.01);
    EXPECT_NEAR(stroked.y, plain.y, 0.01);
    EXPECT_NEAR(stroked.width, plain.width, 0.01);
    EXPECT_NEAR(stroked.height, plain.height, 0.01);
    // Drawn, the stroke does reach beyond the box.
    byId("stroked")->drawElement(port.get(), kAnimatedValues);
    // A stroke 8 wide reaches 4 units past the outline on either side, more than the one pixel of
    // margin that markedPixels allows.
    EXPECT_GT(markedPixels(stroked).second, 0);
}

TEST_F(TextPixels, AnElementWithNothingToMeasureHasAnEmptyBoxAtTheOrigin)
{
    // Four ways to have nothing to measure: an empty group, text that is not displayed, text
    // without characters, and a group whose children are themselves empty.
    for (const char* drawing : {
             "<g id='e'/>",
             "<text id='e' x='30' y='70' font-size='40' display='none'>I</text>",
             "<text id='e' x='30' y='70' font-size='40'></text>",
             "<g id='e'><text x='30' y='70' font-size='40' display='none'>I</text><g/></g>",
         }) {
        load(drawing);
        const Box box = bbox("e");
        EXPECT_EQ(0, box.x) << drawing;
        EXPECT_EQ(0, box.y) << drawing;
        EXPECT_EQ(0, box.width) << drawing;
        EXPECT_EQ(0, box.height) << drawing;
    }
    // Beside it, a measured element keeps its box.
    load("<g id='e'><g/><text x='30' y='70' font-size='40'>I</text></g>");
    // If the empty group's box at the origin were joined to the text's box, the left edge would be
    // 0. It has to stay near the text's own x of 30.
    EXPECT_GT(bbox("e").x, 29);
}

TEST_F(TextPixels, HiddenTextStillMeasuresItsGlyphs)
{
    // Hidden text is not drawn but keeps its geometry: each box is that of
    // the same glyphs shown.
    load("<text id='shown' x='10' y='40'>Abc</text>"
         "<text id='hidden' x='10' y='40' visibility='hidden'>Abc</text>"
         "<g id='group'><text x='10' y='40' visibility='hidden'>Abc</text></g>"
         "<text id='mixed' x='10' y='40' visibility='hidden'>A<tspan visibility='visible'>b</tspan>c</text>");
    const Box shown = bbox("shown");
    // Without this, boxes that are all empty would pass the comparisons below.
    ASSERT_GT(shown.width, 10);
    // The three cases hide the text itself, hide it inside a group that is then measured, and hide
    // all but one visible span.
    for (const char* id : {"hidden", "group", "mixed"}) {
        const Box box = bbox(id);
        EXPECT_FLOAT_EQ(shown.x, box.x) << id;
        EXPECT_FLOAT_EQ(shown.y, box.y) << id;
        EXPECT_FLOAT_EQ(shown.width, box.width) << id;
        EXPECT_FLOAT_EQ(shown.height, box.height) << id;
    }
}

TEST_F(TextPixels, HiddenTextIsHitOnlyWhenItsPointerEventsAskNoVisibility)
{
    struct Case {
        const char* attributes;
        bool hit;
    };
    // By default pointer events ask for visible, painted content, so hiding the text ends the hit.
    // The value 'all' disregards visibility, and 'none' refuses even visible text.
    const Case cases[] = {
        {"", true},
        {"visibility='hidden'", false},
        {"visibility='hidden' pointer-events='all'", true},
        {"pointer-events='none'", false},
    };
    // Hidden text has no box: the stem's middle is found on visible text.
    draw("<text id='t' x='10' y='70' font-size='40'>I</text>");
    const Box box = bbox("t");
    for (const Case& c : cases) {
        draw(std::string("<text id='t' x='10' y='70' font-size='40' ") + c.attributes
             + ">I</text>");
        EXPECT_EQ(hits("t", int(box.x + box.width / 2), int(box.y + box.height / 2)), c.hit)
            << c.attributes;
        // The far corner lies off the glyph, so a hit there would mean that the whole drawing
        // answers. It has to miss in all four cases.
        EXPECT_FALSE(hits("t", 95, 5)) << c.attributes;
    }
}

TEST_F(TextPixels, APointBetweenTwoLettersOfOneSpanHitsThatSpan)
{
    draw("<text id='t' x='5' y='70' font-size='40'>a<tspan id='s' letter-spacing='30'>II"
         "</tspan></text>");
    const Box span = bbox("s");
    // The width has to include the 30 units of letter spacing. In a narrower span the midpoint
    // could fall on a stem, and the point would no longer test the gap.
    ASSERT_GT(span.width, 35);
    // Halfway between the two stems nothing is drawn, but the span's box
    // holds the point.
    const int x = int(span.x + span.width / 2);
    const int y = int(span.y + span.height / 2);
    EXPECT_EQ(at(x, y), kWhite);
    SVGElementImpl* reported = nullptr;
    EXPECT_TRUE(hits("t", x, y, &reported));
    // The test was asked of the text element, yet the report names the inner span that holds the
    // point.
    EXPECT_EQ(reported, byId("s"));
}

TEST_F(TextPixels, AClipPathOfTextLetsOnlyTheGlyphThrough)
{
    // The rectangle covers all 100 by 100 pixels, so a clip that failed to apply would leave red
    // far outside the letter's box. The id passed last draws the rectangle and not the text.
    draw("<clipPath id='c'><text id='t' x='30' y='70' font-size='40'>I</text></clipPath>"
         "<rect id='r' width='100' height='100' fill='red' clip-path='url(#c)'/>",
         "r");
    const Box box = bbox("t");
    const auto [marked, outside] = markedPixels(box);
    EXPECT_GT(marked, 50);
    EXPECT_EQ(outside, 0);
    // Inside the letter the rectangle's red shows: the clipping text lends its shape but not its
    // own black.
    EXPECT_EQ(at(int(box.x + box.width / 2), int(box.y + box.height / 2)),
              (Rgba{255, 0, 0, 255}));
}

TEST_F(TextPixels, HintedTextIsLaidOutAgainAfterATransformOnlyChange)
{
    // The two passes differ only in text-rendering. With optimizeLegibility the draw record is
    // hinted, and such a record has to be dropped when the scale changes; otherwise it stays in
    // use.
    for (const bool legible : {true, false}) {
        draw(std::string("<text id='t' x='10' y='70' font-size='30'")
             + (legible ? " text-rendering='optimizeLegibility'" : "") + ">AVA</text>");
        auto* text = dynamic_cast<SVGDrawTextContainerElement*>(byId("t"));
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->getDrawRecord(), nullptr);
        EXPECT_EQ(text->getDrawRecord()->hinted, legible);
        // The element has to be unchanged at this point, so that a change seen after
        // transformLayout can come only from that call.
        ASSERT_FALSE(text->elementChanged());
        // A copy, so the old bounds survive the change that transformLayout makes to the layout.
        const SVGInt16Rect before = text->getLayout().rect;
        // The matrix doubles both axes about the origin.
        text->transformLayout(*port, SVGMatrix{2, 0, 0, 2, 0, 0});
        EXPECT_EQ(text->elementChanged(), legible);
        EXPECT_EQ(text->getDrawRecord() == nullptr, legible);
        if (!legible) {
            // The bounds follow the transform instead.
            EXPECT_GE(text->getLayout().rect.right, 2 * before.right - 1);
        }
    }
}

TEST_F(TextPixels, BoundsOfTextBeyondTheDeviceRangeDoNotWrapAround)
{
    // Device bounds are 16-bit, from -32768 to 32767. An x of 40000 cast to that width would wrap
    // to -25536, and the huge letter rises far above the lower limit.
    load("<text id='far' x='40000' y='70' font-size='40'>I</text>"
         "<text id='huge' x='-10000' y='70' font-size='100000'>I</text>");
    // Text past the 16-bit range is nowhere on the device.
    EXPECT_TRUE(
        byId("far")->doLayout(port.get(), nullptr, kAnimatedValues, true, 3).rect.isEmpty());
    // A glyph taller than the range reaches its end and stops there.
    const SVGLayout huge = byId("huge")->doLayout(port.get(), nullptr, kAnimatedValues, true, 3);
    // The top is held at the lowest 16-bit value, while the bottom stays by the baseline at y =
    // 70: only the side that passes the range is cut.
    EXPECT_EQ(huge.rect.top, -32768);
    EXPECT_EQ(huge.rect.bottom, 71);
    EXPECT_LT(huge.rect.left, 0);
    EXPECT_GT(huge.rect.right, 100);
    // Hit testing still works on the cut bounds: the stem spans the whole width of the device.
    EXPECT_TRUE(hits("huge", 50, 50));
}

// Over the test fonts and a face with ideographs.
class VerticalTextPixels : public TextPixels {
protected:
    // As a member, the wider font configuration stays in place for the whole test and goes away
    // with the fixture.
    const graphicstest::ScopedFontConfiguration m_fonts{{TEST_FONTS_DIR, graphicstest::cjkTestFontsFolder()}};
};

TEST_F(VerticalTextPixels, AVerticalLineOfGlyphsStraddlesItsPen)
{
    // Latin letters turned across the line (or upright) and an upright
    // ideograph, going down from (50, 5): the ink of each, and its extent,
    // stand across x = 50, their middles on it.
    const char* const lines[] = {
        "<text id='t' x='50' y='5' writing-mode='tb'>Ab&#x65E5;</text>",
        "<text id='t' x='50' y='5' writing-mode='tb-rl'>Ab&#x65E5;</text>",
        "<text id='t' x='50' y='5' writing-mode='tb' glyph-orientation-vertical='0'>Ab&#x65E5;</text>",
        "<text id='t' x='50' y='5' writing-mode='tb' glyph-orientation-vertical='90'>Ab&#x65E5;</text>",
        "<path d='M50 5V95' id='p'/><text id='t' writing-mode='tb'><textPath "
        "xlink:href='#p'>Ab&#x65E5;</textPath></text>",
    };
    for (const char* line : lines) {
        // Each line gets fresh white pixels, so ink left by the line before cannot be counted. The
        // port is built anew because it has to draw into the new pixels, and its clip is set
        // again.
        pixels = graphicstest::HostPixels{graphicstest::kARGB, 100, 100, 0xFF};
        port = std::make_unique<SVGZygPort>(pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
        port->setClipRect(SVGInt16Rect(0, 0, 100, 100));
        // The inner group replaces the font named by load with a face that has the ideograph.
        draw(std::string("<g font-family='WenQuanYi Micro Hei' font-size='25'>") + line + "</g>");
        auto* text = dynamic_cast<SVGDrawTextContainerElement*>(byId("t"));
        ASSERT_NE(text, nullptr) << line;
        // The text has three characters: two Latin letters and an ideograph that takes a single
        // UTF-16 unit, so the indices 0 to 2 cover it.
        for (int32_t c = 0; c < 3; ++c) {
            const std::unique_ptr<SVGScriptableRect> extent(text->getExtentOfChar(c));
            const float x = extent->getX(), y = extent->getY(), right = x + extent->getWidth();
            EXPECT_LT(x, 47) << line << " " << c;
            EXPECT_GT(right, 53) << line << " " << c;
            // The ink within the glyph's rows.
            int inkLeft = 100, inkRight = -1;
            // A row is left out at both ends so that ink of the neighbours above and below stays
            // out. An extent from y = 5 to 22 is read from row 6 to row 20.
            for (int row = int(std::ceil(y)) + 1; row < int(y + extent->getHeight()) - 1 && row < 100; ++row) {
                for (int column = 0; column < 100; ++column) {
                    if (at(column, row) != kWhite) {
                        inkLeft = std::min(inkLeft, column);
                        inkRight = std::max(inkRight, column);
                    }
                }
            }
            // If the rows held no ink, the start values 100 and -1 would remain and fail this
            // check and the next.
            EXPECT_LT(inkLeft, 48) << line << " " << c;
            EXPECT_GT(inkRight, 52) << line << " " << c;
            // Outermost ink in columns 40 and 60, for example, gives a middle of 50. The tolerance
            // of 3 allows for letters whose ink is not centred in their advance.
            EXPECT_NEAR((inkLeft + inkRight) / 2.0, 50, 3) << line << " " << c;
            EXPECT_NEAR((x + right) / 2, 50, 3) << line << " " << c;
        }
    }
}

TEST_F(TextPixels, AUseInstanceDrawsItsOwnRecordAndTakesItsSelectionAlongWhenItGoes)
{
    draw("<defs><text id='t' x='0' y='40' font-size='40'>I</text></defs>"
         "<use id='u' x='40' xlink:href='#t' fill='red'/>",
         "u");
    auto* text = dynamic_cast<SVGDrawTextContainerElement*>(byId("t"));
    ASSERT_NE(text, nullptr);
    // The instance's text is laid out and drawn in the instance's paint.
    SVGTextUDirectoryEntry* instance = nullptr;
    UDirectoryEntryList* entries = text->getUDirectoryEntryList();
    // The loop tolerates a missing list and skips entries of other kinds. With a single use
    // element there is one text entry to find.
    for (uint32_t i = 0; entries && i < entries->getCount(); ++i) {
        if (auto* entry = dynamic_cast<SVGTextUDirectoryEntry*>(entries->getEntry(i)))
            instance = entry;
    }
    ASSERT_NE(instance, nullptr);
    // Drawing through the use element leaves the record with the instance; the text in defs was
    // not drawn by itself and has none.
    ASSERT_NE(instance->getDrawRecord(), nullptr);
    EXPECT_EQ(text->getDrawRecord(), nullptr);
    const SVGInt16Rect drawn = instance->getLayout().rect;
    ASSERT_FALSE(drawn.isEmpty());
    // The text stands at x = 0 and the use element moves it by 40, so bounds further left would
    // mean that the shift was lost.
    EXPECT_GE(drawn.left, 40);
    // The text names no fill of its own, so it inherits red from the use element. The middle of
    // the bounds falls on the stem.
    EXPECT_EQ(at((drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2),
              (Rgba{255, 0, 0, 255}));

    fonts.document->setSelection(text, new SVGTextSelectionData(instance, nullptr, 0, 1));
    // removeChild hands back the detached node, and deleting it ends the instance. Both lookups of
    // the id are done before the node leaves the document.
    delete byId("u")->getParentNode()->removeChild(byId("u"));
    // The selection refers to the instance just deleted. Left in place it would point at freed
    // memory, so the document has to have dropped both the element and the data.
    EXPECT_EQ(fonts.document->getSelection(), nullptr);
    EXPECT_EQ(fonts.document->getSelectionData(), nullptr);
}

// Selecting, highlighting and copying text in DejaVu Sans.
class TextSelection : public TextPixels {
protected:
    // The default highlight colours: navy lies behind selected black text, light cyan behind
    // selected white text.
    static constexpr Rgba kNavy = {0, 0, 128, 255};
    static constexpr Rgba kLightCyan = {112, 255, 255, 255};
    static constexpr Rgba kBlack = {0, 0, 0, 255};

    // Stands in for the system clipboard and keeps the last text it is given. The length decides
    // where the text ends, not a terminating zero.
    class Clipboard : public SystemClipboard {
    public:
        void setText(const char* text, uint32_t length) override { copied.assign(text, length); }
        std::string copied;
    };

    SVGDrawTextContainerElement* text(const char* id = "t") const
    {
        return dynamic_cast<SVGDrawTextContainerElement*>(byId(id));
    }
    // The pointer belongs to the document, and an event may replace the data behind it. Tests
    // therefore ask again after an event and do not keep the result.
    const SVGTextSelectionData* selection() const
    {
        return dynamic_cast<const SVGTextSelectionData*>(fonts.document->getSelectionData());
    }
    // Clears the pixels, draws the element of the id and the selection's
    // highlight.
    void drawHighlighted(const char* id = "t")
    {
        // Clearing first makes two calls comparable pixel by pixel. The highlight comes last
        // because it paints over text that is already drawn.
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x)
                std::memcpy(pixels.at(x, y), "\xFF\xFF\xFF\xFF", 4);
        }
        byId(id)->drawElement(port.get(), kAnimatedValues);
        fonts.document->drawSelection(port.get(), false);
    }
    std::vector<Rgba> snapshot()
    {
        std::vector<Rgba> all;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x)
                all.push_back(at(x, y));
        }
        return all;
    }
    // Counts exact matches over all rows, from column left up to but not including right.
    int count(const Rgba& colour, int left = 0, int right = 100)
    {
        int n = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = left; x < right; ++x)
                n += at(x, y) == colour;
        }
        return n;
    }
    // The middle of a character on the baseline's side of its line.
    std::pair<int, int> middleOf(int32_t charnum, float rightShare = 0.25f)
    {
        const std::unique_ptr<SVGScriptablePoint> start(text()->getStartPositionOfChar(charnum));
        const std::unique_ptr<SVGScriptablePoint> end(text()->getEndPositionOfChar(charnum));
        // With a start at x = 20, an end at x = 28 and a baseline at y = 50, the default share of
        // a quarter gives the point (22, 45). That is well inside the character, so rounding to
        // whole pixels does not carry it to a neighbour.
        const float x = start->getX() + (end->getX() - start->getX()) * rightShare;
        return {int(std::lround(x)), int(std::lround(start->getY() - 5))};
    }
    std::string copied()
    {
        // A new clipboard for each call: if the document copies nothing, the result is empty and
        // not the text of an earlier copy.
        Clipboard clipboard;
        fonts.document->copySelectionToClipboard(&clipboard);
        return clipboard.copied;
    }
    void drag(std::pair<int, int> from, std::pair<int, int> to, int flags = SVGDrawDocument::kButton1Held,
              int button = 0)
    {
        SVGDrawDocument& document = *fonts.document;
        document.mouseDown(port.get(), flags, button, from.first, from.second);
        // The first move stops halfway across but already at the final height, so the selection is
        // extended more than once before the release.
        document.mouseDragged(port.get(), flags, (from.first + to.first) / 2, to.second);
        document.mouseDragged(port.get(), flags, to.first, to.second);
        // The release no longer reports the button as held but keeps modifiers: with kButton1Held
        // and kControlKey given, kControlKey remains.
        document.mouseUp(port.get(), flags & ~SVGDrawDocument::kButton1Held, button, to.first,
                         to.second, false);
    }
    void load(const std::string& body)
    {
        // The base class builds the document first, then the end of parsing is announced to it.
        // Tests of this fixture load and draw in separate steps.
        TextPixels::load(body);
        fonts.document->onAfterParse(true);
    }
};

TEST_F(TextSelection, ABackwardDragSelectsAndHighlightsAsTheForwardOne)
{
    load("<text id='t' x='5' y='50' font-size='16'>abcdefg</text>");
    drawHighlighted();
    drag(middleOf(4), middleOf(1));
    ASSERT_NE(selection(), nullptr);
    EXPECT_EQ(fonts.document->getSelection(), text());
    // The start stays at the press even when it is the larger index; the data is not put in order.
    EXPECT_EQ(selection()->getStart(), 4);
    EXPECT_EQ(selection()->getEnd(), 1);
    // The later index is not part of the range: from 1 to 4 the characters 1, 2 and 3 are copied.
    EXPECT_EQ(copied(), "bcd");
    drawHighlighted();
    const std::vector<Rgba> backwards = snapshot();
    EXPECT_GT(count(kNavy), 0);

    drag(middleOf(1), middleOf(4));
    ASSERT_NE(selection(), nullptr);
    // The text's handler begins a new selection only when the document has none, so a start of 1
    // shows that the new press dropped the earlier selection.
    EXPECT_EQ(selection()->getStart(), 1);
    EXPECT_EQ(selection()->getEnd(), 4);
    EXPECT_EQ(copied(), "bcd");
    drawHighlighted();
    EXPECT_TRUE(snapshot() == backwards);

    // A double click selects everything; so does a selection to the end.
    SVGDrawDocument& document = *fonts.document;
    const auto at = middleOf(2);
    // The first click leaves a selection on this text, which the double click needs before it can
    // widen it to the whole.
    document.mouseDown(port.get(), SVGDrawDocument::kButton1Held, 0, at.first, at.second);
    document.mouseUp(port.get(), 0, 0, at.first, at.second, false);
    document.mouseDblClick(port.get(), SVGDrawDocument::kButton1Held, 0, at.first, at.second);
    document.mouseUp(port.get(), 0, 0, at.first, at.second, false);
    ASSERT_NE(selection(), nullptr);
    EXPECT_EQ(selection()->getStart(), 0);
    // The end is kept as the marker value and not as the length 7; copying resolves it to the last
    // character.
    EXPECT_EQ(selection()->getEnd(), SVGTextSelectionData::kEndOfText);
    EXPECT_EQ(copied(), "abcdefg");
}

TEST_F(TextSelection, OtherButtonsModifiersAndOtherElementsLeaveTheSelectionAlone)
{
    load("<text id='t' x='5' y='30' font-size='16'>abcdefg</text>"
         "<text id='u' x='5' y='70' font-size='16'>hijklmn</text>");
    drawHighlighted();
    byId("u")->drawElement(port.get(), kAnimatedValues);
    drag(middleOf(1), middleOf(4));
    // Comparing addresses is enough here, because the text's handler creates a new object whenever
    // it changes a selection.
    const SVGSelectionData* before = fonts.document->getSelectionData();
    ASSERT_NE(selection(), nullptr);
    // A press and release of button 1, and a move it makes while the
    // document is in a drag.
    const auto press = middleOf(5);
    fonts.document->mouseDown(port.get(), SVGDrawDocument::kButton1Held, 1, press.first, press.second);
    // The move goes straight to the handler below, with button 1 in the event. The document is in
    // a drag by then, so only the button check can turn it away.
    XPUIEvent* moved = text()->createUIEvent(XPString("mousemove"), press.first, press.second,
                                             press.first, press.second, false, false, false, 0, 0,
                                             1, 0, true, false, nullptr, 0, 1);
    HitDetails hit;
    // The null entry says that the text is hit directly and not through a use element.
    hit.setAll(text(), nullptr);
    text()->handleInternalEvent(port.get(), *moved, hit);
    text()->deleteEvent(moved);
    fonts.document->mouseUp(port.get(), 0, 1, press.first, press.second, false);
    EXPECT_EQ(fonts.document->getSelectionData(), before);
    // The same gesture that selects elsewhere, but with Control held. The handler leaves before it
    // looks at the selection.
    drag(middleOf(2), middleOf(5), SVGDrawDocument::kButton1Held | SVGDrawDocument::kControlKey);
    EXPECT_EQ(fonts.document->getSelectionData(), before);
    EXPECT_EQ(selection()->getStart(), 1);
    EXPECT_EQ(selection()->getEnd(), 4);

    // A drag that began over the other text: a move over this one, even
    // handed to it, changes nothing of the other's selection.
    fonts.document->setSelection(text("u"), new SVGTextSelectionData(nullptr, nullptr, 0, 2));
    const SVGSelectionData* others = fonts.document->getSelectionData();
    // Pressing button 1 puts the document into a drag without starting a selection, so the one set
    // on the other text survives.
    fonts.document->mouseDown(port.get(), SVGDrawDocument::kButton1Held, 1, 50, 65);
    const auto over = middleOf(3);
    XPUIEvent* move = text()->createUIEvent(XPString("mousemove"), over.first, over.second,
                                            over.first, over.second, false, false, false, 0, 0, 0,
                                            0, true, false, nullptr, 0, 1);
    HitDetails details;
    details.setAll(text(), nullptr);
    // This move has button 0 and passes the early checks. The document already has a selection, so
    // none is begun, and it belongs to another element, so none is extended.
    text()->handleInternalEvent(port.get(), *move, details);
    text()->deleteEvent(move);
    EXPECT_EQ(fonts.document->getSelection(), text("u"));
    EXPECT_EQ(fonts.document->getSelectionData(), others);
}

TEST_F(TextSelection, TheHighlightReadsWhateverTheTextColour)
{
    load("<text id='t' x='5' y='50' font-size='24'>HHHH</text>");
    fonts.document->setSelection(text(), new SVGTextSelectionData(nullptr, nullptr, 0, 2));
    const std::unique_ptr<SVGScriptablePoint> cut(text()->getStartPositionOfChar(2));
    // The column where the selection ends. The checks keep one column away on either side, since
    // smoothing can mix colours at the cut.
    const int split = int(cut->getX());
    drawHighlighted();
    // Black text: white on navy where selected, black beyond.
    EXPECT_GT(count(kNavy, 0, split - 1), 100);
    EXPECT_GT(count(kWhite, 0, split - 1), 0);
    EXPECT_EQ(count(kNavy, split + 1), 0);
    EXPECT_GT(count(kBlack, split + 1), 0);
    // No black may remain on the selected side: a glyph left in its own colour would be hard to
    // read on navy.
    EXPECT_EQ(count(kBlack, 0, split - 1), 0);

    // White text: black on light cyan.
    byId("t")->setAttribute(XPString("fill"), XPString("white"));
    drawHighlighted();
    EXPECT_GT(count(kLightCyan, 0, split - 1), 100);
    EXPECT_GT(count(kBlack, 0, split - 1), 0);
    EXPECT_EQ(count(kNavy), 0);

    // A host's own pair is swapped instead.
    const SVGPaint red(255, 0, 0);
    const SVGPaint nearWhite(250, 250, 250);
    fonts.host.selectionBackground = &red;
    fonts.host.selectionForeground = &nearWhite;
    drawHighlighted();
    // The larger count marks the box and the smaller one the glyphs. White text gets the
    // near-white as glyph colour no longer but as its box, with red letters; black text below gets
    // the pair the other way round.
    EXPECT_GT(count({250, 250, 250, 255}, 0, split - 1), 100);
    EXPECT_GT(count({255, 0, 0, 255}, 0, split - 1), 0);
    byId("t")->setAttribute(XPString("fill"), XPString("black"));
    drawHighlighted();
    EXPECT_GT(count({255, 0, 0, 255}, 0, split - 1), 100);
    EXPECT_GT(count({250, 250, 250, 255}, 0, split - 1), 0);
    // The pointers are reset so that the last part uses the default colours again and the host
    // does not outlive what they point to.
    fonts.host.selectionBackground = nullptr;
    fonts.host.selectionForeground = nullptr;

    // Without the focus the box is outlined and the glyphs keep their paint.
    fonts.host.focus = false;
    drawHighlighted();
    // The range goes to split + 2 so that the right side of the outline is counted too. The lower
    // limit shows that a frame was drawn, the upper one that the box was not filled.
    const int outline = count(kNavy, 0, split + 2);
    EXPECT_GT(outline, 20);
    EXPECT_LT(outline, 400);
    EXPECT_GT(count(kBlack, 0, split - 1), 0);
    // The three plain colours do not account for all 100 * (split - 1) pixels, so some hold shades
    // in between, as smoothed glyph edges do.
    EXPECT_EQ(count(kWhite, 0, split - 1) + count(kNavy, 0, split - 1) + count(kBlack, 0, split - 1)
                  < 100 * (split - 1),
              true);
}

TEST_F(TextSelection, TheSelectionBoundsHoldTheBoxAndTheCaretAtTheMovingEnd)
{
    load("<text id='t' x='5' y='50' font-size='24'>HHHH</text>");
    const std::unique_ptr<SVGScriptablePoint> first(text()->getStartPositionOfChar(1));
    const std::unique_ptr<SVGScriptablePoint> last(text()->getStartPositionOfChar(3));
    // Characters 1 and 2 are selected in both passes. The bounds have to be the same whichever end
    // moved, but the caret follows the end: x of character 3 going forwards, of character 1 going
    // backwards.
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards);
        fonts.document->setSelection(
            text(), new SVGTextSelectionData(nullptr, nullptr, backwards ? 3 : 1, backwards ? 1 : 3));
        SVGInt16Point caret;
        const SVGInt16Rect bounds = fonts.document->getSelectionBoundsDev(port.get(), &caret);
        ASSERT_FALSE(bounds.isEmpty());
        EXPECT_LE(bounds.left, int(first->getX()));
        EXPECT_GE(bounds.right, int(last->getX()));
        EXPECT_LT(bounds.top, 50 - 17);
        EXPECT_GT(bounds.bottom, 50);
        EXPECT_NEAR(caret.x, backwards ? first->getX() : last->getX(), 1.5);
        // The caret point lies halfway down the bounds: a top of 28 and a bottom of 56 would put
        // it at 42.
        EXPECT_NEAR(caret.y, (bounds.top + bounds.bottom) / 2.0, 2);
    }
    // A selection of nothing has no bounds.
    fonts.document->setSelection(text(), new SVGTextSelectionData(nullptr, nullptr, 1, -2));
    SVGInt16Point caret;
    // The document does hold selection data here, yet the bounds are empty, no text counts as
    // selected and nothing is copied.
    EXPECT_TRUE(fonts.document->getSelectionBoundsDev(port.get(), &caret).isEmpty());
    EXPECT_FALSE(fonts.document->isTextSelected());
    EXPECT_EQ(copied(), "");
}

TEST_F(TextSelection, ASelectionInOneUseInstanceIsHighlightedInThatOneOnly)
{
    load("<defs><text id='t' x='0' y='50' font-size='24'>HH</text></defs>"
         "<use id='a' x='5' xlink:href='#t'/><use id='b' x='55' xlink:href='#t'/>");
    // Both instances are drawn first, because the search below tells them apart by the bounds that
    // drawing gives them.
    byId("a")->drawElement(port.get(), kAnimatedValues);
    byId("b")->drawElement(port.get(), kAnimatedValues);
    SVGTextUDirectoryEntry* inA = nullptr;
    UDirectoryEntryList* entries = text()->getUDirectoryEntryList();
    for (uint32_t i = 0; entries && i < entries->getCount(); ++i) {
        auto* entry = dynamic_cast<SVGTextUDirectoryEntry*>(entries->getEntry(i));
        // The instances stand at x = 5 and x = 55, so a left edge below 50 picks the first one.
        if (entry && entry->getLayout().rect.left < 50)
            inA = entry;
    }
    ASSERT_NE(inA, nullptr);
    // The data names the instance and its parent directory, as the mouse handler does, so the
    // highlight can be placed in that one copy.
    fonts.document->setSelection(
        text(), new SVGTextSelectionData(inA, inA->getParent(), 0, SVGTextSelectionData::kEndOfText));
    fonts.document->drawSelection(port.get(), false);
    EXPECT_GT(count(kNavy, 0, 50), 100);
    EXPECT_EQ(count(kNavy, 50, 100), 0);
    // The characters are shared by both instances but are copied once, for the selected one.
    EXPECT_EQ(copied(), "HH");
    EXPECT_TRUE(fonts.document->isTextSelected());
}

} // namespace
