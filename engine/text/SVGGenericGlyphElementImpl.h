// glyph and missing-glyph: one glyph of an SVG font, an outline (d) in
// font units with y up and any graphics below it, with its advances and
// origins, defaulted from the font element and its font-face.
#ifndef SVG_GENERIC_GLYPH_ELEMENT_IMPL_H
#define SVG_GENERIC_GLYPH_ELEMENT_IMPL_H

#include "SVGFontElementBase.h"
#include "SVGTextRecord.h"

class SVGGlyphFills;
class SVGMatrix;
class SVGPathType;
class SVGStringList;
class SVGTextFillAndStroke;

struct SVGGlyphMetrics {
    // The outline's box in font units; empty when it has no width.
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool empty = true;
    float horizAdvX = 0;
    float vertAdvY = 0;
    float horizOriginX = 0, horizOriginY = 0;
    float vertOriginX = 0, vertOriginY = 0;
};

class SVGGenericGlyphElementImpl : public SVGFontElementBase {
public:
    explicit SVGGenericGlyphElementImpl(const SVGElementArguments& arguments);
    SVGGenericGlyphElementImpl(const SVGGenericGlyphElementImpl& other);
    XPNode* cloneNodeShallow() const override { return new SVGGenericGlyphElementImpl(*this); }

    bool isMissingGlyph() const { return m_missing; }
    // Its place in the font's glyph table (0 for the missing glyph); -1
    // outside any table.
    int32_t getGlyphIndex() const { return m_index; }
    void setGlyphIndex(int32_t index) { m_index = index; }

    // The glyph's text, as given.
    XPString getUnicode() const;
    const SVGStringList* getGlyphNames() const;
    // 1 initial, 2 medial, 3 terminal, 4 isolated; 0 when not given.
    int32_t getArabicForm() const;
    // 0 auto (or not given), 1 h, 2 v.
    int32_t getOrientation() const;
    const SVGPathType* getPath() const;
    bool hasOutline() const;

    // The box, advances and origins, computed once until the glyph or its
    // font changes.
    const SVGGlyphMetrics& fillInBBox() const;
    // The font's defaults may have changed.
    void markMetricsStale() const { m_metricsStale = true; }

    // Draws the glyph at the strike of the run: filled and stroked as the
    // policy says, then its graphics; without a policy its outline joins
    // the port's current path (the caller clips). Fills and strokes reuse
    // the coverage kept in `fills`, where given.
    void drawGlyph(SVGPort* port, const _SVGStrike& strike, const _SVGFloatTextRecord* record,
                   const CTextParentTree& tree, const SVGTextFillAndStroke* policy,
                   ValuesBlockSelector block, SVGGlyphFills* fills = nullptr);
    // Extends `bounds` by the device bounds the layout's ink boxes do not
    // hold: the outline's stroke when the policy strokes, and the glyph's
    // graphics (laid out under the glyph matrix, strokes, filters and text
    // included).
    void getIrregularBounds(SVGPort* port, const _SVGStrike& strike,
                            const _SVGFloatTextRecord* record, const CTextParentTree& tree,
                            const SVGTextFillAndStroke* policy, ValuesBlockSelector block,
                            SVGInt16Rect* bounds);
    // The matrix from font units to user space for the glyph at the strike.
    SVGMatrix glyphMatrix(const _SVGStrike& strike, const _SVGFloatTextRecord& record) const;
    // Adds the outline under the matrix to the port's current path.
    void appendOutline(SVGPort* port, const SVGMatrix& matrix) const;

    // Each drawing of the glyph is an instance of its own, as a use is.
    UDirectoryEntry* createUDirectoryEntry(UDirectory* directory) override;

    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;
    void setElementChanged(bool changed, bool notifyParent) override;
    // Its graphics changed: so may its box.
    void childElementChanged(const SVGInt16Rect& area) override;

private:
    // Widens the box by the graphics below the glyph, in font units.
    void uniteGraphicsBounds(SVGGlyphMetrics& metrics) const;

    bool m_missing;
    int32_t m_index = -1;
    mutable SVGGlyphMetrics m_metrics;
    mutable bool m_metricsStale = true;
};

#endif // SVG_GENERIC_GLYPH_ELEMENT_IMPL_H
