// While content drawn away from its place in the tree is processed (a use
// element's target, a clip path's children), both of the port's parent
// links are one link naming the element that brings the content in: the
// content finds it as its draw-tree parent and inherits from it, and
// inheritance goes on as the previous CSS-property link says (through the
// element's own ancestors when there is none). The previous links come
// back afterwards, strictly in nesting order.
#ifndef INSTANCE_PARENT_LINK_H
#define INSTANCE_PARENT_LINK_H

#include "CParentLink.h"
#include "SVGElementImpl.h"

class InstanceParentLink {
public:
    InstanceParentLink(SVGPort* port, const SVGElementImpl* element)
        : m_port(port)
        , m_drawTree(port->getDrawTreeParentLink())
        , m_cssInherit(port->getCSSPropertyInheritParentLink())
        , m_link{const_cast<SVGElementImpl*>(element), port, m_cssInherit}
    {
        port->setParentLinks(&m_link, &m_link);
    }
    InstanceParentLink(const InstanceParentLink&) = delete;
    InstanceParentLink& operator=(const InstanceParentLink&) = delete;
    ~InstanceParentLink() { m_port->setParentLinks(m_drawTree, m_cssInherit); }

private:
    SVGPort* m_port;
    const CParentLink* m_drawTree;
    const CParentLink* m_cssInherit;
    CParentLink m_link;
};

#endif // INSTANCE_PARENT_LINK_H
