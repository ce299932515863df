// A transcoder for a character encoding the XML tokenizer does not know,
// supplied by whoever registers it with a parser. Reference-counted: the
// tokenizer holds one reference while it uses the transcoder.
#ifndef XML_ENCODING_H
#define XML_ENCODING_H

#include <expat.h>

class XMLEncoding {
public:
    virtual ~XMLEncoding();
    // Fills the record's table of 256 entries, one per first byte, in the
    // tokenizer's convention (code point, -1 invalid, -2 to -4 the length
    // of a multi-byte sequence).
    virtual void initMap(XML_Encoding* record) = 0;
    // The code point of one multi-byte sequence.
    virtual int convert(const char* bytes) = 0;
    virtual void addRef() = 0;
    virtual void release() = 0;
};

// Thrown when the tokenizer cannot be created.
class XMLParserException {};

#endif // XML_ENCODING_H
