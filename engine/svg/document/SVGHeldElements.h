// The elements of a branch that a walk will visit, gathered before the
// walk starts and each held by a reference. Walks that run scripts or
// event listeners use it: whatever those remove, insert or delete, the
// walk never steps onto a freed node, elements inserted on the way are not
// visited, and an element that has left the document by its turn is
// skipped. Gathering is iterative, so that any depth of tree is walked
// without exhausting the stack.
#ifndef SVG_HELD_ELEMENTS_H
#define SVG_HELD_ELEMENTS_H

#include <cstddef>
#include <vector>

#include "XPNodeHold.h"

class XPElement;

class SVGHeldElements {
public:
    enum Order {
        // An element before its descendants (document order).
        kParentsFirst,
        // An element after all of its descendants.
        kChildrenFirst
    };
    typedef bool (*Filter)(const XPElement& element);

    // The elements below `root` (not `root` itself) that pass the filter,
    // in the given order.
    SVGHeldElements(XPNode* root, Order order, Filter filter);
    SVGHeldElements(const SVGHeldElements&) = delete;
    SVGHeldElements& operator=(const SVGHeldElements&) = delete;
    // Lets go of every hold, an element's descendants before the element.
    ~SVGHeldElements();

    size_t size() const { return m_holds.size(); }
    // The element gathered at `index`, or null once it has left the
    // document.
    XPElement* at(size_t index) const;

private:
    Order m_order;
    std::vector<XPNodeHold> m_holds;
};

#endif // SVG_HELD_ELEMENTS_H
