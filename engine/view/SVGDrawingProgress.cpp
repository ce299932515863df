/*
 * Times the showings of a running drawing from the clock values its caller passes in: starting
 * sets the first deadline, and each showing moves it on.
 */
#include "SVGDrawingProgress.h"

#include "XPOptions.h"

uint64_t SVGDrawingProgress::intervalFromOptions()
{
    // Held to a day, as the script time budget is.
    return static_cast<uint64_t>(getWholeNumberOptionValue(
        "draw-progress-interval", static_cast<long>(kDefaultInterval), 0, 24L * 3600 * 1000));
}

void SVGDrawingProgress::start(const SVGInt16Rect& area, uint64_t now, uint64_t interval)
{
    m_drawing = true;
    m_area = area;
    m_interval = interval;
    m_due = now + interval;
}

bool SVGDrawingProgress::due(uint64_t now)
{
    if (!m_drawing || now < m_due)
        return false;
    // Counted from this look, so a late one causes no burst: with interval 250, a look at 900
    // gives 1150.
    m_due = now + m_interval;
    return true;
}
