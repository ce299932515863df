// Fills and strokes of the current path, and raster images given as image
// records, drawn through images of the graphics manager over the record's
// pixels (never copied).
#include <cstring>

#include "CZygFactories.h"
#include "SVGColorProfile.h"
#include "SVGColorSpace.h"
#include "SVGZygPort.h"

namespace {

// Records the graphics manager can draw: pixels, rows running down, and a
// place on the device.
bool drawable(const _SVGImageRecord* record)
{
    return record && !record->bounds.isEmpty() && record->baseAddress && record->rowBytes > 0;
}

// The record's pixel layout, handed to the image apart from its family and
// alpha.
unsigned long layoutOf(const _SVGImageRecord& record)
{
    return record.format & ~0xFFu;
}

// The graphics manager's space of one of the port's spaces, or the
// fallback when there is none.
CZygColorSpace zygSpaceOr(SVGColorSpace* space, const CZygColorSpace& fallback)
{
    const CZygColorSpace zyg(space ? space->GetColorSpaceData() : nullptr);
    return zyg.isValid() ? zyg : fallback;
}

} // namespace

CZygColorSpace SVGZygPort::spaceForPixels(uint16_t format) const
{
    const uint16_t kind = format & 0xFF;
    if (kind == _SVGImageRecord::kColor)
        return zygSpaceOr(GetDefaultRGBColorSpace(), m_deviceRGB);
    if (kind == (_SVGImageRecord::kColor | _SVGImageRecord::kAlpha))
        return zygSpaceOr(GetDefaultARGBColorSpace(), m_deviceARGB);
    // The family from the colour bit alone: any other bits of the format
    // would name no family.
    const ZygColorSpaceFamily family =
        (format & _SVGImageRecord::kColor) ? kZygFamilyRGB : kZygFamilyGray;
    return CZygColorSpace(CZygNewColorSpace::NewBaseColorSpace(
        family, (format & _SVGImageRecord::kAlpha) != 0, true));
}

void SVGZygPort::Fill()
{
    onSurfaceNotingFailure<&_t_ZygPortInterface::Fill>();
}

void SVGZygPort::FillClip()
{
    onSurfaceNotingFailure<&_t_ZygPortInterface::FillClip>();
}

void SVGZygPort::EOFill()
{
    onSurfaceNotingFailure<&_t_ZygPortInterface::EOFill>();
}

void SVGZygPort::Stroke()
{
    onSurfaceNotingFailure<&_t_ZygPortInterface::Stroke>();
}

void SVGZygPort::Image(const CZygImage& image, const _t_VLMMatrix* matrix, long flags)
{
    ZygLocker lock;
    if (surface() && image.isValid())
        noteAnswer(
            methods().Image(surface(), image.getObject(), matrix, int32_t(flags)));
}

void SVGZygPort::ImageNoCS(const _SVGImageRecord* record, const SVGMatrix* matrix, long flags)
{
    if (!drawable(record) || !surface())
        return;
    ZygLocker lock;
    CZygColorProfile profile;
    SVGColorSpace* rgb = GetDefaultRGBColorSpace();
    SVGColorProfile* tagged = rgb ? rgb->GetColorProfile() : nullptr;
    if (tagged && (record->format & _SVGImageRecord::kColor))
        profile = CZygColorProfile(tagged->GetPlatformProfile());
    const _t_ZygImageRecord pixels = zygImageRecordOf(*record);
    _t_VLMMatrix placed;
    SVGMatrixToVLMMatrix(&placed, matrix);
    Image(CZygImage(CZygNewImage::NewImageImageRec(&pixels, profile, CZygOPI())), &placed, flags);
}

void SVGZygPort::ImageCS(const _SVGImageRecord* record, SVGColorSpace* space,
                         const SVGMatrix* matrix, long flags)
{
    if (!space) {
        ImageNoCS(record, matrix, flags);
        return;
    }
    ImageCK(record, space, matrix, nullptr, flags);
}

void SVGZygPort::ImageCK(const _SVGImageRecord* record, SVGColorSpace* space,
                         const SVGMatrix* matrix, _SVGChromaKey* key, long flags)
{
    if (!drawable(record) || !surface())
        return;
    ZygLocker lock;
    const CZygColorSpace colors = space ? CZygColorSpace(space->GetColorSpaceData())
                                        : spaceForPixels(record->format);
    const int64_t bytes = int64_t(record->bounds.bottom - record->bounds.top) * record->rowBytes;
    if (!colors.isValid() || bytes > int64_t(UINT32_MAX))
        return;
    const TBrixSharedBuffer<unsigned char> pixels(
        uint32_t(bytes), static_cast<unsigned char*>(record->baseAddress), nullptr);
    _t_ZygChromaKey packed = {};
    if (key)
        std::memcpy(packed.bytes, &key->low, sizeof packed.bytes);
    const _t_VLMInt32Rect bounds = {record->bounds.left, record->bounds.top,
                                    record->bounds.right, record->bounds.bottom};
    const CZygImage image(CZygNewImage::NewImage(
        colors, bounds, uint32_t(record->bitsPerPixel), pixels, uint32_t(record->rowBytes),
        layoutOf(*record), nullptr, key ? &packed : nullptr, CZygOPI(), nullptr));
    _t_VLMMatrix placed;
    SVGMatrixToVLMMatrix(&placed, matrix);
    Image(image, &placed, flags);
}
