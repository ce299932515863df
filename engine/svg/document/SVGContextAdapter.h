// The default host context: every operation but getDocument answers
// harmlessly (no listeners, no URLs fetched, nothing shown, the usual
// defaults), so a host class overrides only what it supports. It owns the
// URL manager that getSVGURLManager hands out.
//
// SVGContext is a virtual base: a class built on the adapter constructs
// that part itself.
#ifndef SVG_CONTEXT_ADAPTER_H
#define SVG_CONTEXT_ADAPTER_H

#include "SVGContext.h"
#include "SVGURLManager.h"

class SVGContextAdapter : public virtual SVGContext {
public:
    SVGContextAdapter();
    SVGContextAdapter(const SVGContextAdapter&) = delete;
    SVGContextAdapter& operator=(const SVGContextAdapter&) = delete;
    ~SVGContextAdapter() override;

    int getClass() const override { return 1; }
    // Owned by whoever made it.
    void cleanup() override {}

    void nodeDeleted(XPNode*) override {}
    void mapDeleted(XPNamedNodeMap*) override {}
    void sibsListDeleted(XPSibsList*) override {}
    void tagListDeleted(XPTagList*) override {}
    void implementationDeleted(XPDOMImplementation*) override {}
    void cssStyleDeclDeleted(void*) override {}
    // Deletes the listener (a null one is ignored).
    void eventListenerRemoved(XPEventListener* listener) override;
    // No scripting here: event attributes get no listener.
    XPEventListener* createEventListener(XPNode*, const XPString&, const XPString&) override
    {
        return nullptr;
    }
    XPDOMImplementation* getDOMImplementation() override { return nullptr; }

    bool isEmbeddedSVGContext() const override { return false; }
    // 0 as a plain number, marked as not given.
    SVGLength getEmbeddedWidth() override { return SVGLength(); }
    SVGLength getEmbeddedHeight() override { return SVGLength(); }
    void appendChildContext(SVGContext*) override {}

    void* getFontContext() override { return nullptr; }
    XPString getDefaultFontFamily() const override { return XPString("ArialMT"); }
    float getDefaultFontSize() const override { return 12; }
    bool getDefaultShapeAntiAlias() const override { return true; }
    bool getDefaultTextAntiAlias() const override { return true; }
    bool getDefaultImageAntiAlias() const override { return true; }
    float getDefaultGreekTextSize() const override { return 4; }
    const char* getEncoding() const override { return "UTF-8"; }

    void doSafeAutoUpdateCheck() override {}
    void switchOffAutoUpdateForThisSession() override {}
    XPString getAutoUpdatePlatformString() override { return XPString(""); }
    bool autoUpdateIsPermittedOnHostInThisSituation() override { return true; }
    bool internetConnectionIsPresent() override { return false; }
    bool queryUserToUpgrade() override { return false; }

    void clearPreferenceEntry(const XPString&, const XPString&) override {}
    XPString getPreferenceString(const XPString&, const XPString&) const override
    {
        return XPString("");
    }
    void setPreferenceString(const XPString&, const XPString&, const XPString&) override {}
    bool getPreferenceStruct(const XPString&, const XPString&, void*, unsigned long) override
    {
        return false;
    }
    bool setPreferenceStruct(const XPString&, const XPString&, void*, unsigned long) override
    {
        return false;
    }

    int64_t getSystemTime() override { return 0; }
    void debugModeAlert(const char*) override {}
    bool setFocus(bool) override { return false; }
    XPString getMediaType() const override { return XPString("screen"); }
    void setCursor(SVGCursor) override {}

    void invalidateDevRect(const SVGInt16Rect*) override {}
    void requestLayout() override {}
    void requestAfterParse() override {}
    void localToGlobalPoint(int&, int&) override {}
    XPString getUserSystemLanguage() override { return XPString("en,eng"); }

    float getViewportScale() const override { return 1; }
    SVGInt16Point getViewportOrigin() const override { return SVGInt16Point(); }
    void setViewport(float, const SVGInt16Point*) override {}
    void scrollViewport(short, short) override {}
    float getMaxScale() const override { return 16; }
    float getMinScale() const override { return 1.0f / 16; }
    float getResolution() const override { return kDefaultResolution; }
    SVGInt16Rect getVisibleRect(float) override { return SVGInt16Rect(0, 0, 0, 0); }

    void gotoLocation(const XPString&, const XPString&) override {}
    void showStatus(const unsigned short*) override {}
    void setTitle(const XPString&) override {}
    void showDefaultStatus() override {}
    void setDefaultStatus(const unsigned short*, unsigned long) override {}
    void clearDefaultStatus() override {}
    const unsigned short* getDefaultStatus() const override;
    bool isFullScreen() const override { return false; }

    // Hands the script text alone to evaluateScript, so that a host that
    // overrides only that hears every evaluation.
    bool evalScript(int flags, bool wait, const XPString& scriptType,
                    const XPString& script) override;
    // Runs nothing.
    bool evaluateScript(const XPString&) override { return true; }

    XPString getReferrer() const override { return XPString(""); }
    XPString getDomain() const override { return XPString(""); }
    XPString getURL() const override { return XPString(""); }
    // The URL as it was given: the adapter knows no document URL.
    XPString getAbsoluteURL(const XPString& url) const override { return url; }
    int getByteOrdering() const override { return 1; }
    SVGURLManager* getSVGURLManager() override { return &m_urlManager; }
    void reloadDocument(unsigned long) override {}
    void* getAudioEngine(bool) override { return nullptr; }

    SystemClipboard* getSystemClipboard() override { return nullptr; }
    const SVGPaint* getSystemSelectionBackground() override { return nullptr; }
    const SVGPaint* getSystemSelectionForeground() override { return nullptr; }
    void selectionClear(bool) override {}
    void selectionShow() override {}

    void setZoomRect(int, int, int, int) override {}
    SVGRectangle getViewRect() override { return SVGRectangle{0, 0, 0, 0}; }
    void setImageWidth(float) override {}
    void setImageHeight(float) override {}
    void signalAnimationUpdate() override {}

    void startSeriesOfChanges(bool) override {}
    void endSeriesOfChanges() override {}
    void beforeChange() override {}
    void afterChange() override {}
    bool changeIsSafe() override { return true; }

    bool hasFocus() const override { return true; }
    CSSStyleSheet* getUserStyleSheet() override { return nullptr; }

    void reportAnomaly(SVGAnomalyType, long, long, long, const XPString&) override {}
    int getAnomalyCount() const override { return 0; }
    void getNthAnomaly(int, SVGAnomalyType*, long*, long*, long*, XPString*) const override {}
    void clearAnomalies() override {}

    // Nothing is fetched and the receiver is never called.
    URLConnection* getData(const XPString&, URLReceiver*) override { return nullptr; }
    URLConnection* getCacheData(const XPString&, CacheEntryReceiver*, URLReceiver*) override
    {
        return nullptr;
    }

    static constexpr float kDefaultResolution = 90;

private:
    SVGURLManager m_urlManager;
};

#endif // SVG_CONTEXT_ADAPTER_H
