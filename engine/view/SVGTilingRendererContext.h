// The print context of one render of the tiling renderer: tiles are drawn
// straight into the host's buffer in the host's pixel format and handed to
// the host's tile sink as they are finished.
#ifndef SVG_TILING_RENDERER_CONTEXT_H
#define SVG_TILING_RENDERER_CONTEXT_H

#include "HostInterfaces.h"
#include "SOMRecords.h"
#include "SVGHostPixels.h"
#include "SVGPrintContext.h"
#include "SVGTilingRendererImpl.h"

class SVGTilingRendererContext : public SVGPrintContext {
public:
    // Holds a reference on the sink while it lives. The caller checks
    // that the format is drawable and the buffer holds a pixel.
    SVGTilingRendererContext(SVGDrawDocument* document, const SVGTilingSettings& settings,
                             const ZoomAndPanInfo& zoom, float screenResolution,
                             const SOMBinary_s& buffer, TileSink* sink);
    ~SVGTilingRendererContext() override;

    // As many pixels as the buffer holds.
    unsigned getMaxTileArea() override;
    // The tile port over the start of the host's buffer; false when the
    // tile would not fit the buffer or the port cannot be made.
    bool startTiles(int tileWidth, int tileHeight, int areaWidth, int areaHeight) override;
    // The sink's answer; a failing sink stops the print as well.
    bool sendTileToPrinter(int x, int y, int width, int height) override;
    void reportProgress(int percent) override;
    bool canSplitVertically() override;
    XPString getMediaType() const override { return m_settings.mediaType; }

private:
    const SVGTilingSettings m_settings;
    const SVGHostPixelFormat m_pixelFormat;
    SOMBinary_s m_buffer;
    TileSink* m_sink;
    long m_rowBytes = 0;
};

#endif // SVG_TILING_RENDERER_CONTEXT_H
