// The view object (class "SVGRenderer"): one per view the host shows. The
// host hands it its supports (timers, listeners, properties...), feeds it
// a document and asks it for pixels; towards its document it is the host
// context. Everything that must happen later is an action in its queue,
// run when the host's timer calls processActionQueue.
//
// Its process-wide part loads the maker's libraries from the engine's
// directory and starts them once per process.
//
// Scripts run through the script engines the host switches on for the
// document's script type, with the window object as their scope.
//
// The context menu is a plain document scripts may change; each popup
// shows a copy of it with the view's state written in, and the chosen
// item's command runs on that copy. Find, the selection's rectangle and
// the serialised document serve the host's find, copy and save.
#ifndef SVG_SCRIPTABLE_RENDERER_H
#define SVG_SCRIPTABLE_RENDERER_H

#include <cstdint>
#include <vector>

#include "CAnimationCallback.h"
#include "ChangedAreas.h"
#include "HostInterfaces.h"
#include "SVGActionQueue.h"
#include "SVGAutoUpdate.h"
#include "SVGContextAdapter.h"
#include "SVGDocumentHost.h"
#include "SVGDrawingProgress.h"
#include "SVGDrawingStopCheck.h"
#include "SVGImplementation.h"
#include "SVGInt16Point.h"
#include "SVGInt16Rect.h"
#include "SVGScriptEngineTable.h"
#include "SVGViewActions.h"
#include "SVGViewCursors.h"
#include "URLReceiver.h"
#include "XPMemory.h"
#include "XPString.h"

class AsyncPostStatusImpl;
class CacheEntryReceiver;
class InternalJavaScriptEngine;
class SVGDocumentFileRequest;
class SVGDrawDocument;
class SVGElementImpl;
class SVGScriptableMatrix;
class SVGScriptXMLDocument;
class SVGWindowObject;
enum class SVGSaveTarget;
class SVGZygPort;
class XMLDocument;
class XPDocument;
class XPElement;
class XPEvent;
class XPEventListener;
class XPNode;

// The "SharedOffscreen" procedures, version 2; each takes the view object
// first.
struct SVGSharedOffscreenInterface_s {
    bool (*setSharedOffscreen)(void* renderer, int width, int height, int bytesPerRow,
                               const char* format, void* pixels);
    int (*setHWND)(void* renderer, void* window);
    int (*startDrawThread)(void* renderer, void* argument, void** drawProc, void** notifyProc);
    void (*endDrawThread)(void* renderer);
    void (*scheduleImmediatePaint)(void* renderer, long x, long y, long width, long height);
};

