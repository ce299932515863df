// The document class made for every viewed image: an SVG document that
// lays out and draws into a rendering port, owns its animation timeline,
// element factories, selection and per-element cache directory, and
// shares the process-wide render cache and colour manager with every other
// drawing document.
//
// Not here yet (stand-ins until their issues): input events, zoom, pan,
// links, selection and find; the viewport rectangle of the root svg
// element; the audio engine's silence switch. The animation timeline is
// the stand-in of CDocumentAnimatorList.h.
#ifndef SVG_DRAW_DOCUMENT_H
#define SVG_DRAW_DOCUMENT_H

#include <cstdint>

#include "CDocumentAnimatorList.h"
#include "SVGDocument.h"
#include "SVGLayout.h"
#include "ValuesBlockSelector.h"

class ChangedAreas;
class SVGCache;
class SVGColorMgr;
class SVGDrawElementFactory;
class SVGElementImpl;
class SVGMatrix;
class SVGPort;
class SVGSelectionData;
class UDirectory;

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
    // The selection element draws its selection, in XOR when highlighting.
    virtual void drawSelection(SVGPort* port, bool highlight) const;
    // The defaults come from the host context: these do nothing.
    virtual void setDefaultTextAntiAliasing(bool) {}
    virtual void setDefaultShapeAntiAliasing(bool) {}
    virtual void setDefaultImageAntiAliasing(bool) {}
    // Marks the whole tree changed, so that the next layout recomputes it.
    virtual void resetDevInfo();
    // The process-wide render cache; null while caching is off.
    virtual SVGCache* getSVGCache() const { return s_svgCache; }

    // The root element when it is an svg element, else null.
    SVGElementImpl* getDrawDocumentElement() const { return getSVGDocumentElement(); }
    // The root element's layout shortcut; false without a root.
    bool transformLayout(SVGPort& port, const SVGMatrix& matrix);
    // The root of the cache directory, made on first request (null when
    // the rendering layer is not there or memory runs out).
    UDirectory* getUDirectoryRoot();
    // Frees the sprite of every element that holds one, below the elements
    // that hold animated content.
    void resetAllSprites();

    CDocumentAnimatorList* getDocumentAnimatorList() const { return m_animatorList; }
    SVGDrawElementFactory* getElementFactory() const { return m_elementFactory; }
    SVGColorMgr* getColorMgr() const { return m_colorMgr; }

    // The selection: the element holding it and its range (owned).
    SVGElementImpl* getSelection() const { return m_selection; }
    SVGSelectionData* getSelectionData() const { return m_selectionData; }
    // Takes over the data; a previous one is freed.
    void setSelection(SVGElementImpl* element, SVGSelectionData* data);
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

private:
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
    bool m_buttonDown = false;
    bool m_hasFocus = false;
    UDirectory* m_directoryRoot = nullptr;
    CDocumentAnimatorList* m_animatorList = nullptr;
    bool m_paused = false;
    bool m_muted = false;
    CAnimationCallback* m_animationHost = nullptr;
    SVGDrawElementFactory* m_elementFactory = nullptr;
    SVGColorMgr* m_colorMgr = nullptr;

    static int32_t s_numDocumentsInUse;
    static SVGCache* s_svgCache;
};

#endif // SVG_DRAW_DOCUMENT_H
