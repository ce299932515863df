// The font utilities over our own font engine and the test fonts.
#include "EmbeddedFontMgr.h"
#include "FontUtils.h"
#include "FontaneTestSupport.h"
#include "SVGContextAdapter.h"

namespace {

// Runs look-ups by family, by name and by generic family against a started engine and its
// installed fonts. FindFont reaches the engine through an SVGContext, so the host class wraps the
// bare context pointer, which it does not own; the other look-ups take the pointer directly. The
// last test stops the libraries and has to start them again itself.
class FontContextHost : public SVGContextAdapter {
public:
    explicit FontContextHost(void* fontContext) : m_fontContext(fontContext) {}
    void* getFontContext() override { return m_fontContext; }
    SVGDocument* getDocument() override { return nullptr; }

private:
    void* m_fontContext;
};

class FontUtilsWithFontaneTest : public graphicstest::StartedFontaneTest {};

TEST_F(FontUtilsWithFontaneTest, TheBoldFaceOfAnInstalledFamily)
{
    SVGFontProperties request = kSVGDefaultFontProperties;
    request.weight = kSVGFontWeight700;
    // Read as well as written: only a face scoring strictly below this value is taken, so a start
    // of 0 would end the search before its first face.
    int quality = 1000;
    XPString face;
    WynFontDict* bold = FontUtils::FindFontByFamily(m_context, XPString("DejaVu Sans"), &request, &quality, &face);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(face, XPString("DejaVuSans-Bold"));
    EXPECT_EQ(quality, 0);
    EXPECT_EQ(request.weight, kSVGFontWeight700);

    // Both name the same font.
    FontContextHost host(m_context);
    EXPECT_EQ(FontUtils::FindFont(&host, XPString("DejaVuSans-Bold"), nullptr), bold);
    EXPECT_EQ(FontUtils::FindFont(&host, XPString("No Such Family At All"), nullptr), nullptr);
}

TEST_F(FontUtilsWithFontaneTest, GenericFamiliesFindInstalledGroups)
{
    for (const char* generic : {"serif", "sans-serif", "monospace"})
        EXPECT_NE(FontUtils::GetGenericFontGroup(m_context, XPString(generic)), nullptr) << generic;
}

TEST_F(FontUtilsWithFontaneTest, TheManagersFontContextGoesWhenTheLibrariesStop)
{
    gEmbeddedFontMgr.createFontContext();
    void* context = gEmbeddedFontMgr.getFontContext();
    ASSERT_NE(context, nullptr);
    EXPECT_NE(context, m_context);
    graphicstest::releaseEverything();
    EXPECT_EQ(gEmbeddedFontMgr.getFontContext(), nullptr);
    // Started again, a new context is made.
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    // The pointer held until now dates from before the libraries stopped, so it is replaced before
    // anything can use it again.
    m_context = SVGZygPortStatics::WynCreateFontContext();
    gEmbeddedFontMgr.createFontContext();
    EXPECT_NE(gEmbeddedFontMgr.getFontContext(), nullptr);
}

} // namespace
