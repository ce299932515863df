#include "TransparencyGroups.h"

#include "ByteMath.h"
#include "ImagePixels.h"
#include "PaintSpans.h"
#include "PortAccess.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // Every byte is written before it is read: cleared for an isolated
    // group, the backdrop copied (and the rows' ends cleared) for another.
    group.image = Counted<ZygImage>(newUnclearedImage(space.get(), bounds, gray ? 16 : 32, options));
    const ImageData* image = gImages.instance(group.image.get());
    PixelFormat format;
    if (!image || !pixelFormatOf(*image, format) || !image->pixels.data()) {
        group.image = Counted<ZygImage>();
        return false;
    }
    group.target = {static_cast<uint8_t*>(image->pixels.data()), image->rowBytes, region, format};
    return true;
}

// An isolated group starts clear.
void clearPixels(const Target& target)
{
    std::memset(target.pixels, 0, size_t(target.rowBytes) * size_t(target.bounds.height()));
}

// Four-byte colour pixels moved into another four-byte colour layout
// whose every byte is a channel, by shifts that are the same for every
// pixel (which the compiler does several pixels at once); opaque where
// the pixels have no alpha.
bool reorderRow(const PixelFormat& from, const PixelFormat& to, const uint8_t* source, uint8_t* target,
                int32_t count)
{
    if (from.bytesPerPixel != 4 || to.bytesPerPixel != 4 || from.isGray() || to.isGray() || !to.hasAlpha() ||
        to.padding >= 0)
        return false;
    const uint32_t red = 8u * uint32_t(from.red), green = 8u * uint32_t(from.green), blue = 8u * uint32_t(from.blue);
    const bool opaque = !from.hasAlpha();
    const uint32_t alpha = opaque ? 0 : 8u * uint32_t(from.alpha);
    const uint32_t toRed = 8u * uint32_t(to.red), toGreen = 8u * uint32_t(to.green), toBlue = 8u * uint32_t(to.blue),
                   toAlpha = 8u * uint32_t(to.alpha);
    for (int32_t i = 0; i < count; ++i) {
        uint32_t value;
        std::memcpy(&value, source + size_t(i) * 4, 4);
        const uint32_t alphaByte = opaque ? 0xFFu : (value >> alpha) & 0xFFu;
        const uint32_t moved = ((value >> red) & 0xFFu) << toRed | ((value >> green) & 0xFFu) << toGreen |
                               ((value >> blue) & 0xFFu) << toBlue | alphaByte << toAlpha;
        std::memcpy(target + size_t(i) * 4, &moved, 4);
    }
    return true;
}

// A group that is not isolated starts from the pixels it is drawn over
// (the bytes at the ends of its rows cleared).
void copyBackdrop(TransparencyGroup& group, const Target& over)
{
    const IntRect& region = group.target.bounds;
    const PixelFormat& from = over.format;
    const PixelFormat& to = group.target.format;
    const bool sameLayout = from.bytesPerPixel == to.bytesPerPixel && from.hasAlpha() && to.hasAlpha() &&
                            !from.isGray() && !to.isGray() && from.red == to.red && from.green == to.green &&
                            from.blue == to.blue && from.alpha == to.alpha;
    const size_t pixelBytes = size_t(region.width()) * to.bytesPerPixel;
    for (int32_t y = region.top; y < region.bottom; ++y) {
        uint8_t* row = group.target.at(region.left, y);
        std::memset(row + pixelBytes, 0, group.target.rowBytes - pixelBytes);
        if (sameLayout) {
            std::memcpy(row, over.at(region.left, y), pixelBytes);
            continue;
        }
        if (reorderRow(from, to, over.at(region.left, y), row, region.width()))
            continue;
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
    const int32_t width = region.width();
    const ChannelOrder& order = under.order;
    const uint32_t alphaShift = 8 * uint32_t(order.alpha);
    const uint8_t* own = group.ownAlpha.data() + size_t(y - region.top) * size_t(width);
    // A pixel the group covers in part needs the backdrop.
    const auto takeOut = [&](int32_t i) {
        uint8_t backdrop[4];
        readRgba(under.target, region.left + i, y, backdrop);
        // Where there was nothing under the group its pixel is its own
        // colour: the backdrop counts for nothing (the factor below is 0)
        // and the colour comes back as it went in.
        if (backdrop[3] == 0) {
            colors[i] = (colors[i] & ~(0xFFu << alphaShift)) | uint32_t(own[i]) << alphaShift;
            return;
        }
        const float ownAlpha = own[i] / 255.0f;
        const float backdropAlpha = backdrop[3] / 255.0f;
        const float factor = backdropAlpha / ownAlpha - backdropAlpha;
        const auto channel = [&](int offset, int index) {
            const float value = order.byte(colors[i], offset) / 255.0f;
            return toByte(value + (value - backdrop[index] / 255.0f) * factor);
        };
        colors[i] = order.pack(channel(order.red, 0), channel(order.green, 1), channel(order.blue, 2), own[i]);
    };
    int32_t i = 0;
#if defined(__SSE2__)
    // Sixteen pixels at a time: those covered in part are found by a mask
    // (most of a group's pixels are covered wholly or not at all).
    for (; i + 16 <= width; i += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(own + i));
        const __m128i whole = _mm_or_si128(_mm_cmpeq_epi8(sixteen, _mm_setzero_si128()),
                                           _mm_cmpeq_epi8(sixteen, _mm_set1_epi8(-1)));
        for (uint32_t partial = ~uint32_t(_mm_movemask_epi8(whole)) & 0xFFFFu; partial; partial &= partial - 1)
            takeOut(i + __builtin_ctz(partial));
    }
#endif
    for (; i < width; ++i) {
        if (uint8_t(own[i] - 1) < 254)
            takeOut(i);
    }
    // Where the group covers all it is drawn over, its pixel is its own
    // colour, opaque; where it covers nothing, nothing.
    const uint32_t opaque = 0xFFu << alphaShift;
    i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i opaque4 = _mm_set1_epi32(int(opaque));
    for (; i + 4 <= width; i += 4) {
        uint32_t four;
        std::memcpy(&four, own + i, 4);
        const __m128i owns = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), zero), zero);
        const __m128i color = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colors + i));
        const __m128i raised = _mm_or_si128(color, _mm_and_si128(_mm_cmpeq_epi32(owns, full), opaque4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(colors + i),
                         _mm_andnot_si128(_mm_cmpeq_epi32(owns, zero), raised));
    }
