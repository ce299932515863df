/*
 * Makes image objects and answers queries about them. A new image gets either a buffer allocated
 * here or a caller's buffer. On both paths checkImage judges the arguments first, and makeImage
 * then stores them with one buffer reference in an ImageData held by gImages. The queries in
 * ImageMethods are listed in the row table that gImages is built with, and those that need image
 * data look the handle up there first.
 */
#include "Images.h"

#include "Procedures.h"
#include "ZygProcedures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace zyg {

namespace {

// The bytes one row of pixels needs.
uint64_t minimumRowBytes(uint64_t width, uint32_t bitsPerPixel)
{
    // Rounds up to whole bytes: 10 pixels of 1 bit give (10 + 7) / 8 = 2. The 64-bit width keeps
    // the product from wrapping for widths that fill 32 bits.
    return (width * bitsPerPixel + 7) / 8;
}

// The checks every image passes: a colour space of ours, bounds that do not
// run backwards, a depth the space can have and rows long enough for their
// pixels (when rowBytes is 0, the default row length is chosen). Null when
// one fails.
const ColorSpaceData* checkImage(ZygColorSpace* colorSpace, const _t_VLMInt32Rect* bounds, uint32_t bitsPerPixel,
                                 uint32_t& rowBytes, bool chooseRowBytes)
{
    const ColorSpaceData* space = gColorSpaces.instance(colorSpace);
    if (!space || !bounds || !space->canHaveDepth(bitsPerPixel))
        return nullptr;
    // Widened before subtracting, because the distance between two 32-bit edges can exceed what
    // int32_t holds.
    const int64_t width = int64_t(bounds->right) - bounds->left;
    const int64_t height = int64_t(bounds->bottom) - bounds->top;
    // Only backward bounds fail. A width or height of zero passes, so empty images can be made.
    if (width < 0 || height < 0)
        return nullptr;
    const uint64_t needed = minimumRowBytes(uint64_t(width), bitsPerPixel);
    // rowBytes is passed by reference, so the chosen length reaches the caller: 5 pixels of 24
    // bits need 15 bytes and get 16.
    if (chooseRowBytes && rowBytes == 0) {
        // Rows start on 4-byte boundaries.
        const uint64_t aligned = (needed + 3) & ~uint64_t(3);
        if (aligned > std::numeric_limits<uint32_t>::max())
            return nullptr;
        rowBytes = static_cast<uint32_t>(aligned);
    }
    // Without chooseRowBytes, this also refuses a row length of 0 unless the image has no width.
    if (rowBytes < needed)
        return nullptr;
    return space;
}

// Whether a buffer of the given size holds every row of the image: the
// last row needs only its pixels. A size of 0 is a buffer over the
// caller's pixels whose extent the caller vouches for.
bool bufferHolds(uint32_t size, const void* data, const _t_VLMInt32Rect& bounds, uint32_t bitsPerPixel,
                 uint32_t rowBytes)
{
    // The bounds must have passed checkImage: a negative extent would turn into a huge unsigned
    // one here.
    const uint64_t width = uint64_t(int64_t(bounds.right) - bounds.left);
    const uint64_t height = uint64_t(int64_t(bounds.bottom) - bounds.top);
    // An empty image needs no bytes, so even null data will do. Leaving here also keeps height - 1
    // below from wrapping at zero.
    if (width == 0 || height == 0)
        return true;
    if (!data)
        return false;
    if (size == 0)
        return true;
    // For 10 by 3 pixels of 8 bits in rows of 16 bytes, 2 * 16 + 10 = 42 bytes are enough, not 48.
    return (height - 1) * rowBytes + minimumRowBytes(width, bitsPerPixel) <= size;
}

struct ImageMethods {
    static ZygColorSpace* GetColorSpace(const ZygImage* image)
    {
        return gImages.ask(image, [](const ImageData& data) { return data.colorSpace.get(); });
    }
    static BrixSharedBuff* GetSharedBuffer(const ZygImage* image)
    {
        return gImages.ask(image, [](const ImageData& data) { return data.pixels.get(); });
    }
    static void* PeekBaseAddr(const ZygImage* image)
    {
        return gImages.ask(image, [](const ImageData& data) { return data.pixels.data(); });
    }
    static void GetBounds(const ZygImage* image, _t_VLMInt32Rect* bounds)
    {
        const ImageData* data = gImages.instance(image);
        if (data && bounds)
            *bounds = data->bounds;
    }
    static uint32_t GetBufferSize(const ZygImage* image)
    {
        // Counts whole rows with their padding: 3 rows of 16 bytes give 48.
        return gImages.ask(image, [](const ImageData& data) { return data.rowBytes * data.height(); });
    }
    // Sets every byte of every pixel, leaving the padding at row ends alone.
    static void InitBuffer(ZygImage* image, int32_t value)
    {
        const ImageData* data = gImages.instance(image);
        auto* pixels = data ? static_cast<uint8_t*>(data->pixels.data()) : nullptr;
        if (!pixels)
            return;
        // Rounded up to whole bytes, so the spare bits in a row's last byte are set too: 10 pixels
        // of 1 bit set all 16 bits.
        const auto rowLength = static_cast<size_t>(minimumRowBytes(data->width(), data->bitsPerPixel));
        for (uint32_t row = 0; row < data->height(); ++row)
            std::memset(pixels + size_t(row) * data->rowBytes, value & 0xFF, rowLength);
    }
    static int32_t GetChromaKey(const ZygImage* image, _t_ZygChromaKey* key)
    {
        const ImageData* data = gImages.instance(image);
        if (!data || !data->hasChromaKey)
            return 0;
        // The key may be null when the caller only wants to know whether the image has one.
        if (key)
            *key = data->chromaKey;
        return 1;
    }
    static const float* GetMatteColor(const ZygImage* image)
    {
        const ImageData* data = gImages.instance(image);
        // Points into the image's own copy, so it must not be used after the image is gone. The
        // same holds for GetDecode.
        return data && data->hasMatte ? data->matte : nullptr;
    }
    static uint32_t GetBitsPerPixel(const ZygImage* image)
    {
        return gImages.ask(image, [](const ImageData& data) { return data.bitsPerPixel; });
    }
    static uint32_t GetByteWidth(const ZygImage* image)
    {
        return gImages.ask(image, [](const ImageData& data) { return data.rowBytes; });
    }
    // The space of an indexed image's table, else the image's own.
    static ZygColorSpace* GetBaseColorSpace(const ZygImage* image)
    {
        const ImageData* data = gImages.instance(image);
        if (!data)
            return nullptr;
        const ColorSpaceData* space = gColorSpaces.instance(data->colorSpace.get());
        return space && space->base.get() ? space->base.get() : data->colorSpace.get();
    }
    static const float* GetDecode(const ZygImage* image)
    {
        const ImageData* data = gImages.instance(image);
        return data && data->hasDecode ? data->decode : nullptr;
    }
    static uint32_t GetEncoding(const ZygImage* image)
    {
        return gImages.ask(image, [](const ImageData& data) { return data.layout; });
    }
    static int32_t IsVirtual(const ZygImage*) { return 0; }
};

namespace imagerows {
using Implementation = ImageMethods;
// The namespace keeps the Implementation alias away from the rest of the code.
const _t_BrixFTabRegEntry kRows[] = {ZYG_IMAGE_METHODS(ZYG_ROW)};
} // namespace imagerows

// A new image over the buffer, taking over the caller's reference to it
// (which is given back when no image can be made).
ZygImage* makeImage(const ImageDescription& description, const ColorSpaceData& space, BrixSharedBuff* pixels)
{
    // The reference is used up whichever way this ends, so callers must not release the buffer
    // afterwards.
    ZygImage* image = gImages.make(description, space.components(), pixels);
    if (!image)
        gBinder.sharedBuff.Release(pixels);
    return image;
}

// Only the OPI of no image (null) exists so far.
bool acceptedOPI(const ZygOPI* opi)
{
    return opi == nullptr;
}

} // namespace

