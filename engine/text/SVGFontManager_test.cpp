// The document's font manager over our own font engine and the test fonts
// (DejaVu Sans with its bold face, Liberation Sans, Serif and Mono,
// Cantarell).
#include <climits>

#include "FontManagerTestSupport.h"
#include "FontaneTestSupport.h"
#include "SVGElementImpl.h"
#include "SVGStringList.h"
#include "SVGSVGFont.h"
#include "SVGWynFont.h"
#include "StyleSheet.h"

namespace {

using fonttest::ReportedAnomaly;

SVGFontProperties properties(SVGFontStyle style, SVGFontVariant variant = kSVGFontVariantNormal,
                             SVGFontWeight weight = kSVGFontWeight400)
{
    return SVGFontProperties{style, variant, weight, kSVGFontStretchNormal};
}

const SVGFontProperties kPlain = kSVGDefaultFontProperties;
const SVGFontProperties kItalic = properties(kSVGFontStyleItalic);
const SVGFontProperties kSmallCaps = properties(kSVGFontStyleNormal, kSVGFontVariantSmallCaps);
const SVGFontProperties kBold = properties(kSVGFontStyleNormal, kSVGFontVariantNormal, kSVGFontWeight700);

// The engine font's full name, or what kind of font it is.
std::string faceOf(SVGAbstractFont* font)
{
    if (!font)
        return "<none>";
    if (auto* svgFont = dynamic_cast<SVGSVGFont*>(font))
        return svgFont->getFontElement() ? "<svg font>" : "<no glyphs>";
    return dynamic_cast<SVGWynFont*>(font)->getFaceName().c_str();
}

// A document's faces: two SVG fonts, one of them italic only, and local
// fonts of @font-face rules, one of which is not installed.
const char kDeclaredFaces[] =
    "<defs><font id='mine'><font-face font-family='MyFont'/></font>"
    "<font><font-face font-family='Slanted' font-style='italic'/></font></defs>"
    "<style type='text/css'><![CDATA[@font-face{font-family:Heavy;font-weight:bold;src:local(\"DejaVu Sans Bold\")}"
    "@font-face{font-family:Missing;src:local(\"Not Installed Anywhere\")}]]></style>";

class FontManagerTest : public graphicstest::StartedFontaneTest {
protected:
    void SetUp() override
    {
        StartedFontaneTest::SetUp();
        fonts.host.fontContext = m_context;
        fonts.load(kDeclaredFaces);
    }
    void TearDown() override
    {
        fonts.document.reset();
        StartedFontaneTest::TearDown();
    }

    // The face answered for the family and the request, with its quality.
    std::string find(const char* family, const SVGFontProperties& request, int* quality = nullptr)
    {
        int answered = -1;
        SVGAbstractFont* font = fonts.manager()->findFont(XPString(family), request, nullptr, &answered);
        if (quality)
            *quality = answered;
        const std::string face = faceOf(font);
        if (font)
            font->release();
        return face;
    }
    // The font answered for the family list.
    std::string findFirst(const char* families, const SVGFontProperties& request)
    {
        const SVGStringList list{XPString(families), ','};
        SVGAbstractFont* font = fonts.manager()->findFont(&list, request, nullptr);
        const std::string face = faceOf(font);
        if (font)
            font->release();
        return face;
    }

