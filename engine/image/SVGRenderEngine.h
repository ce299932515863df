// The engine as a program outside the browser uses it: feed it SVG bytes,
// give it a raster port of the graphics manager, and render the document
// into that port at an origin. It owns a stand-alone context
// (SVGComponent) and the document. The context has no folder of its own:
// only data: URLs load.
//
// Errors are sticky: the first stores its message, and every later
// operation does nothing (accessors answer zero) until clearError.
#ifndef SVG_RENDER_ENGINE_H
#define SVG_RENDER_ENGINE_H

#include "SVGAPIError.h"
#include "SVGColor.h"
#include "SVGComponentEngine.h"
#include "SVGContext.h"
#include "SVGInt16Point.h"
#include "SVGRectangle.h"

class CZygRasterPort;
class SVGComponent;
class SVGDrawDocument;
class SVGZygPort;

// A document's bounds in device pixels.
struct SVGRenderInfo {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class SVGRenderEngine : public SVGComponentEngine {
public:
    enum State { kNoData = 0, kReceivingData = 1, kDataComplete = 2 };

    // The host data is the font context the document's text uses.
    explicit SVGRenderEngine(void* host);
    SVGRenderEngine(const SVGRenderEngine&) = delete;
    SVGRenderEngine& operator=(const SVGRenderEngine&) = delete;
    ~SVGRenderEngine() override;

    void setDefaults();
    void createDocument();
    void purge();
    void* getFontContext();
    void resetDevice();
    void doLayout();

    void setOrigin(int x, int y);
    void markDirty();
    void setResolution(float resolution);
    float getResolution() const override;
    void setScale(float scale);
    float getScale() const override;
    void getSize(float* width, float* height) const;
    void setSize(float width, float height);
    bool getEnforceSize() const;
    void setEnforceSize(bool enforce);
    XPString getDefaultFont() const;
    void setDefaultFont(const XPString& family);
    bool getAntialiasing() const;
    void setAntialiasing(bool on);
    // Null when the background is transparent.
    const SVGColor* getBackgroundColor() const override;
    // Null makes the background transparent.
    void setBackgroundColor(const SVGColor* color);
    bool hasTransparentBackground() const;
    void setTransparentBackground();
    void setPort(const CZygRasterPort& port);
    void resetPort();
    XPString getDefaultStyleSheet() const;
    void setDefaultStyleSheet(const XPString& sheet);

    void startData();
    void pushData(const char* bytes, unsigned length);
    void endData();
    // The document's bounds, found once; false when they cannot be.
    bool computeInfo(SVGRenderInfo* info);
    SVGRectangle getViewBox();
    SVGDocument* getDocument() override;
    void setClip(const SVGRectangle& clip);
    void resetClip();
    // Draws the document with its bounds' corner at the port's origin.
    void render();
    // Draws the document with the device point (x, y) at the port's origin.
    void render(int x, int y);

    int getAnomalyCount() const;
    void getNthAnomaly(int index, SVGAnomalyType* type, long* code, long* line, long* column,
                       XPString* text) const;
    void clearAnomalies();

    bool hadError() const { return !m_error.message().empty(); }
    SVGAPIError getError() const { return m_error; }
    void setError(const SVGAPIError& error) { m_error = error; }
    void clearError() { m_error = SVGAPIError(); }

    // What the context reads.
    XPString getDefaultFontFamily() const override { return getDefaultFont(); }
    float getWidth() const override { return m_width; }
    float getHeight() const override { return m_height; }
    bool isWindowed() const override { return m_enforceSize; }

private:
    void fail(const char* message) { setError(SVGAPIError(message)); }
    // "parse error", with the parser's problem as an anomaly of the
    // document (code 0 when the parser had none).
    void failParse(bool fromParser);
    bool parseBlock(const char* bytes, int length, bool last);

    State m_state = kNoData;
    float m_resolution = 90;
    float m_scale = 1;
    float m_width = 100;
    float m_height = 100;
    bool m_enforceSize = false;
    bool m_transparent = true;
    SVGColor m_background;
    XPString m_defaultFont;
    XPString m_defaultStyleSheet;
    void* m_host;
    bool m_boundsKnown = false;
    SVGRenderInfo m_bounds;
    SVGZygPort* m_port = nullptr;
    SVGComponent* m_context = nullptr;
    SVGDrawDocument* m_document = nullptr;
    SVGInt16Point m_origin;
    bool m_clipOn = false;
    SVGRectangle m_clip = {0, 0, 0, 0};
    bool m_dirty = false;
    SVGAPIError m_error;
};

#endif // SVG_RENDER_ENGINE_H
