// A colour space the colour manager hands out: made from a profile (a
// calibrated space), over a base space with a palette, or without either
// (an uncalibrated space). Counted like profiles: ReleaseInstance gives a
// reference back and the last one destroys it. The concrete spaces over
// the graphics manager belong to the rendering layer.
#ifndef SVG_COLOR_SPACE_H
#define SVG_COLOR_SPACE_H

#include <cstdint>

#include "XPMemory.h"
#include "XPString.h"

class SVGColorMgr;
class SVGColorProfile;
struct ZygColorSpace;

class SVGColorSpace : public XPAllocated {
public:
    SVGColorSpace(const SVGColorSpace&) = delete;
    SVGColorSpace& operator=(const SVGColorSpace&) = delete;

    // The graphics manager's colour space; null when there is none.
    virtual ZygColorSpace* GetColorSpaceData() = 0;
    // Components of one colour, alpha (the first) counted when the space
    // has it; 0 without a graphics-manager space.
    virtual unsigned GetNumComponents() const = 0;
    // A (minimum, maximum) pair per component, alpha's first; null without
    // a graphics-manager space.
    virtual const float* GetComponentRange() const = 0;

    void AddRef() { ++m_refCount; }
    // Null for palette and uncalibrated spaces.
    SVGColorProfile* GetColorProfile() const { return m_profile; }
    bool hasAlpha() const { return m_hasAlpha; }
    SVGColorMgr* getColorMgr() const { return m_manager; }

    // One reference less; at 0 or below the space is destroyed.
    static void ReleaseInstance(SVGColorSpace* space);
    // A new string naming the space of a profile: the profile's name, and
    // without alpha "-" and "-NOALPHA" after it. Null when the profile has
    // no name.
    static XPString* MakeName(SVGColorProfile* profile, bool alpha);

protected:
    // No reference yet: the first owner takes it. A profile gets one more
    // reference, given back when the space goes.
    SVGColorSpace(SVGColorMgr* manager, SVGColorProfile* profile, bool alpha);
    virtual ~SVGColorSpace();

private:
    SVGColorProfile* m_profile;
    SVGColorMgr* m_manager;
    int32_t m_refCount = 0;
    bool m_hasAlpha;
};

#endif // SVG_COLOR_SPACE_H
