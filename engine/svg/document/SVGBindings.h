// The object-model bindings of the SVG document and element base: which
// member each method row of ElementCSSInlineStyle, SVGElement, SVGStylable,
// SVGLocatable and SVGDocument calls. Installed at library load;
// installing again changes nothing. getBBox stays unbound until elements
// can be measured.
#ifndef SVG_BINDINGS_H
#define SVG_BINDINGS_H

#include <cstddef>

// Answers the number of bindings the package refused (0 when every
// member's signature matches its method row).
size_t SVGInstallBindings();

#endif // SVG_BINDINGS_H
