// The glyphs a face has loaded, kept as FreeType gave them: each glyph's
// metrics and the steps of its outline's decomposition. Text measures and
// draws the same few glyphs again and again, and loading one from the
// font costs more than everything else the text does with it.
#ifndef FONTANE_KEPT_GLYPHS_H
#define FONTANE_KEPT_GLYPHS_H

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace fontane {

class KeptGlyphs {
public:
    KeptGlyphs() = default;
    KeptGlyphs(const KeptGlyphs&) = delete;
    KeptGlyphs& operator=(const KeptGlyphs&) = delete;
    ~KeptGlyphs() { clear(); }

    struct Glyph {
        FT_Glyph_Metrics metrics;
        // Whether the glyph is an outline at all, and whether its steps
        // are kept (they are not once the process keeps kMostPoints).
        bool isOutline = false;
        bool outlineKept = false;
        // Whether the decomposition went to the end; the steps kept are
        // those before it failed.
        bool complete = false;
        uint32_t firstStep = 0;
        uint32_t stepCount = 0;
        uint32_t firstPoint = 0;
    };

    // The glyph as kept, or null when it was not loaded yet.
    const Glyph* find(int32_t glyph) const;
    // Keeps the glyph just loaded into the slot.
    const Glyph& keep(int32_t glyph, FT_GlyphSlot slot);
    // Gives the glyph's outline to funcs as FT_Outline_Decompose would
    // (the same points, in the same calls). False where the decomposition
    // failed or a call returned an error. The glyph's outline must be kept.
    bool decompose(const Glyph& glyph, const FT_Outline_Funcs& funcs, void* user) const;
    void clear();

    // Outline points every face of the process keeps together: enough for
    // the glyphs of several scripts' text in a few fonts (8 MB). Beyond it
    // outlines are loaded each time as before, so that fonts of huge or
    // many outlines cannot make the faces hold unbounded memory outside
    // the engine's account.
    static constexpr size_t kMostPoints = size_t(1) << 19;

private:
    static size_t s_pointsKept;

    enum class Step : uint8_t { move, line, conic, cubic };
    struct Recorder;

    std::unordered_map<int32_t, Glyph> m_glyphs;
    std::vector<Step> m_steps;
    std::vector<FT_Vector> m_points;
};

} // namespace fontane

#endif // FONTANE_KEPT_GLYPHS_H
