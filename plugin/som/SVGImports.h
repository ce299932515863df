// The plug-in's import list of the object model's "svg" module: only what
// the window host needs to clear a selection that another client took
// (the document's root element and its deselectAll). It is resolved on
// first use, not at registration.
#ifndef SVG_IMPORTS_H
#define SVG_IMPORTS_H

#include "SOMRecords.h"

namespace SVGImports {

// Resolves the list once the framework is registered; true when both
// entries have ids.
bool resolve();

const SOMImportMethod_s& documentRootElement();
const SOMImportMethod_s& svgElementDeselectAll();

} // namespace SVGImports

#endif // SVG_IMPORTS_H
