// The coverage of a shape drawn again and again, kept once drawn: a glyph
// of a million segments a few pixels high, or of thousands under a wide
// pen, is filled again for each character of a line, moved by whole
// pixels; copying the kept bytes then replaces walking every segment (and
// every join and cap) again.
#ifndef ZYG_KEPT_COVERAGE_H
#define ZYG_KEPT_COVERAGE_H

#include "Coverage.h"
#include "Geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace zyg {

class KeptCoverage {
public:
    // Draws into a cleared mask; false when it could not.
    using Draw = std::function<bool(const Mask&)>;

    // What drawing the shape costs: its segments, and the cells its
    // outline walks (a wide pen's sides, joins and caps walk many pixels
    // for each segment).
    struct Cost {
        size_t segments;
        double cells;
    };

    KeptCoverage() = default;
    KeptCoverage(const KeptCoverage&) = delete;
    KeptCoverage& operator=(const KeptCoverage&) = delete;
    ~KeptCoverage();

    // Writes the coverage of a shape within `area` (its bounds) into the
    // cleared mask: the kept coverage where there is one, else drawn by
    // `draw`. A shape with more segments than pixels keeps it once asked
    // for whole or asked a second time (its coverage takes no more memory
    // than its path); one whose cells outnumber its pixels keeps it once
    // asked a second time, while all kept coverage fits a shared budget.
    // Any thread may call it: the kept bytes are made and read under a
    // lock, which a shape that costs less to draw than its pixels never
    // takes.
    bool render(const Mask& mask, const IntRect& area, const Cost& cost, const Draw& draw);

    // The bytes all kept coverage takes now.
    static size_t keptBytes();

private:
    // Draws the whole area into bytes of its own where keeping them is
    // worth it; false where it is not (or cannot be) kept.
    bool keep(const IntRect& asked, const IntRect& area, const Cost& cost, const Draw& draw);

    // Whether keeping it could pay: it costs more than its pixels.
    static bool worthKeeping(const IntRect& area, const Cost& cost);

    std::mutex m_lock;
    int m_drawings = 0;
    std::unique_ptr<uint8_t[]> m_bytes;
    Mask m_kept;
};

} // namespace zyg

#endif // ZYG_KEPT_COVERAGE_H
