// The factory members nothing in the engine calls: the rest of the colour,
// function and paint interfaces, and the interfaces of lists, data
// sources, halftones, OPI comments and flattening ports.
#include "CZygClients.h"

namespace {

// Narrows counts, sizes and options to the 32 bits the interfaces take. Where unsigned long has 64
// bits the upper half is lost, so 4294967297 would arrive as 1; callers must stay within
// 4294967295.
uint32_t word(unsigned long value)
{
    return static_cast<uint32_t>(value);
}

// The casts are required, since braces reject an implicit conversion from int32 to float. Floats
// hold whole numbers exactly up to 16777216; beyond that an edge may be rounded, as 16777217
// becomes 16777216.
_t_VLMRect floatRect(const _t_VLMInt32Rect& rect)
{
    return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
            static_cast<float>(rect.bottom)};
}

} // namespace

// The template argument names the table entry to call. The calibration pointer goes through
// unchanged and without a null check here, as it does for the gray, CMYK and Lab profiles that
// follow.
ZygColorProfile* CZygNewColorProfile::NewRGBProfile(const _t_VLMRGBCal* calibration)
{
    return call<&_t_ZygNewColorProfileInterface::NewRGBProfile>(calibration);
}

ZygColorProfile* CZygNewColorProfile::NewGrayProfile(const _t_VLMGrayCal* calibration)
{
    return call<&_t_ZygNewColorProfileInterface::NewGrayProfile>(calibration);
}

ZygColorProfile* CZygNewColorProfile::NewCMYKProfile(const _t_VLMCMYKCal* calibration)
{
    return call<&_t_ZygNewColorProfileInterface::NewCMYKProfile>(calibration);
}

ZygColorProfile* CZygNewColorProfile::NewLabProfile(const _t_VLMLabCal* calibration)
{
    return call<&_t_ZygNewColorProfileInterface::NewLabProfile>(calibration);
}

// The interface gets the raw stream out of the wrapper, together with the intent; the data is not
// read or checked at this level.
ZygColorProfile* CZygNewColorProfile::NewICCProfileFromData(VLMRenderIntent intent,
                                                            const CBrixPositionableStream& data)
{
    return call<&_t_ZygNewColorProfileInterface::NewICCProfileFromData>(intent, data.getStream());
}

// The flag comes before the intent here, while the other profile factories that take an intent put
// it first. Keep this order when copying a call from one of them.
ZygColorProfile* CZygNewColorProfile::NewOPPProfile(bool flagValue, VLMRenderIntent intent,
                                                    const COPPProfile* profile)
{
    return call<&_t_ZygNewColorProfileInterface::NewOPPProfile>(flag(flagValue), intent, profile);
}

// All four transforms have the same type, so the compiler cannot catch a swap. The order is to XYZ
// and from XYZ for the profile itself, then the same pair for the proof.
ZygColorProfile* CZygNewColorProfile::NewProfileFromPimTrans(VLMRenderIntent intent, const PimTransform* toXYZ,
                                                             const PimTransform* fromXYZ,
                                                             const PimTransform* proofToXYZ,
                                                             const PimTransform* proofFromXYZ)
{
    return call<&_t_ZygNewColorProfileInterface::NewProfileFromPimTrans>(intent, toXYZ, fromXYZ, proofToXYZ,
                                                                          proofFromXYZ);
}

// Takes whole profiles where NewProfileFromPimTrans takes separate transforms. The profile and the
// proof profile share a type, so their order matters and is not checked by the compiler.
ZygColorProfile* CZygNewColorProfile::NewICCProfileBPC(VLMRenderIntent intent, const PimProfile* profile,
                                                       const PimProfile* proofProfile, bool blackPointCompensation)
{
    return call<&_t_ZygNewColorProfileInterface::NewICCProfileBPC>(intent, profile, proofProfile,
                                                                    flag(blackPointCompensation));
}

