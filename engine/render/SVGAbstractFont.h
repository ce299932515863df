// A font text is drawn in: a font of the font engine, or one made of
// glyph elements that draws its glyphs itself.
//
// Stand-in: the text layer completes this class with metrics, glyph
// translation, kerning and baselines; the port needs only the three
// operations here, with the defaults a font-engine font keeps.
#ifndef SVG_ABSTRACT_FONT_H
#define SVG_ABSTRACT_FONT_H

#include <cstdint>

#include "FontaneInterfaces.h"
#include "XPMemory.h"

class CTextParentTree;
class SVGPort;
class SVGTextFillAndStroke;
class SVGInt16Rect;
struct _SVGFloatTextRecord;

class SVGAbstractFont : public XPAllocated {
public:
    SVGAbstractFont() = default;
    SVGAbstractFont(const SVGAbstractFont&) = delete;
    SVGAbstractFont& operator=(const SVGAbstractFont&) = delete;
    virtual ~SVGAbstractFont() = default;

    // The font engine's font, with the number of design axes and the
    // design vector in 16.16 and in floats through the outputs given;
    // null (outputs untouched) for a font the font engine does not draw.
    virtual WynFontDict* getWynFont(int32_t* axisCount, const int32_t** fixedDesign,
                                    const float** floatDesign) const;
    // Draws the run into the port, or adds it to the clip without a
    // policy: through the port's Show when the font engine draws it.
    virtual void render(SVGPort* port, const _SVGFloatTextRecord* record,
                        const CTextParentTree& tree, const SVGTextFillAndStroke* policy) const;
    // The device bounds of the run as the policy strokes it: empty, then
    // the port's measure when the font engine draws it.
    virtual void getIrregularTextBounds(SVGPort* port, const _SVGFloatTextRecord* record,
                                        const CTextParentTree& tree,
                                        const SVGTextFillAndStroke* policy,
                                        SVGInt16Rect* bounds) const;
};

#endif // SVG_ABSTRACT_FONT_H
