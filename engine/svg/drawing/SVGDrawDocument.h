// The document class made for every viewed image: an SVG document that
// lays out and draws into a rendering port, owns its animation timeline,
// element factories, selection and per-element cache directory, and
// shares the process-wide render cache and colour manager with every other
// drawing document.
//
// The host's mouse, key and focus input becomes DOM events and cursors in
// SVGDrawDocumentInput.cpp, zoom and pan in SVGDrawDocumentZoomPan.cpp,
// links in SVGDrawDocumentLinks.cpp; the selection and the find command
// are in SVGDrawDocumentFind.cpp.
#ifndef SVG_DRAW_DOCUMENT_H
#define SVG_DRAW_DOCUMENT_H

#include <cstdint>

#include "CDocumentAnimatorList.h"
#include "SVGCursor.h"
#include "SVGDocument.h"
#include "SVGInt16Point.h"
#include "SVGInt16Rect.h"
#include "SVGLayout.h"
#include "SVGRectangle.h"
#include "ValuesBlockSelector.h"

class ChangedAreas;
class HitDetails;
class SVGCache;
class SVGColorMgr;
class SVGDrawElementFactory;
class SVGElementImpl;
class SVGLinkDest;
class SVGMatrix;
class SVGPort;
class SVGSelectionData;
class SystemClipboard;
class UDirectory;
class XPElement;
class XPUString;

class SVGDrawDocument : public SVGDocument {
public:
    // The render cache's sizes when the preferences give none.
    static const int32_t kDefaultMaxCacheSize = 5242880;
    static const int32_t kDefaultAfterPurgeSize = 4194304;

    // The first drawing document of the process reads the cache
    // preferences and makes the render cache.
    explicit SVGDrawDocument(SVGContext* context);
    // For cloneNodeShallow: a fresh timeline and factory set; counted as a
    // live document without making a render cache.
    SVGDrawDocument(const SVGDrawDocument& other);
    SVGDrawDocument& operator=(const SVGDrawDocument&) = delete;
    // The last live drawing document takes the render cache with it.
    ~SVGDrawDocument() override;

    int getClass() const override { return 51; }
    XPNode* cloneNodeShallow() const override;
    // A new root svg element asks the host for a layout.
    XPNode* insertXPBefore(XPNode* newChild, XPNode* refChild) override;
    // Forgets the element as mouse, cursor and selection element.
    void elementBeingRemoved(SVGElementImpl* element) override;
    // Also starts the main timeline at 0.
    void documentLoaded() override;
    int32_t getMainTimelineTime() const override;
    // Brings the animators up to date, completes the load and animates
    // once when there are animators.
    void onAfterParse(bool runScripts) override;

    // The animation clock, forwarded to the timeline.
    void setAnimationClockSlaveMode(bool slave) override;
    // The host stays the caller's.
    void setHost(CAnimationCallback* host) override;
    // -1 for a timeline whose animations never end.
    long getAnimationDuration() override;
    long getAnimationClockTime() override;
    long getAnimationFrameRenderTime() override;
    void setAnimationClockTime(long time, long a, long b, bool flag) override;
    void pauseAnimationClock(bool pause) override;
    // Pauses at the last displayed time or at the current time (animated
    // through), telling the host when asked; the mute state is applied
    // again in any case.
    void pauseDocument(bool pause, bool atLastDisplayedTime, bool tellHost);
    void muteDocument(bool mute);
    bool isPaused() const { return m_paused; }
    bool isMuted() const { return m_muted; }
    bool hasAnimators() const { return m_animatorList && m_animatorList->hasAnimators(); }
    CAnimationCallback* getAnimationCallback() const { return m_animationHost; }

