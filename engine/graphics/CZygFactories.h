// The factory classes of the graphics manager's procedure interfaces. Each
// member calls its procedure with its arguments (a wrapper passing its
// object, a bool as 0 or 1, the engine's long and unsigned long as the
// 32-bit values the graphics manager takes) and returns the new object, or
// null when the interface cannot be bound. The new object carries no
// reference: the caller wraps it.
#ifndef CZYG_FACTORIES_H
#define CZYG_FACTORIES_H

#include "CBrixSharedBuff.h"
#include "CZygPorts.h"
#include "TZygProcs.h"

#define ZYG_PROCS_OF(Interface) TZygProcs<_t_##Interface, &GetGlobal##Interface##Procs>

class CZygNewColorProfile : public ZYG_PROCS_OF(ZygNewColorProfileInterface) {
public:
    static ZygColorProfile* NewICCProfile(VLMRenderIntent intent, const PimProfile* profile,
                                          const PimProfile* proofProfile);
};

class CZygNewColorSpace : public ZYG_PROCS_OF(ZygNewColorSpaceInterface) {
public:
    static ZygColorSpace* NewBaseColorSpace(ZygColorSpaceFamily family, bool hasAlpha, bool device);
    static ZygColorSpace* NewCalColorSpace(const CZygColorProfile& profile, bool hasAlpha, bool device);
    static ZygColorSpace* NewIndexedColorSpace(const CZygColorSpace& base, const unsigned char* table,
                                               unsigned long entries, unsigned long componentsPerEntry,
                                               unsigned long layout);
};

class CZygNewFunction : public ZYG_PROCS_OF(ZygNewFunctionInterface) {
public:
    static ZygFunction* NewInterpFunction(unsigned long inputs, const _t_ZygBounds* domain, unsigned long outputs,
                                          const _t_ZygBounds* range, const ZygInterpFunction_t* function);
    static ZygFunction* NewPCFunction(unsigned long inputs, const _t_ZygBounds* domain, unsigned long outputs,
                                      const _t_ZygBounds* range, const _t_ZygPCFunction* program);
};

class CZygNewImage : public ZYG_PROCS_OF(ZygNewImageInterface) {
public:
    // rowBytes 0 asks for the default row length; options 256 lays colour
    // pixels out blue first.
    static ZygImage* NewImageAlloc(const CZygColorSpace& colorSpace, const _t_VLMInt32Rect& bounds,
                                   unsigned long bitsPerPixel, unsigned long rowBytes, unsigned long options,
                                   const float* decode, const _t_ZygChromaKey* chromaKey, const CZygOPI& opi,
                                   const float* matte);
    static ZygImage* NewImage(const CZygColorSpace& colorSpace, const _t_VLMInt32Rect& bounds,
                              unsigned long bitsPerPixel, const TBrixSharedBuffer<unsigned char>& pixels,
                              unsigned long rowBytes, unsigned long layout, const float* decode,
                              const _t_ZygChromaKey* chromaKey, const CZygOPI& opi, const float* matte);
    // An image over the pixels an image record describes, without a copy
    // (the caller keeps them alive and unmoved while the image lives); null
    // for a colour-space family above 3. The profile and OPI may be empty.
    static ZygImage* NewImageImageRec(const _t_ZygImageRecord* record, const CZygColorProfile& profile,
                                      const CZygOPI& opi);
};

class CZygNewPaint : public ZYG_PROCS_OF(ZygNewPaintInterface) {
public:
    // Components in the colour space's order, alpha first when it has one.
    static ZygPaint* NewConstantServer(const CZygColorSpace& colorSpace, const float* components);
    static ZygPaint* NewPatternServer(const CZygDisplayListPort& displayList, const _t_VLMMatrix* matrix,
                                      const _t_VLMRect* box, const _t_VLMFloatPoint* step,
                                      const CZygColorSpace& colorSpace, const float* components,
                                      unsigned long reserved, unsigned long flags);
    static ZygPaint* NewImageServer(const CZygImage& image, const _t_VLMMatrix* matrix, long options);
    static ZygPaint* NewGradientServer(ZygGradient* gradient, const _t_VLMMatrix* matrix, float g1, float g2,
                                       float g3, float g4, float g5, float g6, unsigned long reserved,
                                       bool linearRGB);
};

// The raster-port factories report errors through an error argument; the
// members release such an error and pass the result on.
class CZygNewRasterPort : public ZYG_PROCS_OF(ZygNewRasterPortInterface) {
public:
    static ZygPort* NewImagePort(const CZygImage& image);
    static ZygPort* NewWindowPort(void* window, unsigned long options);
    static ZygPort* NewBitmapPort(unsigned long options, void* bitmap);
    static ZygPort* NewCompositePort(const CZygImageList& images);
};

// The factories and procedure interfaces nothing in the engine calls yet:
// their table and its binding.
class CZygNewColorSpaceList : public ZYG_PROCS_OF(ZygNewColorSpaceListInterface) {};
class CZygNewDataSource : public ZYG_PROCS_OF(ZygNewDataSourceInterface) {};
class CZygNewFlatteningPort : public ZYG_PROCS_OF(ZygNewFlatteningPortInterface) {};
class CZygNewFunctionList : public ZYG_PROCS_OF(ZygNewFunctionListInterface) {};
class CZygNewHalftone : public ZYG_PROCS_OF(ZygNewHalftoneInterface) {};
class CZygNewHalftoneList : public ZYG_PROCS_OF(ZygNewHalftoneListInterface) {};
class CZygNewImageList : public ZYG_PROCS_OF(ZygNewImageListInterface) {};
class CZygNewVirtualImage : public ZYG_PROCS_OF(ZygNewVirtualImageInterface) {};
class CZygNewOPI : public ZYG_PROCS_OF(ZygNewOPIInterface) {};
class CZygNewEPSClient : public ZYG_PROCS_OF(ZygNewEPSClientInterface) {};
class CZygNewPrintPSResInfo : public ZYG_PROCS_OF(ZygNewPrintPSResInfoInterface) {};
class CZygPrintSession : public ZYG_PROCS_OF(ZygPrintSessionInterface) {};
class CZygPrintRecord : public ZYG_PROCS_OF(ZygPrintRecordInterface) {};
class ZygPrintParamsFactory : public ZYG_PROCS_OF(ZygPrintParamsFactoryInterface) {};
class ZygPPDFactory : public ZYG_PROCS_OF(ZygPPDFactoryInterface) {};

#undef ZYG_PROCS_OF

#endif // CZYG_FACTORIES_H
