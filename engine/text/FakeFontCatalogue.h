// A font engine whose catalogue a test writes: groups listed under
// "familyname" with their fonts, font values by key, fonts found by name,
// PostScript names of menu names, and a journal of the questions that
// matter. Header only: no part of the library.
#ifndef FAKE_FONT_CATALOGUE_H
#define FAKE_FONT_CATALOGUE_H

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SVGContextAdapter.h"
#include "SVGWynUtils.h"
#include "SVGZygPortStatics.h"

namespace fonttest {

// Each value is kept as the raw bytes that fakeGetVal later copies out, so the reader must ask for
// a key with the type it was set with.
struct FakeFont {
    std::map<std::string, std::vector<unsigned char>> values;

    // Copies the items byte by byte and replaces an earlier value of the key. Three int32_t items
    // become 12 bytes. T must be trivially copyable; when it is a pointer only the pointer is
    // stored, so what it points to must outlive the font.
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
        // The extra byte is the terminating zero: "abc" is stored as 4 bytes, and fakeGetVal
        // reports 4.
        values[key].assign(text.c_str(), text.c_str() + text.size() + 1);
        return *this;
    }
    FakeFont& setInt(const char* key, int32_t value) { return set<int32_t>(key, {value}); }
};

struct FakeGroup {
    std::string name;
    // Not owned; these point to fonts that the catalogue's font() made.
    std::vector<FakeFont*> fonts;
};

