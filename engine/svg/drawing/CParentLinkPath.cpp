/*
 * Links an element to its ancestors on a port for as long as the object lives. The constructor
 * climbs from the element, collecting the chain, then walks it in reverse so that each parent
 * pushes its level before its child. The destructor undoes the levels from the element back up and
 * leaves the port with null links.
 */
#include "CParentLinkPath.h"

#include "SVGElementImpl.h"
#include "SVGPort.h"
#include "UDirectoryOperations.h"

namespace {

const int kAtomHref = 290; // of XLink

// The element a use element's instance is made from, or null.
SVGElementImpl* instanceRootOf(const SVGElementImpl* use)
{
    const void* href = use->getTraitList().getTraitValueOrDefault(kAnimatedValues, kAtomHref, false);
    if (!href)
        return nullptr;
    return SVGElementImpl::toSVGElementImpl(
        use->getElementByURL(*static_cast<const XPString*>(href)));
}

} // namespace

CParentLinkPath::CParentLinkPath(SVGPort* port, SVGElementImpl* element, UDirectory* directory)
    : m_port(port)
{
    const UDirectoryOperations* directories = UDirectoryOperations::installed();
    // The elements from the given one up to the root, crossing from an
    // instance root to the use element that makes the instance.
    std::vector<SVGElementImpl*> chain;
    SVGElementImpl* use = directory && directories ? directories->drawNodeOf(directory) : nullptr;
    SVGElementImpl* instanceRoot = use ? instanceRootOf(use) : nullptr;
    for (SVGElementImpl* current = element; current;) {
        chain.push_back(current);
        // For c inside s, used by u, the chain runs c, s, u, then u's own ancestors. The last test
        // keeps a use that resolves to itself from being added twice.
        if (use && current == instanceRoot && instanceRoot != use) {
            current = use;
            directory = directories->parentOf(directory);
            use = directory ? directories->drawNodeOf(directory) : nullptr;
            instanceRoot = use ? instanceRootOf(use) : nullptr;
            continue;
        }
        current = current->getParentSVGElementImpl();
    }

    // Each link points at the one before it inside this vector, so the full size is reserved
    // first: a reallocation would leave those pointers dangling.
    m_nodes.reserve(chain.size());
    const CParentLink* parentLink = nullptr;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        m_port->setParentLinks(parentLink, parentLink);
        (*it)->moveDownTheTree(m_port);
        m_nodes.push_back(CParentLink{*it, m_port, parentLink});
        parentLink = &m_nodes.back();
    }
    m_port->setParentLinks(parentLink, parentLink);
}

CParentLinkPath::~CParentLinkPath()
{
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
        // Each element moves up under the same parent link it moved down with.
        m_port->setParentLinks(it->next, it->next);
        static_cast<SVGElementImpl*>(it->parent)->moveUpTheTree(m_port);
    }
    m_port->setParentLinks(nullptr, nullptr);
}