    // Layout and drawing. Nothing is laid out or drawn without a root svg
    // element or while an external style sheet is awaited.
    // The device bounds (relative to the port's origin) and status of
    // what was laid out; changed areas go to the list when one is given.
    virtual SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block,
                               SVGLayoutStatusValue status);
    virtual void draw(SVGPort* port, ValuesBlockSelector block);
    // As draw, for a document shown by an image element of another one:
    // no clip rectangle and no root transform.
    virtual void drawEmbeddedImageDocument(SVGPort* port, ValuesBlockSelector block);
    // Whether the last draw of this document lost part of its picture
    // because memory ran out (in the engine or the graphics manager): the
    // picture must then not be taken for the document's.
    bool lastDrawingFailed() const { return m_lastDrawingFailed; }
    // The selection element draws its selection, in XOR when highlighting.
    virtual void drawSelection(SVGPort* port, bool highlight) const;
    // The defaults come from the host context: these do nothing.
    virtual void setDefaultTextAntiAliasing(bool) {}
    virtual void setDefaultShapeAntiAliasing(bool) {}
    virtual void setDefaultImageAntiAliasing(bool) {}
    // Marks the whole tree changed, so that the next layout recomputes it.
    virtual void resetDevInfo();
    // The process-wide render cache; null while caching is off.
    SVGCache* getSVGCache() const override { return s_svgCache; }

    // The root element when it is an svg element, else null.
    SVGElementImpl* getDrawDocumentElement() const { return getSVGDocumentElement(); }
    // The root svg element's viewport rectangle at that scale (honouring
    // its "overflow" when asked); the empty rectangle without a root.
    void getViewportRectangle(SVGRectangle* rect, bool honourOverflow, float scale) const;
    // The root element's layout shortcut; false without a root.
    bool transformLayout(SVGPort& port, const SVGMatrix& matrix);
    // The root of the cache directory, made on first request (null when
    // the rendering layer is not there or memory runs out).
    UDirectory* getUDirectoryRoot();
    // Frees the sprite of every element that holds one, below the elements
    // that hold animated content.
    void resetAllSprites();

    CDocumentAnimatorList* getDocumentAnimatorList() const { return m_animatorList; }
    // Takes over the list in place of the document's own, which goes with
    // its host, slave mode and animator lists carried over (a test's list
    // stands where the document's clock was).
    void replaceDocumentAnimatorList(CDocumentAnimatorList* list);
    SVGDrawElementFactory* getElementFactory() const { return m_elementFactory; }
    SVGColorMgr* getColorMgr() const { return m_colorMgr; }

    // The selection: the element holding it and its range (owned).
    SVGElementImpl* getSelection() const { return m_selection; }
    SVGSelectionData* getSelectionData() const { return m_selectionData; }
    // Takes over the data; a previous one is freed. The host hears that
    // the old selection goes (true when the element stays the same) and
    // that a new one is to be shown.
    void setSelection(SVGElementImpl* element, SVGSelectionData* data);
    void copySelectionToClipboard(SystemClipboard* clipboard);
    bool isTextSelected() const;
    // The selection's device bounds; the empty rectangle without one.
    SVGInt16Rect getSelectionBoundsDev(SVGPort* port, SVGInt16Point* offset) const;

    // Find flags, also handed to each element's own text search.
    enum FindFlag : unsigned int { kFindBackwards = 1, kFindMatchCase = 2, kFindWrap = 8 };
    // Selects the next match after the current text selection (from the
    // top without one); true when one was found.
    bool findAndSelectNext(const XPUString* text, unsigned int flags);
    // Walks the tree in document order (reverse when backwards) from the
    // node, directory and position given (the document's start when the
    // node is null), through use-element instances; true with the match's
    // node, directory and position written back.
    bool findInTree(const XPUString* text, unsigned int flags, XPNode** node,
                    UDirectory** directory, int* position);

    // Input. Every operation takes the port, the host's modifier flags
    // and device coordinates, and answers the dispatch result bits.
    enum ModifierFlag : int {
        kButton1Held = 1,
        kShiftKey = 8,
        kControlKey = 16,
        kAltKey = 32,
        // No zoom, pan or link following; a press is not a held button.
        kGesturesOff = 64,
        // A press pans, arrow-key releases pan, no DOM mouse events.
        kPanModifier = 128
    };
    enum DispatchResult : int { kEventHadTarget = 1, kPropagationStopped = 2, kDefaultPrevented = 4 };
    // A move of at most this many device pixels on an axis is no move.
    static const int kDragThreshold = 3;

    // The topmost element under the point, or null.
    SVGElementImpl* elementAt(SVGPort* port, short x, short y, HitDetails* details) const;
    // Hit-tests, remembers the element and its handler, and dispatches.
    int processMouseEvent(const XPString& type, SVGPort* port, int flags, int button, int x,
                          int y, short detail, long time, unsigned int sequence);
    int processMouseEvent(XPElement* target, const XPString& type, SVGPort* port, int flags,
                          int button, int x, int y, short detail, const HitDetails& details,
                          long time, unsigned int sequence, bool canBubble, bool cancelable,
                          XPElement* relatedTarget);
    int mouseDown(SVGPort* port, int flags, int button, int x, int y);
    int mouseDblClick(SVGPort* port, int flags, int button, int x, int y);
    // `synthesized`: the host made the release up; it never clicks.
    int mouseUp(SVGPort* port, int flags, int button, int x, int y, bool synthesized);
    int mouseMoved(SVGPort* port, int flags, int x, int y);
    int mouseDragged(SVGPort* port, int flags, int x, int y);
    void mouseExit(SVGPort* port);
    int keyPress(SVGPort* port, int flags, int x, int y, unsigned long keyCode,
                 unsigned long charCode);
    int keyDown(SVGPort* port, int flags, int x, int y, unsigned long keyCode,
                unsigned long charCode, bool updateCursorFirst);
    int keyUp(SVGPort* port, int flags, int x, int y, unsigned long keyCode,
              unsigned long charCode, bool updateCursorFirst);
    int processKeyEvent(const XPString& type, SVGPort* port, int flags, int x, int y,
                        unsigned long keyCode, unsigned long charCode, long time,
                        unsigned int sequence);
    int focusIn(SVGPort* port, int flags, int x, int y);
    int focusOut(SVGPort* port, int flags, int x, int y);
    // The cursor for the point and modifiers, without motion.
    void updateCursor(SVGPort* port, int flags, int x, int y);
    SVGCursor getCursorForFlags(int flags) const;
    bool allowZoomAndPan() const;
    void doZoom(SVGPort* port);
    void doPan(SVGPort* port);
    void drawDragRect(SVGPort* port);
    // Follows the link under the pointer (to the target given, else the
    // link's own).
    void doLink(const XPString& target);
    // A fragment naming an animation element starts it; anything else
    // but a javascript URL goes to the host.
    void doLink(const XPString& url, const XPString& target);
    SVGElementImpl* getElementAtMouseAfterEvent() const { return m_elementAtMouse; }
    SVGElementImpl* getElementAtMouse() const { return m_elementAtMouse; }
    void setElementAtMouse(SVGElementImpl* element) { m_elementAtMouse = element; }
    SVGElementImpl* getCursorElement() const { return m_cursorElement; }
    void setCursorElement(SVGElementImpl* element) { m_cursorElement = element; }
    bool getHasFocus() const { return m_hasFocus; }
    void setHasFocus(bool focus) { m_hasFocus = focus; }
    // Moves both points of the drag.
    void offsetDragCoords(int dx, int dy)
    {
        m_dragStartX += dx;
        m_dragCurrentX += dx;
        m_dragStartY += dy;
        m_dragCurrentY += dy;
    }
    // Whether a press is in progress, with the point it started at.
    bool isMouseDragged(int* x, int* y) const
    {
        *x = m_dragStartX;
        *y = m_dragStartY;
        return m_buttonDown;
    }

    // Live drawing documents, clones included.
    static int32_t numDocumentsInUse() { return s_numDocumentsInUse; }

    // What one walk of the document may expand in all, so that references
    // that fan out cannot take forever: use instances (ten uses per level
    // over nine levels), and content drawn through references (a mask
    // whose content draws the mask below it twice, level after level; the
    // same through markers and clip paths), each kind from a budget of its
    // own. Drawing, layout, hit tests, searches and getBBox
    // each start new budgets.
    enum Expansion { kUseInstance, kReferencedContent, kExpansionKinds };
    static const int32_t kMaxExpansions = 100000;
    void resetExpansionBudgets() const;
    // Takes `count` expansions of the kind from its budget; false, with the
    // budget spent, when fewer are left (a drawing that meets a refusal
    // tells the host once, through SVGLeftOutContent).
    bool takeExpansion(Expansion kind, int32_t count = 1) const;
    // The same for an element of any document: one outside a drawing
    // document has no budget to spend.
    static bool takeExpansion(const XPNode& element, Expansion kind, int32_t count = 1);
    // What each budget starts a walk with; a test makes it small.
    void setExpansionLimit(int32_t limit) { m_expansionLimit = limit; }

