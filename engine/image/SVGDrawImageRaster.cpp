// Drawing decoded pixels: the colour space they are read in, the
// background colour under them, and the port's image operation that
// stretches the pixel grid over the image rectangle.
#include "SVGDrawImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "SVGColorMgr.h"
#include "SVGColorSpace.h"
#include "SVGImageRecord.h"
#include "SVGImageRep.h"
#include "SVGMatrix.h"
#include "SVGPimColorMgr.h"
#include "SVGPort.h"

namespace {

// Restores the port's graphics state on every way out.
class SavedState {
public:
    explicit SavedState(SVGPort* port) : m_port(port) { m_port->GSave(); }
    ~SavedState() { m_port->GRestore(); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    SVGPort* m_port;
};

bool hasPalette(const SVGImageRep& rep)
{
    return rep.getNumColors() > 0 && rep.getColorMap();
}

// The colour space the pixels are read in; null without an enabled
// colour manager.
SVGColorSpace* imageColorSpace(SVGPort* port, const SVGImageRep& rep, bool uncalibrated,
                               const XPString& colorProfile)
{
    SVGColorMgr* manager = port->GetCurColorMgr();
    if (!manager || manager->CMSDisabled())
        return nullptr;
    const bool alpha = (rep.getColorSpace() & SVGImageRep::kHasTransparency) != 0;
    if (uncalibrated)
        return port->GetUncalibratedRGBColorSpace(alpha);
    SVGColorSpace* space = manager->GetDefaultColorSpace(alpha);
    if (!colorProfile.empty()) {
        SVGColorSpace* named = manager->GetCSByTag(colorProfile, alpha);
        if (!named) {
            if (auto* pim = dynamic_cast<SVGPimColorMgr*>(manager))
                named = pim->CloneColorSpaceNoAlpha(colorProfile);
        }
        if (named)
            space = named;
    }
    return space;
}

// Whether pixels of this layout can be read in the space.
bool fitsColorSpace(const SVGImageRep& rep, const SVGColorSpace& space)
{
    const unsigned components = space.GetNumComponents();
    if (!hasPalette(rep))
        return unsigned(rep.getBitDepth() / 8) <= components;
    if ((rep.getColorSpace() & SVGImageRep::kColorTypeMask) == SVGImageRep::kColorTypeGray)
        return components == 1;
    return components == 3 || components == 4;
}

// Four bytes in memory order (alpha, red, green, blue) as components of
// 0..65535.
void unpack(const unsigned char* bytes, float components[4])
{
    for (int i = 0; i < 4; ++i)
        components[i] = float(bytes[i]) * 257.0f;
}

// The background colour as alpha and three colour components of
// 0..65535; false when the image gives none that can be read.
bool backgroundComponents(const SVGImageRep& rep, float components[4])
{
    if (!rep.hasBGColor())
        return false;
    const int32_t background = rep.getBGColor();
    const int32_t type = rep.getColorSpace() & SVGImageRep::kColorTypeMask;
    if (rep.getColorMap()) {
        // An index the palette does not hold names no colour.
        if (background < 0 || background >= rep.getNumColors() || background > 255)
            return false;
        unpack(rep.getColorMap() + 4 * background, components);
        return true;
    }
    if (type == SVGImageRep::kColorTypeRGB) {
        unsigned char bytes[4];
        std::memcpy(bytes, &background, sizeof bytes);
        unpack(bytes, components);
        return true;
    }
    if (type == SVGImageRep::kColorTypeGray) {
        // A gray level shows as that gray: the level in every channel.
        const float level = float(background & 0xFF) * 257.0f;
        components[0] = 65536.0f;
        components[1] = components[2] = components[3] = level;
        return true;
    }
    return false;
}

bool usableSize(float value)
{
    return std::isfinite(value) && value > 0;
}

// The device pixels a length along a user-space axis covers, rounded up
// and held to what an image can have; 0 when it cannot be measured.
int32_t deviceLength(float length, float axisX, float axisY)
{
    const double pixels = std::ceil(double(length) * std::hypot(double(axisX), double(axisY)));
    if (!std::isfinite(pixels))
        return 0;
    return int32_t(std::min(std::max(pixels, 1.0), 32767.0));
}

} // namespace

SVGDrawImage::DeviceSize SVGDrawImage::deviceSizeOf(SVGPort* port, float width, float height)
{
    SVGMatrix device = SVGMatrix::identity;
    port->GetMatrix(&device);
    return {deviceLength(width, device.a, device.b), deviceLength(height, device.c, device.d)};
}

void SVGDrawImage::expectRasterDrawing(SVGPort* port, float width, float height)
{
    SVGImageRep* rep = m_image.get();
    if (!rep || !port || !usableSize(width) || !usableSize(height))
        return;
    const DeviceSize size = deviceSizeOf(port, width, height);
    rep->expectDrawingAt(size.width, size.height);
}

bool SVGDrawImage::drawRaster(SVGPort* port, float opacity, bool opacityShareIsZero,
                              SVGBlendingMode mode, SVGColorInterpolation interpolation, float x,
                              float y, float width, float height, long imageFlags,
                              const XPString& colorProfile, bool skipPixels)
{
    SVGImageRep* rep = m_image.get();
    if (!rep || !port)
        return false;
    // An empty or unmeasurable rectangle shows nothing.
    if (!usableSize(width) || !usableSize(height) || !std::isfinite(x) || !std::isfinite(y))
        return false;
    // Pixels given up for other images, or fewer than this drawing needs,
    // are decoded again here, at no more than the largest size drawn where
    // the decoder allows; an image that cannot be had is reported once.
    const DeviceSize size = deviceSizeOf(port, width, height);
    unsigned char* data = rep->pixels(size.width, size.height);
    if (!data) {
        reportUnusableImage();
        return false;
    }
    // A raster of no pixels shows nothing; the record's 16-bit sizes take
    // only what the decoders allow.
    const int32_t pixelWidth = rep->getPixelWidth();
    const int32_t pixelHeight = rep->getPixelHeight();
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > 32767 || pixelHeight > 32767)
        return false;

