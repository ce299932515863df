/*
 * Reads a colour-engine profile into bytes, identifier, colour family and rendering intent.
 * bindColorEngine looks up three procedures and keeps them in one shared record, which
 * readIccProfile calls through until unbindColorEngine clears it. The bytes come from the engine,
 * while Little CMS parses them for the family and intent.
 */
#include "IccProfiles.h"

#include "LittleCms.h"

namespace zyg {

namespace {

struct ColorEngine {
    Pim_ProfileSizeProc2Ptr size = nullptr;
    Pim_ProfileDataProc2Ptr data = nullptr;
    Pim_ProfileIDProc2Ptr id = nullptr;
};

ColorEngine s_engine;

template <class Procedure>
Procedure lookUp(BrixGetProcAddressPtr lookup, const char* name, const char* type)
{
    return reinterpret_cast<Procedure>(lookup(PIM_SUITE, name, type));
}

// The colour spaces libZyg draws from, with their colour components.
bool familyOf(cmsColorSpaceSignature space, IccProfile& profile)
{
    static const struct {
        cmsColorSpaceSignature signature;
        ZygColorSpaceFamily family;
        uint32_t components;
    } kSpaces[] = {{cmsSigGrayData, kZygFamilyGray, 1},
                   {cmsSigRgbData, kZygFamilyRGB, 3},
                   {cmsSigCmykData, kZygFamilyCMYK, 4},
                   {cmsSigLabData, kZygFamilyLab, 3}};
    for (const auto& known : kSpaces) {
        // A CMYK profile, for example, gets kZygFamilyCMYK and 4 components; a signature not in
        // the table leaves the profile's fields alone.
        if (known.signature == space) {
            profile.family = known.family;
            profile.components = known.components;
            return true;
        }
    }
    return false;
}

} // namespace

void bindColorEngine(BrixGetProcAddressPtr lookup)
{
    ColorEngine engine;
    if (lookup) {
        engine.size = lookUp<Pim_ProfileSizeProc2Ptr>(lookup, "ProfileSize", "Pim_ProfileSizeProc2");
        engine.data = lookUp<Pim_ProfileDataProc2Ptr>(lookup, "ProfileData", "Pim_ProfileDataProc2");
        engine.id = lookUp<Pim_ProfileIDProc2Ptr>(lookup, "ProfileID", "Pim_ProfileIDProc2");
    }
    // All three procedures or none are kept, so readIccProfile need only test size to know that
    // data and id can be called too.
    s_engine = engine.size && engine.data && engine.id ? engine : ColorEngine();
}

void unbindColorEngine()
{
    s_engine = ColorEngine();
}

std::optional<IccProfile> readIccProfile(const PimProfile* handle)
{
    PimProfile* profile = const_cast<PimProfile*>(handle);
    uint32_t size = 0;
    // The size is asked for first because the buffer must be that long before ProfileData fills
    // it; a size of zero counts as failure.
    if (!s_engine.size || !profile || s_engine.size(profile, &size) != kPimNoErr || size == 0)
        return std::nullopt;
    IccProfile result;
    result.bytes.resize(size);
    if (s_engine.data(profile, result.bytes.data(), size) != kPimNoErr ||
        s_engine.id(profile, result.id.data()) != kPimNoErr)
        return std::nullopt;
    const LcmsProfile opened = openProfile(result.bytes);
    if (!opened || !familyOf(cmsGetColorSpace(opened.get()), result))
        return std::nullopt;
    result.headerIntent = static_cast<int32_t>(cmsGetHeaderRenderingIntent(opened.get()));
    return result;
}

} // namespace zyg
