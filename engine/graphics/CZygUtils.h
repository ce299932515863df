// The graphics manager's utilities: coverage runs, gradient objects with
// their colour stops and inks, painting a paint server into an image
// buffer, the uncalibrated-colour profile and policy, and the caches.
// While the interface cannot be bound every member calls nothing and
// answers null, 0 or false (SetUncalProfilePolicy: 0x40000000).
#ifndef CZYG_UTILS_H
#define CZYG_UTILS_H

#include "CZygPorts.h"
#include "TZygProcs.h"

class CZygUtils : public TZygProcs<_t_ZygUtilsInterface, &GetGlobalZygUtilsInterfaceProcs> {
public:
    // What SetUncalProfilePolicy answers when the interface is unavailable.
    static constexpr int32_t kPolicyUnavailable = 0x40000000;

    // Runs belong to their receiver until ReleaseRun.
    static ZygRun* IntersectRuns(const ZygRun* a, const ZygRun* b);
    static ZygRun* UnionRuns(const ZygRun* a, const ZygRun* b);
    static ZygRun* TranslateRun(const ZygRun* run, long dx, long dy, bool copy);
    static const _t_VLMInt16Rect* GetRunBounds(const ZygRun* run);
    // The bytes the run takes (what a cache charges for it).
    static uint32_t GetRunSize(const ZygRun* run);
    static void ReleaseRun(const ZygRun* run);
    static bool RegisterMonitorProc(ZygMonitorProcPtr* proc);
    static bool UnregisterMonitorProc(ZygMonitorProcPtr* proc);

    static ZygGradient* ZygGradientNew(ZygGradientType type, unsigned short stopCount, ZygExtendType extend);
    // Components in the colour space's order, alpha first.
    static bool ZygGradientSetColorStop(ZygGradient* gradient, unsigned short index, float offset, float midpoint,
                                        const CZygColorSpace& colorSpace, const float* components);
    static bool ZygGradientAddRef(ZygGradient* gradient);
    static bool ZygGradientRelease(ZygGradient* gradient);
    static bool ZygGradientGetInfo(ZygGradient* gradient, ZygGradientType* type, unsigned short* stopCount,
                                   ZygExtendType* extend);
    // On success the caller's colour-space wrapper holds the stop's colour
    // space (with a reference of its own); on failure it is untouched.
    static bool ZygGradientGetColorStop(ZygGradient* gradient, unsigned short index, float* offset,
                                        float* midpoint, CZygColorSpace& colorSpace, float* components);
    // The port is taken by value: its reference goes with the copy.
    static bool ZygGradientGetInkCount(CZygPort port, ZygGradient* gradient, unsigned short* count);
    static bool ZygGradientGetInk(CZygPort port, ZygGradient* gradient, unsigned short index,
                                  ZygGradientInkType* inkType, char** name);

    static bool PaintImage(const CZygPaint& paint, const CZygColorSpace& colorSpace, const _t_VLMRect& rect,
                           unsigned long width, unsigned long height, unsigned long options, void* clientData,
                           ZygPaintImageBeginPtr* begin, ZygPaintImageRowsPtr* rows, ZygPaintImageEndPtr* end);
    static bool SetUncalProfile(ZygColorSpaceFamily family, const CZygColorProfile& profile);
    static int32_t SetUncalProfilePolicy(ZygProfilePolicy policy);
    static void ResetDrawWindowObsolete(const CZygPort& port, void* window);
    static int32_t ConvertToBeziersObsolete(PathList_t* paths, double a, double b, double c, long options);
    static uint32_t GetXFormCacheSizeMax();
    static uint32_t GetXFormCacheSizeUsed();
    static void SetXFormCacheSizeMax(unsigned long size);
    static void FlushXFormCache();
    static void FlushGlobalCaches(unsigned long which);

private:
    // A procedure result as true or false.
    template <auto Procedure, class... Args>
    static bool test(Args... args)
    {
        return call<Procedure>(args...) != 0;
    }
};

#endif // CZYG_UTILS_H
