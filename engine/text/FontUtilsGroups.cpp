// Which of the font engine's font groups a family name means, and the
// groups that stand for the generic families.
#include "FontUtils.h"

#include <cstring>
#include <string>

#include "SVGZygPortStatics.h"

namespace {

// Font groups are listed under the family name.
const char kFamilyKey[] = "familyname";
// The installed family the system matches to a generic family.
const char kGenericFamilyKey[] = "genericfamily";

// From strict to loose: all words; without vendor words and the last
// word; also without "new"; then the first word alone (the last pass
// compares only first words).
const int kPassFlags[] = {0, FontUtils::kSplitDropVendorAndLastWord,
                          FontUtils::kSplitDropVendorAndLastWord | FontUtils::kSplitNewIsStyleWord,
                          FontUtils::kSplitDropVendorAndLastWord | FontUtils::kSplitNewIsStyleWord};
const int kFirstWordOnlyPass = 3;

struct SplitName {
    SplitName(const char* name, int flags) { count = FontUtils::SplitFamilyName(name, buffer, words, flags); }
    bool hasWords() const { return count > 0 && words[0][0] != '\0'; }

    char buffer[FontUtils::kSplitBufferSize];
    const char* words[FontUtils::kMaxSplitWords];
    int count = 0;
};

bool namesMatch(const SplitName& family, const SplitName& group, int pass)
{
    if (!group.hasWords() || std::strcmp(family.words[0], group.words[0]) != 0)
        return false;
    if (pass == kFirstWordOnlyPass)
        return true;
    if (family.count != group.count)
        return false;
    for (int i = 1; i < family.count; ++i) {
        if (std::strcmp(family.words[i], group.words[i]) != 0)
            return false;
    }
    return true;
}

struct GenericFamily {
    const char* name;
    const char* const* candidates;
    int count;
};

const char* const kSerif[] = {"TimesNewRoman", "Garamond", "Times", "Orbenza"};
const char* const kSansSerif[] = {"Helvetica", "Arial", "Verdana", "Lucidux"};
const char* const kCursive[] = {"Plumetta", "Zapf-Chancery"};
const char* const kFantasy[] = {"Comic Sans MS", "Gravick"};
const char* const kMonospace[] = {"CourierNew", "Courier"};

template <class T, size_t N>
constexpr int countOf(const T (&)[N])
{
    return static_cast<int>(N);
}

const GenericFamily kGenericFamilies[] = {
    {"serif", kSerif, countOf(kSerif)},
    {"sans-serif", kSansSerif, countOf(kSansSerif)},
    {"cursive", kCursive, countOf(kCursive)},
    {"fantasy", kFantasy, countOf(kFantasy)},
    {"monospace", kMonospace, countOf(kMonospace)},
};

} // namespace

void FontUtils::GetFontGroups(void* fontContext, const char* family, WynFontGroup** groups, int* count)
{
    if (!count)
        return;
    const int capacity = groups ? *count : 0;
    int found = 0;
    const int32_t groupCount = SVGZygPortStatics::WynGetNumFontGroups(fontContext, kFamilyKey);
    for (int pass = 0; pass < countOf(kPassFlags) && found == 0 && capacity > 0; ++pass) {
        const SplitName wanted(family, kPassFlags[pass]);
        if (!wanted.hasWords()) {
            // A name made only of style words (or none) can only be the
            // name of a group itself.
            int32_t reserved = 0;
            if (family) {
                if (WynFontGroup* group =
                        SVGZygPortStatics::WynGetNamedFontGroup(fontContext, kFamilyKey, family, &reserved))
                    groups[found++] = group;
            }
            break;
        }
        for (int32_t index = 0; index < groupCount && found < capacity; ++index) {
            char* groupName = nullptr;
            WynFontGroup* group = SVGZygPortStatics::WynGetIndexedFontGroup(fontContext, kFamilyKey, index, &groupName);
            if (!group || !groupName)
                continue;
            if (namesMatch(wanted, SplitName(groupName, kPassFlags[pass]), pass))
                groups[found++] = group;
        }
    }
    *count = found;
}

WynFontGroup* FontUtils::FindAvailableFontFamily(void* fontContext, const char* const* names, int count, int& index)
{
    if (!names || count <= 0 || !names[0])
        return nullptr;
    for (index = 0; index < count; ++index) {
        if (!names[index])
            continue;
        WynFontGroup* groups[kMaxFontGroups] = {};
        int found = kMaxFontGroups;
        GetFontGroups(fontContext, names[index], groups, &found);
        if (found > 0)
            return groups[0];
    }
    return nullptr;
}

WynFontGroup* FontUtils::GetGenericFontGroup(void* fontContext, const XPString& family)
{
    std::string lowered(family.c_str(), family.length());
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    for (const GenericFamily& generic : kGenericFamilies) {
        if (lowered != generic.name)
            continue;
        int index = 0;
        if (WynFontGroup* group = FindAvailableFontFamily(fontContext, generic.candidates, generic.count, index))
            return group;
        // Whatever the system has installed, its own choice for the
        // generic family: text never goes without glyphs for want of one
        // of the names above.
        int32_t reserved = 0;
        return SVGZygPortStatics::WynGetNamedFontGroup(fontContext, kGenericFamilyKey, generic.name, &reserved);
    }
    return nullptr;
}
