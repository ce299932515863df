// The script global "window" (class "Window"): the scope of every script
// of a view, through which scripts reach the view object itself (its
// document, status line, timers, message boxes, requests and defaults).
// Made by the view object on first use and deleted with it; the object
// model never deletes it.
#ifndef SVG_WINDOW_OBJECT_H
#define SVG_WINDOW_OBJECT_H

#include <cstdint>

#include "HostInterfaces.h"
#include "SOMObject.h"
#include "XPMemory.h"
#include "XPString.h"

class SVGDocument;
class SVGNavigatorObject;
class SVGScriptableRenderer;
class XMLDocument;
class XPDocument;
class XPEvent;
class XPEventListener;
class XPNode;

class SVGWindowObject : public SOMObjectImpl, public XPAllocated {
public:
    enum { kClassId = 134 };
    // The message-box flags the window uses.
    enum : long { MESSAGE_BOX_ALERT = 4, MESSAGE_BOX_YES_NO = 6, MESSAGE_BOX_MODAL = 0x10000 };

    explicit SVGWindowObject(SVGScriptableRenderer* view);
    SVGWindowObject(const SVGWindowObject&) = delete;
    SVGWindowObject& operator=(const SVGWindowObject&) = delete;
    ~SVGWindowObject() override;

    int getClass() const override { return kClassId; }
    void* getThis() override { return this; }
    // The view object owns it.
    void cleanup() override {}

    SVGDocument* getDocument();
    SVGWindowObject* getWindow() { return this; }
    SVGNavigatorObject* getNavigator() const { return m_navigator; }
    // The event a running event script handles; null outside one.
    XPEvent* getEvt() const;

    // The status line: shown through the host's caption support (when it
    // gave one) and kept.
    void setStatus(const XPString& text);
    XPString getStatus() const { return m_status; }
    void setDefaultStatus(const XPString& text);
    XPString getDefaultStatus() const { return m_defaultStatus; }
    XMLDocument* getContextMenu();

    void setInstanceName(const XPString& name);
    XPString getInstanceName() const;
    void setDefaultAntialias(bool antialias);
    bool getDefaultAntialias() const;
    void setDefaultFontSize(float size);
    float getDefaultFontSize() const;
    void setDefaultFontFamily(const XPString& family);
    XPString getDefaultFontFamily() const;
    long getInnerWidth() const;
    long getInnerHeight() const;

    // Timers: the code runs later through the view's queue. Ids are
    // "timeout" or "interval" and the action's token in upper-case
    // hexadecimal; clearing takes only an id of its own kind.
    XPString setTimeout(const XPString& code, unsigned long delay);
    void clearTimeout(const XPString& id);
    XPString setInterval(const XPString& code, unsigned long delay);
    void clearInterval(const XPString& id);
    // The timers of setTimeout and setInterval given a script function
    // (the script binding's own forms of them): the function is called
    // with no event; the id is one of the same kind as above.
    XPString setFunctionTimer(XPEventListener* function, unsigned long delay, bool repeat);

    // Message boxes through the host's support; without one alert shows
    // nothing and confirm answers false without asking.
    void alert(const XPString& text);
    bool confirm(const XPString& text);

    void close();
    void setSrc(const XPString& url);
    XPString getSrc() const;
    void reload();
    void focus();
    void blur();
    // Hands the code to the host as a "javascript:" location; answers null.
    XPString browserEval(const XPString& code);
    // The window of the view of that name in this view's domain, or null.
    SVGWindowObject* findInstanceByName(const XPString& name);
    // The node's XML; null for no node.
    XPString printNode(XPNode* node);
    // The text parsed into a new fragment of the owner, or without one
    // into a new plain document; whatever parsed before an error stays.
    // Null for an empty text.
    XPNode* parseXML(const XPString& text, XPDocument* owner);
    // Requests of the document's own domain; another domain throws
    // VistaneException SECURITY_VIOLATION_ERR (the callback still hears
    // of the failure).
    void postURL(const XPString& url, const XPString& data, AsyncStatusCallback* callback,
                 const XPString& mimeType, const XPString& contentEncoding);
    void getURL(const XPString& url, AsyncStatusCallback* callback);
    void disableAutoUpdate();
    XPString getVistaneVersion() const;

    // Binds the window's and navigator's members; answers the number of
    // bindings refused.
    static size_t installBindings();

private:
    XPString setTimer(const char* kind, const XPString& code, unsigned long delay, bool repeat);
    static XPString timerId(const char* kind, uint64_t token);
    void clearTimer(const char* kind, const XPString& id);

    SVGScriptableRenderer* m_view;
    SVGNavigatorObject* m_navigator;
    XPString m_status;
    XPString m_defaultStatus;
};

#endif // SVG_WINDOW_OBJECT_H
