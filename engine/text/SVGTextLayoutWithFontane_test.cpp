// Text laid out through the document's font manager with fonts of our own
// font engine over the test fonts.
#include <gtest/gtest.h>

#include "FontManagerTestSupport.h"
#include "FontaneTestSupport.h"
#include "SVGAbstractFont.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextElementMakers.h"
#include "SVGTextRecord.h"

namespace {

class FontaneLayoutTest : public graphicstest::StartedFontaneTest {
protected:
    static void SetUpTestSuite()
    {
        StartedFontaneTest::SetUpTestSuite();
        // The makers have to be registered before a document is loaded, so that its text tags
        // become the element class that layout casts to.
        SVGRegisterTextElementMakers();
    }
    static void TearDownTestSuite() { SVGUnregisterTextElementMakers(); }

    void SetUp() override
    {
        StartedFontaneTest::SetUp();
        // The base SetUp runs first, since the context handed to the host comes from the base
        // fixture.
        fonts.host.fontContext = m_context;
    }
    void TearDown() override
    {
        // The record and the document go before the base fixture is taken down, since the font
        // records hold fonts made with its context.
        record.reset();
        fonts.document.reset();
        StartedFontaneTest::TearDown();
    }

    // The record is new on each call, so no font record is there beforehand and the fonts have to
    // come from the document's manager.
    bool layout(const std::string& attributes, const std::string& content)
    {
        fonts.load("<text id='t' font-size='20' " + attributes + ">" + content + "</text>");
        text = dynamic_cast<SVGDrawTextContainerElement*>(fonts.document->getElementById(XPString("t")));
        EXPECT_NE(text, nullptr);
        record = std::make_unique<SVGTextDrawRecord>();
        return text && text->doTextLineLayout(nullptr, record.get(), nullptr, tree);
    }

    fonttest::FontDocument fonts;
    SVGDrawTextContainerElement* text = nullptr;
    std::unique_ptr<SVGTextDrawRecord> record;
    CTextParentTree tree;
};

TEST_F(FontaneLayoutTest, FontsComeFromTheDocumentsManager)
{
    ASSERT_TRUE(layout("font-family='DejaVu Sans'", "ab<tspan font-weight='bold'>c</tspan>"));
    // Regular and bold are separate font requests, hence two records for three characters.
    ASSERT_EQ(record->fontRecords.count(), 2);
    const SVGTextFontRecord& regular = record->fontRecords[0];
    ASSERT_NE(regular.font, nullptr);
    EXPECT_EQ(regular.family, XPString("DejaVu Sans"));
    EXPECT_FLOAT_EQ(regular.emWidth, 20);
    EXPECT_NE(record->fontRecords[1].font, regular.font);
    ASSERT_EQ(record->glyphCount, 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_GT(record->strikes[i].glyphID, 0) << i;
    // b follows a by a's advance (DejaVu Sans kerns no such pair).
    EXPECT_GT(record->extraGlyphInfo(0).advanceX, 5);
    EXPECT_FLOAT_EQ(record->extraGlyphInfo(1).x, record->extraGlyphInfo(0).advanceX);
}

TEST_F(FontaneLayoutTest, UnknownFamiliesStillGetAFont)
{
    // The emoji is two UTF-16 units, so there are 1 + 2 + 1 = 4 glyph places, and index 2, its
    // second half, has no glyph. The literal is split before b because the hex escape would
    // otherwise take b as another digit.
    ASSERT_TRUE(layout("font-family='No Such Family'", "a\xF0\x9F\x98\x80" "b"));
    ASSERT_NE(record->fontRecords[0].font, nullptr);
    ASSERT_EQ(record->glyphCount, 4);
    EXPECT_GT(record->strikes[0].glyphID, 0);
    EXPECT_GT(record->strikes[3].glyphID, 0);
    EXPECT_EQ(record->strikes[2].glyphID, kWynNoGlyph);
}

} // namespace