// Both functions have the same wrapper type: undercolor removal goes first and black generation
// second, and exchanging them would still compile.
ZygColorSpace* CZygNewColorSpace::NewUcrBgColorSpace(ZygColorSpaceFamily family,
                                                     const CZygFunction& undercolorRemoval,
                                                     const CZygFunction& blackGeneration)
{
    return call<&_t_ZygNewColorSpaceInterface::NewUcrBgColorSpace>(family, undercolorRemoval.getObject(),
                                                                    blackGeneration.getObject());
}

// The type of the third argument chooses between this overload and the next: an array of floats
// leads here, a function to the Separation2 entry. The array travels without a length, so the
// caller answers for its having enough values for the alternate space.
ZygColorSpace* CZygNewColorSpace::NewSeparationColorSpace(const char* name, const CZygColorSpace& alternate,
                                                          const float* tintValues, bool isSpot, bool hasAlpha,
                                                          float tint)
{
    return call<&_t_ZygNewColorSpaceInterface::NewSeparationColorSpace>(name, alternate.getObject(), tintValues,
                                                                         flag(isSpot), flag(hasAlpha), tint);
}

// Describes the tint by a function instead of fixed values, and therefore needs a table entry of
// its own. The two flags and the final tint keep the order of the overload above.
ZygColorSpace* CZygNewColorSpace::NewSeparationColorSpace(const char* name, const CZygColorSpace& alternate,
                                                          const CZygFunction& tintTransform, bool isSpot,
                                                          bool hasAlpha, float tint)
{
    return call<&_t_ZygNewColorSpaceInterface::NewSeparation2ColorSpace>(
        name, alternate.getObject(), tintTransform.getObject(), flag(isSpot), flag(hasAlpha), tint);
}

// Picks a component of an existing colour space by number, so neither a name nor a tint is passed.
// The number is not compared with the component count of the space here.
ZygColorSpace* CZygNewColorSpace::NewSeparationColorSpace(const CZygColorSpace& alternate, unsigned long component,
                                                          bool hasAlpha)
{
    return call<&_t_ZygNewColorSpaceInterface::NewSeparation3ColorSpace>(alternate.getObject(), word(component),
                                                                          flag(hasAlpha));
}

// Supplies an empty process list and leaves the rest to the longer overload, so both forms reach
// the interface through one call and cannot drift apart.
ZygColorSpace* CZygNewColorSpace::NewDeviceNColorSpace(unsigned long count, const char* const* colorants,
                                                       const CZygColorSpace& alternate,
                                                       const CZygFunction& tintTransform)
{
    return NewDeviceNColorSpace(count, colorants, alternate, tintTransform, CZygColorSpaceList());
}

// The count tells how many names the colorants array holds, as the array itself carries no length.
// With three names the count must be 3; a larger one would describe entries that do not exist.
ZygColorSpace* CZygNewColorSpace::NewDeviceNColorSpace(unsigned long count, const char* const* colorants,
                                                       const CZygColorSpace& alternate,
                                                       const CZygFunction& tintTransform,
                                                       const CZygColorSpaceList& process)
{
    return call<&_t_ZygNewColorSpaceInterface::NewDeviceNColorSpace>(
        word(count), colorants, alternate.getObject(), tintTransform.getObject(), process.getObject());
}

// Forwards with an empty process list, like the overload that takes an alternate space and a tint
// transform.
ZygColorSpace* CZygNewColorSpace::NewDeviceNColorSpace(unsigned long count, const char* const* colorants,
                                                       const CZygColorProfile& profile)
{
    return NewDeviceNColorSpace(count, colorants, profile, CZygColorSpaceList());
}

// A profile takes the place of both the alternate space and the tint transform, which is why this
// form uses the DeviceN2 entry. The rule for count and colorants is the same as above.
ZygColorSpace* CZygNewColorSpace::NewDeviceNColorSpace(unsigned long count, const char* const* colorants,
                                                       const CZygColorProfile& profile,
                                                       const CZygColorSpaceList& process)
{
    return call<&_t_ZygNewColorSpaceInterface::NewDeviceN2ColorSpace>(word(count), colorants, profile.getObject(),
                                                                       process.getObject());
}

