// The change-propagation role of an element: how it learns that it, or
// something below it, changed and must be laid out and drawn again. The
// SVG element base implements it.
#ifndef CHANGEABLE_H
#define CHANGEABLE_H

#include "SVGInt16Rect.h"

class Changeable {
public:
    // A child changed within the given device area.
    virtual void childElementChanged(const SVGInt16Rect& area) = 0;
    // The element itself changed (or, with false, was brought up to date);
    // with notifyParent the change climbs towards the root.
    virtual void setElementChanged(bool changed, bool notifyParent) = 0;
    virtual bool elementChanged() const = 0;
    virtual ~Changeable() = default;
};

#endif // CHANGEABLE_H
