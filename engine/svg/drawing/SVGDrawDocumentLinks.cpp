// Links: following the link under the pointer, starting an animation
// element a fragment names, and keeping script URLs from the host.
#include "SVGDrawDocument.h"

#include "SVGAnimationLinkTarget.h"
#include "SVGContext.h"
#include "SVGElementImpl.h"
#include "SVGLinkDest.h"
#include "SVGLinkScheme.h"

bool SVGDrawDocument::linkDestOf(const SVGElementImpl* element, SVGLinkDest& dest)
{
    return element && element->getInheritedLinkDest(dest);
}

void SVGDrawDocument::doLink(const XPString& target)
{
    SVGLinkDest dest;
    if (!linkDestOf(m_elementAtMouse, dest) || dest.href.empty())
        return;
    doLink(dest.href, target.empty() ? dest.target : target);
}

void SVGDrawDocument::doLink(const XPString& url, const XPString& target)
{
    if (!url.empty() && url.c_str()[0] == '#' && (target.empty() || target == "_self")) {
        if (auto* animation = dynamic_cast<SVGAnimationLinkTarget*>(getElementByURL(url))) {
            animation->doLink();
            return;
        }
    }
    // Following a link never runs script.
    if (SVGIsJavaScriptURL(url))
        return;
    SVGContext* context = getSVGContext();
    if (!context)
        return;
    context->clearDefaultStatus();
    context->showDefaultStatus();
    context->gotoLocation(url, target);
}
