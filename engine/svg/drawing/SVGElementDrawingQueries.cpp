// What drawing code asks of an element: its filter and blending mode,
// anti-aliasing, fill and stroke, dashes, xml:space, the link it lies in,
// the optimisation flags of its subtree and the elements its values
// reference.
#include "SVGElementImpl.h"

#include <vector>

#include "CTraitContainer.h"
#include "CTraitList.h"
#include "SVGContext.h"
#include "SVGDashArray.h"
#include "SVGDocumentAtoms.h"
#include "SVGFilterElementBase.h"
#include "SVGLength.h"
#include "SVGLinkDest.h"
#include "SVGPaint.h"
#include "TraitAtoms.h"
#include "XPAtom.h"

namespace {

// Attribute atoms read here.
const int kAtomA = 37;
const int kAtomEquivalentFilter = 191; // of the extension namespace
const int kAtomHref = 290;             // of XLink
const int kAtomShow = 539;             // of XLink
const int kAtomSpace = 552;            // of XML
const int kAtomTarget = 610;
// The xlink:show keyword that asks for a new window.
const int32_t kShowNew = 0;

// A rendering keyword's anti-aliasing: "auto" (0 in every table) asks the
// host (yes without one), one keyword turns it on, the others off.
bool antiAliased(const SVGElementImpl* element, int32_t keyword, int32_t onKeyword,
                 bool (SVGContext::*hostDefault)() const)
{
    if (keyword == 0) {
        const SVGContext* context = element->getSVGContext();
        return context ? (context->*hostDefault)() : true;
    }
    return keyword == onKeyword;
}

// The filter element the URI names, or null.
SVGFilterElementBase* filterNamedBy(const SVGElementImpl* element, const XPString* uri)
{
    if (!uri || uri->empty())
        return nullptr;
    return dynamic_cast<SVGFilterElementBase*>(element->getElementByURL(*uri));
}

const int32_t* equivalentFilterOf(const SVGFilterElementBase* filter)
{
    return filter ? static_cast<const int32_t*>(filter->getTraitList().getTraitValuePtr(
                        kAnimatedValues, kAtomEquivalentFilter, false))
                  : nullptr;
}

// The computed extension blending mode when the element or an ancestor
// sets one; null when only its default applies.
const int32_t* specifiedBlendingMode(const SVGElementImpl* element, const CParentLink* link)
{
    const SVGElementImpl* foundOn = nullptr;
    const void* mode =
        element->getComputedTraitValue(kTraitAtomKelvoBlendingMode, link, true, false, &foundOn);
    const bool set = foundOn
                     && foundOn->getTraitList().getTraitValuePtr(kAnimatedValues,
                                                                 kTraitAtomKelvoBlendingMode, true);
    return set ? static_cast<const int32_t*>(mode) : nullptr;
}

const XPString& stringTrait(const SVGElementImpl* element, int atom)
{
    const void* value = element->getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    return value ? *static_cast<const XPString*>(value) : XPAtom::atom(0);
}

} // namespace

// --- Filter and blending ---------------------------------------------------

SVGFilterElementBase* SVGElementImpl::getFilterElement(const CParentLink* link) const
{
    SVGFilterElementBase* filter = filterNamedBy(this, getFilter(link));
    // A filter that stands for a blending mode is no filter to draw
    // through, when the blending mode comes from it.
    if (filter && !specifiedBlendingMode(this, link) && equivalentFilterOf(filter))
        return nullptr;
    return filter;
}

SVGBlendingMode SVGElementImpl::getBlendingMode(const CParentLink* link) const
{
    if (const int32_t* mode = specifiedBlendingMode(this, link))
        return static_cast<SVGBlendingMode>(*mode);
    const int32_t* equivalent = equivalentFilterOf(filterNamedBy(this, getFilter(link)));
    return static_cast<SVGBlendingMode>(equivalent ? *equivalent : 0);
}

// --- Anti-aliasing, fill and stroke -------------------------------------------

bool SVGElementImpl::isShapeRenderingAntiAlias(const CParentLink* link) const
{
    return antiAliased(this, getShapeRendering(link), kSVGShapeRenderingGeometricPrecision,
                       &SVGContext::getDefaultShapeAntiAlias);
}

bool SVGElementImpl::isTextRenderingAntiAlias(const CParentLink* link) const
{
    return isTextRenderingAntiAlias(getTextRendering(link));
}

bool SVGElementImpl::isTextRenderingAntiAlias(SVGTextRendering rendering) const
{
    return antiAliased(this, rendering, kSVGTextRenderingGeometricPrecision, &SVGContext::getDefaultTextAntiAlias);
}

bool SVGElementImpl::isImageRenderingAntiAlias(const CParentLink* link) const
{
    return antiAliased(this, getImageRendering(link), kSVGImageRenderingOptimizeQuality,
                       &SVGContext::getDefaultImageAntiAlias);
}

bool SVGElementImpl::isFill(const CParentLink* link) const
{
    const SVGPaint* fill = getFill(link);
    return fill && isFill(*fill);
}

bool SVGElementImpl::isStroke(const CParentLink* link) const
{
    const SVGPaint* stroke = getStroke(link);
    const SVGLength* width = getStrokeWidth(link);
    return stroke && width && isStroke(*stroke, *width);
}

const SVGLength* SVGElementImpl::getStrokeDashArray(const CParentLink* link,
                                                    unsigned long* count) const
{
    const SVGDashArray* dashes = getStrokeDashArray(link);
    *count = dashes ? dashes->getLength() : 0;
    return *count ? dashes->getItem(0) : nullptr;
}