// Each count stands next to the array it belongs to: inputs with domain, outputs with range. The
// samples come as a raw data source rather than a wrapper, and no reference to it is taken or
// released here.
ZygFunction* CZygNewFunction::NewSampledFunction(unsigned long inputs, const _t_ZygBounds* domain,
                                                 unsigned long outputs, const _t_ZygBounds* range,
                                                 const _t_ZygSampledFunction* table, ZygDataSource* samples)
{
    return call<&_t_ZygNewFunctionInterface::NewSampledFunction>(word(inputs), domain, word(outputs), range, table,
                                                                  samples);
}

// The bounds and encode arrays carry no lengths, so they must fit the function list. Stitching
// three functions, for example, takes two inner bounds, where one function gives way to the next,
// and three encode pairs, one for each function.
ZygFunction* CZygNewFunction::NewStitchFunction(unsigned long inputs, const _t_ZygBounds* domain,
                                                unsigned long outputs, const _t_ZygBounds* range,
                                                const CZygFunctionList& functions, const float* bounds,
                                                const _t_ZygBounds* encode)
{
    return call<&_t_ZygNewFunctionInterface::NewStitchFunction>(word(inputs), domain, word(outputs), range,
                                                                 functions.getObject(), bounds, encode);
}

// The coords array has no length of its own: an axial shading needs four floats, the x and y of
// the start and of the end. The two extend flags follow that same order, start before end.
ZygPaint* CZygNewPaint::NewAxialShadingServer(const _t_VLMMatrix* matrix, const CZygColorSpace& colorSpace,
                                              const float* coords, const _t_ZygBounds* domain,
                                              const CZygFunction& function, bool extendStart, bool extendEnd,
                                              const float* background, const _t_VLMRect* box)
{
    return call<&_t_ZygNewPaintInterface::NewAxialShadingServer>(matrix, colorSpace.getObject(), coords, domain,
                                                                  function.getObject(), flag(extendStart),
                                                                  flag(extendEnd), background, box);
}

// Has the same parameter types as the axial factory, so naming the wrong table entry would still
// compile. The coords differ, though: a radial shading needs six floats, the x, y and radius of
// the starting circle and then of the ending one.
ZygPaint* CZygNewPaint::NewRadialShadingServer(const _t_VLMMatrix* matrix, const CZygColorSpace& colorSpace,
                                               const float* coords, const _t_ZygBounds* domain,
                                               const CZygFunction& function, bool extendStart, bool extendEnd,
                                               const float* background, const _t_VLMRect* box)
{
    return call<&_t_ZygNewPaintInterface::NewRadialShadingServer>(matrix, colorSpace.getObject(), coords, domain,
                                                                   function.getObject(), flag(extendStart),
                                                                   flag(extendEnd), background, box);
}

// The function takes two inputs, so its domain is a rectangle instead of a pair of bounds. The two
// matrices share a type: the first is the shading's own, the one after the domain belongs to the
// function, and the compiler would not notice a swap.
ZygPaint* CZygNewPaint::NewFunctionShadingServer(const _t_VLMMatrix* matrix, const CZygColorSpace& colorSpace,
                                                 const _t_VLMRect* domain, const _t_VLMMatrix* functionMatrix,
                                                 const CZygFunction& function, const float* background,
                                                 const _t_VLMRect* box)
{
    return call<&_t_ZygNewPaintInterface::NewFunctionShadingServer>(
        matrix, colorSpace.getObject(), domain, functionMatrix, function.getObject(), background, box);
}

// The shading type must agree with the layout of the data source, since the two are passed on
// separately and are not compared here.
ZygPaint* CZygNewPaint::NewMeshShadingServer(const _t_VLMMatrix* matrix, const CZygColorSpace& colorSpace,
                                             long shadingType, const CZygDataSource& data,
                                             const CZygFunction& function, const float* background,
                                             const _t_VLMRect* box)
{
    return call<&_t_ZygNewPaintInterface::NewMeshShadingServer>(matrix, colorSpace.getObject(),
                                                                 static_cast<int32_t>(shadingType), data.getObject(),
                                                                 function.getObject(), background, box);
}

