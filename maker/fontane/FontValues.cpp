/*
 * Answers a font's values by string key. readFontValue takes names, design axes and glyph names
 * from the Font itself and passes any other key to readFaceValue, which looks it up in a table of
 * functions and runs the match on the open face. The answer is built in a FontValue as text or raw
 * bytes, and writeTo copies it to the caller's buffer.
 */
#include "FontValues.h"

#include "Fixed.h"

#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace fontane {

namespace {

// Packs the items as they lie in memory, in the machine's byte order. Callers name T where its
// width matters, since the bytes carry no type.
template <class T>
FontValue binary(std::initializer_list<T> items)
{
    FontValue value;
    value.bytes.resize(items.size() * sizeof(T));
    std::memcpy(value.bytes.data(), items.begin(), value.bytes.size());
    return value;
}

template <class T>
FontValue binary(const T* items, size_t count)
{
    FontValue value;
    value.bytes.resize(count * sizeof(T));
    // An empty list may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (count)
        std::memcpy(value.bytes.data(), items, value.bytes.size());
    return value;
}

FontValue text(std::string content)
{
    FontValue value;
    value.isText = true;
    value.text = std::move(content);
    return value;
}

// Font units to 16.16 ems.
struct EmScale {
    double unitsPerEm;
    // 500 units in a 1000-unit em is 0.5, or 32768 in 16.16.
    int32_t operator()(double units) const { return toFixed(units / unitsPerEm); }
};

// 0 CFF or Type 1 outlines, 1 TrueType, 2 anything else.
int32_t technology(FT_Face face)
{
    // FreeType names the outline format here and not the container, so an OpenType font with CFF
    // outlines answers "CFF" and counts as 0.
    const char* format = FT_Get_Font_Format(face);
    if (!format)
        return 2;
    if (std::strcmp(format, "TrueType") == 0)
        return 1;
    if (std::strcmp(format, "CFF") == 0 || std::strcmp(format, "Type 1") == 0 ||
        std::strcmp(format, "CID Type 1") == 0)
        return 0;
    return 2;
}

// 100 to 900. Some old fonts give the class in hundreds (1 to 9).
int32_t weightClass(FT_Face face, const FauxStyle& faux)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The style flag decides when there is no usable OS/2 table: FreeType gives null for a face
    // without one, and version 0xFFFF also marks it as absent. A class of 0 falls back to the flag
    // too. Otherwise 4 becomes 400, 50 is raised to 100 and 950 is lowered to 900.
    int32_t weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    if (os2 && os2->version != 0xFFFF && os2->usWeightClass >= 1 && os2->usWeightClass <= 9)
        weight = os2->usWeightClass * 100;
    else if (os2 && os2->version != 0xFFFF && os2->usWeightClass >= 10)
        weight = std::min<int32_t>(std::max<int32_t>(os2->usWeightClass, 100), 900);
    // Emboldening lifts 400 to 700 but leaves a face that is already 900 alone.
    return faux.embolden ? std::max(weight, 700) : weight;
}

int32_t angleClass(FT_Face face, const FauxStyle& faux)
{
    // A slanted upright face is an oblique one.
    if (faux.slant)
        return 2;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    constexpr FT_UShort kItalic = 1 << 0, kOblique = 1 << 9;
    if (os2 && os2->version != 0xFFFF) {
        // Oblique is tested first, so a font with both bits set answers 2.
        if (os2->fsSelection & kOblique)
            return 2;
        if (os2->fsSelection & kItalic)
            return 1;
        return 0;
    }
    return (face->style_flags & FT_STYLE_FLAG_ITALIC) ? 1 : 0;
}

int32_t widthClass(FT_Face face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWidthClass >= 1 && os2->usWidthClass <= 9)
        return os2->usWidthClass;
    // 5 is the normal width, used when the table is absent or its class lies outside 1 to 9.
    return 5;
}

FontValue integer(int32_t number)
{
    return binary<int32_t>({number});
}

// Values that need the face open.
struct FaceValue {
    const char* key;
    FontValue (*read)(FT_Face face, const EmScale& em, const FauxStyle& faux);
};

