// How far a text element's stroke reaches beyond its glyphs' ink: glyph
// boxes include it, and whatever lines up with the ink (decorations, the
// box scripts ask for) must take it back out.
#ifndef SVG_TEXT_STROKE_WIDTH_H
#define SVG_TEXT_STROKE_WIDTH_H

struct CParentLink;
class SVGElementImpl;
class SVGPort;

// Half the element's stroke-width in user units when the element is
// stroked (a width that is not a plain number converted for the port);
// 0 when it is not stroked or the width is not a finite positive number.
float SVGTextHalfStrokeWidth(const SVGElementImpl* element, SVGPort* port,
                             const CParentLink* link);

#endif // SVG_TEXT_STROKE_WIDTH_H
