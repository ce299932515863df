// Patterns: the content is drawn once into a tile image of the size the
// tile takes on the device, through a sub-port; the tile is then recorded
// into a display list that a pattern server repeats, installed and kept in
// the render cache.
#include <cmath>

#include "BrixClientStreams.h"
#include "CBrixStreams.h"
#include "CZygFactories.h"
#include "SVGZygPort.h"

namespace {

// Tiles of more device pixels than this are not rasterised.
constexpr double kMaxTilePixels = 10000000;

// What the render cache is told a pattern server takes.
int32_t patternCacheSize(const _t_VLMInt32Rect& tile)
{
    const int64_t pixels = int64_t(tile.right - tile.left) * (tile.bottom - tile.top);
    return int32_t(std::min<int64_t>(pixels * 4 + 4096, INT32_MAX));
}

double distance(const _SVGFloatPoint& p, const _SVGFloatPoint& q)
{
    return std::hypot(double(q.x) - p.x, double(q.y) - p.y);
}

_SVGFloatPoint mapped(const SVGMatrix& m, float x, float y)
{
    _SVGFloatPoint point = {x, y};
    m.applyToPoint(point);
    return point;
}

// One scale factor of the tile image's matrix: 1 for no pixels.
float perPixel(float extent, int32_t pixels)
{
    return pixels > 0 ? extent / float(pixels) : 1.0f;
}

// A display list recording into a memory stream of its own.
ZygPort* newDisplayList()
{
    const _t_ZygDisplayListPortInterface* procs = GetGlobalZygDisplayListPortInterfaceProcs();
    const CBrixPositionableStream stream(CBrixStreamFactory::NewPositionableMemoryStream());
    return procs && stream.isValid() ? procs->NewPort(stream.getStream(), 0, 1) : nullptr;
}

} // namespace

SVGPort* SVGZygPort::beginPattern(const SVGMatrix& matrix, const SVGRectangle& tile,
                                  const SVGRectangle& content)
{
    if (!surface() || !(content.width > 0) || !(content.height > 0))
        return nullptr;
    SVGMatrix toDevice = SVGMatrix::identity;
    GetMatrix(&toDevice);
    toDevice.concat(matrix);
    const _SVGFloatPoint corner = mapped(toDevice, tile.x, tile.y);
    const double deviceWidth = distance(corner, mapped(toDevice, tile.x + tile.width, tile.y));
    const double deviceHeight = distance(corner, mapped(toDevice, tile.x, tile.y + tile.height));
    if (!std::isfinite(deviceWidth) || !std::isfinite(deviceHeight) ||
        deviceWidth * deviceHeight > kMaxTilePixels)
        return nullptr;
    // Whole pixels: a sliver of a tile takes one.
    const double columns = std::ceil(deviceWidth);
    const double rows = std::ceil(deviceHeight);
    if (!(columns >= 1) || !(rows >= 1) || columns * rows > kMaxTilePixels)
        return nullptr;
    const int32_t width = int32_t(columns);
    const int32_t height = int32_t(rows);

    dropPattern();
    ZygLocker lock;
    const CZygColorSpace space = usingUncalibratedColor() ? m_deviceARGB : m_defaultARGBSpace;
    CZygImage image(CZygNewImage::NewImageAlloc(space, {0, 0, width, height}, 32, 0, 0, nullptr,
                                                nullptr, CZygOPI(), nullptr));
    if (!image.isValid())
        return nullptr;
    image.getMethods()->InitBuffer(image.getObject(), 0);
    const CZygRasterPort tilePort(CZygNewRasterPort::NewImagePort(image));
    if (!tilePort.isValid())
        return nullptr;
    const _t_ZygPortInterface& m = *tilePort.getMethods();
    ZygPort* port = tilePort.getObject();
    m.NewPath(port);
    m.MoveTo(port, 0, 0);
    m.LineTo(port, float(width), 0);
    m.LineTo(port, float(width), float(height));
    m.LineTo(port, 0, float(height));
    m.ClosePath(port);
    BrixCallHandleError(m.Clip(port));
    // The content starts with no path of its own.
    m.NewPath(port);
    m.Scale(port, float(width / double(content.width)), float(height / double(content.height)));
    m.Translate(port, -content.x, -content.y);

    SVGZygPort* sub = new (std::nothrow) SVGZygPort(tilePort, true, kPortTypeColor, getAAGamma());
    if (!sub || !sub->IsValid()) {
        delete sub;
        return nullptr;
    }
    sub->setClipRectIsApplied(true);
    adoptSubPort(*sub);
    m_patternTile = image;
    m_patternPort = sub;
    m_patternTileRect = tile;
    m_patternContent = content;
    m_patternMatrix = matrix;
    m_drawingPattern = true;
    return sub;
}

SVGCacheKey SVGZygPort::endPattern(SVGCache* cache)
{
    m_drawingPattern = false;
    if (!m_patternTile.isValid()) {
        dropPattern();
        return SVGCacheKey::kNone;
    }
    ZygLocker lock;
    const CZygDisplayListPort list(newDisplayList());
    _t_VLMInt32Rect bounds = {};
    m_patternTile.getMethods()->GetBounds(m_patternTile.getObject(), &bounds);
    const SVGRectangle& tile = m_patternTileRect;
    if (list.isValid() && tile.width > 0 && tile.height > 0) {
        const _t_VLMMatrix placed = {perPixel(tile.width, bounds.right - bounds.left), 0, 0,
                                     perPixel(tile.height, bounds.bottom - bounds.top), tile.x,
                                     tile.y};
        BrixCallHandleError(
            list.getMethods()->Image(list.getObject(), m_patternTile.getObject(), &placed, 0));
    }
    SVGCacheKey key = SVGCacheKey::kNone;
    if (list.isValid()) {
        _t_VLMMatrix matrix;
        SVGMatrixToVLMMatrix(&matrix, &m_patternMatrix);
        const _t_VLMRect box = {tile.x, tile.y, tile.x + tile.width, tile.y + tile.height};
        const _t_VLMFloatPoint step = {tile.width, tile.height};
        const CZygPaint server(CZygNewPaint::NewPatternServer(
            list, &matrix, &box, &step, CZygColorSpace(), nullptr, 0, 0x2400));
        if (server.isValid())
            key = installAndCache(server, cache, patternCacheSize(bounds));
    }
    dropPattern();
    return key;
}

void SVGZygPort::dropPattern()
{
    ZygLocker lock;
    m_patternTile = CZygImage();
    delete m_patternPort;
    m_patternPort = nullptr;
}
