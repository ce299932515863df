// The factory classes of the graphics manager's procedure interfaces. Each
// member calls its procedure with its arguments (a wrapper passing its
// object, a bool as 0 or 1, the engine's long and unsigned long as the
// 32-bit values the graphics manager takes) and returns the new object, or
// null when the interface cannot be bound. The new object carries no
// reference: the caller wraps it.
#ifndef CZYG_FACTORIES_H
#define CZYG_FACTORIES_H

#include "CBrixSharedBuff.h"
#include "CBrixStreams.h"
#include "CZygFlatteningPort.h"
#include "CZygHalftone.h"
#include "TZygProcs.h"

// Builds the base class from one interface name by token pasting: ZygNewImageInterface gives
// TZygProcs<_t_ZygNewImageInterface, &GetGlobalZygNewImageInterfaceProcs>. Both pasted names must
// be declared before the macro is used, and a new interface has to follow the same naming. The
// #undef at the end keeps the macro from reaching files that include this header.
#define ZYG_PROCS_OF(Interface) TZygProcs<_t_##Interface, &GetGlobal##Interface##Procs>

// Holds no data, and its members are static, so they are called on the class without making an
// object. The profiles it returns, once wrapped, feed NewCalColorSpace, two of the
// NewDeviceNColorSpace overloads and NewImageImageRec.
class CZygNewColorProfile : public ZYG_PROCS_OF(ZygNewColorProfileInterface) {
public:
    static ZygColorProfile* NewICCProfile(VLMRenderIntent intent, const PimProfile* profile,
                                          const PimProfile* proofProfile);

    // Not called by the engine.
    static ZygColorProfile* NewRGBProfile(const _t_VLMRGBCal* calibration);
    static ZygColorProfile* NewGrayProfile(const _t_VLMGrayCal* calibration);
    static ZygColorProfile* NewCMYKProfile(const _t_VLMCMYKCal* calibration);
    static ZygColorProfile* NewLabProfile(const _t_VLMLabCal* calibration);
    // Takes the profile as a stream instead of a PimProfile pointer. The stream is a reference, so
    // a caller must have a stream object even if it has no data.
    static ZygColorProfile* NewICCProfileFromData(VLMRenderIntent intent, const CBrixPositionableStream& data);
    // A definition that keeps the parameter name flag hides the flag() helper with which bools are
    // converted. The helper then has to be called by a qualified name, or the parameter renamed.
    static ZygColorProfile* NewOPPProfile(bool flag, VLMRenderIntent intent, const COPPProfile* profile);
    // The four transforms have the same type, so a wrong order compiles. The pair for the profile
    // comes first, to XYZ and then from XYZ, followed by the proof pair in the same order.
    static ZygColorProfile* NewProfileFromPimTrans(VLMRenderIntent intent, const PimTransform* toXYZ,
                                                   const PimTransform* fromXYZ, const PimTransform* proofToXYZ,
                                                   const PimTransform* proofFromXYZ);
    // The argument list of NewICCProfile with one bool added at the end. It has its own name
    // instead of being an overload because it stands for a procedure of its own.
    static ZygColorProfile* NewICCProfileBPC(VLMRenderIntent intent, const PimProfile* profile,
                                             const PimProfile* proofProfile, bool blackPointCompensation);
};

// Spaces made here are arguments to the image, paint and flattening-port factories. Those take
// component arrays without a length, so the choice of family and alpha at creation also settles
// how long such an array must be later.
class CZygNewColorSpace : public ZYG_PROCS_OF(ZygNewColorSpaceInterface) {
public:
    static ZygColorSpace* NewBaseColorSpace(ZygColorSpaceFamily family, bool hasAlpha, bool device);
    // The family is not an argument here, unlike in NewBaseColorSpace; the profile takes its
    // place.
    static ZygColorSpace* NewCalColorSpace(const CZygColorProfile& profile, bool hasAlpha, bool device);
    static ZygColorSpace* NewIndexedColorSpace(const CZygColorSpace& base, const unsigned char* table,
                                               unsigned long entries, unsigned long componentsPerEntry,
                                               unsigned long layout);

