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
    // (kept in place of the one used least recently, so that a colour
    // that keeps coming back, the black stroke after each of a run of
    // fills, stays among them). Invalid when none can be made.
    CZygPaint paintOf(const CZygColorSpace& space, const float* components);
    // Gives back every kept paint.
    void clear();

private:
    static constexpr size_t kKept = 4;

    struct Kept {
        ZygColorSpace* space = nullptr;
        float components[3] = {};
        CZygPaint paint;
        // When it was last asked for, on the count below.
        unsigned long lastUse = 0;
    };

    // The spaces are told apart by their objects: a kept paint holds its
    // space, so no other can take the same object's place meanwhile.
    Kept m_kept[kKept];
    unsigned long m_uses = 0;
};

#endif // RECENT_COLOR_PAINTS_H
