// Images over the pixels an image record describes.
#include "CZygFactories.h"

ZygImage* CZygNewImage::NewImageImageRec(const _t_ZygImageRecord* record, const CZygColorProfile& profile,
                                         const CZygOPI& opi)
{
    if (!record)
        return nullptr;
    const ZygColorSpaceFamily family = record->colorSpace & kZygImageRecordFamilyMask;
    if (family > 3)
        return nullptr;
    const bool alpha = (record->colorSpace & kZygImageRecordAlpha) != 0;
    unsigned long layout = record->colorSpace & kZygImageRecordLayoutMask;

    // A profile decides the colour space; the family bits only without one.
    CZygColorSpace colorSpace(profile.isValid() ? CZygNewColorSpace::NewCalColorSpace(profile, alpha, false)
                                                : CZygNewColorSpace::NewBaseColorSpace(family, alpha, true));
    // A palette makes the pixels indices into it: its entries take the
    // layout flags, the image none.
    if (record->paletteEntries && record->palette) {
        const unsigned long componentsPerEntry = family == kZygFamilyGray ? 1 : 4;
        colorSpace = CZygColorSpace(CZygNewColorSpace::NewIndexedColorSpace(
            colorSpace, record->palette, record->paletteEntries, componentsPerEntry, layout));
        layout = 0;
    }

    // A buffer of no size of its own over the caller's pixels, which it
    // never frees.
    TBrixSharedBuffer<unsigned char> pixels(0, static_cast<unsigned char*>(record->baseAddress), nullptr);
    const _t_VLMInt32Rect bounds{record->left, record->top, record->right, record->bottom};
    return call<&_t_ZygNewImageInterface::NewImage>(
        colorSpace.getObject(), &bounds, static_cast<uint32_t>(record->bitsPerPixel), pixels.getBuffer(),
        record->rowBytes, static_cast<uint32_t>(layout), record->decode, static_cast<const _t_ZygChromaKey*>(nullptr),
        opi.getObject(), static_cast<const float*>(nullptr));
}
