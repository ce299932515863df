// The script global "navigator" (class "Navigator"): fixed texts naming the
// viewer. Owned by the window object; the object model never deletes it.
#ifndef SVG_NAVIGATOR_OBJECT_H
#define SVG_NAVIGATOR_OBJECT_H

#include "SOMObject.h"
#include "XPMemory.h"
#include "XPString.h"

class SVGNavigatorObject : public SOMObjectImpl, public XPAllocated {
public:
    enum { kClassId = 133 };

    SVGNavigatorObject() = default;
    SVGNavigatorObject(const SVGNavigatorObject&) = delete;
    SVGNavigatorObject& operator=(const SVGNavigatorObject&) = delete;
    ~SVGNavigatorObject() override = default;

    int getClass() const override { return kClassId; }
    void* getThis() override { return this; }
    // The window owns it.
    void cleanup() override {}

    XPString getAppName() const { return XPString("Kelvo Vistane"); }
    // The package's version text.
    XPString getAppVersion() const;
    XPString getPlatform() const { return XPString("UNIX"); }
};

#endif // SVG_NAVIGATOR_OBJECT_H
