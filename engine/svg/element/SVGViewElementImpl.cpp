/*
 * Answers for the settings of a view element, which is itself never rendered. Apart from the link
 * target, a plain attribute, the getters read animated trait values through animatedValue() and
 * supply their own fallback when it gives null.
 */
#include "SVGViewElementImpl.h"

#include "CTraitContainer.h"
#include "SVGElementAtoms.h"
#include "XPNamespace.h"

namespace {

// The version of the SVG namespace of the stylable draft of 2000-03-03.
const ENamespaceVersion kStylableDraftVersion = 1;

} // namespace

SVGViewElementImpl::SVGViewElementImpl(const XPString& localName, const XPString& prefix,
                                       const XPNamespace* ns, XPNamedNodeMap* attributes,
                                       SVGDocument* document, CTraitContainer* traitList)
    : SVGElementImpl(localName, prefix, ns, attributes, document, traitList)
{
    setAndParseAllowedPresentationAttributes(0);
    setFlags(kNonRendering);
}

const void* SVGViewElementImpl::animatedValue(int atom) const
{
    // The result is untyped, so each caller must cast it to the type stored for that atom.
    return getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
}

SVGRectangle SVGViewElementImpl::getViewBox() const
{
    const auto* box = static_cast<const SVGRectangle*>(animatedValue(kElementAtomViewBox));
    return box ? *box : SVGRectangle{0, 0, 0, 0};
}

int SVGViewElementImpl::getPreserveAspectRatioAlign() const
{
    const auto* pair = static_cast<const ProxyEnum*>(animatedValue(kElementAtomPreserveAspectRatio));
    // The trait is a pair: align comes first and meet second, read by the next getter.
    return pair ? pair[0] : 5;
}

int SVGViewElementImpl::getPreserveAspectRatioMeet() const
{
    const auto* pair = static_cast<const ProxyEnum*>(animatedValue(kElementAtomPreserveAspectRatio));
    return pair ? pair[1] : 0;
}

bool SVGViewElementImpl::getAllowZoomAndPan() const
{
    const XPNamespace* ns = getNamespace();
    // Documents in the draft's namespace version use another attribute for this setting, so the
    // version picks the atom. Without a namespace the later name is read, and a missing value
    // means false.
    const bool stylableDraft = ns && ns->getVersion() == kStylableDraftVersion;
    const auto* value = static_cast<const ProxyEnum*>(animatedValue(
        stylableDraft ? kElementAtomEnableZoomAndPanControls : kElementAtomZoomAndPan));
    return value && *value != 0;
}

XPString SVGViewElementImpl::getLinkDestTarget() const
{
    return getAttribute(XPString("target"));
}
