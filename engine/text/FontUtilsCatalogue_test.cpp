// Matching family names to font groups, choosing faces and finding fonts
// by name, against a font engine whose catalogue each test writes.
#include "FontUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FakeFontCatalogue.h"

namespace {

using fonttest::CatalogueContext;
using fonttest::FakeCatalogue;
using fonttest::FakeFont;
using fonttest::FakeGroup;
using fonttest::dictOf;
using fonttest::multipleMaster;

// Runs the catalogue functions of FontUtils against a fake font engine that answers from
// m_catalogue. A test first fills the catalogue with fonts, groups and names, then calls FontUtils
// with the font context of m_context, and compares both the answer and the engine calls noted in
// the journal. The journal is what tells a cached or shortened search from a full one that gives
// the same answer. The engine is installed before each test and removed after it, while the
// catalogue it points to still exists.
class FontCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { fonttest::installFakeFontEngine(&m_catalogue); }
    void TearDown() override { fonttest::removeFakeFontEngine(); }

    // The count goes in as the capacity and comes back as the number found, so only that many
    // slots are read. The pointers are the fake's own groups, which is why they can be cast back
    // to read their names.
    std::vector<std::string> groupNames(const char* family, int capacity = FontUtils::kMaxFontGroups)
    {
        std::vector<WynFontGroup*> groups(static_cast<size_t>(capacity) + 1);
        int count = capacity;
        FontUtils::GetFontGroups(m_context.getFontContext(), family, groups.data(), &count);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(reinterpret_cast<FakeGroup*>(groups[i])->name);
        return names;
    }

    // Empties the journal as it reads it, so each expectation covers just the calls made since the
    // last take.
    std::string takeJournal()
    {
        std::string text;
        for (const std::string& entry : m_catalogue.journal)
            text += (text.empty() ? "" : ", ") + entry;
        m_catalogue.journal.clear();
        return text;
    }

    FakeCatalogue m_catalogue;
    CatalogueContext m_context;
};

using Names = std::vector<std::string>;

// A looser pass counts only when the stricter ones find nothing: while TimesNewRoman is there,
// Times New Roman does not also bring in Times.
TEST_F(FontCatalogueTest, FamiliesMatchGroupsInTheStrictestPassThatFindsAny)
{
    m_catalogue.group("Times");
    m_catalogue.group("TimesNewRoman");
    m_catalogue.group("Times-Roman");
    m_catalogue.group("Century Gothic");
    // Pass 0: the same words.
    EXPECT_EQ(groupNames("Times New Roman"), Names({"TimesNewRoman"}));
    // Pass 0 again: both drop their style words.
    EXPECT_EQ(groupNames("Times Bold"), Names({"Times", "Times-Roman"}));
    // Pass 3: the first word alone.
    EXPECT_EQ(groupNames("Century Old Style"), Names({"Century Gothic"}));
    // No group shares even the first word, so the count comes back as 0.
    EXPECT_EQ(groupNames("Helvetica"), Names());
    // The capacity bounds what is added.
    EXPECT_EQ(groupNames("Times Bold", 1), Names({"Times"}));

    // Removes TimesNewRoman, the one group that matched in the strict pass, so that the same
    // request has to fall through to a looser one.
    m_catalogue.groups.erase(m_catalogue.groups.begin() + 1);
    // Pass 1: without the last word.
    EXPECT_EQ(groupNames("Times New Roman"), Names({"Times", "Times-Roman"}));
}

// Once the style words are dropped, nothing is left to compare word by word, so the name is asked
// for as it stands. Boldly must not match Bold.
TEST_F(FontCatalogueTest, AFamilyOfOnlyStyleWordsIsLookedUpByItsExactName)
{
    m_catalogue.group("Bold");
    m_catalogue.group("Boldly");
    // Clears the journal so that the next take shows the lookup alone.
    takeJournal();
    EXPECT_EQ(groupNames("Bold"), Names({"Bold"}));
    EXPECT_EQ(takeJournal(), "named group Bold");
    // Found or not, the search ends there.
    EXPECT_EQ(groupNames("Italic"), Names());
    // A single call again: a failed exact lookup does not lead on to the looser passes.
    EXPECT_EQ(takeJournal(), "named group Italic");
}

