#include "FontCatalogue.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>

namespace fontane {

namespace {

// Family names documents and the engine's generic families ask for, which
// installations commonly meet with metric-compatible families.
const char* const kWellKnownNames[] = {
    "Arial", "Arial Narrow", "Helvetica", "Helvetica Narrow", "Times New Roman", "Times", "Courier New",
    "Courier", "Garamond", "Verdana", "Georgia", "Comic Sans MS", "Zapf Chancery", "Palatino",
    "Bookman", "Cambria", "Calibri", "Symbol",
};

std::string folded(const std::string& name)
{
    std::string key = name;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::string stringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return std::string();
    return reinterpret_cast<const char*>(value);
}

double numberOf(FcPattern* pattern, const char* object, double fallback)
{
    double value = 0;
    if (FcPatternGetDouble(pattern, object, 0, &value) == FcResultMatch)
        return value;
    int integer = 0;
    if (FcPatternGetInteger(pattern, object, 0, &integer) == FcResultMatch)
        return integer;
    return fallback;
}

} // namespace

// One font as fontconfig lists it, with what orders it in its family:
// upright before slanted, then nearest to regular weight and width.
struct FontCatalogue::Listed {
    FontNames names;
    std::string path;
    int index;
    double slant, weightDistance, widthDistance;

    auto order() const
    {
        return std::tie(slant, weightDistance, widthDistance, names.postScript, path, index);
    }
};

FontCatalogue* FontCatalogue::create()
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return nullptr;
    std::unique_ptr<FontCatalogue> catalogue(new FontCatalogue());
    FcPattern* pattern = FcPatternBuild(nullptr, FC_OUTLINE, FcTypeBool, FcTrue, static_cast<char*>(nullptr));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME, FC_FULLNAME,
                                            FC_WEIGHT, FC_SLANT, FC_WIDTH, static_cast<char*>(nullptr));
    FcFontSet* set = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    std::vector<Listed> listed;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        Listed entry;
        entry.names.family = stringOf(font, FC_FAMILY);
        entry.names.postScript = stringOf(font, FC_POSTSCRIPT_NAME);
        entry.names.full = stringOf(font, FC_FULLNAME);
        entry.path = stringOf(font, FC_FILE);
        entry.index = static_cast<int>(numberOf(font, FC_INDEX, 0));
        // The named instances of a variable font are the font itself at
        // other design coordinates: it is listed once, with its axes.
        if (entry.names.family.empty() || entry.path.empty() || entry.index < 0 || (entry.index >> 16) != 0)
            continue;
        entry.slant = numberOf(font, FC_SLANT, FC_SLANT_ROMAN);
        entry.weightDistance = std::abs(numberOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR);
        entry.widthDistance = std::abs(numberOf(font, FC_WIDTH, FC_WIDTH_NORMAL) - FC_WIDTH_NORMAL);
        listed.push_back(std::move(entry));
    }
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);

    catalogue->addInstalledFonts(listed);
    catalogue->addWellKnownNames(config);
    FcConfigDestroy(config);
    return catalogue.release();
}

FontCatalogue::~FontCatalogue()
{
    for (Font* font : m_fonts)
        font->release();
}

void FontCatalogue::addInstalledFonts(std::vector<Listed>& listed)
{
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        const std::string familyA = folded(a.names.family), familyB = folded(b.names.family);
        if (familyA != familyB)
            return familyA < familyB;
        return a.order() < b.order();
    });
    m_fonts.reserve(listed.size());
    for (Listed& entry : listed) {
        const std::string family = folded(entry.names.family);
        auto group = m_groupByName.find(family);
        if (group == m_groupByName.end()) {
            group = m_groupByName.emplace(family, m_groups.size()).first;
            m_groups.push_back(WynFontGroup{entry.names.family, {}, false});
        }
        const std::string postScript = folded(entry.names.postScript), full = folded(entry.names.full);
        Font* font = Font::installed(std::move(entry.names), std::move(entry.path), entry.index);
        m_fonts.push_back(font);
        m_groups[group->second].fonts.push_back(font);
        if (!postScript.empty())
            m_byPostScriptName.emplace(postScript, font);
        if (!full.empty())
            m_byFullName.emplace(full, font);
    }
}

void FontCatalogue::addWellKnownNames(FcConfig* config)
{
    const size_t installedGroups = m_groups.size();
    for (const char* name : kWellKnownNames) {
        if (m_groupByName.count(folded(name)))
            continue;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern)
            continue;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        // Only a firm binding makes the name a group: a weak one is a mere
        // fallback, which would answer for fonts the system lacks.
        FcValue value;
        FcValueBinding binding;
        for (int i = 1; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
            if (binding != FcValueBindingStrong || value.type != FcTypeString)
                continue;
            auto target = m_groupByName.find(folded(reinterpret_cast<const char*>(value.u.s)));
            if (target == m_groupByName.end() || target->second >= installedGroups)
                continue;
            m_groupByName.emplace(folded(name), m_groups.size());
            m_groups.push_back(WynFontGroup{name, m_groups[target->second].fonts, true});
            break;
        }
        FcPatternDestroy(pattern);
    }
}

WynFontGroup* FontCatalogue::group(int32_t index)
{
    if (index < 0 || index >= groupCount())
        return nullptr;
    return &m_groups[static_cast<size_t>(index)];
}

WynFontGroup* FontCatalogue::namedGroup(const char* name)
{
    if (!name)
        return nullptr;
    auto found = m_groupByName.find(folded(name));
    return found == m_groupByName.end() ? nullptr : &m_groups[found->second];
}

Font* FontCatalogue::find(const std::string& name, bool& fauxed)
{
    fauxed = false;
    const std::string key = folded(name);
    for (const auto* names : {&m_byPostScriptName, &m_byFullName}) {
        auto found = names->find(key);
        if (found != names->end())
            return found->second;
    }
    WynFontGroup* family = namedGroup(name.c_str());
    if (!family || family->fonts.empty())
        return nullptr;
    fauxed = family->isAlias;
    return family->fonts.front();
}

} // namespace fontane