    // Not called by the engine.
    static ZygColorSpace* NewUcrBgColorSpace(ZygColorSpaceFamily family, const CZygFunction& undercolorRemoval,
                                             const CZygFunction& blackGeneration);
    // A separation with tint values, with a tint transform, or one
    // component of another space.
    static ZygColorSpace* NewSeparationColorSpace(const char* name, const CZygColorSpace& alternate,
                                                  const float* tintValues, bool isSpot, bool hasAlpha, float tint);
    // Chosen over the overload above by the third argument alone: a CZygFunction wrapper selects
    // the tint transform, a float pointer the tint values. The other arguments are the same in
    // both.
    static ZygColorSpace* NewSeparationColorSpace(const char* name, const CZygColorSpace& alternate,
                                                  const CZygFunction& tintTransform, bool isSpot, bool hasAlpha,
                                                  float tint);
    // Takes neither a name nor a tint. component is an unsigned long and goes before the bool, so
    // a bool passed in its place converts silently to 0 or 1.
    static ZygColorSpace* NewSeparationColorSpace(const CZygColorSpace& alternate, unsigned long component,
                                                  bool hasAlpha);
    // A DeviceN space over an alternate space or a profile; without a list
    // of process colour spaces the procedure gets none.
    static ZygColorSpace* NewDeviceNColorSpace(unsigned long count, const char* const* colorants,
                                               const CZygColorSpace& alternate, const CZygFunction& tintTransform);
    // process must be a list wrapper, whose list can be started with
    // CZygNewColorSpaceList::NewColorSpaceList. A caller with no process spaces uses the overload
    // without this argument.
    static ZygColorSpace* NewDeviceNColorSpace(unsigned long count, const char* const* colorants,
                                               const CZygColorSpace& alternate, const CZygFunction& tintTransform,
                                               const CZygColorSpaceList& process);
    // The profile replaces both the alternate space and the tint transform, so no CZygFunction is
    // needed. count must match the number of strings in colorants, since the array has no other
    // stated length.
    static ZygColorSpace* NewDeviceNColorSpace(unsigned long count, const char* const* colorants,
                                               const CZygColorProfile& profile);
    static ZygColorSpace* NewDeviceNColorSpace(unsigned long count, const char* const* colorants,
                                               const CZygColorProfile& profile, const CZygColorSpaceList& process);
};

// Functions made here, once wrapped, serve as tint transforms, undercolour removal, shading
// functions, soft-mask transfers and halftone spot functions. Such a function has to be created
// before the object that uses it.
class CZygNewFunction : public ZYG_PROCS_OF(ZygNewFunctionInterface) {
public:
    static ZygFunction* NewInterpFunction(unsigned long inputs, const _t_ZygBounds* domain, unsigned long outputs,
                                          const _t_ZygBounds* range, const ZygInterpFunction_t* function);
    static ZygFunction* NewPCFunction(unsigned long inputs, const _t_ZygBounds* domain, unsigned long outputs,
                                      const _t_ZygBounds* range, const _t_ZygPCFunction* program);

    // Not called by the engine.
    static ZygFunction* NewSampledFunction(unsigned long inputs, const _t_ZygBounds* domain, unsigned long outputs,
                                           const _t_ZygBounds* range, const _t_ZygSampledFunction* table,
                                           ZygDataSource* samples);
    // bounds is an array of single floats, while domain, range and encode are arrays of
    // _t_ZygBounds. No count is passed for bounds or encode, so the caller must size both to suit
    // the list of functions.
    static ZygFunction* NewStitchFunction(unsigned long inputs, const _t_ZygBounds* domain, unsigned long outputs,
                                          const _t_ZygBounds* range, const CZygFunctionList& functions,
                                          const float* bounds, const _t_ZygBounds* encode);
};

// Offers three sources for the pixels: storage allocated for the new image, a shared buffer from
// the caller, or memory described by a record. They differ in who must keep the pixels alive, so
// changing from one to another also changes the caller's duties.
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

