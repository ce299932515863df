// The parse's name cache: equal names share one string, and the address
// hint never answers for a different text at a reused address.
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "XPNameCache.h"

namespace {

TEST(XPNameCache, EqualNamesShareOneStringWhicheverWayTheyAreAskedFor)
{
    XPNameCache names;
    const char first[] = "stroke-width";
    const char second[] = "stroke-width";
    const XPNameCache::Name byLength = names.intern(first, std::strlen(first));
    const XPNameCache::Name byAddress = names.internTerminated(second);
    const XPNameCache::Name again = names.internTerminated(second);
    EXPECT_EQ(byLength.text.c_str(), byAddress.text.c_str());
    EXPECT_EQ(byAddress.text.c_str(), again.text.c_str());
    EXPECT_EQ(byAddress.atom, byLength.atom);
}

TEST(XPNameCache, AReusedAddressWithNewTextGetsTheNewName)
{
    // The tokenizer may write another name where an earlier one lay: the
    // hint for that address must not answer with the old name.
    XPNameCache names;
    const char* cases[] = {"rect", "circle", "re", "rectangle", "rect", "", "x", "rect"};
    char buffer[32];
    for (const char* text : cases) {
        std::strcpy(buffer, text);
        const XPNameCache::Name name = names.internTerminated(buffer);
        EXPECT_STREQ(name.text.c_str(), text);
        EXPECT_EQ(name.text.length(), std::strlen(text));
    }
}

TEST(XPNameCache, ManyAddressesStillGiveTheirOwnNames)
{
    XPNameCache names;
    static char pool[512][16];
    for (int i = 0; i < 512; ++i)
        std::snprintf(pool[i], sizeof pool[i], "n%d", i);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 512; ++i)
            ASSERT_STREQ(names.internTerminated(pool[i]).text.c_str(), pool[i]);
    }
}

} // namespace
