// The object-model bindings of the rendering layer's elements: which member
// each method row of SVGSVGElement calls. Installed at library load;
// installing again changes nothing.
#ifndef RENDER_BINDINGS_H
#define RENDER_BINDINGS_H

#include <cstddef>

// Answers the number of bindings the package refused (0 when every
// member's signature matches its method row).
size_t RenderInstallBindings();

#endif // RENDER_BINDINGS_H