// Chosen when the mesh is a shared buffer of floats instead of a data source. It has its own table
// entry, because the buffer is passed directly and no description of bit widths goes with it.
ZygPaint* CZygNewPaint::NewMeshShadingServer(const _t_VLMMatrix* matrix, const CZygColorSpace& colorSpace,
                                             long shadingType, const TBrixSharedBuffer<float>& data,
                                             const CZygFunction& function, const float* background,
                                             const _t_VLMRect* box)
{
    return call<&_t_ZygNewPaintInterface::NewMeshShadingFloatServer>(
        matrix, colorSpace.getObject(), static_cast<int32_t>(shadingType), data.getBuffer(), function.getObject(),
        background, box);
}

// The row length replaces the shading type of the other meshes, as it is what gives a lattice its
// shape. Twelve vertices at four per row make three rows, and so three by two cells; the vertex
// data should fill whole rows.
ZygPaint* CZygNewPaint::NewLatticeShadingServer(const _t_VLMMatrix* matrix, const CZygColorSpace& colorSpace,
                                                unsigned long verticesPerRow, const CZygDataSource& data,
                                                const CZygFunction& function, const float* background,
                                                const _t_VLMRect* box)
{
    return call<&_t_ZygNewPaintInterface::NewLatticeShadingServer>(matrix, colorSpace.getObject(),
                                                                    word(verticesPerRow), data.getObject(),
                                                                    function.getObject(), background, box);
}

// The mask is drawn from the display list's port. The backdrop is a bare array of floats, so it
// has to hold as many components as the group colour space has: three for an RGB group, one for a
// gray one.
ZygPaint* CZygNewPaint::NewSoftMaskServer(const CZygDisplayListPort& displayList, const _t_VLMMatrix* matrix,
                                          const _t_VLMRect* box, const CZygColorSpace& groupSpace,
                                          const float* backdrop, const CZygFunction& transfer, bool luminosity)
{
    return call<&_t_ZygNewPaintInterface::NewSoftMaskServer>(displayList.getObject(), matrix, box,
                                                              groupSpace.getObject(), backdrop, transfer.getObject(),
                                                              flag(luminosity));
}

// The servers are raw objects in a plain array, so no wrapper here keeps them alive; the caller
// must do so during the call. The count must not exceed the entries in the array.
ZygPaint* CZygNewPaint::NewCompositeServer(ZygPaint* const* servers, unsigned long count)
{
    return call<&_t_ZygNewPaintInterface::NewCompositeServer>(servers, word(count));
}

// The matrix and box go through as pointers, unchecked. NewEPSServer2 below differs in also
// passing a proxy image, for which the interface has a separate entry.
ZygPaint* CZygNewPaint::NewEPSServer(const CZygEPSClient& client, const _t_VLMMatrix* matrix, const _t_VLMRect* box)
{
    return call<&_t_ZygNewPaintInterface::NewEPSServer>(client.getObject(), matrix, box);
}

ZygPaint* CZygNewPaint::NewEPSServer2(const CZygEPSClient& client, const _t_VLMMatrix* matrix, const _t_VLMRect* box,
                                      const CZygImage& proxy)
{
    return call<&_t_ZygNewPaintInterface::NewEPSServer2>(client.getObject(), matrix, box, proxy.getObject());
}

// A list is begun from one element, given as a raw object. This function takes no reference of its
// own and releases none; the function and image lists further down are begun in the same way.
ZygColorSpaceList* CZygNewColorSpaceList::NewColorSpaceList(ZygColorSpace* first)
{
    return call<&_t_ZygNewColorSpaceListInterface::NewColorSpaceList>(first);
}

