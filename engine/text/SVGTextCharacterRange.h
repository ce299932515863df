// What the text-content methods and the selection read of one span
// element: its text element's draw record (the one given, the element's
// own, or one laid out for the call and deleted with this object), the
// element's range of span records in it and the characters they hold.
// Every index is checked against the record before it is read.
#ifndef SVG_TEXT_CHARACTER_RANGE_H
#define SVG_TEXT_CHARACTER_RANGE_H

#include <cstdint>

#include "SVGTextDrawRecord.h"

class SVGDrawTextContainerElement;
class SVGGenericTextSpan;

class SVGTextCharacterRange {
public:
    // The text element's own record, or a temporary one.
    explicit SVGTextCharacterRange(const SVGGenericTextSpan* span);
    // A record the caller keeps (may be null: then nothing is read).
    SVGTextCharacterRange(const SVGGenericTextSpan* span, const SVGTextDrawRecord* record);
    SVGTextCharacterRange(const SVGTextCharacterRange&) = delete;
    SVGTextCharacterRange& operator=(const SVGTextCharacterRange&) = delete;
    ~SVGTextCharacterRange();

    // A record that indexes the span with at least one span record.
    bool valid() const { return m_record && m_firstSpan < m_stopSpan; }
    const SVGTextDrawRecord* record() const { return m_record; }
    SVGDrawTextContainerElement* textElement() const { return m_text; }
    // The span's half-open range of span records, and of characters of the
    // text element's text (both empty when not valid).
    int32_t firstSpan() const { return m_firstSpan; }
    int32_t stopSpan() const { return m_stopSpan; }
    int32_t firstChar() const { return m_firstChar; }
    int32_t endChar() const { return m_endChar; }

    // The span record of the range holding the character (an index of the
    // text element's text), or -1.
    int32_t spanRecordOf(int64_t character) const;
    // The glyph drawing the character of a span record: one glyph per
    // character when the counts agree, else the span's first glyph; -1
    // when the record has no such glyph.
    int32_t glyphOf(int32_t spanRecord, int64_t character) const;

private:
    void locate(const SVGGenericTextSpan* span);

    SVGDrawTextContainerElement* m_text = nullptr;
    const SVGTextDrawRecord* m_record = nullptr;
    SVGTextDrawRecord* m_temporary = nullptr;
    int32_t m_firstSpan = 0;
    int32_t m_stopSpan = 0;
    int32_t m_firstChar = 0;
    int32_t m_endChar = 0;
};

// a + b, held within 32 signed bits.
int32_t SVGTextSaturatedSum(int64_t a, int64_t b);

#endif // SVG_TEXT_CHARACTER_RANGE_H
