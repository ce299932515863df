// The font utilities that need no font engine: match quality, weight
// classes, family-name words, style names and design-axis values read
// from instance names.
#include "FontUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the text and number helpers of FontUtils with tables of inputs and expected results, and
// with buffers of exactly the permitted size. Where a function returns a position in a name, the
// test compares pointers, which shows how far the reading went and not just what it found. The
// axis tests first check the two steps, skipping to a number and reading it, and then the setters
// that repeat them for each axis. Each test builds its own inputs, so their order does not matter.
SVGFontProperties properties(SVGFontStyle style, SVGFontVariant variant, SVGFontWeight weight,
                             SVGFontStretch stretch)
{
    return SVGFontProperties{style, variant, weight, stretch};
}

const SVGFontProperties kNormal = kSVGDefaultFontProperties;

// Lower is better and 0 is a perfect match. Weight costs 10 for each step of 100: 400 against 700
// gives 30, and 400 against 900 gives the 50 in the summed case.
TEST(FontMatchQualityTest, EachDifferenceHasItsWeight)
{
    struct Case {
        SVGFontProperties other;
        int quality;
    } const cases[] = {
        {kNormal, 0},
        {properties(kSVGFontStyleItalic, kSVGFontVariantNormal, kSVGFontWeight400, kSVGFontStretchNormal), 100},
        {properties(kSVGFontStyleOblique, kSVGFontVariantNormal, kSVGFontWeight400, kSVGFontStretchNormal), 1},
        {properties(kSVGFontStyleNormal, kSVGFontVariantNormal, kSVGFontWeight700, kSVGFontStretchNormal), 30},
        {properties(kSVGFontStyleNormal, kSVGFontVariantNormal, kSVGFontWeight400, kSVGFontStretchCondensed), 8},
        {properties(kSVGFontStyleNormal, kSVGFontVariantSmallCaps, kSVGFontWeight400, kSVGFontStretchNormal), 50},
        // The parts add up.
        {properties(kSVGFontStyleOblique, kSVGFontVariantSmallCaps, kSVGFontWeight900, kSVGFontStretchExpanded),
         1 + 50 + 50 + 8},
    };
    // Scored both ways round, because the result must not depend on which side is the request.
    for (const Case& c : cases) {
        EXPECT_EQ(FontUtils::MatchQuality(kNormal, c.other), c.quality);
        EXPECT_EQ(FontUtils::MatchQuality(c.other, kNormal), c.quality);
    }
    // Italic against oblique is an italic mismatch.
    const SVGFontProperties italic{kSVGFontStyleItalic, kSVGFontVariantNormal, kSVGFontWeight400,
                                   kSVGFontStretchNormal};
    const SVGFontProperties oblique{kSVGFontStyleOblique, kSVGFontVariantNormal, kSVGFontWeight400,
                                    kSVGFontStretchNormal};
    EXPECT_EQ(FontUtils::MatchQuality(italic, oblique), 100);
}

// FindFontByFamily takes the lowest score, so a sum that wrapped to a small or negative number
// would make an absurd face win. The score has to stop at INT_MAX instead.
TEST(FontMatchQualityTest, CodesFarOutOfRangeDoNotWrapIntoAGoodMatch)
{
    SVGFontProperties wild = kNormal;
    wild.weight = static_cast<SVGFontWeight>(INT32_MAX);
    wild.stretch = static_cast<SVGFontStretch>(INT32_MIN);
    EXPECT_EQ(FontUtils::MatchQuality(kNormal, wild), INT_MAX);
}

// Classes round down to a whole hundred, so 199 gives 100 and 450 gives 400, and are held between
// 100 and 900. The extreme integers matter because the family search passes on the engine's class
// without checking its range.
TEST(FontWeightClassTest, ClassesBecomeWeightCodes)
{
    const struct {
        int weightClass;
        SVGFontWeight weight;
    } cases[] = {{INT_MIN, kSVGFontWeight100}, {50, kSVGFontWeight100}, {100, kSVGFontWeight100},
                 {199, kSVGFontWeight100}, {450, kSVGFontWeight400}, {700, kSVGFontWeight700},
                 {900, kSVGFontWeight900}, {1000, kSVGFontWeight900}, {INT_MAX, kSVGFontWeight900}};
    for (const auto& c : cases)
        EXPECT_EQ(FontUtils::WeightFromWeightClass(c.weightClass), c.weight) << c.weightClass;
}

