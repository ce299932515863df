// The device rectangles of one view that must be redrawn and then copied
// to the screen. Layout and the view object add areas to the changed list;
// the view object takes that list as a batch to draw (drawStart,
// getAreaToDraw), moves the drawn areas to the paint list (drawComplete)
// and copies them to the screen one by one (getAreaToBePainted).
//
// Areas are merged as they arrive: a new area that touches or overlaps an
// entry joins it when their union is less than three times their summed
// areas, so many small neighbouring changes become a few rectangles
// without covering much that did not change. Entries come out last first.
#ifndef CHANGED_AREAS_H
#define CHANGED_AREAS_H

#include <cstdint>

#include "CDrawThreadChecker.h"
#include "RecordVector.h"
#include "SVGInt16Rect.h"
#include "XPMemory.h"

class ChangedAreas : public CDrawThreadChecker, public XPAllocated {
public:
    // One entry of a list: the rectangle, and the area that counts for
    // merging and coverage.
    struct _ChangedArea {
        SVGInt16Rect rect;
        float area = 0;
    };
    typedef RecordVector<_ChangedArea> AreaList;

    // The draw states.
    enum DrawState : int32_t {
        kIdle = 0,    // no batch
        kDrawing = 1, // a batch was taken and is not complete
        kDrawn = 2    // drawn areas wait in the paint list
    };

    // Throws std::bad_alloc when the lists' first slots cannot be had.
    ChangedAreas() = default;
    ChangedAreas(const ChangedAreas&) = delete;
    ChangedAreas& operator=(const ChangedAreas&) = delete;
    virtual ~ChangedAreas() = default;

    // Empties the changed and paint lists (not a batch being drawn) and
    // clears the ignore-next flag.
    void clearChangedAreas();
    // Empties all three lists and clears the ignore-next flag.
    void resetState();
    // The whole visible area replaces whatever changed.
    void entireVisibleAreaChanged();
    // Records the area, clipped to the visible area, unless it is empty or
    // the ignore-next flag drops it (and clears itself).
    void addChangedArea(const SVGInt16Rect& area);
    // Records the area for copying to the screen, clipped when asked.
    void addAreaToPaint(const SVGInt16Rect& area, bool clip);
    // Moves every changed entry, clips it to the visible area and drops
    // what is left empty.
    void offsetChangedAreas(int dx, int dy);
    // A new visible area clips every changed entry to itself.
    void setVisibleArea(const SVGInt16Rect& area);
    const SVGInt16Rect& getVisibleArea() const { return m_visibleArea; }
    // The next area given to addChangedArea is dropped: layout sets it
    // before it reports a rectangle that must not count as changed.
    void ignoreNextArea(bool ignore) { m_ignoreNext = ignore; }
    // Walks the changed list last first without removing anything;
    // `restart` begins again at the last entry. False at the end.
    bool getChangedArea(SVGInt16Rect& area, bool restart);

    // Takes the changed list as the batch to draw; false, with nothing
    // changed, when it is empty.
    bool drawStart();
    // The batch's entries, last first; they stay in the batch.
    bool getAreaToDraw(SVGInt16Rect& area);
    // The batch moves to the paint list.
    void drawComplete();
    // The batch is dropped; the state stays as it is.
    void drawAbort();
    // Pops the paint list's last entry; an empty list ends the cycle
    // (state idle) and answers false.
    bool getAreaToBePainted(SVGInt16Rect& area);

    // The changed list's share of the visible area, at most 1; 1 for an
    // empty visible area.
    float getChangedCoverage() const;
    bool hasChangedAreas() const { return !m_changed.empty(); }
    bool hasRefreshAreas() const { return !m_paint.empty(); }
    bool readyToRefresh() const { return m_drawState != kDrawing; }
    int32_t getDrawState() const { return m_drawState; }
    // Subtracted from every area added to any list.
    void setOrigin(int x, int y)
    {
        m_originX = x;
        m_originY = y;
    }

    // The lists as they stand.
    const AreaList& getChangedList() const { return m_changed; }
    const AreaList& getDrawingList() const { return m_drawing; }
    const AreaList& getPaintList() const { return m_paint; }

private:
    void addAreaToList(AreaList& list, const SVGInt16Rect& area, bool clip);

    AreaList m_changed;
    AreaList m_drawing;
    AreaList m_paint;
    int32_t m_drawState = kIdle;
    SVGInt16Rect m_visibleArea;
    // How many batch entries have not been handed out yet.
    int32_t m_drawCursor = 0;
    // Where getChangedArea stands in the changed list.
    int32_t m_readCursor = 0;
    bool m_ignoreNext = false;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
};

#endif // CHANGED_AREAS_H