ObjectKind<ZygImage, ImageData> gImages("ZygImage", imagerows::kRows);

// Decode, chroma key and matte are copied, so the description's pointers need only last through
// this call.
ImageData::ImageData(const ImageDescription& description, uint32_t components, BrixSharedBuff* buffer)
    : colorSpace(description.colorSpace), bounds(description.bounds), bitsPerPixel(description.bitsPerPixel),
      rowBytes(description.rowBytes), layout(description.layout), pixels(buffer)
{
    // The decode and matte arrays are sized by kMaxComponents, so this cap keeps the copies below
    // within them.
    components = std::min(components, kMaxComponents);
    if (description.decode) {
        hasDecode = true;
        // Two values for each component: an RGB image copies 6 floats here, but only 3 for its
        // matte.
        std::copy(description.decode, description.decode + 2 * components, decode);
    }
    if (description.chromaKey) {
        hasChromaKey = true;
        chromaKey = *description.chromaKey;
    }
    if (description.matte) {
        hasMatte = true;
        std::copy(description.matte, description.matte + components, matte);
    }
}

namespace {

// An image over a buffer of its own, cleared or not.
ZygImage* allocateImage(ZygColorSpace* colorSpace, const _t_VLMInt32Rect* bounds, uint32_t bitsPerPixel,
                        uint32_t rowBytes, uint32_t options, const float* decode, const _t_ZygChromaKey* chromaKey,
                        const float* matte, bool cleared)
{
    const ColorSpaceData* space = checkImage(colorSpace, bounds, bitsPerPixel, rowBytes, true);
    if (!space)
        return nullptr;
    // Multiplied in 64 bits so that the limit below sees the true size: 65536 rows of 65536 bytes
    // make 4294967296, one more than a 32-bit size can hold.
    const uint64_t size = uint64_t(rowBytes) * uint64_t(int64_t(bounds->bottom) - bounds->top);
    if (size > std::numeric_limits<uint32_t>::max())
        return nullptr;
    BrixSharedBuff* buffer = nullptr;
    // Size 0 comes this way even when clearing was not asked for, since malloc(0) may return null
    // and would look like a failure.
    if (cleared || size == 0) {
        buffer = gBinder.sharedBuff.NewBuffer(static_cast<uint32_t>(size), nullptr, nullptr);
    } else if (void* pixels = std::malloc(size_t(size))) {
        // With free as its release function, the buffer owns the pixels once it exists. Until then
        // they belong to this function, which frees them if no buffer is made.
        buffer = gBinder.sharedBuff.NewBuffer(static_cast<uint32_t>(size), pixels, &std::free);
        if (!buffer)
            std::free(pixels);
    }
    if (!buffer)
        return nullptr;
    // Bit 256 is the only option that affects the image; the others are ignored here.
    const uint32_t layout = (options & 256) ? kZygLayoutBlueFirst : 0;
    return makeImage({colorSpace, *bounds, bitsPerPixel, rowBytes, layout, decode, chromaKey, matte}, *space,
                     buffer);
}

} // namespace

