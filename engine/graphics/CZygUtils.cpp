/*
 * Forwards each call to one entry of the _t_ZygUtilsInterface table, picked at compile time by the
 * pointer to member given as template argument. The helper decides the shape of the answer: call
 * hands back the entry's own result, test gives a bool, and callOr also takes a fallback value.
 * Wrapper arguments are unwrapped with getObject() on the way, and long values are narrowed to 32
 * bits. Runs and gradients stay bare pointers throughout, so their lifetimes are left to the
 * caller.
 */
#include "CZygUtils.h"

using Utils = _t_ZygUtilsInterface;

ZygRun* CZygUtils::IntersectRuns(const ZygRun* a, const ZygRun* b)
{
    return call<&Utils::IntersectRuns>(a, b);
}

ZygRun* CZygUtils::UnionRuns(const ZygRun* a, const ZygRun* b)
{
    return call<&Utils::UnionRuns>(a, b);
}

ZygRun* CZygUtils::TranslateRun(const ZygRun* run, long dx, long dy, bool copy)
{
    // Both offsets must fit in 32 signed bits, even where long has 64.
    return call<&Utils::TranslateRun>(run, static_cast<int32_t>(dx), static_cast<int32_t>(dy), flag(copy));
}

const _t_VLMInt16Rect* CZygUtils::GetRunBounds(const ZygRun* run)
{
    // The rectangle is not copied here, and nothing in this method keeps it alive after
    // ReleaseRun.
    return call<&Utils::GetRunBounds>(run);
}

uint32_t CZygUtils::GetRunSize(const ZygRun* run)
{
    return call<&Utils::GetRunSize>(run);
}

void CZygUtils::ReleaseRun(const ZygRun* run)
{
    call<&Utils::ReleaseRun>(run);
}

bool CZygUtils::RegisterMonitorProc(ZygMonitorProcPtr* proc)
{
    return test<&Utils::RegisterMonitorProc>(proc);
}

bool CZygUtils::UnregisterMonitorProc(ZygMonitorProcPtr* proc)
{
    return test<&Utils::UnregisterMonitorProc>(proc);
}

ZygGradient* CZygUtils::ZygGradientNew(ZygGradientType type, unsigned short stopCount, ZygExtendType extend)
{
    // No wrapper owns the new gradient, so the caller pairs it with ZygGradientRelease. The number
    // of stops is given here, and their colors follow one index at a time through
    // ZygGradientSetColorStop.
    return call<&Utils::ZygGradientNew>(type, stopCount, extend);
}

bool CZygUtils::ZygGradientSetColorStop(ZygGradient* gradient, unsigned short index, float offset, float midpoint,
                                        const CZygColorSpace& colorSpace, const float* components)
{
    // The components travel without a length, so the caller sizes the array to suit the color
    // space.
    return test<&Utils::ZygGradientSetColorStop>(gradient, index, offset, midpoint, colorSpace.getObject(),
                                                 components);
}

bool CZygUtils::ZygGradientAddRef(ZygGradient* gradient)
{
    return test<&Utils::ZygGradientAddRef>(gradient);
}

bool CZygUtils::ZygGradientRelease(ZygGradient* gradient)
{
    return test<&Utils::ZygGradientRelease>(gradient);
}

bool CZygUtils::ZygGradientGetInfo(ZygGradient* gradient, ZygGradientType* type, unsigned short* stopCount,
                                   ZygExtendType* extend)
{
    return test<&Utils::ZygGradientGetInfo>(gradient, type, stopCount, extend);
}

bool CZygUtils::ZygGradientGetColorStop(ZygGradient* gradient, unsigned short index, float* offset,
                                        float* midpoint, CZygColorSpace& colorSpace, float* components)
{
    // The entry writes a bare handle, so a local one stands in for the wrapper during the call.
    ZygColorSpace* object = colorSpace.getObject();
    if (!test<&Utils::ZygGradientGetColorStop>(gradient, index, offset, midpoint, &object, components))
        return false;
    // Reached only on success: after a false return the caller's wrapper still holds the handle it
    // came with.
    colorSpace = CZygColorSpace(object);
    return true;
}

bool CZygUtils::ZygGradientGetInkCount(CZygPort port, ZygGradient* gradient, unsigned short* count)
{
    return test<&Utils::ZygGradientGetInkCount>(port.getObject(), gradient, count);
}

bool CZygUtils::ZygGradientGetInk(CZygPort port, ZygGradient* gradient, unsigned short index,
                                  ZygGradientInkType* inkType, char** name)
{
    return test<&Utils::ZygGradientGetInk>(port.getObject(), gradient, index, inkType, name);
}

bool CZygUtils::PaintImage(const CZygPaint& paint, const CZygColorSpace& colorSpace, const _t_VLMRect& rect,
                           unsigned long width, unsigned long height, unsigned long options, void* clientData,
                           ZygPaintImageBeginPtr* begin, ZygPaintImageRowsPtr* rows, ZygPaintImageEndPtr* end)
{
    return test<&Utils::PaintImage>(paint.getObject(), colorSpace.getObject(), &rect, static_cast<uint32_t>(width),
                                    static_cast<uint32_t>(height), static_cast<uint32_t>(options), clientData,
                                    begin, rows, end);
}

bool CZygUtils::SetUncalProfile(ZygColorSpaceFamily family, const CZygColorProfile& profile)
{
    return test<&Utils::SetUncalProfile>(family, profile.getObject());
}

int32_t CZygUtils::SetUncalProfilePolicy(ZygProfilePolicy policy)
{
    // A policy is a number, not a success flag, so this call names its own fallback,
    // kPolicyUnavailable, for callers to compare with.
    return callOr<&Utils::SetUncalProfilePolicy>(kPolicyUnavailable, policy);
}

void CZygUtils::ResetDrawWindowObsolete(const CZygPort& port, void* window)
{
    call<&Utils::ResetDrawWindow>(port.getObject(), window);
}

int32_t CZygUtils::ConvertToBeziersObsolete(PathList_t* paths, double a, double b, double c, long options)
{
    return call<&Utils::ConvertToBeziers>(paths, a, b, c, static_cast<int32_t>(options));
}

uint32_t CZygUtils::GetXFormCacheSizeMax()
{
    return call<&Utils::GetXFormCacheSizeMax>();
}

uint32_t CZygUtils::GetXFormCacheSizeUsed()
{
    return call<&Utils::GetXFormCacheSizeUsed>();
}

void CZygUtils::SetXFormCacheSizeMax(unsigned long size)
{
    // Where unsigned long has 64 bits only the low 32 survive: 4294967296 arrives as 0, and
    // 4294967297 as 1.
    call<&Utils::SetXFormCacheSizeMax>(static_cast<uint32_t>(size));
}

void CZygUtils::FlushXFormCache()
{
    call<&Utils::FlushXFormCache>();
}

void CZygUtils::FlushGlobalCaches(unsigned long which)
{
    // A value with all 64 bits set arrives as 0xFFFFFFFF; bits above the 32nd cannot select
    // anything.
    call<&Utils::FlushGlobalCaches>(static_cast<uint32_t>(which));
}
