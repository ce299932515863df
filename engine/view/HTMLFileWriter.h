// Turns a document's source text into the text of an HTML page that shows
// it as it is: markup characters escaped, each run of line breaks one line
// feed, inside <PRE>. It is the last stage of a decoder chain, so that a
// compressed source is inflated in front of it.
//
// Text that starts with a UTF-16 byte-order mark (either order) gives a
// UTF-16 little-endian page; anything else is copied byte for byte under
// an ISO-8859-1 head, or a UTF-8 one for a host that reads UTF-8 pages
// (most documents are UTF-8, which Latin-1 would show garbled).
#ifndef HTML_FILE_WRITER_H
#define HTML_FILE_WRITER_H

#include <cstdio>
#include <string>

#include "Decoder.h"

class HTMLFileWriter : public Decoder {
public:
    // The file stays the caller's to close. With `pageFrame` the text is
    // wrapped in the page's head and foot; `utf8Head` names UTF-8 as the
    // charset of 8-bit text.
    HTMLFileWriter(FILE* output, bool pageFrame, bool utf8Head = false);

    // The first call needs at least two bytes to tell the encoding and
    // refuses fewer. False also when the output cannot be written.
    bool decode(const char* data, int length, bool last) override;

private:
    bool start(const unsigned char*& data, int& length);
    void appendNarrow(const unsigned char* data, int length);
    void appendWide(const unsigned char* data, int length);
    // One character of the page, as the page's encoding writes it.
    void put(const char* text);
    void putUnit(unsigned unit);
    // A character of the source: escaped, or a line break collapsed.
    void putSourceCharacter(unsigned character);

    FILE* m_output;
    bool m_pageFrame;
    bool m_utf8Head;
    bool m_wide = false;
    bool m_littleEndian = true;
    bool m_hasCarriedByte = false;
    unsigned char m_carriedByte = 0;
    int m_calls = 0;
    bool m_lastWasNewline = false;
    std::string m_pending;
};

#endif // HTML_FILE_WRITER_H