// Towards the document the view object is its host context; towards
// scripts the holder of the document they reach through the plug-in's
// element (getSVGDocument); towards its own document URL the receiver of
// the bytes when it reloads; towards the document's animation clock the
// callback that hears duration, pause and mute changes.
class SVGScriptableRenderer : public SVGContextAdapter,
                              public SVGDocumentHost,
                              public URLReceiver,
                              public CAnimationCallback,
                              public SVGDrawingStopCheck,
                              public XPAllocated {
public:
    enum { kClassId = 137 };

    // renderTo flags and rendering options.
    enum : unsigned long { RENDER_ERASE = 1, RENDER_VIEW = 2, RENDER_SELECTION = 4 };
    enum : unsigned long {
        RENDOPT_USE_MONITOR_COLORSPACE = 1,
        RENDOPT_PREMULTIPLY = 2,
        RENDOPT_ALPHA_FLIP = 4
    };
    // Input event types, modifier bits and the answers of the document.
    enum : long { MOUSE_DOWN = 1, MOUSE_UP = 2, MOUSE_MOVE = 3, MOUSE_ENTER = 4, MOUSE_EXIT = 5, MOUSE_HOVER = 6 };
    enum : long { KEY_DOWN = 0x10001, KEY_PRESS = 0x10002, KEY_UP = 0x10003 };
    enum : long { FOCUS_IN = 0x20001, FOCUS_OUT = 0x20002 };
    enum : unsigned long { EVENT_PROCESSED = 1, EVENT_CANCELED = 2, EVENT_PREVENT_DEFAULT = 4 };
    enum : unsigned long {
        MODIFIER_LEFT = 0x1,
        MODIFIER_MIDDLE = 0x2,
        MODIFIER_RIGHT = 0x4,
        MODIFIER_SHIFT = 0x8,
        MODIFIER_CTRL = 0x10,
        MODIFIER_ALT = 0x20,
        MODIFIER_SCROLL_LOCK = 0x80
    };
    // The viewport's scale limits.
    static constexpr float kMaxScale = 16;
    static constexpr float kMinScale = 0.0625f;
    // Change-bracket flags.
    enum : unsigned { kChangeInProgress = 0x2, kInSeries = 0x4, kSeriesOpenedChange = 0x8 };
    // The frame interval when the preferences name no frame rate.
    static constexpr int kDefaultFrameInterval = 10;
    // Updates of a document still loading wait at least this long.
    static constexpr int kLoadingUpdateDelay = 2000;
    // At most this many actions run in one host callback.
    static constexpr int kMaxBatch = 128;
    // The longest delay asked of the host's timer.
    static constexpr uint64_t kMaxTimerDelay = 60000;
    // The priority of no default status: any text wins over it.
    static constexpr unsigned long kNoStatusPriority = 1000000;
    // Message-box kinds and flags of the host's support.
    enum : long {
        MESSAGE_BOX_INFO = 1,
        MESSAGE_BOX_ERROR = 3,
        MESSAGE_BOX_ALERT = 4,
        MESSAGE_BOX_YES_NO = 6,
        MESSAGE_BOX_MODAL = 0x10000
    };

    // Throws VistaneException SECURITY_VIOLATION_ERR when the package call
    // in progress comes from a framework that runs scripts: a script may
    // not make a view object.
    SVGScriptableRenderer();
    SVGScriptableRenderer(const SVGScriptableRenderer&) = delete;
    SVGScriptableRenderer& operator=(const SVGScriptableRenderer&) = delete;

    int getClass() const override { return kClassId; }
    void* getThis() override { return this; }
    // Deletes the view object once no framework and no reference holds it.
    void cleanup() override;
    // The document a script reaches through the element that shows this
    // view; null before the host opened one.
    SVGDocument* getHostedSVGDocument() override { return getDocument(); }

    // The class's C-interface getter: the "SharedOffscreen" table for
    // exactly that name and version 2, else null.
    static const void* getCInterface(const char* name, int version);

    // Host supports: the same support again changes nothing; otherwise the
    // old one is released and the new one (or null) counted.
    void setActionQueueSupport(ActionQueueSupport* support);
    void setMenuSupport(MenuSupport* support);
    void setCaptionSupport(CaptionSupport* support);
    void setMessageBoxSupport(MessageBoxSupport* support);
    void setCursorSupport(CursorSupport* support);
    void setNavigationSupport(NavigationSupport* support);
    void setCommonDialogSupport(CommonDialogSupport* support);
    void setSVGDialogSupport(SVGDialogSupport* support);
    void setHostActionSupport(HostActionSupport* support);
    void setScriptEngineLoader(ScriptEngineLoader* support);
    void setURLLoader(URLLoader* support);
    void setKeyboardFocusSupport(KBDFocusSupport* support);
    void setOffscreenManager(OffscreenManager* support);
    // Also reads the frame rate, gamma and full-screen settings.
    void setHostProperties(HostProperties* support);
    MessageBoxSupport* getMessageBoxSupport() const { return m_messageBoxSupport; }
    HostActionSupport* getHostActionSupport() const { return m_hostActionSupport; }
    CaptionSupport* getCaptionSupport() const { return m_captionSupport; }
    KBDFocusSupport* getKeyboradFocusSupport() const { return m_focusSupport; }

    // Listeners, told in the order they were added; one added twice hears
    // everything twice.
    void addAnimationStatusListener(AnimationStatusListener* listener);
    void removeAnimationStatusListener(AnimationStatusListener* listener);
    void addViewListener(ViewListener* listener);
    void removeViewListener(ViewListener* listener);

    // Named instances, found only by view objects of the same domain (an
    // empty domain matches none).
    void setInstanceName(const XPString& name);
    XPString getInstanceName() const { return m_instanceName; }
    SVGScriptableRenderer* findInstanceByName(const XPString& name) const;
    static unsigned getInstanceCount() { return s_uInstanceCount; }

    // Host properties.
    int getFrameInterval() const { return m_frameInterval; }
    float getAAGamma() const { return m_gamma; }
    bool isFullScreen() const override { return m_fullScreen; }
    unsigned long getRenderingOptions() const { return m_renderingOptions; }
    void setRenderingOptions(unsigned long options) { m_renderingOptions = options; }
    float getMediaOpacity() const { return m_mediaOpacity; }
    void setMediaOpacity(float opacity) { m_mediaOpacity = opacity; }
    unsigned long getBackgroundARGB() const { return m_backgroundARGB; }
    void setBackgroundARGB(unsigned long argb) { m_backgroundARGB = argb; }
    float getPixelsPerInch() const { return m_pixelsPerInch; }
    void setPixelsPerInch(float ppi) { m_pixelsPerInch = ppi; }
    float getResolution() const override { return m_pixelsPerInch; }
    void setResolution(float ppi) { m_pixelsPerInch = ppi; }
    XPString getDocumentURL() const { return m_documentURL; }
    void setDocumentURL(const XPString& url) { m_documentURL = url; }
    XPString getSrc() const { return m_documentURL; }
    XPString getURL() const override { return m_documentURL; }
    XPString getDomain() const override;
    // The domain attribute: the bare host name, as scripts read it.
    XPString getDomainName() const { return getHostNameOfDomain(getDomain()); }
    SVGZygPort* getPort() const { return m_port; }
    SVGDrawDocument* getDrawDocument() const { return m_document; }
    SVGDocument* getDocument() override;
    short getWidth() const { return static_cast<short>(m_clientRect.right - m_clientRect.left); }
    short getHeight() const { return static_cast<short>(m_clientRect.bottom - m_clientRect.top); }
    int getConstrThreadId() const { return 0; }
    // The context-menu document, built on first use.
    XMLDocument* getDefaultContextMenu();

    // Scripts. The window object, made on first use, is every script's
    // scope; the view owns it.
    SVGWindowObject* getWindow();
    // The event an event script handles while it runs; null otherwise.
    XPEvent* getEvtObject() const { return m_currentEvent; }
    // "text/ecmascript", or the root's contentScriptType, followed by
    // "; " and the root's scriptImplementation when it has one.
    XPString getDefaultScriptType() const;
    // The engine of the type, asking the host's loader for one it does
    // not have yet; a type without "/" that no engine serves shows the
    // invalid-type status text.
    ScriptEngine* getScriptEngine(const XPString& type);
    // Counts the engine and gives it the window; a null engine takes the
    // type out.
    void setScriptEngine(const XPString& type, ScriptEngine* engine);
    // Registers the view's own JavaScript engine (one for every type) for
    // the type; its errors go to the view's script-error report.
    ScriptEngine* enableInternalECMAScriptEngine(const XPString& type);
    // The code run by the engine of the type (empty: the default type).
    // A failed script was reported by its engine and ends here. `source`,
    // when given, is the URL the code was written in: the view's own engine
    // names its file in the code's errors.
    enum ScriptOutcome { kNoEngine, kRan, kFailed, kStoppedByTimeLimit };
    ScriptOutcome runScript(int line, bool flag, const XPString& type, const XPString& code,
                            const XPString& source = XPString());
    // A script function given to a timer, called with no event; its
    // failure was reported by the engine that runs it.
    ScriptOutcome runScriptFunction(XPEventListener* function);
    // False when no engine serves the type.
    bool evalScript(int line, bool flag, const XPString& type, const XPString& code) override;
    bool evalScriptFrom(const XPString& source, int line, const XPString& type, const XPString& code) override;
    bool evaluateScript(const XPString& code) override;
    // The current event, also given to the engine of the type.
    void setEvtObject(const XPString& type, XPEvent* event);
    // Event attributes run through the view.
    XPEventListener* createEventListener(XPNode* node, const XPString& type, const XPString& code) override;
    // A script error of the view's own engine: a "Script Error" box, or
    // without a message-box support a line on standard error.
    void onInternalScriptError(long line, const XPString& message);
    // Lets go of every engine (reload and the view's end).
    void unloadScriptEngines();
    // Cancels the script timer of the token (also from inside its own
    // run); other actions of the view are not the scripts' to cancel.
    bool cancelScriptTimer(uint64_t token);
    // The timer whose script runs now; answers the previous one.
    SVGEvalAction* setRunningTimer(SVGEvalAction* timer);
    // Plain documents scripts made with this view as their context.
    void addScriptDocument(SVGScriptXMLDocument* document);
    void removeScriptDocument(SVGScriptXMLDocument* document);
    // The statuses of scripts' asynchronous requests still pending; what
    // is left of them goes with the view. Adding puts the status first;
    // removing one that is not listed does nothing.
    void addAsyncPostStatusImpl(AsyncPostStatusImpl* status);
    void removeAsyncPostStatusImpl(AsyncPostStatusImpl* status);
    AsyncPostStatusImpl* getPendingPosts() const { return m_pendingPosts; }
    // Resources through the host's URL loader: data: URLs are decoded at
    // once, javascript: URLs fail at once, and without a loader (or with
    // loading switched off) every URL is an empty resource.
    URLConnection* getData(const XPString& url, URLReceiver* receiver) override;
    // The URL downloaded into a new temporary file, handed over as a cache
    // entry at the end; null when no file can be made.
    URLConnection* getCacheData(const XPString& url, CacheEntryReceiver* cacheReceiver,
                                URLReceiver* receiver) override;
    XPString getAbsoluteURL(const XPString& url) const override;
    XPString getURLDomain(const XPString& url) const;
    // A script's get (or post of the data) of a URL of the document's own
    // domain, whose outcome reaches the callback from the queue. Throws
    // VistaneException SECURITY_VIOLATION_ERR for any other URL.
    void getOrPostURL(bool get, const XPString& url, const void* data, uint32_t length,
                      const XPString& contentType, const XPString& contentEncoding,
                      AsyncStatusCallback* callback);
    // A fragment of this document moves the view; anything else goes to
    // the host's navigation support.
    void gotoLocation(const XPString& url, const XPString& target) override;
    // Saves the document to the UTF-8 path: its bytes as loaded
    // (SAVE_ORIGINAL), the current tree (SAVE_SNAPSHOT), or as the
    // save-snapshot flag says (SAVE_DEFAULT). A type or path ending in
    // "svgz" writes gzip data. A failed save leaves the file untouched.
    enum : long { SAVE_DEFAULT = 0, SAVE_ORIGINAL = 1, SAVE_SNAPSHOT = 2 };
    void saveAs(const XPString& path, const XPString& type, long mode);
    // The same, with the target saying what happens to a file already at
    // the path (SVGSaveReceiver.h).
    void saveDocument(const XPString& path, const XPString& type, long mode, SVGSaveTarget target);
    // The status line names the file (UTF-8 path) a save wrote.
    void reportSavedFile(const XPString& path);
    void setSaveSnapshot(bool snapshot) { m_saveSnapshot = snapshot; }
    bool getSaveSnapshot() const { return m_saveSnapshot; }
    // Opens the document's source as an HTML page in a new window.
    void viewSource(bool unused);
    // The source page the view made last, removed with the next one or
    // with the view.
    void setSourcePage(const XPString& path);
    XPString getSourcePage() const { return m_sourcePage; }
    // Requests for the document's file still waiting, aborted when the
    // view ends.
    void addDocumentFileRequest(SVGDocumentFileRequest* request);
    void removeDocumentFileRequest(SVGDocumentFileRequest* request);
    // URL loading is switched off for documents that must not fetch.
    void disableURLLoading(bool disable) { m_urlLoadingDisabled = disable; }
    bool isURLLoadingDisabled() const { return m_urlLoadingDisabled; }
    void setDefaultFontFamily(const XPString& family);
    void setDefaultFontSize(float size);
    void setDefaultAntialias(bool antialias);
    bool getDefaultAntialias() const { return m_higherQuality; }
    void* getFontContext() override;
    XPString getDefaultFontFamily() const override { return m_defaultFontFamily; }
    float getDefaultFontSize() const override { return m_defaultFontSize; }
    bool getDefaultShapeAntiAlias() const override { return m_higherQuality; }
    bool getDefaultTextAntiAlias() const override { return m_higherQuality; }
    bool getDefaultImageAntiAlias() const override { return m_higherQuality; }
    // The document is laid out and drawn again from scratch.
    void invalidateAll();

    // The document: opened, fed and closed by the host; started once it
    // and everything it needs have arrived.
    void documentOpen();
    void documentWriteData(const void* bytes, size_t length);
    void documentWriteData(const SOMBinary_s& data) { documentWriteData(data.data, data.length); }
    void documentWriteString(const XPString& text);
    void documentClose(bool abort = false);
    void reportDocumentLoaded();
    void startDocument();
    // The document's own size in user units: its root's width (height)
    // converted, or the viewBox's for a percentage; 0 without a root svg.
    float getNaturalWidth() const { return naturalSize(true); }
    float getNaturalHeight() const { return naturalSize(false); }
    // Fetches the document URL again at the next processActionQueue,
    // however often it is asked before then.
    void reload();
    bool isReloadPending() const { return m_reloadPending; }
    // The last of the document's start, parse-error and retrieval texts,
    // and its priority (lower wins; 0 always wins).
    void setDefaultStatus(const unsigned short* text, unsigned long priority) override;
    void showDefaultStatus() override;
    void clearDefaultStatus() override;
    XPString getDefaultStatusText() const { return m_defaultStatus; }
    unsigned long getDefaultStatusPriority() const { return m_defaultStatusPriority; }

    // The bytes of the document URL when the view reloads: they go to the
    // parse, and the end of the transfer closes the document (aborting it
    // when the transfer failed or the bytes would not parse). A "URL"
    // header field names the document's new URL.
    unsigned char* onDataAvail(URLConnection* connection, int* length) override;
    int onData(URLConnection* connection, unsigned char* data, int length) override;
    void reportHeaderField(const XPString& name, const XPString& value) override;

    // The action queue.
    void schedule(SVGActionItem* action);
    bool cancel(uint64_t token);
    void cancelAll();
    SVGActionItem* nextAction(uint64_t now);
    void processActionQueue();
    void updateTimer();
    uint64_t evalLater(int line, bool flag, const XPString& type, const XPString& code,
                       uint64_t delay, uint64_t interval);
    uint64_t callLater(XPEventListener* function, uint64_t delay, uint64_t interval);
    bool getActionQueueEnabled() const { return m_actionQueueEnabled; }
    void setActionQueueEnabled(bool enabled);
    const SVGActionQueue& getActionQueue() const { return m_queue; }
    const SVGUpdateAction& getUpdateAction() const { return m_updateAction; }

    // Updates.
    void scheduleUpdate(int delay);
    void scheduleNextUpdate() { scheduleUpdate(m_frameInterval); }
    void reportDirtyAreas();
    void resetDirtyAreas() { m_changedAreas.clearChangedAreas(); }
    void fireAreaChanged(long x, long y, long width, long height);
    ChangedAreas& getChangedAreas() { return m_changedAreas; }
    // A long drawing into the host's buffer asks the host every
    // kClosePollInterval ms, and each time it shows how far it got
    // (SVGDrawingProgress), whether it has a request to close a window
    // waiting (its host property "CloseRequested" is "yes"); an update's
    // drawing also asks whether a new size for the view waits (its host
    // property "ResizeRequested" is "yes"), which makes the drawing
    // useless. Either way the drawing is given up, so that the host's
    // event loop gets to the request at once; the update then copies
    // nothing, and the next one draws the area again whole.
    static constexpr uint64_t kClosePollInterval = 200;
    bool drawingShouldStop() override;
    bool hostRequestsClose();
    bool hostRequestsResize();
    // Whether the host of any view has a close request waiting: a script
    // that runs long asks (JSRuntimeSetStopCheck).
    static bool anyHostRequestsClose();
    unsigned getChangeFlags() const { return m_changeFlags; }
    // The client rectangle is (0, 0, width, height), each held to
    // 0..32767; until it is set updates are dropped. A new size has the
    // next update draw the view and repaint the client area, lays the
    // document out again and tells it with "SVGResize".
    void setClientRect(long width, long height);
    void updateViewAndDrawRect();
    void adjustChangedAreasVisibleArea(bool all);
    // Scale and origin: client coordinates plus the origin are document
    // device coordinates. A pan tells the document "SVGScroll", a zoom
    // "SVGZoom". A scale that is not a positive finite number is ignored
    // (the current one stays); no origin means (0, 0).
    void setViewport(float scale, const SVGInt16Point* origin) override;
    void scrollViewport(short dx, short dy) override;
    // Scale a and origin (e, f), each held to the 16-bit range; no matrix
    // is the identity.
    void setViewportMatrix(SVGScriptableMatrix* matrix);
    float getViewportScale() const override { return m_scale; }
    SVGInt16Point getViewportOrigin() const override { return m_origin; }
    float getMaxScale() const override { return kMaxScale; }
    float getMinScale() const override { return kMinScale; }
    SVGRectangle getViewRect() override;
    // The part of the client rectangle the document covers at the scale.
    SVGInt16Rect getVisibleRect(float scale) override;
    // The zoom drag's outline in document coordinates (no width: none).
    void setZoomRect(int x, int y, int width, int height) override;

    // Input in client coordinates; the answers are the document's
    // EVENT_ bits (0 without a document).
    unsigned long processMouseEvent(long x, long y, long type, unsigned long modifiers, long button);
    unsigned long processKeyboardEvent(long x, long y, long type, unsigned long modifiers, long charCode,
                                       long keyCode, bool flag);
    unsigned long processFocusEvent(long x, long y, long type, unsigned long modifiers);
    // The topmost element under the client point, or null.
    SVGElementImpl* hitTest(long x, long y);
    bool getHasFocusFlag() const { return m_hasFocus; }
    // Shows the document's cursor value through the cursor support.
    void setCursor(SVGCursor cursor) override;
    // Shows a copy of the context menu through the menu support at the
    // client point (nothing without one) and carries out the choice.
    void doContextMenu(long x, long y);
    // The item of that number in the menu last shown: its action, script
    // and link. 0 (dismissed) and numbers without an item do nothing. The
    // menu's copy goes in every case.
    void doMenuCommand(short command);
    // A command of the menu; checked is the state the item turns to.
    void performMenuAction(const XPString& action, bool checked);
    // Actions whose items every menu of this view hides.
    void banishMenuAction(const XPString& action, bool banish);
    bool isBanishedMenuAction(const XPString& action) const;

    // The text selection: its rectangle goes to the off-screen manager,
    // a new one is scrolled into view. Bounds are document coordinates.
    void updateSelectionRect(const SVGInt16Rect& bounds, bool deferred);
    void selectionShow() override;
    void selectionClear(bool redraw) override;
    // The selected text as UTF-8; null when no text is selected.
    XPString getSelectedText() const;
    // Selects the next match (FIND_ flags); a string that is not found is
    // reported through the message-box support.
    void findText(const XPString& text, unsigned long flags);
    unsigned long getLastFindFlags() const { return m_lastFindFlags; }
    // The document as XML text; null without one.
    XPString getSerializedSVG() const;

    // The save dialog (or, without a dialog support, a save to
    // $HOME/saved.svg or, that being taken, the next free saved-N.svg),
    // the help page and the About box.
    void showSaveAsDialog();
    void showHelpPage();
    void showAboutBox();

    // Draws the rectangle (client coordinates) of the view into the host's
    // pixels, whose top-left pixel `pixels` addresses.
    void renderTo(long x, long y, long width, long height, long bytesPerRow, const XPString& format,
                  const SOMBinary_s& pixels, unsigned long flags);
    // A new tiling renderer of this view's document, which no one holds
    // yet; the flag is not used.
    SOMObject* createTilingRenderer(bool flag);

    // The "SharedOffscreen" procedures.
    static bool setSharedOffscreen(void* renderer, int width, int height, int bytesPerRow,
                                   const char* format, void* pixels);
    static int setHWND(void* renderer, void* window);
    static int startDrawThread(void* renderer, void* argument, void** drawProc, void** notifyProc);
    static void endDrawThread(void* renderer);
    static void scheduleImmediatePaint(void* renderer, long x, long y, long width, long height);

    // The document's animation clock; nothing or 0 without a document.
    void setAnimationClockSlaveMode(bool slave);
    long getAnimationDuration();
    long getAnimationClockTime();
    long getAnimationFrameRenderTime();
    void pauseAnimationClock(bool pause);
    void setAnimationClockTime(long time, long a, long b, bool flag);
    // What the clock reports goes to every animation-status listener.
    void animationDurationChanged(bool indefinite, long duration) override;
    void pauseStateChanged(bool paused, long time) override;
    void muteStateChanged(bool muted, long time) override;

    // Host-context answers served here.
    XPDOMImplementation* getDOMImplementation() override { return &m_implementation; }
    void doSafeAutoUpdateCheck() override { m_autoUpdate.safeCheck(this); }
    void invalidateDevRect(const SVGInt16Rect* area) override;
    void requestLayout() override { scheduleUpdate(0); }
    void signalAnimationUpdate() override { scheduleUpdate(0); }
    void startSeriesOfChanges(bool open) override;
    void endSeriesOfChanges() override;
    void beforeChange() override;
    void afterChange() override;
    bool changeIsSafe() override { return true; }
    int64_t getSystemTime() override;
    XPString getPreferenceString(const XPString& section, const XPString& key) const override;
    void setPreferenceString(const XPString& section, const XPString& key,
                             const XPString& value) override;
    void clearPreferenceEntry(const XPString& section, const XPString& key) override;
    // Binary values as hexadecimal text with a checksum; reading a value
    // that does not check zeroes the buffer and answers false.
    bool getPreferenceStruct(const XPString& section, const XPString& key, void* buffer,
                             unsigned long size) override;
    bool setPreferenceStruct(const XPString& section, const XPString& key, void* buffer,
                             unsigned long size) override;
    // The "Locale" preference "systemLanguage", else "en,eng"; read once.
    XPString getUserSystemLanguage() override;
    void showStatus(const unsigned short* text) override;
    void setTitle(const XPString& title) override;
    void debugModeAlert(const char* text) override;
    bool setFocus(bool focus) override;
    void switchOffAutoUpdateForThisSession() override;
    XPString getAutoUpdatePlatformString() override { return XPString("unix"); }
    bool autoUpdateIsPermittedOnHostInThisSituation() override;
    bool queryUserToUpgrade() override;
    void reloadDocument(unsigned long) override { reload(); }
    // The view is never embedded, so its size is a given zero rather than
    // a default an outer document could fill in.
    SVGLength getEmbeddedWidth() override { return givenZeroLength(); }
    SVGLength getEmbeddedHeight() override { return givenZeroLength(); }
    // The view's documents track no URLs in a manager: a style sheet is
    // fetched by its own instruction and a script by its element, so the
    // view never has to reload a document to let a sheet in.
    SVGURLManager* getSVGURLManager() override { return nullptr; }
    // The first non-empty value of the option in the document's
    // KelvoVistane processing instructions; "" without one.
    XPString getProcessingOption(const XPString& name) const;
    // Whether the host takes UTF-8 in the HTML pages it is given.
    bool supportsUTF8InHTML() const;

    // The localised text of the message key "$$$/key=defaultText".
    XPString getLocalizedString(const XPString& key, const XPString& defaultText) const;
    // Does nothing: the host's debugging hook.
    void debugInit(unsigned long, long) {}

    // Opens the four libraries, registers their entry points and takes the
    // first reference on them; only the first call in a process does
    // anything.
    static void staticInit();
    // Gives back the reference staticInit took (when it took one) and lets
    // the next staticInit run again. The libraries stay loaded.
    static void staticDestroy();
    // The directory holding the maker's libraries, ending in "/", worked
    // out on the first call and kept for the process: KELVO_VISTANE_PATH
    // when set, else the nearest directory beside the engine library (or
    // along its symbolic links) that holds all five libraries, else
    // "/usr/local/derizedi".
    static XPString getTamberLocation();

private:
    ~SVGScriptableRenderer() override;

    static SVGLength givenZeroLength()
    {
        SVGLength zero;
        zero.isDefault = 0;
        return zero;
    }

    // A support setter's common part: false when nothing changed.
    template <class Support>
    bool replaceSupport(Support*& held, Support* support);
    void readHostProperties();
    template <class Listener>
    static void addListener(std::vector<Listener*>& list, Listener* listener);
    template <class Listener>
    static void removeListener(std::vector<Listener*>& list, Listener* listener);
    // Runs the batch, highest priority first.
    void runBatch(SVGActionItem** batch, int count, uint64_t now);
    // Listeners hear that the rectangle (document coordinates) must be
    // drawn or copied.
    void fireViewChanged(const SVGInt16Rect& area);
    // Animates and lays out the document inside a series of changes.
    void layOutChanges();
    // Draws the document into the port for the area (document
    // coordinates), giving up when a close request (or, in an update, a
    // new size) comes. With
    // `showsProgress` a long drawing has the listeners copy what it has
    // drawn so far to the screen now and then (showDrawingSoFar).
    void drawDocumentInto(SVGZygPort* port, const SVGInt16Rect& area, bool showsProgress);
    void showDrawingSoFar();
    // Whether what a drawing into a host buffer has drawn so far is the
    // picture as it will be there: no pass over the pixels after the
    // drawing changes them, and an update copies the area once drawn.
    bool drawingCanBeShownHalfDone(bool hasAlpha) const;
    bool convertsToDisplay() const;
    // Every view lives on this list, for anyHostRequestsClose.
    void listLiveView(bool live);
    void paintInvalidAreas();
    // Whether a new client size changes the layout of the document whose
    // root element this is.
    bool layoutFollowsClientSize(SVGElementImpl* root) const;
    void unlinkName();
    float naturalSize(bool horizontal) const;
    // The fetch behind reload.
    void doReload();
    // The view rectangle last sent to the off-screen manager, else the
    // client rectangle.
    SVGInt16Rect viewRect() const;
    void pan(int dx, int dy);
    void zoom(float ratio);
    // Client to document coordinates, inside the int range.
    int documentX(int64_t x) const;
    int documentY(int64_t y) const;
    bool isDoubleClick(int64_t x, int64_t y, long button, uint64_t now) const;

    // Object model and document.
    XPString m_documentURL;
    SVGDrawDocument* m_document = nullptr;
    // The transfer of a reload in progress, and whether its bytes failed
    // to parse.
    URLConnection* m_reloadConnection = nullptr;
    bool m_reloadParseFailed = false;

    // Rendering.
    SVGZygPort* m_port = nullptr;
    ChangedAreas m_changedAreas;
    SVGUpdateAction m_updateAction;
    float m_pixelsPerInch = 90;
    float m_gamma = 1.8f;
    unsigned long m_renderingOptions = 0;
    float m_mediaOpacity = 1;
    unsigned long m_backgroundARGB = 0x00FFFFFF;
    bool m_higherQuality = true;
    int m_frameInterval = kDefaultFrameInterval;
    struct SharedOffscreen {
        int width = 0;
        int height = 0;
        int bytesPerRow = 0;
        XPString format;
        void* pixels = nullptr;
        int64_t size = 0;
    } m_sharedOffscreen;
    bool m_drawThreadRunning = false;
    // When a drawing asks the host next; whether a close request or a new
    // size stopped drawing in this update; the areas (document
    // coordinates) given up, drawn again by the next update.
    uint64_t m_closePollDue = 0;
    bool m_inDirtyReport = false;
    bool m_drawingGivenUp = false;
    SVGInt16Rect m_stoppedArea;
    SVGDrawingProgress m_drawingProgress;

    // View geometry.
    SVGInt16Rect m_clientRect{0, 0, 500, 500};
    bool m_clientSizeSet = false;
    bool m_viewRectSent = false;
    SVGInt16Rect m_sentViewRect;
    SVGInt16Point m_origin{0, 0};
    float m_scale = 1;
    float m_requestedScale = 1;
    SVGInt16Point m_requestedOrigin{0, 0};
    // Client coordinates; no rectangle has width and height -1.
    struct ZoomRect {
        long x, y, width, height;
    } m_zoomRect{0, 0, -1, -1};

    // Host supports.
    ActionQueueSupport* m_actionQueueSupport = nullptr;
    MenuSupport* m_menuSupport = nullptr;
    CaptionSupport* m_captionSupport = nullptr;
    MessageBoxSupport* m_messageBoxSupport = nullptr;
    CursorSupport* m_cursorSupport = nullptr;
    NavigationSupport* m_navigationSupport = nullptr;
    CommonDialogSupport* m_commonDialogSupport = nullptr;
    SVGDialogSupport* m_svgDialogSupport = nullptr;
    HostActionSupport* m_hostActionSupport = nullptr;
    ScriptEngineLoader* m_scriptEngineLoader = nullptr;
    URLLoader* m_urlLoader = nullptr;
    HostProperties* m_hostProperties = nullptr;
    KBDFocusSupport* m_focusSupport = nullptr;
    OffscreenManager* m_offscreenManager = nullptr;

    // Listeners.
    std::vector<AnimationStatusListener*> m_animationListeners;
    std::vector<ViewListener*> m_viewListeners;

    // Defaults for the document.
    XPString m_defaultFontFamily;
    float m_defaultFontSize = 12;
    XPString m_defaultStatus;
    unsigned long m_defaultStatusPriority = kNoStatusPriority;

    // Input: client positions of the last press and release, the last
    // button, the view clock at the last press (0: none, or it made a
    // double click), whether a button is down as far as the document
    // knows, and whether the view has the keyboard focus.
    int64_t m_lastPressX = 0;
    int64_t m_lastPressY = 0;
    int64_t m_lastReleaseX = 0;
    int64_t m_lastReleaseY = 0;
    long m_lastButton = 0;
    uint64_t m_lastPressTime = 0;
    bool m_buttonHeld = false;
    bool m_hasFocus = false;
    SVGViewCursors m_cursors;

    // The context menu: the document (counted), the copy last shown
    // (counted; until its command has run), the banished actions, the
    // client point the menu opened at and the point menu zooms centre on.
    struct MenuFacts;
    void prepareMenuItem(XPElement& item, const MenuFacts& facts);
    void releaseMenuCopy();
    void doZoom(bool in);
    SVGScriptXMLDocument* m_contextMenu = nullptr;
    XPDocument* m_menuCopy = nullptr;
    std::vector<XPString> m_banishedMenuActions;
    SVGInt16Point m_menuPoint{0, 0};
    SVGInt16Point m_zoomCenter{0, 0};

    // Find and the selection rectangle last sent (document coordinates).
    unsigned long m_lastFindFlags = 0;
    SVGInt16Rect m_selectionRect;

    // The queue and flags.
    SVGActionQueue m_queue;
    bool m_actionQueueEnabled = true;
    bool m_reloadPending = false;
    bool m_inAnimation = false;
    bool m_fullScreen = false;
    bool m_urlLoadingDisabled = false;
    unsigned m_changeFlags = 0;
    int m_changeNesting = 0;

    // Naming.
    XPString m_instanceName;
    SVGScriptableRenderer* m_nextNamed = nullptr;

    // The document keeps a pointer to the implementation: as a member it
    // outlives the document, which the destructor's body deletes.
    SVGImplementation m_implementation;
    SVGAutoUpdate m_autoUpdate;
    AsyncPostStatusImpl* m_pendingPosts = nullptr;

    // Scripts.
    // The engines, the window and the script documents go, in that order.
    void endScriptObjects();
    SVGScriptEngineTable m_scriptEngines;
    InternalJavaScriptEngine* m_internalEngine = nullptr;
    XPEvent* m_currentEvent = nullptr;
    SVGWindowObject* m_window = nullptr;
    SVGEvalAction* m_runningTimer = nullptr;
    std::vector<SVGScriptXMLDocument*> m_scriptDocuments;
    XPString m_userSystemLanguage;

    // Saves and the source page.
    void endDocumentFileWork();
    bool m_saveSnapshot = false;
    XPString m_sourcePage;
    std::vector<SVGDocumentFileRequest*> m_documentFileRequests;

    static unsigned s_uInstanceCount;
    static SVGScriptableRenderer* s_namedInstanceList;
};

#endif // SVG_SCRIPTABLE_RENDERER_H