// The match is case-sensitive, so "italic" in small letters is not found. When nothing is found
// the third argument becomes the style: before the null call the style is oblique, and it must
// come back normal.
TEST(FontStyleFromNameTest, ItalicAndObliqueNamesAndTheDefault)
{
    SVGFontStyle style = kSVGFontStyleNormal;
    EXPECT_TRUE(FontUtils::GetStyleFromName("Times-BoldItalic", style, kSVGFontStyleNormal));
    EXPECT_EQ(style, kSVGFontStyleItalic);
    EXPECT_TRUE(FontUtils::GetStyleFromName("Helvetica-Oblique", style, kSVGFontStyleNormal));
    EXPECT_EQ(style, kSVGFontStyleOblique);
    EXPECT_FALSE(FontUtils::GetStyleFromName("Times-italic", style, kSVGFontStyleOblique));
    EXPECT_EQ(style, kSVGFontStyleOblique);
    EXPECT_FALSE(FontUtils::GetStyleFromName(nullptr, style, kSVGFontStyleNormal));
    EXPECT_EQ(style, kSVGFontStyleNormal);
}

std::vector<std::string> split(const char* name, int flags)
{
    char buffer[FontUtils::kSplitBufferSize];
    const char* words[FontUtils::kMaxSplitWords];
    const int count = FontUtils::SplitFamilyName(name, buffer, words, flags);
    // The strings must be copies, since the words point into the local buffer, which is gone after
    // the return.
    return std::vector<std::string>(words, words + count);
}

using Words = std::vector<std::string>;

