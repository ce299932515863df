#include "FontCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// CSS's generic families, which fontconfig's configuration matches to
// installed families.
const char* const kGenericFamilies[] = {"serif", "sans-serif", "monospace", "cursive", "fantasy"};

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

// Where a name's style words may begin: after a separator, or at a capital
// that follows a small letter (DejaVuSansBold).
bool startsStyle(const std::string& name, size_t at)
{
    if (at == 0 || at >= name.size())
        return false;
    const char previous = name[at - 1], c = name[at];
    return isNameSeparator(previous) ? !isNameSeparator(c) : (c >= 'A' && c <= 'Z' && previous >= 'a' && previous <= 'z');
}

// Takes one design coordinate of an instance name off its end: "_700_wt"
// (weight), "_500_wd" (width) or "_12_xx" (another axis). False when the
// name does not end in one.
bool dropInstancePiece(std::string& name)
{
    static const char* const kAxisWords[] = {"_wt", "_wd", "_xx"};
    for (const char* word : kAxisWords) {
        const size_t wordLength = std::strlen(word);
        if (name.size() <= wordLength || name.compare(name.size() - wordLength, wordLength, word) != 0)
            continue;
        size_t start = name.size() - wordLength;
        const size_t digitsEnd = start;
        while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
            --start;
        if (start == digitsEnd)
            return false;
        if (start > 0 && name[start - 1] == '-')
            --start;
        if (start < 2 || name[start - 1] != '_')
            return false;
        name.erase(start - 1);
        return true;
    }
    return false;
}

// Longer names are no family with style words: reading them is not worth
// its cost.
constexpr size_t kLongestStyledName = 512;

FaceStyle styleOf(FcPattern* font)
{
    FaceStyle style;
    const double weight = FcWeightToOpenTypeDouble(numberOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR));
    if (weight >= 1)
        style.weight = std::min(900, std::max(100, static_cast<int>(std::lround(weight))));
    const double slant = numberOf(font, FC_SLANT, FC_SLANT_ROMAN);
    style.slant = slant >= FC_SLANT_OBLIQUE  ? FaceStyle::kOblique
                  : slant >= FC_SLANT_ITALIC ? FaceStyle::kItalic
                                             : FaceStyle::kUpright;
    // fontconfig's widths are percentages of normal.
    const double width = widthClassFromPercent(numberOf(font, FC_WIDTH, FC_WIDTH_NORMAL));
    style.width = std::min(9, std::max(1, static_cast<int>(std::lround(width))));
    return style;
}

// A name with the words of a faux style added: "DejaVuSans" and
// "Cantarell-Regular" become "DejaVuSans-Bold" and "Cantarell-Bold",
// "DejaVuSans-Bold" becomes "DejaVuSans-BoldOblique" (with separator '-');
// full names take the words apart (separator ' ').
std::string withFauxWords(const std::string& name, const FauxStyle& faux, char separator)
{
    const std::string bold = faux.embolden ? "Bold" : "", oblique = faux.slant ? "Oblique" : "";
    const std::string added = separator == ' ' && !bold.empty() && !oblique.empty() ? bold + " " + oblique
                                                                                      : bold + oblique;
    const size_t cut = name.rfind(separator);
    FaceStyle style;
    if (cut == std::string::npos || !readStyleWords(name.substr(cut + 1), style))
        return name + separator + added;
    const std::string last = folded(name.substr(cut + 1));
    for (const char* regular : {"regular", "roman", "book", "normal", "plain"}) {
        if (last == regular)
            return name.substr(0, cut + 1) + added;
    }
    return name + (separator == ' ' ? " " : "") + added;
}

// The names of a faux font: its base's with the style it adds, so that
// asking for them finds the faux font again.
FontNames fauxNames(const FontNames& base, const FauxStyle& faux)
{
    FontNames names;
    names.family = base.family;
    if (!base.postScript.empty())
        names.postScript = withFauxWords(base.postScript, faux, '-');
    if (!base.full.empty())
        names.full = withFauxWords(base.full, faux, ' ');
    return names;
}

// How far a face is from a style, nearest first: width, then slant (an
// italic stands in for an oblique and the other way round before an
// upright does), then weight (below a medium request the lighter of two
// equally near faces, above it the heavier).
std::tuple<int, int, int> distance(const FaceStyle& face, const FaceStyle& wanted)
{
    int slant = 0;
    if (face.slant != wanted.slant)
        slant = face.slant == FaceStyle::kUpright || wanted.slant == FaceStyle::kUpright ? 2 : 1;
    const int weightSide = wanted.weight >= 500 ? face.weight < wanted.weight : face.weight > wanted.weight;
    return std::make_tuple(std::abs(face.width - wanted.width), slant,
                           2 * std::abs(face.weight - wanted.weight) + weightSide);
}

} // namespace

