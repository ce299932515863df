/*
 * Mixes one backdrop colour with one source colour. blendColors sends the hue, saturation, colour
 * and luminosity modes through helpers that treat the three channels together, and the other modes
 * through a formula applied to each channel alone. Nothing is kept between calls, and alpha plays
 * no part here.
 */
#include "BlendModes.h"

#include <algorithm>
#include <cmath>

namespace zyg {

namespace {

float separable(int32_t mode, float b, float s)
{
    switch (mode) {
    case kBlendMultiply:
        return b * s;
    case kBlendScreen:
        return b + s - b * s;
    case kBlendDifference:
        return std::fabs(b - s);
    case kBlendDarken:
        return std::min(b, s);
    case kBlendLighten:
        return std::max(b, s);
    case kBlendColorDodge:
        // Tested before the source, so a black backdrop stays 0 even where s is 1 and the division
        // would be 0 / 0.
        if (b <= 0)
            return 0;
        return s >= 1 ? 1 : std::min(1.0f, b / (1 - s));
    case kBlendColorBurn:
        if (b >= 1)
            return 1;
        return s <= 0 ? 0 : 1 - std::min(1.0f, (1 - b) / s);
    case kBlendExclusion:
        return b + s - 2 * b * s;
    case kBlendHardLight:
        return s <= 0.5f ? b * 2 * s : separable(kBlendScreen, b, 2 * s - 1);
    case kBlendOverlay:
        // Hard light with the roles swapped: the backdrop picks between multiply and screen.
        return separable(kBlendHardLight, s, b);
    case kBlendSoftLight: {
        if (s <= 0.5f)
            return b - (1 - 2 * s) * b * (1 - b);
        // Both curves give 0.5 at b = 0.25, so the switch leaves no jump.
        const float d = b <= 0.25f ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
        return b + (2 * s - 1) * (d - b);
    }
    default:
        return s;
    }
}

// The non-separable modes work on luminosity and saturation.
using Color = float[3];

float luminosity(const Color& c)
{
    return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
}

float saturation(const Color& c)
{
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

// Pulls channels towards the luminosity, which stays the same: (1.2, 0.5, 0.5) has 0.71 and
// becomes about (1, 0.586, 0.586).
void clipColor(Color& c)
{
    const float l = luminosity(c);
    const float lowest = std::min({c[0], c[1], c[2]});
    const float highest = std::max({c[0], c[1], c[2]});
    for (float& channel : c) {
        if (lowest < 0 && l - lowest > 0)
            channel = l + (channel - l) * l / (l - lowest);
        if (highest > 1 && highest - l > 0)
            channel = l + (channel - l) * (1 - l) / (highest - l);
    }
}

void setLuminosity(const Color& c, float l, Color& out)
{
    const float d = l - luminosity(c);
    for (int i = 0; i < 3; ++i)
        out[i] = c[i] + d;
    clipColor(out);
}

// Moves the lowest channel to 0 and the highest to s, scaling the middle between: (0.2, 0.6, 1)
// with s = 0.4 gives (0, 0.2, 0.4). A grey has no spread to divide by and turns black.
void setSaturation(const Color& c, float s, Color& out)
{
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int a, int b) { return c[a] < c[b]; });
    const float lowest = c[order[0]];
    const float highest = c[order[2]];
    if (highest > lowest) {
        out[order[1]] = (c[order[1]] - lowest) * s / (highest - lowest);
        out[order[2]] = s;
    } else {
        out[order[1]] = out[order[2]] = 0;
    }
    out[order[0]] = 0;
}

} // namespace

int32_t blendModeFor(int32_t mode)
{
    return mode >= kBlendNormal && mode <= kBlendLuminosity ? mode : kBlendNormal;
}

void blendColors(int32_t mode, const float (&backdrop)[3], const float (&source)[3], float (&result)[3])
{
    Color step;
    switch (mode) {
    case kBlendHue:
        // Saturation goes first because it shifts the luminosity, which the next call then
        // restores to the backdrop's.
        setSaturation(source, saturation(backdrop), step);
        setLuminosity(step, luminosity(backdrop), result);
        break;
    case kBlendSaturation:
        setSaturation(backdrop, saturation(source), step);
        setLuminosity(step, luminosity(backdrop), result);
        break;
    case kBlendColor:
        setLuminosity(source, luminosity(backdrop), result);
        break;
    case kBlendLuminosity:
        setLuminosity(backdrop, luminosity(source), result);
        break;
    default:
        for (int i = 0; i < 3; ++i)
            result[i] = separable(mode, backdrop[i], source[i]);
        break;
    }
}

} // namespace zyg
