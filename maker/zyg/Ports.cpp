#include "Ports.h"

#include "Images.h"
#include "Procedures.h"
#include "Recording.h"
#include "ZygProcedures.h"

namespace zyg {

namespace {

namespace portrows {
using Implementation = PortMethods;
const _t_BrixFTabRegEntry kRows[] = {ZYG_PORT_METHODS(ZYG_ROW)};
} // namespace portrows

// The pixels a port over the image draws into; false for an image ports
// cannot draw into, or one that cairo could not cover (more than 32767
// pixels a side, or outside the 16-bit device range).
bool targetOf(const ImageData& image, Target& target)
{
    PixelFormat format;
    if (!pixelFormatOf(image, format))
        return false;
    const IntRect bounds = IntRect::from(image.bounds);
    if (bounds.left < INT16_MIN || bounds.top < INT16_MIN || bounds.right > INT16_MAX + 1 ||
        bounds.bottom > INT16_MAX + 1 || bounds.width() > 32767 || bounds.height() > 32767)
        return false;
    auto* pixels = static_cast<uint8_t*>(image.pixels.data());
    if (!pixels && !bounds.isEmpty())
        return false;
    target = {pixels, image.rowBytes, bounds, format};
    return true;
}

} // namespace

ObjectKind<ZygPort, ImagePortData> gImagePorts("ZygImagePort", portrows::kRows);
ObjectKind<ZygPort, DisplayListPortData> gDisplayListPorts("ZygDisplayListPort", portrows::kRows);

ZygPort* NewRasterPortProcedures::NewImagePort(ZygImage* image, BrixError** error)
{
    const ImageData* data = gImages.instance(image);
    Target target;
    ZygPort* port = data && targetOf(*data, target) ? gImagePorts.make(image, target) : nullptr;
    if (!port && error)
        *error = badParameterError();
    return port;
}

int32_t RasterPortProcedures::IsRasterPort(const ZygPort* port)
{
    return gImagePorts.instance(port) ? 1 : 0;
}

int32_t GStatePortProcedures::IsGStatePort(const ZygPort* port)
{
    return gImagePorts.instance(port) || gDisplayListPorts.instance(port) ? 1 : 0;
}

// The stream is held; what is drawn is recorded in memory.
ZygPort* DisplayListPortProcedures::NewPort(BrixStream* stream, int32_t, int32_t)
{
    if (!stream)
        return nullptr;
    return orOnFailure<ZygPort*>(nullptr, [&] {
        const Ref<Recording> recording = new Recording();
        return gDisplayListPorts.make(stream, recording.get());
    });
}

int32_t DisplayListPortProcedures::IsDisplayListPort(const ZygPort* port)
{
    return gDisplayListPorts.instance(port) ? 1 : 0;
}

} // namespace zyg
