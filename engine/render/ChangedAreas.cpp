#include "ChangedAreas.h"

#include <algorithm>

namespace {

int16_t saturate16(int64_t value)
{
    return static_cast<int16_t>(std::min<int64_t>(std::max<int64_t>(value, INT16_MIN), INT16_MAX));
}

// Moved by (dx, dy). Coordinates stop at the 16-bit limits: wrapping would
// carry an area far off to one side across to the other side of the view.
// An empty or full rectangle stays as it is.
SVGInt16Rect movedSaturating(const SVGInt16Rect& rect, int64_t dx, int64_t dy)
{
    if (rect.isEmpty() || rect.isFull())
        return rect;
    return SVGInt16Rect(saturate16(rect.left + dx), saturate16(rect.top + dy),
                        saturate16(rect.right + dx), saturate16(rect.bottom + dy));
}

// Width times height, which for the full rectangle does not fit 32 bits.
float areaOf(const SVGInt16Rect& rect)
{
    return static_cast<float>((int64_t(rect.right) - rect.left) * (int64_t(rect.bottom) - rect.top));
}

// Touching edges and corners count.
bool touches(const SVGInt16Rect& a, const SVGInt16Rect& b)
{
    return a.right >= b.left && a.left <= b.right && a.bottom >= b.top && a.top <= b.bottom;
}

SVGInt16Rect unionOf(const SVGInt16Rect& a, const SVGInt16Rect& b)
{
    return SVGInt16Rect(std::min(a.left, b.left), std::min(a.top, b.top),
                        std::max(a.right, b.right), std::max(a.bottom, b.bottom));
}

} // namespace

void ChangedAreas::clearChangedAreas()
{
    m_changed.clear();
    m_paint.clear();
    m_ignoreNext = false;
}

void ChangedAreas::resetState()
{
    m_changed.clear();
    m_drawing.clear();
    m_paint.clear();
    m_ignoreNext = false;
}

void ChangedAreas::entireVisibleAreaChanged()
{
    m_changed.clear();
    m_ignoreNext = false;
    addChangedArea(m_visibleArea);
}

void ChangedAreas::addChangedArea(const SVGInt16Rect& area)
{
    if (m_ignoreNext) {
        m_ignoreNext = false;
        return;
    }
    if (!area.isEmpty())
        addAreaToList(m_changed, area, true);
}

void ChangedAreas::addAreaToPaint(const SVGInt16Rect& area, bool clip)
{
    addAreaToList(m_paint, area, clip);
}

void ChangedAreas::addAreaToList(AreaList& list, const SVGInt16Rect& area, bool clip)
{
    _ChangedArea current;
    current.rect = movedSaturating(area, -int64_t(m_originX), -int64_t(m_originY));
    if (clip)
        current.rect.intersectWith(m_visibleArea);
    if (current.rect.isEmpty())
        return;
    // A clipped area still counts with its whole size, so that an area
    // mostly outside the view does not merge as if it were small.
    current.area = areaOf(area);

    // The entry that holds the new area once it has merged; -1 until then.
    // Each merge grows an entry, which may then reach further entries, so
    // the scan starts again from the end after every merge.
    int32_t currentIndex = -1;
    int32_t index = list.count() - 1;
    while (index >= 0) {
        _ChangedArea& entry = list[index];
        if (index != currentIndex && touches(current.rect, entry.rect)) {
            const SVGInt16Rect joined = unionOf(current.rect, entry.rect);
            const float joinedArea = areaOf(joined);
            if (joinedArea < 3.0f * (current.area + entry.area)) {
                entry.rect = joined;
                entry.area = joinedArea;
                int32_t grown = index;
                if (currentIndex >= 0) {
                    // The entry absorbed earlier is now part of this one.
                    const int32_t last = list.count() - 1;
                    list.removeMovingLast(currentIndex);
                    if (grown == last)
                        grown = currentIndex;
                }
                currentIndex = grown;
                current = list[grown];
                index = list.count() - 1;
                continue;
            }
        }
        --index;
    }
    if (currentIndex >= 0 || list.append(current))
        return;
    // The list cannot grow: one rectangle over all its entries and the new
    // area replaces them, so that nothing that changed is lost.
    SVGInt16Rect all = current.rect;
    for (int32_t i = 0; i < list.count(); ++i)
        all = unionOf(all, list[i].rect);
    list.clear();
    list.append(_ChangedArea{all, areaOf(all)});
}

void ChangedAreas::offsetChangedAreas(int dx, int dy)
{
    for (int32_t index = m_changed.count() - 1; index >= 0; --index) {
        _ChangedArea& entry = m_changed[index];
        SVGInt16Rect moved = movedSaturating(entry.rect, dx, dy);
        moved.intersectWith(m_visibleArea);
        if (moved.isEmpty()) {
            m_changed.removeShifting(index);
        } else {
            entry.rect = moved;
            entry.area = areaOf(moved);
        }
    }
}

void ChangedAreas::setVisibleArea(const SVGInt16Rect& area)
{
    m_visibleArea = area;
    offsetChangedAreas(0, 0);
}

bool ChangedAreas::getChangedArea(SVGInt16Rect& area, bool restart)
{
    m_ignoreNext = false;
    if (restart || m_readCursor > m_changed.count())
        m_readCursor = m_changed.count();
    if (m_readCursor == 0)
        return false;
    area = m_changed[--m_readCursor].rect;
    return true;
}

bool ChangedAreas::drawStart()
{
    m_drawCursor = m_changed.count();
    if (m_drawCursor == 0)
        return false;
    // The batch was empty unless the last one was neither completed nor
    // aborted; then its areas wait for the next batch instead.
    m_changed.swap(m_drawing);
    m_drawState = kDrawing;
    return true;
}

bool ChangedAreas::getAreaToDraw(SVGInt16Rect& area)
{
    // The batch may have been completed before every entry was handed out.
    m_drawCursor = std::min(m_drawCursor, m_drawing.count());
    if (m_drawCursor == 0)
        return false;
    area = m_drawing[--m_drawCursor].rect;
    return true;
}

void ChangedAreas::drawComplete()
{
    while (!m_drawing.empty()) {
        addAreaToList(m_paint, m_drawing.last().rect, true);
        m_drawing.removeShifting(m_drawing.count() - 1);
    }
    m_drawState = kDrawn;
}

void ChangedAreas::drawAbort()
{
    m_drawCursor = 0;
    m_drawing.clear();
}

bool ChangedAreas::getAreaToBePainted(SVGInt16Rect& area)
{
    if (m_paint.empty()) {
        m_drawState = kIdle;
        return false;
    }
    area = m_paint.last().rect;
    m_paint.removeShifting(m_paint.count() - 1);
    return true;
}

float ChangedAreas::getChangedCoverage() const
{
    if (m_visibleArea.isEmpty())
        return 1.0f;
    double changed = 0;
    for (int32_t i = 0; i < m_changed.count(); ++i)
        changed += m_changed[i].area;
    const double visible = (int64_t(m_visibleArea.right) - m_visibleArea.left)
                           * double(int64_t(m_visibleArea.bottom) - m_visibleArea.top);
    return static_cast<float>(std::min(1.0, changed / visible));
}