// The functions capture nothing, so they convert to the plain pointers of FaceValue. A new key
// needs only a new row here, provided readFontValue does not answer it first.
const FaceValue kFaceValues[] = {
    {"horizontalmetrics",
     [](FT_Face face, const EmScale& em, const FauxStyle&) {
         // The signs turn y down. FreeType's descender is normally negative, so ascender 800,
         // descender -200 and height 1200 in a 1000-unit em give -0.8, 0.2 and 1.2.
         return binary<int32_t>({em(-face->ascender), em(-face->descender), em(face->height)});
     }},
    {"underlineposition",
     [](FT_Face face, const EmScale& em, const FauxStyle&) {
         // The stroke's centre, which the engine centres the line on.
         // FreeType gives it for every format: an OpenType post table
         // places the stroke's top edge, and FreeType takes half the
         // thickness off it; a Type 1 font's position is the centre already.
         return binary<int32_t>({em(-face->underline_position), em(face->underline_thickness)});
     }},
    {"fontbbox",
     [](FT_Face face, const EmScale& em, const FauxStyle& faux) {
         const FT_BBox box = fauxBox(face, faux);
         // Turning y down swaps top and bottom: yMin -200 and yMax 900 become a minimum of -900
         // and a maximum of 200, so the box keeps minimum before maximum.
         return binary<int32_t>({em(box.xMin), em(-box.yMax), em(box.xMax), em(-box.yMin)});
     }},
    {"numglyphs", [](FT_Face face, const EmScale&, const FauxStyle&) { return integer(static_cast<int32_t>(face->num_glyphs)); }},
    {"technology", [](FT_Face face, const EmScale&, const FauxStyle&) { return integer(technology(face)); }},
    {"weightclass",
     [](FT_Face face, const EmScale&, const FauxStyle& faux) { return integer(weightClass(face, faux)); }},
    {"angleclass",
     [](FT_Face face, const EmScale&, const FauxStyle& faux) { return integer(angleClass(face, faux)); }},
    {"widthclass", [](FT_Face face, const EmScale&, const FauxStyle&) { return integer(widthClass(face)); }},
};

bool readFaceValue(Font& font, const std::string& key, FontValue& value)
{
    for (const FaceValue& entry : kFaceValues) {
        if (key != entry.key)
            continue;
        // The face is asked for only once the key has matched, so an unknown key never opens it.
        FaceUse face(font);
        if (!face)
            return false;
        value = entry.read(face->face(), EmScale{face->unitsPerEm()}, font.faux());
        return true;
    }
    return false;
}

} // namespace

size_t FontValue::writeTo(void* buffer, size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    if (isText) {
        // One byte is held back for the terminator: "Arial" into 4 bytes keeps "Ari" and answers
        // 4.
        const size_t kept = text.size() < size ? text.size() : size - 1;
        std::memcpy(buffer, text.data(), kept);
        static_cast<char*>(buffer)[kept] = '\0';
        return kept + 1;
    }
    // Part of a number or pointer table would mislead, so a 12-byte value offered 8 bytes writes
    // nothing.
    if (size < bytes.size())
        return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return bytes.size();
}

bool readFontValue(Font& font, const char* key, FontValue& value)
{
    if (!key)
        return false;
    const std::string name(key);
    if (name == "familyname") {
        value = text(font.names().family);
        return true;
    }
    if (name == "fontname") {
        value = text(font.names().postScript);
        return true;
    }
    if (name == "notdefglyphid") {
        value = integer(0);
        return true;
    }
    if (name == "numdesignaxes") {
        value = integer(static_cast<int32_t>(font.designAxes().count()));
        return true;
    }
    if (name == "designaxes" || name == "designaxeslimits" || name == "defaultdesignvector") {
        const DesignAxes& axes = font.designAxes();
        // A font without axes has no such value at all, which differs from an empty one.
        if (axes.count() == 0)
            return false;
        if (name == "designaxes") {
            // Copies the pointers and not the names: the strings stay the font's, and the caller
            // must not free them.
            value = binary(axes.namePointers, axes.count());
        } else if (name == "designaxeslimits") {
            std::vector<int32_t> limits;
            // The limits are interleaved, so two axes give minimum 0, maximum 0, minimum 1,
            // maximum 1, with the 16.16 values narrowed to 32 bits.
            for (size_t i = 0; i < axes.count(); ++i) {
                limits.push_back(static_cast<int32_t>(axes.minimum[i]));
                limits.push_back(static_cast<int32_t>(axes.maximum[i]));
            }
            value = binary(limits.data(), limits.size());
        } else {
            std::vector<int32_t> defaults(axes.defaults.begin(), axes.defaults.end());
            value = binary(defaults.data(), defaults.size());
        }
        return true;
    }
    if (name == "charstringnames") {
        const std::vector<const char*>& names = font.glyphNamePointers();
        if (names.empty())
            return false;
        // As with the axis names, only pointers into the font's own strings are given.
        value = binary(names.data(), names.size());
        return true;
    }
    return readFaceValue(font, name, value);
}

} // namespace fontane
