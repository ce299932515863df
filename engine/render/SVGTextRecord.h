// What the port reads of laid-out text: the records of glyph runs a text
// element hands to Show, and the tree of parent links that gives each of
// its span elements its context. The text layer builds both.
#ifndef SVG_TEXT_RECORD_H
#define SVG_TEXT_RECORD_H

#include <cstdint>

#include "CParentLink.h"
#include "SVGElementImpl.h"
#include "ZygInterfaces.h"

class SVGAbstractFont;
class SVGGenericTextSpan;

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
    // The element the glyphs belong to.
    SVGGenericTextSpan* span = nullptr;
    // The font record's size and size adjustment.
    float size = 0;
    float sizeAdjust = 0;
    // The run's characters, owned (UTF-16).
    unsigned short* characters = nullptr;
    int32_t characterCount = 0;
    // The element's dx and dy each hold at most one value and the run
    // stands alone.
    uint8_t singleOffset = 0;
};

// One parent-link node per element of a text element, by element index:
// the element and the link of its parent. A node's address stays while
// the tree lives, so it can serve as the parent link of content walked
// for the element.
class CTextParentTree {
public:
    CTextParentTree() = default;
    // A tree over nodes the caller keeps.
    CTextParentTree(const CParentLink* nodes, int32_t count) : m_nodes(nodes), m_count(count) {}
    CTextParentTree(const CTextParentTree&) = delete;
    CTextParentTree& operator=(const CTextParentTree&) = delete;
    ~CTextParentTree() { freeTree(); }

    // One node per element record (anything with count() and records
    // whose span answers getSVGElementImpl()): node 0 is the first
    // record's element under `link`; each later element's parent node is
    // found from the previous node up. False, with no nodes, when memory
    // runs out.
    template <class ElementRecords>
    bool buildTree(const ElementRecords& records, const CParentLink* link);
    void freeTree();

    int32_t count() const { return m_count; }
    // The element's own node; null outside the tree.
    const CParentLink* node(int32_t index) const
    {
        return m_nodes && index >= 0 && index < m_count ? &m_nodes[index] : nullptr;
    }
    // The link a fill-and-stroke policy gets for the element at index:
    // the chain its properties inherit through. Null outside the tree.
    const CParentLink* elementLink(int32_t index) const
    {
        const CParentLink* own = node(index);
        return own ? own->next : nullptr;
    }

private:
    // Room for `count` nodes, none filled; false when memory runs out.
    bool allocate(int32_t count);
    // Node `index` (below the count) names the element; its parent node is
    // searched from node `index - 1` upwards (`link` for the first).
    void setNode(int32_t index, SVGElementImpl* element, const CParentLink* link);

    const CParentLink* m_nodes = nullptr;
    CParentLink* m_owned = nullptr;
    int32_t m_count = 0;
};

template <class ElementRecords>
bool CTextParentTree::buildTree(const ElementRecords& records, const CParentLink* link)
{
    const int32_t count = records.count();
    if (!allocate(count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        SVGElementImpl* element = records[i].span ? records[i].span->getSVGElementImpl() : nullptr;
        setNode(i, element, link);
    }
    return true;
}

#endif // SVG_TEXT_RECORD_H
