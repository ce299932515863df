// A font of the font engine (the engine's WynFontDict): an installed font
// file of the catalogue or a font read from a stream into the engine's
// memory. Its FreeType face is opened when needed and may be purged while
// no instance uses it and no call is working on it.
#ifndef FONTANE_FONT_H
#define FONTANE_FONT_H

#include "DesignAxes.h"
#include "EngineMemory.h"
#include "FontFace.h"

#include <memory>
#include <string>
#include <vector>

namespace fontane {

struct FontNames {
    std::string family;
    std::string postScript;
    std::string full;
};

class Font {
public:
    // An installed font, named as the catalogue lists it, in its own style
    // or a faux one.
    static Font* installed(FontNames names, std::string path, long faceIndex,
                           const FauxStyle& faux = FauxStyle());
    // This installed font in a faux style, under other names; null for a
    // font from a stream.
    Font* inFauxStyle(FontNames names, const FauxStyle& faux) const;
    // A font over bytes read from a stream; null when they are no font.
    static Font* fromBytes(EngineBytes bytes);

    // The owner's reference and one per instance; the last release
    // deletes the font.
    void retain() { ++m_references; }
    void release();

    const FontNames& names() const { return m_names; }
    bool isFromStream() const { return static_cast<bool>(m_bytes); }
    const FauxStyle& faux() const { return m_faux; }

    // Instances keep the face from being purged.
    void addInstance() { ++m_instances; }
    void removeInstance() { --m_instances; }

    // The design axes and glyph names, read once and kept for the font's
    // life (callers hold pointers into them). The names are empty when
    // the font has none.
    const DesignAxes& designAxes();
    const std::vector<const char*>& glyphNamePointers();

    // Drops one face that nothing uses, the least recently opened first.
    // False when there is none.
    static bool purgeOneFace();

private:
    friend class FaceUse;

    Font(FontNames names, std::string path, long faceIndex, EngineBytes bytes, const FauxStyle& faux);
    ~Font();

    FontFace* openFace();
    void dropFace();
    bool facePurgeable() const { return m_face && m_instances == 0 && m_pins == 0; }

    FontNames m_names;
    std::string m_path;
    long m_faceIndex;
    EngineBytes m_bytes;
    FauxStyle m_faux;
    int m_references = 1;
    int m_instances = 0;
    int m_pins = 0;
    FontFace* m_face = nullptr;
    std::unique_ptr<DesignAxes> m_axes;
    std::unique_ptr<std::vector<std::string>> m_glyphNames;
    std::vector<const char*> m_glyphNamePointers;
};

// A font's face for the length of one call: the font cannot be purged
// meanwhile. The face is null when the font cannot be opened.
class FaceUse {
public:
    explicit FaceUse(Font& font);
    // With the design coordinates (16.16) the glyphs are to be read at.
    FaceUse(Font& font, const std::vector<FT_Fixed>& design);
    ~FaceUse();
    FaceUse(const FaceUse&) = delete;
    FaceUse& operator=(const FaceUse&) = delete;

    explicit operator bool() const { return m_face != nullptr; }
    FontFace* operator->() const { return m_face; }
    FontFace& operator*() const { return *m_face; }

private:
    Font& m_font;
    FontFace* m_face;
};

} // namespace fontane

#endif // FONTANE_FONT_H