// The size is given by the caller and not worked out from the buffer, so the two must agree: a
// size larger than the buffer would promise samples it does not have.
ZygDataSource* CZygNewDataSource::NewSampleFunctionDataSource(const TBrixSharedBuffer<unsigned char>& samples,
                                                              unsigned long size)
{
    return call<&_t_ZygNewDataSourceInterface::NewSampleFunctionDataSource>(samples.getBuffer(), word(size));
}

// The widths say how the stream is cut up and the ranges what the raw values mean. With 8 bits for
// a flag, 16 for a coordinate and 8 for each of three components, a vertex carrying its own flag
// takes 8 + 2 * 16 + 3 * 8 = 64 bits. A raw 16-bit coordinate of 0 stands for the low end of its
// range and 65535 for the high end.
ZygDataSource* CZygNewDataSource::NewStreamMeshDataSource(const CBrixPositionableStream& stream,
                                                          unsigned long bitsPerCoordinate,
                                                          _t_ZygBounds* coordinateRange,
                                                          unsigned long bitsPerComponent,
                                                          _t_ZygBounds* componentRange, unsigned long bitsPerFlag,
                                                          unsigned long componentCount)
{
    return call<&_t_ZygNewDataSourceInterface::NewStreamMeshDataSource>(
        stream.getStream(), word(bitsPerCoordinate), coordinateRange, word(bitsPerComponent), componentRange,
        word(bitsPerFlag), word(componentCount));
}

// Floats carry their values directly, so no bit widths or ranges are needed to decode them.
ZygDataSource* CZygNewDataSource::NewFloatStreamMeshDataSource(const CBrixPositionableStream& stream)
{
    return call<&_t_ZygNewDataSourceInterface::NewFloatStreamMeshDataSource>(stream.getStream());
}

// Takes the same layout arguments in the same order as the stream form, with a shared buffer as
// the source. Unlike NewSampleFunctionDataSource it passes no size alongside the buffer.
ZygDataSource* CZygNewDataSource::NewBitArrayMeshDataSource(const TBrixSharedBuffer<unsigned char>& data,
                                                            unsigned long bitsPerCoordinate,
                                                            _t_ZygBounds* coordinateRange,
                                                            unsigned long bitsPerComponent,
                                                            _t_ZygBounds* componentRange, unsigned long bitsPerFlag,
                                                            unsigned long componentCount)
{
    return call<&_t_ZygNewDataSourceInterface::NewBitArrayMeshDataSource>(
        data.getBuffer(), word(bitsPerCoordinate), coordinateRange, word(bitsPerComponent), componentRange,
        word(bitsPerFlag), word(componentCount));
}

// Uses callDroppingError where the other factories here use call, so a caller gets no error to
// examine and has to look at the returned port. CZygFlatteningPort passes the result to its
// constructor from a raw port, where a null port leaves the flattening table unbound. The page is
// a reference, so its address is not null.
ZygPort* CZygNewFlatteningPort::NewPort(unsigned long options, const CZygColorSpace& colorSpace,
                                        const _t_VLMRect& page, float a, float b, float c, float d, float e)
{
    return callDroppingError<&_t_ZygNewFlatteningPortInterface::NewPort>(word(options), colorSpace.getObject(),
                                                                          &page, a, b, c, d, e);
}

// As with the colour space list, the first element is passed raw and its reference count is not
// touched here.
ZygFunctionList* CZygNewFunctionList::NewFunctionList(ZygFunction* first)
{
    return call<&_t_ZygNewFunctionListInterface::NewFunctionList>(first);
}

// The spot function and the transfer function have the same type and stand on either side of the
// flag, so take care not to exchange them.
ZygHalftone* CZygNewHalftone::NewHalftoneType1(float frequency, float angle, const CZygFunction& spotFunction,
                                               bool accurateScreens, const CZygFunction& transfer, const char* name)
{
    return call<&_t_ZygNewHalftoneInterface::NewHalftoneType1>(frequency, angle, spotFunction.getObject(),
                                                                flag(accurateScreens), transfer.getObject(), name);
}

