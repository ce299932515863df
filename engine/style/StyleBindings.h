// The object-model bindings of the style layer's classes: the style sheets
// and the CSS object model (which member each method row of the stylesheets
// and css modules calls), and the script value objects (rectangles, points
// and matrices) with their factories. Installed at library load; installing
// again changes nothing.
#ifndef STYLE_BINDINGS_H
#define STYLE_BINDINGS_H

#include <cstddef>

// Answers the number of bindings the package refused (0 when every
// member's signature matches its method row).
size_t StyleInstallBindings();

#endif // STYLE_BINDINGS_H
