// The instance helpers of elements that draw another element in their own
// place (the use element, and later text spans and feImage): finding the
// referenced element, refusing references to an ancestor, and entering
// the element's own cache directory so that everything drawn inside keeps
// per-instance state.
//
// An instance is refused like a recursive reference when its element
// already owns a directory in the port's chain, when instances already
// nest kMaxInstanceDepth deep, or when the document's budget of instances
// for this draw is spent.
#ifndef SVG_DRAW_USE_H
#define SVG_DRAW_USE_H

#include "SVGElementImpl.h"

class SVGDrawUse {
public:
    // The status text of SVGLeftOutContent names this number.
    static const int kMaxInstanceDepth = 32;

    virtual ~SVGDrawUse() = default;

    // The element the reference names, unless the owner lies inside it;
    // null for an empty or dangling reference.
    SVGElementImpl* AttachObject(const XPString& reference, const SVGElementImpl* owner) const;
    SVGElementImpl* AttachObject(SVGElementImpl* element, const SVGElementImpl* owner) const;
    void UnAttachObject(const XPString&, const SVGElementImpl*, SVGElementImpl*) const {}

    // Makes the owner's directory in the port's current one current;
    // false when the instance is refused. popUDirectory undoes it.
    bool pushUDirectory(SVGPort* port, const SVGElementImpl* owner) const;
    // Whether the owner may open an instance below the directory (the
    // tests of pushUDirectory, without taking from the budget).
    static bool instanceAllowed(UDirectory* directory, const SVGElementImpl* owner);
};

#endif // SVG_DRAW_USE_H
