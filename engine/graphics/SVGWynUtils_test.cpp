// The cache from a font's menu name to its PostScript name.
#include "SVGWynUtils.h"

#include <gtest/gtest.h>

namespace {

class FontNameCacheTest : public ::testing::Test {
protected:
    void SetUp() override { SVGWynUtils::Init(); }
    void TearDown() override
    {
        while (SVGWynUtils::s_refCount > 0)
            SVGWynUtils::Cleanup();
    }
};

TEST_F(FontNameCacheTest, KnownUnknownAndUncachedNames)
{
    SVGWynUtils::RegisterMenuNamePostScriptNamePair("Helvetica Bold", "Helvetica-Bold");
    SVGWynUtils::RegisterUnknownFont("No Such Font");

    XPString name("untouched");
    EXPECT_TRUE(SVGWynUtils::PostScriptNameFromCache("Helvetica Bold", name));
    EXPECT_EQ(name, XPString("Helvetica-Bold"));
    EXPECT_TRUE(SVGWynUtils::PostScriptNameFromCache("No Such Font", name));
    EXPECT_TRUE(name.empty());

    name = "untouched";
    EXPECT_FALSE(SVGWynUtils::PostScriptNameFromCache("Times", name));
    EXPECT_EQ(name, XPString("untouched"));
    EXPECT_FALSE(SVGWynUtils::PostScriptNameFromCache(nullptr, name));

    // A new answer replaces the old one.
    SVGWynUtils::RegisterMenuNamePostScriptNamePair("No Such Font", "NoSuchFont-Regular");
    EXPECT_TRUE(SVGWynUtils::PostScriptNameFromCache("No Such Font", name));
    EXPECT_EQ(name, XPString("NoSuchFont-Regular"));
}

TEST_F(FontNameCacheTest, TheLastCleanUpForgetsEveryName)
{
    SVGWynUtils::RegisterUnknownFont("Zapf Chancery");
    SVGWynUtils::Init();
    SVGWynUtils::Cleanup();
    XPString name;
    EXPECT_TRUE(SVGWynUtils::PostScriptNameFromCache("Zapf Chancery", name));
    EXPECT_TRUE(name.empty());

    SVGWynUtils::Cleanup();
    EXPECT_EQ(SVGWynUtils::s_refCount, 0);
    EXPECT_FALSE(SVGWynUtils::PostScriptNameFromCache("Zapf Chancery", name));
    // A clean-up without a reference does nothing.
    SVGWynUtils::Cleanup();
    EXPECT_EQ(SVGWynUtils::s_refCount, 0);

    // The name can be cached again.
    SVGWynUtils::Init();
    SVGWynUtils::RegisterMenuNamePostScriptNamePair("Zapf Chancery", "ZapfChancery-MediumItalic");
    EXPECT_TRUE(SVGWynUtils::PostScriptNameFromCache("Zapf Chancery", name));
    EXPECT_EQ(name, XPString("ZapfChancery-MediumItalic"));
}

} // namespace
