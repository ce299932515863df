// A complete host context for drawing SVG without a browser: it answers
// from a stand-alone render engine, reads URLs from local files inside one
// folder or decodes data: URLs itself, keeps the problem reports the
// engine files, and, as a receiver, feeds the main document's bytes to the
// document's parser.
#ifndef SVG_COMPONENT_H
#define SVG_COMPONENT_H

#include <cstdint>

#include "SVGContextAdapter.h"
#include "SVGLocalFileRoot.h"
#include "URLReceiver.h"

class SVGColor;
class SVGComponentEngine;

class SVGComponent : public URLReceiver, public SVGContextAdapter {
public:
    static constexpr int32_t kReadBufferSize = 8192;
    // Reports kept; the last place is taken by the overflow record.
    static constexpr int kMaxAnomalies = 256;
    // The type of the overflow record {type, 0, kMaxAnomalies, 0, ""}.
    static constexpr SVGAnomalyType kAnomalyOverflow = 1;

    // The render engine is borrowed. URLs are read only from files inside
    // the folder (see SVGLocalFileRoot).
    SVGComponent(SVGComponentEngine* renderEngine, void* fontContext, const XPString& fileRoot);
    SVGComponent(const SVGComponent&) = delete;
    SVGComponent& operator=(const SVGComponent&) = delete;
    ~SVGComponent() override;

    virtual void setDefaultShapeAntiAlias(bool on) { m_shapeAntiAlias = on; }
    virtual void setDefaultTextAntiAlias(bool on) { m_textAntiAlias = on; }
    virtual void setDefaultImageAntiAlias(bool on) { m_imageAntiAlias = on; }
    // Sets nothing: there is no clip box.
    virtual int getClipBox(int*, int*, int*, int*) { return 0; }
    virtual void reportProgress(int) {}
    virtual int getOverlap() { return 2; }
    virtual int getWidthMultiplier() { return 1; }
    virtual int getHeightMultiplier() { return 1; }
    // The render engine's background; null when transparent.
    virtual const SVGColor* getBackground();

    // Host-context answers.
    void* getFontContext() override { return m_fontContext; }
    XPString getDefaultFontFamily() const override;
    float getViewportScale() const override;
    float getResolution() const override;
    bool getDefaultShapeAntiAlias() const override { return m_shapeAntiAlias; }
    bool getDefaultTextAntiAlias() const override { return m_textAntiAlias; }
    bool getDefaultImageAntiAlias() const override { return m_imageAntiAlias; }
    SVGRectangle getViewRect() override;
    SVGInt16Rect getVisibleRect(float) override { return SVGInt16Rect(0, 0, 0, 0); }
    SVGInt16Point getViewportOrigin() const override { return SVGInt16Point(); }
    bool isFullScreen() const override;
    SVGDocument* getDocument() override;

    // Type 0 is no problem and is not kept.
    void reportAnomaly(SVGAnomalyType type, long code, long line, long column,
                       const XPString& text) override;
    int getAnomalyCount() const override { return m_anomalyCount; }
    // Outside the records only the type is set, to 0.
    void getNthAnomaly(int index, SVGAnomalyType* type, long* code, long* line, long* column,
                       XPString* text) const override;
    void clearAnomalies() override;

    // A data: URL is decoded, a local file read, into the receiver before
    // this returns; the connection's status tells the outcome. A URL that
    // cannot be opened gets the status "open failed" and no receiver call.
    URLConnection* getData(const XPString& url, URLReceiver* receiver) override;

    // As the receiver of the main document: offers the read buffer and
    // parses each block into the document.
    unsigned char* onDataAvail(URLConnection* connection, int* length) override;
    int onData(URLConnection* connection, unsigned char* data, int length) override;

private:
    struct Anomaly {
        SVGAnomalyType type = 0;
        long values[3] = {0, 0, 0};
        XPString text;
    };

    SVGComponentEngine* m_renderEngine;
    bool m_shapeAntiAlias = false;
    bool m_textAntiAlias = false;
    bool m_imageAntiAlias = false;
    int32_t m_readBufferSize = kReadBufferSize;
    unsigned char* m_readBuffer;
    void* m_fontContext;
    int32_t m_anomalyCount = 0;
    Anomaly m_anomalies[kMaxAnomalies];
    SVGLocalFileRoot m_fileRoot;
};

#endif // SVG_COMPONENT_H
