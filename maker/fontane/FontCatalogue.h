// A font context (the engine's void* context): the installed fonts as
// fontconfig lists them, in groups by family, and the well-known family
// names that fontconfig binds firmly to an installed family.
#ifndef FONTANE_FONT_CATALOGUE_H
#define FONTANE_FONT_CATALOGUE_H

#include "Font.h"

#include <fontconfig/fontconfig.h>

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

    // The font of exactly this PostScript, full or family name (letter
    // case aside); for a family, its most regular font. A well-known name
    // answers the font of the family it stands for, fauxed. Null for any
    // other name: similar fonts are never offered.
    Font* find(const std::string& name, bool& fauxed);

private:
    FontCatalogue() = default;
    struct Listed;
    void addInstalledFonts(std::vector<Listed>& listed);
    void addWellKnownNames(FcConfig* config);

    std::vector<Font*> m_fonts;
    std::vector<WynFontGroup> m_groups;
    std::unordered_map<std::string, size_t> m_groupByName;
    std::unordered_map<std::string, Font*> m_byPostScriptName;
    std::unordered_map<std::string, Font*> m_byFullName;
};

} // namespace fontane

#endif // FONTANE_FONT_CATALOGUE_H
