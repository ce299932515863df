/*
 * Turns the host's letter format and buffer into a port of the graphics library. The format's
 * letters become the image record's colour space and depth, the record describes the host's memory
 * without copying it here, and a raster port over that image is wrapped in the port returned.
 */
#include "SVGHostPixels.h"

#include "CZygFactories.h"
#include "CZygObjects.h"
#include "CZygPorts.h"
#include "SVGZygPort.h"
#include "ZygLocker.h"

// "BGRA" gives 4 bytes, blue first, with alpha; "XRGB" gives 4 without. The length is tested
// before the letters are read, so short formats index nothing beyond their end.
SVGHostPixelFormat::SVGHostPixelFormat(const XPString& format)
    : bytesPerPixel(static_cast<int>(format.length())),
      blueFirst(!format.empty() && format[0] == 'B'),
      hasAlpha(format.length() >= 4 && format[0] != 'X' && format[3] != 'X'),
      alphaFirst(!format.empty() && format[0] == 'A')
{
}

uint16_t SVGHostPixelFormat::imageRecordColorSpace() const
{
    return static_cast<uint16_t>(kZygFamilyRGB | (blueFirst ? kZygLayoutBlueFirst : 0)
                                 | (hasAlpha ? kZygImageRecordAlpha : 0));
}

SVGZygPort* SVGNewHostPixelPort(void* pixels, const SVGInt16Rect& area, uint32_t rowBytes,
                                const SVGHostPixelFormat& format, float gamma)
{
    if (!pixels || !format.isDrawable())
        return nullptr;
    // Held until return, so the image, the raster port and the wrapping port are made under one
    // lock.
    ZygLocker lock;
    _t_ZygImageRecord record = {};
    record.left = area.left;
    record.top = area.top;
    record.right = area.right;
    record.bottom = area.bottom;
    record.baseAddress = pixels;
    record.rowBytes = rowBytes;
    record.colorSpace = format.imageRecordColorSpace();
    record.bitsPerPixel = static_cast<int16_t>(8 * format.bytesPerPixel);
    // The port keeps its own references to the image and the raster port.
    const CZygImage image(CZygNewImage::NewImageImageRec(&record, CZygColorProfile(), CZygOPI()));
    if (!image.isValid())
        return nullptr;
    const CZygRasterPort rasterPort(CZygNewRasterPort::NewImagePort(image));
    SVGZygPort* port = SVGZygPort::newOrNull(rasterPort, false, SVGPort::kPortTypeColor, gamma);
    // A port can be made and still be unusable; it is deleted here because the caller only gets
    // null.
    if (port && !port->IsValid()) {
        delete port;
        return nullptr;
    }
    return port;
}
