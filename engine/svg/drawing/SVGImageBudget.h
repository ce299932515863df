// The bytes of pixels a drawing holds beyond its target's at any one
// time: transparency groups, intermediate images (masks, filters) and
// pattern tiles all take theirs from one budget, kept by the first port of
// a chain of sub-ports, and give them back when they go. Without it a
// document of nested groups or patterns asks for as many full-size images
// as it nests levels.
//
// What the budget refuses is drawn without pixels of its own (a group) or
// left out (an image or a tile); take notes every refusal as left-out
// content, which the drawing tells its host. Everything runs on the one
// drawing thread.
#ifndef SVG_IMAGE_BUDGET_H
#define SVG_IMAGE_BUDGET_H

#include <cstdint>

class SVGImageBudget {
public:
    // 512 MiB, whatever the machine (the preference Cache/MaxDrawingImageMB
    // sets another): room for a hundred nested groups over a view of
    // 1000 x 1000, while a hostile document's groups, masks and tiles, with
    // the view's own pixels and the decoded images' budget of the same
    // size beside them, stay within about a gigabyte. A share of the
    // machine's memory let a deep nest take gigabytes on a large machine
    // and drew differently from one machine to the next.
    static constexpr uint64_t kDefaultLimit = uint64_t(512) << 20;

    // Holds the bytes and answers true while they fit within the limit
    // beside those held already; else holds nothing, notes the refusal
    // and answers false.
    bool take(uint64_t bytes);
    // Whether take would hold the bytes now.
    bool fits(uint64_t bytes) const { return bytes <= m_limit && m_live <= m_limit - bytes; }
    // Gives back bytes taken earlier.
    void giveBack(uint64_t bytes) { m_live = bytes < m_live ? m_live - bytes : 0; }

    uint64_t limit() const { return m_limit; }
    void setLimit(uint64_t limit) { m_limit = limit; }
    uint64_t liveBytes() const { return m_live; }
    // The most ever held at once, and how many takes were refused.
    uint64_t peakBytes() const { return m_peak; }
    uint32_t refusals() const { return m_refusals; }

private:
    uint64_t m_limit = kDefaultLimit;
    uint64_t m_live = 0;
    uint64_t m_peak = 0;
    uint32_t m_refusals = 0;
};

#endif // SVG_IMAGE_BUDGET_H
