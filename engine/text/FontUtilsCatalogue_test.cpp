// Matching family names to font groups, choosing faces and finding fonts
// by name, against a font engine whose catalogue each test writes.
#include "FontUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SVGContextAdapter.h"
#include "SVGWynUtils.h"
#include "SVGZygPortStatics.h"

namespace {

struct FakeFont {
    std::map<std::string, std::vector<unsigned char>> values;

    template <class T>
    FakeFont& set(const char* key, std::vector<T> items)
    {
        std::vector<unsigned char>& bytes = values[key];
        bytes.resize(items.size() * sizeof(T));
        std::memcpy(bytes.data(), items.data(), bytes.size());
        return *this;
    }
    FakeFont& setText(const char* key, const std::string& text)
    {
        values[key].assign(text.c_str(), text.c_str() + text.size() + 1);
        return *this;
    }
    FakeFont& setInt(const char* key, int32_t value) { return set<int32_t>(key, {value}); }
};

struct FakeGroup {
    std::string name;
    std::vector<FakeFont*> fonts;
};

// The catalogue the entries below answer from, and a journal of the
// questions that matter.
struct FakeCatalogue {
    std::vector<std::unique_ptr<FakeFont>> fonts;
    std::vector<FakeGroup> groups;
    std::map<std::string, FakeFont*> byName;
    std::map<std::string, std::string> postScriptNames;
    std::vector<std::string> journal;

    FakeFont& font()
    {
        fonts.push_back(std::make_unique<FakeFont>());
        return *fonts.back();
    }
    void group(const std::string& name, std::vector<FakeFont*> members = {})
    {
        groups.push_back(FakeGroup{name, std::move(members)});
    }
};

FakeCatalogue* g_catalogue = nullptr;

FakeFont* fontOf(WynFontDict* font)
{
    return reinterpret_cast<FakeFont*>(font);
}

WynFontDict* dictOf(FakeFont* font)
{
    return reinterpret_cast<WynFontDict*>(font);
}

WynFontGroup* groupAt(size_t index)
{
    return reinterpret_cast<WynFontGroup*>(&g_catalogue->groups[index]);
}

int32_t fakeNumFontGroups(void*, const char* key)
{
    return std::strcmp(key, "familyname") == 0 ? static_cast<int32_t>(g_catalogue->groups.size()) : 0;
}

WynFontGroup* fakeIndexedFontGroup(void*, const char*, int32_t index, char** name)
{
    g_catalogue->journal.push_back("indexed group");
    if (index < 0 || static_cast<size_t>(index) >= g_catalogue->groups.size())
        return nullptr;
    *name = const_cast<char*>(g_catalogue->groups[index].name.c_str());
    return groupAt(index);
}

WynFontGroup* fakeNamedFontGroup(void*, const char*, const char* name, int32_t*)
{
    g_catalogue->journal.push_back(std::string("named group ") + name);
    for (size_t i = 0; i < g_catalogue->groups.size(); ++i) {
        if (g_catalogue->groups[i].name == name)
            return groupAt(i);
    }
    return nullptr;
}

int32_t fakeNumFontsInGroup(void*, WynFontGroup* group)
{
    g_catalogue->journal.push_back("fonts of " + reinterpret_cast<FakeGroup*>(group)->name);
    return static_cast<int32_t>(reinterpret_cast<FakeGroup*>(group)->fonts.size());
}

WynFontDict* fakeIndexedFont(void*, WynFontGroup* group, int32_t index)
{
    return dictOf(reinterpret_cast<FakeGroup*>(group)->fonts.at(index));
}

int32_t fakeGetVal(WynFontDict* font, const char* key, void* buffer, uint32_t size)
{
    const auto found = fontOf(font)->values.find(key);
    if (found == fontOf(font)->values.end() || found->second.size() > size)
        return 0;
    std::memcpy(buffer, found->second.data(), found->second.size());
    return static_cast<int32_t>(found->second.size());
}

WynFontDict* fakeFindOrFaux(void*, const char* name, tagFontPolicy* policy, tagSearchParam*,
                            tagWynFindOrFauxStatus* status)
{
    g_catalogue->journal.push_back(std::string("find ") + name);
    EXPECT_NE(policy, nullptr);
    EXPECT_NE(status, nullptr);
    const auto found = g_catalogue->byName.find(name);
    return found == g_catalogue->byName.end() ? nullptr : dictOf(found->second);
}

uint8_t fakePostScriptName(void*, const char* menuName, const int32_t* length, tagWynOSFontAttrib*, char* buffer,
                           int32_t* size, int32_t, int32_t, int32_t)
{
    g_catalogue->journal.push_back(std::string("menu name ") + menuName + " " + std::to_string(*size));
    EXPECT_EQ(*length, static_cast<int32_t>(std::strlen(menuName)));
    const auto found = g_catalogue->postScriptNames.find(menuName);
    if (found == g_catalogue->postScriptNames.end())
        return kWynStatusUnknown;
    const int32_t needed = static_cast<int32_t>(found->second.size() + 1);
    // The whole announced buffer is written, so that one shorter than
    // announced shows.
    std::memset(buffer, 'x', static_cast<size_t>(*size));
    if (needed > *size) {
        *size = needed;
        return kWynStatusBufferTooSmall;
    }
    std::memcpy(buffer, found->second.c_str(), static_cast<size_t>(needed));
    *size = needed;
    return kWynStatusOK;
}

class CatalogueContext : public SVGContextAdapter {
public:
    void* getFontContext() override { return &m_fontContext; }
    SVGDocument* getDocument() override { return nullptr; }

private:
    int m_fontContext = 0;
};

class FontCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_catalogue = &m_catalogue;
        _SVGVelmarFunctionTable table{};
        table.WynGetNumFontGroups = fakeNumFontGroups;
        table.WynGetIndexedFontGroup = fakeIndexedFontGroup;
        table.WynGetNamedFontGroup = fakeNamedFontGroup;
        table.WynGetNumFontsInGroup = fakeNumFontsInGroup;
        table.WynGetIndexedFont = fakeIndexedFont;
        table.WynGetVal = fakeGetVal;
        table.WynFindOrFauxFont = fakeFindOrFaux;
        table.WynGetPSNameFromMenuName = fakePostScriptName;
        SVGZygPortStatics::registerVelmarFunctions(table);
        SVGWynUtils::Init();
    }

    void TearDown() override
    {
        SVGWynUtils::Cleanup();
        SVGZygPortStatics::registerVelmarFunctions(_SVGVelmarFunctionTable{});
        g_catalogue = nullptr;
    }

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
    EXPECT_EQ(groupNames("Helvetica"), Names());
    // The capacity bounds what is added.
    EXPECT_EQ(groupNames("Times Bold", 1), Names({"Times"}));

    m_catalogue.groups.erase(m_catalogue.groups.begin() + 1);
    // Pass 1: without the last word.
    EXPECT_EQ(groupNames("Times New Roman"), Names({"Times", "Times-Roman"}));
}

