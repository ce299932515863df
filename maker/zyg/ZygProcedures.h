// The procedures libZyg offers in its procedure interfaces, one struct per
// interface; every procedure of an interface that its struct does not name
// answers "unavailable" (see Procedures.h). The structs' members are
// defined beside the objects they work on.
#ifndef ZYG_ZYG_PROCEDURES_H
#define ZYG_ZYG_PROCEDURES_H

#include "MakerInterfaces.h"

namespace zyg {

struct NewColorProfileProcedures {
    static ZygColorProfile* NewICCProfile(VLMRenderIntent intent, const PimProfile* profile,
                                          const PimProfile* proofProfile);
};

struct NewColorSpaceProcedures {
    static ZygColorSpace* NewBaseColorSpace(ZygColorSpaceFamily family, int32_t hasAlpha, int32_t device);
    static ZygColorSpace* NewCalColorSpace(ZygColorProfile* profile, int32_t hasAlpha, int32_t device);
    static ZygColorSpace* NewIndexedColorSpace(ZygColorSpace* base, const uint8_t* table, uint32_t entries,
                                               uint32_t componentsPerEntry, uint32_t layout);
};

struct NewFunctionProcedures {
    static ZygFunction* NewInterpFunction(uint32_t inputs, const _t_ZygBounds* domain, uint32_t outputs,
                                          const _t_ZygBounds* range, const ZygInterpFunction_t* function);
    static ZygFunction* NewPCFunction(uint32_t inputs, const _t_ZygBounds* domain, uint32_t outputs,
                                      const _t_ZygBounds* range, const _t_ZygPCFunction* program);
};

struct NewImageProcedures {
    static ZygImage* NewAlloc(ZygColorSpace* colorSpace, const _t_VLMInt32Rect* bounds, uint32_t bitsPerPixel,
                              uint32_t rowBytes, uint32_t options, const float* decode,
                              const _t_ZygChromaKey* chromaKey, ZygOPI* opi, const float* matte);
    static ZygImage* NewImage(ZygColorSpace* colorSpace, const _t_VLMInt32Rect* bounds, uint32_t bitsPerPixel,
                              BrixSharedBuff* pixels, uint32_t rowBytes, uint32_t layout, const float* decode,
                              const _t_ZygChromaKey* chromaKey, ZygOPI* opi, const float* matte);
};

struct NewPaintProcedures {
    static ZygPaint* NewConstantServer(ZygColorSpace* colorSpace, const float* components);
    static ZygPaint* NewPatternServer(ZygPort* displayList, const _t_VLMMatrix* matrix, const _t_VLMRect* box,
                                      const _t_VLMFloatPoint* step, ZygColorSpace* colorSpace,
                                      const float* components, uint32_t reserved, uint32_t flags);
    static ZygPaint* NewImageServer(ZygImage* image, const _t_VLMMatrix* matrix, int32_t options);
    static ZygPaint* NewGradientServer(ZygGradient* gradient, const _t_VLMMatrix* matrix, float g1, float g2,
                                       float g3, float g4, float g5, float g6, uint32_t reserved,
                                       int32_t linearRGB);
};

struct NewVirtualImageProcedures {
    static ZygVirtualImage* NewVirtualImageClient(void* client, ZygVirtualImageBeginPtr begin,
                                                  ZygVirtualImageEndPtr end, ZygVirtualImageGetTilePtr getTile,
                                                  BrixClientDeletePtr destroy);
};

struct NewRasterPortProcedures {
    static ZygPort* NewImagePort(ZygImage* image, BrixError** error);
};

struct RasterPortProcedures {
    static int32_t IsRasterPort(const ZygPort* port);
    static ZygImage* GetImage(ZygPort* port, int32_t which, void* group, BrixError** error);
};

struct GStatePortProcedures {
    static int32_t IsGStatePort(const ZygPort* port);
};

struct DisplayListPortProcedures {
    static ZygPort* NewPort(BrixStream* stream, int32_t options, int32_t mode);
    static int32_t IsDisplayListPort(const ZygPort* port);
};

struct UtilsProcedures {
    static ZygGradient* ZygGradientNew(ZygGradientType type, uint16_t stopCount, ZygExtendType extend);
    static int32_t ZygGradientSetColorStop(ZygGradient* gradient, uint16_t index, float offset, float midpoint,
                                           ZygColorSpace* colorSpace, const float* components);
    static int32_t ZygGradientAddRef(ZygGradient* gradient);
    static int32_t ZygGradientRelease(ZygGradient* gradient);
    static int32_t ZygGradientGetInfo(ZygGradient* gradient, ZygGradientType* type, uint16_t* stopCount,
                                      ZygExtendType* extend);
    static int32_t ZygGradientGetColorStop(ZygGradient* gradient, uint16_t index, float* offset, float* midpoint,
                                           ZygColorSpace** colorSpace, float* components);
};

// Interfaces libZyg offers nothing of yet.
struct NoProcedures {
};

} // namespace zyg

#endif // ZYG_ZYG_PROCEDURES_H
