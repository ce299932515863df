// The view object (class "SVGRenderer"): one per view the host shows. The
// host hands it its supports (timers, listeners, properties...), feeds it
// a document and asks it for pixels; towards its document it is the host
// context. Everything that must happen later is an action in its queue,
// run when the host's timer calls processActionQueue.
//
// Its process-wide part loads the maker's libraries from the engine's
// directory and starts them once per process.
//
// Not here yet (stand-ins until their issues): input events and cursors,
// the context menu, script engines and the window object, the reload that
// fetches the document URL, zoom and pan (the view rectangle is the client
// rectangle at the origin), find and serialisation. Their host supports
// are held and released, nothing more.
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
#include "SVGImplementation.h"
#include "SVGInt16Point.h"
#include "SVGInt16Rect.h"
#include "SVGViewActions.h"
#include "URLReceiver.h"
#include "XPMemory.h"
#include "XPString.h"

class AsyncPostStatusImpl;
class CacheEntryReceiver;
class SVGDocumentFileRequest;
class SVGDrawDocument;
class SVGElementImpl;
class SVGZygPort;
class XMLDocument;
class XPEvent;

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
    XPString getDocumentURL() const { return m_documentURL; }
    void setDocumentURL(const XPString& url) { m_documentURL = url; }
    XPString getSrc() const { return m_documentURL; }
    XPString getURL() const override { return m_documentURL; }
    XPString getDomain() const override;
    SVGZygPort* getPort() const { return m_port; }
    SVGDrawDocument* getDrawDocument() const { return m_document; }
    SVGDocument* getDocument() override;
    short getWidth() const { return static_cast<short>(m_clientRect.right - m_clientRect.left); }
    short getHeight() const { return static_cast<short>(m_clientRect.bottom - m_clientRect.top); }
    int getConstrThreadId() const { return 0; }
    // Stand-ins until scripts, menus and URL transfers come: there is no
    // window object, event object or context-menu document yet, and
    // nothing to unload.
    SOMObject* getWindow() { return nullptr; }
    XPEvent* getEvtObject() const { return nullptr; }
    XMLDocument* getDefaultContextMenu() { return nullptr; }
    void unloadScriptEngines() {}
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
    void documentWriteString(const XPString& text);
    void documentClose(bool abort = false);
    void reportDocumentLoaded();
    void startDocument();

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
    unsigned getChangeFlags() const { return m_changeFlags; }
    // The client rectangle is (0, 0, width, height); until it is set
    // updates are dropped. A new size repaints the client area, lays the
    // document out again and tells it with "SVGResize".
    void setClientRect(long width, long height);
    void updateViewAndDrawRect();
    void adjustChangedAreasVisibleArea(bool all);
    SVGInt16Point getViewportOrigin() const override { return m_origin; }
    // The client rectangle, at any scale, until zoom and pan come.
    SVGInt16Rect getVisibleRect(float scale) override;

    // Draws the rectangle (client coordinates) of the view into the host's
    // pixels, whose top-left pixel `pixels` addresses.
    void renderTo(long x, long y, long width, long height, long bytesPerRow, const XPString& format,
                  const SOMBinary_s& pixels, unsigned long flags);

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
    void paintInvalidAreas();
    // Whether a new client size changes the layout of the document whose
    // root element this is.
    bool layoutFollowsClientSize(SVGElementImpl* root) const;
    void unlinkName();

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

    // View geometry.
    SVGInt16Rect m_clientRect{0, 0, 500, 500};
    bool m_clientSizeSet = false;
    bool m_viewRectSent = false;
    SVGInt16Rect m_sentViewRect;
    SVGInt16Point m_origin{0, 0};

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
    bool m_hasFocus = false;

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

    // Saves and the source page.
    void endDocumentFileWork();
    bool m_saveSnapshot = false;
    XPString m_sourcePage;
    std::vector<SVGDocumentFileRequest*> m_documentFileRequests;

    static unsigned s_uInstanceCount;
    static SVGScriptableRenderer* s_namedInstanceList;
};

#endif // SVG_SCRIPTABLE_RENDERER_H
