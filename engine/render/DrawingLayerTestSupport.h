// What tests of drawing documents and elements install, as the library
// does when it loads: the cache directory's and the drawing layer's
// operations, and the mask and filter elements. Header only: no part of
// the library.
#ifndef DRAWING_LAYER_TEST_SUPPORT_H
#define DRAWING_LAYER_TEST_SUPPORT_H

#include "DrawUtils.h"
#include "SVGDrawFilterElement.h"
#include "SVGDrawMaskElement.h"
#include "UDirectoryEntry.h"

namespace rendertest {

inline void installDrawingLayer()
{
    UDirectoryEntry::installOperations();
    DrawUtils::installOperations();
    SVGDrawMaskElement::registerMaker();
    SVGDrawFilterElement::registerMaker();
}

} // namespace rendertest

#endif // DRAWING_LAYER_TEST_SUPPORT_H
