// What the port reads of laid-out text: the records of glyph runs a text
// element hands to Show, and the tree of parent links that gives each of
// its span elements its context.
//
// Stand-ins: the text layer owns these and completes them (the record's
// span, sizes and characters; the building of the tree). The port reads
// only what is declared here.
#ifndef SVG_TEXT_RECORD_H
#define SVG_TEXT_RECORD_H

#include <cstdint>

#include "CParentLink.h"
#include "ZygInterfaces.h"

class SVGAbstractFont;

// One glyph: its origin in user space and its glyph in the run's font,
// laid out as the graphics manager takes positions.
typedef _t_ZygFloatTextPosition _SVGStrike;

// One run of glyphs of one span in one font; a text element's runs form a
// list. A point (u, v) of a glyph's outline, in ems with y up, lands at
// (x + a*u - c*v, y + b*u - d*v) of user space, (x, y) being the glyph's
// strike.
struct _SVGFloatTextRecord {
    const _SVGFloatTextRecord* next = nullptr;
    SVGAbstractFont* font = nullptr;
    const _SVGStrike* strikes = nullptr;
    int32_t glyphCount = 0;
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // The glyphs are turned (vertical text).
    uint8_t rotated = 0;
    // The span's element in the text's parent tree.
    int32_t treeIndex = 0;
};

// One parent-link node per element of a text element, by element index:
// the element and the link of its parent.
class CTextParentTree {
public:
    CTextParentTree(const CParentLink* nodes, int32_t count) : m_nodes(nodes), m_count(count) {}

    // The link a fill-and-stroke policy gets for the element at index:
    // the chain its properties inherit through. Null outside the tree.
    const CParentLink* elementLink(int32_t index) const
    {
        return m_nodes && index >= 0 && index < m_count ? m_nodes[index].next : nullptr;
    }

private:
    const CParentLink* m_nodes;
    int32_t m_count;
};

#endif // SVG_TEXT_RECORD_H