    const bool uncalibrated = port->usingUncalibratedColor();
    SVGColorSpace* space = imageColorSpace(port, *rep, uncalibrated, colorProfile);
    if (!uncalibrated && space && !fitsColorSpace(*rep, *space))
        return false;

    const int32_t transparentColor = rep->getTransparentColor();
    port->SetColorInterpolation(interpolation);
    port->SetBlendingMode(mode);

    float background[4];
    if (backgroundComponents(*rep, background)) {
        const SavedState state(port);
        port->SetAlpha(opacity * background[0] / 65536.0f, opacityShareIsZero);
        for (float& component : background)
            component /= 65536.0f;
        if (uncalibrated)
            port->SetDeviceRGBColor(background[1], background[2], background[3]);
        else if (space && space->GetNumComponents() <= 4)
            port->SetICCColor(space, background);
        else
            port->Set_sRGB_Color(background[1], background[2], background[3]);
        playImageRect(port);
        port->Fill();
    }

    _SVGImageRecord record;
    record.bounds = SVGInt16Rect(0, 0, int16_t(pixelWidth), int16_t(pixelHeight));
    record.baseAddress = data;
    record.rowBytes = rep->getByteWidth();
    record.format = uint16_t(rep->getColorSpace());
    record.bitsPerPixel = int16_t(rep->getBitDepth());
    if (rep->getColorMap()) {
        record.paletteEntries = uint32_t(rep->getNumColors() > 0 ? rep->getNumColors() : 0);
        record.palette = rep->getColorMap();
    }

    const SavedState state(port);
    port->SetAlpha(opacity, opacityShareIsZero);
    if (skipPixels)
        return true;
    const SVGMatrix stretch{width / float(pixelWidth), 0, 0, height / float(pixelHeight), x, y};
    port->Concat(&stretch);
    const SVGMatrix& identity = SVGMatrix::identity;

    if (transparentColor != -1 && rep->getNumColors() <= 0) {
        _SVGChromaKey key;
        key.low = key.high = uint32_t(transparentColor);
        port->ImageCK(&record, space, &identity, &key, imageFlags);
    } else if (!rep->getColorMap()) {
        if (space && (rep->getColorSpace() & 1))
            port->ImageCS(&record, space, &identity, imageFlags);
        else
            port->ImageNoCS(&record, &identity, imageFlags);
    } else if (!space) {
        port->ImageNoCS(&record, &identity, imageFlags);
    } else {
        SVGColorMgr* manager = port->GetCurColorMgr();
        SVGColorSpace* indexed = manager->CreateIndexedColorSpace(space, &record);
        if (!indexed) {
            port->ImageNoCS(&record, &identity, imageFlags);
        } else {
            // The indexed space goes however the drawing ends.
            struct Disposal {
                SVGColorMgr* manager;
                SVGColorSpace* space;
                ~Disposal() { manager->DisposeColorSpace(space); }
            } disposal{manager, indexed};
            port->ImageCS(&record, indexed, &identity, imageFlags);
        }
    }
    return true;
}
