// Which path a span's glyphs follow: the textPath element the span stands
// in, and the path element that textPath names. Layout (for the start
// offset) and glyph location (for the placement along the path) must
// agree on both.
#ifndef SVG_TEXT_PATH_LOOKUP_H
#define SVG_TEXT_PATH_LOOKUP_H

class SVGDrawPathElement;
class SVGElementImpl;
class SVGGenericTextSpan;

class SVGTextPathLookup {
public:
    // The span itself or its nearest span ancestor that is a textPath;
    // null when an element without the span role comes first, or when
    // the walk gets deeper than span walks go.
    static SVGGenericTextSpan* enclosingTextPath(SVGGenericTextSpan* span);
    // The path element the textPath's xlink:href names; null for an empty
    // or unresolved reference and for any element that is not a path.
    static SVGDrawPathElement* pathOf(SVGElementImpl* textPath);
};

#endif // SVG_TEXT_PATH_LOOKUP_H
