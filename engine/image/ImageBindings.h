// The object-model bindings of the image layer: getSVGDocument of the
// GetSVGDocument interface, answered by every hosted-document holder (the
// image element among them). Installed at library load; installing again
// changes nothing.
#ifndef IMAGE_BINDINGS_H
#define IMAGE_BINDINGS_H

#include <cstddef>

// Answers the number of bindings the package refused (0 when every
// member's signature matches its method row).
size_t ImageInstallBindings();

#endif // IMAGE_BINDINGS_H
