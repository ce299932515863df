// Off-screen compositing: transparency groups on the graphics manager,
// intermediate images (sub-ports with pixels of their own composited back
// into their parent), luminance masks, the merging of ancestors' pixels
// into a background image, and the conversion of finished pixels to the
// display's profile.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "CZygFactories.h"
#include "SVGZygPort.h"

namespace {

// Not a number is opaque, the initial opacity.
float validOpacity(float opacity)
{
    return std::isnan(opacity) ? 1.0f : std::clamp(opacity, 0.0f, 1.0f);
}

// A device coordinate as a 16-bit one, saturating.
int16_t saturatedShort(float value)
{
    return int16_t(std::clamp(std::trunc(double(value)), -32768.0, 32767.0));
}

// The pixels of a device rectangle.
uint64_t pixelsOf(const SVGInt16Rect& rect)
{
    if (rect.isEmpty())
        return 0;
    return uint64_t(int32_t(rect.right) - rect.left) * uint64_t(int32_t(rect.bottom) - rect.top);
}

// What a group over the pixels takes in the graphics manager: its colour
// with alpha, a byte of its own alpha when it starts from its backdrop,
// and a copy of that backdrop when it knocks out.
uint64_t groupBytes(uint64_t pixels, bool isolated, bool knockout)
{
    return pixels * (4 + (isolated ? 0 : 1) + (knockout ? 4 : 0));
}

// Whether the graphics manager draws what lies in a group straight into
// what the group is drawn over, taking no pixels for it: a group that
// starts from its backdrop, knocks nothing out, and composites at full
// alpha with normal blending and no mask into pixels that do not knock
// out gives back just what was drawn in it. Anti-aliased clip paths open
// such groups at every level they nest.
bool drawnThrough(bool isolated, bool knockout, float opacity, SVGBlendingMode mode, bool masked,
                  bool insideKnockout)
{
    return !isolated && !knockout && validOpacity(opacity) == 1 && mode == 0 && !masked
        && !insideKnockout;
}

// What an intermediate image of the kind takes a pixel.
uint64_t bytesPerPixel(SVGPort::ePortTypeRequest request)
{
    return request == SVGPort::kPortTypeGray ? 2 : 4;
}

// Bytes from one row of an image to the next, and its rows.
size_t imageBytes(const _SVGImageRecord& record)
{
    const int32_t rows = int32_t(record.bounds.bottom) - record.bounds.top;
    return rows > 0 && record.rowBytes > 0 ? size_t(rows) * size_t(record.rowBytes) : 0;
}

// Image flag of the graphics manager: smooth the image as it is drawn.
constexpr long kSmoothImage = 8;
// Port option that draws an intermediate image without the port's
// rendering hints.
constexpr unsigned long kCompositeOptions = 16;

// The luminance of a gray pixel with alpha: g x a / 255, rounded (exact
// for every product, so without branches a row of them is worked out
// several pixels at a time).
uint8_t maskByte(uint8_t gray, uint8_t alpha)
{
    const uint32_t v = uint32_t(gray) * alpha + 128;
    return uint8_t((v + (v >> 8)) >> 8);
}

} // namespace

void SVGZygPort::StartTransparencyGroup(const SVGInt16Rect* bounds, bool isolated, bool knockout,
                                        float opacity, float second, SVGBlendingMode mode,
                                        SVGColorInterpolation interpolation)
{
    SVGPort::StartTransparencyGroup(bounds, isolated, knockout, opacity, second, mode,
                                    interpolation);
    ZygLocker lock;
    if (!surface())
        return;
    SVGInt16Rect area = getClipRect();
    if (bounds) {
        SVGInt16Rect current = *bounds;
        transformOriginalDeviceToCurrentDevice(current);
        area.intersectWith(current);
    }
    // Past the budget the group's content is drawn into what the group is
    // drawn over, as if there were no group.
    const bool masked = std::exchange(m_maskAwaitsGroup, false);
    const uint64_t bytes = drawnThrough(isolated, knockout, opacity, mode, masked, hasShapeChannel())
        ? 0
        : groupBytes(pixelsOf(area), isolated, knockout);
    if (!takeImageBytes(bytes))
        return;
    innermostGroupHolds(bytes);
    SetMatrix(&SVGMatrix::identity);
    SetAlpha(opacity, second == 0);
    SetBlendingMode(mode);
    ++m_groupCounter;
    const _t_VLMRect box = {float(area.left), float(area.top), float(area.right),
                            float(area.bottom)};
    noteAnswer(methods().StartTransparencyGroup(surface(), &box, nullptr,
                                                         isolated ? 1 : 0, knockout ? 1 : 0));
    SetMatrix(innermostGroupMatrix());
}

