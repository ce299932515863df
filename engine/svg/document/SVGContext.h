// The engine's one interface to whatever hosts a document: everything a
// document, an element or the loader asks of the outside world (defaults,
// preferences, the status line and title, the viewport, repaint and layout
// requests, scripts, URLs, the clipboard, change brackets, problem
// reports). Every document holds one; SVGContextAdapter answers every
// question harmlessly so that a host overrides only what it supports.
#ifndef SVG_CONTEXT_H
#define SVG_CONTEXT_H

#include <cstdint>

#include "SVGCursor.h"
#include "SVGInt16Point.h"
#include "SVGInt16Rect.h"
#include "SVGLength.h"
#include "SVGRectangle.h"
#include "URLRetriever.h"
#include "XPContext.h"

class CSSStyleSheet;
class SVGDocument;
class SVGPaint;
class SVGURLManager;
class SystemClipboard;

// The kind of a problem met while loading or drawing, chosen by the code
// that reports it.
typedef int SVGAnomalyType;

class SVGContext : public XPContext, public URLRetriever {
public:
    ~SVGContext() override;

    // Whether the document is an image inside another document, and the
    // size its embedding element imposes.
    virtual bool isEmbeddedSVGContext() const = 0;
    virtual SVGLength getEmbeddedWidth() = 0;
    virtual SVGLength getEmbeddedHeight() = 0;
    // Registers the context of a document embedded in this one.
    virtual void appendChildContext(SVGContext* child) = 0;

    // Defaults for fonts, rendering quality and text encoding.
    virtual void* getFontContext() = 0;
    virtual XPString getDefaultFontFamily() const = 0;
    virtual float getDefaultFontSize() const = 0;
    virtual bool getDefaultShapeAntiAlias() const = 0;
    virtual bool getDefaultTextAntiAlias() const = 0;
    virtual bool getDefaultImageAntiAlias() const = 0;
    virtual float getDefaultGreekTextSize() const = 0;
    virtual const char* getEncoding() const = 0;

    // The update-availability check.
    virtual void doSafeAutoUpdateCheck() = 0;
    virtual void switchOffAutoUpdateForThisSession() = 0;
    virtual XPString getAutoUpdatePlatformString() = 0;
    virtual bool autoUpdateIsPermittedOnHostInThisSituation() = 0;
    virtual bool internetConnectionIsPresent() = 0;
    virtual bool queryUserToUpgrade() = 0;

    // Preferences, by section and key.
    virtual void clearPreferenceEntry(const XPString& section, const XPString& key) = 0;
    virtual XPString getPreferenceString(const XPString& section, const XPString& key) const = 0;
    virtual void setPreferenceString(const XPString& section, const XPString& key,
                                     const XPString& value) = 0;
    // True when the buffer was filled.
    virtual bool getPreferenceStruct(const XPString& section, const XPString& key, void* buffer,
                                     unsigned long size) = 0;
    virtual bool setPreferenceStruct(const XPString& section, const XPString& key, void* buffer,
                                     unsigned long size) = 0;

    // A millisecond clock.
    virtual int64_t getSystemTime() = 0;
    virtual void debugModeAlert(const char* text) = 0;
    virtual bool setFocus(bool focus) = 0;
    // The CSS media the output goes to.
    virtual XPString getMediaType() const = 0;
    virtual void setCursor(SVGCursor cursor) = 0;

    // Repaint, layout and the after-parse call.
    virtual void invalidateDevRect(const SVGInt16Rect* area) = 0;
    virtual void requestLayout() = 0;
    virtual void requestAfterParse() = 0;
    virtual void localToGlobalPoint(int& x, int& y) = 0;
    // Comma-separated language codes of the user.
    virtual XPString getUserSystemLanguage() = 0;

    // The viewport.
    virtual float getViewportScale() const = 0;
    virtual SVGInt16Point getViewportOrigin() const = 0;
    virtual void setViewport(float scale, const SVGInt16Point* origin) = 0;
    virtual void scrollViewport(short dx, short dy) = 0;
    virtual float getMaxScale() const = 0;
    virtual float getMinScale() const = 0;
    // Device pixels per inch.
    virtual float getResolution() const = 0;
    virtual SVGInt16Rect getVisibleRect(float scale) = 0;

