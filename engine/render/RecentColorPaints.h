// The constant paints a port made last for the colours of its own RGB
// spaces. A document paints with few colours over and over (a stroke in
// black after every fill, the parts of one symbol at each of its uses),
// and making a paint server costs far more than finding one: a paint is
// never changed once made, so the same one serves again.
#ifndef RECENT_COLOR_PAINTS_H
#define RECENT_COLOR_PAINTS_H

#include <cstddef>

#include "CZygObjects.h"

class RecentColorPaints {
public:
    // The paint of the three components in space: one kept, or a new one
    // (kept in place of the oldest). Invalid when none can be made.
    CZygPaint paintOf(const CZygColorSpace& space, const float* components);
    void clear();

private:
    static constexpr size_t kKept = 4;

    struct Kept {
        ZygColorSpace* space = nullptr;
        float components[3] = {};
        CZygPaint paint;
    };

    // The spaces are told apart by their objects: a kept paint holds its
    // space, so no other can take the same object's place meanwhile.
    Kept m_kept[kKept];
    size_t m_next = 0;
};

#endif // RECENT_COLOR_PAINTS_H
