// The parent-link chain of one element, from the document root down,
// crossing use instances when a directory is given: computed values read
// through the port inherit along it as they do while the element is drawn
// in that place. The chain is installed on the port for the object's
// lifetime, each element having pushed its level, and taken down again
// by the destructor.
#ifndef C_PARENT_LINK_PATH_H
#define C_PARENT_LINK_PATH_H

#include <cstddef>
#include <vector>

#include "CParentLink.h"

class SVGElementImpl;
class SVGPort;
class UDirectory;

class CParentLinkPath {
public:
    CParentLinkPath(SVGPort* port, SVGElementImpl* element, UDirectory* directory);
    CParentLinkPath(const CParentLinkPath&) = delete;
    CParentLinkPath& operator=(const CParentLinkPath&) = delete;
    ~CParentLinkPath();

    // The element's own link; null for an empty path.
    const CParentLink* getLink() const { return m_nodes.empty() ? nullptr : &m_nodes.back(); }
    size_t getLength() const { return m_nodes.size(); }

private:
    SVGPort* m_port;
    std::vector<CParentLink> m_nodes;
};

#endif // C_PARENT_LINK_PATH_H
