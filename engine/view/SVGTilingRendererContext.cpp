#include "SVGTilingRendererContext.h"

#include <climits>
#include <cstdint>

#include "SVGZygPort.h"

SVGTilingRendererContext::SVGTilingRendererContext(SVGDrawDocument* document,
                                                   const SVGTilingSettings& settings,
                                                   const ZoomAndPanInfo& zoom,
                                                   float screenResolution,
                                                   const SOMBinary_s& buffer, TileSink* sink)
    : SVGPrintContext(document, int(settings.width), int(settings.height), settings.xRes,
                      settings.yRes, zoom, screenResolution),
      m_settings(settings), m_pixelFormat(settings.format), m_buffer(buffer), m_sink(sink)
{
    if (m_sink)
        SOMAddRef(m_sink);
    setTopDown((settings.flags & SVGTilingRendererImpl::BOTTOM_TO_TOP) == 0);
    setTighten((settings.flags & SVGTilingRendererImpl::COMPLETE_COVERAGE) == 0);
    setSingleLayout(true);
}

SVGTilingRendererContext::~SVGTilingRendererContext()
{
    // The port draws into the host's buffer: it goes before the buffer
    // may.
    destroyZygPort();
    if (m_sink)
        SOMRelease(m_sink);
}

unsigned SVGTilingRendererContext::getMaxTileArea()
{
    return m_buffer.length / unsigned(m_pixelFormat.bytesPerPixel);
}

bool SVGTilingRendererContext::startTiles(int tileWidth, int tileHeight, int, int)
{
    // The tile loop keeps every side above the overlap, so a tile can be
    // larger than the area the buffer allows: such a tile is refused
    // rather than drawn past the buffer's end.
    if (tileWidth <= 0 || tileHeight <= 0 || tileWidth > SHRT_MAX || tileHeight > SHRT_MAX)
        return false;
    const uint64_t rowBytes = uint64_t(tileWidth) * uint64_t(m_pixelFormat.bytesPerPixel);
    if (rowBytes * uint64_t(tileHeight) > m_buffer.length)
        return false;
    m_rowBytes = long(rowBytes);
    const SVGInt16Rect tile(0, 0, int16_t(tileWidth), int16_t(tileHeight));
    adoptPort(SVGNewHostPixelPort(const_cast<void*>(m_buffer.data), tile, uint32_t(rowBytes),
                                  m_pixelFormat, getAAGamma()));
    return getPort() != nullptr;
}

bool SVGTilingRendererContext::sendTileToPrinter(int x, int y, int width, int height)
{
    if (!m_sink)
        return false;
    try {
        return m_sink->tileReady(x, y, width, height, m_rowBytes, m_settings.format, m_buffer);
    } catch (const SOMErrorInfo_s&) {
        // A host that cannot take the tile cannot take the rest either.
        return false;
    }
}

void SVGTilingRendererContext::reportProgress(int percent)
{
    if (!m_sink)
        return;
    try {
        m_sink->reportProgress(short(percent));
    } catch (const SOMErrorInfo_s&) {
        // Progress is only news: the print goes on without it.
    }
}

bool SVGTilingRendererContext::canSplitVertically()
{
    return (m_settings.flags & SVGTilingRendererImpl::BANDS_ONLY_NOT_TILES) == 0;
}