void SVGZygPort::EndTransparencyGroup()
{
    if (surface() && innermostGroupHasPixels()) {
        ZygLocker lock;
        noteAnswer(methods().EndTransparencyGroup(surface()));
        --m_groupCounter;
        SetMatrix(innermostGroupMatrix());
    }
    SVGPort::EndTransparencyGroup();
}

SVGPort* SVGZygPort::beginIntermediateImage(const SVGInt16Rect& rect, ePortTypeRequest request)
{
    SVGMatrix matrix = SVGMatrix::identity;
    GetMatrix(&matrix);
    SVGZygPort* sub = newIntermediateImage(rect, request);
    if (!sub)
        return nullptr;
    GSave();
    sub->setSize(m_width, m_height);
    sub->setOrigin(m_origin);
    sub->setClipRect(rect);
    sub->Concat(&matrix);
    // endIntermediateImage or endMask restores the matrix.
    SetMatrix(&SVGMatrix::identity);
    return sub;
}

SVGPort* SVGZygPort::beginIntermediateImage(int width, int height, float tx, float ty, float sx,
                                            float sy, ePortTypeRequest request)
{
    SVGMatrix matrix = SVGMatrix::identity;
    GetMatrix(&matrix);
    SVGMatrix inverse;
    if (width < 1 || width > 32767 || height < 1 || height > 32767 || !std::isfinite(sx) ||
        !std::isfinite(sy) || sx == 0 || sy == 0 || !matrix.calculateInverse(&inverse))
        return nullptr;
    const SVGInt16Rect whole(0, 0, int16_t(width), int16_t(height));
    SVGZygPort* sub = newIntermediateImage(whole, request);
    if (!sub)
        return nullptr;
    GSave();
    // The image's origin on a whole device pixel.
    _SVGFloatPoint origin = {tx, ty};
    matrix.applyToPoint(origin);
    origin = {std::ceil(origin.x), std::ceil(origin.y)};
    inverse.applyToPoint(origin);
    // The origin is the image's first pixel counted in the image's own
    // pixels of the scaled user space, not in user units: runs rasterised
    // in one such image are moved into another of the same scale by the
    // difference of their origins, so a region cut at the view's edge would
    // otherwise be misplaced under a scale or a resolution of its own.
    sub->setSize(int16_t(width), int16_t(height));
    sub->setOrigin(SVGInt16Point{saturatedShort(std::floor(-origin.x * sx + 0.5f)),
                                 saturatedShort(std::floor(-origin.y * sy + 0.5f))});
    sub->setClipRect(whole);
    sub->Scale(sx, sy);
    sub->Translate(origin.x, origin.y);
    Translate(-origin.x, -origin.y);
    Scale(1 / sx, 1 / sy);
    return sub;
}

SVGZygPort* SVGZygPort::newIntermediateImage(const SVGInt16Rect& rect, ePortTypeRequest request)
{
    SVGImageBudget& budget = imageBudget();
    const uint64_t bytes = pixelsOf(rect) * bytesPerPixel(request);
    if (!takeImageBytes(bytes))
        return nullptr;
    SVGZygPort* sub = newOrNull(rect.left, rect.top, rect.right, rect.bottom, true, request,
                                drawingPattern(), getAAGamma());
    if (!sub || !sub->IsValid() || !sub->m_imagePort.isValid()) {
        delete sub;
        budget.giveBack(bytes);
        return nullptr;
    }
    // The bytes go back when the image does, whichever way it is ended.
    sub->m_heldFrom = &budget;
    sub->m_heldBytes = bytes;
    const _SVGImageRecord& pixels = *sub->getImageRecord();
    if (const size_t pixelBytes = imageBytes(pixels))
        std::memset(pixels.baseAddress, 0, pixelBytes);
    return sub;
}