int32_t SVGElementImpl::getXMLSpace() const
{
    for (const SVGElementImpl* element = this; element;
         element = element->getParentSVGElementImpl()) {
        if (const void* value =
                element->getTraitList().getTraitValuePtr(kAnimatedValues, kAtomSpace, false))
            return *static_cast<const int32_t*>(value);
    }
    const void* fallback = getTraitList().getTraitValueOrDefault(kAnimatedValues, kAtomSpace, false);
    return fallback ? *static_cast<const int32_t*>(fallback) : 0;
}

// --- Links ------------------------------------------------------------------------

SVGLinkDest* SVGElementImpl::getInheritedLinkDest(SVGLinkDest& dest) const
{
    const XPString& linkName = XPAtom::atom(kAtomA);
    for (const XPNode* node = this; node && node->getNodeType() == ELEMENT_NODE;
         node = node->getXPParentNode()) {
        const SVGElementImpl* element = toSVGElementImpl(node);
        if (!element || !element->isInAnySVGNamespace() || !element->isLocalNameEqual(linkName))
            continue;
        dest.href = stringTrait(element, kAtomHref);
        dest.target = stringTrait(element, kAtomTarget);
        // A link that asks for a new window and names no frame of its own
        // opens in a new browser window.
        const void* show =
            element->getTraitList().getTraitValueOrDefault(kAnimatedValues, kAtomShow, false);
        if (dest.target.empty() && show && *static_cast<const int32_t*>(show) == kShowNew)
            dest.target = XPString("_blank");
        return &dest;
    }
    return nullptr;
}

// --- Optimisation flags -------------------------------------------------------

namespace {

// An inherited property's computed value on an element whose parent's
// computed value is known: the parent's while the element inherits it,
// else the element's own (the default without one). One step, so that a
// walk down the tree never climbs back up it.
float inheritedFloat(const SVGElementImpl* element, int atom, float parentValue)
{
    const CTraitContainer* container = CTraitContainer::m_pGlobalTraitContainers[atom];
    const CTraitList& values = element->getTraitList();
    const SVGElementValues* block = values.getValuesBlock(kAnimatedValues);
    if (!block)
        return *static_cast<const float*>(element->getComputedTraitValue(atom, nullptr, true, false));
    if (container->isInherited(block))
        return parentValue;
    const void* own = values.getTraitValuePtr(kAnimatedValues, atom, true);
    return *static_cast<const float*>(own ? own : container->getDefaultValue());
}

// Below 1 and not 0: drawing needs the opacity.
bool partlyTransparent(float opacity)
{
    return opacity < 1 && opacity != 0;
}

} // namespace

int SVGElementImpl::getOptimizationFlags(SVGPort*, int flags)
{
    // The subtree in document order, without a call per level; the
    // inherited opacities travel down with each element.
    struct Visit {
        SVGElementImpl* element;
        float fillOpacity;
        float strokeOpacity;
    };
    std::vector<Visit> pending(1, Visit{this, getFillOpacity(nullptr), getStrokeOpacity(nullptr)});
    bool first = true;
    while (!pending.empty()) {
        Visit visit = pending.back();
        pending.pop_back();
        SVGElementImpl* element = visit.element;
        if (!first) {
            visit.fillOpacity = inheritedFloat(element, kTraitAtomFillOpacity, visit.fillOpacity);
            visit.strokeOpacity =
                inheritedFloat(element, kTraitAtomStrokeOpacity, visit.strokeOpacity);
        }
        first = false;
        const XPString* filter = element->getFilter(nullptr);
        if (filter && !filter->empty())
            return 0;
        if (partlyTransparent(visit.fillOpacity) || partlyTransparent(visit.strokeOpacity)
            || partlyTransparent(element->getOpacity(nullptr)))
            flags &= ~0x2;
        // Last child first, so that the first is asked next.
        for (XPNode* child = element->getXPLastChild(); child; child = child->getXPPreviousSibling()) {
            if (SVGElementImpl* svgChild = toSVGElementImpl(child))
                pending.push_back(Visit{svgChild, visit.fillOpacity, visit.strokeOpacity});
        }
    }
    return flags;
}

// --- References -----------------------------------------------------------------

void SVGElementImpl::callForReferencedElements(void (SVGElementImpl::*function)(void*),
                                               void* argument)
{
    // The slots of CSS properties come first.
    const CTraitList& values = getTraitList();
    const CTraitSlot* slots = values.getSlots();
    const unsigned int cssSlots = values.getCSSSlotCount();
    std::vector<SVGElementImpl*> referenced;
    for (unsigned int i = 0; i < values.getSlotCount(); ++i) {
        const bool isCSS = i < cssSlots;
        const CTraitContainer* container = values.getTraitContainer(slots[i].atom, isCSS);
        if (!container || !container->traitCanReferenceElement())
            continue;
        const void* value = values.getTraitValuePtr(kAnimatedValues, slots[i].atom, isCSS);
        if (!value)
            continue;
        const XPString& id = container->getReferencedElementId(value);
        if (id.empty())
            continue;
        if (SVGElementImpl* element = toSVGElementImpl(getElementByURL(id)))
            referenced.push_back(element);
    }
    // Called once the walk over the slots is done: the function may change
    // this element's values.
    for (SVGElementImpl* element : referenced)
        (element->*function)(argument);
}
