// A colour space over the graphics manager: calibrated (made from a
// profile), a palette over a base space, or empty (no graphics-manager
// space: an uncalibrated space, or one that could not be made).
#ifndef SVG_PIM_COLOR_SPACE_H
#define SVG_PIM_COLOR_SPACE_H

#include "CZygObjects.h"
#include "SVGColorSpace.h"

struct _SVGImageRecord;

class SVGPimColorSpace : public SVGColorSpace {
public:
    // Without profile or graphics-manager space.
    explicit SVGPimColorSpace(SVGColorMgr* manager);
    // Of the profile, which gets one more reference.
    SVGPimColorSpace(SVGColorMgr* manager, SVGColorProfile& profile, bool alpha);
    // The image's palette over the base: one byte per entry over a gray
    // family (0), four (alpha first) over families 1 to 3; none for any
    // other family or without palette.
    SVGPimColorSpace(SVGColorMgr* manager, SVGColorSpace* base, const _SVGImageRecord* record);

    ZygColorSpace* GetColorSpaceData() override { return m_space.getObject(); }
    unsigned GetNumComponents() const override;
    const float* GetComponentRange() const override;

    // Replaces the graphics-manager space.
    void SetPlatformColorSpace(const CZygColorSpace& space) { m_space = space; }
    CZygColorSpace GetPlatformColorSpace() const { return m_space; }

protected:
    ~SVGPimColorSpace() override;

private:
    CZygColorSpace m_space;
};

#endif // SVG_PIM_COLOR_SPACE_H
