// The record the id registry keeps for one id: the elements that carry it
// (earliest registered first) and the elements that refer to it, each
// entry counting how often it was added. Telling the referring elements
// that the id's element changed may make them register or unregister
// references on this same id while the telling runs; the walk over the
// entries keeps its place through such changes and never re-enters
// itself.
#ifndef SVG_ID_TRACKER_H
#define SVG_ID_TRACKER_H

#include <cstdint>

#include "SVGIdType.h"
#include "XPMemory.h"
#include "XPString.h"

class Changeable;
class SVGElementImpl;

// The type of a named entry: an element carrying the id.
const SVGIdType kSVGIdTypeNamedElement = 1;
// A timing (syncbase) reference of an animation.
const SVGIdType kSVGIdTypeAnimationTiming = 19;

class SVGIdTracker : public XPAllocated {
public:
    // One entry: an SVGElementImpl for named entries, the Changeable role
    // of an element for referencing ones.
    struct TrackerNode {
        void* element;
        SVGIdType type;
        int32_t count;
    };
    // Entries in the order they were first added. The array grows by half
    // its size. An entry removed from a long array leaves a hole (count 0,
    // no element) until holes make up half of it, and arrays past a few
    // slots keep a hash of where each pair sits: one id may have thousands
    // of referrers, and finding or removing each by a scan would cost the
    // square of their number.
    struct TrackerArray {
        TrackerNode* nodes = nullptr;
        // Slots in use, holes included.
        int32_t count = 0;
        int32_t capacity = 0;
        // Entries, holes left out.
        int32_t entries = 0;
        // Open addressing over slot numbers + 1 (0: empty); null while the
        // array is short or when there was no memory for it.
        int32_t* index = nullptr;
        uint32_t indexSize = 0;
    };

    explicit SVGIdTracker(const XPString& id);
    SVGIdTracker(const SVGIdTracker&) = delete;
    SVGIdTracker& operator=(const SVGIdTracker&) = delete;
    ~SVGIdTracker();

    const XPString& getId() const { return m_id; }
    TrackerArray& getNamedEntries() { return m_named; }
    TrackerArray& getReferencingEntries() { return m_referencing; }
    const TrackerArray& getNamedEntries() const { return m_named; }
    const TrackerArray& getReferencingEntries() const { return m_referencing; }

    // Counts the pair once more, or appends it with count 1 (nothing
    // changes when memory runs out). Answers the number of entries.
    long addElementToArray(void* element, SVGIdType type, TrackerArray& array);
    // Counts the pair once less, removing it at 0. Answers the number of
    // entries.
    long removeElementFromArray(void* element, SVGIdType type, TrackerArray& array);
    // The slot of the pair, or -1.
    static long findElementInArray(const void* element, SVGIdType type,
                                   const TrackerArray& array);

    // The earliest registered element still carrying the id, or null.
    SVGElementImpl* getFirstNamedElement() const;
    // Marks every referring element changed, with its subtree; unless
    // `all`, animation target and timing references are left out. Does
    // nothing while a walk over the referring elements runs.
    void setReferencingElementsChanged(bool all);
    // Calls the member function with the argument on every referring
    // element, animation timing references left out. Does nothing while a
    // walk over the referring elements runs.
    void callForReferencingElements(void (SVGElementImpl::*function)(void*), void* argument);
    // Some referencing entry, of any type, holds the element.
    bool isReferencingElement(const Changeable* element) const;

private:
    // Visits the referencing entries present when it starts, each once,
    // in order; entries added meanwhile wait for the next walk, and those
    // removed before their turn are not visited.
    template <class Visit>
    void visitReferencingEntries(Visit visit);
    // Squeezes out the holes once they are half the array, unless a walk
    // is counting on the slots staying where they are.
    void compactIfWorthIt(TrackerArray& array);

    XPString m_id;
    TrackerArray m_named;
    TrackerArray m_referencing;
    bool m_busy = false;
};

#endif // SVG_ID_TRACKER_H