// Whatever the source of colour, the result is a ZygPaint, so code that draws with a paint need
// not know which member made it. Colour spaces, functions, images and display lists must exist
// first, as they are passed in here.
class CZygNewPaint : public ZYG_PROCS_OF(ZygNewPaintInterface) {
public:
    // Components in the colour space's order, alpha first when it has one.
    static ZygPaint* NewConstantServer(const CZygColorSpace& colorSpace, const float* components);
    // The pattern's content comes from a display-list port, which has to be recorded before this
    // call. matrix, box, step and components are pointers and go on unchecked; colorSpace is a
    // reference and so needs a wrapper object.
    static ZygPaint* NewPatternServer(const CZygDisplayListPort& displayList, const _t_VLMMatrix* matrix,
                                      const _t_VLMRect* box, const _t_VLMFloatPoint* step,
                                      const CZygColorSpace& colorSpace, const float* components,
                                      unsigned long reserved, unsigned long flags);
    static ZygPaint* NewImageServer(const CZygImage& image, const _t_VLMMatrix* matrix, long options);
    static ZygPaint* NewGradientServer(ZygGradient* gradient, const _t_VLMMatrix* matrix, float g1, float g2,
                                       float g3, float g4, float g5, float g6, unsigned long reserved,
                                       bool linearRGB);

    // Not called by the engine.
    static ZygPaint* NewAxialShadingServer(const _t_VLMMatrix* matrix, const CZygColorSpace& colorSpace,
                                           const float* coords, const _t_ZygBounds* domain,
                                           const CZygFunction& function, bool extendStart, bool extendEnd,
                                           const float* background, const _t_VLMRect* box);
    // The parameter types are those of NewAxialShadingServer, so calling the wrong one compiles.
    // coords has no length, and the caller must supply as many floats as the chosen kind of
    // shading reads.
    static ZygPaint* NewRadialShadingServer(const _t_VLMMatrix* matrix, const CZygColorSpace& colorSpace,
                                            const float* coords, const _t_ZygBounds* domain,
                                            const CZygFunction& function, bool extendStart, bool extendEnd,
                                            const float* background, const _t_VLMRect* box);
    // Has two matrices of one type: matrix, as in the other shadings, comes first, and
    // functionMatrix follows the domain. The domain is a rectangle here instead of _t_ZygBounds,
    // as it spans two directions.
    static ZygPaint* NewFunctionShadingServer(const _t_VLMMatrix* matrix, const CZygColorSpace& colorSpace,
                                              const _t_VLMRect* domain, const _t_VLMMatrix* functionMatrix,
                                              const CZygFunction& function, const float* background,
                                              const _t_VLMRect* box);
    // A mesh from a data source, or from a buffer of floats.
    static ZygPaint* NewMeshShadingServer(const _t_VLMMatrix* matrix, const CZygColorSpace& colorSpace,
                                          long shadingType, const CZygDataSource& data, const CZygFunction& function,
                                          const float* background, const _t_VLMRect* box);
    // Chosen when the data argument is a float buffer. shadingType is still needed, because the
    // buffer's type does not say which kind of mesh it holds.
    static ZygPaint* NewMeshShadingServer(const _t_VLMMatrix* matrix, const CZygColorSpace& colorSpace,
                                          long shadingType, const TBrixSharedBuffer<float>& data,
                                          const CZygFunction& function, const float* background,
                                          const _t_VLMRect* box);
    // verticesPerRow stands where NewMeshShadingServer has shadingType. Both are integers, so a
    // shading type passed by mistake would be taken as a row length.
    static ZygPaint* NewLatticeShadingServer(const _t_VLMMatrix* matrix, const CZygColorSpace& colorSpace,
                                             unsigned long verticesPerRow, const CZygDataSource& data,
                                             const CZygFunction& function, const float* background,
                                             const _t_VLMRect* box);
    // groupSpace and transfer are references, so wrappers are needed for both, while backdrop is a
    // plain float pointer without a count.
    static ZygPaint* NewSoftMaskServer(const CZygDisplayListPort& displayList, const _t_VLMMatrix* matrix,
                                       const _t_VLMRect* box, const CZygColorSpace& groupSpace,
                                       const float* backdrop, const CZygFunction& transfer, bool luminosity);
    // Takes a plain array of unwrapped paints and its length, not a list object. The caller must
    // keep the paints referenced during the call, and count must not exceed the array.
    static ZygPaint* NewCompositeServer(ZygPaint* const* servers, unsigned long count);
    static ZygPaint* NewEPSServer(const CZygEPSClient& client, const _t_VLMMatrix* matrix, const _t_VLMRect* box);
    // Adds a proxy image to the arguments of NewEPSServer, which come in the same order.
    static ZygPaint* NewEPSServer2(const CZygEPSClient& client, const _t_VLMMatrix* matrix, const _t_VLMRect* box,
                                   const CZygImage& proxy);
};

