// Patterns: the content is drawn once into a tile image of the size the
// tile takes on the device, through a sub-port; the tile is then recorded
// into a display list that a pattern server repeats, installed and kept in
// the render cache. While the first port draws, tiles are also kept for
// the rest of the drawing, so that the shapes a pattern paints at one size
// share one tile instead of drawing it again each.
#include <algorithm>
#include <cmath>
#include <new>

#include "BrixClientStreams.h"
#include "CBrixStreams.h"
#include "CZygFactories.h"
#include "SVGZygPort.h"

namespace {

// Tiles of more device pixels than this are not rasterised.
constexpr double kMaxTilePixels = 10000000;
// How far past a whole number of pixels a tile's side may reach and still
// take that number: the device lengths of a turned tile come out of float
// matrices a little off.
constexpr double kPixelSlack = 1e-3;
// The graphics manager draws the cell of a pattern the device turns or
// skews this many times finer along each side, up to this many pixels
// (past them at device resolution).
constexpr int kTurnedSamples = 2;
constexpr double kMaxSampledTilePixels = 1 << 20;

// Whether the matrix turns or skews: anything but scaling, flipping and
// swapping the axes.
bool turns(const SVGMatrix& m)
{
    const double slack = 1e-6 * std::max({std::fabs(double(m.a)), std::fabs(double(m.b)),
                                          std::fabs(double(m.c)), std::fabs(double(m.d))});
    const bool upright = std::fabs(double(m.b)) <= slack && std::fabs(double(m.c)) <= slack;
    const bool swapped = std::fabs(double(m.a)) <= slack && std::fabs(double(m.d)) <= slack;
    return !upright && !swapped;
}

// A side of a tile in whole pixels: a sliver takes one, but the rounding
// error of a turned matrix takes none; a tile a pixel wider than the
// device shows it is scaled down when repeated, which blurs every edge in
// it. No length takes none.
double wholePixels(double length)
{
    return length > 0 ? std::max(std::ceil(length - kPixelSlack), 1.0) : 0;
}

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

bool SVGZygPort::tilePixels(const SVGMatrix& matrix, const SVGRectangle& tile, int32_t& width,
                            int32_t& height)
{
    SVGMatrix toDevice = SVGMatrix::identity;
    GetMatrix(&toDevice);
    toDevice.concat(matrix);
    const _SVGFloatPoint corner = mapped(toDevice, tile.x, tile.y);
    double deviceWidth = distance(corner, mapped(toDevice, tile.x + tile.width, tile.y));
    double deviceHeight = distance(corner, mapped(toDevice, tile.x, tile.y + tile.height));
    if (!std::isfinite(deviceWidth) || !std::isfinite(deviceHeight) ||
        deviceWidth * deviceHeight > kMaxTilePixels)
        return false;
    // A turned or skewed tile is drawn as finely as the graphics manager
    // draws the cell it repeats, so that the cell takes it pixel for pixel.
    if (turns(toDevice)) {
        const double area = wholePixels(deviceWidth) * wholePixels(deviceHeight);
        int samples = kTurnedSamples;
        while (samples > 1 && area * samples * samples > kMaxSampledTilePixels)
            samples /= 2;
        deviceWidth *= samples;
        deviceHeight *= samples;
    }
    const double columns = wholePixels(deviceWidth);
    const double rows = wholePixels(deviceHeight);
    if (!(columns >= 1) || !(rows >= 1) || columns * rows > kMaxTilePixels)
        return false;
    width = int32_t(columns);
    height = int32_t(rows);
    return true;
}

SVGPort* SVGZygPort::beginPattern(const SVGMatrix& matrix, const SVGRectangle& tile,
                                  const SVGRectangle& content)
{
    int32_t width = 0;
    int32_t height = 0;
    if (!surface() || !(content.width > 0) || !(content.height > 0) ||
        !tilePixels(matrix, tile, width, height))
        return nullptr;

    dropPattern();
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
    if (!takeImageBytes(bytes))
        return nullptr;
    // From here on dropPattern gives the bytes back.
    m_patternBytes = bytes;
    ZygLocker lock;
    const CZygColorSpace space = usingUncalibratedColor() ? m_deviceARGB : m_defaultARGBSpace;
    CZygImage image(CZygNewImage::NewImageAlloc(space, {0, 0, width, height}, 32, 0, 0, nullptr,
                                                nullptr, CZygOPI(), nullptr));
    if (!image.isValid()) {
        dropPattern();
        return nullptr;
    }
    image.getMethods()->InitBuffer(image.getObject(), 0);
    const CZygRasterPort tilePort(CZygNewRasterPort::NewImagePort(image));
    if (!tilePort.isValid()) {
        dropPattern();
        return nullptr;
    }
    const _t_ZygPortInterface& m = *tilePort.getMethods();
    ZygPort* port = tilePort.getObject();
    m.NewPath(port);
    m.MoveTo(port, 0, 0);
    m.LineTo(port, float(width), 0);
    m.LineTo(port, float(width), float(height));
    m.LineTo(port, 0, float(height));
    m.ClosePath(port);
    noteAnswer(m.Clip(port));
    // The content starts with no path of its own.
    m.NewPath(port);
    m.Scale(port, float(width / double(content.width)), float(height / double(content.height)));
    m.Translate(port, -content.x, -content.y);

    SVGZygPort* sub = newOrNull(tilePort, true, kPortTypeColor, getAAGamma());
    if (!sub || !sub->IsValid()) {
        delete sub;
        dropPattern();
        return nullptr;
    }
    sub->setClipRectIsApplied(true);
    adoptSubPort(*sub);
    m_patternTile = image;
    m_patternPort = sub;
    m_patternTileRect = tile;
    m_patternContent = content;
    m_patternMatrix = matrix;
    m_drawingTile = true;
    return sub;
}

SVGCacheKey SVGZygPort::installTile(const CZygImage& image, const SVGRectangle& tile,
                                    const SVGMatrix& matrix, SVGCache* cache)
{
    ZygLocker lock;
    const CZygDisplayListPort list(newDisplayList());
    _t_VLMInt32Rect bounds = {};
    image.getMethods()->GetBounds(image.getObject(), &bounds);
    if (list.isValid() && tile.width > 0 && tile.height > 0) {
        const _t_VLMMatrix placed = {perPixel(tile.width, bounds.right - bounds.left), 0, 0,
                                     perPixel(tile.height, bounds.bottom - bounds.top), tile.x,
                                     tile.y};
        noteAnswer(
            list.getMethods()->Image(list.getObject(), image.getObject(), &placed, 0));
    }
    SVGCacheKey key = SVGCacheKey::kNone;
    if (list.isValid()) {
        _t_VLMMatrix placement;
        SVGMatrixToVLMMatrix(&placement, &matrix);
        const _t_VLMRect box = {tile.x, tile.y, tile.x + tile.width, tile.y + tile.height};
        const _t_VLMFloatPoint step = {tile.width, tile.height};
        const CZygPaint server(CZygNewPaint::NewPatternServer(
            list, &placement, &box, &step, CZygColorSpace(), nullptr, 0, 0x2400));
        if (server.isValid())
            key = installAndCache(server, cache, patternCacheSize(bounds));
    }
    return key;
}

SVGCacheKey SVGZygPort::endPattern(SVGCache* cache)
{
    m_drawingTile = false;
    SVGCacheKey key = SVGCacheKey::kNone;
    if (m_patternTile.isValid())
        key = installTile(m_patternTile, m_patternTileRect, m_patternMatrix, cache);
    dropPattern();
    return key;
}

void SVGZygPort::dropPattern()
{
    ZygLocker lock;
    m_patternTile = CZygImage();
    delete m_patternPort;
    m_patternPort = nullptr;
    imageBudget().giveBack(m_patternBytes);
    m_patternBytes = 0;
}

// --- Tiles kept for the drawing ----------------------------------------------

SVGZygPort* SVGZygPort::firstZygPort() const
{
    return dynamic_cast<SVGZygPort*>(getFirstPort());
}

bool SVGZygPort::takeImageBytes(uint64_t bytes)
{
    SVGImageBudget& budget = imageBudget();
    if (!budget.fits(bytes)) {
        if (SVGZygPort* first = firstZygPort())
            first->dropKeptTiles();
    }
    return budget.take(bytes);
}

void SVGZygPort::beginDrawing()
{
    if (SVGZygPort* first = firstZygPort())
        ++first->m_drawings;
}

void SVGZygPort::endDrawing()
{
    // Memory the surface ran out of after the drawing's last answer (in a
    // call that answers nothing) belongs to this drawing, not the next.
    {
        ZygLocker lock;
        noteAnswer(nullptr);
    }
    SVGZygPort* first = firstZygPort();
    if (first && first->m_drawings > 0 && --first->m_drawings == 0)
        first->dropKeptTiles();
}

void SVGZygPort::dropKeptTiles()
{
    ZygLocker lock;
    for (const KeptTile& kept : m_keptTiles)
        imageBudget().giveBack(kept.bytes);
    m_keptTiles.clear();
}

void SVGZygPort::keepPatternTile(const void* owner)
{
    SVGZygPort* first = firstZygPort();
    if (!first || first->m_drawings == 0 || !owner || !m_patternTile.isValid()
        || !(m_patternContent == m_patternTileRect))
        return;
    ZygLocker lock;
    _t_VLMInt32Rect bounds = {};
    m_patternTile.getMethods()->GetBounds(m_patternTile.getObject(), &bounds);
    const KeptTile kept = {owner,
                           m_patternTileRect,
                           bounds.right - bounds.left,
                           bounds.bottom - bounds.top,
                           usingUncalibratedColor(),
                           getViewportWidth(),
                           getViewportHeight(),
                           m_patternTile,
                           m_patternBytes};
    try {
        first->m_keptTiles.push_back(kept);
    } catch (const std::bad_alloc&) {
        // Not kept: the tile is drawn again where it is needed again.
        return;
    }
    // The kept tile holds the bytes now, until the drawing ends.
    m_patternBytes = 0;
}

bool SVGZygPort::reusePatternTile(const void* owner, const SVGMatrix& matrix,
                                  const SVGRectangle& tile, SVGCache* cache, SVGCacheKey& key)
{
    const SVGZygPort* first = firstZygPort();
    int32_t width = 0;
    int32_t height = 0;
    if (!first || first->m_drawings == 0 || first->m_keptTiles.empty() || !surface()
        || !tilePixels(matrix, tile, width, height))
        return false;
    const bool uncalibrated = usingUncalibratedColor();
    const float viewWidth = getViewportWidth();
    const float viewHeight = getViewportHeight();
    const auto found = std::find_if(
        first->m_keptTiles.begin(), first->m_keptTiles.end(), [&](const KeptTile& kept) {
            return kept.owner == owner && kept.tile == tile && kept.width == width
                && kept.height == height && kept.uncalibrated == uncalibrated
                && kept.viewWidth == viewWidth && kept.viewHeight == viewHeight;
        });
    if (found == first->m_keptTiles.end())
        return false;
    // A copy: installing may let the budget drop the kept tiles.
    const CZygImage image = found->image;
    key = installTile(image, tile, matrix, cache);
    return true;
}
