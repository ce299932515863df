// A font-engine font over our own font engine and the test fonts, checked
// against FreeType's own reading of the font files.
#include "FontTestSupport.h"
#include "FontaneTestSupport.h"
#include "FreeTypeReferenceFace.h"
#include "SVGWynFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

using fonttest::AnomalyHost;
using fonttest::TestSpan;

constexpr double kFixed = 65536.0;

// Runs each test on a fresh SVGWynFont over the engine's DejaVuSans, next to a FreeType face of
// the same font that supplies the expected numbers.
class WynFontTest : public graphicstest::StartedFontaneTest {
protected:
    void SetUp() override
    {
        StartedFontaneTest::SetUp();
        WynFontDict* dejaVu = font("DejaVuSans");
        ASSERT_NE(dejaVu, nullptr);
        m_font = new SVGWynFont("DejaVu Sans", kSVGDefaultFontProperties, false, dejaVu, false, "DejaVu Sans");
    }
    void TearDown() override
    {
        // Null when SetUp stopped at its assertion. The font is released before the base teardown,
        // the reverse of the order in SetUp.
        if (m_font)
            m_font->release();
        StartedFontaneTest::TearDown();
    }

    // The glyphs of the text at the em size.
    std::vector<TLGlyph> glyphsOf(const std::u16string& text, bool vertical, float em, SVGContext* context = nullptr)
    {
        // translateToGlyphs takes mutable unsigned shorts, so the text is copied unit by unit; a
        // surrogate pair would take two entries.
        std::vector<unsigned short> characters(text.begin(), text.end());
        TestSpan span(0, static_cast<int>(characters.size()));
        m_font->translateToGlyphs(nullptr, nullptr, &span, characters.data(), static_cast<int>(characters.size()),
                                  vertical, false, em, em, context);
        // The glyphs are copied out because the span that holds them is local to this function.
        return std::vector<TLGlyph>(span.getGlyphs(), span.getGlyphs() + span.getGlyphCount());
    }

    const ReferenceFace m_reference{"DejaVuSans.ttf"};
    SVGWynFont* m_font = nullptr;
};

TEST_F(WynFontTest, LineMetricsAreTheEngineValuesInEmsUpward)
{
    const std::vector<int32_t> metrics = values<int32_t>(font("DejaVuSans"), "horizontalmetrics", 3);
    ASSERT_EQ(metrics.size(), 3u);
    // The engine answers in 16.16 fixed point with y growing downward, so the sign is turned. An
    // ascent of 1901/2048 em arrives as about -60832, and 60832 / 65536 is 0.928.
    EXPECT_FLOAT_EQ(m_font->getAscent(), static_cast<float>(-metrics[0] / kFixed));
    EXPECT_FLOAT_EQ(m_font->getDescent(), static_cast<float>(-metrics[1] / kFixed));
    EXPECT_FLOAT_EQ(m_font->getLineSpacing(), static_cast<float>(metrics[2] / kFixed));
    EXPECT_NEAR(m_font->getAscent(), 1901 / 2048.0, 1e-4);
    EXPECT_LT(m_font->getDescent(), 0);

    // Measured at size 1000 and scaled back to ems.
    const FT_Glyph_Metrics x = m_reference.metrics('x');
    EXPECT_NEAR(m_font->getXHeight(), x.height / m_reference.unitsPerEm(), 1e-3);
    const FT_Glyph_Metrics m = m_reference.metrics('M');
    EXPECT_NEAR(m_font->getMWidth(), m.width / m_reference.unitsPerEm(), 1e-3);
    EXPECT_FALSE(m_font->isEmbedded());
}

TEST_F(WynFontTest, GlyphsMeasureAtTheEmSize)
{
    const FT_Glyph_Metrics expected = m_reference.metrics('M');
    // Design units to a 10-unit em: with 2048 units per em, an advance of 1024 becomes 5.
    const double perEm = 10 / m_reference.unitsPerEm();
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const std::vector<TLGlyph> glyphs = glyphsOf(u"M", vertical, 10);
        ASSERT_EQ(glyphs.size(), 1u);
        EXPECT_EQ(glyphs[0].glyphID, m_reference.glyph('M'));
        // Both advances come whatever the direction.
        EXPECT_NEAR(glyphs[0].advanceX, expected.horiAdvance * perEm, 1e-3);
        EXPECT_NEAR(glyphs[0].advanceY, expected.vertAdvance * perEm, 1e-3);
        // The box comes from the instance of the line direction, so FreeType's horizontal bearings
        // describe it only in the horizontal pass.
        if (!vertical) {
            EXPECT_NEAR(glyphs[0].xMin, expected.horiBearingX * perEm, 1e-3);
            EXPECT_NEAR(glyphs[0].xMax, (expected.horiBearingX + expected.width) * perEm, 1e-3);
            // FreeType measures the bearing upward from the baseline while the glyph box has y
            // downward, so the top edge is the negated bearing.
            EXPECT_NEAR(glyphs[0].yMin, -expected.horiBearingY * perEm, 1e-3);
        }
    }
}