// The raster-port factories report errors through an error argument; the
// members release such an error and pass the result on.
class CZygNewRasterPort : public ZYG_PROCS_OF(ZygNewRasterPortInterface) {
public:
    static ZygPort* NewImagePort(const CZygImage& image);
    // options is the second argument here but the first in NewBitmapPort. The window must exist
    // when the call is made: the id of a destroyed window gives null, as does id 0.
    static ZygPort* NewWindowPort(void* window, unsigned long options);
    static ZygPort* NewBitmapPort(unsigned long options, void* bitmap);
    // Takes a wrapped image list, which NewImageList starts from a single image, so the list has
    // to be made before the port.
    static ZygPort* NewCompositePort(const CZygImageList& images);
};

// The factories of the interfaces nothing in the engine calls.
class CZygNewColorSpaceList : public ZYG_PROCS_OF(ZygNewColorSpaceListInterface) {
public:
    // Starts a list from one space, given as a bare pointer and not as a wrapper. The returned
    // list, once wrapped, can be the process argument of NewDeviceNColorSpace.
    static ZygColorSpaceList* NewColorSpaceList(ZygColorSpace* first);
};

// Sources for two kinds of consumer. NewSampledFunction takes its source as a bare ZygDataSource
// pointer, whereas the mesh and lattice shadings take a CZygDataSource wrapper.
class CZygNewDataSource : public ZYG_PROCS_OF(ZygNewDataSourceInterface) {
public:
    static ZygDataSource* NewSampleFunctionDataSource(const TBrixSharedBuffer<unsigned char>& samples,
                                                      unsigned long size);
    // The two ranges are pointers to non-const bounds, so a const array cannot be passed without a
    // cast. Bit widths are given separately for coordinates, components and flags.
    static ZygDataSource* NewStreamMeshDataSource(const CBrixPositionableStream& stream,
                                                  unsigned long bitsPerCoordinate, _t_ZygBounds* coordinateRange,
                                                  unsigned long bitsPerComponent, _t_ZygBounds* componentRange,
                                                  unsigned long bitsPerFlag, unsigned long componentCount);
    // Needs no bit widths or ranges, unlike its neighbours, because the stream holds floats and
    // not packed fields.
    static ZygDataSource* NewFloatStreamMeshDataSource(const CBrixPositionableStream& stream);
    // The same packed layout arguments as NewStreamMeshDataSource, in the same order, with a
    // shared byte buffer in place of the stream.
    static ZygDataSource* NewBitArrayMeshDataSource(const TBrixSharedBuffer<unsigned char>& data,
                                                    unsigned long bitsPerCoordinate, _t_ZygBounds* coordinateRange,
                                                    unsigned long bitsPerComponent, _t_ZygBounds* componentRange,
                                                    unsigned long bitsPerFlag, unsigned long componentCount);
};