void SVGZygPort::endIntermediateImage(SVGPort* child, float opacity,
                                      SVGColorInterpolation interpolation,
                                      _SVGImageRecord* mask)
{
    if (child == this)
        return;
    SVGZygPort* image = dynamic_cast<SVGZygPort*>(child);
    if (surface() && image && image->m_ownImage.isValid()) {
        void* alphaServer = nullptr;
        bool draw = true;
        if (mask) {
            alphaServer = GetAlphaServer(mask);
            SetAlphaServer(alphaServer, false);
        } else {
            opacity = validOpacity(opacity);
            SetAlpha(opacity, false);
            SetColorInterpolation(interpolation);
            draw = opacity != 0;
        }
        if (draw) {
            // Without smoothing, pixels scaled up stay blocks.
            const unsigned long options =
                SetPortOptions(image->getSmoothComposite() ? kCompositeOptions : 0);
            SetBlendingMode(SVGBlendingMode(0));
            SVGMatrix current = SVGMatrix::identity;
            GetMatrix(&current);
            _t_VLMMatrix placed = {1, 0, 0, 1, 0, 0};
            if (current.b == 0 && current.c == 0) {
                placed.tx = std::fabs(current.e) * 0.000001f;
                placed.ty = std::fabs(current.f) * 0.000001f;
            }
            Image(image->m_ownImage, &placed, mask ? 0 : kSmoothImage);
            SetPortOptions(options);
        }
        DestroyAlphaServer(alphaServer);
        GRestore();
    }
    delete child;
}

SVGPort* SVGZygPort::beginMask(const SVGInt16Rect& deviceRect)
{
    return pushPortInternal(1.0f, kSVGColorInterpolationSRGB, false, &deviceRect, false, 0, 0, 0,
                            0, 1, 1, kPortTypeGray);
}

_SVGImageRecord* SVGZygPort::endMask(SVGPort* child)
{
    if (child == this)
        return nullptr;
    SVGZygPort* source = dynamic_cast<SVGZygPort*>(child);
    _SVGImageRecord* mask = nullptr;
    if (surface() && source && source->m_ownImage.isValid()) {
        GRestore();
        // The mask lives on beside the group its element is drawn in, as
        // deep as masked elements nest: its bytes are held until
        // disposeMask.
        const _SVGImageRecord& drawn = *source->getImageRecord();
        const uint64_t bytes = pixelsOf(drawn.bounds);
        if (takeImageBytes(bytes)) {
            mask = luminanceOf(drawn);
            if (!mask)
                imageBudget().giveBack(bytes);
        }
    }
    if (child)
        child->setParentLinks(nullptr, nullptr);
    delete child;
    return mask;
}

void SVGZygPort::disposeMask(_SVGImageRecord* mask)
{
    if (mask)
        imageBudget().giveBack(pixelsOf(mask->bounds));
    SVGPort::disposeMask(mask);
}

_SVGImageRecord* SVGZygPort::luminanceOf(const _SVGImageRecord& source)
{
    const int32_t width = int32_t(source.bounds.right) - source.bounds.left;
    const int32_t height = int32_t(source.bounds.bottom) - source.bounds.top;
    const int32_t step = source.bitsPerPixel / 8;
    if (width <= 0 || height <= 0 || step < 1 || !source.baseAddress)
        return nullptr;
    void* place = svg_malloc(sizeof(_SVGImageRecord));
    uint8_t* pixels = static_cast<uint8_t*>(svg_malloc(size_t(width) * size_t(height)));
    if (!place || !pixels) {
        svg_free(place);
        svg_free(pixels);
        return nullptr;
    }
    _SVGImageRecord* mask = new (place) _SVGImageRecord();
    mask->bounds = source.bounds;
    mask->baseAddress = pixels;
    mask->rowBytes = width;
    mask->bitsPerPixel = 8;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = static_cast<const uint8_t*>(source.baseAddress) +
                            ptrdiff_t(y) * source.rowBytes;
        uint8_t* out = pixels + size_t(y) * size_t(width);
        if (step == 2) {
            // Gray and alpha, as a mask's own port holds them.
            for (int32_t x = 0; x < width; ++x)
                out[x] = maskByte(in[2 * x], in[2 * x + 1]);
            continue;
        }
        for (int32_t x = 0; x < width; ++x, in += step)
            out[x] = maskByte(in[0], step > 1 ? in[1] : 255);
    }
    return mask;
}

