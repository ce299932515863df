// The svg element: the root of every document and any nested svg. It
// establishes a viewport (its x, y, width and height, or the host's view
// for the document element) mapped to user space by viewBox and
// preserveAspectRatio, clipped by "overflow" and "clip" when nested, and
// draws, lays out and hit-tests its children inside it. It also answers
// the drawing document's zoom-and-pan and viewport questions and carries
// the animation controls of the DOM's svg element. In a document it carries
// the animation timeline of its subtree (its own, or its parent svg's when
// "timeline" is inherit) and pauses it by its "pause" value.
#ifndef SVG_DRAW_SVG_ELEMENT_H
#define SVG_DRAW_SVG_ELEMENT_H

#include "SVGDrawViewportElement.h"
#include "SVGLength.h"
#include "SVGRectangle.h"
#include "SVGScriptablePoint.h"

class CTimeline;
class SVGScriptableMatrix;
class SVGScriptableRect;
class XPElement;

class SVGDrawSVGElement : public SVGDrawViewportElement {
public:
    // The point scripts see as currentTranslate: the document element's
    // pan, read from and written to the host's viewport origin.
    class LivePoint : public SVGScriptablePoint {
    public:
        explicit LivePoint(SVGDrawSVGElement* owner) : m_owner(owner) {}
        // The point belongs to the element.
        void cleanup() override {}
        float getX() const override;
        float getY() const override;
        void setX(float x) override;
        void setY(float y) override;

    private:
        SVGContext* hostOfDocumentElement() const;
        // Moves the host's view so that the point reads `value` on one axis.
        void panTo(float value, bool horizontal);

        SVGDrawSVGElement* m_owner;
    };

    explicit SVGDrawSVGElement(const SVGElementArguments& arguments);
    // Copies the element alone: a copy joins no svg tree and has no
    // timeline until it is inserted.
    SVGDrawSVGElement(const SVGDrawSVGElement& other);
    SVGDrawSVGElement& operator=(const SVGDrawSVGElement&) = delete;

    int getClass() const override { return 53; }
    XPNode* cloneNodeShallow() const override;
    int getSVGElementType() const override { return 2; }
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    bool hitTest(SVGPort* port, short x, short y, HitDetails* details) override;
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;
    bool transformLayout(SVGPort& port, const SVGMatrix& matrix) override;
    // An svg element has no transform of its own.
    const SVGMatrix* getTransform(ValuesBlockSelector) const override { return nullptr; }
    const SVGMatrix* getTransform() const override { return nullptr; }
    void setTransform(const SVGMatrix*, ValuesBlockSelector) override {}
    void setElementChanged(bool changed, bool notifyParent) override;
    void childElementChanged(const SVGInt16Rect& area) override;
    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;
    void traitValueChanged(ValuesBlockSelector block, int atom) override;
    // Saving a document is the view's business; the element keeps nothing.
    virtual void saveAs(const XPString&, const XPString&, SVGRectangle*, long, long) {}

    // Its parent node is its owner document.
    bool isDocumentElement() const;
    const SVGRectangle& getViewBox() const;
    int32_t getPreserveAspectRatioAlign() const;
    int32_t getPreserveAspectRatioMeet() const;
    SVGLength getX() const;
    SVGLength getY() const;
    SVGLength getWidth() const;
    SVGLength getHeight() const;
    // Whether the user may zoom and pan the document.
    bool getAllowZoomAndPan() const;
    CTimeline* getTimeline() const { return m_timeline; }
    // "timeline": inherit 0, independent 1.
    int32_t getTimelineMode() const;
    // "pause": none 0, all 1, dependents 2; and the document time of its
    // last change.
    int32_t getPause() const;
    int32_t getPauseTime() const;

    // The tree of svg elements in a document, which carries the timelines.
    SVGDrawSVGElement* getParentSVG() const { return m_parentSVG; }
    void addDescendantSVG(SVGDrawSVGElement* svg);
    void removeDescendantSVG(SVGDrawSVGElement* svg);
    // Pauses the own timeline when an ancestor pauses all or this element
    // pauses at all, and passes the pause on to the descendant svg elements.
    void setPause(bool pausedByAncestor, long time);

    // The document element's view, else the element's lengths; sized by
    // the use element that draws it, or by the embedding host.
    void computeViewPortMatrixAndRect(SVGPort* port, SVGMatrix* matrix,
                                      SVGRectangle* rect) const override;
    // The viewport rectangle the drawing document asks for.
    void getViewportRectangle(const CParentLink* link, SVGRectangle* rect, bool honourOverflow,
                              float scale) const;
    // Lengths relative to the host's view and default font.
    float convertSVGLength(const CParentLink* link, const SVGLength& length,
                           SVGPort::LengthType type) const;
    float getFloatFontSize(const CParentLink* link) const;

    // The viewport from four lengths, a viewBox and its fit, shared with
    // the symbol element: the document element takes the host's view
    // instead of x, y, width and height (its own lengths without a host).
    static void computeViewportFromLengths(SVGPort* port, const SVGElementImpl& element,
                                           const SVGLength& x, const SVGLength& y,
                                           const SVGLength& width, const SVGLength& height,
                                           const SVGRectangle& viewBox, int32_t align,
                                           int32_t meet, bool documentElement,
                                           SVGMatrix* matrix, SVGRectangle* rect);

    // The script members. Those that control animation throw the object
    // model's invalid-state error (code 11) on an element that is not the
    // document element.
    float getCurrentScale() const;
    void setCurrentScale(float scale);
    void pauseAnimations();
    void unpauseAnimations();
    bool animationsPaused() const;
    float getCurrentTime();
    // Seeks to t seconds when 0 <= t < 1073741.875; anything else is
    // ignored.
    void setCurrentTime(float t);
    void deselectAll();
    LivePoint* getCurrentTranslate() { return &m_currentTranslate; }
    SVGScriptablePoint* createSVGPoint() const;
    SVGScriptableMatrix* createSVGMatrix() const;
    SVGScriptableRect* createSVGRect() const;
    // The owner document's element of that id; null without one.
    XPElement* getElementById(const XPString& id) const;

protected:
    // The document element is never clipped by "overflow"; its viewport is
    // recorded at the host's scale.
    bool clipsToViewport() const override { return !isDocumentElement(); }
    void adjustViewportForPort(SVGRectangle& rect) const override;

private:
    // Throws unless this is the document element of a drawing document.
    void requireDocumentElement() const;
    // A document element of zero width or height disables rendering: it
    // draws and hits nothing (a negative length is refused when parsed).
    bool rendersNothing() const;
    // Whether an ancestor svg pauses everything below it.
    bool pausedByAncestor() const;
    bool ownsTimeline() const;
    // Records below this element whether an ancestor pauses all, and with
    // `applyToTimelines` pauses or resumes the timelines owned there.
    void propagatePause(bool pausedByAncestor, long time, bool applyToTimelines);
    void markAnimationDurationStale() const;

    SVGDrawSVGElement* m_parentSVG = nullptr;
    SVGDrawSVGElement* m_nextSiblingSVG = nullptr;
    SVGDrawSVGElement* m_firstDescendantSVG = nullptr;
    CTimeline* m_timeline = nullptr;
    LivePoint m_currentTranslate{this};
    // Whether an ancestor svg pauses all, as the last pause walk found.
    bool m_pausedByAncestor = false;
};

#endif // SVG_DRAW_SVG_ELEMENT_H