// Reports errors through an error argument, released here.
class CZygNewFlatteningPort : public ZYG_PROCS_OF(ZygNewFlatteningPortInterface) {
public:
    // Returns a ZygPort like the raster factories, so the two results have the same static type.
    // The five floats a to e are told apart by position alone.
    static ZygPort* NewPort(unsigned long options, const CZygColorSpace& colorSpace, const _t_VLMRect& page,
                            float a, float b, float c, float d, float e);
};

class CZygNewFunctionList : public ZYG_PROCS_OF(ZygNewFunctionListInterface) {
public:
    static ZygFunctionList* NewFunctionList(ZygFunction* first);
};

// The numbered members take different descriptions of a screen: a frequency, angle and spot
// function, a set of other halftones, or thresholds read from a stream. Each also takes a name as
// its last argument.
class CZygNewHalftone : public ZYG_PROCS_OF(ZygNewHalftoneInterface) {
public:
    static ZygHalftone* NewHalftoneType1(float frequency, float angle, const CZygFunction& spotFunction,
                                         bool accurateScreens, const CZygFunction& transfer, const char* name);
    // Combines halftones already made: a default one, and a list in which NewHalftoneList pairs a
    // halftone with a colorant name. Those parts must therefore be built first.
    static ZygHalftone* NewHalftoneType5(const CZygHalftone& defaultHalftone, const CZygHalftoneList& halftones,
                                         const char* name);
    static ZygHalftone* NewHalftoneType6(unsigned long width, unsigned long height,
                                         const CBrixPositionableStream& thresholds, const CZygFunction& transfer,
                                         const char* name);
    static ZygHalftone* NewHalftoneType10(unsigned long xSquare, unsigned long ySquare,
                                          const CBrixPositionableStream& thresholds, const CZygFunction& transfer,
                                          const char* name);
    // Describes two rectangles, the first pair of sizes before the second. The four numbers share
    // a type, so a mixed-up order compiles.
    static ZygHalftone* NewHalftoneType16(unsigned long width, unsigned long height, unsigned long width2,
                                          unsigned long height2, const CBrixPositionableStream& thresholds,
                                          const CZygFunction& transfer, const char* name);
};

class CZygNewHalftoneList : public ZYG_PROCS_OF(ZygNewHalftoneListInterface) {
public:
    static ZygHalftoneList* NewHalftoneList(ZygHalftone* first, const char* colorant);
};

// The list built here is what NewCompositePort takes. Only the first image is given at creation.
class CZygNewImageList : public ZYG_PROCS_OF(ZygNewImageListInterface) {
public:
    static ZygImageList* NewImageList(ZygImage* first);
};

class CZygNewOPI : public ZYG_PROCS_OF(ZygNewOPIInterface) {
public:
    // The two overloads differ in the rectangle types alone, and both rectangles must be of the
    // same kind. Float rectangles go through this one without rounding, while integer ones lose
    // precision beyond 2^24: 16777217 becomes 16777216.
    static ZygOPI* NewOPI(ZygOPIType type, const _t_VLMRect& cropRect, const _t_VLMRect& imageBounds,
                          const char* fileName, bool omitImage, const char* imageID, long pageNumber, long dataType);
    // The same with integer rectangles, each coordinate passed as the float
    // nearest to it.
    static ZygOPI* NewOPI(ZygOPIType type, const _t_VLMInt32Rect& cropRect, const _t_VLMInt32Rect& imageBounds,
                          const char* fileName, bool omitImage, const char* imageID, long pageNumber, long dataType);
};

// Interfaces of which the engine keeps only the table.
class CZygPrintSession : public ZYG_PROCS_OF(ZygPrintSessionInterface) {};
// The empty body is enough: the base class, named through the macro, ties this type to its own
// table.
class CZygPrintRecord : public ZYG_PROCS_OF(ZygPrintRecordInterface) {};
class ZygPrintParamsFactory : public ZYG_PROCS_OF(ZygPrintParamsFactoryInterface) {};
class ZygPPDFactory : public ZYG_PROCS_OF(ZygPPDFactoryInterface) {};

#undef ZYG_PROCS_OF

#endif // CZYG_FACTORIES_H
