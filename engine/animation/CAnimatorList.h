// The animations of one attribute of one element, in priority order: the
// resolved entries in a sorted doubly linked list, the unresolved and
// disabled ones aside. Each frame the list decides which entries
// contribute (the sandwich: from the highest-priority replacing one
// upwards) and applies them through their value animators. The parking
// list (no target, attribute 0) holds entries whose target is unknown or
// was removed; it is never applied, but its entries keep their timing.
#ifndef C_ANIMATOR_LIST_H
#define C_ANIMATOR_LIST_H

#include "CTraitList.h"
#include "XPMemory.h"

class CAnimationChain;
class CAnimatorEntry;
class SVGElementImpl;

class CAnimatorList : public XPAllocated {
public:
    // Holds the first entry; the chain links the list in.
    CAnimatorList(SVGElementImpl* target, int attribute, SVGAttributeType type,
                  CAnimationChain* chain);
    CAnimatorList(const CAnimatorList&) = delete;
    CAnimatorList& operator=(const CAnimatorList&) = delete;
    // Entries still held lose their list.
    ~CAnimatorList();

    // A resolved entry goes after every entry that compares less, with its
    // key interval reset; any other to the front of the unresolved list.
    void addAnimator(CAnimatorEntry* entry);
    // Unlinks the entry; the last one to leave ends the target's animated
    // values (unless `parking`, when the target's values are being
    // released anyway) and retires the list.
    void removeAnimator(CAnimatorEntry* entry, bool parking = false);
    // A resolved entry out of order with its neighbours moves to its place.
    void adjustAnimatorPosition(CAnimatorEntry* entry);
    // The entry's times or enabled state changed.
    void theTimesTheyAreAChangin(CAnimatorEntry* entry, bool wasResolved);
    // The lowest active entry at or above the highest-priority replacing
    // one, walking down from `from`; null when none is active at `time`.
    CAnimatorEntry* findFirstEffectiveAnimator(CAnimatorEntry* from, long time);
    // Applies the contributing entries at document time `time`.
    bool applyAnimators(long time);
    // The target leaves: every entry moves to the parking list.
    void animationTargetRemoved();
    void markNeedsUpdate() { m_needsUpdate = true; }

    SVGElementImpl* getTarget() const { return m_target; }
    int getAttribute() const { return m_attribute; }
    SVGAttributeType getAttributeType() const { return m_type; }
    CAnimatorEntry* getResolvedHead() const { return m_resolvedHead; }
    CAnimatorEntry* getResolvedTail() const { return m_resolvedTail; }
    CAnimatorEntry* getUnresolvedHead() const { return m_unresolvedHead; }
    bool isEmpty() const { return !m_resolvedHead && !m_unresolvedHead; }
    bool needsUpdate() const { return m_needsUpdate; }
    void clearNeedsUpdate() { m_needsUpdate = false; }
    // Calls f on every entry of both lists; f may not change the lists.
    template <class Function>
    void forEachEntry(Function f) const;
    static CAnimatorEntry* nextEntry(const CAnimatorEntry* entry);

    CAnimatorList* m_next = nullptr;

private:
    // Whether the entry hides the entries below it at the local time.
    static bool replacesBelow(const CAnimatorEntry* entry, long local);
    // Applies one entry's value when it contributes at the document time;
    // true when the value changed.
    static bool applyEntry(CAnimatorEntry* entry, long time);
    void unlink(CAnimatorEntry* entry);
    void insertSorted(CAnimatorEntry* entry);

    SVGElementImpl* m_target;
    int m_attribute;
    SVGAttributeType m_type;
    CAnimatorEntry* m_resolvedHead = nullptr;
    CAnimatorEntry* m_resolvedTail = nullptr;
    CAnimatorEntry* m_unresolvedHead = nullptr;
    CAnimationChain* m_chain;
    bool m_needsUpdate = false;
};

template <class Function>
void CAnimatorList::forEachEntry(Function f) const
{
    for (CAnimatorEntry* e = m_resolvedHead; e; e = nextEntry(e))
        f(e);
    for (CAnimatorEntry* e = m_unresolvedHead; e; e = nextEntry(e))
        f(e);
}

#endif // C_ANIMATOR_LIST_H
