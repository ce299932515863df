#include "UDirectoryOperations.h"

namespace {

// Constant-initialised: elements of static objects may ask before any
// constructor of this library has run.
const UDirectoryOperations* s_operations = nullptr;

} // namespace

void UDirectoryOperations::install(const UDirectoryOperations* operations)
{
    s_operations = operations;
}

const UDirectoryOperations* UDirectoryOperations::installed()
{
    return s_operations;
}
