/*
 * Ties method ids of the svg module to members of the root and path elements and hands that table
 * to the package for registration. Initialising a namespace-scope constant makes the call, so
 * installation needs no explicit caller. The table must stay defined above that constant, because
 * initialisation within one file follows the order of definition.
 */
#include "RenderBindings.h"

#include "SOMCallThunks.h"
#include "SOMPackageTables.h"
#include "SVGDrawPathElement.h"
#include "SVGDrawSVGElement.h"
#include "SVGScriptableMatrix.h"
#include "SVGScriptableRect.h"
#include "XPElement.h"

namespace {

// Method ids are the rows of the package's svg module.
const SOMMethodBinding_s g_bindings[] = {
    // SVGSVGElement
    SOMBind<&SVGDrawSVGElement::setCurrentScale>(225),
    SOMBind<&SVGDrawSVGElement::getCurrentScale>(226),
    SOMBind<&SVGDrawSVGElement::getCurrentTranslate>(227),
    SOMBind<&SVGDrawSVGElement::pauseAnimations>(228),
    SOMBind<&SVGDrawSVGElement::unpauseAnimations>(229),
    SOMBind<&SVGDrawSVGElement::animationsPaused>(230),
    SOMBind<&SVGDrawSVGElement::getCurrentTime>(231),
    SOMBind<&SVGDrawSVGElement::setCurrentTime>(232),
    SOMBind<&SVGDrawSVGElement::deselectAll>(233),
    SOMBind<&SVGDrawSVGElement::createSVGPoint>(234),
    SOMBind<&SVGDrawSVGElement::createSVGMatrix>(235),
    SOMBind<&SVGDrawSVGElement::createSVGRect>(236),
    SOMBind<&SVGDrawSVGElement::getElementById>(237),
    // SVGPathElement
    SOMBind<&SVGDrawPathElement::getTotalLength>(266),
    SOMBind<&SVGDrawPathElement::getPointAtLength>(267),
};

const size_t g_refusedAtLoad = RenderInstallBindings();

} // namespace

size_t RenderInstallBindings()
{
    // The length comes from the array itself, so a row added to the table is registered too.
    return SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]);
}