// One font as fontconfig lists it, with what orders it in its family:
// upright before slanted, then nearest to regular weight and width.
struct FontCatalogue::Listed {
    FontNames names;
    std::string path;
    int index;
    FaceStyle style;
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
        entry.style = styleOf(font);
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
    catalogue->addGenericFamilies(config);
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
        m_styles.emplace(font, entry.style);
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
        // fallback, which would answer for fonts the system lacks. A
        // preferred substitute stands before the name itself.
        FcValue value;
        FcValueBinding binding;
        for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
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

void FontCatalogue::addGenericFamilies(FcConfig* config)
{
    const size_t installedGroups = m_groups.size();
    for (const char* name : kGenericFamilies) {
        FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, name, FC_OUTLINE, FcTypeBool, FcTrue,
                                            static_cast<char*>(nullptr));
        if (!pattern)
            continue;
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        // Every font, best first: the first the catalogue holds answers.
        FcResult result = FcResultNoMatch;
        FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
        for (int i = 0; sorted && i < sorted->nfont; ++i) {
            auto found = m_groupByName.find(folded(stringOf(sorted->fonts[i], FC_FAMILY)));
            if (found != m_groupByName.end() && found->second < installedGroups) {
                m_genericGroups.emplace(name, found->second);
                break;
            }
        }
        if (sorted)
            FcFontSetDestroy(sorted);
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

WynFontGroup* FontCatalogue::genericGroup(const char* name)
{
    if (!name)
        return nullptr;
    auto found = m_genericGroups.find(folded(name));
    return found == m_genericGroups.end() ? nullptr : &m_groups[found->second];
}

Font* FontCatalogue::variableFontOf(const std::string& instanceName) const
{
    std::string base = instanceName;
    bool dropped = false;
    while (dropInstancePiece(base))
        dropped = true;
    Font* font = dropped ? fontNamed(base) : nullptr;
    return font && font->designAxes().count() > 0 ? font : nullptr;
}

Font* FontCatalogue::fontNamed(const std::string& name) const
{
    const std::string key = folded(name);
    for (const auto* names : {&m_byPostScriptName, &m_byFullName}) {
        auto found = names->find(key);
        if (found != names->end())
            return found->second;
    }
    return nullptr;
}

WynFontGroup* FontCatalogue::familyNamed(const std::string& name, FaceStyle& style)
{
    if (WynFontGroup* family = namedGroup(name.c_str()))
        return family;
    Font* font = fontNamed(name);
    if (!font)
        return nullptr;
    auto known = m_styles.find(font);
    if (known != m_styles.end())
        style = known->second;
    return namedGroup(font->names().family.c_str());
}

Font* FontCatalogue::find(const std::string& name, bool& fauxed)
{
    fauxed = false;
    if (Font* font = fontNamed(name))
        return font;
    if (WynFontGroup* family = namedGroup(name.c_str())) {
        if (family->fonts.empty())
            return nullptr;
        fauxed = family->isAlias;
        return family->fonts.front();
    }
    if (name.size() > kLongestStyledName)
        return nullptr;
    if (Font* variable = variableFontOf(name))
        return variable;
    // The longest family first. Once the words after a cut are not all
    // style words, the words after any earlier cut are not either.
    for (size_t cut = name.size(); cut-- > 1;) {
        if (!startsStyle(name, cut))
            continue;
        const std::string styleWords = name.substr(cut);
        FaceStyle style;
        if (!readStyleWords(styleWords, style))
            return nullptr;
        size_t familyEnd = cut;
        while (familyEnd > 0 && isNameSeparator(name[familyEnd - 1]))
            --familyEnd;
        // The words change the style of the font the name begins with
        // (DejaVuSans-Bold and Oblique), or a family's regular style.
        style = FaceStyle();
        WynFontGroup* family = familyEnd > 0 ? familyNamed(name.substr(0, familyEnd), style) : nullptr;
        if (family && !family->fonts.empty() && readStyleWords(styleWords, style))
            return fontInStyle(*family, style, fauxed);
    }
    return nullptr;
}

Font* FontCatalogue::fontInStyle(const WynFontGroup& family, const FaceStyle& style, bool& fauxed)
{
    Font* best = nullptr;
    FaceStyle bestStyle;
    for (Font* font : family.fonts) {
        auto known = m_styles.find(font);
        const FaceStyle candidate = known != m_styles.end() ? known->second : FaceStyle();
        if (!best || distance(candidate, style) < distance(bestStyle, style)) {
            best = font;
            bestStyle = candidate;
        }
    }
    FauxStyle faux;
    faux.embolden = style.weight >= 600 && bestStyle.weight < 600;
    faux.slant = style.slant != FaceStyle::kUpright && bestStyle.slant == FaceStyle::kUpright;
    // What is neither the family's nor made is a stand-in too: another
    // width, or a weight more than a step away.
    const int weight = faux.embolden ? std::max(bestStyle.weight, 700) : bestStyle.weight;
    const bool standIn = bestStyle.width != style.width || std::abs(weight - style.weight) > 100;
    fauxed = family.isAlias || faux.any() || standIn;
    return faux.any() ? fauxFont(best, faux) : best;
}

Font* FontCatalogue::fauxFont(Font* base, const FauxStyle& faux)
{
    const auto key = std::make_pair(static_cast<const Font*>(base), (faux.embolden ? 1 : 0) | (faux.slant ? 2 : 0));
    auto made = m_fauxFonts.find(key);
    if (made != m_fauxFonts.end())
        return made->second;
    m_fonts.reserve(m_fonts.size() + 1);
    Font* font = base->inFauxStyle(fauxNames(base->names(), faux), faux);
    if (!font)
        return nullptr;
    m_fonts.push_back(font);
    m_fauxFonts.emplace(key, font);
    return font;
}

} // namespace fontane
