// The package descriptor and the library's one exported function.
#include "SOMPackage.h"

#include "SOMFrameworks.h"
#include "SOMObject.h"
#include "SOMPackageTables.h"
#include "XPString.h"
#include "XPStringVariant.h"

namespace {

// Each slot holds its function under the common pointer type; callers cast
// it back to the function's own prototype.
template <typename Function>
SOMPackageFunction slot(Function* function)
{
    // The cast keeps the address but drops the signature, so the compiler no longer checks how a
    // slot is called. Calling it under another prototype is undefined behaviour.
    return reinterpret_cast<SOMPackageFunction>(function);
}

// Builds the descriptor on the first call and returns the same address from then on. It has static
// storage, so a client may keep the pointer and must not free it.
const SOMEntryPoints_s* descriptor()
{
    // A function's position in the list is its API number, counted from 0: SOMFindFramework is the
    // sixth entry and so number 5, and SOMInvokeVA ends the list as 57. Inserting, removing or
    // swapping an entry would make clients call the wrong function, so keep the order and check it
    // against the numbers at the right.
    static const SOMEntryPoints_s s_descriptor = {
        1,
        "Kelvo",
        "Vistane",
        "derizedi",
        "3.01z88",
        3,
        0,
        136,
        s_SOMModuleTable,
        s_SOMExceptionTable,
        s_SOMClassTable,
        s_SOMMethodTable,
        s_SOMConstantTable,
        {
            slot(&SOMReserved0),                      // 0
            slot(&SOMReserved1),
            slot(&SOMResolvePackageNames),
            slot(&SOMRegisterFramework),
            slot(&SOMUnregisterFramework),
            slot(&SOMFindFramework),                  // 5
            slot(&SOMGetModuleName),
            slot(&SOMGetModuleAttribute),
            slot(&SOMGetModuleConstant),
            slot(&SOMGetModuleClass),
            slot(&SOMGetModuleException),             // 10
            slot(&SOMGetExceptionName),
            slot(&SOMGetExceptionAttribute),
            slot(&SOMGetExceptionModule),
            slot(&SOMGetErrorMessage),
            slot(&SOMGetClassName),                   // 15
            slot(&SOMGetClassAttribute),
            slot(&SOMGetClassModule),
            slot(&SOMGetClassMethod),
            slot(&SOMGetClassConstant),
            slot(&SOMGetClassBase),                   // 20
            slot(&SOMGetClassFlags),
            slot(&SOMGetCInterface),
            slot(&SOMFindMethod),
            slot(&SOMFindMethodW),
            slot(&SOMNextClassMethod),                // 25
            slot(&SOMCreateInstance),
            slot(&SOMImportObject),
            slot(&SOMGetMethodName),
            slot(&SOMGetMethodAttribute),
            slot(&SOMGetMethodKind),                  // 30
            slot(&SOMGetMethodReturnType),
            slot(&SOMGetMethodParameterCount),
            slot(&SOMGetMethodParameterType),
            slot(&SOMGetMethodDefaultCount),
            slot(&SOMGetMethodDefaultValue),          // 35
            slot(&SOMGetConstantName),
            slot(&SOMGetConstantAttribute),
            slot(&SOMGetConstantClass),
            slot(&SOMGetConstantModule),
            slot(&SOMGetConstantValue),               // 40
            slot(&SOMReleaseHandle),
            slot(&SOMGetHandlePeer),
            slot(&SOMSetHandlePeer),
            slot(&SOMFindHandleByPeer),
            slot(&SOMGetHandleClass),                 // 45
            slot(&SOMConvertHandle),
            slot(&SOMSetHandleData),
            slot(&SOMGetHandleData),
            slot(&XPString::releaseStringVariant),
            slot(&XPString::copyStringVariant),       // 50
            slot(&SOMMakeStringVariantPlatform),
            slot(&SOMMakeStringVariantUTF8),
            slot(&SOMMakeStringVariantUTF16),
            slot(&SOMStackGet),
            slot(&SOMInvoke),                         // 55
            slot(&SOMInvokeV),
            slot(&SOMInvokeVA),
        },
    };
    return &s_descriptor;
}

} // namespace

// Answers null for every version but 1. The C linkage keeps the exported name free of C++
// decoration, so a client can look it up by its plain name.
extern "C" const SOMEntryPoints_s* SOMPackageGetEntryPoints(int version)
{
    // Tested before anything is installed, so a request for another version changes nothing.
    if (version != 1)
        return nullptr;
    // Done once, by the first client to ask: from then on an engine object
    // that dies tells every framework that still names it.
    static const bool s_invalidatorInstalled = [] {
        // The key -1 sets the default for peer keys in general. As the initialiser of a local
        // static this runs once, even if several threads ask together, and a later call does not
        // put it back over an invalidator a client has set since.
        SOMPeerHolder::setPeerInvalidator(&SOMInvalidatePeer, -1);
        return true;
    }();
    (void)s_invalidatorInstalled;
    return descriptor();
}
