/*
 * Looks a colour up among the kept slots by space object and exact components; on a miss, the new
 * paint takes over the slot whose last use is oldest.
 */
#include "RecentColorPaints.h"

#include <algorithm>

#include "CZygFactories.h"

CZygPaint RecentColorPaints::paintOf(const CZygColorSpace& space, const float* components)
{
    ZygColorSpace* object = space.getObject();
    const unsigned long use = ++m_uses;
    Kept* leastRecent = &m_kept[0];
    for (Kept& kept : m_kept) {
        // Exact equality: a value not a number never matches, and gets a
        // paint of its own.
        if (kept.space == object && object && std::equal(components, components + 3, kept.components)) {
            kept.lastUse = use;
            return kept.paint;
        }
        // Unfilled slots hold 0 while uses count from 1, so they are taken before any kept paint
        // is replaced.
        if (kept.lastUse < leastRecent->lastUse)
            leastRecent = &kept;
    }
    CZygPaint paint(CZygNewPaint::NewConstantServer(space, components));
    // Returning here leaves the slots as they were.
    if (!paint.isValid())
        return paint;
    leastRecent->space = object;
    std::copy(components, components + 3, leastRecent->components);
    leastRecent->paint = paint;
    leastRecent->lastUse = use;
    return paint;
}

void RecentColorPaints::clear()
{
    for (Kept& kept : m_kept)
        kept = Kept{};
    m_uses = 0;
}
