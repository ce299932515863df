// The filled outlines of the glyphs a text run draws, kept while it draws:
// a glyph filled again under the same device scale, moved only by whole
// device pixels (as the characters of a line usually are), fills the
// coverage kept for it instead of building its outline afresh. A glyph of
// a million segments is then built once a run, not once a character.
#ifndef SVG_GLYPH_FILLS_H
#define SVG_GLYPH_FILLS_H

#include <cstdint>
#include <vector>

#include "SVGMatrix.h"

class SVGCachedZygRun;
class SVGGenericGlyphElementImpl;
class SVGPort;

class SVGGlyphFills {
public:
    SVGGlyphFills() = default;
    SVGGlyphFills(const SVGGlyphFills&) = delete;
    SVGGlyphFills& operator=(const SVGGlyphFills&) = delete;
    ~SVGGlyphFills();

    // Fills the glyph's outline (non-zero) under the glyph matrix with the
    // port's paint, as filling it as a new path would.
    void fill(SVGPort* port, const SVGGenericGlyphElementImpl& glyph, const SVGMatrix& matrix);

private:
    struct Kept {
        const SVGGenericGlyphElementImpl* glyph;
        // The glyph's map to the device space shared by all ports (the
        // port's own device space moved by its origin).
        SVGMatrix device;
        unsigned long options;
        SVGCachedZygRun* run;
        // When it was kept: the oldest gives way.
        uint64_t made;
    };

    // The kept fill of the glyph that the device map reaches by whole
    // pixels, with the pixels it is moved by; null for none.
    Kept* find(const SVGGenericGlyphElementImpl* glyph, const SVGMatrix& device,
               unsigned long options, int32_t& dx, int32_t& dy);
    // The glyph keeps a few fills, the latest.
    void keep(const SVGGenericGlyphElementImpl* glyph, const SVGMatrix& device,
              unsigned long options, SVGCachedZygRun* run);

    std::vector<Kept> m_kept;
    uint64_t m_made = 0;
};

#endif // SVG_GLYPH_FILLS_H
