#include "SVGBindings.h"

#include "CSSStyleDeclaration.h"
#include "SOMCallThunks.h"
#include "SOMPackageTables.h"
#include "SVGDocument.h"
#include "SVGElementImpl.h"
#include "SVGScriptableMatrix.h"
#include "SVGScriptableRect.h"

namespace {

// The element's style declaration; the non-const accessor is the one
// scripts reach.
constexpr CSSStyleDeclaration* (SVGElementImpl::*kStyle)() = &SVGElementImpl::getStyle;

// Method ids are the rows of the package's css and svg modules.
const SOMMethodBinding_s g_bindings[] = {
    // ElementCSSInlineStyle
    SOMBind<kStyle>(195),
    // SVGElement
    SOMBind<&SVGElementImpl::setIdAttribute>(204),
    SOMBind<&SVGElementImpl::getId>(205),
    SOMBind<&SVGElementImpl::getViewportElement>(206),
    // SVGStylable
    SOMBind<kStyle>(215),
    // SVGLocatable
    SOMBind<&SVGElementImpl::getBBox>(216),
    SOMBind<&SVGElementImpl::getCTM>(217),
    // SVGDocument
    SOMBind<&SVGDocument::setTitle_som>(218),
    SOMBind<&SVGDocument::getTitle>(219),
    SOMBind<&SVGDocument::getReferrer>(220),
    SOMBind<&SVGDocument::getDomainName>(221),
    SOMBind<&SVGDocument::getURL>(222),
    SOMBind<&SVGDocument::getSVGDocumentElement>(223),
};

const size_t g_refusedAtLoad = SVGInstallBindings();

} // namespace

size_t SVGInstallBindings()
{
    return SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]);
}
