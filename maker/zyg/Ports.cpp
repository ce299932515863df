#include "Ports.h"

#include "Images.h"
#include "Procedures.h"
#include "ZygProcedures.h"

namespace zyg {

namespace {

// No port method is offered yet: every one answers "unavailable".
namespace portrows {
using Implementation = NoProcedures;
const _t_BrixFTabRegEntry kRows[] = {ZYG_PORT_METHODS(ZYG_ROW)};
} // namespace portrows

} // namespace

ObjectKind<ZygPort, ImagePortData> gImagePorts("ZygImagePort", portrows::kRows);
ObjectKind<ZygPort, DisplayListPortData> gDisplayListPorts("ZygDisplayListPort", portrows::kRows);

ZygPort* NewRasterPortProcedures::NewImagePort(ZygImage* image, BrixError** error)
{
    ZygPort* port = gImages.instance(image) ? gImagePorts.make(image) : nullptr;
    if (!port && error)
        *error = badParameterError();
    return port;
}

int32_t RasterPortProcedures::IsRasterPort(const ZygPort* port)
{
    return gImagePorts.instance(port) ? 1 : 0;
}

// The image a port draws into (without a reference of the caller's). Only
// the port's own image exists so far: no transparency group is offered.
ZygImage* RasterPortProcedures::GetImage(ZygPort* port, int32_t which, void* group, BrixError** error)
{
    const ImagePortData* data = gImagePorts.instance(port);
    ZygImage* image = data && which == 0 && !group ? data->image.get() : nullptr;
    if (!image && error)
        *error = data ? unsupportedError() : badParameterError();
    return image;
}

int32_t GStatePortProcedures::IsGStatePort(const ZygPort* port)
{
    return gImagePorts.instance(port) || gDisplayListPorts.instance(port) ? 1 : 0;
}

ZygPort* DisplayListPortProcedures::NewPort(BrixStream* stream, int32_t options, int32_t mode)
{
    return stream ? gDisplayListPorts.make(stream) : nullptr;
}

int32_t DisplayListPortProcedures::IsDisplayListPort(const ZygPort* port)
{
    return gDisplayListPorts.instance(port) ? 1 : 0;
}

} // namespace zyg
