/*
 * Ties the text-content methods of SVGDrawTextContainerElement to method ids 268 to 276 and
 * registers them as one table, at static initialisation and again on each call of the install
 * function.
 */
#include "TextBindings.h"

#include "SOMCallThunks.h"
#include "SOMPackageTables.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGScriptablePoint.h"
#include "SVGScriptableRect.h"

namespace {

// Method ids are the rows of the package's svg module.
const SOMMethodBinding_s g_bindings[] = {
    // SVGTextContentElement
    SOMBind<&SVGDrawTextContainerElement::getNumberOfChars>(268),
    SOMBind<&SVGDrawTextContainerElement::getComputedTextLength>(269),
    SOMBind<&SVGDrawTextContainerElement::getSubStringLength>(270),
    SOMBind<&SVGDrawTextContainerElement::getStartPositionOfChar>(271),
    SOMBind<&SVGDrawTextContainerElement::getEndPositionOfChar>(272),
    SOMBind<&SVGDrawTextContainerElement::getExtentOfChar>(273),
    SOMBind<&SVGDrawTextContainerElement::getRotationOfChar>(274),
    SOMBind<&SVGDrawTextContainerElement::getCharNumAtPosition>(275),
    SOMBind<&SVGDrawTextContainerElement::selectSubString>(276),
};

// Initialising this constant runs the registration at load. It must stay below the table, because
// objects in one source file are initialised in order of definition.
const size_t g_refusedAtLoad = TextInstallBindings();

} // namespace

size_t TextInstallBindings()
{
    return SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]);
}
