// The role of an element that can be used as a clip (clip-path content,
// text): it adds itself to the port's clip instead of painting.
#ifndef CLIPPABLE_H
#define CLIPPABLE_H

#include "ValuesBlockSelector.h"

class SVGPort;

class Clippable {
public:
    // True when the element was added to the clip.
    virtual bool clip(SVGPort*, ValuesBlockSelector) { return false; }
    virtual bool canBeClippedViaUseElement() const { return false; }
    virtual bool canBeClippedViaClipPathElement() const { return false; }
    virtual ~Clippable() = default;
};

#endif // CLIPPABLE_H
