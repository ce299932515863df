/*
 * Checks that XPZString shares equal texts through the run pool and that its cached forms follow
 * changes to the text. The pool is looked up directly to see when a run appears and when it goes.
 */
#include "XPZString.h"

#include "ByteRunValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The key is measured in bytes, so 17 units are looked up as 34.
bool pooled(const char16_t* units, std::size_t n)
{
    const ByteRunKey probe(static_cast<uint32_t>(2 * n), reinterpret_cast<const unsigned char*>(units), false);
    return ByteRunValue::mPool().Find(probe) != nullptr;
}

TEST(XPZString, EqualTextsShareOnePooledRunUntilTheLastGoes)
{
    // The first check needs a text that nothing else in the process holds.
    const char16_t shared[] = u"only in this test";
    EXPECT_FALSE(pooled(shared, 17));
    {
        XPZString a("$$$/T/One=only in this test", 0);
        XPZString b("$$$/T/Two=only in this test", 0);
        EXPECT_EQ(a.zstring().Run().Value(), b.zstring().Run().Value());
        EXPECT_TRUE(pooled(shared, 17));
        XPZString copy(a);
        XPZString assigned;
        assigned = b;
        // Self-assignment must leave the run in place.
        assigned = assigned;
        EXPECT_EQ(copy.zstring().Run().Value(), assigned.zstring().Run().Value());
    }
    EXPECT_FALSE(pooled(shared, 17)) << "the run outlived every holder";
}

TEST(XPZString, ConvertsToEachForm)
{
    XPZString message("$$$/A/B=^[File^] ^1 not found", 0);
    // Reading the units here fills the cache, so the later xp_string() shows whether zstring()
    // dropped it. The ^1 stays in the text until Replace fills it.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(message.unicode_str())), u"\u201CFile\u201D ^1 not found");
    ZString name;
    name.BackDoorAssignCString("x.svg", nullptr);
    message.zstring().Replace(1, name);

    const XPString utf8 = message.xp_string();
    EXPECT_EQ(std::string(utf8.c_str(), utf8.length()), "\xE2\x80\x9C" "File\xE2\x80\x9D x.svg not found")
        << "the cache is rebuilt after the parameter is filled";

    XPZString plain("$$$/A/B=File ^1 not found", 0);
    plain.zstring().Replace(1, name);
    EXPECT_STREQ(plain.platformEncoded_c_str(), "File x.svg not found");

    EXPECT_EQ(std::string(XPZString(404L).xp_string().c_str()), "404");
    plain.Clear();
    EXPECT_EQ(plain.unicode_str()[0], 0);
    EXPECT_TRUE(plain.xp_string().empty());
}

} // namespace
