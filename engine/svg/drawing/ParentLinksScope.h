// A port's two parent links set for the life of the object, and the
// previous ones back afterwards, strictly in nesting order. Without a port
// nothing is set.
#ifndef PARENT_LINKS_SCOPE_H
#define PARENT_LINKS_SCOPE_H

#include "SVGPort.h"

struct CParentLink;

class ParentLinksScope {
public:
    ParentLinksScope(SVGPort* port, const CParentLink* drawTree, const CParentLink* cssInherit)
        : m_port(port)
    {
        if (!m_port)
            return;
        m_drawTree = m_port->getDrawTreeParentLink();
        m_cssInherit = m_port->getCSSPropertyInheritParentLink();
        m_port->setParentLinks(drawTree, cssInherit);
    }
    ParentLinksScope(const ParentLinksScope&) = delete;
    ParentLinksScope& operator=(const ParentLinksScope&) = delete;
    ~ParentLinksScope()
    {
        if (m_port)
            m_port->setParentLinks(m_drawTree, m_cssInherit);
    }

private:
    SVGPort* m_port;
    const CParentLink* m_drawTree = nullptr;
    const CParentLink* m_cssInherit = nullptr;
};

#endif // PARENT_LINKS_SCOPE_H
