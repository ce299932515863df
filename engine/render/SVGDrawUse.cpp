/*
 * Finds the element an instance refers to and opens a cache directory for that instance on the
 * port. The chain of parent directories serves as the record of what is being drawn, so both
 * recursion and depth are read from it rather than from a separate counter.
 */
#include "SVGDrawUse.h"

#include "SVGDrawDocument.h"
#include "SVGLeftOutContent.h"
#include "UDirectory.h"
#include "UDirectoryOperations.h"

SVGElementImpl* SVGDrawUse::AttachObject(const XPString& reference,
                                         const SVGElementImpl* owner) const
{
    if (reference.empty())
        return nullptr;
    return AttachObject(SVGElementImpl::toSVGElementImpl(owner->getElementByURL(reference)),
                        owner);
}

SVGElementImpl* SVGDrawUse::AttachObject(SVGElementImpl* element,
                                         const SVGElementImpl* owner) const
{
    if (!element || owner->isDescendedFrom(element))
        return nullptr;
    return element;
}

bool SVGDrawUse::instanceAllowed(UDirectory* directory, const SVGElementImpl* owner)
{
    const UDirectoryOperations* directories = UDirectoryOperations::installed();
    if (!directories)
        return false;
    int depth = 0;
    // With 31 instances around it a new one is allowed as the 32nd; with 32 it is refused and
    // noted. A null directory counts as depth 0.
    for (; directory; directory = directories->parentOf(directory)) {
        const SVGElementImpl* node = directories->drawNodeOf(directory);
        if (node == owner)
            return false;
        // A fragment an feImage draws is an instance as much as a use
        // element's.
        if (node && (node->isUseElement() || (node->getFlags() & SVGElementImpl::kFilterPrimitive)))
            ++depth;
    }
    if (depth < kMaxInstanceDepth)
        return true;
    SVGLeftOutContent::note(SVGLeftOutContent::kDeepInstances);
    return false;
}

bool SVGDrawUse::pushUDirectory(SVGPort* port, const SVGElementImpl* owner) const
{
    if (!instanceAllowed(port->getUDirectory(), owner))
        return false;
    // The budget is charged only after the chain test, so a recursive reference costs nothing.
    // Until setUDirectory below, a refusal leaves the port's directory as it was.
    if (!SVGDrawDocument::takeExpansion(*owner, SVGDrawDocument::kUseInstance))
        return false;
    auto* directory = dynamic_cast<UDirectory*>(
        const_cast<SVGElementImpl*>(owner)->getOrCreateUDirectoryEntry(port));
    if (!directory)
        return false;
    port->setUDirectory(directory);
    return true;
}
