// The methods of the view object's class ("SVGRenderer", ids 401 to 471)
// bound to the members of SVGScriptableRenderer.
#ifndef SVG_RENDERER_BINDINGS_H
#define SVG_RENDERER_BINDINGS_H

#include <cstddef>

// Answers the number of bindings the package refused.
size_t SVGRendererInstallBindings();

#endif // SVG_RENDERER_BINDINGS_H
