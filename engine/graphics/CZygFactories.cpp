/*
 * Forwards factory calls to procedures in the graphics manager's tables. A body names the table
 * member as a template argument, so the procedure is fixed at compile time, then unwraps wrapper
 * arguments with getObject() and narrows the engine's longs. Most families go through call; the
 * raster ports go through callDroppingError, because their procedures take one more argument, a
 * trailing error pointer. No state is kept here. The result is a bare pointer that the caller must
 * put in a wrapper and test before drawing with it.
 */
#include "CZygFactories.h"

// Both profile pointers go through as given. A null is neither replaced nor rejected here, so what
// it means is decided by the procedure.
ZygColorProfile* CZygNewColorProfile::NewICCProfile(VLMRenderIntent intent, const PimProfile* profile,
                                                    const PimProfile* proofProfile)
{
    return call<&_t_ZygNewColorProfileInterface::NewICCProfile>(intent, profile, proofProfile);
}

// hasAlpha comes before device, and both have the same type, so exchanging them at a call still
// compiles and asks for a different space.
ZygColorSpace* CZygNewColorSpace::NewBaseColorSpace(ZygColorSpaceFamily family, bool hasAlpha, bool device)
{
    return call<&_t_ZygNewColorSpaceInterface::NewBaseColorSpace>(family, flag(hasAlpha), flag(device));
}

// The procedure gets the object inside the wrapper. A temporary wrapper is fine as the argument,
// since it lives until the caller's full expression ends.
ZygColorSpace* CZygNewColorSpace::NewCalColorSpace(const CZygColorProfile& profile, bool hasAlpha, bool device)
{
    return call<&_t_ZygNewColorSpaceInterface::NewCalColorSpace>(profile.getObject(), flag(hasAlpha),
                                                                  flag(device));
}

// The table comes as a bare pointer and nothing here checks it against entries or
// componentsPerEntry, so the caller must keep the three in step. Where unsigned long has 64 bits,
// the casts keep the low 32: 0x100000003 entries would arrive as 3.
ZygColorSpace* CZygNewColorSpace::NewIndexedColorSpace(const CZygColorSpace& base, const unsigned char* table,
                                                       unsigned long entries, unsigned long componentsPerEntry,
                                                       unsigned long layout)
{
    return call<&_t_ZygNewColorSpaceInterface::NewIndexedColorSpace>(
        base.getObject(), table, static_cast<uint32_t>(entries), static_cast<uint32_t>(componentsPerEntry),
        static_cast<uint32_t>(layout));
}

ZygFunction* CZygNewFunction::NewInterpFunction(unsigned long inputs, const _t_ZygBounds* domain,
                                                unsigned long outputs, const _t_ZygBounds* range,
                                                const ZygInterpFunction_t* function)
{
    return call<&_t_ZygNewFunctionInterface::NewInterpFunction>(static_cast<uint32_t>(inputs), domain,
                                                                 static_cast<uint32_t>(outputs), range, function);
}

ZygFunction* CZygNewFunction::NewPCFunction(unsigned long inputs, const _t_ZygBounds* domain, unsigned long outputs,
                                            const _t_ZygBounds* range, const _t_ZygPCFunction* program)
{
    return call<&_t_ZygNewFunctionInterface::NewPCFunction>(static_cast<uint32_t>(inputs), domain,
                                                             static_cast<uint32_t>(outputs), range, program);
}

// The table's member is called NewAlloc, without the word Image. bounds is a reference, so its
// address is never null, while decode, chromaKey and matte are pointers whose null reaches the
// procedure unchanged.
ZygImage* CZygNewImage::NewImageAlloc(const CZygColorSpace& colorSpace, const _t_VLMInt32Rect& bounds,
                                      unsigned long bitsPerPixel, unsigned long rowBytes, unsigned long options,
                                      const float* decode, const _t_ZygChromaKey* chromaKey, const CZygOPI& opi,
                                      const float* matte)
{
    return call<&_t_ZygNewImageInterface::NewAlloc>(colorSpace.getObject(), &bounds,
                                                     static_cast<uint32_t>(bitsPerPixel),
                                                     static_cast<uint32_t>(rowBytes), static_cast<uint32_t>(options),
                                                     decode, chromaKey, opi.getObject(), matte);
}

