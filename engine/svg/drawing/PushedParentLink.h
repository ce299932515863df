// Both of a port's parent links point at a link naming the element while
// the object lives (its children inherit from it and find it as their
// draw-tree parent); the previous links come back afterwards, strictly in
// nesting order. Inheritance goes on along the previous CSS-property link:
// content drawn away from its tree (a marker's, a pattern's) has a
// draw-tree link naming the element it is drawn for but inherits from its
// own ancestors.
#ifndef PUSHED_PARENT_LINK_H
#define PUSHED_PARENT_LINK_H

#include "CParentLink.h"
#include "SVGElementImpl.h"

class PushedParentLink {
public:
    PushedParentLink(SVGPort& port, SVGElementImpl* element)
        : m_port(port)
        , m_drawTree(port.getDrawTreeParentLink())
        , m_cssInherit(port.getCSSPropertyInheritParentLink())
        , m_link{element, &port, m_cssInherit, followsTree(element, m_cssInherit)}
    {
        port.setParentLinks(&m_link, &m_link);
    }
    PushedParentLink(const PushedParentLink&) = delete;
    PushedParentLink& operator=(const PushedParentLink&) = delete;
    ~PushedParentLink() { m_port.setParentLinks(m_drawTree, m_cssInherit); }

    const CParentLink* link() const { return &m_link; }

private:
    static bool followsTree(const SVGElementImpl* element, const CParentLink* next)
    {
        return !next || (element && next->followsTree && next->parent == element->getParentTraitElement());
    }

    SVGPort& m_port;
    const CParentLink* m_drawTree;
    const CParentLink* m_cssInherit;
    CParentLink m_link;
};

#endif // PUSHED_PARENT_LINK_H
