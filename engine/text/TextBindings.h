// The object-model bindings of the text layer: the text-content methods of
// SVGTextContentElement, answered by text, tspan, tref, textPath and
// altGlyph. Installed at library load; installing again changes nothing.
#ifndef TEXT_BINDINGS_H
#define TEXT_BINDINGS_H

#include <cstddef>

// Answers the number of bindings the package refused (0 when every
// member's signature matches its method row).
size_t TextInstallBindings();

#endif // TEXT_BINDINGS_H
