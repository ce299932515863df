// What setting a text run's paint works in: the element that owns the
// run's characters with its link in the text's parent tree, and the port's
// parent links held at the tree's root link meanwhile. The paint is set as
// the text element's paint (its box places gradients and patterns), and
// the port's links are what that setting reads; the span's own properties
// are read through the span's link. The port's links come back when the
// scope ends.
#ifndef SVG_TEXT_SPAN_PAINT_SCOPE_H
#define SVG_TEXT_SPAN_PAINT_SCOPE_H

#include <optional>

#include "ParentLinksScope.h"

struct CParentLink;
class CTextParentTree;
class SVGElementImpl;
class SVGPort;
struct _SVGFloatTextRecord;

class SVGTextSpanPaintScope {
public:
    // Nothing is found (and the port is left alone) without a port, a
    // record with a span, or a tree node at the span's element index.
    SVGTextSpanPaintScope(SVGPort* port, const CTextParentTree& tree,
                          const _SVGFloatTextRecord* record);
    SVGTextSpanPaintScope(const SVGTextSpanPaintScope&) = delete;
    SVGTextSpanPaintScope& operator=(const SVGTextSpanPaintScope&) = delete;

    // Null when the run cannot be placed in the tree.
    SVGElementImpl* spanElement() const { return m_element; }
    const CParentLink* spanLink() const { return m_link; }

private:
    SVGElementImpl* m_element = nullptr;
    const CParentLink* m_link = nullptr;
    std::optional<ParentLinksScope> m_links;
};

#endif // SVG_TEXT_SPAN_PAINT_SCOPE_H