// The order of the generic family's own names decides, not that of the catalogue: serif gives
// TimesNewRoman although Times was added first.
TEST_F(FontCatalogueTest, GenericFamiliesTryTheirNamesInOrder)
{
    m_catalogue.group("Times");
    m_catalogue.group("TimesNewRoman");
    m_catalogue.group("Courier");
    void* context = m_context.getFontContext();
    for (const char* serif : {"serif", "Serif", "SERIF"}) {
        WynFontGroup* group = FontUtils::GetGenericFontGroup(context, XPString(serif));
        ASSERT_NE(group, nullptr) << serif;
        EXPECT_EQ(reinterpret_cast<FakeGroup*>(group)->name, "TimesNewRoman");
    }
    WynFontGroup* monospace = FontUtils::GetGenericFontGroup(context, XPString("monospace"));
    ASSERT_NE(monospace, nullptr);
    EXPECT_EQ(reinterpret_cast<FakeGroup*>(monospace)->name, "Courier");
    // Two different reasons for null: cursive is a generic name for which this catalogue has no
    // group, while Times has a group but is not a generic name.
    EXPECT_EQ(FontUtils::GetGenericFontGroup(context, XPString("cursive")), nullptr);
    EXPECT_EQ(FontUtils::GetGenericFontGroup(context, XPString("Times")), nullptr);

    // A null entry is passed over but still takes up a position, so Courier New, which finds the
    // Courier group, is reported at index 2.
    const char* const names[] = {"Nothing", nullptr, "Courier New", "Times"};
    int index = -1;
    WynFontGroup* group = FontUtils::FindAvailableFontFamily(context, names, 4, index);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(reinterpret_cast<FakeGroup*>(group)->name, "Courier");
    EXPECT_EQ(index, 2);
    const char* const unknown[] = {"Nothing", "Else"};
    EXPECT_EQ(FontUtils::FindAvailableFontFamily(context, unknown, 2, index), nullptr);
    // Here 2 is the length of the list, the answer for no match, and not a position in it.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(FontUtils::FindAvailableFontFamily(context, nullptr, 2, index), nullptr);
}

TEST_F(FontCatalogueTest, TheBestFaceOfAFamilyIsTakenWithItsPropertiesAndName)
{
    FakeFont& regular = m_catalogue.font().setText("fontname", "Arial-Regular").setInt("weightclass", 400);
    FakeFont& bold = m_catalogue.font().setText("fontname", "Arial-Bold").setInt("weightclass", 700);
    FakeFont& italic = m_catalogue.font().setText("fontname", "Arial-BoldItalic").setInt("weightclass", 700);
    italic.setInt("angleclass", 1).setInt("widthclass", 3);
    // The bold face comes last, so taking the first acceptable face would fail the first request
    // below.
    m_catalogue.group("Arial", {&regular, &italic, &bold});
    void* context = m_context.getFontContext();

    SVGFontProperties request{kSVGFontStyleNormal, kSVGFontVariantNormal, kSVGFontWeight700,
                              kSVGFontStretchNormal};
    int quality = 1000;
    XPString face;
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Arial"), &request, &quality, &face), dictOf(&bold));
    // The bold face matches in every property. The regular one would score 30, for three steps of
    // weight from 700 down to 400.
    EXPECT_EQ(quality, 0);
    EXPECT_EQ(face, XPString("Arial-Bold"));

    // Italic and condensed (width class 3): the italic face, as it is.
    const SVGFontProperties smallCapsItalic{kSVGFontStyleItalic, kSVGFontVariantSmallCaps, kSVGFontWeight900,
                                            kSVGFontStretchCondensed};
    request = smallCapsItalic;
    quality = 1000;
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Arial"), &request, &quality, &face), dictOf(&italic));
    // 50 for the small caps the face lacks and 20 for two steps of weight, 900 against 700. Style
    // and stretch agree and add nothing.
    EXPECT_EQ(quality, 50 + 20);
    // The request has been overwritten with what the face really is, so its small caps and weight
    // 900 are gone. A caller that needs its request again must keep a copy, as smallCapsItalic
    // does here.
    EXPECT_EQ(request, (SVGFontProperties{kSVGFontStyleItalic, kSVGFontVariantNormal, kSVGFontWeight700,
                                          kSVGFontStretchCondensed}));
    EXPECT_EQ(face, XPString("Arial-BoldItalic"));

    // Only a strictly better face is taken; otherwise nothing changes.
    request = smallCapsItalic;
    // No face can score below 0, so the search can stop early: the journal shows that the fonts of
    // the group were not even listed.
    quality = 0;
    takeJournal();
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Arial"), &request, &quality, &face), nullptr);
    EXPECT_EQ(takeJournal().find("fonts of"), std::string::npos);
    // Exactly the score of the italic face, and a tie is not enough to take it.
    quality = 70;
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Arial"), &request, &quality, &face), nullptr);
    EXPECT_EQ(quality, 70);
    EXPECT_EQ(request, smallCapsItalic);
    // Still the name from the earlier successful call, since a failed search writes none of its
    // outputs.
    EXPECT_EQ(face, XPString("Arial-BoldItalic"));
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Nothing"), &request, &quality, &face), nullptr);
}