#endif
    for (; i < width; ++i) {
        if (own[i] == 255)
            colors[i] |= opaque;
        else if (own[i] == 0)
            colors[i] = 0;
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
        if (!group.isolated && !group.backdropLeftOut)
            takeOutBackdrop(group, under, y, colors.data());
        compositeSpan(under, blending, region.left, y, region.width(), colors.data(), coverage.data(),
                      alphaServer.row(region.left, y, region.width()), group.alpha);
    }
    if (!port.innermostGroup())
        showOnDrawable(port, region);
}

// What a group drawn through lands in: the destination it was started
// over, narrowed to its area (which lies within it).
Destination narrowedTo(const Destination& under, const IntRect& area)
{
    Destination narrowed = under;
    narrowed.target.bounds = area;
    if (area.isEmpty())
        return narrowed;
    narrowed.target.pixels = under.target.at(area.left, area.top);
    narrowed.ownAlpha = under.ownAlphaAt(area.left, area.top);
    return narrowed;
}

// Where drawing lands under the group at index: in the innermost group
// around it that has pixels or draws through, or in the port's pixels.
Destination destinationBelow(const ImagePortData& port, size_t index)
{
    for (size_t below = index; below-- > 0;) {
        TransparencyGroup& outer = *port.groups[below];
        if (!outer.passedThrough)
            return outer.destination();
    }
    return Destination::over(port.target);
}

// Puts the backdrop under what was drawn in the group at index (whose
// groups around it hold theirs): its pixels become what was drawn laid
// over them as one, its own alpha what was drawn covers.
void putBackdropUnder(ImagePortData& port, size_t index)
{
    TransparencyGroup& group = *port.groups[index];
    const Destination under = destinationBelow(port, index);
    const IntRect& region = group.target.bounds;
    const int32_t width = region.width();
    const ChannelOrder order = Destination::over(group.target).order;
    ImagePixels pixels;
    const ImageData* image = gImages.instance(group.image.get());
    if (!image || !pixels.open(*image, order, port.destinationProfile()))
        return;
    // Everything this takes is had before anything changes: running out
    // of memory leaves the group as it was.
    BinderVector<uint32_t> drawn(size_t(width) * size_t(region.height()));
    const BinderVector<uint8_t> coverage(size_t(width), 255);
    group.ownAlpha.assign(size_t(width) * size_t(region.height()), 0);
    for (int32_t y = region.top; y < region.bottom; ++y)
        pixels.read(0, y - region.top, width, drawn.data() + size_t(y - region.top) * size_t(width));
    copyBackdrop(group, under.target);
    group.backdropLeftOut = false;
    const Destination destination = group.destination();
    for (int32_t y = region.top; y < region.bottom; ++y)
        compositeSpan(destination, Blending{}, region.left, y, width,
                      drawn.data() + size_t(y - region.top) * size_t(width), coverage.data(), nullptr, 1);
    // Groups drawn through it land in its pixels and its own alpha now.
    for (size_t above = index + 1; above < port.groups.size(); ++above) {
        TransparencyGroup& inner = *port.groups[above];
        if (inner.drawsThrough)
            inner.where = narrowedTo(destinationBelow(port, above), inner.where.target.bounds);
        else if (!inner.passedThrough)
            break;
    }
}

