// The document's font manager against a font engine whose catalogue each
// test writes: what our own font engine's catalogue cannot show.
#include "FakeFontCatalogue.h"
#include "FontManagerTestSupport.h"
#include "SVGWynFont.h"

namespace {

using fonttest::FakeFont;

class FontManagerFakeEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fonttest::installFakeFontEngine(&catalogue);
        fonts.host.fontContext = &fontContext;
        fonts.load("");
    }
    void TearDown() override
    {
        fonts.document.reset();
        fonttest::removeFakeFontEngine();
    }

    // The face answered for the family with its quality, or "<none>".
    std::string find(const char* family, const SVGFontProperties& request, int* quality)
    {
        SVGAbstractFont* font = fonts.manager()->findFont(XPString(family), request, nullptr, quality);
        const std::string face = font ? dynamic_cast<SVGWynFont*>(font)->getFaceName().c_str() : "<none>";
        if (font)
            font->release();
        return face;
    }

    FakeFont& plainFont(const char* name)
    {
        return catalogue.font().setText("fontname", name).setInt("weightclass", 400);
    }

    fonttest::FakeCatalogue catalogue;
    int fontContext = 0;
    fonttest::FontDocument fonts;
};

const SVGFontProperties kItalic{kSVGFontStyleItalic, kSVGFontVariantNormal, kSVGFontWeight400,
                                kSVGFontStretchNormal};

TEST_F(FontManagerFakeEngineTest, HelveticaIsLookedForAsArialAndArialAsHelvetica)
{
    catalogue.group("Arial", {&plainFont("ArialMT")});
    int quality = -1;
    // The family's words decide, whatever their case.
    EXPECT_EQ("ArialMT", find("HELVETICA", kSVGDefaultFontProperties, &quality));
    EXPECT_EQ(0, quality);
    EXPECT_EQ("ArialMT", find("helvetica", kItalic, &quality));
    EXPECT_EQ(100, quality);
    EXPECT_TRUE(fonts.host.anomalies.empty());
    // Only the two names stand for each other, not a family they begin.
    EXPECT_EQ("<none>", find("Helvetica Narrow", kItalic, &quality));
}

TEST_F(FontManagerFakeEngineTest, ArialIsLookedForAsHelvetica)
{
    catalogue.group("Helvetica", {&plainFont("Helvetica")});
    int quality = -1;
    EXPECT_EQ("Helvetica", find("Arial", kSVGDefaultFontProperties, &quality));
    EXPECT_EQ(0, quality);
}

TEST_F(FontManagerFakeEngineTest, AFamilyNamedByAFontsNameTakesThatFont)
{
    FakeFont& plain = plainFont("Bar-Regular");
    catalogue.byName["Bar"] = &plain;
    FakeFont& master = fonttest::multipleMaster(catalogue, "FooMM").setText("familyname", "Foo");
    catalogue.byName["FooMM"] = &master;
    catalogue.group("Foo", {&master});
    int quality = -1;

    // A plain font's face name is its own.
    EXPECT_EQ("Bar-Regular", find("Bar", kSVGDefaultFontProperties, &quality));
    EXPECT_EQ(0, quality);
    // An instance name keeps its axis values.
    EXPECT_EQ("FooMM_700_wt", find("FooMM_700_wt", kSVGDefaultFontProperties, &quality));
    EXPECT_EQ(0, quality);
    // The base font's instance for the request is chosen in its family.
    EXPECT_EQ("FooMM_400_wt_500_wd_12_xx", find("FooMM", kSVGDefaultFontProperties, &quality));
    EXPECT_EQ(0, quality);
    EXPECT_TRUE(fonts.host.anomalies.empty());
}

} // namespace
