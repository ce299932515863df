// Text decorations: where the font puts them, which runs they cover, what
// shortens them, and the text that gets none.
#include <gtest/gtest.h>

#include <string>

#include "CStrokeAndTextTraitContainers.h"
#include "LaidOutTextTestSupport.h"
#include "SVGTextDecorationMetrics.h"

using namespace layouttest;

namespace {

class TextDecorations : public LaidOutTextTest {
protected:
    // Draws (or with `layout` measures) the decorations of the element
    // `id` of the laid-out text.
    void decorate(const char* id, SVGLayout* layout = nullptr)
    {
        port.painted.clear();
        text->drawOrLayoutTextDecoration(&port, kAnimatedValues, SVGGenericTextSpan::fromNode(byId(id)),
                                         record.get(), tree, layout);
    }

    // The x range of each painted rectangle, in order.
    std::vector<std::pair<float, float>> spans() const
    {
        std::vector<std::pair<float, float>> result;
        for (const RecordingPort::Painted& painted : port.painted) {
            EXPECT_EQ(painted.points.size(), 4u);
            EXPECT_TRUE(painted.closed);
            if (painted.points.size() == 4)
                result.push_back({painted.points[0].x, painted.points[1].x});
        }
        return result;
    }
};

using Extents = std::vector<std::pair<float, float>>;

TEST_F(TextDecorations, TheFontPlacesEachKindAtTheTextsSize)
{
    SVGTextDrawRecord fonts;
    ASSERT_EQ(fonts.fontRecords.append(), 0);
    SVGTextFontRecord& fontRecord = fonts.fontRecords[0];
    fontRecord.emHeight = 20;
    float width = -1, position = -1;
    // Without a font there are no metrics.
    EXPECT_FALSE(calculateDecorationWidthAndPosition(CTextDecorationTraitContainer::kUnderline,
                                                     fontRecord, width, position));
    font->addRef();
    fontRecord.setFont(font);
    struct Case {
        int kind;
        float width, position;
    };
    // The fake font's underline lies 0.1 em below the baseline, 0.05 em
    // thick; its ascent is 0.8 em.
    const Case cases[] = {{CTextDecorationTraitContainer::kUnderline, 1, 2},
                          {CTextDecorationTraitContainer::kOverline, 1, -18},
                          {CTextDecorationTraitContainer::kLineThrough, 1, -8}};
    for (const Case& c : cases) {
        ASSERT_TRUE(calculateDecorationWidthAndPosition(c.kind, fontRecord, width, position));
        EXPECT_FLOAT_EQ(width, c.width);
        EXPECT_FLOAT_EQ(position, c.position);
    }
    width = position = -1;
    EXPECT_FALSE(calculateDecorationWidthAndPosition(CTextDecorationTraitContainer::kBlink,
                                                     fontRecord, width, position));
    EXPECT_EQ(width, -1);
    EXPECT_EQ(position, -1);
}

TEST_F(TextDecorations, AnUnderlineRunsUnderTheInkAtTheChunksLine)
{
    ASSERT_TRUE(layOut(fakeText("x=\"20\" y=\"30\" text-decoration=\"underline\"", "ab")));
    decorate("t");
    ASSERT_EQ(port.painted.size(), 1u);
    EXPECT_FALSE(port.painted[0].stroke);
    // From the first glyph's ink to the pen end; 0.5 thick around 1 below
    // the baseline.
    EXPECT_EQ(spans(), (Extents{{20, 40}}));
    EXPECT_FLOAT_EQ(port.painted[0].points[0].y, 30.75f);
    EXPECT_FLOAT_EQ(port.painted[0].points[2].y, 31.25f);

    // Each positioned chunk has its own line, at its own y.
    ASSERT_TRUE(layOut(fakeText("x=\"20 60\" y=\"30 50\" text-decoration=\"line-through overline\"", "ab")));
    decorate("t");
    // Overlines first, then lines through.
    EXPECT_EQ(spans(), (Extents{{20, 30}, {60, 70}, {20, 30}, {60, 70}}));
    EXPECT_FLOAT_EQ(port.painted[1].points[0].y, 50 - 9 - 0.25f);
    EXPECT_FLOAT_EQ(port.painted[2].points[0].y, 30 - 4 - 0.25f);
}

TEST_F(TextDecorations, StrokedTextsLinesAreShortenedByHalfTheStrokeAtEachEnd)
{
    ASSERT_TRUE(layOut(fakeText("text-decoration=\"underline\" fill=\"none\" stroke=\"black\" stroke-width=\"4\"",
                                "ab")));
    decorate("t");
    ASSERT_EQ(port.painted.size(), 1u);
    EXPECT_TRUE(port.painted[0].stroke);
    // The ink box, 2 wider on each side for the stroke, is -2 to 20; the
    // pen ends at 20.
    EXPECT_EQ(spans(), (Extents{{0, 18}}));
    EXPECT_FLOAT_EQ(port.lineWidth, 4);
}

TEST_F(TextDecorations, ARightToLeftRunReachesFromItsLastSpanToItsFirst)
{
    // Two right-to-left spans: the first (logical) one lies to the right.
    ASSERT_TRUE(layOut(fakeText("text-decoration=\"underline\" x=\"100\" direction=\"rtl\" unicode-bidi=\"bidi-override\"",
                                "ab<tspan>c</tspan>")));
    ASSERT_EQ(record->spanRecords.count(), 2);
    ASSERT_EQ(span(0).bidiLevel % 2, 1);
    ASSERT_GT(span(0).originX, span(1).originX);
    decorate("t");
    // c's ink starts at 100; a's ends 8 after a, at 120 + 8.
    EXPECT_EQ(spans(), (Extents{{100, 128}}));
}

TEST_F(TextDecorations, VerticalTextTextOnAPathAndExportsGetNone)
{
    ASSERT_TRUE(layOut(fakeText("writing-mode=\"tb\" text-decoration=\"underline\"", "ab")));
    decorate("t");
    EXPECT_TRUE(port.painted.empty());

    const std::string path = "<path id=\"p\" d=\"M0 0 L300 0\"/>";
    ASSERT_TRUE(layOut(path + fakeText("", "<textPath id=\"on\" xlink:href=\"#p\" text-decoration=\"underline\">"
                                           "a<tspan id=\"in\" text-decoration=\"underline\">b</tspan></textPath>")));
    decorate("on");
    decorate("in");
    EXPECT_TRUE(port.painted.empty());

    // A decorated text around a text path lines only its own line.
    ASSERT_TRUE(layOut(path + fakeText("text-decoration=\"underline\"",
                                       "ab<textPath xlink:href=\"#p\" startOffset=\"100\">c</textPath>")));
    decorate("t");
    EXPECT_EQ(spans(), (Extents{{0, 20}}));

    ASSERT_TRUE(layOut(fakeText("text-decoration=\"underline\"", "ab")));
    port.exporting = true;
    decorate("t");
    EXPECT_TRUE(port.painted.empty());
}

TEST_F(TextDecorations, LayoutUnitesTheDeviceBoundsOfFillAndStroke)
{
    ASSERT_TRUE(layOut(fakeText("x=\"10\" y=\"30\" text-decoration=\"underline\" stroke=\"black\" stroke-width=\"2\"",
                                "ab")));
    SVGLayout layout;
    decorate("t", &layout);
    EXPECT_TRUE(port.painted.empty());
    // The rectangle (10 to 29 across, 30.75 to 31.25 down) widened by the
    // stroke's half width, to whole pixels.
    EXPECT_EQ(layout.rect.left, 9);
    EXPECT_EQ(layout.rect.right, 30);
    EXPECT_EQ(layout.rect.top, 29);
    EXPECT_EQ(layout.rect.bottom, 33);
}

} // namespace