// A style word is dropped when the next word begins, but only if two or more words are held; a
// last check drops one at the end. So "Bold Italic" keeps "bold", while "Bold" alone leaves
// nothing. The first word stays in front and the rest are sorted: "Zapf Dingbats Alpha Black
// Extra" loses "black", then "extra", and ends as zapf, alpha, dingbats.
TEST(FontFamilyNameTest, NamesSplitIntoComparableWords)
{
    const struct {
        const char* name;
        // 1 drops leading vendor words and the last of several words, 2 treats "new" as a style
        // word, and 3 does both. With 3, "Century New Gothic" loses "new" when "Gothic" begins,
        // then "gothic" as the last word.
        int flags;
        Words words;
    } cases[] = {
        {"TimesNewRoman", 0, {"times", "new"}},
        {"Times New Roman", 0, {"times", "new"}},
        {"Times-Bold", 0, {"times"}},
        {"Bold", 0, {}},
        {"Bold Italic", 0, {"bold"}},
        {"ITC Garamond", 0, {"garamond", "itc"}},
        {"ITCGaramond", 0, {"itcgaramond"}},
        {"Arial MT", 0, {"arial", "mt"}},
        {"AGaramond", 0, {"garamond", "kelvo"}},
        {"Myriad  --\tPro", 0, {"myriad", "pro"}},
        {"Zapf Dingbats Alpha Black Extra", 0, {"zapf", "alpha", "dingbats"}},
        {"", 0, {}},
        {"ITC Garamond", 1, {"garamond"}},
        {"MS ITC Garamond Book", 1, {"garamond"}},
        {"Arial MT", 1, {"arial"}},
        {"Times New Roman", 1, {"times"}},
        {"AGaramond", 1, {"garamond"}},
        {"Century New Gothic", 1, {"century", "new"}},
        {"Century New Gothic", 3, {"century"}},
        {"Courier New", 2, {"courier"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(c.name, c.flags), c.words) << c.name << " with flags " << c.flags;
    EXPECT_EQ(split(nullptr, 0), Words());
}

TEST(FontFamilyNameTest, StyleWords)
{
    EXPECT_TRUE(FontUtils::IsStyleWord("compressed", 0));
    EXPECT_TRUE(FontUtils::IsStyleWord("roman", 1));
    // The comparison is exact; SplitFamilyName has already put its words in small letters.
    EXPECT_FALSE(FontUtils::IsStyleWord("Bold", 0));
    EXPECT_FALSE(FontUtils::IsStyleWord("new", 1));
    EXPECT_TRUE(FontUtils::IsStyleWord("new", 2));
    EXPECT_FALSE(FontUtils::IsStyleWord(nullptr, 2));
}

TEST(FontFamilyNameTest, LongNamesStayInsideTheBuffers)
{
    // Exactly the buffers' sizes on the heap, so that a write past either
    // is caught.
    const auto buffer = std::make_unique<char[]>(FontUtils::kSplitBufferSize);
    const auto words = std::make_unique<const char*[]>(FontUtils::kMaxSplitWords);
    // The strict comparison covers the terminator too: it must lie inside the buffer.
    auto inBuffer = [&](const char* word) {
        return word >= buffer.get() && word + std::strlen(word) < buffer.get() + FontUtils::kSplitBufferSize;
    };

    std::string manyWords;
    for (int i = 0; i < 500; ++i)
        manyWords += "Wxyz";
    ASSERT_EQ(manyWords.size(), 2000u);
    int count = FontUtils::SplitFamilyName(manyWords.c_str(), buffer.get(), words.get(), 0);
    EXPECT_EQ(count, FontUtils::kMaxSplitWords);
    // The sixteenth word keeps only its first character.
    EXPECT_EQ(std::string(words[1]), "w");
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(inBuffer(words[i]));

    const std::string oneLongWord(2000, 'q');
    count = FontUtils::SplitFamilyName(oneLongWord.c_str(), buffer.get(), words.get(), 1);
    ASSERT_EQ(count, 1);
    EXPECT_TRUE(inBuffer(words[0]));
    // Storing starts at index 1 and stops once 250 bytes are in use, which leaves 249 characters
    // and puts the terminator at index 250.
    EXPECT_EQ(std::strlen(words[0]), 249u);

    // Long words between the separators fill the buffer, not the pointers.
    std::string longWords;
    for (int i = 0; i < 40; ++i)
        longWords += "abcdefghijklmnopqrstuvwxyz ";
    count = FontUtils::SplitFamilyName(longWords.c_str(), buffer.get(), words.get(), 0);
    // Each word takes 27 bytes with its terminator. Nine of them bring the use from 1 to 244, and
    // the tenth gets six letters before the limit of 250.
    EXPECT_EQ(count, 10);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(inBuffer(words[i]));
}

TEST(FontDesignAxesTest, NumbersAndTheirEnds)
{
    const char* text = "12ab34";
    // A number under the pointer is passed first, so the skip goes from the 12 to the 34; from the
    // 34 it runs to the terminator and stays there.
    EXPECT_EQ(FontUtils::SkipToNextNumber(text), text + 4);
    EXPECT_EQ(FontUtils::SkipToNextNumber(text + 2), text + 4);
    EXPECT_EQ(FontUtils::SkipToNextNumber(text + 4), text + 6);
    const char* empty = "";
    EXPECT_EQ(FontUtils::SkipToNextNumber(empty), empty);
    EXPECT_EQ(FontUtils::SkipToNextNumber(nullptr), nullptr);

    EXPECT_EQ(FontUtils::ExtractNumber("400_wt"), 400);
    EXPECT_EQ(FontUtils::ExtractNumber("-5"), 0);
    EXPECT_EQ(FontUtils::ExtractNumber(""), 0);
    EXPECT_EQ(FontUtils::ExtractNumber(nullptr), 0);
    // Before the last digit the value is 214748364, exactly the bound (INT32_MAX - 7) / 10, so the
    // result is still computed and not capped.
    EXPECT_EQ(FontUtils::ExtractNumber("2147483647"), INT32_MAX);
    EXPECT_EQ(FontUtils::ExtractNumber("99999999999999999999999"), INT32_MAX);
}

TEST(FontDesignAxesTest, AnInstanceNameGivesItsAxisValues)
{
    const char* name = "FooMM_400_wt_500_wd";
    int32_t fixed[2] = {1, 2};
    // One more skip follows the last axis, and with no number left it ends at the terminator.
    EXPECT_EQ(FontUtils::SetDesignAxesFromName(name, fixed, 2), name + std::string(name).size());
    EXPECT_EQ(fixed[0], 400 * 65536);
    EXPECT_EQ(fixed[1], 500 * 65536);

    float values[3] = {1, 2, 3};
    // The third axis has no number and keeps its value.
    FontUtils::SetDesignAxesFromName(name, values, 3);
    EXPECT_EQ(values[0], 400.0f);
    EXPECT_EQ(values[1], 500.0f);
    EXPECT_EQ(values[2], 3.0f);
}

TEST(FontDesignAxesTest, LeadingNumbersZerosAndHugeValues)
{
    // A number that begins the name is part of the name; a 0 keeps the
    // axis's value.
    float values[2] = {7, 8};
    const char* name = "3Foo_0_wt_250_wd";
    // Reading stops at the number after the last axis read.
    EXPECT_EQ(FontUtils::SetDesignAxesFromName(name, values, 2), name + std::string(name).size());
    EXPECT_EQ(values[0], 7.0f);
    EXPECT_EQ(values[1], 250.0f);

    const char* three = "A_1_2_3";
    float one[1] = {0};
    // The 1 is read at offset 2; the next skip stops on the 2 at offset 4, where the count ends
    // the loop.
    EXPECT_EQ(FontUtils::SetDesignAxesFromName(three, one, 1), three + 4);
    EXPECT_EQ(one[0], 1.0f);

    // A value too large for 16.16 is held at the largest one.
    int32_t fixed[2] = {0, 0};
    // 32767 * 65536 still fits in 32 bits, while 32768 * 65536 is one more than INT32_MAX.
    FontUtils::SetDesignAxesFromName("X_32767_32768", fixed, 2);
    EXPECT_EQ(fixed[0], 32767 * 65536);
    EXPECT_EQ(fixed[1], INT32_MAX);

    EXPECT_EQ(FontUtils::SetDesignAxesFromName(nullptr, fixed, 2), nullptr);
    // Without values nothing is read.
    const char* five = "A_5";
    // The cast picks the overload, as a bare nullptr would fit both. The first skip still happens,
    // hence offset 2.
    EXPECT_EQ(FontUtils::SetDesignAxesFromName(five, static_cast<int32_t*>(nullptr), 2), five + 2);
}

} // namespace
