// The filled and stroked outlines of the glyphs a text run draws, kept
// while it draws: a glyph filled or stroked again under the same device
// scale, moved only by whole device pixels (as the characters of a line
// usually are), fills the coverage kept for it instead of building its
// outline afresh. A glyph of a million segments, or of many segments under
// a wide pen, is then built once a run, not once a character. The run's
// characters share its paint and stroke style, so the glyph, its place and
// the pen's scale tell one coverage from another.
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

    // Fills the glyph's outline (non-zero) under the glyph matrix, or
    // strokes it, with the port's paint and stroke style, as filling or
    // stroking it as a new path would.
    void paint(SVGPort* port, const SVGGenericGlyphElementImpl& glyph, const SVGMatrix& matrix,
               bool stroke);

private:
    struct Kept {
        const SVGGenericGlyphElementImpl* glyph;
        bool stroke;
        // The port's own matrix: the pen's shape under it.
        SVGMatrix pen;
        // The glyph's map to the device space shared by all ports (the
        // port's own device space moved by its origin).
        SVGMatrix device;
        unsigned long options;
        SVGCachedZygRun* run;
        // When it was kept: the oldest gives way.
        uint64_t made;
        // Whether its place was rounded to a phase (a costly glyph).
        bool rounded;
    };

    // The kept coverage that the wanted one reaches by whole pixels, with
    // the pixels it is moved by; null for none.
    Kept* find(const Kept& wanted, int32_t& dx, int32_t& dy);
    // The glyph keeps a few fills and a few strokes, the latest (a costly
    // glyph one for each phase along a line).
    void keep(const Kept& fresh);

    std::vector<Kept> m_kept;
    uint64_t m_made = 0;
};

#endif // SVG_GLYPH_FILLS_H
