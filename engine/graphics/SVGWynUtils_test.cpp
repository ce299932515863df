// The cache from a font's menu name to its PostScript name.
#include "SVGWynUtils.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Holds one reference during a test. The cache is static and shared by the tests, so names left
// behind by one would be seen by the next.
class FontNameCacheTest : public ::testing::Test {
protected:
    void SetUp() override { SVGWynUtils::Init(); }
    void TearDown() override
    {
        // Loops because a test may end with a different number of references than SetUp took; the
        // step to zero is what empties the table.
        while (SVGWynUtils::s_refCount > 0)
            SVGWynUtils::Cleanup();
    }
};

TEST_F(FontNameCacheTest, KnownUnknownAndUncachedNames)
{
    SVGWynUtils::RegisterMenuNamePostScriptNamePair("Helvetica Bold", "Helvetica-Bold");
    SVGWynUtils::RegisterUnknownFont("No Such Font");

    // A recognisable starting value shows whether a call wrote to its argument.
    XPString name("untouched");
    EXPECT_TRUE(SVGWynUtils::PostScriptNameFromCache("Helvetica Bold", name));
    EXPECT_EQ(name, XPString("Helvetica-Bold"));
    // An unknown font is still a cached answer: true with an empty name, where the uncached name
    // below gives false.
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
    // The count has gone from 1 to 2 and now returns to 1, so this is not the last clean-up and
    // the name must survive.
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

TEST_F(FontNameCacheTest, AFullCacheIsEmptiedByANewName)
{
    const unsigned long limit = SVGWynNameTable::kMaxNames;
    char name[32];
    for (unsigned long i = 0; i < limit; ++i) {
        snprintf(name, sizeof name, "Family %lu", i);
        // Odd numbers are stored as unknown and even ones as known, so Family 1 starts out empty
        // and its later replacement can be seen.
        if (i % 2)
            SVGWynUtils::RegisterUnknownFont(name);
        else
            SVGWynUtils::RegisterMenuNamePostScriptNamePair(name, "Family-Regular");
    }
    EXPECT_EQ(SVGWynUtils::s_hashTable.getCount(), limit);

    // A name already held is replaced without emptying the full cache.
    SVGWynUtils::RegisterMenuNamePostScriptNamePair("Family 1", "Family-Bold");
    XPString postScriptName;
    EXPECT_TRUE(SVGWynUtils::PostScriptNameFromCache("Family 0", postScriptName));
    EXPECT_TRUE(SVGWynUtils::PostScriptNameFromCache("Family 1", postScriptName));
    EXPECT_EQ(postScriptName, XPString("Family-Bold"));
    EXPECT_EQ(SVGWynUtils::s_hashTable.getCount(), limit);

    // One name more starts the cache afresh, holding only that name.
    SVGWynUtils::RegisterUnknownFont("One Family Too Many");
    EXPECT_EQ(SVGWynUtils::s_hashTable.getCount(), 1u);
    EXPECT_FALSE(SVGWynUtils::PostScriptNameFromCache("Family 0", postScriptName));
    // Family 4095, the newest of the old names, is gone like Family 0, the oldest: the table is
    // emptied whole, not by age.
    snprintf(name, sizeof name, "Family %lu", limit - 1);
    EXPECT_FALSE(SVGWynUtils::PostScriptNameFromCache(name, postScriptName));
    EXPECT_TRUE(SVGWynUtils::PostScriptNameFromCache("One Family Too Many", postScriptName));
    EXPECT_TRUE(postScriptName.empty());

    // Endless new names never hold more than the limit.
    for (unsigned long i = 0; i < 3 * limit; ++i) {
        // The count starts at 1, so it reaches 4096 at Endless 4094. Endless 4095 then empties the
        // table and leaves 1, and the same happens at Endless 8191 and Endless 12287, the last of
        // the 12288 names.
        snprintf(name, sizeof name, "Endless %lu", i);
        SVGWynUtils::RegisterUnknownFont(name);
        ASSERT_LE(SVGWynUtils::s_hashTable.getCount(), limit);
    }
}

} // namespace
