// The base of every off-screen rendering of a document at a print
// resolution. While print runs it is the document's host context: it
// answers the document's questions about defaults itself or through a
// parent context (the view the document came from), and runs the tile
// loop: the page size and scale from the document and the zoom state, an
// optional tightening to what is drawn, an optional low-resolution pass,
// tiles that overlap so that edges at tile borders are drawn whole, rows
// top to bottom or bottom to top, the background, progress. Subclasses
// decide where each finished tile goes (sendTileToPrinter) and may change
// the tile rules.
#ifndef SVG_PRINT_CONTEXT_H
#define SVG_PRINT_CONTEXT_H

#include "SVGColor.h"
#include "SVGContextAdapter.h"
#include "SVGMatrix.h"
#include "SVGPrintTiling.h"
#include "SVGRectangle.h"
#include "ZoomAndPanInfo.h"

class SVGDrawDocument;
class SVGZygPort;

class SVGPrintContext : public SVGContextAdapter {
public:
    static const SVGColor m_white;
    static constexpr float kDefaultAAGamma = 1.8f;

    SVGPrintContext(SVGDrawDocument* document, int pageWidth, int pageHeight,
                    float horizontalResolution, float verticalResolution,
                    const ZoomAndPanInfo& zoom, float screenResolution);
    SVGPrintContext(const SVGPrintContext&) = delete;
    SVGPrintContext& operator=(const SVGPrintContext&) = delete;
    ~SVGPrintContext() override;

    // Renders the whole page while this is the document's context; the
    // document has its previous context back afterwards. The flag goes to
    // the tile port for the subclass's drawing.
    virtual void print(bool flag);
    // A rectangle of the page the subclass wants printed, or false.
    virtual bool getClipBox(int* left, int* top, int* right, int* bottom);
    // Pixels a tile may hold; 0 for the built-in limits.
    virtual unsigned getMaxTileArea() { return 0; }
    // Makes the tile port; false ends the print without tiles.
    virtual bool startTiles(int tileWidth, int tileHeight);
    virtual bool startTiles(int tileWidth, int tileHeight, int areaWidth, int areaHeight);
    // The tile's pixels are in the port's image; false stops the print.
    virtual bool sendTileToPrinter(int x, int y, int width, int height);
    virtual void endTiles();
    virtual void reportProgress(int) {}
    virtual int getOverlap() { return 2; }
    virtual bool canSplitVertically() { return true; }
    virtual int getWidthMultiplier() { return 1; }
    virtual int getHeightMultiplier() { return 1; }
    // Null: tiles are cleared to transparent instead of filled.
    virtual const SVGColor* getBackground() { return &m_white; }

    // Answers to the document.
    XPString getDefaultFontFamily() const override;
    float getDefaultFontSize() const override;
    bool getDefaultShapeAntiAlias() const override;
    bool getDefaultTextAntiAlias() const override;
    bool getDefaultImageAntiAlias() const override;
    float getDefaultGreekTextSize() const override;
    void* getFontContext() override;
    XPString getMediaType() const override { return XPString("print"); }
    SVGInt16Point getViewportOrigin() const override;
    float getResolution() const override { return m_screenResolution; }
    SVGInt16Rect getVisibleRect(float scale) override;
    bool isFullScreen() const override { return m_zoom.fullScreen; }
    XPString getAbsoluteURL(const XPString& url) const override;
    SVGDocument* getDocument() override;
    SVGRectangle getViewRect() override { return m_viewRect; }
    // Nothing is fetched without a parent: a print is no place to start
    // transfers of its own.
    URLConnection* getData(const XPString& url, URLReceiver* receiver) override;

    float getAAGamma() const { return m_aaGamma; }
    void setAAGamma(float gamma) { m_aaGamma = gamma; }
    void setParentContext(SVGContext* parent) { m_parent = parent; }
    void setTopDown(bool topDown) { m_topDown = topDown; }
    void setTighten(bool tighten) { m_tighten = tighten; }
    void setSingleLayout(bool single) { m_singleLayout = single; }
    int getPageWidth() const { return m_pageWidth; }
    int getPageHeight() const { return m_pageHeight; }

protected:
    // A port of its own pixels for tiles of that size, with alpha exactly
    // when there is no background; false (and no port) when it cannot be
    // made.
    bool createZygPort(int left, int top, int right, int bottom);
    void destroyZygPort();
    // A tile port the subclass made over pixels of its own choosing; the
    // context owns it from here on and deletes it like its own.
    void adoptPort(SVGZygPort* port);
    SVGZygPort* getPort() const { return m_port; }
    SVGDrawDocument* getDrawDocument() const { return m_document; }

private:
    struct PageGeometry;
    class PrintFilterResultsInstalled;

    void printInternal(bool flag);
    // The scale, page size and printed area; false when nothing can be
    // printed.
    bool computePage(PageGeometry& page);
    // Lays the document out for the area of w x h device pixels whose
    // top-left corner is (x, y) of the page; the root's device bounds
    // relative to that corner, empty when nothing is drawn.
    SVGInt16Rect layoutDocument(int x, int y, int w, int h, const PageGeometry& page);
    // The low-resolution pass; false when its port cannot be made.
    bool runPrePass(const PageGeometry& page, int factor);
    // The matrix from user space to the pixels of a port whose pixel
    // (0, 0) lies at (x, y) of the page, scaled down by the factor.
    SVGMatrix pageMatrix(const PageGeometry& page, float x, float y, float factor) const;
    // The device-origin transform handed to such a port of the height.
    SVGRectangle deviceOrigin(const PageGeometry& page, float x, float y, float height,
                              float factor) const;
    void drawTile(const PageGeometry& page, int x, int y, int w, int h, const SVGColor* background,
                  bool singleLayout);

    SVGZygPort* m_port = nullptr;
    int m_pageWidth;
    int m_pageHeight;
    float m_horizontalResolution;
    float m_verticalResolution;
    float m_screenResolution;
    bool m_topDown = true;
    SVGDrawDocument* m_document;
    SVGContext* m_parent = nullptr;
    // The document's own context while this one stands in for it.
    SVGContext* m_previousContext = nullptr;
    bool m_tighten = false;
    bool m_singleLayout = false;
    float m_aaGamma = kDefaultAAGamma;
    ZoomAndPanInfo m_zoom;
    SVGRectangle m_viewRect = {0, 0, 0, 0};
    SVGTileSize m_tileSize = {0, 0};
};

#endif // SVG_PRINT_CONTEXT_H