TEST_F(WynFontTest, PairsKernInEmsClosingWhenPositive)
{
    const long pairValue = m_reference.kerning('A', 'V');
    // Guards the test itself: without a closing pair in the font the sign checked below would
    // prove nothing.
    ASSERT_LT(pairValue, 0);
    const std::vector<TLGlyph> av = glyphsOf(u"AV", false, 1);
    ASSERT_EQ(av.size(), 2u);
    // kern() turns the sign of the advance change, so a reference value of -128 in 2048 units is
    // expected as +0.0625.
    EXPECT_NEAR(m_font->kern(av[0], av[1], false), -pairValue / m_reference.unitsPerEm(), 1e-4);
    // Vertical text does not kern, nor does a pair without a value.
    EXPECT_EQ(m_font->kern(av[0], av[1], true), 0);
    const std::vector<TLGlyph> xx = glyphsOf(u"xx", false, 1);
    ASSERT_EQ(m_reference.kerning('x', 'x'), 0);
    EXPECT_EQ(m_font->kern(xx[0], xx[1], false), 0);
    // Our engine places no hinted glyphs: the pair is kerned at the size.
    EXPECT_NEAR(m_font->hintedKern(av[0], av[1], false, 20), 20 * -pairValue / m_reference.unitsPerEm(), 1e-3);
}

TEST_F(WynFontTest, BaselinesAreMeasuredFromTheAlphabeticOne)
{
    // Offsets are positive upward with the alphabetic baseline at zero, so top equals the ascent,
    // bottom equals the negative descent, and middle is half the x-height.
    EXPECT_NEAR(m_font->getBaselineOffset(false, kSVGGlyphOrientation0, kSVGBaselineAlphabetic), 0, 1e-4);
    EXPECT_NEAR(m_font->getBaselineOffset(false, kSVGGlyphOrientation0, kSVGBaselineTop), m_font->getAscent(),
                1e-3);
    EXPECT_NEAR(m_font->getBaselineOffset(false, kSVGGlyphOrientation0, kSVGBaselineBottom), m_font->getDescent(),
                1e-3);
    EXPECT_NEAR(m_font->getBaselineOffset(false, kSVGGlyphOrientation0, kSVGBaselineMiddle),
                m_font->getXHeight() / 2, 1e-4);
}

TEST_F(WynFontTest, CharactersWithoutAGlyphAreOneAnomalyPerSpan)
{
    AnomalyHost host;
    // All four characters are single UTF-16 units, so glyph indexes match character indexes and
    // the two ideographs the font lacks sit at 1 and 3.
    const std::vector<TLGlyph> glyphs = glyphsOf(u"a\u4E00b\u4E01", false, 10, &host);
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs[1].glyphID, 0) << "notdef";
    EXPECT_EQ(glyphs[3].glyphID, 0);
    // The span is reported once after its loop, with the number of missing characters, so two of
    // them make one anomaly and not two.
    ASSERT_EQ(host.anomalies.size(), 1u);
    EXPECT_EQ(host.anomalies[0].type, 4);
    EXPECT_EQ(host.anomalies[0].code, 0);
    EXPECT_EQ(host.anomalies[0].line, 2) << "the count";
    EXPECT_EQ(host.anomalies[0].text, "DejaVu Sans");

    host.anomalies.clear();
    // A second span reports again: nothing is remembered from the first call.
    ASSERT_EQ(glyphsOf(u"\u4E00", false, 10, &host).size(), 1u);
    ASSERT_EQ(host.anomalies.size(), 1u);
    EXPECT_EQ(host.anomalies[0].type, 4);
    EXPECT_EQ(host.anomalies[0].line, 1);

    host.anomalies.clear();
    glyphsOf(u"ab", false, 10, &host);
    EXPECT_TRUE(host.anomalies.empty());
}

TEST_F(WynFontTest, GlyphsAreFoundByNameOrNumber)
{
    TLGlyph glyph;
    ASSERT_TRUE(m_font->getGlyphInfo(false, "A", 10, 10, &glyph));
    EXPECT_EQ(glyph.glyphID, m_reference.glyph('A'));
    EXPECT_NEAR(glyph.advanceX, m_reference.metrics('A').horiAdvance * 10 / m_reference.unitsPerEm(), 1e-3);
    // Two dollar signs and a digit select lookup by number, here glyph 36. The null glyph asks
    // only whether it exists, and no metrics are read.
    EXPECT_TRUE(m_font->getGlyphInfo(false, "$$36", 1, 1, nullptr));
    // Without the dollar signs the text is compared with the font's glyph names, and no match
    // gives false.
    EXPECT_FALSE(m_font->getGlyphInfo(false, "no such glyph", 1, 1, nullptr));
}

} // namespace
