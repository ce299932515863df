/*
 * Keeps two counted arrays for one id, named and referencing entries, both managed by the same
 * add, find and remove helpers. Changes and calls reach the referring elements through one shared
 * walk, visitReferencingEntries. That walk publishes its position in members, so that a removal
 * made from inside a visit can correct it.
 */
#include "SVGIdTracker.h"

#include <cstring>

#include "Changeable.h"
#include "SVGElementImpl.h"
#include "SVGScopedFlag.h"
#include "XPGrowth.h"

namespace {

bool isAnimationReference(SVGIdType type)
{
    return type == kSVGIdTypeAnimationHref || type == kSVGIdTypeAnimationTiming;
}

SVGElementImpl* elementOfReference(const SVGIdTracker::TrackerNode& node)
{
    // The entry's pointer was stored as a Changeable, so it must be cast back to that before the
    // dynamic_cast; the result is null when the Changeable is no SVGElementImpl.
    return dynamic_cast<SVGElementImpl*>(static_cast<Changeable*>(node.element));
}

} // namespace

SVGIdTracker::SVGIdTracker(const XPString& id) : m_id(id) {}

SVGIdTracker::~SVGIdTracker()
{
    svg_free(m_named.nodes);
    svg_free(m_referencing.nodes);
}

long SVGIdTracker::findElementInArray(const void* element, SVGIdType type,
                                      const TrackerArray& array)
{
    for (long i = 0; i < array.count; ++i) {
        if (array.nodes[i].element == element && array.nodes[i].type == type)
            return i;
    }
    return -1;
}

long SVGIdTracker::addElementToArray(void* element, SVGIdType type, TrackerArray& array)
{
    const long index = findElementInArray(element, type, array);
    if (index >= 0) {
        // The count stops at INT32_MAX instead of overflowing.
        if (array.nodes[index].count < INT32_MAX)
            ++array.nodes[index].count;
        return array.count;
    }
    if (array.count == array.capacity) {
        const uint32_t capacity =
            XPGrownCapacity(static_cast<uint32_t>(array.capacity), INT32_MAX);
        // The result goes into a local first, so on failure the array keeps its old block, count
        // and capacity.
        void* grown = capacity ? svg_realloc(array.nodes, capacity * sizeof(TrackerNode)) : nullptr;
        if (!grown)
            return array.count;
        array.nodes = static_cast<TrackerNode*>(grown);
        array.capacity = static_cast<int32_t>(capacity);
    }
    array.nodes[array.count++] = TrackerNode{element, type, 1};
    return array.count;
}

long SVGIdTracker::removeElementFromArray(void* element, SVGIdType type, TrackerArray& array)
{
    const long index = findElementInArray(element, type, array);
    if (index < 0)
        return array.count;
    if (array.nodes[index].count > 1) {
        --array.nodes[index].count;
        return array.count;
    }
    // Closes the gap and so keeps the order of adding, on which getFirstNamedElement relies.
    std::memmove(array.nodes + index, array.nodes + index + 1,
                 static_cast<size_t>(array.count - index - 1) * sizeof(TrackerNode));
    --array.count;
    // A walk in progress keeps its place among the entries that are left.
    if (m_busy && &array == &m_referencing) {
        // With entry 2 of 5 being visited, removing entry 0 moves the end to 4 and the position to
        // 1; the loop's increment then gives 2, where the old entry 3 now lies. Removing entry 2
        // itself works out the same.
        if (index < m_visitEnd)
            --m_visitEnd;
        if (index <= m_visiting)
            --m_visiting;
    }
    return array.count;
}

SVGElementImpl* SVGIdTracker::getFirstNamedElement() const
{
    return m_named.count > 0 ? static_cast<SVGElementImpl*>(m_named.nodes[0].element) : nullptr;
}

template <class Visit>
void SVGIdTracker::visitReferencingEntries(Visit visit)
{
    // A change caused by the walk itself is not walked again.
    if (m_busy)
        return;
    SVGScopedFlag walk(m_busy);
    // Fixing the end here keeps entries appended during the walk out of it.
    m_visitEnd = m_referencing.count;
    for (m_visiting = 0; m_visiting < m_visitEnd; ++m_visiting) {
        // A copy: the visit may add entries, and the array move.
        const TrackerNode node = m_referencing.nodes[m_visiting];
        visit(node);
    }
}

void SVGIdTracker::setReferencingElementsChanged(bool all)
{
    visitReferencingEntries([all](const TrackerNode& node) {
        if (!all && isAnimationReference(node.type))
            return;
        static_cast<Changeable*>(node.element)->setElementChanged(true, true);
    });
}

void SVGIdTracker::callForReferencingElements(void (SVGElementImpl::*function)(void*),
                                              void* argument)
{
    visitReferencingEntries([function, argument](const TrackerNode& node) {
        // Types numbered above kSVGIdTypeAnimationHref are skipped; that type itself is still
        // called.
        if (node.type > kSVGIdTypeAnimationHref)
            return;
        if (SVGElementImpl* element = elementOfReference(node))
            (element->*function)(argument);
    });
}

bool SVGIdTracker::isReferencingElement(const Changeable* element) const
{
    // Entries hold the Changeable address, which can differ from the address of the whole element,
    // so the comparison must start from a Changeable pointer.
    const void* pointer = element;
    for (long i = 0; i < m_referencing.count; ++i) {
        if (m_referencing.nodes[i].element == pointer)
            return true;
    }
    return false;
}
