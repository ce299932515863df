// Blend modes: how a source colour mixes with the backdrop it is painted
// over before the two are composited by the source's alpha.
#ifndef ZYG_BLEND_MODES_H
#define ZYG_BLEND_MODES_H

#include <cstdint>

namespace zyg {

enum BlendMode : int32_t {
    kBlendNormal = 0,
    kBlendMultiply = 1,
    kBlendScreen = 2,
    kBlendDifference = 3,
    kBlendDarken = 4,
    kBlendLighten = 5,
    kBlendColorDodge = 6,
    kBlendColorBurn = 7,
    kBlendExclusion = 8,
    kBlendHardLight = 9,
    kBlendOverlay = 10,
    kBlendSoftLight = 11,
    kBlendHue = 12,
    kBlendSaturation = 13,
    kBlendColor = 14,
    kBlendLuminosity = 15,
};

// The mode a port paints with for a number it is given: compatible
// overprint (16) and unknown numbers paint as normal.
int32_t blendModeFor(int32_t mode);

// The blended colour of backdrop and source (each channel 0 to 1).
void blendColors(int32_t mode, const float (&backdrop)[3], const float (&source)[3], float (&result)[3]);

} // namespace zyg

#endif // ZYG_BLEND_MODES_H
