// The tiling renderer (class "SVGTilingRenderer"): the host gets one from
// a view object, sets the page it wants through the attributes and calls
// render, which draws a copy of the view's document off screen at the
// print resolution and hands it to the host's tile sink tile by tile,
// every tile in the host's one buffer.
//
// overlap, background, the two tile multiples and FORCE_NO_ANTIALIAS are
// kept and read back but do not change the rendering: the print context's
// own overlap, multiples and white background apply.
#ifndef SVG_TILING_RENDERER_IMPL_H
#define SVG_TILING_RENDERER_IMPL_H

#include <cstddef>

#include "HostInterfaces.h"
#include "SOMObject.h"
#include "SOMRecords.h"
#include "XPMemory.h"
#include "XPString.h"
#include "ZoomAndPanInfo.h"

class SVGScriptableRenderer;

// What one render works with, fixed when it starts: the sink may change
// the renderer's attributes from inside tileReady without effect on the
// render in progress.
struct SVGTilingSettings {
    XPString format;
    unsigned long flags;
    XPString mediaType;
    float xRes;
    float yRes;
    long width;
    long height;
};

class SVGTilingRendererImpl : public SOMObjectImpl, public XPAllocated {
public:
    enum { kClassId = 136 };
    enum : unsigned long {
        BOTTOM_TO_TOP = 1,
        BANDS_ONLY_NOT_TILES = 2,
        FORCE_NO_ANTIALIAS = 4,
        COMPLETE_COVERAGE = 0x10
    };

    // Takes a reference on the view and captures its page size and zoom
    // state. The flag of the host's request is not used.
    SVGTilingRendererImpl(SVGScriptableRenderer* view, bool forPrinting);
    SVGTilingRendererImpl(const SVGTilingRendererImpl&) = delete;
    SVGTilingRendererImpl& operator=(const SVGTilingRendererImpl&) = delete;

    int getClass() const override { return kClassId; }
    // Deletes the renderer once no framework holds it.
    void cleanup() override;

    static size_t installBindings();

    // Renders the view's document into the buffer tile by tile for the
    // sink. Nothing happens without a document, a sink or a buffer, for a
    // format the graphics library cannot draw into (an empty one among
    // them), or a buffer too small for a single pixel.
    void render(const SOMBinary_s& buffer, TileSink* sink);

    short getOverlap() const { return m_overlap; }
    void setOverlap(short value) { m_overlap = value; }
    XPString getFormat() const { return m_settings.format; }
    void setFormat(const XPString& value) { m_settings.format = value; }
    unsigned long getFlags() const { return m_settings.flags; }
    void setFlags(unsigned long value) { m_settings.flags = value; }
    XPString getBackground() const { return m_background; }
    void setBackground(const XPString& value) { m_background = value; }
    XPString getMediaType() const { return m_settings.mediaType; }
    void setMediaType(const XPString& value) { m_settings.mediaType = value; }
    float getXRes() const { return m_settings.xRes; }
    void setXRes(float value) { m_settings.xRes = value; }
    float getYRes() const { return m_settings.yRes; }
    void setYRes(float value) { m_settings.yRes = value; }
    long getWidth() const { return m_settings.width; }
    void setWidth(long value) { m_settings.width = value; }
    long getHeight() const { return m_settings.height; }
    void setHeight(long value) { m_settings.height = value; }
    long getTileWidthMultiple() const { return m_tileWidthMultiple; }
    void setTileWidthMultiple(long value) { m_tileWidthMultiple = value; }
    long getTileHeightMultiple() const { return m_tileHeightMultiple; }
    void setTileHeightMultiple(long value) { m_tileHeightMultiple = value; }

    const ZoomAndPanInfo& getZoom() const { return m_zoom; }

private:
    ~SVGTilingRendererImpl() override;

    SVGScriptableRenderer* m_view;
    ZoomAndPanInfo m_zoom;
    SVGTilingSettings m_settings;
    short m_overlap = 0;
    XPString m_background{"white"};
    long m_tileWidthMultiple = 4;
    long m_tileHeightMultiple = 1;
};

#endif // SVG_TILING_RENDERER_IMPL_H