// The request lies outside the font's limits on both axes. The name, the properties and the
// quality must all describe the clamped instance and not the request.
TEST_F(FontCatalogueTest, AMultipleMasterFontNamesTheInstanceClampedIntoItsAxes)
{
    FakeFont& font = multipleMaster(m_catalogue, "FooMM");
    m_catalogue.group("Foo", {&font});
    void* context = m_context.getFontContext();

    SVGFontProperties request{kSVGFontStyleNormal, kSVGFontVariantNormal, kSVGFontWeight100,
                              kSVGFontStretchUltraExpanded};
    int quality = 1000;
    XPString face;
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Foo"), &request, &quality, &face), dictOf(&font));
    // Width limits 300 and 700 become the width classes 3 and 7: stretch
    // codes 4 and 8.
    EXPECT_EQ(face, XPString("FooMM_200_wt_700_wd_12_xx"));
    // Code 5 is weight 200, one above the code of weight 100.
    EXPECT_EQ(request.weight, static_cast<SVGFontWeight>(5));
    EXPECT_EQ(request.stretch, kSVGFontStretchExpanded);
    // 10 for the one step of weight from 100 to 200, and 8 for two steps of stretch from
    // ultra-expanded to expanded.
    EXPECT_EQ(quality, 10 + 8);

    // Without all of its axis information it is a plain font.
    font.values.erase("defaultdesignvector");
    request = kSVGDefaultFontProperties;
    request.weight = kSVGFontWeight100;
    quality = 1000;
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Foo"), &request, &quality, &face), dictOf(&font));
    EXPECT_EQ(face, XPString("FooMM"));
    EXPECT_EQ(request.weight, kSVGFontWeight400);
}

TEST_F(FontCatalogueTest, AWeightAxisAloneGivesTheWeightPiece)
{
    static const char* const kWeight[] = {"Weight"};
    FakeFont& font = m_catalogue.font()
                         .setText("fontname", "BarMM")
                         .setInt("numdesignaxes", 1)
                         .set<const char*>("designaxes", {kWeight[0]})
                         .set<int32_t>("designaxeslimits", {200 << 16, 900 << 16})
                         .set<int32_t>("defaultdesignvector", {400 << 16});
    m_catalogue.group("Bar", {&font});
    SVGFontProperties request = kSVGDefaultFontProperties;
    request.weight = kSVGFontWeight100;
    int quality = 1000;
    XPString face;
    EXPECT_EQ(FontUtils::FindFontByFamily(m_context.getFontContext(), XPString("Bar"), &request, &quality, &face),
              dictOf(&font));
    // The requested 100 is raised to the lower limit 200; the default of 400 does not replace it.
    // With no width axis the name has no width piece.
    EXPECT_EQ(face, XPString("BarMM_200_wt"));
    EXPECT_EQ(request.weight, static_cast<SVGFontWeight>(5));
}

// The engine is asked for the part of the name up to and including MM. The axis values after it
// play no part in finding the font.
TEST_F(FontCatalogueTest, AnInstanceNameAsksForItsBaseFont)
{
    FakeFont& font = multipleMaster(m_catalogue, "FooMM");
    m_catalogue.byName["FooMM"] = &font;
    EXPECT_EQ(FontUtils::FindFont(&m_context, XPString("FooMM_400_wt_500_wd"), nullptr), dictOf(&font));
    EXPECT_EQ(takeJournal(), "find FooMM");

    // Past its 253rd character the marker is part of the name.
    const std::string farName = std::string(253, 'a') + "MM_400_wt";
    EXPECT_EQ(FontUtils::FindFont(&m_context, XPString(farName.c_str()), nullptr), nullptr);
    EXPECT_EQ(takeJournal(), "find " + farName + ", menu name " + farName + " 511");
}

