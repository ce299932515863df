#include "SVGIdTracker.h"

#include <cstring>

#include "Changeable.h"
#include "SVGElementImpl.h"
#include "SVGScopedFlag.h"
#include "XPGrowth.h"

namespace {

using TrackerNode = SVGIdTracker::TrackerNode;
using TrackerArray = SVGIdTracker::TrackerArray;

// Arrays of up to this many slots are scanned rather than hashed, and lose
// their holes at once, as most ids have a referrer or two.
constexpr int32_t kScannedSlots = 8;
// Past this many slots the hash's size would not fit its type.
constexpr int32_t kMaxIndexedSlots = int32_t(1) << 29;

bool isAnimationReference(SVGIdType type)
{
    return type == kSVGIdTypeAnimationHref || type == kSVGIdTypeAnimationTiming;
}

SVGElementImpl* elementOfReference(const TrackerNode& node)
{
    return dynamic_cast<SVGElementImpl*>(static_cast<Changeable*>(node.element));
}

bool holds(const TrackerNode& node, const void* element, SVGIdType type)
{
    return node.count > 0 && node.element == element && node.type == type;
}

uint32_t hashOf(const void* element, SVGIdType type)
{
    const uint64_t key = (uint64_t(reinterpret_cast<uintptr_t>(element)) ^
                          (uint64_t(uint32_t(type)) << 40)) * 0x9E3779B97F4A7C15ull;
    return uint32_t(key >> 32);
}

void indexSlot(TrackerArray& array, int32_t slot)
{
    const TrackerNode& node = array.nodes[slot];
    const uint32_t mask = array.indexSize - 1;
    uint32_t at = hashOf(node.element, node.type) & mask;
    while (array.index[at] != 0)
        at = (at + 1) & mask;
    array.index[at] = slot + 1;
}

// Hashes the array's entries anew, in a hash at least twice its capacity,
// so that the slots added until the next growth always find room. Without
// memory for it the array is scanned instead.
void rebuildIndex(TrackerArray& array)
{
    if (array.capacity <= kScannedSlots || array.capacity > kMaxIndexedSlots) {
        svg_free(array.index);
        array.index = nullptr;
        array.indexSize = 0;
        return;
    }
    uint32_t size = 2 * kScannedSlots;
    while (size < 2 * uint32_t(array.capacity))
        size *= 2;
    if (size != array.indexSize) {
        svg_free(array.index);
        array.index = static_cast<int32_t*>(svg_malloc(size * sizeof(int32_t)));
        array.indexSize = array.index ? size : 0;
        if (!array.index)
            return;
    }
    std::memset(array.index, 0, size * sizeof(int32_t));
    for (int32_t slot = 0; slot < array.count; ++slot) {
        if (array.nodes[slot].count > 0)
            indexSlot(array, slot);
    }
}

} // namespace

SVGIdTracker::SVGIdTracker(const XPString& id) : m_id(id) {}

SVGIdTracker::~SVGIdTracker()
{
    for (TrackerArray* array : {&m_named, &m_referencing}) {
        svg_free(array->nodes);
        svg_free(array->index);
    }
}

long SVGIdTracker::findElementInArray(const void* element, SVGIdType type,
                                      const TrackerArray& array)
{
    if (array.index) {
        const uint32_t mask = array.indexSize - 1;
        for (uint32_t at = hashOf(element, type) & mask; array.index[at] != 0;
             at = (at + 1) & mask) {
            // A slot that became a hole, or was squeezed out, holds no pair.
            const int32_t slot = array.index[at] - 1;
            if (holds(array.nodes[slot], element, type))
                return slot;
        }
        return -1;
    }
    for (long i = 0; i < array.count; ++i) {
        if (holds(array.nodes[i], element, type))
            return i;
    }
    return -1;
}

long SVGIdTracker::addElementToArray(void* element, SVGIdType type, TrackerArray& array)
{
    const long slot = findElementInArray(element, type, array);
    if (slot >= 0) {
        if (array.nodes[slot].count < INT32_MAX)
            ++array.nodes[slot].count;
        return array.entries;
    }
    if (array.count == array.capacity) {
        const uint32_t capacity =
            XPGrownCapacity(static_cast<uint32_t>(array.capacity), INT32_MAX);
        void* grown = capacity ? svg_realloc(array.nodes, capacity * sizeof(TrackerNode)) : nullptr;
        if (!grown)
            return array.entries;
        array.nodes = static_cast<TrackerNode*>(grown);
        array.capacity = static_cast<int32_t>(capacity);
        rebuildIndex(array);
    }
    array.nodes[array.count] = TrackerNode{element, type, 1};
    if (array.index)
        indexSlot(array, array.count);
    ++array.count;
    ++array.entries;
    return array.entries;
}

long SVGIdTracker::removeElementFromArray(void* element, SVGIdType type, TrackerArray& array)
{
    const long slot = findElementInArray(element, type, array);
    if (slot < 0)
        return array.entries;
    if (array.nodes[slot].count > 1) {
        --array.nodes[slot].count;
        return array.entries;
    }
    array.nodes[slot] = TrackerNode{nullptr, type, 0};
    --array.entries;
    compactIfWorthIt(array);
    return array.entries;
}

void SVGIdTracker::compactIfWorthIt(TrackerArray& array)
{
    const int32_t holes = array.count - array.entries;
    if (holes == 0 || (m_busy && &array == &m_referencing))
        return;
    if (array.count > kScannedSlots && holes < array.count - holes)
        return;
    int32_t kept = 0;
    for (int32_t slot = 0; slot < array.count; ++slot) {
        if (array.nodes[slot].count > 0)
            array.nodes[kept++] = array.nodes[slot];
    }
    array.count = kept;
    // The same capacity: the hash is refilled where it is.
    rebuildIndex(array);
}

SVGElementImpl* SVGIdTracker::getFirstNamedElement() const
{
    for (int32_t slot = 0; slot < m_named.count; ++slot) {
        if (m_named.nodes[slot].count > 0)
            return static_cast<SVGElementImpl*>(m_named.nodes[slot].element);
    }
    return nullptr;
}

template <class Visit>
void SVGIdTracker::visitReferencingEntries(Visit visit)
{
    // A change caused by the walk itself is not walked again.
    if (m_busy)
        return;
    {
        // Slots stay where they are while the walk runs: entries removed
        // meanwhile leave holes, entries added go past its end.
        SVGScopedFlag walk(m_busy);
        const int32_t end = m_referencing.count;
        for (int32_t slot = 0; slot < end; ++slot) {
            // A copy: the visit may add entries, and the array move.
            const TrackerNode node = m_referencing.nodes[slot];
            if (node.count > 0)
                visit(node);
        }
    }
    compactIfWorthIt(m_referencing);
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
        if (node.type > kSVGIdTypeAnimationHref)
            return;
        if (SVGElementImpl* element = elementOfReference(node))
            (element->*function)(argument);
    });
}

bool SVGIdTracker::isReferencingElement(const Changeable* element) const
{
    const void* pointer = element;
    for (int32_t slot = 0; slot < m_referencing.count; ++slot) {
        if (m_referencing.nodes[slot].count > 0 && m_referencing.nodes[slot].element == pointer)
            return true;
    }
    return false;
}