    fonttest::FontDocument fonts;
};

TEST_F(FontManagerTest, InstalledFamiliesAnswerTheirBestFaceWithItsQuality)
{
    struct Case {
        const char* family;
        SVGFontProperties request;
        const char* face;
        int quality;
    } cases[] = {
        // Helvetica stands for the Arial group, which Liberation Sans
        // serves, by either name and in any case.
        {"Helvetica", kPlain, "LiberationSans", 0},
        {"helvetica", kItalic, "LiberationSans", 100},
        {"Arial", kPlain, "LiberationSans", 0},
        {"DejaVu Sans", kBold, "DejaVuSans-Bold", 0},
        {"serif", kPlain, "LiberationSerif", 0},
        // Small capitals are made from a normal face, which matches no
        // better than 50.
        {"Liberation Sans", kSmallCaps, "LiberationSans", 50},
        {"DejaVu Sans", properties(kSVGFontStyleNormal, kSVGFontVariantSmallCaps, kSVGFontWeight700),
         "DejaVuSans-Bold", 50},
        // No italic face is installed.
        {"Liberation Serif", kItalic, "LiberationSerif", 100},
        {"No Such Family", kPlain, "<none>", INT_MAX},
    };
    for (const Case& c : cases) {
        int quality = -1;
        EXPECT_EQ(c.face, find(c.family, c.request, &quality)) << c.family;
        EXPECT_EQ(c.quality, quality) << c.family;
    }
}

TEST_F(FontManagerTest, ASmallCapsRequestIsAnsweredWithANormalVariantFont)
{
    SVGAbstractFont* font = fonts.manager()->findFont(XPString("Liberation Mono"), kSmallCaps, nullptr, nullptr);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(kSVGFontVariantNormal, font->getVariant());
    EXPECT_STREQ("Liberation Mono", font->getName().c_str());
    font->release();
}

TEST_F(FontManagerTest, OneRequestTwiceGivesOneFontWithAReferenceForEach)
{
    for (const SVGFontProperties& request : {kPlain, kItalic, kSmallCaps}) {
        SVGFontManager* manager = fonts.manager();
        SVGAbstractFont* first = manager->findFont(XPString("Liberation Serif"), request, nullptr, nullptr);
        SVGAbstractFont* second = manager->findFont(XPString("Liberation Serif"), request, nullptr, nullptr);
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(first, second);
        // Each reference outlives the other and the table's.
        first->release();
        manager->markForUpdate();
        EXPECT_STREQ("Liberation Serif", second->getName().c_str());
        second->release();
    }
}

TEST_F(FontManagerTest, TheDocumentsFacesComeBeforeInstalledFonts)
{
    struct Case {
        const char* families;
        SVGFontProperties request;
        const char* face;
    } cases[] = {
        // The declared font wins although serif matches as well.
        {"MyFont,serif", kPlain, "<svg font>"},
        // An italic-only face (100) loses to an exact installed one.
        {"Slanted,serif", kPlain, "LiberationSerif"},
        {"Slanted,serif", kItalic, "<svg font>"},
        // A local name of an @font-face rule.
        {"Heavy", kBold, "DejaVu Sans Bold"},
        // A local name that is not installed falls through to the next
        // family.
        {"Missing,Liberation Mono", kPlain, "LiberationMono"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.face, findFirst(c.families, c.request)) << c.families;

    int quality = -1;
    EXPECT_EQ("<svg font>", find("MyFont", kItalic, &quality));
    EXPECT_EQ(100, quality);
}

TEST_F(FontManagerTest, AnSVGFontShowsItsFontElementsGlyphs)
{
    SVGAbstractFont* font = fonts.manager()->findFont(XPString("MyFont"), kPlain, nullptr, nullptr);
    auto* svgFont = dynamic_cast<SVGSVGFont*>(font);
    ASSERT_NE(nullptr, svgFont);
    EXPECT_EQ(SVGElementImpl::toSVGElementImpl(fonts.document->getElementById(XPString("mine"))),
              svgFont->getFontElement());
    EXPECT_FALSE(svgFont->isDefaultFont());
    font->release();
}

TEST_F(FontManagerTest, AFaceSourceNamingAFontElementShowsThatFont)
{
    std::unique_ptr<StyleSheet> sheet(fonts.document->createStyleSheetFromString(
        XPString("@font-face{font-family:ByRef;src:url(#mine)}"
                 "@font-face{font-family:NotAFont;src:url(#nothing)}")));
    fonts.document->appendStyleSheet(sheet.get(), true);
    fonts.manager()->markForUpdate();
    SVGAbstractFont* font = fonts.manager()->findFont(XPString("ByRef"), kPlain, nullptr, nullptr);
    auto* svgFont = dynamic_cast<SVGSVGFont*>(font);
    ASSERT_NE(nullptr, svgFont);
    EXPECT_EQ(SVGElementImpl::toSVGElementImpl(fonts.document->getElementById(XPString("mine"))),
              svgFont->getFontElement());
    font->release();
    EXPECT_EQ("<none>", find("NotAFont", kPlain));
    fonts.document->removeStyleSheet(sheet.get(), true);
}

TEST_F(FontManagerTest, NamesTheFontEngineDoesNotKnowAreReported)
{
    const ReportedAnomaly unknownFamily{3, 0x30003, 0, 0, "No Such Family"};
    find("No Such Family", kPlain);
    EXPECT_EQ(std::vector<ReportedAnomaly>{unknownFamily}, fonts.host.anomalies);

    // Found families, and a styled request (the family is not looked up
    // by name), report nothing.
    fonts.host.anomalies.clear();
    find("Liberation Sans", kPlain);
    find("No Such Family", kItalic);
    EXPECT_TRUE(fonts.host.anomalies.empty());

    // A face's local name that is not installed is reported with its
    // family, also when the family is then found otherwise.
    find("Missing", kPlain);
    EXPECT_EQ(std::vector<ReportedAnomaly>{(ReportedAnomaly{3, 0x30003, 0, 0, "Missing"})},
              fonts.host.anomalies);
}

TEST_F(FontManagerTest, AListWithoutAnInstalledFamilyEndsAtTheHostsDefaultFamily)
{
    fonts.host.defaultFamily = "Liberation Mono";
    SVGAbstractFont* font = nullptr;
    {
        const SVGStringList list{XPString("Unknown,Unknown Too"), ','};
        font = fonts.manager()->findFont(&list, kPlain, nullptr);
    }
    EXPECT_EQ("LiberationMono", faceOf(font));
    EXPECT_FALSE(font->isDefaultFont());
    font->release();
}

TEST_F(FontManagerTest, AnEmptyDefaultFamilyMakesTheDefaultFontOfArialMT)
{
    fonts.host.defaultFamily = "";
    const SVGStringList list{XPString("Unknown"), ','};
    SVGAbstractFont* font = fonts.manager()->findFont(&list, kPlain, nullptr);
    ASSERT_NE(nullptr, font);
    EXPECT_TRUE(font->isDefaultFont());
    // The font engine knows the name, which Liberation Sans serves.
    EXPECT_STREQ("ArialMT", font->getName().c_str());
    EXPECT_EQ("ArialMT", faceOf(font));
    EXPECT_EQ(this->font("LiberationSans"), font->getWynFont(nullptr, nullptr, nullptr));

    // The default font is made once.
    SVGAbstractFont* again = fonts.manager()->findFont(&list, kPlain, nullptr);
    EXPECT_EQ(font, again);
    font->release();
    again->release();
}

TEST_F(FontManagerTest, WhateverTheConfigurationGenericFamiliesAndTheDefaultFontHaveGlyphs)
{
    // No rules bind any name the generic families or the default font
    // try; the system's own choices still give them installed faces.
    const graphicstest::ScopedFontConfiguration configuration({TEST_FONTS_DIR});
    void* context = SVGZygPortStatics::WynCreateFontContext();
    ASSERT_NE(context, nullptr);
    fonts.host.fontContext = context;
    fonts.host.defaultFamily = "Unknown Default";
    fonts.load("");
    for (const char* family : {"serif", "sans-serif", "monospace", "cursive", "fantasy", "Unknown"}) {
        const SVGStringList list{XPString(family), ','};
        SVGAbstractFont* font = fonts.manager()->findFont(&list, kPlain, nullptr);
        ASSERT_NE(font, nullptr) << family;
        EXPECT_NE(font->getWynFont(nullptr, nullptr, nullptr), nullptr) << family;
        font->release();
    }
    fonts.document.reset();
    SVGZygPortStatics::WynDeleteFontContext(context);
}

TEST_F(FontManagerTest, FacesAreCollectedAgainOnceMarkedForUpdate)
{
    EXPECT_EQ("<none>", find("Added", kPlain));
    std::unique_ptr<StyleSheet> sheet(fonts.document->createStyleSheetFromString(
        XPString("@font-face{font-family:Added;src:local(\"DejaVu Sans\")}")));
    fonts.document->appendStyleSheet(sheet.get(), true);
    EXPECT_EQ("<none>", find("Added", kPlain));
    fonts.manager()->markForUpdate();
    EXPECT_EQ("DejaVu Sans", find("Added", kPlain));
    fonts.document->removeStyleSheet(sheet.get(), true);
}

} // namespace
