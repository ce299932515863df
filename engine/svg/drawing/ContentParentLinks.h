// While content of another element (a clip path's, a mask's, a glyph's)
// plays, the draw-tree link names the element it is drawn for and the
// content inherits from its own tree, not from whatever was being drawn
// around it. The previous links come back afterwards, strictly in nesting
// order.
#ifndef CONTENT_PARENT_LINKS_H
#define CONTENT_PARENT_LINKS_H

#include "CParentLink.h"
#include "SVGElementImpl.h"
#include "SVGPort.h"

class ContentParentLinks {
public:
    ContentParentLinks(SVGPort* port, const SVGElementImpl& element)
        : m_port(port)
        , m_drawTree(port->getDrawTreeParentLink())
        , m_cssInherit(port->getCSSPropertyInheritParentLink())
        , m_link{const_cast<SVGElementImpl*>(&element), port, m_drawTree}
    {
        port->setParentLinks(&m_link, nullptr);
    }
    ContentParentLinks(const ContentParentLinks&) = delete;
    ContentParentLinks& operator=(const ContentParentLinks&) = delete;
    ~ContentParentLinks() { m_port->setParentLinks(m_drawTree, m_cssInherit); }

private:
    SVGPort* m_port;
    const CParentLink* m_drawTree;
    const CParentLink* m_cssInherit;
    CParentLink m_link;
};

#endif // CONTENT_PARENT_LINKS_H
