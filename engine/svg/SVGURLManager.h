// Stand-in for the URL manager until URL loading exists: it knows its
// owner context and holds no URLs, so no request is ever made through it
// and every question about its URLs is answered for an empty set.
#ifndef SVG_URL_MANAGER_H
#define SVG_URL_MANAGER_H

#include "XPMemory.h"

class SVGContext;
class SVGDocument;

class SVGURLManager : public XPAllocated {
public:
    SVGURLManager() = default;
    SVGURLManager(const SVGURLManager&) = delete;
    SVGURLManager& operator=(const SVGURLManager&) = delete;
    ~SVGURLManager() = default;

    SVGContext* getOwnerContext() const { return m_owner; }
    void setOwnerContext(SVGContext* owner) { m_owner = owner; }

    // Whether every URL of the document carrying one of the type bits has
    // arrived: true, since the manager holds none.
    bool allMatchingURLsAreAvailable(const SVGDocument*, unsigned int) const { return true; }

private:
    SVGContext* m_owner = nullptr;
};

#endif // SVG_URL_MANAGER_H
