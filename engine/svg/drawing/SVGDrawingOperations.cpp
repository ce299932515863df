#include "SVGDrawingOperations.h"

namespace {

// Constant-initialised, as the directory operations are.
const SVGDrawingOperations* s_operations = nullptr;

} // namespace

void SVGDrawingOperations::install(const SVGDrawingOperations* operations)
{
    s_operations = operations;
}

const SVGDrawingOperations* SVGDrawingOperations::installed()
{
    return s_operations;
}
