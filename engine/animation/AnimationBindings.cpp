/*
 * Registers a table tying method ids 200 to 203 to CAnimationElement's begin and end methods, once
 * during static initialisation and again whenever AnimationInstallBindings is called.
 */
#include "AnimationBindings.h"

#include "CAnimationElement.h"
#include "SOMCallThunks.h"
#include "SOMPackageTables.h"

namespace {

// Method ids are the rows of the package's smil module.
const SOMMethodBinding_s g_bindings[] = {
    SOMBind<&CAnimationElement::beginElement>(200),
    SOMBind<&CAnimationElement::beginElementAt>(201),
    SOMBind<&CAnimationElement::endElement>(202),
    SOMBind<&CAnimationElement::endElementAt>(203),
};

// Stands below g_bindings so that the table is initialised before it is read.
const size_t g_refusedAtLoad = AnimationInstallBindings();

} // namespace

size_t AnimationInstallBindings()
{
    return SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]);
}
