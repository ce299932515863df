// The text-span role: what text, tspan, tref, textPath, altGlyph and an
// anchor inside text have in common as parts of one laid-out line. A span
// owns no layout of its own; it finds its enclosing text element and works
// on that element's draw record through its element index, the position
// of its element record there (set while the text is laid out, below 0
// until then).
//
// Every walk over spans (collection, enabling, re-indexing, baselines)
// goes no deeper than the drawing's nesting limit (SVGDescentGuard): a
// document nested deeper than any line of text needs cannot exhaust the
// stack.
#ifndef SVG_GENERIC_TEXT_SPAN_H
#define SVG_GENERIC_TEXT_SPAN_H

#include <cstdint>

#include "SVGDrawUse.h"
#include "SVGLayout.h"
#include "ValuesBlockSelector.h"

struct CParentLink;
class SVGDrawTextContainerElement;
class SVGElementImpl;
class SVGMatrix;
class SVGPort;
class SVGRectangle;
class SVGTextDrawRecord;
struct SVGTextParentBaselineInfo;
class XPNode;

// What a span is, as getTextType answers.
enum SVGTextType : int32_t {
    kSVGTextTypeNone = -1,
    kSVGTextTypeText = 0,
    kSVGTextTypeTSpan = 1,
    kSVGTextTypeTRef = 2,
    kSVGTextTypeTextPath = 3,
    kSVGTextTypeAltGlyph = 4,
    kSVGTextTypeA = 5
};

class SVGGenericTextSpan : public SVGDrawUse {
public:
    // How many levels of spans a walk visits, the text element's own
    // counted.
    static constexpr int kMaxSpanDepth = 256;

    SVGGenericTextSpan() = default;
    // A copy is not indexed in any record.
    SVGGenericTextSpan(const SVGGenericTextSpan&) : SVGDrawUse() {}
    SVGGenericTextSpan& operator=(const SVGGenericTextSpan&) = delete;
    ~SVGGenericTextSpan() override = default;

    // The element in the document tree (both answers are the same object).
    virtual XPNode* getSVGDrawNode() const = 0;
    virtual SVGElementImpl* getSVGElementImpl() const = 0;
    virtual int32_t getTextType() const = 0;

    // The span role of a node, or null when it has none.
    static SVGGenericTextSpan* fromNode(const XPNode* node);

    // The nearest enclosing text element: a text element is its own,
    // unless it stands inside another text container (then none); any
    // other span asks its parent, which must be a span too. A span more
    // levels below its text than walks go has none.
    SVGDrawTextContainerElement* getTextElement() const;
    // From this span up to its text element, every element is displayed
    // and enabled by its conditions; a parent without the span role
    // disables. `link` is this span's parent link: computed values are
    // taken in that use-instance context, the chain followed upwards in
    // step.
    bool isEnabled(const CParentLink* link) const { return enabledLevel(link) >= 0; }
    // As isEnabled, answering how many levels the span lies below its text
    // element (0 for the text itself), or -1 when it is not enabled.
    int enabledLevel(const CParentLink* link) const;
    // The span's own part of isEnabled: displayed and enabled by its
    // conditions, whatever its ancestors. A walk down from an enabled span
    // asks only this of each span it enters.
    bool isOwnEnabled(const CParentLink* link) const;

    // The half-open range of this element's span records in the record;
    // false (both 0) when the element has not been indexed.
    bool initStartAndStopSpan(const SVGTextDrawRecord* record, int32_t& first,
                              int32_t& stop) const;

    // The first child node with the span role (none for tref, whose
    // characters come from elsewhere), and the next sibling with it.
    SVGGenericTextSpan* getFirstTextSpanChild() const;
    SVGGenericTextSpan* getNextTextSpanSibling() const;

    int32_t getElementIndex() const { return m_elementIndex; }
    void setElementIndex(int32_t index) { m_elementIndex = index; }

    // Of the layout engine: turns the element records' span ordinals into
    // run indices through the map, for this element and its span
    // descendants.
    void reindexSpans(SVGTextDrawRecord* record, int* ordinalToRun);
    // Of the layout engine: the baseline offsets of this element's glyphs
    // and runs and those of its span descendants; `parent` is null for the
    // text element.
    void doBaselineAlignment(SVGPort* port, const SVGTextParentBaselineInfo* parent,
                             SVGTextDrawRecord* record, const unsigned short* characters);

    // The rendering passes of a span, over its text element's draw record
    // for the span's range of records: drawing (in a transparency group
    // when its opacity, blending or knockout needs one), layout into the
    // cached device bounds (the new bounds when the span was changed or
    // the port forces bounds, else the empty layout), the transform
    // shortcut (hinted text is laid out again instead) and the user-space
    // box without the stroke.
    void textDraw(SVGPort* port, ValuesBlockSelector block);
    SVGLayout textDoLayout(SVGPort* port, ValuesBlockSelector block, bool forced,
                           SVGLayoutStatusValue status);
    bool textDoTransformLayout(SVGPort& port, const SVGMatrix& matrix);
    bool textGetUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                       ValuesBlockSelector block) const;

private:
    int32_t m_elementIndex = -1;
};

#endif // SVG_GENERIC_TEXT_SPAN_H
