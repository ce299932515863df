#include "ProfileTransforms.h"

#include "LittleCms.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zyg {

namespace {

// The transforms kept, the most recently made last. Colours of documents
// come from few profiles, so a short list is enough.
constexpr size_t kMaxTransforms = 32;

struct TransformKey {
    ProfileId source;
    ProfileId destination;
    bool toSRGB;
    cmsUInt32Number intent;
    cmsUInt32Number input;
    cmsUInt32Number output;

    bool operator==(const TransformKey& other) const
    {
        return source == other.source && destination == other.destination && toSRGB == other.toSRGB &&
               intent == other.intent && input == other.input && output == other.output;
    }
};

struct KeptTransform {
    TransformKey key;
    cmsHTRANSFORM transform;
};

// Never destroyed: the engine may stop the library from its own exit-time
// destructor, after the statics made since have been destroyed.
std::vector<KeptTransform>& keptTransforms()
{
    static auto* s_kept = new std::vector<KeptTransform>();
    return *s_kept;
}

// The Little CMS format of a family's samples, 16 or 8 bits each.
cmsUInt32Number formatOf(ZygColorSpaceFamily family, bool words)
{
    switch (family) {
    case kZygFamilyGray:
        return words ? TYPE_GRAY_16 : TYPE_GRAY_8;
    case kZygFamilyCMYK:
        return words ? TYPE_CMYK_16 : TYPE_CMYK_8;
    case kZygFamilyLab:
        return words ? TYPE_Lab_16 : TYPE_Lab_8;
    default:
        return words ? TYPE_RGB_16 : TYPE_RGB_8;
    }
}

cmsUInt32Number intentFor(VLMRenderIntent intent, const IccProfile& source)
{
    const int32_t chosen = intent >= 0 && intent <= 3 ? intent : source.headerIntent;
    return chosen >= 0 && chosen <= 3 ? static_cast<cmsUInt32Number>(chosen) : INTENT_PERCEPTUAL;
}

uint16_t toWord(float value)
{
    return static_cast<uint16_t>(std::lround((std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f)) * 65535.0f));
}

bool grayInto(const IccProfile* destination)
{
    return destination && destination->family == kZygFamilyGray;
}

// The transform from the source to the destination (the built-in sRGB for
// null) for samples of 16 or 8 bits; null when none can be made.
cmsHTRANSFORM transformFor(const IccProfile& source, VLMRenderIntent intent, const IccProfile* destination,
                           bool words)
{
    const TransformKey key{source.id,
                           destination ? destination->id : ProfileId{},
                           destination == nullptr,
                           intentFor(intent, source),
                           formatOf(source.family, words),
                           formatOf(grayInto(destination) ? kZygFamilyGray : kZygFamilyRGB, words)};
    std::vector<KeptTransform>& kept = keptTransforms();
    for (const KeptTransform& each : kept) {
        if (each.key == key)
            return each.transform;
    }
    const LcmsProfile from = openProfile(source.bytes);
    const LcmsProfile to = destination ? openProfile(destination->bytes) : openSRGBProfile();
    if (!from || !to)
        return nullptr;
    // Words carry one colour at a time: the optimiser's precomputed grid,
    // sampled through the whole pipeline at thousands of points, costs more
    // to build than a document's colours cost to convert directly.
    const cmsUInt32Number flags = words ? cmsFLAGS_NOOPTIMIZE : 0;
    cmsHTRANSFORM transform =
        cmsCreateTransformTHR(littleCms(), from.get(), key.input, to.get(), key.output, key.intent, flags);
    if (!transform)
        return nullptr;
    if (kept.size() >= kMaxTransforms) {
        cmsDeleteTransform(kept.front().transform);
        kept.erase(kept.begin());
    }
    try {
        kept.push_back({key, transform});
    } catch (...) {
        cmsDeleteTransform(transform);
        throw;
    }
    return transform;
}

// Both sides the same profile: nothing to convert.
bool sameProfile(const IccProfile& source, const IccProfile* destination)
{
    return destination && destination->id == source.id;
}

} // namespace

bool convertColor(const IccProfile& source, VLMRenderIntent intent, const IccProfile* destination,
                  const float* components, float rgb[3])
{
    uint16_t input[4] = {};
    for (uint32_t i = 0; i < source.components && i < 4; ++i)
        input[i] = toWord(components[i]);
    uint16_t output[3] = {};
    if (sameProfile(source, destination)) {
        std::copy(input, input + 3, output);
    } else {
        cmsHTRANSFORM transform = transformFor(source, intent, destination, true);
        if (!transform)
            return false;
        cmsDoTransform(transform, input, output, 1);
    }
    if (grayInto(destination))
        output[1] = output[2] = output[0];
    for (int i = 0; i < 3; ++i)
        rgb[i] = output[i] / 65535.0f;
    return true;
}

bool convertPixels(const IccProfile& source, VLMRenderIntent intent, const IccProfile* destination,
                   const uint8_t* samples, uint8_t* rgb, uint32_t count)
{
    if (sameProfile(source, destination)) {
        for (uint32_t i = 0; i < count; ++i)
            for (uint32_t c = 0; c < 3; ++c)
                rgb[3 * i + c] = samples[source.components * i + (source.components == 1 ? 0 : c)];
        return true;
    }
    cmsHTRANSFORM transform = transformFor(source, intent, destination, false);
    if (!transform)
        return false;
    cmsDoTransform(transform, samples, rgb, count);
    // Gray landed one byte a pixel at the front: spread it, last first.
    if (grayInto(destination)) {
        for (uint32_t i = count; i-- > 0;)
            rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = rgb[i];
    }
    return true;
}

bool convertsRGBUnchanged(const IccProfile& source, const IccProfile* destination)
{
    return source.family == kZygFamilyRGB && source.components == 3 && sameProfile(source, destination);
}

bool canBeDestination(const IccProfile& profile)
{
    if (profile.family != kZygFamilyRGB && profile.family != kZygFamilyGray)
        return false;
    const LcmsProfile opened = openProfile(profile.bytes);
    if (!opened)
        return false;
    for (cmsUInt32Number intent = INTENT_PERCEPTUAL; intent <= INTENT_ABSOLUTE_COLORIMETRIC; ++intent) {
        if (cmsIsIntentSupported(opened.get(), intent, LCMS_USED_AS_OUTPUT))
            return true;
    }
    return false;
}

void releaseColorTransforms()
{
    std::vector<KeptTransform>& kept = keptTransforms();
    for (const KeptTransform& each : kept)
        cmsDeleteTransform(each.transform);
    kept.clear();
    stopLittleCms();
}

} // namespace zyg