TEST_F(FontCatalogueTest, AFamilyOfOnlyStyleWordsIsLookedUpByItsExactName)
{
    m_catalogue.group("Bold");
    m_catalogue.group("Boldly");
    takeJournal();
    EXPECT_EQ(groupNames("Bold"), Names({"Bold"}));
    EXPECT_EQ(takeJournal(), "named group Bold");
    // Found or not, the search ends there.
    EXPECT_EQ(groupNames("Italic"), Names());
    EXPECT_EQ(takeJournal(), "named group Italic");
}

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
    EXPECT_EQ(FontUtils::GetGenericFontGroup(context, XPString("cursive")), nullptr);
    EXPECT_EQ(FontUtils::GetGenericFontGroup(context, XPString("Times")), nullptr);

    const char* const names[] = {"Nothing", nullptr, "Courier New", "Times"};
    int index = -1;
    WynFontGroup* group = FontUtils::FindAvailableFontFamily(context, names, 4, index);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(reinterpret_cast<FakeGroup*>(group)->name, "Courier");
    EXPECT_EQ(index, 2);
    const char* const unknown[] = {"Nothing", "Else"};
    EXPECT_EQ(FontUtils::FindAvailableFontFamily(context, unknown, 2, index), nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(FontUtils::FindAvailableFontFamily(context, nullptr, 2, index), nullptr);
}

