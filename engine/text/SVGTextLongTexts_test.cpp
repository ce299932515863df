// Long texts drawn through the graphics manager's port over 100 x 100
// host pixels: what they cost the engine's allocator while they are laid
// out and drawn and what they keep afterwards, a small multiple of their
// characters whatever their lines, shifts or direction; and lines outside
// the view, which are not handed to the graphics manager but still
// measure as before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ColorMgrTestSupport.h"
#include "DrawUtils.h"
#include "FontManagerTestSupport.h"
#include "FontaneTestSupport.h"
#include "HitDetails.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGScriptablePoint.h"
#include "SVGScriptableRect.h"
#include "SVGShapeElementMakers.h"
#include "SVGStructureElementMakers.h"
#include "SVGTextElementMakers.h"
#include "SVGTextRecord.h"
#include "SVGZygPort.h"
#include "TextDrawingTestSupport.h"
#include "UDirectoryEntry.h"
#include "XPAllocationTally.h"
#include "ZygRasterTestSupport.h"

namespace {

constexpr int kLines = 100;
constexpr int kLineLength = 200;
constexpr int kCharacters = kLines * kLineLength;

using Letters = std::vector<std::string>;
const Letters kLatin = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
const Letters kHebrew = {"\u05D0", "\u05D1", "\u05D2", "\u05D3", "\u05D4",
                         "\u05D5", "\u05D6", "\u05D7", "\u05D8", "\u05D9"};

// The characters of line `i`: words of ten letters, taken in turn from
// `even` and `odd`, each followed by a space.
std::string lineText(int i, const Letters& even, const Letters& odd)
{
    std::string line;
    for (int c = 0; c < kLineLength; ++c) {
        const int word = c / 11;
        line += c % 11 == 10 ? std::string(" ") : (word % 2 ? odd : even)[size_t((c + i) % 10)];
    }
    return line;
}

// A port that counts the glyphs it is asked to show.
class CountingPort : public SVGZygPort {
public:
    using SVGZygPort::SVGZygPort;
    void Show(const _SVGFloatTextRecord* record, const CTextParentTree& tree,
              const SVGTextFillAndStroke* policy) override
    {
        for (const _SVGFloatTextRecord* r = record; r; r = r->next)
            shownGlyphs += r->glyphCount;
        SVGZygPort::Show(record, tree, policy);
    }
    long shownGlyphs = 0;
};

// The body of a text of kLines tspans, each on a line of its own
// `spacing` units below the previous one.
std::string lines(const Letters& even, const Letters& odd, int spacing = 12)
{
    std::string body;
    for (int i = 0; i < kLines; ++i)
        body += "<tspan x='2' y='" + std::to_string(12 + spacing * i) + "'>"
            + lineText(i, even, odd) + "</tspan>";
    return body;
}

class LongTexts : public texttest::TextDrawingTest<CountingPort> {
protected:
    void load(const std::string& body)
    {
        fonts.load("<g font-family='DejaVu Sans' font-size='10'>" + body + "</g>");
    }
    SVGDrawTextContainerElement* text() const
    {
        return dynamic_cast<SVGDrawTextContainerElement*>(
            SVGElementImpl::toSVGElementImpl(fonts.document->getElementById(XPString("t"))));
    }

    // Bytes the first drawing of the text held at most on top of what was
    // held before, and bytes it left held.
    struct Cost {
        double peak;
        double kept;
    };
    Cost draw()
    {
        SVGDrawTextContainerElement* element = text();
        EXPECT_NE(element, nullptr);
        if (!element)
            return {0, 0};
        const long long before = svgAllocationTally().heldBytes;
        svgRestartAllocationPeak();
        element->drawElement(port.get(), kAnimatedValues);
        const SVGAllocationTally after = svgAllocationTally();
        return {double(after.peakHeldBytes - before), double(after.heldBytes - before)};
    }
};

TEST_F(LongTexts, ALongTextHoldsFewerThanAHundredBytesACharacter)
{
    // Each document holds kCharacters characters that are laid out.
    std::string oneLine;
    for (int i = 0; i < kLines; ++i)
        oneLine += lineText(i, kLatin, kLatin);
    std::string shifts;
    for (int i = 0; i < kCharacters; ++i)
        shifts += i % 2 ? " 0.5" : " -0.5";
    const struct Case {
        const char* name;
        std::string document;
    } cases[] = {
        {"one line", "<text id='t' x='2' y='20'>" + oneLine + "</text>"},
        {"lines", "<text id='t'>" + lines(kLatin, kLatin) + "</text>"},
        {"a shift for every character",
         "<text id='t' x='2' y='20' dx='" + shifts + "'>" + oneLine + "</text>"},
        {"lines of words in both directions",
         "<text id='t'>" + lines(kLatin, kHebrew) + "</text>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.document);
        const Cost cost = draw();
        ASSERT_NE(text()->getNumberOfChars(), 0);
        EXPECT_EQ(text()->getNumberOfChars(), kCharacters);
        // The record, the laid-out text and everything the layout needs
        // on the way.
        EXPECT_LT(cost.peak / kCharacters, 100);
        // What stays for drawing again, hit testing and measuring.
        EXPECT_LT(cost.kept / kCharacters, 60);
    }
}

// What the text-content methods answer about the characters of a line.
std::vector<float> measuresOfLine(SVGDrawTextContainerElement* text, int line)
{
    std::vector<float> answers = {float(text->getNumberOfChars()), text->getComputedTextLength()};
    for (int c = line * kLineLength; c < (line + 1) * kLineLength; c += 37) {
        const std::unique_ptr<SVGScriptableRect> extent(text->getExtentOfChar(c));
        const std::unique_ptr<SVGScriptablePoint> start(text->getStartPositionOfChar(c));
        const std::unique_ptr<SVGScriptablePoint> end(text->getEndPositionOfChar(c));
        SVGScriptablePoint middle(extent->getX() + extent->getWidth() / 2,
                                  extent->getY() + extent->getHeight() / 2);
        answers.insert(answers.end(),
                       {extent->getX(), extent->getY(), extent->getWidth(), extent->getHeight(),
                        start->getX(), start->getY(), end->getX(),
                        text->getSubStringLength(c, 5), float(text->getCharNumAtPosition(&middle))});
    }
    return answers;
}

TEST_F(LongTexts, LinesOutsideTheViewAreNotShownButMeasureAsBefore)
{
    const struct Case {
        int spacing;
        // Lines that reach into the 100 pixels.
        int fewestShown;
        int mostShown;
    } cases[] = {
        // The ninth line at most by its descenders.
        {12, 8, 9},
        // Most lines lie beyond the range of device rectangles.
        {1000, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        load("<text id='t'>" + lines(kLatin, kHebrew, c.spacing) + "</text>");
        // Laid out for the text-content methods before any drawing.
        const std::vector<float> before = measuresOfLine(text(), 60);
        ASSERT_GT(before[1], 0);
        ASSERT_GT(before[4], 0) << "a glyph with ink";

        port->shownGlyphs = 0;
        draw();
        EXPECT_GE(port->shownGlyphs, c.fewestShown * kLineLength);
        EXPECT_LE(port->shownGlyphs, c.mostShown * kLineLength);
        EXPECT_EQ(measuresOfLine(text(), 60), before);
        // A line in the view is hit, as before.
        HitDetails details;
        EXPECT_TRUE(text()->hitTest(port.get(), 20, 10, &details));
    }
}

} // namespace
