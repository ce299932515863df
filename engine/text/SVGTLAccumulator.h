// Collects the characters of one text element for layout: the span walk
// hands it every span's character data, which it keeps in one UTF-16
// buffer after white-space handling, with the position adjustments the
// spans' x, y, dx, dy and rotate lists give each character, an element
// record per span element, a font record per distinct font request and
// one layout span per run of characters (and per direction marker).
#ifndef SVG_TL_ACCUMULATOR_H
#define SVG_TL_ACCUMULATOR_H

#include "SVGTextAccumulator.h"
#include "TLPositionAdjustment.h"
#include "XPUString.h"

class SVGDrawTextContainerElement;
class SVGElementImpl;
class SVGTLSpan;
class SVGTextDrawRecord;
class TLSpan;
class TLSpanList;

class SVGTLAccumulator : public SVGTextAccumulator {
public:
    // The spans go to the list, the element and font records to the record.
    SVGTLAccumulator(SVGPort* port, SVGDrawTextContainerElement* textElement,
                     SVGTextDrawRecord* record, TLSpanList* spans);
    ~SVGTLAccumulator() override;

    // Walks the text element's spans. `parentLink` is the link of the text
    // element's parent (null outside use instances). Afterwards a final
    // collapsible space is gone and there is one adjustment per character.
    // False when memory ran out on the way: what was collected is then
    // incomplete.
    bool process(SVGPort* port, SVGDrawTextContainerElement* textElement,
                 const CParentLink* parentLink = nullptr);

    // The span walk. `link` names the span element (its `next` is the link
    // its properties inherit through).
    void start(SVGPort* port, SVGGenericTextSpan* span, const CParentLink* link) override;
    int append(SVGGenericTextSpan* span, const CParentLink* link, const XPUString& text,
               int offset) override;
    void finish(SVGGenericTextSpan* span, const CParentLink* link) override;

    // The draw record's font record for the span element's font properties,
    // made (with its font) when no record has them yet; -1 when memory runs
    // out.
    int getFontRecordIndex(SVGPort* port, SVGGenericTextSpan* span, const CParentLink* link);
    // A direction marker of the span element at the current character
    // count, or null when memory runs out.
    SVGTLSpan* newTLMark(SVGGenericTextSpan* span, int spanType, bool isEnd);

    // The characters collected (empty when none).
    XPUString getXPUString() const;
    unsigned short* getCharacters() const { return m_characters; }
    int getCharacterCount() const { return m_characterCount; }
    TLPositionAdjustment* getAdjustments() const { return m_adjustments; }
    // Frees the adjustments once the layout has taken what it needs of
    // them, so that they are not held beside the glyphs made from them.
    void releaseAdjustments();

private:
    bool reserveCharacters(int64_t needed);
    // The adjustment of a character, the array grown (zero-filled) to
    // reach it; null when memory runs out.
    TLPositionAdjustment* adjustmentAt(int64_t index);
    // The adjustment as far as one was made, else none.
    TLPositionAdjustment adjustmentOrNone(int index) const;
    void setAdjustmentCount(int count);

    void appendSpan(TLSpan* span);
    void applyPositionLists(SVGPort* port, SVGElementImpl* element, const CParentLink* inheritLink);
    // Whether the altGlyph element names a glyph that can be found (by
    // glyphRef in its font, or through its altGlyphDef); when it does, the
    // element's record is switched to a font record of the glyph's font.
    bool resolveAlternateGlyph(SVGGenericTextSpan* span);
    // Cuts the characters from `first` on into spans of the element.
    void cutIntoSpans(SVGGenericTextSpan* span, int first, int appendOffset, bool atomic,
                      const SVGTLSpan& settings);
    // One character: a surrogate pair takes two units.
    int characterLength(int index) const;

    SVGDrawTextContainerElement* m_textElement;
    SVGTextDrawRecord* m_record;
    SVGPort* m_port;
    TLSpanList* m_spans;
    unsigned short* m_characters = nullptr;
    int m_characterCount = 0;
    int m_characterCapacity = 0;
    TLPositionAdjustment* m_adjustments = nullptr;
    int m_adjustmentCount = 0;
    int m_adjustmentCapacity = 0;
    bool m_lastWasSpace = true;
    bool m_vertical;
    int m_textPathDepth = 0;
    // How many spans the walk is inside that are not displayed.
    int m_undisplayedDepth = 0;
    int m_spanCounter = 0;
    bool m_outOfMemory = false;
};

#endif // SVG_TL_ACCUMULATOR_H
