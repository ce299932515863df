// Splits path data (and point lists) into commands, numbers and
// separators, and reads the numbers. Kept apart from the path parser so
// that the point-list reader of polylines and polygons scans numbers the
// same way.
#ifndef SVG_PATH_DATA_TOKENIZER_H
#define SVG_PATH_DATA_TOKENIZER_H

#include "XPString.h"

enum SVGPathTokenType {
    kPathTokenNumber = 0,
    kPathTokenCommand = 1,     // one letter
    kPathTokenSeparator = 2,   // one blank or comma that was not skipped
    kPathTokenEnd = 3,
    kPathTokenBad = 4          // a malformed number or any other byte
};

class SVGPathDataTokenizer {
public:
    explicit SVGPathDataTokenizer(const XPString& text);

    // Classifies the token at the current position and moves past it and
    // the blanks after it (and at most one comma with blanks around it).
    // `tokenStart` receives where the token began. For a number,
    // `simpleLength` receives the byte count of its sign, digits and point,
    // or 0 when it has an exponent (the number then ends where a C-locale
    // read of the text at tokenStart stops).
    SVGPathTokenType nextTokenIndex(unsigned long& tokenStart, long* simpleLength);

    // Back to the first byte that is not a blank.
    void rewind() { m_position = m_startPosition; }
    bool atEnd() const { return m_position == m_endMarker; }
    unsigned long getPosition() const { return m_position; }
    // The byte at the current position; only when not at the end.
    char peek() const { return m_bytes[m_position]; }
    const char* getBytes() const { return m_bytes; }

private:
    void skipSeparators();

    XPString m_text;
    unsigned long m_length;
    const char* m_bytes;
    unsigned long m_endMarker;
    unsigned long m_position;
    unsigned long m_startPosition;
};

// The value of the number occupying `count` bytes at `text` (a token's
// simple length), read right to left without the C library for the common
// short forms; an exponent form (count 0) and anything unusual go to the
// C-locale reader. Magnitudes beyond the float range become the largest
// float of their sign.
float SVG_atof(const char* text, long count);

#endif // SVG_PATH_DATA_TOKENIZER_H