// Combines halftones made beforehand: the list holds those tied to named colorants, as
// NewHalftoneList pairs each first entry with a name, and the default serves the rest.
ZygHalftone* CZygNewHalftone::NewHalftoneType5(const CZygHalftone& defaultHalftone,
                                               const CZygHalftoneList& halftones, const char* name)
{
    return call<&_t_ZygNewHalftoneInterface::NewHalftoneType5>(defaultHalftone.getObject(), halftones.getObject(),
                                                                name);
}

// The stream must supply one threshold byte for each cell of the rectangle, so a width of 16 and a
// height of 8 call for 128 bytes. Nothing here compares the stream with the dimensions.
ZygHalftone* CZygNewHalftone::NewHalftoneType6(unsigned long width, unsigned long height,
                                               const CBrixPositionableStream& thresholds,
                                               const CZygFunction& transfer, const char* name)
{
    return call<&_t_ZygNewHalftoneInterface::NewHalftoneType6>(word(width), word(height), thresholds.getStream(),
                                                                transfer.getObject(), name);
}

// The arguments are the sides of two squares, not a width and a height. The thresholds fill both
// squares, so sides of 3 and 4 need 9 + 16 = 25 bytes.
ZygHalftone* CZygNewHalftone::NewHalftoneType10(unsigned long xSquare, unsigned long ySquare,
                                                const CBrixPositionableStream& thresholds,
                                                const CZygFunction& transfer, const char* name)
{
    return call<&_t_ZygNewHalftoneInterface::NewHalftoneType10>(word(xSquare), word(ySquare), thresholds.getStream(),
                                                                 transfer.getObject(), name);
}

// The thresholds are 16 bits wide and may cover two rectangles, the first pair of dimensions
// before the second. A 4 by 4 and a 2 by 2 rectangle need 16 + 4 = 20 thresholds, which is 40
// bytes.
ZygHalftone* CZygNewHalftone::NewHalftoneType16(unsigned long width, unsigned long height, unsigned long width2,
                                                unsigned long height2, const CBrixPositionableStream& thresholds,
                                                const CZygFunction& transfer, const char* name)
{
    return call<&_t_ZygNewHalftoneInterface::NewHalftoneType16>(word(width), word(height), word(width2),
                                                                 word(height2), thresholds.getStream(),
                                                                 transfer.getObject(), name);
}

// Differs from the other list factories in that the first element comes with the name of the
// colorant it is for.
ZygHalftoneList* CZygNewHalftoneList::NewHalftoneList(ZygHalftone* first, const char* colorant)
{
    return call<&_t_ZygNewHalftoneListInterface::NewHalftoneList>(first, colorant);
}

ZygImageList* CZygNewImageList::NewImageList(ZygImage* first)
{
    return call<&_t_ZygNewImageListInterface::NewImageList>(first);
}

// The rectangles are passed on by address and share a type, crop before image bounds. Page number
// and data type are signed, so they are cast to int32_t instead of going through word, and a
// negative value such as -1 keeps its meaning.
ZygOPI* CZygNewOPI::NewOPI(ZygOPIType type, const _t_VLMRect& cropRect, const _t_VLMRect& imageBounds,
                           const char* fileName, bool omitImage, const char* imageID, long pageNumber, long dataType)
{
    return call<&_t_ZygNewOPIInterface::NewOPI>(type, &cropRect, &imageBounds, fileName, flag(omitImage), imageID,
                                                 static_cast<int32_t>(pageNumber), static_cast<int32_t>(dataType));
}

// The converted rectangles select the float overload, so this does not call itself. They are
// temporaries that live until that call returns, which keeps the addresses it passes on valid for
// its duration.
ZygOPI* CZygNewOPI::NewOPI(ZygOPIType type, const _t_VLMInt32Rect& cropRect, const _t_VLMInt32Rect& imageBounds,
                           const char* fileName, bool omitImage, const char* imageID, long pageNumber, long dataType)
{
    return NewOPI(type, floatRect(cropRect), floatRect(imageBounds), fileName, omitImage, imageID, pageNumber,
                  dataType);
}
