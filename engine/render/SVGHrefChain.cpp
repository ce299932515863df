/*
 * Looks one element ahead: the constructor and advance() mark the current element as visited
 * before they search for the next, so that a reference to itself ends the walk and isLast() needs
 * no search.
 */
#include "SVGHrefChain.h"

#include "CStringTraitContainers.h"
#include "SVGElementImpl.h"
#include "SVGReferenceAtoms.h"

SVGHrefChain::SVGHrefChain(const SVGElementImpl* first, Accept accept)
    : m_accept(accept), m_current(first)
{
    // The first element is taken without asking m_accept; a null one leaves the walk already
    // ended.
    if (m_current) {
        m_visited.insert(m_current);
        m_next = findNext();
    }
}

void SVGHrefChain::advance()
{
    m_current = m_next;
    m_next = nullptr;
    if (m_current) {
        m_visited.insert(m_current);
        m_next = findNext();
    }
}

const SVGElementImpl* SVGHrefChain::findNext() const
{
    const SVGElementImpl* next = referencedElement(*m_current);
    if (!next || !m_accept(*next) || m_visited.count(next))
        return nullptr;
    return next;
}

const SVGElementImpl* SVGHrefChain::referencedElement(const SVGElementImpl& element)
{
    const auto* reference = static_cast<const CObjectReference*>(
        element.getTraitList().getTraitValueOrDefault(kAnimatedValues, kRefAtomHref, false));
    // An empty reference counts as none and is not looked up.
    if (!reference || reference->text.empty())
        return nullptr;
    return SVGElementImpl::toSVGElementImpl(element.getElementByURL(reference->text));
}
