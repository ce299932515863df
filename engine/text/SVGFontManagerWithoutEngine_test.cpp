// The document's font manager when no font engine runs: text still gets a
// font, one without glyphs.
#include <climits>

#include "FontManagerTestSupport.h"
#include "FontTestSupport.h"
#include "SVGRectangle.h"
#include "SVGSVGFont.h"
#include "SVGStringList.h"

namespace {

TEST(FontManagerWithoutEngine, EveryFamilyEndsAtTheInvalidFontWhichHasNoGlyphs)
{
    fonttest::FontDocument fonts;
    fonts.load("");
    const SVGStringList families{XPString("Arial,serif"), ','};
    SVGAbstractFont* font = fonts.manager()->findFont(&families, kSVGDefaultFontProperties, nullptr);
    auto* invalid = dynamic_cast<SVGSVGFont*>(font);
    ASSERT_NE(nullptr, invalid);
    EXPECT_STREQ("Invalid", invalid->getName().c_str());
    EXPECT_EQ(nullptr, invalid->getFontElement());
    EXPECT_FALSE(invalid->isDefaultFont());
    EXPECT_EQ(kSVGDefaultFontProperties, invalid->getProperties());
    EXPECT_EQ(nullptr, invalid->getWynFont(nullptr, nullptr, nullptr));

    // Metrics of a font without a font-face.
    EXPECT_EQ(1, invalid->getAscent());
    EXPECT_EQ(0, invalid->getDescent());
    EXPECT_EQ(1, invalid->getLineSpacing());
    EXPECT_EQ(0.5f, invalid->getXHeight());
    EXPECT_EQ(0, invalid->getUnderlineWidth());
    EXPECT_EQ(0, invalid->getOverlinePos());
    SVGRectangle2 box{1, 2, 3, 4};
    invalid->getBBox(&box);
    EXPECT_GT(box.minX, box.maxX);

    // Text in it has no glyphs.
    unsigned short text[] = {'A', 'b', 'c'};
    fonttest::TestSpan span(0, 3);
    ASSERT_TRUE(span.allocateGlyphs(3));
    invalid->translateToGlyphs(nullptr, nullptr, &span, text, 3, false, false, 12, 12, nullptr);
    EXPECT_FALSE(span.hasGlyphs());
    EXPECT_EQ(0, span.getGlyphCount());
    TLGlyph glyph;
    EXPECT_FALSE(invalid->getGlyphInfo(false, XPString("$$1"), 12, 12, &glyph));
    EXPECT_EQ(0, invalid->kern(glyph, glyph, false));

    // It is made once; the caller's reference outlives the manager's.
    SVGAbstractFont* again = fonts.manager()->findFont(&families, kSVGDefaultFontProperties, nullptr);
    EXPECT_EQ(font, again);
    again->release();
    fonts.manager()->releaseFonts();
    EXPECT_STREQ("Invalid", font->getName().c_str());
    font->release();

    // No list at all is answered the same way.
    SVGAbstractFont* forNoList = fonts.manager()->findFont(nullptr, kSVGDefaultFontProperties, nullptr);
    EXPECT_STREQ("Invalid", forNoList->getName().c_str());
    forNoList->release();
}

TEST(FontManagerWithoutEngine, ADocumentWithoutAHostFindsNoFamily)
{
    fonttest::FontDocument fonts;
    SVGDrawDocument document(nullptr);
    int quality = 0;
    EXPECT_EQ(nullptr, document.getFontManager()->findFont(XPString("Arial"), kSVGDefaultFontProperties,
                                                           nullptr, &quality));
    EXPECT_EQ(INT_MAX, quality);
}

} // namespace
