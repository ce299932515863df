/*
 * Holds fonts that open their FreeType face on demand, from a file path or from bytes they own,
 * and may lose it again to a purge. A FaceUse pins the font while code works with the face, and a
 * later use reopens a face that was dropped. All open faces are tracked in one process-wide list,
 * ordered by use, from which purging picks. Names and design axes are read once and cached in the
 * font, so they outlast the face.
 */
#include "Font.h"

#include "FontFile.h"
#include "FreeTypeLibrary.h"

#include FT_MULTIPLE_MASTERS_H

#include <algorithm>

namespace fontane {

namespace {

// Fonts whose face is open, the least recently opened first.
std::vector<Font*>& fontsWithFaces()
{
    static std::vector<Font*> fonts;
    return fonts;
}

// The name the engine's font matching knows an axis by.
std::string axisName(const FT_Var_Axis& axis)
{
    switch (axis.tag) {
    case FT_MAKE_TAG('w', 'g', 'h', 't'):
        return "Weight";
    case FT_MAKE_TAG('w', 'd', 't', 'h'):
        return "Width";
    default:
        return axis.name ? axis.name : "";
    }
}

} // namespace

Font* Font::installed(FontNames names, std::string path, long faceIndex, const FauxStyle& faux)
{
    return new Font(std::move(names), std::move(path), faceIndex, EngineBytes(), faux);
}

Font* Font::inFauxStyle(FontNames names, const FauxStyle& faux) const
{
    // A font made from a stream has no path to open a second time, so it cannot get a faux
    // sibling.
    return isFromStream() ? nullptr : installed(std::move(names), m_path, m_faceIndex, faux);
}

Font* Font::fromBytes(EngineBytes bytes)
{
    // The table bounds are checked before FreeType is given the bytes.
    if (!bytes || !tablesLieWithin(bytes.data(), bytes.size()))
        return nullptr;
    Font* font = new Font(FontNames(), std::string(), 0, std::move(bytes), FauxStyle());
    try {
        // The use is scoped to the try block, so its pin is gone before either release below runs.
        FaceUse face(*font);
        if (face) {
            FT_Face ft = face->face();
            font->m_names.family = ft->family_name ? ft->family_name : "";
            const char* postScript = FT_Get_Postscript_Name(ft);
            font->m_names.postScript = postScript ? postScript : "";
            return font;
        }
    } catch (...) {
        font->release();
        throw;
    }
    font->release();
    return nullptr;
}

Font::Font(FontNames names, std::string path, long faceIndex, EngineBytes bytes, const FauxStyle& faux)
    : m_names(std::move(names)), m_path(std::move(path)), m_faceIndex(faceIndex), m_bytes(std::move(bytes)),
      m_faux(faux)
{
}

Font::~Font()
{
    // The face goes while m_bytes, which it may have been opened on, still exists; members are
    // destroyed only after this body.
    dropFace();
}

void Font::release()
{
    if (--m_references == 0)
        delete this;
}

FontFace* Font::openFace()
{
    if (m_face) {
        // Most recently used last, so that purging takes the oldest.
        auto& fonts = fontsWithFaces();
        auto at = std::find(fonts.begin(), fonts.end(), this);
        // With A, B, C in the list, using A gives B, C, A.
        if (at != fonts.end())
            std::rotate(at, at + 1, fonts.end());
        return m_face;
    }
    FontFace* face = m_bytes ? FontFace::open(m_bytes.data(), m_bytes.size())
                             : FontFace::open(m_path.c_str(), m_faceIndex, m_faux);
    // A failed open is not remembered, so the next use tries again.
    if (face) {
        m_face = face;
        fontsWithFaces().push_back(this);
    }
    return m_face;
}

void Font::dropFace()
{
    if (!m_face)
        return;
    // The font leaves the list and m_face is cleared before the delete, so nothing that runs
    // during the delete can find the dying face through either.
    auto& fonts = fontsWithFaces();
    fonts.erase(std::remove(fonts.begin(), fonts.end(), this), fonts.end());
    FontFace* face = m_face;
    m_face = nullptr;
    delete face;
}

bool Font::purgeOneFace()
{
    for (Font* font : fontsWithFaces()) {
        if (font->facePurgeable()) {
            // dropFace changes the list being walked, so the loop must end right after it.
            font->dropFace();
            return true;
        }
    }
    return false;
}

const DesignAxes& Font::designAxes()
{
    if (m_axes)
        return *m_axes;
    // If the face cannot be opened or has no variations, the empty result is cached as well and
    // not looked up again.
    auto axes = std::make_unique<DesignAxes>();
    FaceUse face(*this);
    FT_MM_Var* variation = nullptr;
    if (face && FT_HAS_MULTIPLE_MASTERS(face->face()) && FT_Get_MM_Var(face->face(), &variation) == 0) {
        // A font with six axes has only its first four told, which also keeps the index into
        // namePointers in range.
        const size_t count = std::min<size_t>(variation->num_axis, DesignAxes::kMaxAxes);
        for (size_t i = 0; i < count; ++i) {
            const FT_Var_Axis& axis = variation->axis[i];
            axes->add(axis.tag, axisName(axis), axis.minimum, axis.maximum, axis.def);
        }
        FT_Done_MM_Var(FreeTypeLibrary::current(), variation);
    }
    // The pointers are taken only once all names are in, since a growing vector moves its strings
    // and would leave earlier pointers dangling.
    for (size_t i = 0; i < axes->count(); ++i)
        axes->namePointers[i] = axes->names[i].c_str();
    m_axes = std::move(axes);
    return *m_axes;
}

const std::vector<const char*>& Font::glyphNamePointers()
{
    if (m_glyphNames)
        return m_glyphNamePointers;
    auto names = std::make_unique<std::vector<std::string>>();
    FaceUse face(*this);
    if (face && FT_HAS_GLYPH_NAMES(face->face())) {
        const FT_Long count = face->face()->num_glyphs;
        names->reserve(static_cast<size_t>(count));
        char name[256];
        for (FT_Long glyph = 0; glyph < count; ++glyph) {
            // A glyph whose name cannot be read gets an empty one, so that the position in the
            // list remains the glyph number.
            if (FT_Get_Glyph_Name(face->face(), static_cast<FT_UInt>(glyph), name, sizeof name) != 0)
                name[0] = '\0';
            names->emplace_back(name);
        }
    }
    std::vector<const char*> pointers;
    // Three glyphs give four pointers, the last null; a font without glyph names gives an empty
    // list with no terminator.
    if (!names->empty()) {
        pointers.reserve(names->size() + 1);
        for (const std::string& name : *names)
            pointers.push_back(name.c_str());
        pointers.push_back(nullptr);
    }
    // Moving the owner leaves the strings where they are, so the pointers collected above remain
    // valid.
    m_glyphNames = std::move(names);
    m_glyphNamePointers = std::move(pointers);
    return m_glyphNamePointers;
}

FaceUse::FaceUse(Font& font) : FaceUse(font, std::vector<FT_Fixed>())
{
}

FaceUse::FaceUse(Font& font, const std::vector<FT_Fixed>& design) : m_font(font), m_face(nullptr)
{
    // The pin comes before the open, so the font already counts as in use while its face is being
    // opened.
    ++m_font.m_pins;
    try {
        m_face = m_font.openFace();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the pin is taken back by hand
        // here.
        --m_font.m_pins;
        throw;
    }
    // The face is shared by all uses of the font, so the design is applied at each use, an empty
    // one included.
    if (m_face)
        m_face->applyDesign(design);
}

FaceUse::~FaceUse()
{
    --m_font.m_pins;
}

} // namespace fontane
