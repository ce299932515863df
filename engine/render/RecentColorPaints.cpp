#include "RecentColorPaints.h"

#include <algorithm>

#include "CZygFactories.h"

CZygPaint RecentColorPaints::paintOf(const CZygColorSpace& space, const float* components)
{
    ZygColorSpace* object = space.getObject();
    for (const Kept& kept : m_kept) {
        // Exact equality: a value not a number never matches, and gets a
        // paint of its own.
        if (kept.space == object && object && std::equal(components, components + 3, kept.components))
            return kept.paint;
    }
    CZygPaint paint(CZygNewPaint::NewConstantServer(space, components));
    if (!paint.isValid())
        return paint;
    Kept& replaced = m_kept[m_next];
    m_next = (m_next + 1) % kKept;
    replaced.space = object;
    std::copy(components, components + 3, replaced.components);
    replaced.paint = paint;
    return paint;
}

void RecentColorPaints::clear()
{
    for (Kept& kept : m_kept)
        kept = Kept{};
    m_next = 0;
}
