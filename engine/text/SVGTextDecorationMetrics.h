// Where a text decoration lies and how thick it is, from the font's own
// metrics at the size the text is set in.
#ifndef SVG_TEXT_DECORATION_METRICS_H
#define SVG_TEXT_DECORATION_METRICS_H

struct SVGTextFontRecord;

// For an underline, overline or line-through (the text-decoration bits
// 2, 4 and 8): the line's thickness and its centre's distance below the
// baseline (y down, as user space runs), both scaled by the font record's
// em height. Any other kind, or a font record without a font, leaves both
// untouched and answers false.
bool calculateDecorationWidthAndPosition(int kind, const SVGTextFontRecord& fontRecord,
                                         float& width, float& position);

#endif // SVG_TEXT_DECORATION_METRICS_H
