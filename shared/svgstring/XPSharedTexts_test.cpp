// Equal short texts share one buffer, and sharing never shows.
#include "XPSharedTexts.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(XPSharedTexts, EqualShortTextsShareABufferThatChangesNeverReach)
{
    XPSharedTexts<8, 4> texts;
    XPString a = texts.get("none", 4);
    const XPString b = texts.get("none", 4);
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_STREQ("none", b.c_str());

    // A change gets its own copy.
    a.append("x");
    EXPECT_STREQ("nonex", a.c_str());
    EXPECT_STREQ("none", b.c_str());
    a.at(0) = 'N';
    EXPECT_STREQ("none", texts.get("none", 4).c_str());

    // Longer texts and a null text are never kept; an empty text stays
    // present.
    const XPString longer1 = texts.get("longer", 6);
    EXPECT_NE(longer1.c_str(), texts.get("longer", 6).c_str());
    EXPECT_TRUE(texts.get(nullptr, 0).isNull());
    const XPString empty = texts.get("", 0);
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.empty());

    // Every slot taken over many times over: each text still reads right.
    // Texts handed out keep reading right when their slot takes another.
    std::vector<XPString> handedOut;
    for (int i = 0; i < 200; ++i) {
        const std::string text = std::to_string(i % 37);
        handedOut.push_back(texts.get(text.data(), text.size()));
        EXPECT_EQ(text, handedOut.back().c_str());
    }
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(std::to_string(i % 37), handedOut[static_cast<std::size_t>(i)].c_str());
    EXPECT_STREQ("none", b.c_str());
}

} // namespace
