// Images: pixels in a colour space, either over a shared buffer of the
// caller's (drawn from and into without a copy) or over a buffer of their
// own that the binder made.
#ifndef ZYG_IMAGES_H
#define ZYG_IMAGES_H

#include "ColorSpaces.h"

namespace zyg {

// What an image is made from, once its arguments have been checked.
struct ImageDescription {
    ZygColorSpace* colorSpace;
    _t_VLMInt32Rect bounds;
    uint32_t bitsPerPixel;
    uint32_t rowBytes;
    uint32_t layout;
    const float* decode;
    const _t_ZygChromaKey* chromaKey;
    const float* matte;
};

struct ImageData {
    // Takes over the caller's reference to the pixels.
    ImageData(const ImageDescription& description, uint32_t components, BrixSharedBuff* pixels);

    uint32_t width() const { return static_cast<uint32_t>(bounds.right - bounds.left); }
    uint32_t height() const { return static_cast<uint32_t>(bounds.bottom - bounds.top); }

    Held<ZygColorSpace> colorSpace;
    _t_VLMInt32Rect bounds;
    uint32_t bitsPerPixel;
    uint32_t rowBytes;
    uint32_t layout;
    HeldBuffer pixels;
    bool hasDecode = false;
    float decode[2 * kMaxComponents] = {};
    bool hasChromaKey = false;
    _t_ZygChromaKey chromaKey = {};
    bool hasMatte = false;
    float matte[kMaxComponents] = {};
};

extern ObjectKind<ZygImage, ImageData> gImages;

// As NewAlloc with the default row length, but over pixels that are not
// cleared first, for a caller that writes every byte of every row before
// anything reads them (a transparency group filling its backdrop).
ZygImage* newUnclearedImage(ZygColorSpace* colorSpace, const _t_VLMInt32Rect& bounds, uint32_t bitsPerPixel,
                            uint32_t options);

} // namespace zyg

#endif // ZYG_IMAGES_H