// The catalogue the entries below answer from, and a journal of the
// questions that matter.
struct FakeCatalogue {
    // Held through pointers so that a font keeps its address when the vector grows; that address
    // is the handle the engine entries give out.
    std::vector<std::unique_ptr<FakeFont>> fonts;
    // Group handles are addresses inside this vector, so add every group before the code under
    // test asks for one; a later addition may move them.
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

// Not owned. The entries below read it without a null check, so it must be set before one of them
// is called.
inline FakeCatalogue* g_catalogue = nullptr;

// Undoes dictOf. The engine type is only a label for the pointer here and is never read as such.
inline FakeFont* fontOf(WynFontDict* font)
{
    return reinterpret_cast<FakeFont*>(font);
}

inline WynFontDict* dictOf(FakeFont* font)
{
    return reinterpret_cast<WynFontDict*>(font);
}

inline WynFontGroup* groupAt(size_t index)
{
    return reinterpret_cast<WynFontGroup*>(&g_catalogue->groups[index]);
}

inline int32_t fakeNumFontGroups(void*, const char* key)
{
    return std::strcmp(key, "familyname") == 0 ? static_cast<int32_t>(g_catalogue->groups.size()) : 0;
}

inline WynFontGroup* fakeIndexedFontGroup(void*, const char*, int32_t index, char** name)
{
    // Noted before the range check, so a question with a bad index is in the journal too.
    g_catalogue->journal.push_back("indexed group");
    if (index < 0 || static_cast<size_t>(index) >= g_catalogue->groups.size())
        return nullptr;
    *name = const_cast<char*>(g_catalogue->groups[index].name.c_str());
    return groupAt(index);
}

// Ignores the key, and the first of several groups with the same name wins.
inline WynFontGroup* fakeNamedFontGroup(void*, const char*, const char* name, int32_t*)
{
    g_catalogue->journal.push_back(std::string("named group ") + name);
    for (size_t i = 0; i < g_catalogue->groups.size(); ++i) {
        if (g_catalogue->groups[i].name == name)
            return groupAt(i);
    }
    return nullptr;
}

inline int32_t fakeNumFontsInGroup(void*, WynFontGroup* group)
{
    g_catalogue->journal.push_back("fonts of " + reinterpret_cast<FakeGroup*>(group)->name);
    return static_cast<int32_t>(reinterpret_cast<FakeGroup*>(group)->fonts.size());
}

inline WynFontDict* fakeIndexedFont(void*, WynFontGroup* group, int32_t index)
{
    // Unlike a bad group index, which gives null, a bad font index throws std::out_of_range here.
    return dictOf(reinterpret_cast<FakeGroup*>(group)->fonts.at(index));
}

inline int32_t fakeGetVal(WynFontDict* font, const char* key, void* buffer, uint32_t size)
{
    const auto found = fontOf(font)->values.find(key);
    // A value larger than the buffer is answered like a missing one, with 0 and the buffer
    // untouched: a 4-byte integer asked for with a size of 2 gives 0.
    if (found == fontOf(font)->values.end() || found->second.size() > size)
        return 0;
    std::memcpy(buffer, found->second.data(), found->second.size());
    return static_cast<int32_t>(found->second.size());
}

inline WynFontDict* fakeFindOrFaux(void*, const char* name, tagFontPolicy* policy, tagSearchParam*,
                            tagWynFindOrFauxStatus* status)
{
    g_catalogue->journal.push_back(std::string("find ") + name);
    EXPECT_NE(policy, nullptr);
    EXPECT_NE(status, nullptr);
    const auto found = g_catalogue->byName.find(name);
    return found == g_catalogue->byName.end() ? nullptr : dictOf(found->second);
}

inline uint8_t fakePostScriptName(void*, const char* menuName, const int32_t* length, tagWynOSFontAttrib*, char* buffer,
                           int32_t* size, int32_t, int32_t, int32_t)
{
    // The announced size is noted now because the code below overwrites it with the needed one.
    g_catalogue->journal.push_back(std::string("menu name ") + menuName + " " + std::to_string(*size));
    EXPECT_EQ(*length, static_cast<int32_t>(std::strlen(menuName)));
    const auto found = g_catalogue->postScriptNames.find(menuName);
    if (found == g_catalogue->postScriptNames.end())
        return kWynStatusUnknown;
    const int32_t needed = static_cast<int32_t>(found->second.size() + 1);
    // The whole announced buffer is written, so that one shorter than
    // announced shows.
    std::memset(buffer, 'x', static_cast<size_t>(*size));
    // The needed size counts the terminating zero. A 7-letter name needs 8 bytes; with 4
    // announced, the caller gets size 8 and a buffer of 'x' without a terminator, and can ask
    // again with 8.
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
    // Only its address matters, as a context that is not null; the fake entries ignore the context
    // they are passed.
    int m_fontContext = 0;
};

// A multiple-master font of that name with weight (200 to 900), width
// (300 to 700) and optical-size axes.
inline FakeFont& multipleMaster(FakeCatalogue& catalogue, const char* name)
{
    // Static because "designaxes" stores just these pointers, which must stay valid after the
    // function returns.
    static const char* const kAxisNames[] = {"Weight", "Width", "Optical"};
    // Limits are pairs of lowest and highest per axis, in the order of the names. Axis numbers are
    // fixed point with 16 fraction bits: 400 << 16 is 400.0, and 12 << 16 | 0x8000 is 12.5, as the
    // shift binds before the or. The weight class is a plain integer.
    return catalogue.font()
        .setText("fontname", name)
        .setInt("numdesignaxes", 3)
        .set<const char*>("designaxes", {kAxisNames[0], kAxisNames[1], kAxisNames[2]})
        .set<int32_t>("designaxeslimits", {200 << 16, 900 << 16, 300 << 16, 700 << 16, 6 << 16, 72 << 16})
        .set<int32_t>("defaultdesignvector", {400 << 16, 500 << 16, 12 << 16 | 0x8000})
        .setInt("weightclass", 400);
}

// Makes the catalogue the font engine's, with a fresh font-name cache.
inline void installFakeFontEngine(FakeCatalogue* catalogue)
{
    // Set first, so that an entry called from here on finds its catalogue. The catalogue must live
    // until removeFakeFontEngine.
    g_catalogue = catalogue;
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

inline void removeFakeFontEngine()
{
    // The reverse order of the installation: the cleanup runs while the fake entries and their
    // catalogue are still in place, and the pointer is cleared last.
    SVGWynUtils::Cleanup();
    SVGZygPortStatics::registerVelmarFunctions(_SVGVelmarFunctionTable{});
    g_catalogue = nullptr;
}

} // namespace fonttest

#endif // FAKE_FONT_CATALOGUE_H