private:
    // One UI event to the target (nothing with the pan modifier or without
    // a target): heard by listeners once the load event has fired, then,
    // unless prevented, handled by the hit's handler.
    int dispatchUIEvent(XPElement* target, const XPString& type, SVGPort* port, int flags,
                        int button, int x, int y, short detail, const HitDetails& details,
                        unsigned long keyCode, unsigned long charCode, long time,
                        unsigned int sequence, bool canBubble, bool cancelable,
                        XPElement* relatedTarget);
    // The zoom or pan kind a press with these modifiers starts.
    SVGCursor zoomOrPanCursor(SVGPort* port, int flags) const;
    // The pan step of a drag to (x, y), with Shift locking one axis.
    void panStep(int flags, int x, int y);
    // A press in progress that zooms or pans.
    bool zoomOrPanPressed() const;
    // The element lies in a link: its destination is written.
    static bool linkDestOf(const SVGElementImpl* element, SVGLinkDest& dest);
    // A move beyond the drag threshold on one axis.
    static bool beyondDragThreshold(int64_t extent)
    {
        return extent > kDragThreshold || extent < -kDragThreshold;
    }

    // Reads the cache preferences through the host and makes the render
    // cache, unless they turn caching off.
    static void createRenderCache(SVGContext* context);
    // Counts this document in and takes the colour manager.
    void joinProcessState();
    // The root's draw; in the view, clipped to the port's clip rectangle
    // when that helps and with the root's transform.
    void drawRoot(SVGPort* port, ValuesBlockSelector block, bool inView);

    SVGElementImpl* m_elementAtMouse = nullptr;
    SVGElementImpl* m_cursorElement = nullptr;
    SVGElementImpl* m_selection = nullptr;
    SVGSelectionData* m_selectionData = nullptr;
    int32_t m_dragStartX = 0;
    int32_t m_dragStartY = 0;
    int32_t m_dragCurrentX = 0;
    int32_t m_dragCurrentY = 0;
    int32_t m_mouseMode = kSVGCursorArrow;
    int32_t m_panState = 0;
    bool m_buttonDown = false;
    bool m_doubleClick = false;
    // A listener prevented the press's default: its release follows no
    // link.
    bool m_pressPrevented = false;
    bool m_hasFocus = false;
    // Kept between key events: the pan modifier and Shift of the last one.
    bool m_keyPanModifier = false;
    bool m_keyShift = false;
    UDirectory* m_directoryRoot = nullptr;
    CDocumentAnimatorList* m_animatorList = nullptr;
    bool m_paused = false;
    bool m_muted = false;
    CAnimationCallback* m_animationHost = nullptr;
    SVGDrawElementFactory* m_elementFactory = nullptr;
    SVGColorMgr* m_colorMgr = nullptr;
    int32_t m_expansionLimit = kMaxExpansions;
    mutable int32_t m_expansionsLeft[kExpansionKinds] = {kMaxExpansions, kMaxExpansions};
    // The kinds of content the last layout left out (SVGLeftOutContent),
    // told after each drawing that follows it.
    unsigned m_leftOutByLayout = 0;
    bool m_lastDrawingFailed = false;

    static int32_t s_numDocumentsInUse;
    static SVGCache* s_svgCache;
};

#endif // SVG_DRAW_DOCUMENT_H
