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
    // its size and never shrinks.
    struct TrackerArray {
        TrackerNode* nodes = nullptr;
        int32_t count = 0;
        int32_t capacity = 0;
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
    // The index of the pair, or -1.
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
    // in order; entries added meanwhile wait for the next walk.
    template <class Visit>
    void visitReferencingEntries(Visit visit);

    XPString m_id;
    TrackerArray m_named;
    TrackerArray m_referencing;
    bool m_busy = false;
    // While a walk runs: the entry being visited and the end of the
    // entries it visits, both moved down when an entry before them goes.
    long m_visiting = 0;
    long m_visitEnd = 0;
};

#endif // SVG_ID_TRACKER_H
