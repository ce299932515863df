// One syncbase or event item of an animation's begin or end list: it
// turns an instant of another element (its base: the begin, end or repeat
// of an animation, or a DOM event) into a new begin or end of its owner.
// An item that names its base by id follows that id through the
// document's id registry, which tells it (as a Changeable) when an element
// with the id comes, goes or changes, so that a base added or removed
// later is picked up.
#ifndef C_SYNCHRONIZER_H
#define C_SYNCHRONIZER_H

#include "Changeable.h"
#include "SVGAnimationTime.h"
#include "XPString.h"

class CAnimationElement;
class SVGDocument;
class SVGElementImpl;

class CSynchronizer : public Changeable {
public:
    enum Flag : unsigned {
        // Which list of the owner the instants feed.
        kBeginList = 1,
        kEndList = 2,
        kListMask = 3,
        // The head of the ring a syncbase keeps of its dependents.
        kRingHead = 4,
        // Which instants of a syncbase are wanted.
        kWantsBegin = 8,
        kWantsEnd = 16,
        kWantsRepeat = 32
    };

    // Resolves the base: the owner's parent for an empty id (none for a
    // ring head), the previous animation sibling for "prev", else the
    // element the id names, whose id is then followed.
    CSynchronizer(CAnimationElement* owner, const XPString& id, unsigned flags, long offset);
    CSynchronizer(const CSynchronizer&) = delete;
    CSynchronizer& operator=(const CSynchronizer&) = delete;
    ~CSynchronizer() override;

    // Changeable: only the element with the id matters here.
    void childElementChanged(const SVGInt16Rect&) override {}
    bool elementChanged() const override { return false; }

    // Ends the item: it leaves its base and is deleted (at once, or by the
    // event machinery once it no longer uses it).
    virtual void remove() = 0;

    // A new begin or end of the owner at the instant plus the offset;
    // nothing while the owner's timeline or the document clock is paused.
    void synchronizeOwner(const SVGAnimationTime& time);

    CAnimationElement* getOwner() const { return m_owner; }
    SVGElementImpl* getBase() const { return m_base; }
    const XPString& getId() const { return m_id; }
    unsigned getFlags() const { return m_flags; }
    long getOffset() const { return m_offset; }

protected:
    // The element the id names now, or null.
    SVGElementImpl* lookUpBase() const;
    // Whether the id is followed through the registry.
    bool followsId() const { return m_registry != nullptr; }
    // Stops following the id (before the owner is forgotten).
    void stopFollowingId();

    CAnimationElement* m_owner;
    SVGElementImpl* m_base = nullptr;
    XPString m_id;
    unsigned m_flags;
    long m_offset;

private:
    // The document whose registry reports the id's element; null when the
    // id is not followed.
    SVGDocument* m_registry = nullptr;
};

#endif // C_SYNCHRONIZER_H
