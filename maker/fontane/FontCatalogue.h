// A font context (the engine's void* context): the installed fonts as
// fontconfig lists them, in groups by family, and the well-known family
// names that fontconfig binds firmly to an installed family.
#ifndef FONTANE_FONT_CATALOGUE_H
#define FONTANE_FONT_CATALOGUE_H

#include "Font.h"
#include "StyleWords.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct WynFontGroup {
    std::string name;
    std::vector<fontane::Font*> fonts;
    // A well-known name whose fonts belong to another family.
    bool isAlias = false;
};

namespace fontane {

class FontCatalogue {
public:
    // The catalogue of the fontconfig configuration in force (the file
    // FONTCONFIG_FILE names, when set); null when there is none.
    static FontCatalogue* create();
    ~FontCatalogue();
    FontCatalogue(const FontCatalogue&) = delete;
    FontCatalogue& operator=(const FontCatalogue&) = delete;

    int32_t groupCount() const { return static_cast<int32_t>(m_groups.size()); }
    WynFontGroup* group(int32_t index);
    // The group of exactly this name (letter case aside), or null.
    WynFontGroup* namedGroup(const char* name);
    // The installed family fontconfig matches best to a generic family
    // ("serif", "sans-serif", "monospace", "cursive", "fantasy"), so that
    // a generic family always has a face while any font is installed; null
    // for another name or when nothing is installed.
    WynFontGroup* genericGroup(const char* name);

    // The font of exactly this PostScript, full or family name (letter
    // case aside); for a family, its most regular font. A family's name
    // (or the PostScript or full name of one of its fonts) followed by
    // style words asks for the family's font nearest that style; when the
    // family has no bold or no slanted font where one is asked for, its
    // nearest font is emboldened or slanted, fauxed. A font of another
    // width, or of a weight more than 100 away, is fauxed too, and so are
    // the fonts a well-known name answers for the family it stands for.
    // A variable font's PostScript name followed by design coordinates
    // ("Name_700_wt", "Name_400_wt_500_wd", as the engine names instances)
    // asks for that variable font, whose instance the engine makes.
    // Null for any other name: similar families are never offered.
    Font* find(const std::string& name, bool& fauxed);

private:
    FontCatalogue() = default;
    struct Listed;
    void addInstalledFonts(std::vector<Listed>& listed);
    void addWellKnownNames(FcConfig* config);
    void addGenericFamilies(FcConfig* config);

    // The font of exactly this PostScript or full name, or null.
    Font* fontNamed(const std::string& name) const;
    // The variable font an instance name names, or null.
    Font* variableFontOf(const std::string& instanceName) const;
    // The family of a name that is the family's or one of its fonts'; for
    // a font's name, style becomes the font's style.
    WynFontGroup* familyNamed(const std::string& name, FaceStyle& style);
    // The family's font for a style, fauxed when the family lacks it.
    Font* fontInStyle(const WynFontGroup& family, const FaceStyle& style, bool& fauxed);
    Font* fauxFont(Font* base, const FauxStyle& faux);

    std::vector<Font*> m_fonts;
    std::vector<WynFontGroup> m_groups;
    std::unordered_map<std::string, size_t> m_groupByName;
    std::unordered_map<std::string, size_t> m_genericGroups;
    std::unordered_map<std::string, Font*> m_byPostScriptName;
    std::unordered_map<std::string, Font*> m_byFullName;
    std::unordered_map<const Font*, FaceStyle> m_styles;
    std::map<std::pair<const Font*, int>, Font*> m_fauxFonts;
};

} // namespace fontane

#endif // FONTANE_FONT_CATALOGUE_H