    // Navigation, the status line and the title.
    virtual void gotoLocation(const XPString& url, const XPString& target) = 0;
    virtual void showStatus(const unsigned short* text) = 0;
    virtual void setTitle(const XPString& title) = 0;
    virtual void showDefaultStatus() = 0;
    // A lasting status text; a smaller non-zero priority number wins, and
    // 0 always replaces (the view object's rule).
    virtual void setDefaultStatus(const unsigned short* text, unsigned long priority) = 0;
    virtual void clearDefaultStatus() = 0;
    // Never null.
    virtual const unsigned short* getDefaultStatus() const = 0;
    virtual bool isFullScreen() const = 0;

    // Scripts: the int and bool go to the script engine's evaluation.
    virtual bool evalScript(int flags, bool wait, const XPString& scriptType,
                            const XPString& script) = 0;
    // A script element's code, written in `source` (the document's URL, or
    // an external script's) from line `line` on, so that its errors can say
    // where they are. A host that cannot tell evaluates it as evalScript.
    virtual bool evalScriptFrom(const XPString& source, int line, const XPString& scriptType,
                                const XPString& script)
    {
        return evalScript(line, false, scriptType, script);
    }
    virtual bool evaluateScript(const XPString& script) = 0;

    // The document's addresses.
    virtual XPString getReferrer() const = 0;
    virtual XPString getDomain() const = 0;
    virtual XPString getURL() const = 0;
    // The URL resolved against the document's URL.
    virtual XPString getAbsoluteURL(const XPString& url) const = 0;
    virtual int getByteOrdering() const = 0;
    virtual SVGURLManager* getSVGURLManager() = 0;
    // The hosted document; every concrete host supplies it.
    virtual SVGDocument* getDocument() = 0;
    // Parses the document again; the URL manager asks with
    // kReloadAfterStyleSheets once the style sheets it waited for are in.
    virtual void reloadDocument(unsigned long how) = 0;
    virtual void* getAudioEngine(bool create) = 0;

    // The clipboard and selection.
    virtual SystemClipboard* getSystemClipboard() = 0;
    // Null when the host has no colour of its own.
    virtual const SVGPaint* getSystemSelectionBackground() = 0;
    virtual const SVGPaint* getSystemSelectionForeground() = 0;
    virtual void selectionClear(bool redraw) = 0;
    virtual void selectionShow() = 0;

    // Zoom and image size.
    virtual void setZoomRect(int left, int top, int right, int bottom) = 0;
    virtual SVGRectangle getViewRect() = 0;
    virtual void setImageWidth(float width) = 0;
    virtual void setImageHeight(float height) = 0;
    virtual void signalAnimationUpdate() = 0;

    // Brackets around changes that can alter the drawing, so that the
    // host can batch its repaints.
    virtual void startSeriesOfChanges(bool redraw) = 0;
    virtual void endSeriesOfChanges() = 0;
    virtual void beforeChange() = 0;
    virtual void afterChange() = 0;
    // Whether the document may be changed now.
    virtual bool changeIsSafe() = 0;

    // Does nothing unless a host can show messages.
    virtual void messageBox(const char* text, const char* caption);
    virtual bool hasFocus() const = 0;
    virtual CSSStyleSheet* getUserStyleSheet() = 0;

    // Problems met while loading or drawing.
    virtual void reportAnomaly(SVGAnomalyType type, long code, long line, long column,
                               const XPString& text) = 0;
    virtual int getAnomalyCount() const = 0;
    // Leaves the outputs untouched when there is no such record.
    virtual void getNthAnomaly(int index, SVGAnomalyType* type, long* code, long* line,
                               long* column, XPString* text) const = 0;
    virtual void clearAnomalies() = 0;

    // The origin an absolute URL is trusted by: "/" for any file: URL;
    // for http, https and ftp URLs with a host, the scheme, "://", the
    // host in lower case and the port, without any user part; a null
    // string for everything else.
    static XPString getDomainOfAbsoluteURL(const XPString& url);
    // The domain as scripts read it: the bare host name of a web origin
    // (no scheme, no port), "" for the file domain, null for none. Only
    // for showing: trust is decided on the whole origin.
    static XPString getHostNameOfDomain(const XPString& domain);

    // The reloadDocument argument of the URL manager: a 32-bit value that
    // the host compares against this same constant.
    static constexpr unsigned long kReloadAfterStyleSheets = 0xFFFFFFFEu;
};

#endif // SVG_CONTEXT_H
