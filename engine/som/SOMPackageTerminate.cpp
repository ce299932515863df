// Tearing the package down when the library goes away.
#include "SOMPackage.h"

#include "SOMFrameworks.h"

void SOMPackageTerminate()
{
    // Frameworks first: giving up their handles runs their delete
    // procedures and the clean-ups of the objects they held, which may
    // still look methods up by name.
    SOMUnregisterAllFrameworks();
    SOMFreeMethodNameTables();
}