// The backdrop put under the groups up to the one at index (counted from
// the outermost) that left theirs out: those around it first, as its
// backdrop is what they give back.
void bringInBackdropsUpTo(ImagePortData& port, size_t last)
{
    size_t first = last + 1;
    for (size_t index = last + 1; index-- > 0;) {
        const TransparencyGroup& group = *port.groups[index];
        if (!group.drawsIntoItself())
            continue;
        if (!group.backdropLeftOut)
            break;
        first = index;
    }
    for (size_t index = first; index <= last; ++index) {
        const TransparencyGroup& group = *port.groups[index];
        if (group.backdropLeftOut && group.drawsIntoItself())
            putBackdropUnder(port, index);
    }
}

} // namespace

void bringInBackdrops(ImagePortData& port)
{
    if (!port.groups.empty())
        bringInBackdropsUpTo(port, port.groups.size() - 1);
}

Destination TransparencyGroup::destination()
{
    if (drawsThrough)
        return where;
    Destination destination = Destination::over(target);
    if (!isolated && !backdropLeftOut) {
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
        GState& state = data->state;
        const bool drawsThrough = !isolated && !knockout && state.alpha == 1 && state.blendMode == kBlendNormal &&
                                  !state.alphaServer.get();
        // Only normal blending draws in a new group that is not isolated:
        // it may leave its backdrop out. One that knocks out starts from
        // the pixels as they stand.
        const bool leavesBackdropOut = !isolated && !knockout && !data->blending().linear;
        if (!isolated && !drawsThrough && !leavesBackdropOut)
            bringInBackdrops(*data);
        const Destination under = data->destination();
        IntRect region = under.target.bounds;
        if (box)
            region = region.intersect(pixelsTouched({box->left, box->top, box->right, box->bottom}));
        if (data->state.clip)
            region = region.intersect(data->state.clip->bounds());
        const Ref<TransparencyGroup> group = new TransparencyGroup();
        group->isolated = isolated != 0;
        group->knockout = knockout != 0;
        group->drawsThrough = drawsThrough && !under.knockout;
        group->backdropLeftOut = !group->drawsThrough && leavesBackdropOut && !under.knockout;
        data->groups.push_back(group);
        if (group->drawsThrough) {
            group->where = narrowedTo(under, region);
        } else if (!region.isEmpty()) {
            if (!makePixels(*group, under.target, region)) {
                group->passedThrough = true;
                return outOfMemoryError();
            }
            if (group->isolated || group->backdropLeftOut)
                clearPixels(group->target);
            else
                copyBackdrop(*group, under.target);
        }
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
    if (group->drawsThrough) {
        // What was drawn is on the pixels already.
        if (!data->innermostGroup())
            showOnDrawable(*data, group->where.target.bounds);
        return nullptr;
    }
    if (!group->hasPixels())
        return nullptr;
    return doneOr(orOnFailure(false, [&] {
        // A blend mode other than normal needs what lies under the group.
        if (group->blendMode != kBlendNormal || data->blending().linear)
            bringInBackdrops(*data);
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
    ImagePortData* data = gImagePorts.instance(port);
    // Groups drawn through have no pixels: drawing lands in the group
    // outside them. Those pixels are handed out with their backdrop in.
    const TransparencyGroup* innermost = nullptr;
    if (data) {
        for (auto open = data->groups.rbegin(); open != data->groups.rend() && !innermost; ++open)
            if ((*open)->drawsIntoItself())
                innermost = open->get();
        if (innermost && !orOnFailure(false, [&] {
                bringInBackdrops(*data);
                return true;
            }))
            data->outOfMemory = true;
    }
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
    ImagePortData* data = gImagePorts.instance(port);
    ZygImage* image = nullptr;
    if (data && which == 0) {
        if (!group)
            image = data->image.get();
        size_t found = 0;
        for (size_t index = 0; index < data->groups.size(); ++index)
            if (group && data->groups[index]->image.get() == group) {
                image = data->groups[index]->image.get();
                found = index;
            }
        // A group's pixels are handed out with their backdrop in.
        if (group && image && !orOnFailure(false, [&] {
                bringInBackdropsUpTo(*data, found);
                return true;
            }))
            data->outOfMemory = true;
    }
    if (!image && error)
        *error = data ? unsupportedError() : badParameterError();
    return image;
}

} // namespace zyg