void SVGZygPort::SetMask(_SVGImageRecord* mask, bool flag)
{
    void* server = GetAlphaServer(mask);
    SetAlphaServer(server, flag);
    m_maskAwaitsGroup = server != nullptr;
    DestroyAlphaServer(server);
}

bool SVGZygPort::mergeBackgroundImages(SVGPort* child)
{
    if (!surface() || !child)
        return false;
    SVGMatrix current = SVGMatrix::identity;
    GetMatrix(&current);
    SVGMatrix inverse;
    if (!current.calculateInverse(&inverse))
        return false;
    if (!endsBackgroundSearch() && getParentPort()) {
        child->GSave();
        child->Concat(&inverse);
        getParentPort()->mergeBackgroundImages(child);
        child->GRestore();
    }
    SVGZygPort* target = dynamic_cast<SVGZygPort*>(child);
    if (!target)
        return true;
    ZygLocker lock;
    void* group = nullptr;
    int32_t isolated = 0;
    int32_t knockout = 0;
    gstate().GetTransparencyGroupInfo(surface(), &group, &isolated, &knockout);
    const CZygImage pixels(raster().GetImage(surface(), 0, group, nullptr));
    _t_VLMMatrix placed;
    SVGMatrixToVLMMatrix(&placed, &inverse);
    target->Image(pixels, &placed, 0);
    return true;
}

void SVGZygPort::convertToDisplay(const SVGInt16Rect* area)
{
    ZygLocker lock;
    if (!m_imagePort.isValid())
        return;
    const CZygImage image(m_imagePort.getRasterProcs()->GetImage(m_imagePort.getObject(), 0,
                                                                 nullptr, nullptr));
    const _t_ZygImageInterface* m = image.getMethods();
    if (!m)
        return;
    ZygImage* object = image.getObject();
    const CZygColorSpace space(m->GetColorSpace(object));
    const bool alpha = space.isValid() && space.getMethods()->HasAlpha(space.getObject());
    _t_VLMInt32Rect bounds = {};
    m->GetBounds(object, &bounds);
    const uint32_t bitsPerPixel = m->GetBitsPerPixel(object);
    const uint32_t rowBytes = m->GetByteWidth(object);
    const int64_t rows = int64_t(bounds.bottom) - bounds.top;
    const int64_t rowLength = (int64_t(bounds.right) - bounds.left) * bitsPerPixel / 8;
    if (rows <= 0 || rowLength <= 0 || rowLength > rowBytes || rows * rowBytes > UINT32_MAX)
        return;

    const CZygColorSpace deviceRGB(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, alpha, true));
    const TBrixSharedBuffer<unsigned char> buffer(uint32_t(rows * rowBytes), nullptr, nullptr);
    const CZygImage converted(CZygNewImage::NewImage(deviceRGB, bounds, bitsPerPixel, buffer,
                                                     rowBytes, m->GetEncoding(object), nullptr,
                                                     nullptr, CZygOPI(), nullptr));
    const CZygRasterPort port(converted.isValid() ? CZygNewRasterPort::NewImagePort(converted)
                                                  : nullptr);
    uint8_t* from = static_cast<uint8_t*>(converted.isValid()
                                              ? converted.getMethods()->PeekBaseAddr(
                                                    converted.getObject())
                                              : nullptr);
    uint8_t* to = static_cast<uint8_t*>(m->PeekBaseAddr(object));
    if (!port.isValid() || !from || !to)
        return;
    SVGZygPort display(port, false, kPortTypeDisplay, getAAGamma());
    if (!display.IsValid())
        return;
    if (area)
        display.setClipRect(*area);
    const _t_VLMMatrix identity = {1, 0, 0, 1, 0, 0};
    display.Image(image, &identity, 0);
    // Every row, the first included: the host shows the pixels in place.
    for (int64_t row = 0; row < rows; ++row)
        std::memcpy(to + row * rowBytes, from + row * rowBytes, size_t(rowLength));
}
