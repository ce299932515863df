// The document's animator lists as the animation clock drives them. The
// clock lives with the document; the lists, their entries and the
// animation elements live in the animation layer above, which gives the
// clock its chain when the first animation element joins the document.
#ifndef C_ANIMATOR_CHAIN_H
#define C_ANIMATOR_CHAIN_H

#include "SVGAnimationTime.h"
#include "XPMemory.h"

class SVGElementImpl;

class CAnimatorChain : public XPAllocated {
public:
    virtual ~CAnimatorChain() = default;

    // Processes every begin, end, repeat and key instant in (from, to] in
    // time order and applies every list at `to` (from INT_MAX: from 0 on).
    // settingsChanged tells whether stale settings were brought up to
    // date first. True when a list with a target was applied.
    virtual bool applyAllAnimators(long from, long to, bool& settingsChanged) = 0;
    // The earliest document time after which something changes, asked at
    // `time`; INT_MAX for none.
    virtual long nextAnimationChange(long time) = 0;
    // The latest active end in document time (`now` being the current
    // document time); INT_MAX when one is indefinite, 0 without any.
    virtual long getAnimationDuration(long now) = 0;
    // True when any entry's settings were stale and were updated.
    virtual bool updateAnimatorSettings() = 0;
    virtual void markAllAnimatorsForUpdate() = 0;
    virtual void markAnimationTargets() = 0;
    virtual void animationTargetRemoved(SVGElementImpl* element) = 0;
    virtual bool traitIsAnimated(SVGElementImpl* element, int atom, bool isCSS) const = 0;
    virtual void keyPressed(char key, const SVGAnimationTime& time) = 0;
    // Whether any list holds an entry.
    virtual bool hasLiveLists() const = 0;
    // Lists that lost their last entry are kept until the walk that may
    // still hold them is over; this frees them.
    virtual void freeRetiredLists() = 0;
};

#endif // C_ANIMATOR_CHAIN_H