// The first search makes two calls, by font name and by menu name. When both fail the name is
// remembered as unknown, and the second search makes no call at all.
TEST_F(FontCatalogueTest, UnknownNamesAreAskedAboutOnce)
{
    tagWynFindOrFauxStatus status{};
    EXPECT_EQ(FontUtils::FindFont(&m_context, XPString("No Such Font"), &status), nullptr);
    EXPECT_EQ(takeJournal(), "find No Such Font, menu name No Such Font 511");
    EXPECT_EQ(FontUtils::FindFont(&m_context, XPString("No Such Font"), &status), nullptr);
    EXPECT_EQ(takeJournal(), "");
}

TEST_F(FontCatalogueTest, MenuNamesAreFoundByTheirPostScriptNames)
{
    FakeFont& font = m_catalogue.font();
    m_catalogue.byName["Garamond-Bold"] = &font;
    m_catalogue.postScriptNames["Garamond Bold"] = "Garamond-Bold";
    EXPECT_EQ(FontUtils::FindFont(&m_context, XPString("Garamond Bold"), nullptr), dictOf(&font));
    // The name fails as a font name, is translated as a menu name, and the PostScript name that
    // comes back is then looked up.
    EXPECT_EQ(takeJournal(), "find Garamond Bold, menu name Garamond Bold 511, find Garamond-Bold");
    // Now from the cache.
    EXPECT_EQ(FontUtils::FindFont(&m_context, XPString("Garamond Bold"), nullptr), dictOf(&font));
    // The cache holds the PostScript name and not the font, so the engine is still asked for the
    // font itself, but the first two calls are spared.
    EXPECT_EQ(takeJournal(), "find Garamond-Bold");
    XPString cached;
    EXPECT_TRUE(SVGWynUtils::PostScriptNameFromCache("Garamond Bold", cached));
    EXPECT_EQ(cached, XPString("Garamond-Bold"));
}

TEST_F(FontCatalogueTest, ALongPostScriptNameIsAskedForAgainInABufferOfTheSizeNeeded)
{
    const std::string longName(700, 'p');
    FakeFont& font = m_catalogue.font();
    m_catalogue.byName[longName] = &font;
    m_catalogue.postScriptNames["Long"] = longName;
    EXPECT_EQ(FontUtils::FindFont(&m_context, XPString("Long"), nullptr), dictOf(&font));
    // The first request allows 511, too little for the 700 letters, so the name is asked for once
    // more with 703.
    EXPECT_EQ(takeJournal(), "find Long, menu name Long 511, menu name Long 703, find " + longName);

    // A size beyond reason is not allocated: the name counts as unknown.
    m_catalogue.postScriptNames["Huge"] = std::string(100000, 'h');
    EXPECT_EQ(FontUtils::FindFont(&m_context, XPString("Huge"), nullptr), nullptr);
    // There is no second menu name call, unlike for the 700-letter name.
    EXPECT_EQ(takeJournal(), "find Huge, menu name Huge 511");
    XPString cached("untouched");
    // An entry with an empty name is how the cache records an unknown name: the lookup succeeds
    // and clears the output.
    EXPECT_TRUE(SVGWynUtils::PostScriptNameFromCache("Huge", cached));
    EXPECT_TRUE(cached.empty());
}

TEST_F(FontCatalogueTest, WithoutEngineEntriesNothingIsFound)
{
    // The group is there, so an empty answer below comes from the missing engine entries and not
    // from an empty catalogue.
    m_catalogue.group("Times");
    // Replaces the functions installed in SetUp with a table whose entries are all null.
    SVGZygPortStatics::registerVelmarFunctions(_SVGVelmarFunctionTable{});
    void* context = m_context.getFontContext();
    EXPECT_EQ(groupNames("Times"), Names());
    EXPECT_EQ(FontUtils::GetGenericFontGroup(context, XPString("serif")), nullptr);
    SVGFontProperties request = kSVGDefaultFontProperties;
    int quality = 1000;
    // Preset values in the request, the quality and the name show that a search without an engine
    // leaves its outputs alone.
    XPString face("untouched");
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Times"), &request, &quality, &face), nullptr);
    EXPECT_EQ(request, kSVGDefaultFontProperties);
    EXPECT_EQ(quality, 1000);
    EXPECT_EQ(face, XPString("untouched"));
    EXPECT_EQ(FontUtils::FindFont(&m_context, XPString("Times"), nullptr), nullptr);
    // A null context is accepted and answers null.
    EXPECT_EQ(FontUtils::FindFont(nullptr, XPString("Times"), nullptr), nullptr);
    EXPECT_EQ(takeJournal(), "");
}

} // namespace