ZygImage* NewImageProcedures::NewAlloc(ZygColorSpace* colorSpace, const _t_VLMInt32Rect* bounds,
                                       uint32_t bitsPerPixel, uint32_t rowBytes, uint32_t options,
                                       const float* decode, const _t_ZygChromaKey* chromaKey, ZygOPI* opi,
                                       const float* matte)
{
    if (!acceptedOPI(opi))
        return nullptr;
    return allocateImage(colorSpace, bounds, bitsPerPixel, rowBytes, options, decode, chromaKey, matte, true);
}

ZygImage* newUnclearedImage(ZygColorSpace* colorSpace, const _t_VLMInt32Rect& bounds, uint32_t bitsPerPixel,
                            uint32_t options)
{
    return allocateImage(colorSpace, &bounds, bitsPerPixel, 0, options, nullptr, nullptr, nullptr, false);
}

ZygImage* NewImageProcedures::NewImage(ZygColorSpace* colorSpace, const _t_VLMInt32Rect* bounds,
                                       uint32_t bitsPerPixel, BrixSharedBuff* pixels, uint32_t rowBytes,
                                       uint32_t layout, const float* decode, const _t_ZygChromaKey* chromaKey,
                                       ZygOPI* opi, const float* matte)
{
    // Row length is not chosen for a caller's pixels: it must describe how they already lie in
    // memory.
    const ColorSpaceData* space = checkImage(colorSpace, bounds, bitsPerPixel, rowBytes, false);
    if (!space || !pixels || !acceptedOPI(opi))
        return nullptr;
    // Checked before AddRef, so a refusal here has no reference to give back.
    if (!bufferHolds(gBinder.sharedBuff.GetSize(pixels), gBinder.sharedBuff.GetBuffer(pixels), *bounds,
                     bitsPerPixel, rowBytes))
        return nullptr;
    // This reference is for the image. The caller keeps its own, whether or not makeImage
    // succeeds.
    if (!gBinder.sharedBuff.AddRef(pixels))
        return nullptr;
    return makeImage({colorSpace, *bounds, bitsPerPixel, rowBytes, layout, decode, chromaKey, matte}, *space,
                     pixels);
}

} // namespace zyg
