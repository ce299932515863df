#include "ImageBindings.h"

#include "SOMCallThunks.h"
#include "SOMPackageTables.h"
#include "SVGDocument.h"
#include "SVGDocumentHost.h"

namespace {

// Method ids are the rows of the package's svg module.
const SOMMethodBinding_s g_bindings[] = {
    // GetSVGDocument
    SOMBind<&SVGDocumentHost::getHostedSVGDocument>(224),
};

const size_t g_refusedAtLoad = ImageInstallBindings();

} // namespace

size_t ImageInstallBindings()
{
    return SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]);
}