TEST_F(FontCatalogueTest, TheBestFaceOfAFamilyIsTakenWithItsPropertiesAndName)
{
    FakeFont& regular = m_catalogue.font().setText("fontname", "Arial-Regular").setInt("weightclass", 400);
    FakeFont& bold = m_catalogue.font().setText("fontname", "Arial-Bold").setInt("weightclass", 700);
    FakeFont& italic = m_catalogue.font().setText("fontname", "Arial-BoldItalic").setInt("weightclass", 700);
    italic.setInt("angleclass", 1).setInt("widthclass", 3);
    m_catalogue.group("Arial", {&regular, &italic, &bold});
    void* context = m_context.getFontContext();

    SVGFontProperties request{kSVGFontStyleNormal, kSVGFontVariantNormal, kSVGFontWeight700,
                              kSVGFontStretchNormal};
    int quality = 1000;
    XPString face;
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Arial"), &request, &quality, &face), dictOf(&bold));
    EXPECT_EQ(quality, 0);
    EXPECT_EQ(face, XPString("Arial-Bold"));

    // Italic and condensed (width class 3): the italic face, as it is.
    const SVGFontProperties smallCapsItalic{kSVGFontStyleItalic, kSVGFontVariantSmallCaps, kSVGFontWeight900,
                                            kSVGFontStretchCondensed};
    request = smallCapsItalic;
    quality = 1000;
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Arial"), &request, &quality, &face), dictOf(&italic));
    EXPECT_EQ(quality, 50 + 20);
    EXPECT_EQ(request, (SVGFontProperties{kSVGFontStyleItalic, kSVGFontVariantNormal, kSVGFontWeight700,
                                          kSVGFontStretchCondensed}));
    EXPECT_EQ(face, XPString("Arial-BoldItalic"));

    // Only a strictly better face is taken; otherwise nothing changes.
    request = smallCapsItalic;
    quality = 0;
    takeJournal();
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Arial"), &request, &quality, &face), nullptr);
    EXPECT_EQ(takeJournal().find("fonts of"), std::string::npos);
    quality = 70;
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Arial"), &request, &quality, &face), nullptr);
    EXPECT_EQ(quality, 70);
    EXPECT_EQ(request, smallCapsItalic);
    EXPECT_EQ(face, XPString("Arial-BoldItalic"));
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Nothing"), &request, &quality, &face), nullptr);
}

FakeFont& multipleMaster(FakeCatalogue& catalogue, const char* name)
{
    static const char* const kAxisNames[] = {"Weight", "Width", "Optical"};
    return catalogue.font()
        .setText("fontname", name)
        .setInt("numdesignaxes", 3)
        .set<const char*>("designaxes", {kAxisNames[0], kAxisNames[1], kAxisNames[2]})
        .set<int32_t>("designaxeslimits", {200 << 16, 900 << 16, 300 << 16, 700 << 16, 6 << 16, 72 << 16})
        .set<int32_t>("defaultdesignvector", {400 << 16, 500 << 16, 12 << 16 | 0x8000})
        .setInt("weightclass", 400);
}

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
    EXPECT_EQ(request.weight, static_cast<SVGFontWeight>(5));
    EXPECT_EQ(request.stretch, kSVGFontStretchExpanded);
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
    EXPECT_EQ(face, XPString("BarMM_200_wt"));
    EXPECT_EQ(request.weight, static_cast<SVGFontWeight>(5));
}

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
    EXPECT_EQ(takeJournal(), "find Garamond Bold, menu name Garamond Bold 511, find Garamond-Bold");
    // Now from the cache.
    EXPECT_EQ(FontUtils::FindFont(&m_context, XPString("Garamond Bold"), nullptr), dictOf(&font));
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
    EXPECT_EQ(takeJournal(), "find Long, menu name Long 511, menu name Long 703, find " + longName);

    // A size beyond reason is not allocated: the name counts as unknown.
    m_catalogue.postScriptNames["Huge"] = std::string(100000, 'h');
    EXPECT_EQ(FontUtils::FindFont(&m_context, XPString("Huge"), nullptr), nullptr);
    EXPECT_EQ(takeJournal(), "find Huge, menu name Huge 511");
    XPString cached("untouched");
    EXPECT_TRUE(SVGWynUtils::PostScriptNameFromCache("Huge", cached));
    EXPECT_TRUE(cached.empty());
}

TEST_F(FontCatalogueTest, WithoutEngineEntriesNothingIsFound)
{
    m_catalogue.group("Times");
    SVGZygPortStatics::registerVelmarFunctions(_SVGVelmarFunctionTable{});
    void* context = m_context.getFontContext();
    EXPECT_EQ(groupNames("Times"), Names());
    EXPECT_EQ(FontUtils::GetGenericFontGroup(context, XPString("serif")), nullptr);
    SVGFontProperties request = kSVGDefaultFontProperties;
    int quality = 1000;
    XPString face("untouched");
    EXPECT_EQ(FontUtils::FindFontByFamily(context, XPString("Times"), &request, &quality, &face), nullptr);
    EXPECT_EQ(request, kSVGDefaultFontProperties);
    EXPECT_EQ(quality, 1000);
    EXPECT_EQ(face, XPString("untouched"));
    EXPECT_EQ(FontUtils::FindFont(&m_context, XPString("Times"), nullptr), nullptr);
    EXPECT_EQ(FontUtils::FindFont(nullptr, XPString("Times"), nullptr), nullptr);
    EXPECT_EQ(takeJournal(), "");
}

} // namespace