// Differs from NewImageAlloc in that the caller brings the pixels: the shared buffer goes in after
// bitsPerPixel, and layout takes the place of options.
ZygImage* CZygNewImage::NewImage(const CZygColorSpace& colorSpace, const _t_VLMInt32Rect& bounds,
                                 unsigned long bitsPerPixel, const TBrixSharedBuffer<unsigned char>& pixels,
                                 unsigned long rowBytes, unsigned long layout, const float* decode,
                                 const _t_ZygChromaKey* chromaKey, const CZygOPI& opi, const float* matte)
{
    return call<&_t_ZygNewImageInterface::NewImage>(colorSpace.getObject(), &bounds,
                                                     static_cast<uint32_t>(bitsPerPixel), pixels.getBuffer(),
                                                     static_cast<uint32_t>(rowBytes), static_cast<uint32_t>(layout),
                                                     decode, chromaKey, opi.getObject(), matte);
}

// No component count is passed, so the array must fit the colour space. A space with three colour
// components and alpha needs four floats, alpha in components[0].
ZygPaint* CZygNewPaint::NewConstantServer(const CZygColorSpace& colorSpace, const float* components)
{
    return call<&_t_ZygNewPaintInterface::NewConstantServer>(colorSpace.getObject(), components);
}

ZygPaint* CZygNewPaint::NewPatternServer(const CZygDisplayListPort& displayList, const _t_VLMMatrix* matrix,
                                         const _t_VLMRect* box, const _t_VLMFloatPoint* step,
                                         const CZygColorSpace& colorSpace, const float* components,
                                         unsigned long reserved, unsigned long flags)
{
    return call<&_t_ZygNewPaintInterface::NewPatternServer>(displayList.getObject(), matrix, box, step,
                                                             colorSpace.getObject(), components,
                                                             static_cast<uint32_t>(reserved),
                                                             static_cast<uint32_t>(flags));
}

// options is signed, unlike the options of the image and port factories, so the cast is to int32_t
// and -1 stays -1.
ZygPaint* CZygNewPaint::NewImageServer(const CZygImage& image, const _t_VLMMatrix* matrix, long options)
{
    return call<&_t_ZygNewPaintInterface::NewImageServer>(image.getObject(), matrix, static_cast<int32_t>(options));
}

// The gradient is already a bare pointer, so there is nothing to unwrap, and the caller must keep
// it alive across the call. g1 to g6 share one type, and only their order tells them apart.
ZygPaint* CZygNewPaint::NewGradientServer(ZygGradient* gradient, const _t_VLMMatrix* matrix, float g1, float g2,
                                          float g3, float g4, float g5, float g6, unsigned long reserved,
                                          bool linearRGB)
{
    return call<&_t_ZygNewPaintInterface::NewGradientServer>(gradient, matrix, g1, g2, g3, g4, g5, g6,
                                                              static_cast<uint32_t>(reserved), flag(linearRGB));
}

// The error is released before the return, so a null does not tell the caller why it failed. Code
// that needs the BrixError has to call the interface's table directly and release the error
// itself.
ZygPort* CZygNewRasterPort::NewImagePort(const CZygImage& image)
{
    return callDroppingError<&_t_ZygNewRasterPortInterface::NewImagePort>(image.getObject());
}

// On X the handle is the window's id cast to a pointer, not an address, so it must not be
// dereferenced. Id 0 becomes a null handle, which the procedure answers with an error and this
// member with null.
ZygPort* CZygNewRasterPort::NewWindowPort(void* window, unsigned long options)
{
    return callDroppingError<&_t_ZygNewRasterPortInterface::NewWindowPort>(window, static_cast<uint32_t>(options));
}

// options comes first here and the handle second, the reverse of NewWindowPort. A literal 0
// converts to either type, so a call with zeros in both places compiles in either order.
ZygPort* CZygNewRasterPort::NewBitmapPort(unsigned long options, void* bitmap)
{
    return callDroppingError<&_t_ZygNewRasterPortInterface::NewBitmapPort>(static_cast<uint32_t>(options), bitmap);
}

ZygPort* CZygNewRasterPort::NewCompositePort(const CZygImageList& images)
{
    return callDroppingError<&_t_ZygNewRasterPortInterface::NewCompositePort>(images.getObject());
}
