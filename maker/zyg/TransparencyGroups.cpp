#include "TransparencyGroups.h"

#include "ByteMath.h"
#include "ImagePixels.h"
#include "PaintSpans.h"
#include "PortAccess.h"

#include <algorithm>
#include <cstring>

namespace zyg {

namespace {

// A pixel of a target as red, green, blue and alpha (gray as three equal
// values, alpha 255 where the format has none).
void readRgba(const Target& target, int32_t x, int32_t y, uint8_t (&rgba)[4])
{
    const uint8_t* pixel = target.at(x, y);
    const PixelFormat& format = target.format;
    if (format.isGray()) {
        rgba[0] = rgba[1] = rgba[2] = pixel[format.gray];
    } else {
        rgba[0] = pixel[format.red];
        rgba[1] = pixel[format.green];
        rgba[2] = pixel[format.blue];
    }
    rgba[3] = format.hasAlpha() ? pixel[format.alpha] : 255;
}

void writeRgba(const Target& target, int32_t x, int32_t y, const uint8_t (&rgba)[4])
{
    uint8_t* pixel = target.at(x, y);
    const PixelFormat& format = target.format;
    if (format.isGray()) {
        pixel[format.gray] = rgba[0];
    } else {
        pixel[format.red] = rgba[0];
        pixel[format.green] = rgba[1];
        pixel[format.blue] = rgba[2];
    }
    pixel[format.alpha] = rgba[3];
}

// The group's pixels over region: gray with alpha over gray pixels, else
// 32-bit colour with alpha, blue first over pixels that have it first.
bool makePixels(TransparencyGroup& group, const Target& over, const IntRect& region)
{
    const bool gray = over.format.isGray();
    const Counted<ZygColorSpace> space(
        NewColorSpaceProcedures::NewBaseColorSpace(gray ? kZygFamilyGray : kZygFamilyRGB, 1, 1));
    const _t_VLMInt32Rect bounds = {region.left, region.top, region.right, region.bottom};
    const uint32_t options = !gray && over.format.blue == 0 ? 256 : 0;
    group.image = Counted<ZygImage>(
        NewImageProcedures::NewAlloc(space.get(), &bounds, gray ? 16 : 32, 0, options, nullptr, nullptr, nullptr,
                                     nullptr));
    const ImageData* image = gImages.instance(group.image.get());
    PixelFormat format;
    if (!image || !pixelFormatOf(*image, format) || !image->pixels.data()) {
        group.image = Counted<ZygImage>();
        return false;
    }
    group.target = {static_cast<uint8_t*>(image->pixels.data()), image->rowBytes, region, format};
    std::memset(group.target.pixels, 0, size_t(image->rowBytes) * size_t(region.height()));
    return true;
}

// A group that is not isolated starts from the pixels it is drawn over.
void copyBackdrop(TransparencyGroup& group, const Target& over)
{
    const IntRect& region = group.target.bounds;
    const PixelFormat& from = over.format;
    const PixelFormat& to = group.target.format;
    const bool sameLayout = from.bytesPerPixel == to.bytesPerPixel && from.hasAlpha() && to.hasAlpha() &&
                            !from.isGray() && !to.isGray() && from.red == to.red && from.green == to.green &&
                            from.blue == to.blue && from.alpha == to.alpha;
    for (int32_t y = region.top; y < region.bottom; ++y) {
        if (sameLayout) {
            std::memcpy(group.target.at(region.left, y), over.at(region.left, y),
                        size_t(region.width()) * from.bytesPerPixel);
            continue;
        }
        for (int32_t x = region.left; x < region.right; ++x) {
            uint8_t rgba[4];
            readRgba(over, x, y, rgba);
            writeRgba(group.target, x, y, rgba);
        }
    }
    group.ownAlpha.assign(size_t(region.width()) * size_t(region.height()), 0);
    if (group.knockout) {
        const size_t bytes = size_t(group.target.rowBytes) * size_t(region.height());
        group.initial.assign(group.target.pixels, group.target.pixels + bytes);
    }
}

// The colours a group that is not isolated adds over its backdrop: its
// pixels with the backdrop taken out again, alpha its own.
void takeOutBackdrop(const TransparencyGroup& group, const Destination& under, int32_t y, uint32_t* colors)
{
    const IntRect& region = group.target.bounds;
    const ChannelOrder& order = under.order;
    const uint8_t* own = group.ownAlpha.data() + size_t(y - region.top) * size_t(region.width());
    for (int32_t i = 0; i < region.width(); ++i) {
        if (!own[i]) {
            colors[i] = 0;
            continue;
        }
        uint8_t backdrop[4];
        readRgba(under.target, region.left + i, y, backdrop);
        // Where the group covers all it is drawn over, or there was nothing
        // under it, its pixel is its own colour: the backdrop counts for
        // nothing (the factor below is 0) and the colour comes back as it
        // went in.
        if (own[i] == 255 || backdrop[3] == 0) {
            colors[i] = (colors[i] & ~(0xFFu << (8 * order.alpha))) | uint32_t(own[i]) << (8 * order.alpha);
            continue;
        }
        const float ownAlpha = own[i] / 255.0f;
        const float backdropAlpha = backdrop[3] / 255.0f;
        const float factor = backdropAlpha / ownAlpha - backdropAlpha;
        const auto channel = [&](int offset, int index) {
            const float value = order.byte(colors[i], offset) / 255.0f;
            return toByte(value + (value - backdrop[index] / 255.0f) * factor);
        };
        colors[i] = order.pack(channel(order.red, 0), channel(order.green, 1), channel(order.blue, 2), own[i]);
    }
}

// Composites the group into what it was started over.
void compositeGroup(ImagePortData& port, const TransparencyGroup& group)
{
    const Destination under = port.destination();
    const IntRect& region = group.target.bounds;
    ImagePixels pixels;
    const ImageData* image = gImages.instance(group.image.get());
    if (!image || !pixels.open(*image, under.order, port.destinationProfile()))
        return;
    AlphaServerRows alphaServer;
    if (!alphaServer.start(port, group.alphaServer.get(), group.matrix, region.width()))
        return;
    Blending blending = port.blending();
    blending.mode = group.blendMode;
    BinderVector<uint32_t> colors(size_t(region.width()));
    const BinderVector<uint8_t> coverage(size_t(region.width()), 255);
    for (int32_t y = region.top; y < region.bottom; ++y) {
        pixels.read(0, y - region.top, region.width(), colors.data());
        if (!group.isolated)
            takeOutBackdrop(group, under, y, colors.data());
        compositeSpan(under, blending, region.left, y, region.width(), colors.data(), coverage.data(),
                      alphaServer.row(region.left, y, region.width()), group.alpha);
    }
    if (!port.innermostGroup())
        showOnDrawable(port, region);
}

} // namespace

Destination TransparencyGroup::destination()
{
    Destination destination = Destination::over(target);
    if (!isolated) {
        destination.ownAlpha = ownAlpha.data();
        destination.ownAlphaStride = uint32_t(target.bounds.width());
    }
    destination.knockout = knockout;
    destination.initial = initial.empty() ? nullptr : initial.data();
    return destination;
}

// The group covers the box (device pixels it touches; the whole port
// without one) within the port and its clip. The group's colour space is
// not used.
BrixError* PortMethods::StartTransparencyGroup(ZygPort* port, const _t_VLMRect* box, ZygColorSpace*,
                                               int32_t isolated, int32_t knockout)
{
    ImagePortData* data = gImagePorts.instance(port);
    if (!data)
        return gDisplayListPorts.instance(port) ? unsupportedError() : badParameterError();
    return orOnFailure(outOfMemoryError(), [&]() -> BrixError* {
        const Destination under = data->destination();
        IntRect region = under.target.bounds;
        if (box)
            region = region.intersect(pixelsTouched({box->left, box->top, box->right, box->bottom}));
        if (data->state.clip)
            region = region.intersect(data->state.clip->bounds());
        const Ref<TransparencyGroup> group = new TransparencyGroup();
        group->isolated = isolated != 0;
        group->knockout = knockout != 0;
        data->groups.push_back(group);
        if (!region.isEmpty()) {
            if (!makePixels(*group, under.target, region)) {
                group->passedThrough = true;
                return outOfMemoryError();
            }
            if (!group->isolated)
                copyBackdrop(*group, under.target);
        }
        GState& state = data->state;
        group->alpha = state.alpha;
        group->blendMode = state.blendMode;
        group->alphaServer = state.alphaServer;
        group->matrix = state.matrix;
        state.alpha = 1;
        state.blendMode = kBlendNormal;
        state.alphaServer = Counted<ZygPaint>();
        return nullptr;
    });
}

// Composites the innermost group and gives the state back what the group
// took from it.
BrixError* PortMethods::EndTransparencyGroup(ZygPort* port)
{
    ImagePortData* data = gImagePorts.instance(port);
    if (!data)
        return gDisplayListPorts.instance(port) ? unsupportedError() : badParameterError();
    if (data->groups.empty())
        return badParameterError();
    const Ref<TransparencyGroup> group = data->groups.back();
    data->groups.pop_back();
    if (group->passedThrough)
        return nullptr;
    GState& state = data->state;
    state.alpha = group->alpha;
    state.blendMode = group->blendMode;
    state.alphaServer = group->alphaServer;
    if (!group->hasPixels())
        return nullptr;
    return doneOr(orOnFailure(false, [&] {
        compositeGroup(*data, *group);
        return true;
    }));
}

// The innermost group drawing lands in (its image stands for it, null
// over an empty area), and how it composites; 0 and no group outside
// every group.
int32_t GStatePortProcedures::GetTransparencyGroupInfo(ZygPort* port, void** group, int32_t* isolated,
                                                       int32_t* knockout)
{
    const ImagePortData* data = gImagePorts.instance(port);
    const TransparencyGroup* innermost = data ? data->innermostGroup() : nullptr;
    if (group)
        *group = innermost ? innermost->image.get() : nullptr;
    if (isolated)
        *isolated = innermost && innermost->isolated ? 1 : 0;
    if (knockout)
        *knockout = innermost && innermost->knockout ? 1 : 0;
    return innermost ? 1 : 0;
}

// The port's own image (without a group), or the pixels of the open group
// named, without a reference of the caller's.
ZygImage* RasterPortProcedures::GetImage(ZygPort* port, int32_t which, void* group, BrixError** error)
{
    const ImagePortData* data = gImagePorts.instance(port);
    ZygImage* image = nullptr;
    if (data && which == 0) {
        if (!group)
            image = data->image.get();
        for (const Ref<TransparencyGroup>& open : data->groups)
            if (group && open->image.get() == group)
                image = open->image.get();
    }
    if (!image && error)
        *error = data ? unsupportedError() : badParameterError();
    return image;
}

} // namespace zyg
