// The base of the small value objects scripts receive from the SVG DOM
// (points, rectangles, matrices). Such an object belongs to the frameworks
// that hold it: it lives exactly as long as some framework keeps a peer or
// a counted reference for it.
#ifndef SVG_SIMPLE_SCRIPTABLE_OBJECT_H
#define SVG_SIMPLE_SCRIPTABLE_OBJECT_H

#include "SOMObject.h"
#include "XPMemory.h"

class SVGSimpleScriptableObject : public SOMObjectImpl, public XPAllocated {
public:
    // Deletes the object once no framework holds it any more.
    void cleanup() override;

protected:
    SVGSimpleScriptableObject() = default;
    ~SVGSimpleScriptableObject() override = default;
};

#endif // SVG_SIMPLE_SCRIPTABLE_OBJECT_H
